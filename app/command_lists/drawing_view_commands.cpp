// The drawing view's keys as commands (app/command_lists/key_bindings.cpp binds them): each acts
// on the drawing view that holds the keyboard focus. Framing and zooming move only the view; the
// point edits are each one undo step of the document (the view's own edits).

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/views/orvik_scene_view_vector.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

OrvikSceneViewVector& focusedView(UiContext& c) {
    return *focusWithin<OrvikSceneViewVector>(c);
}

void fitView(UiContext& c) {
    focusedView(c).fitView();
}

// About the middle of the view, as the Zoom tool's click would be there.
void zoomBy(UiContext& c, double factor) {
    OrvikSceneViewVector& view = focusedView(c);
    view.zoomAt(view.viewWidth() / 2.0, view.viewHeight() / 2.0, factor);
}
void zoomIn(UiContext& c) {
    zoomBy(c, OrvikSceneViewVector::kToolZoom);
}
void zoomOut(UiContext& c) {
    zoomBy(c, 1.0 / OrvikSceneViewVector::kToolZoom);
}

void joinEnds(UiContext& c) {
    focusedView(c).joinSelectedEnds();
}
void deletePoints(UiContext& c) {
    focusedView(c).deleteSelectedPoints(true);
}
void deletePointsBreaking(UiContext& c) {
    focusedView(c).deleteSelectedPoints(false);
}

constexpr auto kInView = &focusIsWithin<OrvikSceneViewVector>;

constexpr CommandType kDrawingViewCommands[] = {
    {"drawing.fitView", "Fit View", 0, kInView, &fitView},
    {"drawing.zoomIn", "Zoom In", 0, kInView, &zoomIn},
    {"drawing.zoomOut", "Zoom Out", 0, kInView, &zoomOut},
    {"drawing.joinEnds", "Join", 0, kInView, &afterStoppingPlayback<&joinEnds>},
    {"drawing.deletePoints", "Delete Points", 0, kInView, &afterStoppingPlayback<&deletePoints>},
    {"drawing.deletePointsBreaking", "Delete Points Breaking Paths", 0, kInView,
     &afterStoppingPlayback<&deletePointsBreaking>},
};

}  // namespace

std::span<const CommandType> drawingViewCommands() {
    return kDrawingViewCommands;
}
