#pragma once
// ShaderColor: the constant-colour shader, the plainest layer of a material channel and the usual
// colour of a new layer. Every footprint gets the same colour; its grey reading is the cached
// shader grey value of the colour with alpha 1. Its editor is the colour chooser.
//
// Block "ShaderColor": the base's "transform", then "color <r> <g> <b> <a>" (red, green, blue,
// opacity), then "end ShaderColor".

#include "core/vectors.h"
#include "materials/shader.h"

class ShaderColor : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderColor";

    // The default colour (0.8, 0.8, 0.8, 1).
    ShaderColor();
    explicit ShaderColor(const ColorF& color);

    CommandTable* getCommandTable() override { return classCommandTable<ShaderColor>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    bool isEqual(const Shader& other) const override { return equalsSettings(other); }
    // equalsBase and colours within 0.001 per channel.
    bool equalsSettings(const Shader& other) const override;
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Color"; }
    const char* getDisplayName() const override { return "Basic Color"; }
    const char* getHelpText() const override { return "Double-click to open the Color Picker"; }
    bool hasEditor() const override { return true; }
    // The colour chooser starting at the colour's high bytes; on OK each 8-bit channel c becomes
    // c x 256 / 65535 (255 gives 0.99611) and the opacity 1. True when the user chose a colour.
    bool openEditor(vqWindow* caller, int commandId, int word1, int word2) override;

    // A constant colour is never transparent as a texture, whatever its opacity.
    bool hasTransparency() const override { return false; }
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;
    void getResolution(int& width, int& height) const override {
        width = 8;
        height = 8;
    }

    const ColorF& getColor() const { return color_; }
    void setColor(const ColorF& color);
    double getGray() const { return gray_; }

  private:
    void registerCommands();
    static int readColor(CommandIO& io, ShaderColor& shader);

    ColorF color_{0.8f, 0.8f, 0.8f, 1.0f};
    double gray_;
};
