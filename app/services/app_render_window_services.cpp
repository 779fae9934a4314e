#include "app/services/app_render_window_services.h"

#include <algorithm>
#include <vector>

#include "app/loop_change_delivery.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/shell/render_window_registry.h"
#include "app/shell/render_window_title.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "platform/ui/window.h"
#include "toolkit/window/vq_loops.h"

AppRenderWindowServices::AppRenderWindowServices(const AppManagers& managers)
    : managers_(managers) {}

AppRenderWindowServices::~AppRenderWindowServices() {
    deleteClosedWindows();
}

OrvikRenderWindow* AppRenderWindowServices::window(int id) {
    for (const OpenWindow& w : windows_) {
        if (w.id == id) return *w.alive ? w.window : nullptr;
    }
    return nullptr;
}

void AppRenderWindowServices::deleteClosedWindows() {
    closed_.clear();
    std::erase_if(windows_, [](const OpenWindow& w) { return !*w.alive; });
}

int AppRenderWindowServices::openRenderWindow(const char* title,
                                              std::shared_ptr<const RasterImage> image,
                                              bool /*showAlpha*/, const float (&background)[4]) {
    // The picture is always made over the background colour: an image the render flattened
    // already is opaque, and one with alpha shows the colour through.
    deleteClosedWindows();
    RenderWindowRegistry* registry = managers_.renderWindows;
    if (!registry) return 0;
    OrvikRenderWindowHooks hooks;
    hooks.closedByUser = [this, registry](OrvikRenderWindow& closed) {
        registry->removeRenderWindow(&closed);
        for (OpenWindow& w : windows_) {
            if (w.window == &closed && *w.alive) {
                closed_.emplace_back(&closed);
                w.window = nullptr;
            }
        }
    };
    hooks.saved = [registry](OrvikRenderWindow& saved, const char* name) {
        registry->retitleRenderWindow(&saved, name);
    };
    // Made at the frame's size, so that it is centred on the screen as the frame it shows; it is
    // fitted to the image at once.
    const int width = image ? std::max(0, image->getWidth()) : 0;
    const int height = image ? std::max(0, image->getHeight()) : 0;
    auto* window = new OrvikRenderWindow(vqRect(0, 0, width, height), title,
                                         std::move(image), background, std::move(hooks));
    registry->addRenderWindow(window);
    window->fitToImage();
    window->show();
    window->setKeyboardFocus(window);
    window->refresh();
    if (vqWindow* workspace = managers_.workspace()) workspace->markForRedraw();
    const int id = nextId_++;
    windows_.push_back({id, window, window->lifeToken()});
    current_ = id;
    return id;
}

void AppRenderWindowServices::setRenderWindowTitle(int id, const char* title) {
    OrvikRenderWindow* w = window(id);
    if (!w) return;
    // A progress title: the Window menu's entry keeps the name it had.
    ::setRenderWindowTitle(w, -1, title);
}

void AppRenderWindowServices::setRenderWindowImage(int id,
                                                   std::shared_ptr<const RasterImage> image) {
    OrvikRenderWindow* w = window(id);
    if (!w) return;
    w->setImage(std::move(image), true);
    w->refresh();
    current_ = id;
}

void AppRenderWindowServices::closeRenderWindow(int id) {
    OrvikRenderWindow* w = window(id);
    std::erase_if(windows_, [id](const OpenWindow& o) { return o.id == id; });
    if (current_ == id) current_ = 0;
    if (!w) return;
    if (managers_.renderWindows) managers_.renderWindows->removeRenderWindow(w);
    delete w;
}

void AppRenderWindowServices::pumpPendingMessages() {
    vqPumpPendingMessages(window(current_));
    if (OrvikRenderWindow* w = window(current_)) w->redrawMarked(false);
}

void AppRenderWindowServices::setPreviewLiveRedraw(bool on) {
    if (managers_.changeDelivery) managers_.changeDelivery->hold(!on);
}

bool AppRenderWindowServices::setRenderingOutput(bool on) {
    const bool was = renderingOutput_;
    renderingOutput_ = on;
    return was;
}

std::string AppRenderWindowServices::progressCaption() {
    platform::Win* client = vqGetMDIClientWindow();
    return client ? platform::winText(client) : std::string();
}

void AppRenderWindowServices::setProgressCaption(const std::string& text) {
    if (platform::Win* client = vqGetMDIClientWindow()) platform::setWinText(client, text);
}

int renderQueuedProject(const AppManagers& managers, const RenderItemUnit& item,
                        const uint8_t* keepRendering) {
    if (!managers.sceneManager) return -1;
    return managers.sceneManager->renderItemToFile(item, keepRendering);
}

int AppRenderWindowServices::renderWindowCount() {
    return managers_.renderWindows ? managers_.renderWindows->count() : 0;
}
