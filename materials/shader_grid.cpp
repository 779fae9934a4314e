#include "materials/shader_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/pixel_compositing.h"

namespace {

constexpr const char* kGridStyleNames[] = {"GridPaper", "RadialCircles", "RadialSquares",
                                       "RadialTriangles"};
constexpr double kDegreesPerRadian = 57.2957786667;
constexpr double kSqrt3 = 1.732050807568877;

struct Box {
    double x0, y0, x1, y1;
};

// The corners turned by the angle (degrees, counter-clockwise), x first scaled by r and back.
Box rotatedBounds(const Box& b, double degrees, double r) {
    const double a = degrees * 3.1415927 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    Box out{1e300, 1e300, -1e300, -1e300};
    const double xs[4] = {b.x0, b.x1, b.x0, b.x1};
    const double ys[4] = {b.y0, b.y1, b.y1, b.y0};
    for (int i = 0; i < 4; ++i) {
        const double x = xs[i] * r, y = ys[i];
        const double xr = (x * c - y * s) / r, yr = x * s + y * c;
        out.x0 = std::min(out.x0, xr);
        out.x1 = std::max(out.x1, xr);
        out.y0 = std::min(out.y0, yr);
        out.y1 = std::max(out.y1, yr);
    }
    return out;
}

void order(Box& b) {
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
}

// Degrees from +y towards +x, 0..360.
double angleOf(double x, double y) {
    const double len = std::sqrt(x * x + y * y);
    const double dx = len > 0.0 ? x / len : 0.0;
    const double c = std::clamp(len > 0.0 ? y / len : 0.0, -1.0, 1.0);
    const double a = std::min(std::acos(c) * kDegreesPerRadian, 180.0);
    return dx >= 0.0 ? a : 360.0 - a;
}

double ringRadius(int style, double x, double y) {
    switch (style) {
        case ShaderGrid::kRadialCircles:
            return x * x + y * y;
        case ShaderGrid::kRadialSquares:
            return std::max(std::fabs(x), std::fabs(y));
        default:
            return 0.5 * std::max({-2.0 * y, y - kSqrt3 * x, y + kSqrt3 * x});
    }
}

GridPreset preset(const char* name, int style, bool hv, ColorF hc, double hw, double hs,
                  double hshift, bool vv, ColorF vc, double vw, double vs, double rotation,
                  ColorF fill) {
    GridPreset p;
    p.presetName = name;
    p.style = style;
    p.hVisible = hv;
    p.hColor = hc;
    p.hWidth = hw;
    p.hLineSpacing = hs;
    p.hShift = hshift;
    p.vVisible = vv;
    p.vColor = vc;
    p.vWidth = vw;
    p.vLineSpacing = vs;
    p.lineRotation = rotation;
    p.fillColor = fill;
    return p;
}

bool colorsEqual(const ColorF& a, const ColorF& b) {
    return rgbaNearlyEqual(a.data(), b.data());
}

}  // namespace

const std::vector<GridPreset>& ShaderGrid::presets() {
    static const std::vector<GridPreset> table = [] {
        const ColorF black{0, 0, 0, 1}, white{1, 1, 1, 1}, blue{0.2f, 0.2f, 0.62f, 1},
            red{1, 0, 0, 1};
        return std::vector<GridPreset>{
            preset("Default", kGridPaper, true, blue, 2, 10, 0, true, blue, 2, 10, 0,
                   {0.5f, 0.5f, 1, 1}),
            preset("Pin Stripes", kGridPaper, false, white, 1, 10, 0, true, white, 1, 10, 0,
                   {0.4f, 0.4f, 0.4f, 1}),
            preset("Dashed Squares", kRadialSquares, true, black, 9, 10, 0, true, black, 2, 20, 45,
                   white),
            preset("Dots", kGridPaper, true, white, 9, 10, 0, true, white, 9, 10, 0, black),
            preset("Target", kRadialCircles, true, red, 12, 24, 0, false, red, 12, 24, 0, white),
            preset("Circles", kRadialCircles, true, black, 1.44, 11.5, -20, false, black, 1.22, 18,
                   0, white),
            preset("Cross Hair", kRadialSquares, true, white, 6.9, 17.6, -35, true, black, 1.22, 45,
                   0, white),
            preset("Sub Sight", kRadialSquares, true, black, 1.44, 17.6, 0, true, black, 1.22, 90, 0,
                   white),
            preset("Tetra Grid", kRadialTriangles, true, black, 1.5, 18.1, 0, true, black, 1.22, 60,
                   0, white),
            preset("Two By Four", kGridPaper, true, black, 1, 10, 0, true, black, 1, 20, 0, white),
            preset("Web", kRadialCircles, true, black, 1.44, 11.5, -20, true, black, 1.22, 18, 0,
                   white),
        };
    }();
    return table;
}

const char* ShaderGrid::styleName(int style) {
    return style >= kGridPaper && style <= kRadialTriangles ? kGridStyleNames[style - 1]
                                                            : kGridStyleNames[0];
}

int ShaderGrid::styleFromName(const char* name) {
    for (int i = 0; i < 4; ++i)
        if (name && std::strcmp(name, kGridStyleNames[i]) == 0) return i + 1;
    return kGridPaper;
}

ShaderGrid::ShaderGrid() : Shader(kKindGrid) {
    presets();
    registerOncePerClass(this, &ShaderGrid::registerCommands);
}

namespace {

// The grid's fields live in its GridPreset record: one reader and writer per field of it.
template <auto Field>
int readGridField(CommandIO& io, ShaderGrid& grid) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(grid.settings().*Field)>, bool>)
        return readFlag(io, grid.settings().*Field);
    else
        return readField(io, grid.settings().*Field);
}

template <auto Field>
int writeGridField(CommandIO& io, ShaderGrid& grid, const char* keyword) {
    const auto& value = grid.settings().*Field;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>)
        return writeField(io, keyword, value ? 1 : 0);
    else
        return writeField(io, keyword, value);
}

template <auto Field>
void registerGridField(ShaderGrid* grid, const char* keyword) {
    registerCommand(grid, keyword, &readGridField<Field>, &writeGridField<Field>);
}

}  // namespace

void ShaderGrid::registerCommands() {
    Shader::registerCommands();
    registerCommand(this, "Style", &ShaderGrid::readStyle, &ShaderGrid::writeStyle);
    registerGridField<&GridPreset::hVisible>(this, "HVisible");
    registerGridField<&GridPreset::hColor>(this, "HColor");
    registerGridField<&GridPreset::hWidth>(this, "HWidth");
    registerGridField<&GridPreset::hLineSpacing>(this, "HLineSpacing");
    registerGridField<&GridPreset::hCenter>(this, "HCenter");
    registerGridField<&GridPreset::hShift>(this, "HShift");
    registerGridField<&GridPreset::vVisible>(this, "VVisible");
    registerGridField<&GridPreset::vColor>(this, "VColor");
    registerGridField<&GridPreset::vWidth>(this, "VWidth");
    registerGridField<&GridPreset::vLineSpacing>(this, "VLineSpacing");
    registerGridField<&GridPreset::vCenter>(this, "VCenter");
    registerGridField<&GridPreset::vShift>(this, "VShift");
    registerGridField<&GridPreset::fillColor>(this, "FillColor");
    registerGridField<&GridPreset::lineRotation>(this, "LineRotation");
}

int ShaderGrid::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ShaderGrid::readStyle(CommandIO& io, ShaderGrid& shader) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    shader.p_.style = styleFromName(name);
    return 0;
}

int ShaderGrid::writeStyle(CommandIO& io, ShaderGrid& shader, const char* keyword) {
    return writeField(io, keyword, styleName(shader.p_.style));
}

void ShaderGrid::resetToDefaults() {
    setKind(kKindGrid);
    p_ = GridPreset{};
}

void ShaderGrid::applyPreset(const GridPreset& preset) {
    const std::string name = p_.presetName;
    p_ = preset;
    p_.presetName = name;
}

Shader& ShaderGrid::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* grid = dynamic_cast<const ShaderGrid*>(&other)) p_ = grid->p_;
    return *this;
}

bool ShaderGrid::equalsSettings(const Shader& other) const {
    const auto* g = dynamic_cast<const ShaderGrid*>(&other);
    if (!g || !equalsBase(other)) return false;
    const GridPreset& a = p_;
    const GridPreset& b = g->p_;
    return a.tileWidth == b.tileWidth && a.tileHeight == b.tileHeight && a.style == b.style &&
           a.hVisible == b.hVisible && colorsEqual(a.hColor, b.hColor) && a.hWidth == b.hWidth &&
           a.hLineSpacing == b.hLineSpacing && a.hCenter == b.hCenter && a.hShift == b.hShift &&
           a.vVisible == b.vVisible && colorsEqual(a.vColor, b.vColor) && a.vWidth == b.vWidth &&
           a.vLineSpacing == b.vLineSpacing && a.vCenter == b.vCenter && a.vShift == b.vShift &&
           a.lineRotation == b.lineRotation && colorsEqual(a.fillColor, b.fillColor);
}

std::unique_ptr<Shader> ShaderGrid::clone() const {
    auto copy = std::make_unique<ShaderGrid>();
    copy->assign(*this);
    return copy;
}

bool ShaderGrid::hasTransparency() const {
    return p_.hColor[3] < 1.0f || p_.vColor[3] < 1.0f || p_.fillColor[3] < 1.0f;
}

void ShaderGrid::reducePeriodic(double& lo, double& hi) {
    const double p = std::trunc(lo), q = std::trunc(hi);
    lo -= p;
    hi -= q;
    if (p < q) hi += 1.0;
    if (lo < 0.0 && hi < 0.0) {
        lo += 1.0;
        hi += 1.0;
    }
    if (lo > 0.5) {
        if (hi > 0.5) {
            lo -= 1.0;
            hi -= 1.0;
        }
        if (lo > 0.5 && hi < 0.5) lo -= 1.0;
    }
}

double ShaderGrid::lineCoverage(double lo, double hi, double h) {
    if (lo >= h || hi <= -h) return 0.0;
    if (-h <= lo && hi <= h) return 1.0;
    if (lo < -h) return hi >= h ? 2.0 * h / (hi - lo) : (hi + h) / (hi - lo);
    return (h - lo) / (hi - lo);
}

namespace {

// The covered length of [0, x] for lines of half width h (0 < h < 0.5) at every whole number.
double coveredLength(double whole, double fraction, double h) {
    return whole * 2.0 * h + std::min(fraction, h) + std::max(0.0, fraction - (1.0 - h));
}

}  // namespace

double ShaderGrid::periodicCoverage(double lo, double hi, double h) {
    const double span = hi - lo;
    // A point (and a range that is not a finite number of periods) looks at the nearest line.
    if (!(span > 0.0) || !std::isfinite(span)) {
        reducePeriodic(lo, hi);
        return lineCoverage(lo, hi, h);
    }
    if (!(h > 0.0)) return 0.0;
    if (h >= 0.5) return 1.0;
    const double wholeLo = std::floor(lo), wholeHi = std::floor(hi);
    const double covered = coveredLength(wholeHi - wholeLo, hi - wholeHi, h) -
                           coveredLength(0.0, lo - wholeLo, h);
    return std::clamp(covered / span, 0.0, 1.0);
}

void ShaderGrid::coverage(double ua, double va, double ub, double vb, double& cH,
                          double& cV) const {
    const GridPreset& p = p_;
    const double W = p.tileWidth, H = p.tileHeight;
    const bool grid = p.style == kGridPaper;
    const double A = grid ? p.vLineSpacing / W : p.hLineSpacing / W;
    const double B = grid ? p.hLineSpacing / H : p.vLineSpacing;
    const double wH = p.hWidth / W, wV = p.vWidth / W;
    const double iA = A == 0.0 ? 1.0 : 1.0 / A;
    const double iB = B == 0.0 ? 1.0 : 1.0 / B;
    Box b;
    if (grid) {
        const double cu = p.hCenter / 100.0 + 0.5, cv = p.vCenter / 100.0 + 0.5;
        b = {(ua - cu) * iA, (va - cv) * iB, (ub - cu) * iA, (vb - cv) * iB};
        if (p.lineRotation != 0.0) b = rotatedBounds(b, p.lineRotation, (iB * W / H) / iA);
    } else {
        const double cu = p.vCenter / 100.0 + 0.5, cv = p.hCenter / 100.0 + 0.5;
        b = {(ua - cu) * iA, (va - cv) * iA * H / W, (ub - cu) * iA, (vb - cv) * iA * H / W};
        if (p.lineRotation != 0.0 || p.vShift != 0.0)
            b = rotatedBounds(b, p.vShift / 100.0 * B + p.lineRotation, 1.0);
    }
    order(b);

    if (grid) {
        const double vShift = p.vShift / 100.0, hShift = p.hShift / 100.0;
        cV = periodicCoverage(b.x0 - vShift, b.x1 - vShift, wV / 2.0 * iA);
        cH = periodicCoverage(b.y0 - hShift, b.y1 - hShift, wH / 2.0 * iB * W / H);
        return;
    }

    // Rings.
    double r0, r1;
    if (p.style == kRadialSquares) {
        const double a = ringRadius(p.style, b.x0, b.y0), c = ringRadius(p.style, b.x1, b.y1);
        r0 = std::min(a, c);
        r1 = std::max(a, c);
    } else {
        const double xs[4] = {b.x0, b.x1, b.x0, b.x1}, ys[4] = {b.y0, b.y1, b.y1, b.y0};
        r0 = 1e300;
        r1 = -1e300;
        for (int i = 0; i < 4; ++i) {
            const double r = ringRadius(p.style, xs[i], ys[i]);
            r0 = std::min(r0, r);
            r1 = std::max(r1, r);
        }
        if (p.style == kRadialCircles) {
            r0 = std::sqrt(r0);
            r1 = std::sqrt(r1);
        }
    }
    r0 -= p.hShift / 100.0;
    r1 -= p.hShift / 100.0;
    cH = periodicCoverage(r0, r1, wH / 2.0 * iA);

    // Spokes: the nearest one turned onto +y.
    const double hV = wV / 2.0;
    const double cx = 0.5 * (b.x0 + b.x1), cy = 0.5 * (b.y0 + b.y1);
    double k = 0.0;
    if (B != 0.0) {
        const double t = angleOf(cx, cy) / B;
        k = std::trunc(t);
        if (t - k > 0.5) k += 1.0;
    }
    const Box turned = rotatedBounds(b, k * B, 1.0);
    cV = lineCoverage(turned.x0 * A, turned.x1 * A, hV);
    if (b.x1 * A >= -hV && b.x0 < 0.0 && cy >= 0.0)
        cV = std::max(cV, lineCoverage(b.x0 * A, b.x1 * A, hV));
}

void ShaderGrid::evaluate(float out[4], bool grayscale, double ua, double va, double ub,
                          double vb, double, bool, int, int) const {
    const GridPreset& p = p_;
    if (p.tileWidth <= 0.0 || p.tileHeight <= 0.0) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return;
    }
    double cH = 0.0, cV = 0.0;
    coverage(ua, va, ub, vb, cH, cV);
    float result[4];
    float line[4];
    double c = 0.0;
    float h[4] = {p.hColor[0], p.hColor[1], p.hColor[2], float(p.hColor[3] * cH)};
    float v[4] = {p.vColor[0], p.vColor[1], p.vColor[2], float(p.vColor[3] * cV)};
    bool lines = true;
    if (p.hVisible && p.vVisible) {
        std::memcpy(line, h, sizeof line);
        compositeBehindStraight(line, v);
        c = cH + (1.0 - cH) * cV;
    } else if (p.hVisible) {
        std::memcpy(line, h, sizeof line);
        c = cH;
    } else if (p.vVisible) {
        std::memcpy(line, v, sizeof line);
        c = cV;
    } else {
        lines = false;
    }
    if (!lines) {
        std::memcpy(result, p.fillColor.data(), sizeof result);
    } else if (p.fillColor[3] > 0.0001f && c < 1.0) {
        const float fill[4] = {p.fillColor[0], p.fillColor[1], p.fillColor[2],
                               float(p.fillColor[3] * (1.0 - c))};
        const float lineAlpha = line[3];
        std::memcpy(result, line, sizeof result);
        compositeBehindStraight(result, fill);
        result[3] = lineAlpha + fill[3];
    } else {
        std::memcpy(result, line, sizeof result);
    }
    if (grayscale) {
        const bool translucent = hasTransparency();
        const float g = translucent ? result[3] : float(shaderGrey(result));
        out[0] = out[1] = out[2] = out[3] = g;
        return;
    }
    std::memcpy(out, result, sizeof result);
}
