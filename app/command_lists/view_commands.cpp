// The scene views' commands, which their keys run (app/command_lists/key_bindings.cpp): the tool
// shelf's mode and tool by letter, framing the selection or everything, and emptying the
// selection. Each acts on the view of the context's focus; a view runs its keys' commands with
// itself as the focus.

#include "app/command_lists/command_lists.h"
#include "app/commands/ui_context.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_modes.h"

namespace {

OrvikSceneView* focusedView(const UiContext& c) {
    return dynamic_cast<OrvikSceneView*>(c.focus);
}

bool hasShelf(const UiContext& c) {
    OrvikSceneView* view = focusedView(c);
    return view && view->getToolShelf();
}

template <int Mode>
void selectMode(UiContext& c) {
    focusedView(c)->getToolShelf()->selectMode(Mode);
}

// A tool the shelf greys is not chosen; Track falls back to Hand on a shelf without Track.
template <int Tool, int Fallback = -1>
void selectTool(UiContext& c) {
    ToolShelfState& shelf = *focusedView(c)->getToolShelf();
    if (!shelf.selectTool(Tool, -1, true) && Fallback >= 0) shelf.selectTool(Fallback, -1, true);
}

bool hasView(const UiContext& c) {
    return focusedView(c) != nullptr;
}

template <bool SelectedOnly>
void frame(UiContext& c) {
    OrvikSceneView* view = focusedView(c);
    view->fitView(SelectedOnly, false);
    view->refresh();
}

void deselect(UiContext& c) {
    focusedView(c)->clearSelection();
}

using namespace toolids;

constexpr CommandType kViewCommands[] = {
    {"view.mode.camera", "Camera Mode", 0, &hasShelf, &selectMode<kCameraMode>},
    {"view.mode.object", "Object Mode", 0, &hasShelf, &selectMode<kObjectMode>},
    {"view.mode.light", "Light Mode", 0, &hasShelf, &selectMode<kLightMode>},
    {"view.tool.tumble", "Tumble", 0, &hasShelf, &selectTool<kTumble>},
    {"view.tool.roll", "Roll", 0, &hasShelf, &selectTool<kRoll>},
    {"view.tool.track", "Track", 0, &hasShelf, &selectTool<kTrack, kHand>},
    {"view.tool.dolly", "Dolly", 0, &hasShelf, &selectTool<kDolly>},
    {"view.tool.scale", "Scale", 0, &hasShelf, &selectTool<kScale>},
    {"view.tool.arrow", "Arrow", 0, &hasShelf, &selectTool<kArrow>},
    {"view.tool.zoom", "Zoom", 0, &hasShelf, &selectTool<kZoom>},
    {"view.frameSelection", "Frame Selection", 0, &hasView, &frame<true>},
    {"view.frameAll", "Frame All", 0, &hasView, &frame<false>},
    {"view.deselect", "Deselect", 0, &hasView, &deselect},
};

}  // namespace

std::span<const CommandType> viewCommands() {
    return kViewCommands;
}
