#include "app/views/scene_preview_panel.h"

#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/split_layout.h"
#include "app/views/tool_shelf.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

vqWindowOptions previewPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The shelf's controls, left to right.
constexpr int kGap = OrvikToolShelf::kGap;
constexpr int kPreviewShelfLayout[] = {
    toolids::kCameraMode, toolids::kLightMode, toolids::kObjectMode, kGap,
    toolids::kTumble,     toolids::kRoll,      toolids::kTrack,      toolids::kDolly,
    toolids::kScale,      kGap,                toolids::kArrow,      toolids::kZoom,
    kGap,                 shelfcontrols::kMultiView};

void fillPreviewShelf(OrvikToolShelf& shelf) {
    shelf.createButtons(kPreviewShelfLayout);
    // One selection tool here, without the drawing view's sub-tools.
    if (vqWindow* arrow = shelf.findButton(toolids::kArrow))
        arrow->setToolTip("Selection Tool (V)", true);
}

// The panes, in the holder's order: the first is the one a single view shows.
constexpr const char* kPaneCameras[ScenePreviewPanel::kViewCount] = {
    OrvikSceneView::kMainCameraName, "|CamTop", "|CamFront", "|CamRight"};

}  // namespace

ScenePreviewPanel::ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                                     OrvikTrackManager* tracks)
    : vqPanelChild(vqRect(0, 0, 320, 240), parent, title, previewPanelOptions()) {
    setTitle(title);
    create();
    vqRect client;
    getClientRect(client);
    shelf_ =
        std::make_unique<OrvikToolShelf>(OrvikToolShelf::rectAtTopOf(client), this, kToolShelfId);
    fillPreviewShelf(*shelf_);
    const vqRect viewArea = OrvikToolShelf::areaBelow(client);
    holder_ = std::make_unique<OrvikMultiSceneView>(viewArea, this, kViewHolderId);
    const vqRect paneRect(0, 0, viewArea.width(), viewArea.height());
    for (int i = 0; i < kViewCount; ++i) {
        auto view = std::make_unique<OrvikSceneView>(paneRect, holder_.get(), kSceneViewId + i,
                                                     kPaneCameras[i], scenes, tracks);
        view->setLayerRowSource(
            [&scenes] { return documentLayerRows(scenes.getDocumentScene()); });
        // A click makes a pane the active one; its camera decides which tools the shelf offers.
        view->setActivationListener([this](OrvikSceneView& pressed) {
            holder_->setActiveView(&pressed);
            pressed.updateCameraToolState();
        });
        shelf_->addView(view.get());
        holder_->addView(view.get(), false);
        views_.push_back(std::move(view));
    }
    shelf_->setMultiView(holder_.get());
    shelf_->selectMode(toolids::kCameraMode);
    shelf_->selectTool(toolids::kTumble);
    holder_->setLayoutMode(splitlayout::kSingle, true);
    if (auto* menu = dynamic_cast<vqMenu*>(shelf_->findViewControl(shelfcontrols::kMultiView)))
        menu->selectItemById(holder_->getLayoutMode());
    for (auto& view : views_) view->rebuildDisplayLists();
}

ScenePreviewPanel::~ScenePreviewPanel() {
    // The views go first: they leave the shelf's state as they go.
    shelf_->setMultiView(nullptr);
    for (auto& view : views_) {
        shelf_->removeView(view.get());
        holder_->removeView(view.get());
    }
    views_.clear();
    holder_.reset();
    shelf_.reset();
}

void ScenePreviewPanel::setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects) {
    for (auto& view : views_) view->setCameraManager(cameras);
    shelf_->setObjectManager(objects);
    shelf_->setCameraManager(cameras);
}

void ScenePreviewPanel::setSwatchDropManagers(const SwatchDropManagers& managers) {
    for (auto& view : views_) view->setSwatchDropManagers(managers);
}

OrvikSceneView* ScenePreviewPanel::getView(int index) const {
    return index >= 0 && index < int(views_.size()) ? views_[size_t(index)].get() : nullptr;
}

OrvikSceneView& ScenePreviewPanel::activeView() const {
    OrvikSceneView* active = holder_->getActiveView();
    return active ? *active : *views_.front();
}

ToolShelfState& ScenePreviewPanel::getToolState() {
    return shelf_->state();
}

void ScenePreviewPanel::updatePanel(int) {
    for (auto& view : views_) view->refresh();
}

void ScenePreviewPanel::refreshPanel(int) {
    for (auto& view : views_) view->refresh();
}

void ScenePreviewPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (!holder_ || !shelf_) return;
    vqRect client;
    getClientRect(client);
    shelf_->setRect(OrvikToolShelf::rectAtTopOf(client));
    holder_->setRect(OrvikToolShelf::areaBelow(client));
}

bool ScenePreviewPanel::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    // The digits look through the standard cameras, 1 the main camera to 9 the bottom view.
    if (!event.controlDown && !event.altDown && key >= '1' && key <= '9') {
        activeView().selectCameraView(key - '0');
        return true;
    }
    // A key that reaches the panel came from outside the views, or a view left it.
    vqWindow* focus = vqGetFocusWindow();
    bool fromView = false;
    for (auto& view : views_) fromView = fromView || focus == view.get();
    if (!fromView && activeView().handleViewKey(event)) return true;
    return vqPanelChild::onKeyDown(event);
}
