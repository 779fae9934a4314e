#include "app/views/orvik_scene_view_vector_panel.h"

#include "app/views/orvik_scene_view_vector.h"
#include "app/views/tool_shelf.h"

namespace {

vqWindowOptions drawingPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The buttons, left to right.
constexpr int kDrawingShelfLayout[] = {toolids::kArrow, OrvikToolShelf::kGap, toolids::kTrack,
                                       toolids::kZoom};
// The drawing tools without buttons of their own yet: the shelf's state still knows them, so
// that keys can choose them.
constexpr int kKeyOnlyTools[] = {toolids::kPen, toolids::kPencil, toolids::kCorner,
                                 toolids::kShape, toolids::kSplit, toolids::kHand};
constexpr int kArrowSubTools[] = {toolids::kObjectSelect, toolids::kCurveSelect,
                                  toolids::kPointSelect};
// The Pen's sub-tools in the order P steps through them.
constexpr int kPenSubTools[] = {toolids::kPenSub, toolids::kPenAuto, toolids::kPenAdd,
                                toolids::kPenSubtract, toolids::kPenConvert};

struct ToolKey {
    int key;
    int tool;
    int subTool;  // -1: the tool's remembered one
};
constexpr ToolKey kToolKeys[] = {
    {'a', toolids::kArrow, toolids::kPointSelect}, {'v', toolids::kArrow, toolids::kCurveSelect},
    {'o', toolids::kArrow, toolids::kObjectSelect}, {'p', toolids::kPen, -1},
    {'n', toolids::kPencil, -1},  {'c', toolids::kCorner, -1}, {'s', toolids::kShape, -1},
    {'x', toolids::kSplit, -1},   {'h', toolids::kTrack, -1},  {'z', toolids::kZoom, -1}};

bool isPenSubTool(int subTool) {
    for (int id : kPenSubTools) {
        if (id == subTool) return true;
    }
    return false;
}

// P with the Pen already chosen: the next of its sub-tools (any other goes to the first).
int nextPenSubTool(int current) {
    constexpr int count = sizeof(kPenSubTools) / sizeof(kPenSubTools[0]);
    for (int i = 0; i < count; ++i) {
        if (kPenSubTools[i] == current) return kPenSubTools[(i + 1) % count];
    }
    return kPenSubTools[0];
}

void fillDrawingShelf(OrvikToolShelf& shelf) {
    shelf.createButtons(kDrawingShelfLayout);
    ToolShelfState& state = shelf.state();
    for (int tool : kKeyOnlyTools) state.addControl(tool);
    for (int subTool : kArrowSubTools) state.addSubToolControl(subTool, toolids::kArrow);
    for (int subTool : kPenSubTools) state.addSubToolControl(subTool, toolids::kPen);
    // The outline is edited in Object mode.
    state.addControl(toolids::kObjectMode);
    state.selectMode(toolids::kObjectMode);
}

}  // namespace

ObjectDrawingPanel::ObjectDrawingPanel(vqWindow* parent, const char* title,
                                       OrvikSceneManager& scenes)
    : vqPanelChild(vqRect(0, 0, 350, 300), parent, title, drawingPanelOptions()) {
    setTitle(title);
    create();
    vqRect client;
    getClientRect(client);
    shelf_ =
        std::make_unique<OrvikToolShelf>(OrvikToolShelf::rectAtTopOf(client), this, kToolShelfId);
    fillDrawingShelf(*shelf_);
    view_ = std::make_unique<OrvikSceneViewVector>(OrvikToolShelf::areaBelow(client), this,
                                                   OrvikSceneViewVector::kViewId, scenes);
    view_->setToolShelf(&shelf_->state());
    selectTool(toolids::kArrow, toolids::kPointSelect);
}

ObjectDrawingPanel::~ObjectDrawingPanel() {
    // The view leaves the shelf's state as it goes.
    view_.reset();
    shelf_.reset();
}

ToolShelfState& ObjectDrawingPanel::getToolState() {
    return shelf_->state();
}

bool ObjectDrawingPanel::selectTool(int tool, int subTool) {
    const bool changed = shelf_->state().selectTool(tool, subTool, true);
    // The shelf's buttons show the state again.
    shelf_->selectTool(shelf_->state().getTool());
    return changed;
}

void ObjectDrawingPanel::updatePanel(int) {
    view_->followSelection();
    view_->invalidate();
}

void ObjectDrawingPanel::refreshPanel(int) {
    view_->invalidate();
}

void ObjectDrawingPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    if (!view_ || !shelf_) return;
    vqRect client;
    getClientRect(client);
    shelf_->setRect(OrvikToolShelf::rectAtTopOf(client));
    view_->setRect(OrvikToolShelf::areaBelow(client));
}

bool ObjectDrawingPanel::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (!event.controlDown && !event.altDown) {
        ToolShelfState& state = shelf_->state();
        if (key == 'p') {
            const bool penShown = state.getTool() == toolids::kPen;
            selectTool(toolids::kPen, penShown ? nextPenSubTool(state.getSubTool()) : -1);
            // A pen never chosen before starts with the drawing pen.
            if (!isPenSubTool(state.getSubTool())) selectTool(toolids::kPen, toolids::kPenSub);
            return true;
        }
        for (const ToolKey& entry : kToolKeys) {
            if (key == entry.key || key == entry.key - 'a' + 'A') {
                selectTool(entry.tool, entry.subTool);
                return true;
            }
        }
    }
    return vqPanelChild::onKeyDown(event);
}
