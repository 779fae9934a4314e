#include "objects/extrusion_geometry/contour_ops.h"

#include <cmath>
#include <vector>

#include "geometry/poly_shape2.h"

namespace {

constexpr double kDegrees = M_PI / 180.0;
// Directions shorter than this stay as they are when the normals are averaged.
constexpr double kContourShortDirection = 0.001;
// How long the cutting ray of a wedge is.
constexpr double kRayLength = 10000.0;
// Angles within this of a cut angle mark the cut's point.
constexpr double kAngleMatch = 0.001;

Vector2 unitIfLong(Vector2 v, double minimum) {
    const double len = std::hypot(v[0], v[1]);
    if (len > minimum) return {v[0] / len, v[1] / len};
    return v;
}

template <typename T>
T mix(const T& a, const T& b, double t) {
    T out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = a[i] * (1.0 - t) + b[i] * t;
    return out;
}

double wrapAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

// Parameter t along p -> q where it crosses the segment c -> c + r; false when it does not.
bool crossSegment(const Vector2& p, const Vector2& q, const Vector2& c, const Vector2& r,
                  double& t) {
    const Vector2 e = {q[0] - p[0], q[1] - p[1]};
    const double denom = e[0] * r[1] - e[1] * r[0];
    if (denom == 0.0) return false;
    const Vector2 w = {c[0] - p[0], c[1] - p[1]};
    t = (w[0] * r[1] - w[1] * r[0]) / denom;
    const double s = (w[0] * e[1] - w[1] * e[0]) / denom;
    return s >= 0.0 && s <= 1.0;
}

}  // namespace

void ContourRing::clear() {
    points.setCount(0);
    offsetPoints.setCount(0);
    u.setCount(0);
    normals3.setCount(0);
    tangents3.setCount(0);
}

void ContourRing::appendFrom(const ContourRing& other, int i) {
    points.append(other.points[i]);
    offsetPoints.append(other.offsetPoints[i]);
    u.append(other.u[i]);
    normals3.append(other.normals3[i]);
    tangents3.append(other.tangents3[i]);
}

void computeContourNormals(const Vector2Array& points, Vector2Array& normals) {
    const int n = points.count();
    normals.setCount(n);
    for (int i = 0; i < n; ++i) {
        const Vector2& prev = points[(i + n - 1) % n];
        const Vector2& here = points[i];
        const Vector2& next = points[(i + 1) % n];
        const Vector2 a = unitIfLong({here[0] - prev[0], here[1] - prev[1]}, kContourShortDirection);
        const Vector2 b = unitIfLong({next[0] - here[0], next[1] - here[1]}, kContourShortDirection);
        const Vector2 s = unitIfLong({a[0] + b[0], a[1] + b[1]}, 0.0);
        normals[i] = {s[1], -s[0]};
    }
}

int computeArcParameters(const Vector2Array& points, DoubleArray& u, bool closed, double* total) {
    const int n = points.count();
    u.setCount(n);
    if (n == 0) {
        if (total) *total = 0.0;
        return -1;
    }
    u[0] = 0.0;
    for (int i = 1; i < n; ++i)
        u[i] = u[i - 1] + std::hypot(points[i][0] - points[i - 1][0],
                                     points[i][1] - points[i - 1][1]);
    double length = u[n - 1];
    if (closed)
        length += std::hypot(points[0][0] - points[n - 1][0], points[0][1] - points[n - 1][1]);
    if (total) *total = length;
    // A NaN length fails too, so no u becomes NaN.
    if (!(length > 0.0)) return -1;
    for (int i = 1; i < n; ++i)
        u[i] /= length;
    return 0;
}

int splitContourAtAngle(double angle, const Vector2& centre, ContourRing& ring) {
    const int n = ring.count();
    if (n < 2) return 0;
    const double a = angle * kDegrees;
    const Vector2 ray = {std::sin(a) * kRayLength, std::cos(a) * kRayLength};
    for (int k = n - 1; k >= 0; --k) {
        const int before = k == 0 ? n - 1 : k - 1;
        const Vector2& p = ring.points[k];
        const Vector2& q = ring.points[before];
        if (std::hypot(q[0] - p[0], q[1] - p[1]) < 0.0001) continue;
        double t = 0.0;
        if (!crossSegment(p, q, centre, ray, t) || !(t > 0.001 && t < 0.999)) continue;
        ContourRing added;
        added.points.append(mix(p, q, t));
        added.offsetPoints.append(mix(ring.offsetPoints[k], ring.offsetPoints[before], t));
        added.u.append(ring.u[k] * (1.0 - t) + ring.u[before] * t);
        added.normals3.append(mix(ring.normals3[k], ring.normals3[before], t));
        added.tangents3.append(mix(ring.tangents3[k], ring.tangents3[before], t));
        // Between the edge's two ends: before point k, or after the last point for the edge that
        // closes the loop.
        const int at = k == 0 ? n : k;
        ring.points.insertAfter(added.points[0], at - 1);
        ring.offsetPoints.insertAfter(added.offsetPoints[0], at - 1);
        ring.u.insertAfter(added.u[0], at - 1);
        ring.normals3.insertAfter(added.normals3[0], at - 1);
        ring.tangents3.insertAfter(added.tangents3[0], at - 1);
        return 0;
    }
    return 0;
}

int cutContourToWedge(bool closedBevel, double startAngle, double endAngle, ContourRing& ring) {
    if (startAngle == endAngle) {
        ring.clear();
        return 0;
    }
    int n = ring.count();
    if (n == 0) return -1;
    Vector2 lo = ring.points[0], hi = ring.points[0];
    for (const Vector2& p : ring.points) {
        lo = {std::min(lo[0], p[0]), std::min(lo[1], p[1])};
        hi = {std::max(hi[0], p[0]), std::max(hi[1], p[1])};
    }
    const Vector2 c = {(lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5};
    const bool increasingCut = startAngle < endAngle;  // A
    const double start = wrapAngle(startAngle);
    const double end = wrapAngle(endAngle);
    splitContourAtAngle(start, c, ring);
    splitContourAtAngle(end, c, ring);
    n = ring.count();

    std::vector<double> angles(n);
    for (int i = 0; i < n; ++i)
        angles[i] = PolyShape2::pointAngle(ring.points[i], c);
    // B: the loop's angles grow with the index.
    bool increasingLoop = angles[0] == 0.0;
    for (int i = 1; i < n; ++i) {
        if (std::fabs(angles[i] - angles[0]) > 10.0) {
            increasingLoop = angles[0] <= angles[i];
            break;
        }
    }
    const bool forward = increasingCut == increasingLoop;

    // The walk from index 0 in the walking direction.
    int startIndex = -1, endIndex = -1;
    for (int step = 0; step < n; ++step) {
        const int i = forward ? step : (n - step) % n;
        if (std::fabs(angles[i] - start) <= kAngleMatch) startIndex = i;
        if (endIndex < 0 && std::fabs(angles[i] - end) <= kAngleMatch) endIndex = i;
    }
    if (startIndex < 0 || endIndex < 0) return -1;

    // The kept arc, in the loop's own (increasing index) order: from the start to the end point
    // when walking forwards, from the end to the start point otherwise.
    const int from = forward ? startIndex : endIndex;
    const int to = forward ? endIndex : startIndex;
    ContourRing kept;
    for (int i = from;; i = (i + 1) % n) {
        kept.appendFrom(ring, i);
        if (i == to) break;
    }

    // The flat cut frames at both ends.
    const int last = kept.count() - 1;
    const Vector2 d = unitIfLong(
        {c[0] - kept.offsetPoints[0][0], c[1] - kept.offsetPoints[0][1]}, 0.0);
    const Vector2 e = unitIfLong(
        {kept.offsetPoints[last][0] - c[0], kept.offsetPoints[last][1] - c[1]}, 0.0);
    auto cutEntry = [&](int i, const Vector2& frame, bool atCentre) {
        ContourRing one;
        one.appendFrom(kept, i);
        if (atCentre) {
            one.points[0] = c;
            one.offsetPoints[0] = c;
        }
        one.normals3[0] = {-frame[1], frame[0], 0.0};
        one.tangents3[0] = {frame[0], frame[1], 0.0};
        return one;
    };
    const ContourRing headOuter = cutEntry(0, d, !closedBevel);
    const ContourRing headInner = cutEntry(0, d, false);
    const ContourRing tailInner = cutEntry(last, e, false);
    const ContourRing tailOuter = cutEntry(last, e, !closedBevel);

    ring.clear();
    ring.appendFrom(headOuter, 0);
    ring.appendFrom(headInner, 0);
    for (int i = 0; i <= last; ++i)
        ring.appendFrom(kept, i);
    ring.appendFrom(tailInner, 0);
    ring.appendFrom(tailOuter, 0);
    return 0;
}
