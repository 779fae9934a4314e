// What the 3D Preview's commands do on the panel: draft shading, the background picture carried
// between the shelf's chooser, the render settings and the document's background map, and the
// Render Test of a view.

#include <memory>
#include <string>

#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/panels/test_render.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/change_notices.h"
#include "core/keyboard_state.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

using UIState = Orvik3DPanelUIState;

constexpr int kOutlineDrawing = 0, kShadedDrawing = 2;
// The chooser's picture is read at the size of its well.
constexpr int kThumbnailWidth = 32, kThumbnailHeight = 24;

// Whether the file holds a picture this program reads: the name and then the pixels, since a
// damaged file may carry a good name.
bool readsAsPicture(const char* path) {
    if (!path || !*path || !canReadImageFile(path)) return false;
    std::unique_ptr<RasterImage> image = RasterImage::fromFile(path, false);
    return image && image->getWidth() > 0 && image->getHeight() > 0;
}

}  // namespace

bool Orvik3DPanel::runOwnCommand(const char* id) {
    UiContext* shared = commandContext();
    if (!shared || !shared->commands || !*id) return false;
    UiContext context = *shared;
    context.focus = this;
    return shared->commands->run(id, context);
}

// ---------------------------------------------------------------------------- draft shading

bool Orvik3DPanel::isDraftShading() const {
    return shelf_->isDraftShadingOn();
}

void Orvik3DPanel::setDraftShading(bool on) {
    shelf_->setDraftShading(on);
    applyShelfSettings();
}

// ---------------------------------------------------------------------------- background

const char* Orvik3DPanel::documentBackgroundPath() const {
    // A map let go of keeps its path; it is no background while the settings do not show it.
    const char* path = scenes_.getDefaultBackgroundImagePath();
    return path && *path && !scenes_.getRenderer().params.backgroundImageMap.isEmpty() ? path
                                                                                        : nullptr;
}

bool Orvik3DPanel::hasBackgroundImage() const {
    return scenes_.getRenderer().params.useBackgroundImage != 0 && documentBackgroundPath();
}

bool Orvik3DPanel::loadBackgroundImage(const char* path) {
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    if (!chooser) return false;
    if (!readsAsPicture(path)) {
        showMessage(kUnreadableBackground);
        return false;
    }
    std::unique_ptr<vqPicture> thumbnail(
        vqPictureFromImageFile(path, kThumbnailWidth, kThumbnailHeight));
    chooser->setImageFile(path, thumbnail.get());
    chooser->setImageOn(true);
    shelf_->applyBackground();
    applyShelfSettings();
    return true;
}

bool Orvik3DPanel::chooseBackgroundImage() {
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    if (!chooser) return false;
    const APath* current = chooser->getImageFile();
    std::string chosen;
    if (!vqChooseImageFile("Select An Image", "", current ? current->c_str() : nullptr, chosen))
        return false;
    return loadBackgroundImage(chosen.c_str());
}

void Orvik3DPanel::clearBackground() {
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    if (!chooser) return;
    chooser->setImageFile(nullptr, nullptr);
    shelf_->applyBackground();
    applyShelfSettings();
}

void Orvik3DPanel::keepBackgroundAfterRefusal() {
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    const char* mapPath = documentBackgroundPath();
    if (!chooser || chooser->getImageFile() || !mapPath || heldKeys().shift) return;
    chooser->setImageFile(mapPath, nullptr);
}

bool Orvik3DPanel::acceptChoosersFile() {
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    const APath* file = chooser ? chooser->getImageFile() : nullptr;
    const char* mapPath = documentBackgroundPath();
    if (!file || (mapPath && std::string(file->c_str()) == mapPath) ||
        readsAsPicture(file->c_str()))
        return true;
    showMessage(kUnreadableBackground);
    chooser->setImageFile(mapPath, nullptr);
    return false;
}

void Orvik3DPanel::applyShelfSettings() {
    ViewRenderParams& settings = scenes_.getRenderer().params;
    if (shelf_->findViewControl(shelfcontrols::kDraftShading))
        settings.displayMode = shelf_->isDraftShadingOn() ? kShadedDrawing : kOutlineDrawing;
    if (vqBackgroundChooser* chooser = shelf_->backgroundChooser()) {
        // The document's map follows the chooser's file; the same file keeps the map (and its
        // start time) as it is. A picture just chosen is shown.
        const bool readable = acceptChoosersFile();
        const APath* file = chooser->getImageFile();
        const char* mapPath = documentBackgroundPath();
        const bool same = file && mapPath && std::string(file->c_str()) == mapPath;
        if (readable && !same && file) chooser->setImageOn(true);
        float color[4];
        chooser->getColor(color);
        settings.useBackgroundImage = chooser->isImageOn() ? 1 : 0;
        settings.backgroundColor = {color[0], color[1], color[2], 1.0f};
        settings.backgroundOpacity = color[3];
        if (readable && !same) {
            const vqPicture* picture = chooser->getImage();
            scenes_.setDefaultBackgroundImage(file ? file->c_str() : nullptr,
                                              file && picture ? picture->bitmap() : nullptr, true);
        }
    }
    rebuildRenderTestControl();
    syncViews();
    // The other panels showing the background (the Object List's preview) follow it.
    if (SceneX* scene = scenes_.getDocumentScene()) scene->announce(ChangeKind::renderSettings);
}

// ---------------------------------------------------------------------------- Render Test

int Orvik3DPanel::renderTestView() const {
    if (holder_->getLayoutMode() == UIState::kOneView) return 1;
    const int chosen = renderTestMenu_->getSelectedValue();
    return chosen >= 1 && chosen <= kViewCount ? chosen : 0;
}

bool Orvik3DPanel::renderTest(int n) {
    if (UIState::slotOfView(holder_->getLayoutMode(), n) < 0) return false;
    OrvikSceneView* view = getView(n - 1);
    return view && renderTestIntoView(scenes_, tracks_, *view);
}
