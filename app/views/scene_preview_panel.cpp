#include "app/views/scene_preview_panel.h"

#include "app/views/orvik_scene_view.h"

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

}  // namespace

ScenePreviewPanel::ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                                     OrvikTrackManager* tracks)
    : vqPanelChild(vqRect(0, 0, 320, 240), parent, title, previewPanelOptions()) {
    setTitle(title);
    create();
    // The shelf's mode and camera tool buttons, until the shelf itself shows them.
    for (int id = toolids::kFirstMode; id <= toolids::kLastMode; ++id)
        tools_.addControl(id);
    for (int id : {toolids::kTumble, toolids::kRoll, toolids::kTrack, toolids::kDolly,
                   toolids::kZoom, toolids::kScale, toolids::kPick, toolids::kArrow})
        tools_.addControl(id);
    vqRect client;
    getClientRect(client);
    view_ = std::make_unique<OrvikSceneView>(client, this, kSceneViewId,
                                             OrvikSceneView::kMainCameraName, scenes, tracks);
    view_->setToolShelf(&tools_);
    tools_.selectMode(toolids::kCameraMode);
    tools_.selectTool(toolids::kTumble, -1, true);
}

ScenePreviewPanel::~ScenePreviewPanel() {
    // The view goes first: it leaves the tool state's views as it goes.
    view_.reset();
}

void ScenePreviewPanel::updatePanel(int) {
    view_->refresh();
}

void ScenePreviewPanel::refreshPanel(int) {
    view_->refresh();
}

void ScenePreviewPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (!view_) return;
    vqRect client;
    getClientRect(client);
    view_->setRect(client);
}

bool ScenePreviewPanel::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (!event.controlDown && !event.altDown) {
        for (const ModeShortcut& shortcut : kModeShortcuts) {
            if (isKey(key, shortcut.key)) {
                tools_.selectMode(shortcut.mode);
                return true;
            }
        }
        for (const ToolShortcut& shortcut : kToolShortcuts) {
            if (isKey(key, shortcut.key)) {
                tools_.selectTool(shortcut.tool, -1, true);
                return true;
            }
        }
    }
    return vqPanelChild::onKeyDown(event);
}
