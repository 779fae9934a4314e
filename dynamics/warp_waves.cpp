// The wave styles of the warp evaluation, and the two styles made of passes of the others:
// Spherify (two bend passes) and Adventure (flatten, bend, flatten, turn).

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "dynamics/warp_styles.h"
#include "geometry/packed_obj_db.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

// The constants the wave phases have always used (not exactly 2 pi and pi).
constexpr double kTwoPi = 6.2831854;
constexpr double kPi = 3.1415927;

// The displacement of a wave at the coordinate u (its distance from the centre for a radial
// wave), by the warp's wave settings.
class WaveProfile {
  public:
    WaveProfile(const WarpPass& pass, bool radial)
        : warp_(pass.warp), ripple_(warpRipple(pass.layer, pass.warp)), radial_(radial),
          smooth_(pass.warp.smoothing * pass.warp.limits) {}

    double displacementAt(double u) const {
        return ripple_.useRippleControls ? rippleAt(u) : steadyAt(u);
    }

  private:
    double phase(double u) const {
        return u * kTwoPi / warp_.waveLength - 2.0 * warp_.propagation * kPi;
    }

    // The fall-off to nothing over the smoothing zone at the end of the range.
    double envelope(double u) const {
        const double a = std::fabs(u), L = warp_.limits;
        if (a <= L - smooth_) return 1.0;
        const double q = 1.0 - (a - (L - smooth_)) / smooth_;
        return q * q;
    }

    double steadyAt(double u) const {
        if (radial_ ? u > warp_.limits : std::fabs(u) > warp_.limits) return 0.0;
        return -std::sin(phase(u)) * warp_.amount * envelope(u);
    }

    // A front travelling out from the start of the range, a number of waves behind it, the last
    // of them fading.
    double rippleAt(double u) const {
        const double L = warp_.limits, wl = warp_.waveLength;
        double v = u, e;
        if (radial_) {
            if (u > L) return 0.0;
            e = envelope(u);
        } else {
            v = u + L;
            if (v < 0.0 || v > 2.0 * L) return 0.0;
            e = 1.0;
            if (v > 2.0 * L - 2.0 * smooth_) {
                const double q = 1.0 - (v - (2.0 * L - 2.0 * smooth_)) / (2.0 * smooth_);
                e = q * q;
            }
        }
        const double front = wl * warp_.propagation;
        if (v >= front) return 0.0;
        const double n = std::trunc((front - v) / wl) + 1.0;
        if (n > ripple_.numWaves) return 0.0;
        double fade = 1.0;
        if (n > ripple_.numWaves - ripple_.fadeWaves) {
            fade = ((v - (front - ripple_.numWaves * wl)) * 0.8) / (ripple_.fadeWaves * wl);
        }
        if (front - v < 0.2 * wl) {
            const double r = (front - v) / (0.2 * wl);
            e *= r * r;
        }
        return -std::sin(phase(v)) * warp_.amount * fade * e;
    }

    const WarpInstance& warp_;
    WarpRipple ripple_;
    bool radial_;
    double smooth_;
};

Vector3 scaledWave(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

Vector3 axisUnit(int axis) {
    Vector3 v{0.0, 0.0, 0.0};
    v[std::clamp(axis, 1, 3) - 1] = 1.0;
    return v;
}

}  // namespace

// ---------------------------------------------------------------- waves

void linearWaveWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    if (warp.waveLength == 0.0) return;
    const WaveProfile profile(pass, false);
    // The wave runs along y for axis X and along x otherwise, displacing along the axis.
    const int along = warp.axis == kWarpAxisX ? 1 : 0;
    const Vector3 direction = axisUnit(warp.axis);
    for (int i = 0; i < pass.vertexCount; ++i) {
        const double u = warpSamplePoint(pass, i, false)[along];
        applyVertexWarp(pass, i, translation(scaledWave(direction, profile.displacementAt(u))),
                        false);
    }
}

void radialWaveWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    if (warp.waveLength == 0.0) return;
    const WaveProfile profile(pass, true);
    const Vector3 direction = axisUnit(warp.axis);
    for (int i = 0; i < pass.vertexCount; ++i) {
        const Vector3 p = warpSamplePoint(pass, i, false);
        const double squared = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
        const double u = squared > 0.0 ? std::sqrt(squared) : 0.0;
        applyVertexWarp(pass, i, translation(scaledWave(direction, profile.displacementAt(u))),
                        false);
    }
}

// ---------------------------------------------------------------- spherify

void spherifyWarp(const WarpPass& pass) {
    const WarpInstance& warp = pass.warp;
    const WarpExtents ext = warpExtents(pass.layer, warp);
    const double alpha = std::clamp(warp.amount * 0.01, -1.0, 1.0);
    const double b = std::fabs(alpha);
    const bool fromExtents = warp.style == kWarpSpherify;
    double V = (ext.bottom + ext.top) / 2.0, U = (ext.left + ext.right) / 2.0;
    if (warp.style == kWarpSpherify800x600) {
        V = 300.0, U = 400.0;
    } else if (warp.style == kWarpSpherifyCustom) {
        const Vector2 size = warpSpherifyCustomSize(pass.layer, warp);
        V = size[1] / 2.0, U = size[0] / 2.0;
    }

    // The vertical pass bends along y onto half a turn, the horizontal along x onto a full one.
    BendPassParams vertical, horizontal;
    vertical.passAxis = 1;
    vertical.s0 = (b * warp.limits * kPi + (1.0 - b) * V) / V;
    vertical.s2 = V;
    horizontal.passAxis = 2;
    horizontal.s0 = (b * warp.limits * kTwoPi + (1.0 - b) * U) / U;
    horizontal.s2 = U;
    vertical.blend = horizontal.blend = &alpha;
    const Vector3 verticalOffset = fromExtents ? Vector3{0.0, -(ext.bottom - ext.top) / 2.0 * b, 0.0}
                                               : Vector3{0.0, (ext.bottom - ext.top) / 2.0, 0.0};
    const Vector3 horizontalOffset = fromExtents
                                         ? Vector3{-(ext.left - ext.right) / 2.0 * b, 0.0, 0.0}
                                         : Vector3{(ext.left - ext.right) / 2.0, 0.0, 0.0};
    const Vector3 zero{0.0, 0.0, 0.0};
    const double halfAlpha = alpha / 2.0;

    BendPassParams first = vertical, second = horizontal;
    if (warp.axis == kWarpAxisY) {
        first.offset = &verticalOffset;
        second.offset = &horizontalOffset;
    } else {
        first = horizontal;
        second = vertical;
        first.offset = fromExtents ? &horizontalOffset : &zero;
        second.offset = fromExtents ? &verticalOffset : &zero;
    }
    first.amount = &halfAlpha;
    first.s1 = 0.5;
    second.amount = &alpha;
    second.s1 = 1.0;
    bendWarp(pass, first);
    bendWarp(pass, second);
}

// ---------------------------------------------------------------- adventure

namespace {

// A setting that follows the warp's strength linearly up to a quarter and then more slowly.
double adventureCurve(double a, double slope, double above) {
    return a <= 0.25 ? slope * a : slope * 0.25 + above * (a - 0.25) / 0.75;
}

}  // namespace

void adventureWarp(const WarpPass& pass) {
    const WarpUnit layer(pass.layer);
    WarpInstance copy(pass.warp);
    const double a = pass.warp.amount * 0.01;
    const double limits = pass.warp.limits;
    const WarpPass step{layer,       copy,          pass.toWarp, pass.fromWarp,
                        pass.elements, pass.output, pass.input,  pass.nodePosition,
                        pass.local,  pass.vertexCount};

    copy.style = kWarpFlatten;
    copy.axis = kWarpAxisX;
    copy.amount = adventureCurve(a, -240.0, -15.0);
    flattenWarp(step);

    copy.style = kWarpBendFromCenter;
    copy.axis = kWarpAxisZ;
    copy.limits = 2.5 * limits;
    copy.amount = adventureCurve(a, -52.0, -5.0);
    bendWarp(step, BendPassParams{});

    copy.style = kWarpFlatten;
    copy.axis = kWarpAxisY;
    copy.limits = 0.375 * limits;
    copy.amount = adventureCurve(a, -160.0, -20.0);
    flattenWarp(step);

    rotateWarpSpace({0.0, 0.0, adventureCurve(a, 20.0, -2.0)}, step);
}
