// Automatic smoothing: every quantity of every element (an object's origin, translate, rotate
// and scale; a camera's eye, target, distance, tumbles and roll) travels along a cubic curve from
// its value in the previous pose to its value in the next, its end tangents taken from the poses
// beyond those two, so that the transitions of a track join smoothly through their poses.

#include <algorithm>
#include <cmath>

#include "animation/anim_transition.h"
#include "animation/anim_vectors.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"

namespace {

// Samples of a smoothing path's length table: one per frame, up to a number that keeps a
// transition of absurd length from taking all memory.
constexpr int kMostSamples = 10000;
// The share of the distance a smoothing of 100 gives each tangent.
constexpr double kTangentShare = 0.003875;

using Captures = PtrArray<PtrArray<Vector3>>;

Vector3 unit(const Vector3& v) {
    return normalizeVector3(v);
}

// The pose at i when there is one that is not a transition, else at the next place out.
AnimTrackSegment* farPose(const PtrArray<AnimTrackSegment*>& segments, int i, int step) {
    for (int k = 0; k < 2; ++k, i += step) {
        if (i < 0 || i >= segments.count()) return nullptr;
        if (segments[i] && !segments[i]->isTransition()) return segments[i];
    }
    return nullptr;
}

// The direction from the end along the chord, turned away from the far pose by the angle the
// far pose makes with the chord.
Vector3 turnedTangent(const Vector3& chord, const Vector3& towardFar, double length) {
    const double dot = std::clamp(dotVector3(chord, towardFar), -1.0, 1.0);
    const double theta = dot < 1.0 ? std::acos(dot) : 0.0;
    const Vector3 axis = unit(crossVector3(chord, towardFar));
    return transformPoint(makeAxisAngleMatrix(axis, -theta), animvec::mul(chord, -length));
}

void setControlPoints(SmoothingPath& path, const Vector3& A, const Vector3& B, const Vector3* Z,
                      const Vector3* C, double startSmooth, double endSmooth) {
    const double L = vector3Length(subtractVectors3(B, A));
    const double Ls = startSmooth * kTangentShare * L, Le = endSmooth * kTangentShare * L;
    path.setControlPoint(0, A);
    path.setControlPoint(3, B);
    Vector3 cp1, cp2;
    if (Z) {
        cp1 = addVectors3(A, animvec::mul(unit(subtractVectors3(B, *Z)), Ls));
    } else if (C) {
        cp1 = addVectors3(
            A, turnedTangent(unit(subtractVectors3(A, B)), unit(subtractVectors3(A, *C)), Ls));
    } else {
        cp1 = addVectors3(A, animvec::mul(unit(subtractVectors3(B, A)), Ls));
    }
    if (C) {
        cp2 = addVectors3(B, animvec::mul(unit(subtractVectors3(A, *C)), Le));
    } else if (Z) {
        cp2 = addVectors3(
            B, turnedTangent(unit(subtractVectors3(B, A)), unit(subtractVectors3(B, *Z)), Le));
    } else {
        cp2 = addVectors3(B, animvec::mul(unit(subtractVectors3(A, B)), Le));
    }
    path.setControlPoint(1, cp1);
    path.setControlPoint(2, cp2);
}

}  // namespace

void AnimTransition::computeAutoSmoothing(const PtrArray<AnimTrackSegment*>& segments, int index) {
    buildEaseCurve();
    smoothingPaths_.setCount(0);
    if (index <= 0 || index >= segments.count() - 1) return;
    AnimTrackSegment* poses[4] = {farPose(segments, index - 2, -1), segments[index - 1],
                                  segments[index + 1], farPose(segments, index + 2, 1)};
    // On a warp track the one list holds the warp's settings, captured from each pose's warp.
    const WarpInstance* W = getAttachedBlock();
    const int n = W ? 1 : elementCaches_.count();
    Captures captures[4];
    for (int k = 0; k < 4; ++k) {
        AnimTrackSegment* pose = poses[k];
        if (!pose) continue;
        const bool before = k < 2;
        const int frame = before ? pose->getFrameEnd() : pose->getFrameStart();
        pose->evaluateAt(double(frame), false, false);
        applyElementParents(elementCaches_);
        captures[k].setCount(n);
        for (int e = 0; e < n; ++e) {
            captures[k][e].setCount(0);
            if (!W) {
                elementCaches_[e]->captureState(captures[k][e]);
            } else if (const WarpInstance* warp = pose->getAttachedBlock()) {
                warp->appendAnimatedValues(captures[k][e], double(frame));
            }
        }
    }

    const double startSmooth = animvec::finiteOr(smoothing_.startSmooth, 100.0);
    const double endSmooth = animvec::finiteOr(smoothing_.endSmooth, 100.0);
    const int samples = std::clamp(duration_, 1, kMostSamples);
    smoothingPaths_.setCount(n);
    for (int e = 0; e < n; ++e) {
        SmoothingPathList& list = smoothingPaths_[e];
        list.setCount(0);
        const PtrArray<Vector3>& A = captures[1][e];
        const PtrArray<Vector3>& B = captures[2][e];
        for (int j = 0; j < A.count() && j < B.count(); ++j) {
            const Vector3* Z =
                poses[0] && j < captures[0][e].count() ? &captures[0][e][j] : nullptr;
            const Vector3* C =
                poses[3] && j < captures[3][e].count() ? &captures[3][e][j] : nullptr;
            SmoothingPath& path = list[list.append(SmoothingPath())];
            setControlPoints(path, A[j], B[j], Z, C, startSmooth, endSmooth);
            path.buildSamples(samples);
        }
    }
}
