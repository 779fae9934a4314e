#pragma once
// ShaderNoisePerlin ("Cloudy Noise"): fractal gradient noise mixed between two RGBA colours, in
// three looks: Cloud (a signed sum of octaves), Lava (absolute values: sharp creases) and Marble
// (stripes along v bent by the noise). The noise value runs through the shared value shaping
// (materials/noise_shaping.h) before it mixes the colours; a one-axis stretch scales v (positive)
// or u (negative) first.
//
// Block "ShaderNoise": the base lines, then "Type", the colours, "Size", "Complexity",
// "Persistence", "Stretch", "Narrow", the shaping and "NumStripes", and "Seed". Every parameter
// change rebuilds the noise record (octaves = the whole part of the complexity, frequency = the
// size) and the tone curve.

#include <cstdint>
#include <string>
#include <vector>

#include "core/vectors.h"
#include "materials/noise_shaping.h"
#include "materials/perlin_noise.h"
#include "materials/shader.h"

struct PerlinNoiseParams {
    enum Type : int32_t { kCloud = 1, kMarble = 2, kLava = 3 };

    ColorF color1{0, 0, 0, 1}, color2{1, 1, 1, 1};
    ColorF color1Premultiplied{0, 0, 0, 1}, color2Premultiplied{1, 1, 1, 1};
    std::string name;  // a preset's name; empty on a shader
    int32_t Type = kCloud;
    double Size = 5.0;
    double Complexity = 5.0;
    double Stretch = 1.0;
    double Persistence = 0.5;
    double Gamma = 0.0;
    double BlackPoint = 0.0;
    double WhitePoint = 1.0;
    double PointSmooth = 0.0;
    double Narrow = 1.0;
    double NumStripes = 5.0;
    uint32_t Seed = 50;
};

class ShaderNoisePerlin : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderNoise";

    ShaderNoisePerlin();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderNoisePerlin>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    // The base fields, the type, colours within 0.001, the other parameters exactly.
    bool isEqual(const Shader& other) const override;
    bool equalsSettings(const Shader& other) const override { return isEqual(other); }
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Cloudy"; }
    const char* getDisplayName() const override { return "Cloudy Noise"; }
    const char* getHelpText() const override { return "Double-click to open the Noise Editor"; }
    void resetToDefaults() override;
    bool hasEditor() const override { return true; }
    // The Cloudy Noise Editor (materials/noise_shader_editors.cpp): the generated dialog over the
    // shader's parameters, live; true when accepted, the shader as it was when cancelled.
    bool openEditor(vqWindow* caller, int commandId, int word1, int word2) override;
    // The parameters from the editor's rows (a chosen preset into the rows first), then the
    // rebuild.
    void applyEditorParams(ShaderParamEntries& entries) override;
    void fillEditorParams(ShaderParamEntries& entries) const;

    // A colour below full opacity.
    bool hasTransparency() const override;
    // Reads the footprint's corner (ua, va) only.
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;

    // The parameters; call rebuild after changing them.
    PerlinNoiseParams& params() { return p_; }
    const PerlinNoiseParams& params() const { return p_; }
    // The noise record and the tone curve made again from the parameters; the premultiplied
    // colours follow the straight ones.
    void rebuild();
    const PerlinNoise& noise() const { return noise_; }
    // A preset's parameters (the name aside), then the rebuild.
    void applyPreset(const PerlinNoiseParams& preset);

    // The twenty presets of the noise editor, "Anxiety" first.
    static const std::vector<PerlinNoiseParams>& presets();
    static const char* typeName(int type);      // "Cloud" for an unknown code
    static int typeFromName(const char* name);  // kCloud for an unknown name

  private:
    void registerCommands();
    void marbleStripes(float out[4], double ua, double w) const;

    PerlinNoiseParams p_;
    PerlinNoise noise_;
    GammaCurve gammaCurve_;
};
