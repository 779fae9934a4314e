#include "app/panels/orvik_object_editor_panel.h"

#include <iterator>

#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view_profile.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/split_layout.h"
#include "app/views/tool_key_steps.h"
#include "app/views/tool_shelf.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/standard_views.h"
#include "objects/cameras/camera.h"
#include "platform/ui/window_geometry.h"

namespace {

vqWindowOptions objectEditorPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The buttons, left to right.
constexpr int kObjectEditorShelfLayout[] = {toolids::kArrow, toolids::kPencil, toolids::kCorner,
                                            toolids::kShape, toolids::kText,   OrvikToolShelf::kGap,
                                            toolids::kTrack, toolids::kZoom};
// The drawing and camera tools without buttons of their own yet: the shelf's state still knows
// them, so that keys can choose them.
constexpr int kKeyOnlyDrawingTools[] = {toolids::kPen, toolids::kSplit, toolids::kHand,
                                        toolids::kDolly, toolids::kRoll};
// The tools whose sub-tools the keys step through, in the order of their keys.
constexpr int kToolsWithSubTools[] = {toolids::kArrow, toolids::kPen, toolids::kShape};
// The Corner's, in the shelf's order: a Corner chosen for the first time bevels.
constexpr int kCornerSubTools[] = {toolids::kBevelCorner, toolids::kRoundCorner,
                                   toolids::kRoundCorner2};
// The Text tool's two ways (no key steps through them).
constexpr int kTextSubTools[] = {toolids::kTextBlockSub, toolids::kTextOutline};

// The standard view a drawing camera is placed at, and its lens preset.
constexpr int kDrawingCameraView = 0, kDrawingCameraLens = 0;

void makeDrawingCamera(SceneX& scene, const char* name) {
    if (scene.findMember(kMemberTypeCamera, name)) return;
    auto* camera = new CameraX(&scene, name);
    placeCameraAtStandardView(camera, kDrawingCameraView, true, 0, 0, false);
    applyCameraLensPreset(camera, kDrawingCameraLens);
}

OrvikObjectEditorPanelUIState* editorState(vqUIState* state) {
    return dynamic_cast<OrvikObjectEditorPanelUIState*>(state);
}

}  // namespace

const char* const OrvikObjectEditorPanel::kDescription =
    "This panel lets you draw and edit 3D vector\robjects, lathe objects, imported Adobe\r"
    "Illustrator files, and 3D text.\r\rPut your cursor in the small drawing\rwindow and hit the "
    "tilde key (~) to make\rit snap to full screen.";

// ---------------------------------------------------------------------------- construction

OrvikObjectEditorPanel::OrvikObjectEditorPanel(vqWindow* parent, OrvikSceneManager& scenes)
    : vqPanelChild(vqRect(0, 0, 350, 300), parent, "OrvikObjectEditorPanel",
                   objectEditorPanelOptions()),
      scenes_(scenes) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createShelf();
    vqRect client;
    getClientRect(client);
    const vqRect below = OrvikToolShelf::areaBelow(client);
    multiView_ = std::make_unique<OrvikMultiSceneView>(below, this, kMultiViewId);
    shelf_->setMultiView(multiView_.get());
    canvas_ = std::make_unique<OrvikSceneViewVector>(vqRect(0, 0, below.width(), below.height()),
                                                     multiView_.get(), kCanvasId, scenes);
    canvas_->setToolShelf(&shelf_->state());
    multiView_->addDrawingPane(canvas_.get());
    // The bevel editor floats over the canvas (the inset layout), where the record puts it.
    const OrvikObjectEditorPanelUIState defaults;
    edgeView_ = std::make_unique<OrvikSceneViewProfile>(vqRect(0, 0, 10, 10), multiView_.get(),
                                                        kEdgeViewId, scenes);
    multiView_->addDrawingPane(edgeView_.get());
    // It floats above the canvas, made before it.
    platform::raiseWin(edgeView_->getNativeHandle());
    multiView_->setInsets(defaults.insetLeft, defaults.insetTop, defaults.insetRight,
                          defaults.insetBottom);
    // Until the inset can be moved, sized and maximized it covers what the canvas shows, so it
    // is there only while the shown object has a bevel to edit.
    edgeView_->setBevelShownListener([this](bool shown) {
        multiView_->setLayoutMode(shown ? splitlayout::kInset : splitlayout::kSingle, true);
    });
    multiView_->setLayoutMode(edgeView_->showsBevel() ? splitlayout::kInset : splitlayout::kSingle,
                              false);
    multiView_->setSplitX(0.5);
    multiView_->setSplitY(0.5);
    // The outline is edited in Object mode.
    shelf_->selectMode(toolids::kObjectMode);
    selectTool(toolids::kArrow, toolids::kPointSelect);
    placeParts();
    attachToScene();
}

void OrvikObjectEditorPanel::createShelf() {
    vqRect client;
    getClientRect(client);
    shelf_ =
        std::make_unique<OrvikToolShelf>(OrvikToolShelf::rectAtTopOf(client), this, kToolShelfId);
    shelf_->createButtons(kObjectEditorShelfLayout);
    ToolShelfState& state = shelf_->state();
    // A drawing tool comes with one of its own sub-tools (its first, or the one it had when it
    // was left), never with the sub-tool of the tool before it.
    state.setShowsSubTools(true);
    for (int tool : kKeyOnlyDrawingTools) state.addControl(tool);
    for (int tool : kToolsWithSubTools)
        for (int subTool : steppedSubTools(tool)) state.addSubToolControl(subTool, tool);
    state.addSubToolControl(toolids::kPencilSub, toolids::kPencil);
    for (int subTool : kCornerSubTools) state.addSubToolControl(subTool, toolids::kCorner);
    for (int subTool : kTextSubTools) state.addSubToolControl(subTool, toolids::kText);
    state.addControl(toolids::kObjectMode);
}

OrvikObjectEditorPanel::~OrvikObjectEditorPanel() {
    // The canvas leaves the shelf's state and the holder as it goes, before either of them.
    shelf_->setMultiView(nullptr);
    multiView_->removeView(edgeView_.get());
    edgeView_.reset();
    multiView_->removeView(canvas_.get());
    canvas_.reset();
    shelf_.reset();
    multiView_.reset();
}

ToolShelfState& OrvikObjectEditorPanel::getToolState() {
    return shelf_->state();
}

bool OrvikObjectEditorPanel::selectTool(int tool, int subTool) {
    const bool changed = shelf_->state().selectTool(tool, subTool, true);
    // The shelf's buttons show the state again.
    shelf_->selectTool(shelf_->state().getTool());
    return changed;
}

// ---------------------------------------------------------------------------- layout

void OrvikObjectEditorPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    placeParts();
}

void OrvikObjectEditorPanel::placeParts() {
    if (!shelf_ || !multiView_) return;
    vqRect client;
    getClientRect(client);
    shelf_->setRect(OrvikToolShelf::rectAtTopOf(client));
    // A panel lower than the shelf leaves the holder empty rather than upside down.
    vqRect below = OrvikToolShelf::areaBelow(client);
    if (below.bottom() < below.top()) below.setBottom(below.top());
    multiView_->setRect(below);
}

// ---------------------------------------------------------------------------- keys

bool OrvikObjectEditorPanel::onKeyDown(vqEvent& event) {
    // The tool letters are the keymap's (drawingTools.* commands).
    if (runBoundKey(commandContext(), KeyContext::objectEditor, event, this)) return true;
    return vqPanelChild::onKeyDown(event);
}

bool OrvikObjectEditorPanel::selectToolStepping(int tool) {
    const bool chosen = ::selectToolStepping(shelf_->state(), tool);
    shelf_->selectTool(shelf_->state().getTool());
    return chosen;
}

// ---------------------------------------------------------------------------- life cycle

void OrvikObjectEditorPanel::setCommandContext(UiContext* context) {
    vqPanelChild::setCommandContext(context);
    if (canvas_) canvas_->setObjectManager(context ? context->objects() : nullptr);
}

void OrvikObjectEditorPanel::attachToScene() {
    if (SceneX* scene = scenes_.getDocumentScene()) {
        makeDrawingCamera(*scene, kCanvasCamera);
        makeDrawingCamera(*scene, kEdgeCamera);
    }
    // The canvas finds its scene through the scene manager at each use; binding it again is
    // taking the new document's selection.
    canvas_->followSelection();
    canvas_->invalidate();
    edgeView_->followSelection();
    edgeView_->invalidate();
}

void OrvikObjectEditorPanel::updatePanel() {
    attachToScene();
}

void OrvikObjectEditorPanel::refreshPanel() {
    refreshLayout();
    canvas_->followSelection();
    canvas_->invalidate();
    edgeView_->followSelection();
    edgeView_->invalidate();
}

void OrvikObjectEditorPanel::refreshLayout() {
    SceneX* scene = scenes_.getDocumentScene();
    if (scene && !scene->findMember(kMemberTypeCamera, kCanvasCamera)) attachToScene();
    multiView_->relayout();
    canvas_->invalidate();
}

void OrvikObjectEditorPanel::onObjectSelectionChanged() {
    refreshPanel();
}

void OrvikObjectEditorPanel::syncUIState(vqUIState* state) {
    if (OrvikObjectEditorPanelUIState* record = editorState(state)) record->backgroundImage = "";
}

// What the panel has no control for yet (the draw quality, the background chooser, the colour
// scheme and the edge view's inset, which the user cannot move yet) stays in the record as it was read, so that a workspace
// written again keeps it.
void OrvikObjectEditorPanel::saveUIState(vqUIState* state) {
    OrvikObjectEditorPanelUIState* record = editorState(state);
    if (!record) return;
    const ToolShelfState& tools = shelf_->state();
    record->mode = tools.getMode();
    record->tool = tools.getTool();
    record->subTool = tools.getSubTool();
    record->lastSubTools.clear();
    for (size_t i = 0; i < tools.getRememberedSubToolCount(); ++i)
        record->lastSubTools.push_back(tools.getRememberedSubTool(i));
}

void OrvikObjectEditorPanel::restoreUIState(vqUIState* state) {
    OrvikObjectEditorPanelUIState* record = editorState(state);
    if (!record) return;
    ToolShelfState& tools = shelf_->state();
    shelf_->selectMode(record->mode);
    tools.selectTool(record->tool, -1, true);
    tools.selectSubTool(record->subTool, true);
    for (size_t i = 0; i < record->lastSubTools.size(); ++i)
        tools.setRememberedSubTool(i, record->lastSubTools[i]);
    shelf_->selectTool(tools.getTool());
    multiView_->setInsets(record->insetLeft, record->insetTop, record->insetRight,
                          record->insetBottom);
    multiView_->relayout();
}
