#include "materials/gradient_preview_layout.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "materials/gradient_unit.h"

namespace {

constexpr double kRadiansPerDegree = 0.01745329278;

double reduceDegrees(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

// Settings that are not numbers fall back to the unit's defaults so the picture stays finite.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool isRadialType(int type) {
    return type == Gradient::kRadial || type == Gradient::kMirrorWrap;
}

// Band growth: at least two bands, then until the bands shrink below a pixel (ratio below 1) or
// reach the limit.
bool wantsAnotherBand(size_t count, double ratio, double width, double edge, double limit) {
    if (count < 2) return true;
    return ratio < 1.0 ? width > 1.0 : edge < limit;
}

// A safety cap: a ratio a hair above 1 or below 1 would otherwise build millions of bands.
constexpr size_t kMaxBands = 4096;

void appendBand(GradientGeometry& geo, double width, double edge) {
    geo.bandWidths.push_back(width);
    geo.bandInverseWidths.push_back(width != 0.0 ? 1.0 / width : 0.0);
    geo.bandEdges.push_back(edge);
}

struct BandSettings {
    double firstWidth, ratio, asymmetry, limit;
    Vector2 start;
};

void buildDistanceBands(GradientGeometry& geo, const BandSettings& b) {
    const Vector2 dir = geo.asymmetryDirection;
    double w = b.firstWidth, e = b.firstWidth;
    Vector2 o{dir[0] * w * b.asymmetry * b.ratio, dir[1] * w * b.asymmetry * b.ratio};
    for (;;) {
        appendBand(geo, w, e);
        geo.bandOffsets.push_back(o);
        geo.bandCentres.push_back({b.start[0] + o[0], b.start[1] + o[1]});
        if (geo.bandEdges.size() >= kMaxBands ||
            !wantsAnotherBand(geo.bandEdges.size(), b.ratio, w, e, b.limit))
            break;
        w *= b.ratio;
        e += w;
        o = {o[0] + dir[0] * b.asymmetry * w * b.ratio, o[1] + dir[1] * b.asymmetry * w * b.ratio};
    }
}

void buildAngleBands(GradientGeometry& geo, double angle, double ratio) {
    double w = std::fabs(angle), e = w;
    for (;;) {
        appendBand(geo, w, e);
        if (geo.bandEdges.size() >= kMaxBands ||
            !wantsAnotherBand(geo.bandEdges.size(), ratio, w, e, 360.0))
            break;
        w *= ratio;
        e += w;
    }
}

// How far the start lies outside the picture on either axis.
double startOverhang(const Vector2& start, int width, int height) {
    const double dx = std::max({0.0, -start[0], start[0] - width});
    const double dy = std::max({0.0, -start[1], start[1] - height});
    return std::max(dx, dy);
}

void setScales(GradientGeometry& geo, const GradientUnit& u) {
    double a = finiteOr(u.Angle, 360.0);
    if (a <= 360.0 && a != 0.0) {
        const double n = 360.0 / a;
        if (n == std::floor(n)) a += 0.001;  // whole divisions of the circle would land on edges
    }
    geo.angle = a;
    geo.radialScale = a == 0.0 ? 1.0 : 1.0 / std::fabs(a);
    const double s = finiteOr(u.Stretch, 100.0) * 0.01;
    geo.stretchOn = std::fabs(s) > 0.001 && std::fabs(1.0 - s) > 0.0001;
    geo.stretch = std::fabs(s) > 0.001 ? 1.0 / s : 1.0;
    geo.stretchSquared = geo.stretch * geo.stretch;
    const double size = finiteOr(u.Size, 100.0);
    geo.baseWidth = size == 0.0 ? 0.001 : size;
    geo.linearScale = 1.0 / geo.baseWidth;
    geo.shift = finiteOr(u.Shift, 0.0) * 0.01;
    geo.flip = u.Flip;
}

}  // namespace

Matrix4 makeQuarterTurnRotation(double degrees) {
    Matrix4 m;
    if (std::fabs(degrees) < 0.001) return m;
    const auto near = [degrees](double q) { return std::fabs(degrees - q) < 0.001; };
    if (near(90.0)) {
        m[0] = 0, m[1] = -1, m[4] = 1, m[5] = 0;
    } else if (near(180.0)) {
        m[0] = -1, m[5] = -1;
    } else if (near(270.0)) {
        m[0] = 0, m[1] = 1, m[4] = -1, m[5] = 0;
    } else {
        m = makeAxisAngleMatrix(Vector3{0.0, 0.0, 1.0}, -degrees * kRadiansPerDegree);
    }
    return m;
}

GradientPreviewLayout makeGradientPreviewLayout(const GradientUnit& unit, int width, int height,
                                                const Vector2& start) {
    GradientPreviewLayout layout;
    GradientGeometry& geo = layout.geometry;
    const int type = unit.gradient().Type;
    double r = reduceDegrees(unit.Rotation);
    if (type == Gradient::kLinear) r = reduceDegrees(r - 90.0);
    geo.rotation = r;
    setScales(geo, unit);
    layout.edgeMode = unit.OuterEdges;
    const double q = finiteOr(unit.ScaleRepeats, 100.0) * 0.01;
    const double m = finiteOr(unit.AsymAmount, 0.0) * 0.01;
    const bool repeats =
        layout.edgeMode == GradientUnit::kRepeat || layout.edgeMode == GradientUnit::kMirror;
    if (m > 0.0 || (q != 1.0 && repeats)) {
        if (m > 0.0) {
            const double turn = (reduceDegrees(unit.AsymDirection) - r) * kRadiansPerDegree;
            geo.asymmetry = m;
            geo.asymmetryDirection = {-std::sin(turn), std::cos(turn)};
        }
        if (isRadialType(type)) {
            buildAngleBands(geo, geo.angle, q);
        } else {
            const double limit =
                4.0 * std::max(width, height) + startOverhang(start, width, height);
            buildDistanceBands(geo, {geo.baseWidth, q, m, limit, start});
        }
    }
    geo.toGradient = makeQuarterTurnRotation(isRadialType(type) ? reduceDegrees(r + 180.0) : r);
    return layout;
}
