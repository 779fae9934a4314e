#include "managers/profile_edit_state.h"

#include <cmath>
#include <limits>

#include "core/bounds3d.h"
#include "core/scene_x.h"
#include "document/undo_snapshots.h"
#include "geometry/ortho_pixel_mapping.h"
#include "geometry/shape2d_db.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"
#include "profiles/profile_property.h"

namespace {

// The perimeter profile is shown mirrored about x = -16.5.
constexpr double kMirrorSum = -33.0;
// Where the face markers hang: beside the mirror line, or at the lathe's axis.
constexpr double kFaceMarkerX = -16.5, kLatheFaceMarkerX = -32.5;
// A marker's anchor sits this many pixels off its point; its hit circle 8 pixels below that.
constexpr double kMarkerOffset = 9.5, kMarkerHitDrop = 8, kHighlightOffset = 6.5;
// Framing: units above and below the profiles (twice for a lathe), and the margin fraction.
constexpr double kFrameMargin = 15, kFrameMarginFraction = 0.2;
// The hard-shading angle the flattened profiles are made with.
constexpr double kHardShadingDegrees = 40;

Vector2 mirrored(const Vector2& p) {
    return {kMirrorSum - p[0], p[1]};
}

double distance(const Vector2& a, const Vector2& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

}  // namespace

ProfileEditState::ProfileEditState(Camera* camera, const ViewportBox& viewport) {
    setCameraAndViewport(camera, viewport);
}

void ProfileEditState::setCameraAndViewport(Camera* camera, const ViewportBox& viewport) {
    camera_ = camera;
    viewport_ = viewport;
    viewWidth_ = viewport.right - viewport.left;
    viewHeight_ = viewport.bottom - viewport.top;
    changedKey_ = -1;
}

void ProfileEditState::setStyle(ObjectXStyle* style, bool frame) {
    if (style == style_) return;
    style_ = style;
    if (style && camera_ && frame) zoomToFit();
}

void ProfileEditState::setMode(int mode) {
    if (mode >= kSplitEditing && mode <= kNoGestures) mode_ = mode;
    hitT_ = dragT_ = -1;
    changedKey_ = hitKey_ = intervalIndex_ = -1;
    dragState_ = kPressed;
    side_ = kNoSide;
}

int ProfileEditState::getPartCount() const {
    return style_ ? style_->getWorkingStacks(1).count() : 0;
}

void ProfileEditState::setMaterialIndex(int index) {
    if (index >= 0 && index < getPartCount()) assignMaterial_ = index;
}

ProfilePropertyPart* ProfileEditState::findMaterialInterval(bool perimeter, int key) const {
    if (!style_) return nullptr;
    return perimeter ? style_->findPerimProperty(key) : style_->findHoleProperty(key);
}

Profile* ProfileEditState::profileOf(int side) const {
    if (!style_) return nullptr;
    return side == kPerimeter ? style_->getPerimProfile() : style_->getHoleProfile();
}

ProfileGeometry* ProfileEditState::geometryOf(int side) const {
    Profile* profile = profileOf(side);
    return profile ? profile->getFlattenedWith(true, false, true, flattenTolerance_,
                                               kHardShadingDegrees)
                   : nullptr;
}

ProfilePropertyPart* ProfileEditState::record() const {
    if (side_ != kPerimeter && side_ != kHole) return nullptr;
    return findMaterialInterval(side_ == kPerimeter, hitKey_);
}

Vector2 ProfileEditState::pixelToProfile(double x, double y) const {
    if (!camera_ || viewWidth_ <= 0 || viewHeight_ <= 0) return {0, 0};
    // As the camera set-up draws the view: the ortho width spans the view's width, in square
    // pixels, centred on the camera's target.
    const Vector3& target = camera_->getTarget();
    const OrthoPixelMapping m = OrthoPixelMapping::centred(
        target[0], target[1], camera_->getOrthoWidth() / viewWidth_, int(viewWidth_),
        int(viewHeight_));
    return m.toPlane(x, y);
}

// ---------------------------------------------------------------------------- hit tests

void ProfileEditState::hitTestSplit(const Vector2& q) {
    struct Nearest {
        int side = kNoSide, contour = -1;
        Vector2 point{}, normal{};
        double distance = std::numeric_limits<double>::infinity();
    } best;
    const bool taken = dragState_ == kMovingSplit;
    if (!taken) side_ = kNoSide;
    for (int side : {int(kPerimeter), int(kHole)}) {
        if (side == kHole && style_->getTrackProperties()) continue;
        if (taken && side != side_) continue;
        ProfileGeometry* geometry = geometryOf(side);
        if (!geometry) continue;
        const Vector2 local = side == kPerimeter ? mirrored(q) : q;
        for (int i = 0; i < geometry->getContourCount(); ++i) {
            if (taken && i != hitKey_) continue;
            Vector2 point, normal;
            if (geometry->nearestPointOnContour(i, local, point, normal) != 0) continue;
            const double d = distance(point, local);
            if (d < best.distance) best = {side, i, point, normal, d};
        }
    }
    if (best.contour < 0) {
        flags_ &= ~kNearEdge;
        side_ = kNoSide;
        return;
    }
    flags_ |= kNearEdge;
    side_ = best.side;
    if (best.distance / pixelSize_ > kEdgeReach) {
        hitT_ = -1;
        marker_ = q;
        if (dragState_ == kPressed) {
            dragState_ = kFree;
            hitKey_ = -1;
            edgeNormal_ = {0, -1};
            dragT_ = -1;
        }
        return;
    }
    edgeNormal_ = best.normal;
    takeSplitOrPlace(best.side, best.contour, best.point);
}

void ProfileEditState::takeSplitOrPlace(int side, int key, const Vector2& nearest) {
    CompositeCurve2 composite;
    if (!upwardComposite(profileOf(side), key, composite)) return;
    ProfileGeometry* geometry = geometryOf(side);
    const double nearestT = geometry ? geometry->fractionAtPoint(key, nearest) : -1;
    if (dragState_ == kPressed) {
        ProfilePropertyPart* part = findMaterialInterval(side == kPerimeter, key);
        dragState_ = kFree;
        dragT_ = -1;
        for (int k = 1; part && k < part->intervals.count(); ++k) {
            Vector2 at;
            if (!composite.getPointAtFraction(part->intervals[k].start, at)) continue;
            if (distance(at, nearest) / pixelSize_ > kTakeReach) continue;
            dragState_ = kMovingSplit;
            pressT_ = dragT_ = part->intervals[k].start;
            hitT_ = nearestT;
            intervalIndex_ = k;
            flags_ &= ~kNearEdge;
            break;
        }
        hitKey_ = key;
        if (dragState_ == kMovingSplit) {
            marker_ = side == kPerimeter ? mirrored(nearest) : nearest;
            return;
        }
    } else if (dragState_ == kFree) {
        hitKey_ = key;
    }
    hitT_ = nearestT;
    Vector2 placed = nearest;
    if (hitT_ >= 0) composite.getPointAtFraction(hitT_, placed);
    marker_ = side == kPerimeter ? mirrored(placed) : placed;
}

void ProfileEditState::hitTestMarkers(const Vector2& q) {
    intervalIndex_ = hitKey_ = -1;
    markerKind_ = kNoMarker;
    side_ = kNoSide;
    const double s = pixelSize_;
    marker_ = {q[0] - kHighlightOffset * s, q[1] - kHighlightOffset * s};
    for (int side : {int(kPerimeter), int(kHole)}) {
        if (side == kHole && style_->getTrackProperties()) continue;
        Profile* profile = profileOf(side);
        InputProfile2* outline = profile ? profile->getOutline() : nullptr;
        const Vector2 local = side == kPerimeter ? mirrored(q) : q;
        for (int i = 0; outline && i < outline->getCompositeCount(); ++i) {
            ProfilePropertyPart* part = findMaterialInterval(side == kPerimeter, i);
            CompositeCurve2 composite;
            if (!part || !upwardComposite(profile, i, composite)) continue;
            for (int j = 0; j < part->intervals.count(); ++j) {
                const MtlInterval& interval = part->intervals[j];
                Vector2 p, n;
                if (!composite.getPointAtFraction((interval.start + interval.end) / 2, p, &n))
                    continue;
                const Vector2 anchor{p[0] - kMarkerOffset * s * n[0], p[1] - kMarkerOffset * s * n[1]};
                const Vector2 centre{anchor[0], anchor[1] - kMarkerHitDrop * s};
                if (distance(centre, local) / s > kTakeReach) continue;
                marker_ = anchor;
                hitKey_ = i;
                intervalIndex_ = j;
                markerKind_ = kIntervalMarker;
                side_ = side;
            }
        }
    }
    if (markerKind_ != kNoMarker) return;
    const double x = style_->isLathe() ? kLatheFaceMarkerX : kFaceMarkerX;
    const Vector2 anchors[2] = {{x, frontMarkerY_ - kMarkerOffset * s},
                                {x, backMarkerY_ + kMarkerOffset * s}};
    for (int face = 0; face < 2; ++face) {
        const Vector2 centre{anchors[face][0], anchors[face][1] - kMarkerHitDrop * s};
        if (distance(centre, q) / s >= kTakeReach) continue;
        markerKind_ = face == 0 ? kFrontMarker : kBackMarker;
        hitKey_ = 0;
        marker_ = {anchors[face][0] - kHighlightOffset * s, anchors[face][1] - kHighlightOffset * s};
        return;
    }
}

// ---------------------------------------------------------------------------- gestures

void ProfileEditState::onMouseDown(double x, double y) {
    pressX_ = x;
    pressY_ = y;
    pressed_ = true;
    changedKey_ = -1;
    undoRecorded_ = moved_ = false;
    dragState_ = kPressed;
    if (!style_ || !camera_ || viewWidth_ <= 0 || viewHeight_ <= 0) return;
    pixelSize_ = camera_->getOrthoWidth() / viewWidth_;
    hitT_ = dragT_ = -1;
    hitKey_ = intervalIndex_ = -1;
    side_ = kNoSide;
    const Vector2 q = pixelToProfile(x, y);
    pointer_ = q;
    if (mode_ == kSplitEditing) {
        assignMaterial_ = kNoMaterial;
        hitTestSplit(q);
    } else if (mode_ == kMaterialAssignment) {
        flags_ |= kMaterialPress;
        hitTestMarkers(q);
    }
}

bool ProfileEditState::onMouseMove(double x, double y) {
    if (!style_ || !camera_) return false;
    const Vector2 q = pixelToProfile(x, y);
    pointer_ = q;
    if (mode_ == kMaterialAssignment) hitTestMarkers(q);
    if (mode_ != kSplitEditing) {
        moved_ = true;
        return false;
    }
    hitTestSplit(q);
    if (dragState_ == kMovingSplit) moveSplit();
    moved_ = true;
    return true;
}

// A taken split follows the pointer between its neighbours; beyond them, or off the profile,
// the release will jump or remove it, and the material it would leave is shown meanwhile.
void ProfileEditState::moveSplit() {
    ProfilePropertyPart* part = record();
    const int i = intervalIndex_;
    if (!part || i < 1 || i >= part->intervals.count()) return;
    for (int32_t& index : part->highlight)
        index = -1;
    assignMaterial_ = kNoMaterial;
    const MtlInterval& before = part->intervals[i - 1];
    const MtlInterval& after = part->intervals[i];
    if (hitT_ < 0) {
        assignMaterial_ = dragT_ <= pressT_ ? before.mtlIndex : after.mtlIndex;
        part->highlight[0] = part->findBoundaryAt(dragT_);
        flags_ |= kNearEdge;
    } else if (hitT_ <= before.start || hitT_ >= after.end) {
        assignMaterial_ = hitT_ <= pressT_ ? before.mtlIndex : after.mtlIndex;
        flags_ |= kNearEdge;
    } else {
        const int k = part->findBoundaryAt(dragT_);
        if (k < 0) return;
        recordUndoOnce();
        double t = hitT_;
        if (part->canPlaceBoundary(k, t)) part->moveBoundary(k, t, 0);
        flags_ &= ~kNearEdge;
        dragT_ = t;
    }
    changedKey_ = part->partKey;
}

bool ProfileEditState::onMouseUp() {
    changedKey_ = -1;
    pressed_ = false;
    if (!style_) return false;
    ProfilePropertyPart* part = mode_ == kSplitEditing || mode_ == kMaterialAssignment ? record()
                                                                                        : nullptr;
    if (part)
        for (int32_t& index : part->highlight)
            index = -1;
    if (mode_ == kMaterialAssignment && hitKey_ >= 0) releaseMaterial();
    if (mode_ == kSplitEditing && part) releaseSplit(*part);
    clearTransientFlags();
    return true;
}

void ProfileEditState::releaseSplit(ProfilePropertyPart& part) {
    if (hitT_ < 0) {
        if (dragState_ != kMovingSplit) return;
        const int k = part.findBoundaryAt(dragT_);
        if (k < 0 || assignMaterial_ < 0) return;
        recordUndoOnce();
        if (part.removeBoundary(k, assignMaterial_) == 0) changedKey_ = part.partKey;
        return;
    }
    double t = hitT_;
    if (dragState_ == kFree) {
        if (part.canPlaceBoundary(-1, t)) {
            recordUndoOnce();
            part.splitAt(t);
            changedKey_ = part.partKey;
        } else {
            undoGesture();
        }
    } else if (dragState_ == kMovingSplit) {
        if (assignMaterial_ == kNoMaterial) {
            changedKey_ = part.partKey;
            return;
        }
        recordUndoOnce();
        const int k = part.findBoundaryAt(dragT_);
        if (k >= 0 && part.canPlaceBoundary(k, t)) {
            part.moveBoundary(k, t, assignMaterial_);
            changedKey_ = part.partKey;
        } else {
            undoGesture();
        }
    }
}

void ProfileEditState::releaseMaterial() {
    ProfilePropertyPart* part = record();
    if (markerKind_ == kIntervalMarker && part && intervalIndex_ >= 0 &&
        intervalIndex_ < part->intervals.count()) {
        recordUndoOnce();
        part->intervals[intervalIndex_].mtlIndex = assignMaterial_;
        changedKey_ = part->partKey;
    } else if (markerKind_ == kFrontMarker || markerKind_ == kBackMarker) {
        recordUndoOnce();
        if (markerKind_ == kFrontMarker)
            style_->setFrontMtlIdx(assignMaterial_);
        else
            style_->setBackMtlIdx(assignMaterial_);
    }
    flags_ &= ~kMaterialPress;
}

// One undo step per gesture, of the style edited.
void ProfileEditState::recordUndoOnce() {
    if (undoRecorded_) return;
    recordUndo({style_}, true, {"Material Splits", {ChangeKind::appearance}});
    undoRecorded_ = true;
}

// A gesture whose end is refused takes back what its live moves did.
void ProfileEditState::undoGesture() {
    auto* scene = dynamic_cast<SceneX*>(style_->getScene());
    if (undoRecorded_ && scene) applyUndoSnapshot(*scene);
    undoRecorded_ = false;
}

ProfileEditState::HitInfo ProfileEditState::getHitInfo() const {
    HitInfo info;
    if (!style_) return info;
    const int sideKind = side_ == kPerimeter ? kPerimInterval : kHoleInterval;
    if (mode_ == kSplitEditing && changedKey_ != -1) {
        info.key = changedKey_;
        info.kind = sideKind;
        if (ProfilePropertyPart* part = record()) info.interval = part->highlight[0];
    } else if (mode_ == kMaterialAssignment) {
        if (markerKind_ == kIntervalMarker) {
            info.key = changedKey_;
            info.kind = sideKind;
        } else if (markerKind_ == kFrontMarker || markerKind_ == kBackMarker) {
            info.key = 0;
            info.kind = markerKind_ == kFrontMarker ? kFrontFace : kBackFace;
        }
    }
    return info;
}

void ProfileEditState::zoomToFit() {
    Profile* perimeter = profileOf(kPerimeter);
    Profile* hole = profileOf(kHole);
    if (!camera_ || !perimeter || !hole) return;
    double p[4], h[4];
    perimeter->get2DBounds(p);
    hole->get2DBounds(h);
    const double xMin = std::min(kMirrorSum - p[1], h[0]), xMax = std::max(kMirrorSum - p[0], h[1]);
    const double yMin = std::min(p[2], h[2]), yMax = std::max(p[3], h[3]);
    const double margin = style_->isLathe() ? 2 * kFrameMargin : kFrameMargin;
    const Bounds3D box({xMin, yMin - margin, 0}, {xMax, yMax + margin, 0});
    Vector3Array corners;
    for (int c = 0; c < 8; ++c)
        corners.append({c & 1 ? box.maxX : box.minX, c & 2 ? box.maxY : box.minY,
                        c & 4 ? box.maxZ : box.minZ});
    camera_->frameBounds(box, corners, kFrameMarginFraction, true);
}
