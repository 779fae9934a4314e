// Sizing a warp to its track's node.

#include "dynamics/warp_fitting.h"

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "core/bounds3d.h"
#include "objects/base/object.h"
#include "objects/warps/warp_instance.h"

namespace {

struct Widths {
    double x = 0.0, y = 0.0, z = 0.0;
};

Widths widthsOf(const Bounds3D& b) {
    if (b.isEmpty()) return {};
    return {b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ};
}

// The extent the style measures along its axis (d), and for the custom spherify styles the
// second one (e).
void styleExtents(const WarpInstance& warp, const Widths& w, double& d, double& e) {
    const int axis = warp.axis;
    auto byAxis = [axis](double x, double y, double z) {
        return axis == kWarpAxisX ? x : axis == kWarpAxisY ? y : z;
    };
    e = 0.0;
    switch (warp.style) {
        case kWarpTwistFromCenter:
        case kWarpTwistOneSide:
        case kWarpBulge:
        case kWarpFlatten:
        case kWarpTaper: d = byAxis(w.x, w.y, w.z); break;
        case kWarpHump: d = byAxis(w.y, w.x, std::max(w.x, w.y)); break;
        case kWarpLinearWave: d = byAxis(w.x, w.y, std::max(w.x, w.y)); break;
        case kWarpRadialWave:
            d = byAxis(std::max(w.y, w.z), std::max(w.x, w.z), std::max(w.x, w.y));
            break;
        case kWarpSpherify:
        case kWarpSpherifyCustom:
            d = byAxis(w.y, w.x, w.x);
            e = byAxis(w.x, w.y, w.z);
            break;
        default: d = byAxis(w.y, w.x, w.x); break;  // bends, folds, Spherify_800x600, Adventure
    }
}

}  // namespace

void fitWarpToTrack(WarpInstance& warp, AnimTrack& track) {
    // The warps the track laid on last come off first, so the box is of the unwarped geometry.
    PtrArray<DAGNode*> elements;
    track.collectElements(elements, -1.0);
    for (DAGNode* node : elements) {
        if (auto* object = dynamic_cast<Object*>(node)) {
            object->clearWarpInstances();
            object->updateAfterWarps();
        }
    }
    auto* object = dynamic_cast<Object*>(track.getTrackNode());
    if (!object) return;

    const int quality = animationServices().isRenderingFinalOutput() ? 1 : 0;
    Bounds3D box;
    if (warp.globLoc == kWarpLocal) {
        object->computeLocalSubtreeBounds(box, quality, false,
                                          warp.hasTarget ? &warp.getTargetInverse() : nullptr);
    } else {
        object->computeSubtreeBounds(box, quality, false);
    }
    double d = 0.0, e = 0.0;
    styleExtents(warp, widthsOf(box), d, e);

    if (warp.style == kWarpAdventure) {
        warp.amount = 25.0;
    } else if (warp.style == kWarpSpherify || warp.style == kWarpSpherifyCustom) {
        warp.limits = 50.0;
        warp.amount = 100.0;
        warp.spherifyCustomWidth = d;
        warp.spherifyCustomHeight = e;
    } else {
        warp.limits = d / 2.0;
    }
    warp.smoothing = 0.0;
    warp.center = {0.0, 0.0, 0.0};
    warp.direction = 0.0;
    warp.rotation = 0.0;
}
