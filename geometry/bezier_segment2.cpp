#include "geometry/bezier_segment2.h"

BezierSegment2::BezierSegment2(const Vector2& p0, const Vector2& p1, const Vector2& p2,
                               const Vector2& p3)
    : P{p0, p1, p2, p3} {
    for (int k = 0; k < 2; ++k) {
        C[k] = 3.0 * (p1[k] - p0[k]);
        B[k] = 3.0 * (p2[k] - p1[k]) - C[k];
        A[k] = p3[k] - p0[k] - C[k] - B[k];
        D[k] = p0[k];
    }
}

Vector2 BezierSegment2::pointAt(double t) const {
    return {((A[0] * t + B[0]) * t + C[0]) * t + D[0], ((A[1] * t + B[1]) * t + C[1]) * t + D[1]};
}

Vector2 BezierSegment2::derivativeAt(double t) const {
    return {(3.0 * A[0] * t + 2.0 * B[0]) * t + C[0], (3.0 * A[1] * t + 2.0 * B[1]) * t + C[1]};
}
