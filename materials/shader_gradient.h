#pragma once
// ShaderGradient: a colour ramp laid over the texture tile. It holds a whole GradientUnit, so the
// gradient editor and the gradient presets are shared with the gradient effects, but for texturing
// it reads only the unit's Gradient: its stops and its type, laid out by the default gradient
// geometry (materials/gradient_geometry.h) with the Repeat edges.
//
// Block "ShaderGradient": the base's "transform", then the unit's nested "GradientUnit" block.
// Two gradient shaders compare by their base fields only: the gradients are not compared.

#include "materials/gradient_unit.h"
#include "materials/shader.h"

class ShaderGradient : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderGradient";

    ShaderGradient();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderGradient>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    bool equalsSettings(const Shader& other) const override { return equalsBase(other); }
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Gradient"; }
    const char* getDisplayName() const override { return "Gradient"; }
    const char* getHelpText() const override { return "Double-click to open the Gradient Editor"; }
    void resetToDefaults() override;
    bool hasEditor() const override { return true; }

    // Some opacity stop below full opacity.
    bool hasTransparency() const override;
    // Reads the footprint's corner (ua, va), moved onto the tile's edge where the footprint
    // straddles a seam. The grey reading is the opacity when the opacity varies, else the shader
    // grey value of the colour, with alpha 1.
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;

    GradientUnit& gradientUnit() { return gradientUnit_; }
    const GradientUnit& gradientUnit() const { return gradientUnit_; }

  private:
    void registerCommands();
    static int readBegin(CommandIO& io, ShaderGradient& shader);

    GradientUnit gradientUnit_;
};
