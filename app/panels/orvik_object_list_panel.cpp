#include "app/panels/orvik_object_list_panel.h"

#include <algorithm>

#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_object_list_command_bar.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/scene_display_lists.h"
#include "app/views/tool_shelf.h"
#include "animation/orvik_track_manager.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/standard_views.h"
#include "managers/orvik_object_manager.h"
#include "objects/cameras/camera.h"
#include "platform/ui/cursor.h"
#include "render/gl/gl_camera_setup.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/window/vq_event.h"

namespace {

vqWindowOptions objectListPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The shelf's controls, left to right.
constexpr int kListShelfGap = OrvikToolShelf::kGap;
constexpr int kObjectListShelfLayout[] = {
    toolids::kTumble, toolids::kTrack, toolids::kDolly, kListShelfGap,
    shelfcontrols::kChangeCameraView, kListShelfGap, shelfcontrols::kAutoFit};

// The shelf's place: inset 5 from the top left, 36 high, as wide as the panel less 10.
constexpr int kListShelfInset = 5, kListShelfHeight = 36;

// The splitter's grey (each channel 0.237 of the full range) and its grip's.
constexpr uint16_t kSplitterGrey = uint16_t(0.237 * 65535);
constexpr uint16_t kGripGrey = 0x8C8C;
// The preview camera's pose (the standard view 4) and lens preset.
constexpr int kPreviewCameraView = 4, kPreviewCameraLens = 3;
// The cursor shown over the splitter.
constexpr int kSplitterCursor = 364;

}  // namespace

const char* const OrvikObjectListPanel::kDescription =
    "Drag layers onto a Set to assign them to that Set.\r\rDouble click a layer to change its "
    "name.\r\rThe red layer is the primary selection.\rThe green layers are secondary "
    "selections.";

// ---------------------------------------------------------------------------- construction

OrvikObjectListPanel::OrvikObjectListPanel(vqWindow* parent, const Managers& managers)
    : vqPanelChild(vqRect(0, 0, 300, 300), parent, "OrvikObjectListPanel",
                   objectListPanelOptions()),
      scenes_(managers.scenes),
      tracks_(managers.tracks),
      objects_(managers.objects) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createShelf();
    createPreview();
    separator_ = std::make_unique<vqFill>(vqRect(0, 0, 1, 1), this);
    createList();
    shelf_->selectMode(toolids::kCameraMode);
    shelf_->selectTool(toolids::kTumble);
    placeParts();
    attachToScene();
}

OrvikObjectListPanel::~OrvikObjectListPanel() {
    // The bar lives in the list's window, the preview follows the shelf: both go first.
    commandBar_.reset();
    list_.reset();
    if (shelf_ && preview_) shelf_->removeView(preview_.get());
    preview_.reset();
    separator_.reset();
    shelf_.reset();
}

void OrvikObjectListPanel::createShelf() {
    vqRect client;
    getClientRect(client);
    const vqRect rect(kListShelfInset, kListShelfInset,
                      std::max(kListShelfInset, client.width() - kListShelfInset),
                      kListShelfHeight);
    shelf_ = std::make_unique<OrvikToolShelf>(rect, this, kToolShelfId);
    shelf_->createButtons(kObjectListShelfLayout);
    // The controls take their places once; later layouts leave the shelf where it is.
    shelf_->setRect(rect);
    if (auto* box = dynamic_cast<vqCheckbox*>(shelf_->findViewControl(shelfcontrols::kAutoFit)))
        box->check();
}

void OrvikObjectListPanel::createPreview() {
    preview_ = std::make_unique<OrvikSceneView>(
        vqRect(0, kPreviewTop, 300, kPreviewTop + previewHeight_), this, kPreviewId,
        kPreviewCameraName, scenes_, tracks_);
    // The preview shows what is selected, nulls left out and hidden objects too; it edits and
    // selects nothing itself.
    OrvikSceneManager& scenes = scenes_;
    preview_->setLayerRowSource([&scenes] { return documentLayerRows(scenes.getDocumentScene()); });
    preview_->setHideNullObjects(true);
    preview_->setSelectedOnly(true);
    preview_->setShowHiddenObjects(true);
    preview_->setUseShownNodes(true);
    preview_->setEditingEnabled(false);
    preview_->setSelectionEnabled(false);
    preview_->setDropEnabled(false);
    shelf_->addView(preview_.get());
}

void OrvikObjectListPanel::createList() {
    OrvikLayerListOptions options;
    options.kind = OrvikLayerList::kObjectList;
    options.withScrollBar = true;
    options.tracks = tracks_;
    options.objects = objects_;
    options.announcer = &scenes_.changes();
    options.scenes = &scenes_;
    list_ = std::make_unique<OrvikLayerList>(vqRect(0, 0, 300, 100), this, kLayerListId, options);
    OrvikObjectListCommandBar::Services services;
    services.objects = objects_;
    services.tracks = tracks_;
    services.scene = [this] { return documentScene(); };
    services.changed = [this] { refreshPanel(); };
    commandBar_ = std::make_unique<OrvikObjectListCommandBar>(
        vqRect(0, 0, 300 - OrvikLayerList::kScrollBarWidth, OrvikObjectListCommandBar::kHeight),
        *list_, std::move(services));
}

SceneX* OrvikObjectListPanel::documentScene() const {
    return scenes_.getDocumentScene();
}

// ---------------------------------------------------------------------------- layout

int OrvikObjectListPanel::clampedPreviewHeight(int height) {
    vqRect client;
    getClientRect(client);
    // The lower limit first, then the upper one, which wins when they cross.
    height = std::max(height, kMinPreviewHeight);
    return std::min(height, client.height() - kRoomBelowPreview);
}

void OrvikObjectListPanel::setPreviewHeight(int height) {
    previewHeight_ = clampedPreviewHeight(height);
    placeParts();
}

vqRect OrvikObjectListPanel::splitterRect() const {
    vqRect client;
    const_cast<OrvikObjectListPanel*>(this)->getClientRect(client);
    const int top = previewHeight_ + kPreviewTop;
    return vqRect(0, top, client.width(), top + kSplitterHeight);
}

void OrvikObjectListPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (list_) placeParts();
}

void OrvikObjectListPanel::placeParts() {
    vqRect client;
    getClientRect(client);
    const int width = client.width();
    const int height = previewHeight_;
    // A panel shorter than its parts gives them no height rather than a negative one.
    const auto below = [&client](int top) { return std::max(top, client.bottom()); };
    preview_->setRect(vqRect(0, kPreviewTop, width, kPreviewTop + height));
    const int separatorTop = kPreviewTop + height + kSeparatorOffset;
    separator_->setRect(vqRect(0, separatorTop, width, separatorTop + 1));
    const int listTop = separatorTop + 1;
    list_->setRect(vqRect(0, listTop, width, below(listTop)));
    const int listHeight = below(listTop) - listTop;
    const int barTop = std::max(0, listHeight - OrvikObjectListCommandBar::kHeight);
    commandBar_->setRect(vqRect(0, barTop, std::max(0, width - OrvikLayerList::kScrollBarWidth),
                                barTop + OrvikObjectListCommandBar::kHeight));
    invalidate();
}

bool OrvikObjectListPanel::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    const vqRect bar = splitterRect();
    device.fillRect(bar, vqBrush(kSplitterGrey, kSplitterGrey, kSplitterGrey));
    // Two grip lines across the middle of the bar.
    const vqColor grip(kGripGrey, kGripGrey, kGripGrey, vqColor::kRGB);
    vqPen pen(1, &grip);
    pen.selectInto(&device);
    const int middle = bar.width() / 2;
    for (int y : {bar.top() + 1, bar.top() + 3}) {
        device.moveTo(middle - 5, y);
        device.lineTo(middle + 5, y);
    }
    pen.deselect();
    return true;
}

// ---------------------------------------------------------------------------- the splitter

bool OrvikObjectListPanel::onMouseDown(vqEvent& event) {
    const vqRect bar = splitterRect();
    const vqPoint& point = event.point;
    // The bar's bounds count as inside.
    if (point.y < bar.top() || point.y > bar.bottom() || point.x < bar.left() ||
        point.x > bar.right())
        return true;
    dragging_ = true;
    grabOffset_ = point.y - (previewHeight_ + kPreviewTop);
    captureMouse();
    return true;
}

bool OrvikObjectListPanel::onMouseMove(vqEvent& event) {
    if (dragging_) {
        setPreviewHeight(event.point.y - kPreviewTop - grabOffset_);
        return true;
    }
    const vqRect bar = splitterRect();
    const bool over = event.point.y >= bar.top() && event.point.y <= bar.bottom();
    platform::setCursor(over ? platform::Cursor::fromResource(kSplitterCursor)
                             : platform::Cursor::of(platform::StdCursor::Arrow));
    return true;
}

bool OrvikObjectListPanel::onMouseUp(vqEvent&) {
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
    if (dragging_) releaseMouse();
    dragging_ = false;
    return true;
}

// ---------------------------------------------------------------------------- controls

bool OrvikObjectListPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control == list_.get()) {
        if (const int* value = change.get<int>()) onListChange(*value);
        return true;
    }
    if (&control == shelf_.get()) {
        // The shelf reports its view controls; the Auto-Fit box is the panel's to follow.
        if (auto* box =
                dynamic_cast<vqCheckbox*>(shelf_->findViewControl(shelfcontrols::kAutoFit)))
            autoFit_ = box->isChecked();
        return true;
    }
    return vqPanelChild::onControlChange(control, change);
}

void OrvikObjectListPanel::onListChange(int value) {
    if (value == OrvikLayerList::kHierarchyChanged) {
        // Rows were moved or grouped: the scene's objects and tracks take their order.
        reorderSceneObjects();
        syncTrackOrder();
        return;
    }
    // A selection or display change (a row opened or closed): the panels that show the
    // selection follow, and so does the preview.
    if (objects_) objects_->updateSelection(true);
    refreshPanel();
}

void OrvikObjectListPanel::setCommandContext(UiContext* context) {
    vqPanelChild::setCommandContext(context);
    if (commandBar_) commandBar_->refreshAvailability();
}

void OrvikObjectListPanel::setAutoFit(bool on) {
    autoFit_ = on;
    if (auto* box = dynamic_cast<vqCheckbox*>(shelf_->findViewControl(shelfcontrols::kAutoFit)))
        on ? box->check() : box->uncheck();
}

// ---------------------------------------------------------------------------- life cycle

void OrvikObjectListPanel::updatePanel() {
    shownObjects_.clear();
    attachToScene();
}

void OrvikObjectListPanel::ensurePreviewCamera(SceneX& scene) {
    Camera* camera = findCameraByName(&scene, kPreviewCameraName);
    if (!camera) camera = new CameraX(&scene, kPreviewCameraName);
    placeCameraAtStandardView(camera, kPreviewCameraView, true, 0, 0, false);
    applyCameraLensPreset(camera, kPreviewCameraLens);
}

void OrvikObjectListPanel::attachToScene() {
    if (SceneX* scene = documentScene()) ensurePreviewCamera(*scene);
    preview_->setCameraName(kPreviewCameraName);
    shownObjects_.clear();
    // The rows come from the scene at once: a panel opened on a document shows its objects.
    rebuildLayerList(false);
    applyPreviewLook();
    updateShownObjects();
}

void OrvikObjectListPanel::applyPreviewLook() {
    // The preview takes the 3D Preview's background and draws shaded unless the record said
    // draft.
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    ViewRenderParams& params = preview_->getRenderParams();
    params.backgroundColor = settings.backgroundColor;
    params.backgroundOpacity = settings.backgroundOpacity;
    params.displayMode = viewQuality_ != 0 ? settings.displayMode : 0;
    preview_->refresh();
}

bool OrvikObjectListPanel::updateShownObjects() {
    preview_->rebuildDisplayLists();
    const std::vector<AString>& shown = preview_->getShownNodes();
    const bool changed = shown != shownObjects_;
    shownObjects_ = shown;
    return changed;
}

void OrvikObjectListPanel::refreshPanel() {
    SceneX* scene = documentScene();
    if (scene && !findCameraByName(scene, kPreviewCameraName)) updatePanel();
    if (list_->getLayerCount() == 0 && scene && scene->getMemberCount(kMemberTypeObject) > 0)
        rebuildLayerList(false);
    list_->refreshRows();
    list_->layoutRows();
    list_->invalidate();
    applyPreviewLook();
    const bool changed = updateShownObjects();
    if (changed && autoFit_) fitPreview(true);
    preview_->refresh();
    // The bar's buttons greyed as their commands can run on what is selected now.
    if (commandBar_) commandBar_->refreshAvailability();
    onIdle();
}

void OrvikObjectListPanel::onIdle() {
    list_->onIdle();
    if (!rebuildPending_) return;
    rebuildPending_ = false;
    if (objects_) objects_->updateSelection(false);
    rebuildLayerList(false);
}

void OrvikObjectListPanel::fitPreview(bool force) {
    if (!force && !autoFit_) return;
    preview_->fitView(false, false);
}

void OrvikObjectListPanel::afterTimeChange() {
    // A track animated per segment shows other elements at another time: its rows are made
    // again at the next idle pass (the track manager has evaluated the scene already).
    if (tracks_ && tracks_->hasPerSegmentTrack()) rebuildPending_ = true;
}

// ---------------------------------------------------------------------------- UI state

void OrvikObjectListPanel::syncUIState(vqUIState* state) {
    if (auto* record = dynamic_cast<OrvikObjectListPanelUIState*>(state)) record->clearViewSets();
}

void OrvikObjectListPanel::saveUIState(vqUIState* state) {
    auto* record = dynamic_cast<OrvikObjectListPanelUIState*>(state);
    if (!record) return;
    record->previewHeight = previewHeight_;
    record->mode = shelf_->state().getMode();
    record->tool = shelf_->state().getTool();
    record->viewQuality = viewQuality_ != 0 ? 2 : 0;
    record->autoFit = autoFit_;
    // Eight sets, as the buttons count them; the ones the panel was given go back unchanged.
    record->viewSets.assign(size_t(OrvikObjectListPanelUIState::kViewSetCount), OrvikViewSetFlat());
    for (size_t i = 0; i < viewSets_.size() && i < record->viewSets.size(); ++i)
        record->viewSets[i] = viewSets_[i];
}

void OrvikObjectListPanel::restoreUIState(vqUIState* state) {
    auto* record = dynamic_cast<OrvikObjectListPanelUIState*>(state);
    if (!record) return;
    previewHeight_ = record->previewHeight;
    shelf_->selectMode(record->mode);
    shelf_->selectTool(record->tool);
    viewQuality_ = record->viewQuality;
    setAutoFit(record->autoFit);
    viewSets_ = record->viewSets;
    viewSets_.resize(size_t(OrvikObjectListPanelUIState::kViewSetCount));
    // A record from a taller panel keeps the list its room.
    previewHeight_ = clampedPreviewHeight(previewHeight_);
    placeParts();
    applyPreviewLook();
}
