#pragma once
// The value shaping of the noise shaders: a raw noise value becomes the weight that mixes the
// shader's two colours. Black and white points stretch (or, crossed, invert) the range, the value
// is clamped to 0..1, smoothed towards a smooth-step or a stronger contrast curve, and bent by a
// tone curve: a cubic Bezier from (0, 0) to (1, 1) whose inner control points lie on a 45-degree
// line set by the gamma, read as its y polynomial at the value.

#include <array>
#include <cstdint>

struct GammaCurve {
    // Polynomial coefficients (x, y) of A t^3 + B t^2 + C t + D, then the control points.
    std::array<double, 2> A{}, B{}, C{}, D{};
    std::array<std::array<double, 2>, 4> P{};

    // The curve of a gamma in -1..1 (0 leaves every coefficient 0: the curve is not used).
    static GammaCurve make(double gamma);
    double y(double t) const { return ((A[1] * t + B[1]) * t + C[1]) * t + D[1]; }
};

struct NoiseShaping {
    double blackPoint = 0.0;
    double whitePoint = 1.0;
    double pointSmooth = 0.0;
    double gamma = 0.0;
};

// The weight of the raw value t; a value that is not a number gives 0.
double shapeNoiseValue(double t, const NoiseShaping& shaping, const GammaCurve& curve);

// What the two noise shaders share around the shaping:
// The one-axis stretch: v divided by a positive stretch, u by a negative one, 0 none.
void stretchNoisePoint(double stretch, double ua, double va, float& x, float& y);
// Octave and ring counts from a stored number: the whole part, held inside the int range.
int32_t wholeCount(double value);
// A premultiplied mix finished: with grayscale r, g and b become the shader grey value and the
// alpha of the mix is kept; otherwise the mix is unpremultiplied.
void finishNoiseColour(float out[4], bool grayscale);
