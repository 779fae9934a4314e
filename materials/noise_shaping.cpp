#include "materials/noise_shaping.h"

#include <cmath>

#include "materials/pixel_compositing.h"
#include "materials/shader.h"

namespace {

// The thirds of the control points, as the stored curves were made.
constexpr double kOneThird = 0.333333333;
constexpr double kTwoThirds = 0.666666667;

double smoothStep(double x) {
    return 3 * x * x - 2 * x * x * x;
}

// A stronger S than the smooth-step: flat near both ends.
double contrastCurve(double t) {
    if (t < 0.5) return 1.75 * smoothStep(std::pow(t, 1.5));
    return 1.0 - 1.75 * smoothStep(std::pow(1.0 - t, 1.5));
}

}  // namespace

GammaCurve GammaCurve::make(double g) {
    GammaCurve c;
    if (g == 0.0) return c;
    c.P[3] = {1.0, 1.0};
    if (g > 0.0) {
        // On the line from (0, g) towards (1 - g, 1): the curve bows towards the second colour.
        c.P[1] = {(1 - g) * kOneThird, g + (1 - g) * kOneThird};
        c.P[2] = {(1 - g) * kTwoThirds, g + (1 - g) * kTwoThirds};
    } else {
        const double h = -g;
        c.P[1] = {h + (1 - h) * kOneThird, (1 - h) * kOneThird};
        c.P[2] = {h + (1 - h) * kTwoThirds, (1 - h) * kTwoThirds};
    }
    for (int k = 0; k < 2; ++k) {
        c.C[k] = 3 * (c.P[1][k] - c.P[0][k]);
        c.B[k] = 3 * (c.P[2][k] - c.P[1][k]) - c.C[k];
        c.A[k] = c.P[3][k] - c.P[0][k] - c.C[k] - c.B[k];
        c.D[k] = c.P[0][k];
    }
    return c;
}

double shapeNoiseValue(double t, const NoiseShaping& s, const GammaCurve& curve) {
    if (std::isnan(t)) return 0.0;
    if (s.blackPoint > 0.0 || s.whitePoint < 1.0) {
        double d = s.whitePoint - s.blackPoint;
        if (std::fabs(d) < 1e-5) d = 1e-5;
        t = (t - s.blackPoint) / d;
        if (std::isnan(t)) return 0.0;
    }
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    const double p = s.pointSmooth;
    if (p > 0.0 && p <= 0.5) {
        const double k = 2 * p;
        t = smoothStep(t) * k + (1 - k) * t;
    } else if (p > 0.5) {
        const double k = 2 * (p - 0.5);
        t = (1 - k) * smoothStep(t) + k * contrastCurve(t);
    }
    if (s.gamma != 0.0) t = curve.y(t);
    return std::isfinite(t) ? t : 0.0;
}

void stretchNoisePoint(double stretch, double ua, double va, float& x, float& y) {
    x = float(stretch < 0.0 ? ua / stretch : ua);
    y = float(stretch > 0.0 ? va / stretch : va);
}

int32_t wholeCount(double value) {
    if (!(value > -2.0e9)) return 0;
    return value < 2.0e9 ? int32_t(value) : int32_t(2000000000);
}

void finishNoiseColour(float out[4], bool grayscale) {
    if (grayscale) {
        out[0] = out[1] = out[2] = float(shaderGrey(out));
        return;
    }
    unpremultiply(out);
}
