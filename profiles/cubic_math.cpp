#include "profiles/cubic_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector_helpers.h"
#include "profiles/curve2.h"

namespace cubic {

namespace {

Vector2 lerp(const Vector2& a, const Vector2& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
}

double speed(const CubicPiece& c, double t) {
    return vectorLength2D(derivative(c, t));
}

// Five-point Gauss-Legendre on [a, b] of the speed.
double gauss5(const CubicPiece& c, double a, double b) {
    static constexpr double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                    -0.9061798459386640, 0.9061798459386640};
    static constexpr double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
        sum += w[i] * speed(c, mid + half * x[i]);
    return sum * half;
}

double adaptiveLength(const CubicPiece& c, double a, double b, double whole, int depth) {
    const double m = 0.5 * (a + b);
    const double left = gauss5(c, a, m), right = gauss5(c, m, b);
    if (depth >= 18 || std::fabs(left + right - whole) <= 1e-11 * std::max(1.0, whole))
        return left + right;
    return adaptiveLength(c, a, m, left, depth + 1) + adaptiveLength(c, m, b, right, depth + 1);
}

bool isZero(const Vector2& v) {
    return v[0] == 0.0 && v[1] == 0.0;
}

}  // namespace

CubicPiece line(const Vector2& a, const Vector2& b) {
    return {a, lerp(a, b, 1.0 / 3.0), lerp(a, b, 2.0 / 3.0), b};
}

CubicPiece raiseQuadratic(const Vector2& a, const Vector2& q, const Vector2& b) {
    return {a, lerp(a, q, 2.0 / 3.0), lerp(b, q, 2.0 / 3.0), b};
}

void split(const CubicPiece& c, double t, CubicPiece& left, CubicPiece& right) {
    const Vector2 p01 = lerp(c[0], c[1], t), p12 = lerp(c[1], c[2], t), p23 = lerp(c[2], c[3], t);
    const Vector2 p012 = lerp(p01, p12, t), p123 = lerp(p12, p23, t);
    const Vector2 mid = lerp(p012, p123, t);
    const CubicPiece l = {c[0], p01, p012, mid};
    const CubicPiece r = {mid, p123, p23, c[3]};
    left = l;
    right = r;
}

CubicPiece subPiece(const CubicPiece& c, double t0, double t1) {
    CubicPiece left, right;
    if (t1 < 1.0) {
        split(c, t1, left, right);
    } else {
        left = c;
    }
    if (t0 <= 0.0) return left;
    // t0 measured within the left piece [0, t1].
    split(left, t1 > 0.0 ? t0 / t1 : 0.0, right, left);
    return left;
}

Vector2 tangent(const CubicPiece& c, double t) {
    if (t <= 0.0) return startTangent(c);
    if (t >= 1.0) return endTangent(c);
    const Vector2 d = derivative(c, t);
    if (vectorLength2D(d) > 1e-12) return normalizeVector2(d);
    // A cusp: the direction of the chord around it.
    const Vector2 a = point(c, std::max(0.0, t - 1e-4)), b = point(c, std::min(1.0, t + 1e-4));
    const Vector2 chord = subtractVectors2(b, a);
    return isZero(chord) ? startTangent(c) : normalizeVector2(chord);
}

double length(const CubicPiece& c, double t0, double t1) {
    // A value that is not a number would keep the quadrature from ever agreeing with itself.
    if (!(t1 > t0) || !isUsablePiece(c)) return 0.0;
    return adaptiveLength(c, t0, t1, gauss5(c, t0, t1), 0);
}

double parameterAtLength(const CubicPiece& c, double s, double total) {
    if (!(total > 0.0) || s <= 0.0) return 0.0;
    if (s >= total) return 1.0;
    // Newton steps on L(t) - s, kept inside a bisection bracket.
    double lo = 0.0, hi = 1.0, t = s / total;
    for (int i = 0; i < 60; ++i) {
        const double f = length(c, 0.0, t) - s;
        if (std::fabs(f) <= 1e-10 * std::max(1.0, total)) break;
        if (f < 0.0) {
            lo = t;
        } else {
            hi = t;
        }
        const double v = speed(c, t);
        double next = v > 0.0 ? t - f / v : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (hi - lo < 1e-15) break;
        t = next;
    }
    return t;
}

double flatness(const CubicPiece& c) {
    const Vector2 chord = subtractVectors2(c[3], c[0]);
    const double len = vectorLength2D(chord);
    if (!(len > 1e-12)) {
        return std::max(distance2D(c[1], c[0]), distance2D(c[2], c[0]));
    }
    auto dist = [&](const Vector2& p) {
        // Distance to the chord segment, so handles beyond an end count fully.
        return pointSegmentDistance2D(p, c[0], c[3]);
    };
    return std::max(dist(c[1]), dist(c[2]));
}

double turnAngle(const Vector2& a, const Vector2& b) {
    if (isZero(a) || isZero(b)) return 0.0;
    return std::fabs(std::atan2(crossVector2(a, b), dotVector2(a, b)));
}

CubicPiece filletArc(const Vector2& p0, const Vector2& d0, const Vector2& p1, const Vector2& d1) {
    const double phi = turnAngle(d0, d1);
    const double chord = distance2D(p0, p1);
    if (phi < 1e-6 || !(chord > 0.0)) return line(p0, p1);
    const double radius = chord / (2.0 * std::sin(0.5 * phi));
    const double h = 4.0 / 3.0 * std::tan(0.25 * phi) * radius;
    return {p0, addVectors2(p0, scaleVector2(d0, h)), subtractVectors2(p1, scaleVector2(d1, h)),
            p1};
}

void appendCircleArc(const Vector2& centre, double radius, double a0, double a1,
                     PtrArray<CubicPiece>& out) {
    const double sweep = a1 - a0;
    const int pieces =
        std::max(1, int(std::ceil(std::fabs(sweep) / (0.5 * std::numbers::pi) - 1e-9)));
    const double step = sweep / pieces;
    const double h = 4.0 / 3.0 * std::tan(0.25 * step) * radius;
    for (int i = 0; i < pieces; ++i) {
        const double s = a0 + i * step, e = s + step;
        const Vector2 ps = {centre[0] + radius * std::cos(s), centre[1] + radius * std::sin(s)};
        const Vector2 pe = {centre[0] + radius * std::cos(e), centre[1] + radius * std::sin(e)};
        const Vector2 ts = {-std::sin(s), std::cos(s)}, te = {-std::sin(e), std::cos(e)};
        out.append({ps, addVectors2(ps, scaleVector2(ts, h)),
                    subtractVectors2(pe, scaleVector2(te, h)), pe});
    }
}

}  // namespace cubic
