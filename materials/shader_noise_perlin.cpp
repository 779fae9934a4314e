#include "materials/shader_noise_perlin.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "materials/noise_shader_fields.h"
#include "materials/pixel_compositing.h"

namespace {

constexpr const char* kPerlinTypeNames[] = {"Cloud", "Marble", "Lava"};
constexpr double kMarblePi = 3.14159265358979323846;

bool sameColour(const ColorF& a, const ColorF& b) {
    return rgbaNearlyEqual(a.data(), b.data());
}

PerlinNoiseParams perlinPreset(const char* name, int type, double size, double complexity,
                               double stretch, double gamma, double black, double white,
                               double narrow, double stripes, uint32_t seed) {
    PerlinNoiseParams p;
    p.name = name;
    p.Type = type;
    p.Size = size;
    p.Complexity = complexity;
    p.Stretch = stretch;
    p.Gamma = gamma;
    p.BlackPoint = black;
    p.WhitePoint = white;
    p.Narrow = narrow;
    p.NumStripes = stripes;
    p.Seed = seed;
    return p;
}

}  // namespace

const std::vector<PerlinNoiseParams>& ShaderNoisePerlin::presets() {
    using P = PerlinNoiseParams;
    static const std::vector<PerlinNoiseParams> table = [] {
        std::vector<PerlinNoiseParams> t = {
            perlinPreset("Anxiety", P::kCloud, 19, 5, 6.7, 0, 0.49, 0.51, 1, 5, 52),
            perlinPreset("Camo", P::kCloud, 6.8, 1, 1, 0, 0.52, 0.53, 1, 5, 57),
            perlinPreset("Cloud Cover", P::kCloud, 5, 5, 1, 0, 0, 1, 1, 5, 50),
            perlinPreset("Clouds", P::kCloud, 5, 5, 1, 0, 0.49, 0.76, 1, 5, 50),
            perlinPreset("Clouds-Sparse", P::kCloud, 5, 5, 1, 0, 0.58, 0.76, 1, 5, 72),
            perlinPreset("Dense Brushing", P::kCloud, 16.8, 6, 21.1, 0.23, 0, 1, 1, 5, 50),
            perlinPreset("Drips", P::kLava, 25.7, 1, 13.3, 0, 0.67, 0.71, 1, 5, 47),
            perlinPreset("Erosion", P::kCloud, 5, 5, 1, 0, 0.49, 0.51, 1, 5, 50),
            perlinPreset("Flames", P::kMarble, 14.5, 1, 0, 0.7, 0, 1, 1, 3, 49),
            perlinPreset("Fluffy", P::kLava, 5, 5, 1, 0, 0, 1, 1, 5, 50),
            perlinPreset("Grainy", P::kCloud, 92.5, 1, 1, 0, 0.37, 0.71, 1, 5, 48),
            perlinPreset("Marble Veins", P::kLava, 6.3, 2, -4.4, 0.56, 0.33, 0.63, 1, 5, 62),
            perlinPreset("Random Dots", P::kLava, 16.8, 1, 0, 0, 0.67, 0.71, 1, 5, 50),
            perlinPreset("Scratches", P::kCloud, 68.1, 4, -22.2, 0.39, 0.77, 0.63, 1, 5, 54),
            perlinPreset("Sparse Speckles", P::kCloud, 53.4, 5, 1.1, -0.32, 1, 0.75, 1, 5, 50),
            perlinPreset("Speckles", P::kCloud, 118.9, 5, 1.1, 0.03, 1, 0.61, 1, 5, 50),
            perlinPreset("Streaks-Smooth", P::kCloud, 5.7, 5, 100, 0.18, 0, 1, 1, 5, 50),
            perlinPreset("Streaks-Sparse", P::kCloud, 16.8, 6, 21.1, 0.69, 0.31, 0.38, 1, 5, 38),
            perlinPreset("Torn", P::kMarble, 4.1, 5, 1, 0, 0.52, 0.85, 0.64, 10, 50),
            perlinPreset("Torn Frosting", P::kMarble, 5, 5, 1, 0, 0, 1, 1, 5, 50),
        };
        // Flames alone is not black to white.
        t[8].color1 = t[8].color1Premultiplied = {0.72549f, 0.0f, 0.05098f, 1.0f};
        t[8].color2 = t[8].color2Premultiplied = {0.976471f, 0.901961f, 0.0f, 1.0f};
        return t;
    }();
    return table;
}

const char* ShaderNoisePerlin::typeName(int type) {
    return type >= 1 && type <= 3 ? kPerlinTypeNames[type - 1] : kPerlinTypeNames[0];
}

int ShaderNoisePerlin::typeFromName(const char* name) {
    for (int i = 0; i < 3; ++i)
        if (name && std::strcmp(name, kPerlinTypeNames[i]) == 0) return i + 1;
    return PerlinNoiseParams::kCloud;
}

ShaderNoisePerlin::ShaderNoisePerlin() : Shader(kKindNoisePerlin) {
    registerOncePerClass(this, &ShaderNoisePerlin::registerCommands);
    resetToDefaults();
}

void ShaderNoisePerlin::registerCommands() {
    using P = PerlinNoiseParams;
    using namespace noisefields;
    Shader::registerCommands();
    registerNamed<&P::Type, &ShaderNoisePerlin::typeFromName, &ShaderNoisePerlin::typeName>(this,
                                                                                            "Type");
    registerColor<&P::color1, &P::color1Premultiplied>(this, "Color1");
    registerColor<&P::color2, &P::color2Premultiplied>(this, "Color2");
    registerParam<&P::Size>(this, "Size");
    registerParam<&P::Complexity>(this, "Complexity");
    registerParam<&P::Persistence>(this, "Persistence");
    registerParam<&P::Stretch>(this, "Stretch");
    registerParam<&P::Narrow>(this, "Narrow");
    registerParam<&P::BlackPoint>(this, "BlackPoint");
    registerParam<&P::WhitePoint>(this, "WhitePoint");
    registerPointSmooth(this, "PointSmooth");
    registerParam<&P::Gamma>(this, "Gamma");
    registerParam<&P::NumStripes>(this, "NumStripes");
    registerParam<&P::Seed>(this, "Seed");
}

int ShaderNoisePerlin::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void ShaderNoisePerlin::rebuild() {
    p_.color1Premultiplied = p_.color1;
    p_.color2Premultiplied = p_.color2;
    premultiply(p_.color1Premultiplied.data());
    premultiply(p_.color2Premultiplied.data());
    // The sum type is the look's code: Cloud sums signed octaves, Marble and Lava absolute ones.
    noise_ = PerlinNoise(p_.Type, wholeCount(p_.Complexity), float(p_.Size), 1.0f,
                         float(p_.Persistence), p_.Seed);
    if (p_.Gamma != 0.0) gammaCurve_ = GammaCurve::make(p_.Gamma);
}

void ShaderNoisePerlin::resetToDefaults() {
    setKind(kKindNoisePerlin);
    p_ = PerlinNoiseParams();
    gammaCurve_ = GammaCurve();
    rebuild();
}

void ShaderNoisePerlin::applyPreset(const PerlinNoiseParams& preset) {
    const std::string name = p_.name;
    p_ = preset;
    p_.name = name;
    rebuild();
}

Shader& ShaderNoisePerlin::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* n = dynamic_cast<const ShaderNoisePerlin*>(&other)) {
        p_ = n->p_;
        rebuild();
    }
    return *this;
}

bool ShaderNoisePerlin::isEqual(const Shader& other) const {
    const auto* n = dynamic_cast<const ShaderNoisePerlin*>(&other);
    if (!n || !Shader::isEqual(other)) return false;
    const PerlinNoiseParams& a = p_;
    const PerlinNoiseParams& b = n->p_;
    return a.Type == b.Type && sameColour(a.color1, b.color1) && sameColour(a.color2, b.color2) &&
           a.Size == b.Size && a.Complexity == b.Complexity && a.Persistence == b.Persistence &&
           a.Stretch == b.Stretch && a.Narrow == b.Narrow && a.Gamma == b.Gamma &&
           a.BlackPoint == b.BlackPoint && a.WhitePoint == b.WhitePoint &&
           a.PointSmooth == b.PointSmooth && a.NumStripes == b.NumStripes && a.Seed == b.Seed;
}

std::unique_ptr<Shader> ShaderNoisePerlin::clone() const {
    auto copy = std::make_unique<ShaderNoisePerlin>();
    copy->assign(*this);
    return copy;
}

bool ShaderNoisePerlin::hasTransparency() const {
    return p_.color1[3] < 1.0f || p_.color2[3] < 1.0f;
}

void ShaderNoisePerlin::marbleStripes(float out[4], double ua, double w) const {
    // Stripe centres (whole m) take the second colour, fading to the first at Narrow / 2; the
    // noise bends the stripes, which run along v.
    const double S = std::sin(2 * kMarblePi * (ua + 2 * w - 1));
    const double m = S * p_.Narrow * 0.25 + std::trunc(p_.NumStripes) * ua;
    const double i = std::trunc(m);
    const double f = m - i;
    const double h = p_.Narrow * 0.5;
    double q;
    if (f < h) {
        q = f / h;
    } else if ((i + 1) - m < h) {
        q = (m - i - 1) / h;
    } else {
        for (int k = 0; k < 4; ++k)
            out[k] = p_.color1Premultiplied[k];
        return;
    }
    const float* c1 = p_.color1Premultiplied.data();
    if (q > -100)
        lerpColor(c1, out, p_.color2Premultiplied.data(),
                  float(std::fabs(std::cos(q * kMarblePi / 2))));
    else
        for (int k = 0; k < 4; ++k)
            out[k] = c1[k];
}

void ShaderNoisePerlin::evaluate(float out[4], bool grayscale, double ua, double va, double, double,
                                 double, bool, int, int) const {
    float point[2];
    stretchNoisePoint(p_.Stretch, ua, va, point[0], point[1]);
    const float n = noise_.fractal2(point);
    const double t = (double(n) + 1.0) * 0.5;
    const NoiseShaping shaping{p_.BlackPoint, p_.WhitePoint, p_.PointSmooth, p_.Gamma};
    const double w = shapeNoiseValue(t, shaping, gammaCurve_);
    if (p_.Type == PerlinNoiseParams::kMarble)
        marbleStripes(out, ua, w);
    else
        lerpColor(p_.color1Premultiplied.data(), out, p_.color2Premultiplied.data(), float(w));
    finishNoiseColour(out, grayscale);
}
