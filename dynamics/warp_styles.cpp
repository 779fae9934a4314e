// The bending, folding, twisting, bulging and flattening styles of the warp evaluation: each
// computes the warp-space transform W of a vertex from where its sample point lies.

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "dynamics/warp_styles.h"
#include "geometry/packed_obj_db.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

constexpr double kInversePi = 0.3183098;

Vector3 scaled(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

Vector3 sum(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The coordinate (0 x, 1 y, 2 z) along a warp axis (1 x, 2 y, 3 z).
int axisCoordinate(int axis) {
    return std::clamp(axis, 1, 3) - 1;
}

Vector3 unitAlong(int coordinate) {
    Vector3 v{0.0, 0.0, 0.0};
    v[coordinate] = 1.0;
    return v;
}

// ---------------------------------------------------------------- bend

// How a bend about one axis lies in warp space.
struct BendFrame {
    int coordinate;   // the bent coordinate c
    bool acrossLR;    // its half length from left and right (else bottom and top)
    Vector3 axis;     // the rotation axis w
    Vector3 tangent;  // t
    Vector3 normal;   // the offset direction n
    double sign;
    int scaledCoordinate;  // what a pass scale s0 stretches; -1 none
};

BendFrame bendFrame(int axis) {
    switch (axis) {
        case kWarpAxisX: return {1, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0, 1};
        case kWarpAxisY: return {0, true, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, -1.0, 0};
        default: return {0, true, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1.0, -1};
    }
}

// The radius on which the bend wraps the length 2H onto k full turns, and H, as a pass blends
// them towards a wrap of the pass size.
struct BendShape {
    double k;
    double radius;
    double half;
    double blend;
};

BendShape bendShape(const WarpPass& pass, const BendPassParams& q, const BendFrame& f) {
    const WarpExtents ext = warpExtents(pass.layer, pass.warp);
    BendShape s{};
    s.k = q.amount ? *q.amount : pass.warp.amount * 0.01;
    s.half = f.acrossLR ? (ext.left + ext.right) / 2.0 : (ext.bottom + ext.top) / 2.0;
    if (q.amount) s.half = q.s2;
    s.radius = s.k != 0.0 ? (2.0 * s.half / s.k) * 0.5 * kInversePi : 0.5 * kInversePi;
    if (q.amount) {
        s.blend = q.blend ? *q.blend : 0.0;
        const double b = std::fabs(s.blend);
        const double wrap = s.k != 0.0 ? std::fabs(2.0 * pass.warp.limits * q.s1 / s.k) : 0.0;
        s.radius = std::fabs(s.radius) * (1.0 - b) + wrap * b;
        if (s.blend < 0.0) s.radius = -s.radius;
        s.half = q.s0 * s.half * b + (1.0 - b) * s.half;
    }
    return s;
}

bool bendOneSideKeeps(int axis, double c) {
    return axis == kWarpAxisX ? c >= 0.0 : c <= 0.0;
}

// The offset a pass adds to the translation before the turn.
Vector3 passOffsetTerm(const WarpPass& pass, const BendPassParams& q) {
    if (!q.amount || !q.offset) return {0.0, 0.0, 0.0};
    const int style = pass.warp.style;
    if (style == kWarpSpherify) return {0.0, 0.0, 0.0};  // taken off the point instead
    if (style == kWarpSpherify800x600 || style == kWarpSpherifyCustom)
        return sum(*q.offset, scaled(*q.offset, -q.s0));
    return scaled(*q.offset, -1.0);
}

}  // namespace

void bendWarp(const WarpPass& pass, const BendPassParams& q) {
    const WarpInstance& warp = pass.warp;
    const int axis = q.amount ? q.passAxis : warp.axis;
    const BendFrame f = bendFrame(axis);
    const BendShape s = bendShape(pass, q, f);
    const double angleScale = s.k * f.sign * 180.0;
    const Vector3 offsetTerm = passOffsetTerm(pass, q);
    Vector3 stretch{1.0, 1.0, 1.0};
    if (f.scaledCoordinate >= 0) stretch[f.scaledCoordinate] = q.s0;
    const bool stretched = q.s0 != 1.0 && f.scaledCoordinate >= 0;
    const Matrix4 S = makeScaleMatrix(stretch[0], stretch[1], stretch[2]);
    const Matrix4 lift = translation(scaled(f.normal, s.radius));
    // Spherify's first pass about the Z axis turns the bent strip to face along the warp axis.
    const bool turnToZ = q.amount && warp.axis == kWarpAxisZ && q.passAxis == 1;
    const Matrix4 zTurn =
        multiplyMatrices(makeEulerRotationMatrix(0.0, -90.0 * std::fabs(s.blend), 0.0),
                         makeTranslationMatrix(2.0 * warp.limits * s.blend, 0.0, 0.0));

    for (int i = 0; i < pass.vertexCount; ++i) {
        Vector3 p = warpSamplePoint(pass, i, q.useOutput);
        if (q.amount && q.offset && warp.style == kWarpSpherify) p = sum(p, scaled(*q.offset, -1));
        double c = p[f.coordinate];
        if (q.amount) c *= q.s0;
        if (warp.style == kWarpBendOneSide && bendOneSideKeeps(axis, c)) {
            applyVertexWarp(pass, i, makeIdentityMatrix(), q.useOutput);
            continue;
        }
        // Beyond the limits the bend stops and the mesh runs on along the end's tangent.
        double excess = 0.0, clamped = c;
        if (!q.amount && std::fabs(c) > warp.limits) {
            excess = std::fabs(c) - warp.limits;
            clamped = std::copysign(warp.limits, c);
        }
        const double theta = clamped * angleScale / s.half;
        const Matrix4 R = makeEulerRotationMatrix(f.axis[0] * theta, f.axis[1] * theta,
                                                  f.axis[2] * theta);
        const Vector3 D =
            sum(sum(scaled(f.tangent, -c), scaled(f.normal, -s.radius)), offsetTerm);
        Matrix4 W = multiplyMatrices(multiplyMatrices(translation(D), R), lift);
        if (stretched) W = multiplyMatrices(S, W);
        if (excess > 0.0) {
            const Vector3 run = transformVector(R, scaled(f.tangent, c < 0.0 ? -1.0 : 1.0));
            W = multiplyMatrices(W, translation(scaled(run, excess)));
        }
        if (turnToZ) W = multiplyMatrices(W, zTurn);
        applyVertexWarp(pass, i, W, q.useOutput);
    }
}

// ---------------------------------------------------------------- fold

void foldWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    const int coordinate = warp.axis == kWarpAxisX ? 1 : 0;
    const double phi = warp.amount * 0.01 * 90.0 * (warp.axis == kWarpAxisY ? -1.0 : 1.0);
    for (int i = 0; i < pass.vertexCount; ++i) {
        const double c = warpSamplePoint(pass, i, false)[coordinate];
        double angle = c >= 0.0 ? phi : -phi;
        if (warp.style == kWarpFoldOneSide && c <= 0.0) angle = 0.0;
        applyVertexWarp(pass, i, rotationAboutAxis(warp.axis, angle), false);
    }
}

// ---------------------------------------------------------------- twist

namespace {

// The twist angle (degrees) at the coordinate c along the axis, or NaN where the vertex is left
// alone (the far side of a one-sided twist).
struct TwistProfile {
    bool oneSide;
    double limit;   // lambda
    double half;    // h
    double k;       // amount x 0.005
    double smooth;  // sigma, the smoothing zone
    const WarpWeightCurve* curve;

    double f(double v) const { return v * k / half * 180.0; }
    double weight(double x) const { return curve ? curve->at(x) : std::clamp(x, 0.0, 1.0); }

    double angleAt(double c) const {
        const double a = std::fabs(c), sigma = smooth;
        if (oneSide && c <= -sigma) return std::nan("");
        if (a <= limit - sigma) {
            if (oneSide && a < sigma) return (1.0 - weight((sigma - c) / (2.0 * sigma))) * f(sigma);
            return f(c);
        }
        const double sign = c < 0.0 ? -1.0 : 1.0;
        if (a <= limit + sigma) {
            const double y = weight((a - (limit - sigma)) / (2.0 * sigma));
            return sign * ((1.0 - y) * f(limit - sigma) + y * f(limit));
        }
        return sign * f(limit);
    }
};

}  // namespace

void twistWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    const bool oneSide = warp.style == kWarpTwistOneSide;
    const double limit = oneSide ? 2.0 * warp.limits : warp.limits;
    const double half = limit / 2.0;
    const double r = std::fabs(warp.amount) / 50.0;
    const double sigma = r >= 1.0 ? (half / r) * warp.smoothing : half * warp.smoothing * r;
    const WarpWeightCurve curve({0, 0}, {0, 0}, {0.5, 1}, {1, 1});
    const TwistProfile profile{oneSide, limit, half, warp.amount * 0.005, sigma,
                               warp.smoothing > 0.0 ? &curve : nullptr};
    const int coordinate = axisCoordinate(warp.axis);
    const Vector3 o = scaled(unitAlong(coordinate), oneSide ? -limit / 2.0 : 0.0);
    const Matrix4 toAxis = translation(scaled(o, -1.0)), fromAxis = translation(o);

    for (int i = 0; i < pass.vertexCount; ++i) {
        const double angle = profile.angleAt(warpSamplePoint(pass, i, false)[coordinate]);
        if (std::isnan(angle) || angle == 0.0) continue;
        const Matrix4 W = multiplyMatrices(
            multiplyMatrices(toAxis, rotationAboutAxis(warp.axis, angle)), fromAxis);
        applyVertexWarp(pass, i, W, false);
    }
}

// ---------------------------------------------------------------- bulge and hump

void bulgeWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    if (warp.amount == 0.0) return;
    const WarpWeightCurve curve({0, 0}, {warp.smoothing, 0}, {warp.smoothing, 1}, {1, 1});
    const WarpExtents ext = warpExtents(pass.layer, pass.warp);
    const bool hump = warp.style == kWarpHump;
    const int coordinate = axisCoordinate(warp.axis);
    const double crossHalf =
        warp.axis == kWarpAxisX ? (ext.bottom + ext.top) / 2.0 : (ext.left + ext.right) / 2.0;

    for (int i = 0; i < pass.vertexCount; ++i) {
        const Vector3 p = warpSamplePoint(pass, i, false);
        double d;
        Vector3 direction;
        if (hump) {
            // A hump rises across the axis: along x for X, y for Y, z over the distance for Z.
            if (warp.axis == kWarpAxisZ) {
                d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            } else {
                d = p[warp.axis == kWarpAxisX ? 1 : 0];
            }
            direction = unitAlong(coordinate);
        } else {
            d = p[coordinate];
            direction = p;
            direction[coordinate] = 0.0;
        }
        const double radial = std::sqrt(dotVector3(direction, direction));
        double amount = 0.0;
        if (std::fabs(d) < warp.limits) {
            const double t = std::fabs(d) / warp.limits;
            const double y = curve.at(1.0 - t);
            amount = hump ? warp.amount * y
                          : warp.amount * std::sqrt(1.0 - t * t) *
                                std::min(radial / crossHalf, 1.0) * y;
        }
        if (!hump) direction = radial > 0.0 ? scaled(direction, 1.0 / radial) : Vector3{0, 0, 0};
        applyVertexWarp(pass, i, translation(scaled(direction, amount)), false);
    }
}

// ---------------------------------------------------------------- flatten and taper

void flattenWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    const WarpExtents ext = warpExtents(pass.layer, pass.warp);
    const bool smoothed = warp.smoothing > 0.0;
    const WarpWeightCurve curve({0, 1}, {warp.smoothing, 1}, {1 - warp.smoothing, 0}, {1, 0});
    // along, flattened and (for taper) the third coordinate, and the sizes of w's two sides
    int u = 0, w = 1, v = 2;
    double sizePlus = ext.top, sizeMinus = ext.bottom;
    if (warp.axis == kWarpAxisY) {
        u = 1, w = 0, v = 2;
        sizePlus = ext.right, sizeMinus = ext.left;
    } else if (warp.axis == kWarpAxisZ) {
        u = 2, w = 1, v = 0;
    }
    const double s = std::max(0.0, warp.amount * 0.01 + 1.0);
    const double L = warp.limits;

    for (int i = 0; i < pass.vertexCount; ++i) {
        const Vector3 p = warpSamplePoint(pass, i, false);
        const double wv = (p[w] >= 0.0 ? sizePlus : sizeMinus) == 0.0 ? 0.0 : p[w];
        double g;
        if (p[u] < -L) {
            g = 1.0;
        } else if (p[u] > L) {
            g = s;
        } else {
            const double x = (p[u] + L) / (2.0 * L);
            g = (1.0 - s) * (1.0 - x) + s;
            if (smoothed && std::fabs(p[u]) < L) {
                const double y = curve.at(x);
                g = s * (1.0 - y) + y;
            }
        }
        Vector3 d{0.0, 0.0, 0.0};
        d[w] = (g - 1.0) * wv;
        if (warp.style == kWarpTaper) d[v] = (g - 1.0) * p[v];
        applyVertexWarp(pass, i, translation(d), false);
    }
}
