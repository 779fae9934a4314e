#include "materials/gradient_geometry.h"

#include <algorithm>
#include <cmath>

#include "materials/gradient.h"

namespace {

constexpr double kTriangleSqrt3 = 1.732050807568877;

void transformGradientPoint(const Matrix4& m, double p[3]) {
    const double x = p[0], y = p[1], z = p[2];
    p[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    p[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    p[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

struct RampParameter {
    double t = 0.0;
    bool outside = false;
};

RampParameter bandOrScale(const GradientGeometry& geo, double v, double scale) {
    RampParameter r;
    if (geo.bandEdges.empty())
        r.t = v * scale;
    else
        r.outside = !geo.bandParameter(v, r.t);
    return r;
}

RampParameter linearParameter(const GradientGeometry& geo, double x, bool keepDirection) {
    const double v = geo.stretchOn ? x * geo.stretch : x;
    RampParameter r;
    const auto& edges = geo.bandEdges;
    if (edges.empty()) {
        r.t = v * geo.linearScale;
    } else if (v >= 0.0) {
        r.outside = !geo.bandParameter(v, r.t);
    } else {
        // Behind the start the bands run backwards from the first edge.
        const double a = -v;
        r.outside = true;
        for (size_t k = 1; k < edges.size(); ++k)
            if (a <= edges[k] - edges[0]) {
                r.t =
                    (1.0 - double(k)) - (a - (edges[k - 1] - edges[0])) * geo.bandInverseWidths[k];
                r.outside = false;
                break;
            }
    }
    if (!keepDirection) r.t = 1.0 - r.t;
    return r;
}

double stretchedRadius(const GradientGeometry& geo, double x, double y) {
    return std::sqrt(x * x + (geo.stretchOn ? geo.stretchSquared : 1.0) * y * y);
}

RampParameter circleParameter(const GradientGeometry& geo, const double p[3]) {
    double r = stretchedRadius(geo, p[0], p[1]);
    if (geo.bandEdges.empty() || geo.asymmetry <= 0.0) return bandOrScale(geo, r, geo.linearScale);
    // Shifted bands: each band is a circle of its own centre.
    for (size_t k = 0; k < geo.bandEdges.size(); ++k) {
        if (r <= geo.bandEdges[k])
            return {k == 0 ? r * geo.bandInverseWidths[0] : double(k), false};
        if (k < geo.bandOffsets.size())
            r = stretchedRadius(geo, p[0] + geo.bandOffsets[k][0], p[1] + geo.bandOffsets[k][1]);
    }
    return {0.0, true};
}

RampParameter triangleParameter(const GradientGeometry& geo, const double p[3]) {
    double q[3] = {p[0], -p[1], p[2]};
    Matrix4 back = geo.toGradient;
    if (back.invert() == 0) transformGradientPoint(back, q);
    const double d = -(geo.stretchOn ? geo.stretch * q[1] : q[1]);
    const double v = maxOfThree(-2.0 * d, d - q[0] * kTriangleSqrt3, q[0] * kTriangleSqrt3 + d);
    RampParameter r = bandOrScale(geo, v, geo.linearScale);
    r.t *= 0.5;
    return r;
}

RampParameter rampParameter(const Gradient& g, const GradientGeometry& geo, const double p[3],
                            bool keepDirection) {
    const double x = p[0], ys = geo.stretchOn ? geo.stretch * p[1] : p[1];
    switch (g.Type) {
        case Gradient::kLinear:
            return linearParameter(geo, x, keepDirection);
        case Gradient::kRadial:
            return bandOrScale(geo, angleOfDirection(x, ys), geo.radialScale);
        case Gradient::kMirrorWrap: {
            double a = angleOfDirection(x, ys);
            if (a > 180.0) a = std::fabs(a - 360.0);
            RampParameter r = bandOrScale(geo, a, geo.radialScale);
            if (!keepDirection) r.t = std::fabs(r.t * 1.999);
            return r;
        }
        case Gradient::kCircle:
            return circleParameter(geo, p);
        case Gradient::kSquare:
            return bandOrScale(geo, std::max(std::fabs(ys), std::fabs(x)), geo.linearScale);
        case Gradient::kTriangle:
            return triangleParameter(geo, p);
        default:
            return {};
    }
}

}  // namespace

double maxOfThree(double a, double b, double c) {
    return std::max(a, std::max(b, c));
}

bool GradientGeometry::bandParameter(double v, double& t) const {
    for (size_t k = 0; k < bandEdges.size(); ++k)
        if (v <= bandEdges[k]) {
            t = k == 0 ? v * bandInverseWidths[0]
                       : (v - bandEdges[k - 1]) * bandInverseWidths[k] + double(k);
            return true;
        }
    return false;
}

void evaluateGradient(const Gradient& g, double point[3], bool wantColour, int edgeMode,
                      const GradientGeometry& geo, float out[4], bool keepDirection) {
    transformGradientPoint(geo.toGradient, point);
    RampParameter r = rampParameter(g, geo, point, keepDirection);
    if (r.outside) {
        if (wantColour) out[0] = out[1] = out[2] = 0.0f;
        out[3] = 0.0f;
        return;
    }
    if (geo.flip) r.t = 1.0 - r.t;
    if (wantColour)
        g.evaluateFloat(r.t, out, geo.shift, edgeMode);
    else
        g.evaluateOpacity(r.t, out[3], geo.shift, edgeMode);
}

float* evaluateGradientShader(float out[4], const Gradient& g, double point[3], bool wantColour) {
    // The default layout, made once: a read-only table shared by every shaded sample.
    static const GradientGeometry kDefaultGeometry;
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    evaluateGradient(g, point, wantColour, Gradient::kEdgeRepeat, kDefaultGeometry, out, false);
    return out;
}
