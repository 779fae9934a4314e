// The vector view's Pencil: the pointer's path while the button is down is the stroke, drawn as
// it grows; the release fits it with curves and merges it into the outline
// (Profile::addFreehandStroke), one undo step. A stroke that does not start on a selected path
// draws a new vector object of its own. Shift holds the stroke to 0, 45 and 90 degree lines from
// where it went down; a click without a drag selects as the Arrow's point level does.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/views/orvik_scene_view_vector.h"
#include "core/alert_beep.h"
#include "platform/draw/canvas.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_arrange.h"
#include "profiles/outline_point_drag.h"
#include "profiles/profile.h"

namespace {

// Where Shift constrains the stroke from: the stroke point at which it went down. One for the
// program, as the Shift key is.
struct ShiftAnchor {
    bool set = false;
    Vector2 at = {0.0, 0.0};
};
ShiftAnchor shiftAnchor;

// The stroke's join radius, in pixels: a stroke end this near an outline end or path touches it.
constexpr double kPencilJoinPixels = 10.0;

}  // namespace

void OrvikSceneViewVector::pencilTool(vqEvent& event, int phase, int subTool, bool shift,
                                      bool ctrl, bool alt) {
    applyCursor();
    if (phase == 0) pencilOnFrame_ = hit_.part != frameparts::kNone &&
                                     !(hit_.curve && hit_.curve->isParametric());
    if (pencilOnFrame_) {
        // The selection frame's handles drag the selection as with the Arrow; only a click on
        // them goes on to the Pencil's click.
        arrowTool(event, phase, subTool, shift, ctrl, alt);
        if (phase != 2 || moved_) return;
    }
    if (phase == 0) {
        shiftAnchor.set = false;
        pencilStroke_.removeAll();
        return;
    }
    if (phase == 1) {
        extendPencilStroke(shift);
        return;
    }
    if (!moved_) {
        // A click draws nothing: it selects as the Arrow does at point level.
        pencilStroke_.removeAll();
        deselectAll();
        selectAt(event.point.x, event.point.y, false);
        rebuildEditState(true);
        return;
    }
    finishPencilStroke();
}

void OrvikSceneViewVector::extendPencilStroke(bool shift) {
    if (pencilStroke_.isEmpty()) {
        pencilStroke_.append(pressWorld_);
        return;
    }
    if (!shift) {
        shiftAnchor.set = false;
        pencilStroke_.append(currentWorld_);
        return;
    }
    if (!shiftAnchor.set) shiftAnchor = {true, pencilStroke_[pencilStroke_.count() - 1]};
    pencilStroke_.append(constrainToAngle(shiftAnchor.at, currentWorld_));
}

void OrvikSceneViewVector::finishPencilStroke() {
    if (pencilStroke_.isEmpty()) return;
    // A stroke started away from every selected path is a new object's outline.
    if (!hit_.curve || !hit_.curve->selected) {
        if (!startPenObject()) {
            pencilStroke_.removeAll();
            alertBeep();
            return;
        }
        // The creation's undo step holds the stroke too: undoing it takes the object away.
        undoPending_ = false;
    }
    Profile* profile = getShownProfile();
    if (!profile) return;
    recordUndoOnce();
    const double smoothness = std::clamp(pencilSmoothing_, 0.0, 100.0) * 0.01;
    thinStroke(pencilStroke_, unitsPerPixel_, smoothness);
    CompositeCurve2* drawn = profile->addFreehandStroke(
        pencilStroke_, kPencilJoinPixels * unitsPerPixel_, smoothness);
    pencilStroke_.removeAll();
    if (drawn) {
        // The path that took the stroke is the selection; the stroke's ends are its joints.
        deselectAll();
        drawn->selected = 1;
        drawn->updateConnections();
    }
    noteOutlineChanged();
    rebuildEditState(true);
}

void OrvikSceneViewVector::drawPencilStroke(platform::Canvas& canvas,
                                            const OrthoPixelMapping& mapping) const {
    if (pencilStroke_.count() < 2 || !mapping.isUsable()) return;
    std::vector<platform::Point> line;
    line.reserve(size_t(pencilStroke_.count()));
    for (const Vector2& p : pencilStroke_) {
        const Vector2 at = mapping.toPixel(p[0], p[1]);
        if (!std::isfinite(at[0]) || !std::isfinite(at[1])) continue;
        const platform::Point pixel{int(std::lround(at[0])), int(std::lround(at[1]))};
        // Points of one pixel are drawn once: a slow stroke puts many there.
        if (line.empty() || line.back().x != pixel.x || line.back().y != pixel.y)
            line.push_back(pixel);
    }
    canvas.setPen(platform::Pen::solid(1, look_.selectedPath));
    canvas.polyline(line);
}
