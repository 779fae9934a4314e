// Cutting a curve in two and finding the point of a curve nearest a given point.

#include <algorithm>
#include <cmath>

#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"
#include "profiles/curve2.h"

namespace {

// A parameter this close to a segment's end counts as the anchor there: cutting so near it would
// leave a segment too short to see or pick.
constexpr double kAnchorParameterTolerance = 1e-9;
// Samples per segment before the nearest point is refined.
constexpr int kNearestPieceSamples = 16;
// Refinement halvings of the bracket around the best sample.
constexpr int kNearestPieceRefinements = 40;

Curve2Point cutHandleCopy(const Curve2Point& record, const Vector2& at) {
    Curve2Point p = record;
    p.setPosition(at);
    return p;
}

Curve2Point cutNewHandle(const Vector2& at) {
    Curve2Point p(at[0], at[1]);
    p.pType = Curve2Point::HANDLE_FIXED;
    return p;
}

// Points [from, to) of source appended to out.
void appendPointRange(const PtrArray<Curve2Point>& source, int from, int to,
                      PtrArray<Curve2Point>& out) {
    for (int i = from; i < to; ++i)
        out.append(source[i]);
}

// The distance from p to the piece at t.
double distanceToPieceAt(const CubicPiece& c, const Vector2& p, double t) {
    return distance2D(cubic::point(c, t), p);
}

// The local parameter of the piece's point nearest p: the best of evenly spaced samples, then a
// bracket around it narrowed by comparing the distances at its thirds.
double nearestOnPiece(const CubicPiece& c, const Vector2& p, double& bestDistance) {
    double best = 0.0;
    bestDistance = distanceToPieceAt(c, p, 0.0);
    for (int i = 1; i <= kNearestPieceSamples; ++i) {
        const double t = double(i) / kNearestPieceSamples;
        const double d = distanceToPieceAt(c, p, t);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    double lo = std::max(0.0, best - 1.0 / kNearestPieceSamples);
    double hi = std::min(1.0, best + 1.0 / kNearestPieceSamples);
    for (int i = 0; i < kNearestPieceRefinements; ++i) {
        const double a = lo + (hi - lo) / 3.0;
        const double b = hi - (hi - lo) / 3.0;
        if (distanceToPieceAt(c, p, a) < distanceToPieceAt(c, p, b)) {
            hi = b;
        } else {
            lo = a;
        }
    }
    const double refined = 0.5 * (lo + hi);
    const double d = distanceToPieceAt(c, p, refined);
    if (d < bestDistance) {
        bestDistance = d;
        best = refined;
    }
    return best;
}

}  // namespace

int Curve2::anchorIndexOf(int k) const {
    const int n = points_.count();
    if (k < 0 || k >= n) return -1;
    if (points_[k].isAnchor() || !isBezier()) return k;
    if (n == 2) return 1 - k;
    const int anchor = (k % 3 == 1) ? k - 1 : k + 1;
    return std::min(anchor, n - 1);
}

int Curve2::indexOfRecord(const Curve2Point* p) const {
    const int n = points_.count();
    if (!p || n == 0 || p < &points_[0] || p > &points_[n - 1]) return -1;
    return int(p - &points_[0]);
}

double Curve2::nearestParameter(const Vector2& p, double* distance) const {
    const int n = getSegmentCount();
    if (n == 0) return -1.0;
    double bestT = 0.0;
    double bestD = -1.0;
    for (int k = 0; k < n; ++k) {
        double d = 0.0;
        const CubicPiece piece = segmentAt(k);
        double local = 0.0;
        if (isLinear()) {
            // A straight segment: the projection is exact (its handles sit on the thirds, so the
            // parameter runs evenly along it).
            Vector2 closest;
            d = pointSegmentDistance2D(p, piece[0], piece[3], &closest);
            const double span = distance2D(piece[0], piece[3]);
            local = span > 0.0 ? distance2D(piece[0], closest) / span : 0.0;
        } else {
            local = nearestOnPiece(piece, p, d);
        }
        if (bestD < 0.0 || d < bestD) {
            bestD = d;
            bestT = (k + local) / n;
        }
    }
    if (distance) *distance = bestD;
    return bestT;
}

bool Curve2::splitAt(double t, Curve2& tail) {
    const int n = getSegmentCount();
    if (n == 0 || std::isnan(t)) return false;
    if (isBezier() && endsInQuadraticRun(points_.count())) raiseTrailingQuadratic();
    const double s = std::clamp(t, 0.0, 1.0) * n;
    int k = std::min(int(s), n - 1);
    double u = s - k;
    // On an anchor: cut there without new points.
    int anchor = -1;
    if (u <= kAnchorParameterTolerance) anchor = k;
    if (u >= 1.0 - kAnchorParameterTolerance) anchor = k + 1;
    if (anchor == 0 || anchor == n) return false;

    const int stride = isBezier() ? 3 : 1;
    PtrArray<Curve2Point> head;
    PtrArray<Curve2Point> rest;
    if (anchor > 0) {
        appendPointRange(points_, 0, anchor * stride + 1, head);
        appendPointRange(points_, anchor * stride, points_.count(), rest);
    } else if (isLinear()) {
        const Vector2 at = cubic::point(segmentAt(k), u);
        appendPointRange(points_, 0, k + 1, head);
        head.append(Curve2Point(at[0], at[1]));
        rest.append(Curve2Point(at[0], at[1]));
        appendPointRange(points_, k + 1, points_.count(), rest);
    } else {
        CubicPiece left, right;
        cubic::split(segmentAt(k), u, left, right);
        const int i = 3 * k;
        appendPointRange(points_, 0, i + 1, head);
        head.append(cutHandleCopy(points_[i + 1], left[1]));
        head.append(cutNewHandle(left[2]));
        head.append(Curve2Point(left[3][0], left[3][1]));
        rest.append(Curve2Point(right[0][0], right[0][1]));
        rest.append(cutNewHandle(right[1]));
        rest.append(cutHandleCopy(points_[i + 2], right[2]));
        appendPointRange(points_, i + 3, points_.count(), rest);
    }
    tail = Curve2(type_);
    tail.points_ = std::move(rest);
    tail.updateLength();
    points_ = std::move(head);
    updateLength();
    return true;
}
