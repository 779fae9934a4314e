#include "profiles/profile_ports.h"

// ------------------------------------------------------------------ FlattenedProfileSettings

bool Profile::FlattenedProfileSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const FlattenedProfileSettings*>(&other);
    if (!o) return true;
    // != on doubles: a NaN on either side differs.
    return chordTolerance != o->chordTolerance || angleLimit != o->angleLimit ||
           applyPointModification != o->applyPointModification || applyMirror != o->applyMirror ||
           orientUpward != o->orientUpward || minContourArea != o->minContourArea ||
           fixedSegmentMode != o->fixedSegmentMode || segmentCount != o->segmentCount ||
           smoothJoinFlag != o->smoothJoinFlag || addBoundsMarkers != o->addBoundsMarkers;
}

// ------------------------------------------------------------------------------ ProfilePort

void Profile::ProfilePort::setOutline(const InputProfile2& outline) {
    outline_ = outline;
    markComputed();
}

// --------------------------------------------------------------------- FlattenedProfilePort

namespace {

// Two loose points at the corners of the outline's anchor box, so that a 2D view frames the
// outline by its anchors; a box without width or height is widened by 2 each way.
void addBoundsMarkers(const InputProfile2& outline, ProfileGeometry& geometry) {
    const Bounds2D box = outline.getPointBounds(true);
    if (!(box.minX <= box.maxX && box.minY <= box.maxY)) return;
    if (box.maxX - box.minX != 0.0 && box.maxY - box.minY != 0.0) {
        geometry.addPoint({box.minX, box.minY});
        geometry.addPoint({box.maxX, box.maxY});
    } else {
        geometry.addPoint({box.minX - 2.0, box.minY - 2.0});
        geometry.addPoint({box.maxX + 2.0, box.maxY + 2.0});
    }
}

// The standard ports link within their member. A member that lost its name to another member (one
// read over it) still links by that name; its ports then fail rather than serve the other
// member's outline.
bool linksWithinOwner(const PortInput& input, const OutputPort& port) {
    const OutputPort* source = input.getSourcePort();
    return source && source->getOwner() == port.getOwner();
}

}  // namespace

bool Profile::FlattenedProfilePort::compute(const Settings* settings) {
    ++computeCount_;
    const FlattenedProfileSettings defaults;
    const auto* given = dynamic_cast<const FlattenedProfileSettings*>(settings);
    const FlattenedProfileSettings& s = given ? *given : defaults;

    if (!linksWithinOwner(input_, *this)) return false;
    const InputProfile2* source = input_.fetchAs<InputProfile2>();
    if (!source) return false;

    // The outline is flattened as a copy would be (corners, mirroring and the upward orientation
    // applied to the copy), without copying more than the composites those change.
    geometry_.clear();
    const FlattenOptions options =
        s.fixedSegmentMode
            ? FlattenOptions::bySegmentCount(s.segmentCount, s.angleLimit, s.smoothJoinFlag != 0)
            : FlattenOptions::byTolerance(s.chordTolerance, s.angleLimit);
    source->flattenCopy(s.applyPointModification != 0, s.applyMirror != 0, s.orientUpward != 0,
                        options, geometry_);
    if (s.addBoundsMarkers) addBoundsMarkers(*source, geometry_);
    if (s.minContourArea != 0.0 && !s.fixedSegmentMode)
        geometry_.removeSmallContours(s.minContourArea);
    geometry_.updateContourLengths();
    return true;
}

// ------------------------------------------------------------------------------- BoundsPort

bool Profile::BoundsPort::compute(const Settings* /*settings*/) {
    ++computeCount_;
    box_ = Bounds2D();
    if (!linksWithinOwner(input_, *this)) return false;
    const ProfileGeometry* geometry = input_.fetchAs<ProfileGeometry>();
    if (!geometry) return false;
    box_ = geometry->getContoursBounds();
    return true;
}
