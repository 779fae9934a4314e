// The Object Drawing panel's tool letters as commands (app/command_lists/key_bindings.cpp binds
// them): each chooses a tool on the shelf of the panel that holds the keyboard focus, the tool's
// remembered sub-tool where the letter names none. The tool is the panel's state, not the
// document's: no undo step.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/panels/orvik_object_editor_panel.h"
#include "app/views/tool_modes.h"

namespace {

using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

template <int Tool, int SubTool = -1>
void selectTool(UiContext& c) {
    focusWithin<OrvikObjectEditorPanel>(c)->selectTool(Tool, SubTool);
}

void selectPen(UiContext& c) {
    focusWithin<OrvikObjectEditorPanel>(c)->selectPenStepping();
}

constexpr auto kInPanel = &focusIsWithin<OrvikObjectEditorPanel>;

constexpr CommandType kDrawingToolCommands[] = {
    {"drawingTools.pen", "Pen", 0, kInPanel, &selectPen},
    {"drawingTools.pointSelect", "Point Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kPointSelect>},
    {"drawingTools.curveSelect", "Curve Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kCurveSelect>},
    {"drawingTools.objectSelect", "Object Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kObjectSelect>},
    {"drawingTools.pencil", "Pencil", 0, kInPanel, &selectTool<toolids::kPencil>},
    {"drawingTools.corner", "Corner", 0, kInPanel, &selectTool<toolids::kCorner>},
    {"drawingTools.shape", "Shape", 0, kInPanel, &selectTool<toolids::kShape>},
    {"drawingTools.split", "Split", 0, kInPanel, &selectTool<toolids::kSplit>},
    {"drawingTools.track", "Track", 0, kInPanel, &selectTool<toolids::kTrack>},
    {"drawingTools.zoom", "Zoom", 0, kInPanel, &selectTool<toolids::kZoom>},
};

}  // namespace

std::span<const CommandType> drawingToolCommands() {
    return kDrawingToolCommands;
}
