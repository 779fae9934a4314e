// The vector view's edit state: the selection frame and the press copies the frame drags rebuild
// the selection from, derived from the outline's selected flags.

#include <cmath>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "app/views/orvik_scene_view_vector.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "profiles/composite_curve2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

// Points closer than this count as one place.
constexpr double kSamePlace = 1e-6;
// A frame around points that all lie at one place still gets this margin on every side.
constexpr double kLonePointMargin = 2.0;

// Every selected point of the outline, in outline order.
void collectSelectedFlags(InputProfile2& outline, Curve2PointPtrArray& out) {
    for (CompositeCurve2& path : outline.composites())
        for (Curve2& curve : path.curves())
            for (Curve2Point& point : curve.points())
                if (point.selected) out.append(&point);
}

std::vector<Vector2> positionsOf(const Curve2PointPtrArray& points) {
    std::vector<Vector2> out;
    out.reserve(points.count());
    for (const Curve2Point* point : points) out.push_back(point->position());
    return out;
}

// Whether two lists of points lie at the same places, point for point.
template <typename A, typename B>
bool samePlaces(const std::vector<A>& a, const std::vector<B>& b) {
    const auto placeOf = [](const auto& p) -> Vector2 {
        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, Curve2Point>)
            return p.position();
        else
            return p;
    };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Vector2 p = placeOf(a[i]), q = placeOf(b[i]);
        if (std::abs(p[0] - q[0]) >= kSamePlace || std::abs(p[1] - q[1]) >= kSamePlace)
            return false;
    }
    return true;
}

// The frame around points that share one place: a square of twice the margin around it.
SelectionFrame frameAroundOnePlace(const Vector2& at) {
    const Vector2 corners[2] = {{at[0] - kLonePointMargin, at[1] - kLonePointMargin},
                                {at[0] + kLonePointMargin, at[1] + kLonePointMargin}};
    return frameAroundPoints(corners, 0.0);
}

}  // namespace

void OrvikSceneViewVector::rebuildEditState(bool recentre) {
    const Vector3 keptPivot = frame_.pivot;
    const bool hadFrame = frame_.shown;
    frame_ = SelectionFrame{};
    const Curve2PointPtrArray previous = std::move(selPoints_);
    selPoints_.clear();
    framePoints_.clear();
    framePointOrigins_.clear();
    frameShapes_.clear();
    savedShapes_.clear();
    framePaths_.clear();
    savedPathTurns_.clear();
    savedOutline_.reset();
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline) {
        selectionSnapshot_.clear();
        return;
    }
    Curve2PointPtrArray flagged;
    collectSelectedFlags(*outline, flagged);
    // The points still selected keep their order (the pressed point first); the list's old
    // entries are only compared, never followed, as an edit may have freed them.
    std::unordered_set<const Curve2Point*> remaining(flagged.begin(), flagged.end());
    for (Curve2Point* point : previous)
        if (remaining.erase(point) > 0) selPoints_.append(point);
    for (Curve2Point* point : flagged)
        if (remaining.erase(point) > 0) selPoints_.append(point);
    std::vector<Curve2Point> copies;
    collectSelectedPointCopies(copies);
    const bool changed = !samePlaces(copies, selectionSnapshot_);
    selectionSnapshot_ = std::move(copies);
    const int level = selectionLevel();
    if (level == toolids::kObjectSelect)
        frameWholeOutline(*profile);
    else
        frameSelectedPoints(*profile, level == toolids::kCurveSelect);
    if (frame_.shown && hadFrame && !recentre && !changed) frame_.pivot = keptPivot;
    frameAtPress_ = frame_;
    invalidate();
}

void OrvikSceneViewVector::collectSelectedPointCopies(std::vector<Curve2Point>& points) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    Curve2PointPtrArray flagged;
    collectSelectedFlags(*outline, flagged);
    for (const Curve2Point* point : flagged) points.push_back(*point);
}

void OrvikSceneViewVector::frameWholeOutline(Profile& profile) {
    InputProfile2& outline = *profile.getOutline();
    if (!profile.hasSelectedComposite()) return;
    std::vector<Vector2> points;
    if (ProfileGeometry* flat = profile.getFlattenedProfile(kQualityPreview2D))
        for (int i = 0; i < flat->getPointCount(); ++i) points.push_back(*flat->getPoint(i));
    frame_ = frameAroundPoints(points, outline.rotAngle);
    if (!frame_.shown) return;
    // The drags rebuild the outline from this copy in frame space, so each step starts afresh.
    savedOutline_.emplace(outline);
    savedOutline_->transform(invertMatrix(frame_.transform), true, false);
    savedOutline_->rotAngle = outline.rotAngle;
}

void OrvikSceneViewVector::frameSelectedPoints(Profile& profile, bool curveLevel) {
    InputProfile2& outline = *profile.getOutline();
    Curve2PointPtrArray chosen, following;
    PtrArray<CompositeCurve2*> paths;
    if (curveLevel) {
        for (CompositeCurve2& path : outline.composites()) {
            if (!path.selected) continue;
            paths.append(&path);
            if (path.isParametric()) continue;
            framePaths_.append(&path);
            savedPathTurns_.push_back(path.rotAngle);
            for (Curve2& curve : path.curves())
                for (Curve2Point& point : curve.points()) chosen.append(&point);
        }
    } else {
        profile.collectMoveSet(chosen, following, paths);
    }
    for (CompositeCurve2* path : paths) {
        if (!path->isParametric()) continue;
        frameShapes_.append(path);
        savedShapes_.push_back(*path);
    }
    // A shape moves by its centre and size: its own points are not moved one by one.
    Curve2PointPtrArray spanning;
    for (const Curve2PointPtrArray* list : {&chosen, &following})
        for (Curve2Point* point : *list) {
            bool inShape = false;
            for (CompositeCurve2* shape : frameShapes_)
                for (Curve2& curve : shape->curves())
                    inShape = inShape || (point >= curve.points().begin() &&
                                          point < curve.points().begin() + curve.getPointCount());
            if (!inShape) spanning.append(point);
        }
    std::vector<Vector2> places = positionsOf(spanning);
    for (const CompositeCurve2& shape : savedShapes_)
        for (const Curve2& curve : shape.curves())
            for (const Curve2Point& point : curve.points()) places.push_back(point.position());
    // What counts for a frame is the selected anchors: a lone anchor with its handles is no
    // selection to scale or turn, and its handles' frame would sit over the anchor itself.
    Curve2PointPtrArray anchors;
    for (Curve2Point* point : chosen)
        if (point->isAnchor()) anchors.append(point);
    const std::vector<Vector2> selectedPlaces = positionsOf(anchors);
    bool apart = false;
    for (const Vector2& p : selectedPlaces)
        apart = apart || !samePlaces(std::vector<Vector2>{p},
                                     std::vector<Vector2>{selectedPlaces.front()});
    // At point level one point, or points all at one place, give nothing to scale or turn.
    const bool framed = curveLevel ? !places.empty()
                                   : (selectedPlaces.size() >= 3 || apart || !frameShapes_.isEmpty());
    if (!framed) return;
    double turn = 0.0;
    if (curveLevel && paths.count() == 1) turn = paths[0]->rotAngle;
    frame_ = frameAroundPoints(places, turn);
    if (frame_.width <= 0.0 && frame_.height <= 0.0) frame_ = frameAroundOnePlace(places.front());
    const Matrix4 back = invertMatrix(frame_.transform);
    framePoints_ = spanning;
    for (const Curve2Point* point : spanning)
        framePointOrigins_.push_back(transformPoint2D(back, point->x, point->y));
}
