#include "materials/shader_gradient.h"

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "materials/gradient_geometry.h"

namespace {

// The corner of a footprint, moved onto the tile's edge when the footprint straddles a seam.
double seamCoordinate(double a, double b) {
    double u = a;
    if (a < 0.0 && 0.0 < b) u = 0.0;
    if (a < 1.0 && 1.0 < b) u = 1.0;
    return u;
}

}  // namespace

ShaderGradient::ShaderGradient() : Shader(kKindGradient) {
    registerOncePerClass(this, &ShaderGradient::registerCommands);
}

void ShaderGradient::registerCommands() {
    Shader::registerCommands();
    registerCommand(this, "begin", &ShaderGradient::readBegin);
}

int ShaderGradient::writeCommands(CommandIO& io) {
    const int base = Shader::writeCommands(io);
    const int unit = writeBlock(&gradientUnit_, io);
    return base != 0 ? base : unit;
}

int ShaderGradient::readBegin(CommandIO& io, ShaderGradient& shader) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, GradientUnit::kClassName) != 0) return -1;
    return io.pushTarget(&shader.gradientUnit_);
}

Shader& ShaderGradient::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* g = dynamic_cast<const ShaderGradient*>(&other))
        gradientUnit_ = g->gradientUnit_;
    return *this;
}

std::unique_ptr<Shader> ShaderGradient::clone() const {
    auto copy = std::make_unique<ShaderGradient>();
    copy->assign(*this);
    return copy;
}

void ShaderGradient::resetToDefaults() {
    setKind(kKindGradient);
    gradientUnit_ = GradientUnit();
}

bool ShaderGradient::hasTransparency() const {
    for (const ColorStop& s : gradientUnit_.gradient().opacityStops())
        if (s.color.getRed() < 65535) return true;
    return false;
}

void ShaderGradient::evaluate(float out[4], bool grayscale, double ua, double va, double ub,
                              double vb, double, bool, int, int) const {
    const double u = seamCoordinate(ua, ub), v = seamCoordinate(va, vb);
    const Gradient& g = gradientUnit_.gradient();
    // Gradient space: Linear runs along v; the centred types have the tile's centre at the origin.
    double point[3] = {1.0 - 2.0 * u, 2.0 * v - 1.0, 0.0};
    if (g.Type == Gradient::kLinear) {
        point[0] = v;
        point[1] = u;
    } else if (g.Type == Gradient::kTriangle) {
        point[1] = 1.0 - 2.0 * v;
    }
    evaluateGradientShader(out, g, point, true);
    if (!grayscale) return;
    const float grey = g.hasOpacityVariation() ? out[3] : float(shaderGrey(out));
    out[0] = out[1] = out[2] = grey;
    out[3] = 1.0f;
}
