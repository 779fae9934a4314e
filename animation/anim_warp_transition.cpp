// The warp form of a transition: on a warp track the transition carries no elements of its own but
// moves the numeric settings of the warp (amount, limits, smoothing, wave length, propagation,
// centre, direction, rotation) from the previous pose's warp to the next pose's, along the
// smoothing paths automatic smoothing lays through the poses around it, or straight when both
// smoothing values are 0. The style, axis, target and switches stay those of the previous pose.

#include <memory>

#include "animation/anim_transition.h"
#include "animation/anim_vectors.h"

int AnimTransition::prepareWarp(const PtrArray<AnimTrackSegment*>& segments, int index) {
    const WarpInstance* previous = segments[index - 1]->getAttachedBlock();
    const WarpInstance* next = segments[index + 1]->getAttachedBlock();
    if (!fromWarp_) {
        currentWarp_ = std::make_unique<WarpInstance>();
        fromWarp_ = std::make_unique<WarpInstance>();
        toWarp_ = std::make_unique<WarpInstance>();
        // The whole warp is one element that moves over the whole transition.
        runs_.setCount(1);
        runs_[0] = ElementRun();
    }
    *currentWarp_ = *previous;
    *fromWarp_ = *previous;
    // A next pose without a warp of its own has nothing to move to: the warp stays.
    *toWarp_ = next ? *next : *previous;
    computeAutoSmoothing(segments, index);
    // Left marked, so that the copies follow edits of the neighbouring poses' warps at once.
    return 0;
}

int AnimTransition::evaluateWarp(double frame) {
    if (!currentWarp_ || !fromWarp_ || !toWarp_) return 0;
    Progress progress;
    computeElementTiming(frame, 0, progress, false);
    const double U = progress.U;
    const double startSmooth = animvec::finiteOr(smoothing_.startSmooth, 100.0);
    const double endSmooth = animvec::finiteOr(smoothing_.endSmooth, 100.0);

    Vector3Array values;
    if (startSmooth == 0.0 && endSmooth == 0.0) {
        // Straight, with the eased progress; a setting both warps share is copied exactly.
        Vector3Array from, to;
        fromWarp_->appendAnimatedValues(from, frame);
        toWarp_->appendAnimatedValues(to, frame);
        for (int m = 0; m < from.count(); ++m) {
            const double a = from[m][1], b = to[m][1];
            values.append(Vector3{frame, a == b ? a : (1.0 - U) * a + U * b, 0.0});
        }
    } else if (smoothingPaths_.count() > 0) {
        for (const SmoothingPath& path : smoothingPaths_[smoothingPaths_.count() - 1]) {
            Vector3 point;
            values.append(path.pointAtFraction(point, U, nullptr, nullptr));
        }
    }
    // Fewer than all ten settings leave the warp as it is.
    currentWarp_->setAnimatedValues(values);
    return 0;
}
