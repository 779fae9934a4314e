#include "app/render_windows/render_window_follower.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/loop_change_delivery.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/shell/render_window_registry.h"
#include "app/shell/render_window_title.h"
#include "document/render_to_file.h"
#include "materials/raster_image.h"
#include "toolkit/window/vq_loops.h"

RenderWindowFollower::RenderWindowFollower(RenderWindowRegistry& registry,
                                           LoopChangeDelivery* delivery,
                                           std::function<vqWindow*()> workspace)
    : registry_(registry), delivery_(delivery), workspace_(std::move(workspace)) {}

RenderWindowFollower::~RenderWindowFollower() {
    deleteClosedWindows();
}

OrvikRenderWindow* RenderWindowFollower::window() const {
    return renders_.empty() ? nullptr : renders_.back().window;
}

void RenderWindowFollower::deleteClosedWindows() {
    closed_.clear();
}

void RenderWindowFollower::renderBegan(const RenderStart& start) {
    deleteClosedWindows();
    if (renders_.empty() && delivery_) delivery_->hold(true);
    renders_.push_back({start, nullptr, false});
}

void RenderWindowFollower::open(Render& render, const RenderedFrame& first) {
    OrvikRenderWindowHooks hooks;
    hooks.closedByUser = [this](OrvikRenderWindow& closed) {
        registry_.removeRenderWindow(&closed);
        for (Render& r : renders_) {
            if (r.window == &closed) r.window = nullptr;
        }
        closed_.emplace_back(&closed);
    };
    hooks.saved = [this](OrvikRenderWindow& saved, const char* name) {
        registry_.retitleRenderWindow(&saved, name);
    };
    const std::string title =
        render.start.numberedName.empty()
            ? first.title
            : firstFrameWindowTitle(render.start.numberedName, registry_.count() + 1,
                                    first.milliseconds);
    // Made at the frame's size, so that it is centred on the screen as the frame it shows; it is
    // fitted to the image at once. The picture is always made over the background colour: an
    // image the render flattened already is opaque, and one with alpha shows the colour through.
    auto* window = new OrvikRenderWindow(
        vqRect(0, 0, std::max(0, render.start.width), std::max(0, render.start.height)),
        title.c_str(), first.image, render.start.background, std::move(hooks));
    registry_.addRenderWindow(window);
    window->fitToImage();
    window->show();
    window->setKeyboardFocus(window);
    window->refresh();
    if (vqWindow* workspace = workspace_ ? workspace_() : nullptr) workspace->markForRedraw();
    render.window = window;
}

void RenderWindowFollower::frameReady(const RenderedFrame& frame) {
    if (renders_.empty()) return;
    const size_t index = renders_.size() - 1;
    Render& render = renders_[index];
    if (!render.opened) {
        render.opened = true;
        open(render, frame);
        return;
    }
    // After the user closed the window the frames go unseen.
    OrvikRenderWindow* window = render.window;
    if (!window) return;
    // A progress title: the Window menu's entry keeps the name it had.
    setRenderWindowTitle(window, -1, frame.title.c_str());
    window->setImage(frame.image, true);
    window->refresh();
    vqPumpPendingMessages(window);
    // The pump may have seen the user close it.
    if (index < renders_.size() && renders_[index].window)
        renders_[index].window->redrawMarked(false);
}

void RenderWindowFollower::renderEnded(const RenderEnd& /*end*/) {
    if (renders_.empty()) return;
    const Render render = renders_.back();
    renders_.pop_back();
    if (renders_.empty() && delivery_) delivery_->hold(false);
    if (render.window && !render.start.windowStays) {
        registry_.removeRenderWindow(render.window);
        delete render.window;
    }
}
