#include "app/views/scene_preview_panel.h"

#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

vqWindowOptions previewPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The shortcuts of the modes and tools, as the shelf's tooltips name them.
struct ModeShortcut {
    int key;
    int mode;
};
constexpr ModeShortcut kModeShortcuts[] = {
    {'c', toolids::kCameraMode}, {'o', toolids::kObjectMode}, {'l', toolids::kLightMode}};
struct ToolShortcut {
    int key;
    int tool;
};
constexpr ToolShortcut kToolShortcuts[] = {
    {'t', toolids::kTumble}, {'r', toolids::kRoll},  {'m', toolids::kTrack}, {'d', toolids::kDolly},
    {'s', toolids::kScale},  {'v', toolids::kArrow}, {'z', toolids::kZoom}};

bool isKey(int code, int lowerCase) {
    return code == lowerCase || code == lowerCase - 'a' + 'A';
}

// The shelf's buttons, left to right; kGap stands for a 10-pixel space.
constexpr int kGap = -1;
constexpr int kShelfLayout[] = {toolids::kCameraMode, toolids::kLightMode, toolids::kObjectMode,
                                kGap,                 toolids::kTumble,    toolids::kRoll,
                                toolids::kTrack,      toolids::kDolly,     toolids::kScale,
                                kGap,                 toolids::kArrow,     toolids::kZoom};
constexpr int kGapWidth = 10;

void fillShelf(OrvikToolShelf& shelf) {
    for (int id : kShelfLayout) {
        if (id == kGap)
            shelf.addGap(kGapWidth);
        else
            shelf.createToolModeButton(id);
    }
    // One selection tool here, without the drawing view's sub-tools.
    if (vqWindow* arrow = shelf.findButton(toolids::kArrow))
        arrow->setToolTip("Selection Tool (V)", true);
}

vqRect shelfRect(const vqRect& client) {
    return vqRect(client.left(), client.top(), client.right(),
                  client.top() + OrvikToolShelf::kHeight);
}

}  // namespace

ScenePreviewPanel::ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                                     OrvikTrackManager* tracks)
    : vqPanelChild(vqRect(0, 0, 320, 240), parent, title, previewPanelOptions()) {
    setTitle(title);
    create();
    vqRect client;
    getClientRect(client);
    shelf_ = std::make_unique<OrvikToolShelf>(shelfRect(client), this, kToolShelfId);
    fillShelf(*shelf_);
    client.setTop(client.top() + OrvikToolShelf::kHeight);
    view_ = std::make_unique<OrvikSceneView>(client, this, kSceneViewId,
                                             OrvikSceneView::kMainCameraName, scenes, tracks);
    view_->setLayerRowSource([&scenes] { return documentLayerRows(scenes.getDocumentScene()); });
    shelf_->addView(view_.get());
    shelf_->selectMode(toolids::kCameraMode);
    shelf_->selectTool(toolids::kTumble);
    view_->rebuildDisplayLists();
}

ScenePreviewPanel::~ScenePreviewPanel() {
    // The view goes first: it leaves the shelf's state as it goes.
    if (shelf_) shelf_->removeView(view_.get());
    view_.reset();
    shelf_.reset();
}

void ScenePreviewPanel::setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects) {
    view_->setCameraManager(cameras);
    shelf_->setObjectManager(objects);
}

ToolShelfState& ScenePreviewPanel::getToolState() {
    return shelf_->state();
}

void ScenePreviewPanel::updatePanel(int) {
    view_->refresh();
}

void ScenePreviewPanel::refreshPanel(int) {
    view_->refresh();
}

void ScenePreviewPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (!view_ || !shelf_) return;
    vqRect client;
    getClientRect(client);
    shelf_->setRect(shelfRect(client));
    client.setTop(client.top() + OrvikToolShelf::kHeight);
    view_->setRect(client);
}

bool ScenePreviewPanel::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (!event.controlDown && !event.altDown) {
        // The digits look through the standard cameras, 1 the main camera to 9 the bottom view.
        if (key >= '1' && key <= '9') {
            view_->selectCameraView(key - '0');
            return true;
        }
        if (key == 'F' || key == 'f') {
            view_->fitView(key == 'f', false);
            return true;
        }
        for (const ModeShortcut& shortcut : kModeShortcuts) {
            if (isKey(key, shortcut.key)) {
                shelf_->selectMode(shortcut.mode);
                return true;
            }
        }
        for (const ToolShortcut& shortcut : kToolShortcuts) {
            if (isKey(key, shortcut.key)) {
                shelf_->selectTool(shortcut.tool);
                return true;
            }
        }
    }
    return vqPanelChild::onKeyDown(event);
}
