#pragma once
// ShaderNoiseWorley ("Cellular"): cellular noise (materials/worley_noise.h) in one of four looks
// (soft cells, hard cell borders, rings, flat cells) under one of four distance metrics, run
// through the value shaping the noise shaders share and mixed between two RGBA colours. The size
// is in feature-point cubes per texture unit: the sample point is multiplied by it.
//
// Block "ShaderNoiseWorley": the base lines, then "Type", "Method", the colours, "Size",
// "Stretch", the shaping, "RingComplexity", "Exponent", "FlatQuality" and "Seed". Every
// parameter change rebuilds the cellular record and the tone curve.

#include <cstdint>
#include <string>
#include <vector>

#include "core/vectors.h"
#include "materials/noise_shaping.h"
#include "materials/shader.h"
#include "materials/worley_noise.h"

struct WorleyNoiseParams {
    ColorF color1{0, 0, 0, 1}, color2{1, 1, 1, 1};
    ColorF color1Premultiplied{0, 0, 0, 1}, color2Premultiplied{1, 1, 1, 1};
    std::string name;  // a preset's name; empty on a shader
    int32_t Type = WorleyNoise::kSoft;
    int32_t Method = WorleyNoise::kEuclidean;
    double Size = 5.0;
    double Stretch = 1.0;
    double Gamma = 0.0;
    double BlackPoint = 0.0;
    double WhitePoint = 1.0;
    double PointSmooth = 0.0;
    uint32_t Seed = 50;
    int32_t RingComplexity = 5;
    double Exponent = 5.0;  // the Minkowski control, 0..10 in the editor
    int32_t FlatQuality = 1;
};

class ShaderNoiseWorley : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderNoiseWorley";

    ShaderNoiseWorley();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderNoiseWorley>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    // The base fields, type and method, colours within 0.001, the other parameters exactly.
    bool isEqual(const Shader& other) const override;
    bool equalsSettings(const Shader& other) const override { return isEqual(other); }
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Cellular"; }
    const char* getDisplayName() const override { return "Cellular"; }
    const char* getHelpText() const override {
        return "Double-click to open the Cellular Noise Editor";
    }
    void resetToDefaults() override;
    bool hasEditor() const override { return true; }
    // The Cellular Noise Editor (materials/noise_shader_editors.cpp): the generated dialog over the
    // shader's parameters, live; true when accepted, the shader as it was when cancelled.
    bool openEditor(vqWindow* caller, int commandId, int word1, int word2) override;
    // The parameters from the editor's rows (a chosen preset into the rows first), then the
    // rebuild.
    void applyEditorParams(ShaderParamEntries& entries) override;
    void fillEditorParams(ShaderParamEntries& entries) const;

    bool hasTransparency() const override;
    // Reads the footprint's corner (ua, va) only.
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;

    WorleyNoiseParams& params() { return p_; }
    const WorleyNoiseParams& params() const { return p_; }
    // The cellular record (cell size 1 / Size) and the tone curve made again from the parameters.
    void rebuild();
    const WorleyNoise& cells() const { return cells_; }
    void applyPreset(const WorleyNoiseParams& preset);

    // The eight presets of the cellular editor, "Cellular" first.
    static const std::vector<WorleyNoiseParams>& presets();
    static const char* typeName(int type);      // "Soft" for an unknown code
    static int typeFromName(const char* name);  // 1 for an unknown name
    static const char* methodName(int method);  // "Euclidean" for an unknown code
    static int methodFromName(const char* name);

  private:
    void registerCommands();

    WorleyNoiseParams p_;
    WorleyNoise cells_;
    GammaCurve gammaCurve_;
};
