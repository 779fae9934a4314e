// The Object Drawing panel's tool letters as commands (app/command_lists/key_bindings.cpp binds
// them, in the panel and in its drawing view): each chooses a tool on the shelf of the panel that
// holds the keyboard focus, the tool's remembered sub-tool where the letter names none; a
// stepping tool's letter pressed again chooses its next sub-tool (app/views/tool_key_steps.h).
// The tool is the panel's state, not the document's: no undo step.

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

template <int Tool>
void selectStepping(UiContext& c) {
    focusWithin<OrvikObjectEditorPanel>(c)->selectToolStepping(Tool);
}

// A shelf without the Track pans with the Hand.
void selectTrack(UiContext& c) {
    OrvikObjectEditorPanel& panel = *focusWithin<OrvikObjectEditorPanel>(c);
    if (!panel.selectTool(toolids::kTrack, -1)) panel.selectTool(toolids::kHand, -1);
}

constexpr auto kInPanel = &focusIsWithin<OrvikObjectEditorPanel>;

constexpr CommandType kDrawingToolCommands[] = {
    {"drawingTools.pen", "Pen", 0, kInPanel, &selectStepping<toolids::kPen>},
    {"drawingTools.arrow", "Arrow", 0, kInPanel, &selectStepping<toolids::kArrow>},
    {"drawingTools.pointSelect", "Point Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kPointSelect>},
    {"drawingTools.curveSelect", "Curve Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kCurveSelect>},
    {"drawingTools.objectSelect", "Object Select", 0, kInPanel,
     &selectTool<toolids::kArrow, toolids::kObjectSelect>},
    {"drawingTools.pencil", "Pencil", 0, kInPanel,
     &selectTool<toolids::kPencil, toolids::kPencilSub>},
    {"drawingTools.corner", "Corner", 0, kInPanel, &selectStepping<toolids::kCorner>},
    {"drawingTools.shape", "Shape", 0, kInPanel, &selectStepping<toolids::kShape>},
    {"drawingTools.text", "Text", 0, kInPanel, &selectTool<toolids::kText>},
    {"drawingTools.split", "Split", 0, kInPanel, &selectTool<toolids::kSplit>},
    {"drawingTools.track", "Track", 0, kInPanel, &selectTrack},
    {"drawingTools.dolly", "Dolly", 0, kInPanel, &selectTool<toolids::kDolly>},
    {"drawingTools.roll", "Roll", 0, kInPanel, &selectTool<toolids::kRoll>},
    {"drawingTools.zoom", "Zoom", 0, kInPanel, &selectTool<toolids::kZoom>},
};

}  // namespace

std::span<const CommandType> drawingToolCommands() {
    return kDrawingToolCommands;
}
