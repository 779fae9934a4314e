#include "materials/shader_color.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/material_services.h"

ShaderColor::ShaderColor() : Shader(kKindColor), gray_(shaderGrey(color_.data())) {
    registerOncePerClass(this, &ShaderColor::registerCommands);
}

ShaderColor::ShaderColor(const ColorF& color) : ShaderColor() {
    setColor(color);
}

void ShaderColor::registerCommands() {
    Shader::registerCommands();
    registerField<&ShaderColor::color_>(this, "color", &ShaderColor::readColor);
}

int ShaderColor::readColor(CommandIO& io, ShaderColor& shader) {
    ColorF color;
    if (io.readFloats(color.data(), 4) != 0) return -1;
    shader.setColor(color);
    return 0;
}

void ShaderColor::setColor(const ColorF& color) {
    color_ = color;
    gray_ = shaderGrey(color_.data());
}

Shader& ShaderColor::assign(const Shader& other) {
    Shader::assign(other);
    if (const auto* colour = dynamic_cast<const ShaderColor*>(&other)) setColor(colour->color_);
    return *this;
}

bool ShaderColor::equalsSettings(const Shader& other) const {
    const auto* colour = dynamic_cast<const ShaderColor*>(&other);
    return colour && equalsBase(other) && rgbaNearlyEqual(color_.data(), colour->color_.data());
}

std::unique_ptr<Shader> ShaderColor::clone() const {
    auto copy = std::make_unique<ShaderColor>();
    copy->assign(*this);
    return copy;
}

void ShaderColor::evaluate(float out[4], bool grayscale, double, double, double, double, double,
                           bool, int, int) const {
    if (grayscale) {
        const float g = float(gray_);
        out[0] = out[1] = out[2] = g;
        out[3] = 1.0f;
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = color_[i];
}

bool ShaderColor::openEditor(vqWindow* caller, int, int, int) {
    uint8_t initial[3], chosen[3];
    for (int i = 0; i < 3; ++i) {
        // The chooser works in 8 bits: the high byte of the 16-bit value.
        const int wide = int(double(color_[i]) * 65535.0);
        initial[i] = uint8_t((wide < 0 ? 0 : wide > 65535 ? 65535 : wide) >> 8);
    }
    if (!Service<MaterialServices>::get().chooseColor(caller, initial, chosen)) return false;
    ColorF color;
    for (int i = 0; i < 3; ++i)
        color[i] = float(double(chosen[i] * 256) / 65535.0);
    color[3] = 1.0f;
    setColor(color);
    return true;
}
