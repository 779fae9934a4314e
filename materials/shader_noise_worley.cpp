#include "materials/shader_noise_worley.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "materials/noise_shader_fields.h"
#include "materials/pixel_compositing.h"

namespace {

constexpr const char* kCellTypeNames[] = {"Soft", "Hard", "Rings", "Flat"};
// The Minkowski metric is written "Minkovsky" in the files.
constexpr const char* kMethodNames[] = {"Euclidean", "Manhattan", "Chebyshev", "Minkovsky"};

int codeFromNames(const char* const (&names)[4], const char* name) {
    for (int i = 0; i < 4; ++i)
        if (name && std::strcmp(name, names[i]) == 0) return i + 1;
    return 1;
}

const char* nameFromCode(const char* const (&names)[4], int code) {
    return code >= 1 && code <= 4 ? names[code - 1] : names[0];
}

WorleyNoiseParams worleyPreset(const char* name, int type, int method, ColorF c1, ColorF c2,
                               double size, double gamma, double black, double white, int32_t rings,
                               double exponent, uint32_t seed) {
    WorleyNoiseParams p;
    p.name = name;
    p.Type = type;
    p.Method = method;
    p.color1 = p.color1Premultiplied = c1;
    p.color2 = p.color2Premultiplied = c2;
    p.Size = size;
    p.Gamma = gamma;
    p.BlackPoint = black;
    p.WhitePoint = white;
    p.RingComplexity = rings;
    p.Exponent = exponent;
    p.Seed = seed;
    return p;
}

}  // namespace

const std::vector<WorleyNoiseParams>& ShaderNoiseWorley::presets() {
    using W = WorleyNoise;
    static const std::vector<WorleyNoiseParams> table = [] {
        const ColorF black{0, 0, 0, 1}, white{1, 1, 1, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
        return std::vector<WorleyNoiseParams>{
            worleyPreset("Cellular", W::kSoft, W::kEuclidean, black, white, 5, 0, 0, 1, 5, 5, 50),
            worleyPreset("Spots", W::kSoft, W::kEuclidean, yellow, black, 10, 0, 0, 0.3, 5, 5, 50),
            worleyPreset("Gravel", W::kHard, W::kEuclidean, {0.07f, 0.07f, 0.07f, 1},
                         {0.7f, 0.7f, 0.7f, 1}, 20, 1, 0, 0.3, 5, 5, 72),
            worleyPreset("Tile", W::kHard, W::kEuclidean, black, {0.9f, 0.9f, 0.9f, 1}, 5, 1, 0,
                         0.08, 5, 5, 56),
            worleyPreset("Multi-Tile", W::kFlat, W::kEuclidean, black, white, 5, 0, 0, 1, 5, 5, 50),
            worleyPreset("Trippy Circles", W::kRings, W::kEuclidean, blue, yellow, 4, 0, 0, 1, 20,
                         5, 50),
            worleyPreset("Trippy Squares", W::kRings, W::kChebyshev, blue, yellow, 4, 0, 0, 1, 20,
                         5, 50),
            worleyPreset("Starry Night", W::kSoft, W::kMinkowski, {1, 1, 0.9f, 1}, black, 10, -0.75,
                         0.5, 1, 20, 2, 50),
        };
    }();
    return table;
}

const char* ShaderNoiseWorley::typeName(int type) {
    return nameFromCode(kCellTypeNames, type);
}
int ShaderNoiseWorley::typeFromName(const char* name) {
    return codeFromNames(kCellTypeNames, name);
}
const char* ShaderNoiseWorley::methodName(int method) {
    return nameFromCode(kMethodNames, method);
}
int ShaderNoiseWorley::methodFromName(const char* name) {
    return codeFromNames(kMethodNames, name);
}

ShaderNoiseWorley::ShaderNoiseWorley() : Shader(kKindNoiseWorley) {
    registerOncePerClass(this, &ShaderNoiseWorley::registerCommands);
    resetToDefaults();
}

void ShaderNoiseWorley::registerCommands() {
    using P = WorleyNoiseParams;
    using namespace noisefields;
    Shader::registerCommands();
    registerNamed<&P::Type, &ShaderNoiseWorley::typeFromName, &ShaderNoiseWorley::typeName>(this,
                                                                                            "Type");
    registerNamed<&P::Method, &ShaderNoiseWorley::methodFromName, &ShaderNoiseWorley::methodName>(
        this, "Method");
    registerColor<&P::color1, &P::color1Premultiplied>(this, "Color1");
    registerColor<&P::color2, &P::color2Premultiplied>(this, "Color2");
    registerParam<&P::Size>(this, "Size");
    registerParam<&P::Stretch>(this, "Stretch");
    registerParam<&P::BlackPoint>(this, "BlackPoint");
    registerParam<&P::WhitePoint>(this, "WhitePoint");
    registerPointSmooth(this, "PointSmooth");
    registerParam<&P::Gamma>(this, "Gamma");
    registerParam<&P::RingComplexity>(this, "RingComplexity");
    registerParam<&P::Exponent>(this, "Exponent");
    registerParam<&P::FlatQuality>(this, "FlatQuality");
    registerParam<&P::Seed>(this, "Seed");
}

int ShaderNoiseWorley::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void ShaderNoiseWorley::rebuild() {
    p_.color1Premultiplied = p_.color1;
    p_.color2Premultiplied = p_.color2;
    premultiply(p_.color1Premultiplied.data());
    premultiply(p_.color2Premultiplied.data());
    cells_ = WorleyNoise(p_.Type, p_.Method, float(1.0 / p_.Size), p_.Seed,
                         float(p_.RingComplexity), float(p_.Exponent), p_.FlatQuality);
    if (p_.Gamma != 0.0) gammaCurve_ = GammaCurve::make(p_.Gamma);
}

void ShaderNoiseWorley::resetToDefaults() {
    setKind(kKindNoiseWorley);
    p_ = WorleyNoiseParams();
    gammaCurve_ = GammaCurve();
    rebuild();
}

void ShaderNoiseWorley::applyPreset(const WorleyNoiseParams& preset) {
    const std::string name = p_.name;
    p_ = preset;
    p_.name = name;
    rebuild();
}

Shader& ShaderNoiseWorley::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* n = dynamic_cast<const ShaderNoiseWorley*>(&other)) {
        p_ = n->p_;
        rebuild();
    }
    return *this;
}

bool ShaderNoiseWorley::isEqual(const Shader& other) const {
    const auto* n = dynamic_cast<const ShaderNoiseWorley*>(&other);
    if (!n || !Shader::isEqual(other)) return false;
    const WorleyNoiseParams& a = p_;
    const WorleyNoiseParams& b = n->p_;
    return a.Type == b.Type && a.Method == b.Method &&
           rgbaNearlyEqual(a.color1.data(), b.color1.data()) &&
           rgbaNearlyEqual(a.color2.data(), b.color2.data()) && a.Size == b.Size &&
           a.Stretch == b.Stretch && a.Gamma == b.Gamma && a.BlackPoint == b.BlackPoint &&
           a.WhitePoint == b.WhitePoint && a.PointSmooth == b.PointSmooth && a.Seed == b.Seed &&
           a.RingComplexity == b.RingComplexity && a.Exponent == b.Exponent &&
           a.FlatQuality == b.FlatQuality;
}

std::unique_ptr<Shader> ShaderNoiseWorley::clone() const {
    auto copy = std::make_unique<ShaderNoiseWorley>();
    copy->assign(*this);
    return copy;
}

bool ShaderNoiseWorley::hasTransparency() const {
    return p_.color1[3] < 1.0f || p_.color2[3] < 1.0f;
}

void ShaderNoiseWorley::evaluate(float out[4], bool grayscale, double ua, double va, double, double,
                                 double, bool, int, int) const {
    float x, y;
    stretchNoisePoint(p_.Stretch, ua, va, x, y);
    double point[3] = {x, y, 0.0};
    // The cellular value is used as it is: no (n + 1) / 2 as for the gradient noise.
    const double t = cells_.evaluate(point);
    const NoiseShaping shaping{p_.BlackPoint, p_.WhitePoint, p_.PointSmooth, p_.Gamma};
    const double w = shapeNoiseValue(t, shaping, gammaCurve_);
    lerpColor(p_.color1Premultiplied.data(), out, p_.color2Premultiplied.data(), float(w));
    finishNoiseColour(out, grayscale);
}
