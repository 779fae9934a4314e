#pragma once
// SmoothingPath: a cubic Bezier curve in 3D with a table of samples, so that a point can be found
// by the fraction of the curve's length travelled rather than by the curve parameter. A
// transition with automatic smoothing keeps one per element and per animated quantity, and looks
// points up on them at each frame. Besides the position the path gives a unit tangent and a
// second direction for orienting an element along it.
//
// The table: buildSamples (n) takes n + 1 samples, sample i at curve parameter (i + 1) / (n + 1)
// and the last at the curve's end; params holds each sample's polyline length from the curve's
// start as a fraction of the whole (the last exactly 1). pointAtFraction interpolates linearly
// between the samples around the fraction, and before the first sample between the curve's start
// and the first sample, so that a path begins exactly at its start; beyond the last fraction it
// answers the last position, leaving the directions as they were. Without samples it evaluates
// the curve at the fraction taken as the parameter.
//
// The second direction is (Y x T) x T for the tangent T and Y = (0, 1, 0), not normalised.
// Nothing here is shared between paths, so paths may be read on several threads.

#include "core/ptr_array.h"
#include "core/vectors.h"

class SmoothingPath {
  public:
    static constexpr int kControlPointCount = 4;

    // Four control points at the origin, no samples.
    SmoothingPath();

    // i is 0 to 3; others are ignored (and read as the origin).
    const Vector3& getControlPoint(int i) const;
    void setControlPoint(int i, const Vector3& point);
    int getControlPointCount() const { return controlPoints_.count(); }

    // Empties the sample table; the control points stay.
    void clearSamples();
    // n + 1 samples (n at least 1; less counts as 1).
    void buildSamples(int n);
    int getSampleCount() const { return params_.count(); }
    const PtrArray<double>& getParams() const { return params_; }

    // The point at the curve parameter t, and when asked its unit tangent (the zero vector
    // where the curve stops) and second direction (needs the tangent).
    void evaluateCurve(Vector3& outPosition, double t, Vector3* outTangent, Vector3* outUp) const;
    // The point at the length fraction s (see the header comment); returns outPosition.
    Vector3& pointAtFraction(Vector3& outPosition, double s, Vector3* outTangent,
                             Vector3* outUp) const;

  private:
    PtrArray<Vector3> controlPoints_{0, 4};
    PtrArray<double> params_{0, 10};
    PtrArray<Vector3> positions_{0, 10};
    PtrArray<Vector3> tangents_{0, 10};
    PtrArray<Vector3> ups_{0, 10};
    // The curve's start, from which the first stretch of the table is interpolated.
    Vector3 startPosition_{0.0, 0.0, 0.0};
    Vector3 startTangent_{0.0, 0.0, 0.0};
    Vector3 startUp_{0.0, 0.0, 0.0};
};

// One element's smoothing paths (origin, translate, rotate, scale for an object; eye, target,
// distance, the two tumbles and roll for a camera).
using SmoothingPathList = PtrArray<SmoothingPath>;
