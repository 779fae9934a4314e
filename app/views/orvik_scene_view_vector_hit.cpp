// The vector view's hit record: what lies under a press of the shown outline and its frame.

#include <algorithm>
#include <cmath>

#include "app/views/orvik_scene_view_vector.h"
#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/profile.h"

namespace {

// The half side of the pick square around a press, in pixels.
constexpr double kPickHalf = SelectionFrame::kGrabPixels * 0.8;

// A handle is drawn only beside its selected anchor; one that is not drawn is not hit.
bool pickShowsPoint(const PointPick& pick) {
    if (!pick.point || pick.point->isAnchor()) return true;
    return (pick.anchor && pick.anchor->selected) ||
           (pick.coincidentAnchor && pick.coincidentAnchor->selected);
}

}  // namespace

Vector2 OrvikSceneViewVector::toOutline(const vqPoint& point) const {
    return getMapping().toPlane(point.x, point.y);
}

void OrvikSceneViewVector::resetHit() {
    CompositeCurve2* direct = hit_.curveDirect;
    hit_ = VectorHit{};
    hit_.curveDirect = direct;
}

void OrvikSceneViewVector::hitTestVector(const vqPoint& at) {
    resetHit();
    hit_.curveDirect = nullptr;
    const OrthoPixelMapping mapping = getMapping();
    if (!mapping.isUsable()) return;
    // The square's corners are whole pixels, as the press itself is.
    const Vector2 a = mapping.toPlane(std::trunc(at.x - kPickHalf), std::trunc(at.y - kPickHalf));
    const Vector2 b = mapping.toPlane(std::trunc(at.x + kPickHalf), std::trunc(at.y + kPickHalf));
    hit_.position = mapping.toPlane(at.x, at.y);
    hit_.pickMin = {std::min(a[0], b[0]), std::min(a[1], b[1])};
    hit_.pickMax = {std::max(a[0], b[0]), std::max(a[1], b[1])};
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (outline) {
        // An Auto Curve outline computes its handles itself: only its anchors can be taken.
        const bool anchorsOnly = outline->autoHandle != 0 || tool_ == toolids::kCorner;
        PointPick pick;
        profile->pickPoint(true, anchorsOnly, hit_.pickMin, hit_.pickMax, pick, false);
        if (!pickShowsPoint(pick))
            profile->pickPoint(true, true, hit_.pickMin, hit_.pickMax, pick, false);
        if (pick.composite) {
            hit_.object = getShownObject();
            hit_.profile = profile;
            hit_.curve = pick.composite;
            hit_.point = pick.point;
            hit_.anchor = pick.anchor;
            hit_.joinedAnchor = pick.coincidentAnchor;
            hit_.handleIn = pick.handleBefore;
            hit_.handleOut = pick.handleAfter;
        }
        hit_.curveDirect = hit_.curve;
        if (!hit_.curve) {
            if (CompositeCurve2* around = profile->findCompositeContaining(hit_.position, nullptr)) {
                hit_.curve = around;
                hit_.profile = profile;
                hit_.object = getShownObject();
            }
        }
    }
    if (frame_.shown) {
        frameAtPress_ = frame_;
        hit_.part = hitFramePart(frame_, hit_.position, unitsPerPixel_);
    }
    // A press on nothing of the frame with a drawing tool lets go of the frame; the camera tools
    // look around it.
    if (hit_.part == frameparts::kNone && !isCameraTool(tool_)) frame_.shown = false;
}

bool OrvikSceneViewVector::findJoinTarget(const vqPoint& at, CompositeCurve2*& curve,
                                          bool& atStart) {
    if (!hit_.object || !hit_.profile || !getMapping().isUsable()) return false;
    const double half = SelectionFrame::kGrabPixels;
    const Vector2 a = toOutline(vqPoint(int(at.x - half), int(at.y - half)));
    const Vector2 b = toOutline(vqPoint(int(at.x + half), int(at.y + half)));
    PointPick pick;
    if (!hit_.profile->pickPoint(false, true, {std::min(a[0], b[0]), std::min(a[1], b[1])},
                                 {std::max(a[0], b[0]), std::max(a[1], b[1])}, pick, true) ||
        !pick.point)
        return false;
    CompositeCurve2* path = pick.composite;
    const auto is = [&pick](const Curve2Point* end) {
        return end && (end == pick.anchor || end == pick.coincidentAnchor);
    };
    if (is(path->getFirstAnchor())) {
        curve = path;
        atStart = true;
        return true;
    }
    if (is(path->getLastAnchor())) {
        curve = path;
        atStart = false;
        return true;
    }
    return false;
}
