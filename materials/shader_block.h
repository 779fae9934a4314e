#pragma once
// ShaderBlock: one layer of a material channel. A colour shader and an alpha shader (either may be
// absent) with the layer's blend mode and amount, a blur radius, inversion and repeat flag for
// each of the two, and a flag that derives alpha from the colour's grey value.
//
// The block owns its shaders: replacing, copying over, releasing or destroying it destroys the
// shaders it held. The channel composites its blocks (MaterialChannel); the block answers its own
// RGBA at a footprint (evaluate): each shader's footprint mapped and sorted through the shader's
// matrix, tested against the unit square unless it repeats, blurred by an n x n kernel
// (n = 2 ceil(radius) + 1) of samples spaced one texel of the shader's default size apart, and
// inverted as asked. Values are not clamped.
//
// Block "ShaderBlock": "active", "blendingStyle" (the mode's name in quotes), "blendingAmount",
// "rgbBlur" and "alphaBlur" (only when above 0), the four inversion and repeat flags,
// "useLumForAlpha", then the colour shader as "begin <class> 0" ... "end <class>" and the alpha
// shader with index 1; "end ShaderBlock".

#include <cstdint>
#include <memory>
#include <vector>

#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "materials/pixel_compositing.h"
#include "materials/shader.h"

class ShaderBlock : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "ShaderBlock";

    // Active, Normal, amount 1, no blur and no kernels, not inverted, repeating, no shaders.
    ShaderBlock();
    ~ShaderBlock() override;
    // A block with copies of the other's settings and clones of its shaders (assign).
    ShaderBlock(const ShaderBlock& other);
    ShaderBlock& operator=(const ShaderBlock& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderBlock>(); }
    const char* getClassName() override { return kClassName; }

    // ---------------------------------------------------------------- copies and comparison
    // Every field and kernel copied; the own shaders destroyed and the other's cloned.
    ShaderBlock& assign(const ShaderBlock& other);
    // active, blend mode and amount, both radii and the four flags; not the shaders.
    bool equalsSettings(const ShaderBlock& other) const;
    // active, which shaders are present, both radii, the four flags and each present shader
    // isEqual; not the blend mode, amount or useLumForAlpha.
    bool isEqual(const ShaderBlock& other) const;
    void moveToScene(Scene* target, Scene* source, int copyMode);

    // ---------------------------------------------------------------- shaders
    Shader* getColorShader() const { return colorShader_.get(); }
    Shader* getAlphaShader() const { return alphaShader_.get(); }
    // Takes the shader (null: none) and destroys the one held before.
    void setColorShader(std::unique_ptr<Shader> shader);
    void setAlphaShader(std::unique_ptr<Shader> shader);
    // Keeps a clone of the shader; true.
    bool setColorShaderCopy(const Shader& shader);
    bool setAlphaShaderCopy(const Shader& shader);
    // With destroy each shader is reset to its defaults and destroyed; in either case the block
    // then holds none and its settings return to the defaults, useLumForAlpha kept. Without
    // destroy the shaders are handed to the caller (released), who owns them from then on.
    void releaseShaders(bool destroy, std::unique_ptr<Shader>* colorOut = nullptr,
                        std::unique_ptr<Shader>* alphaOut = nullptr);
    void releaseAllShaders() { releaseShaders(true); }

    // ---------------------------------------------------------------- settings
    bool isActive() const { return active_; }
    void setActive(bool on) { active_ = on; }
    int32_t getBlendingStyle() const { return blendingStyle_; }
    void setBlendingStyle(int32_t mode) { blendingStyle_ = mode; }
    double getBlendingAmount() const { return blendingAmount_; }
    void setBlendingAmount(double amount) { blendingAmount_ = amount; }
    double getRgbBlur() const { return rgbBlur_; }
    double getAlphaBlur() const { return alphaBlur_; }
    // Store the radius and rebuild that shader's kernel (also for 0: n = 1).
    void setRgbBlur(double radius);
    void setAlphaBlur(double radius);
    // The side of the kernel, 0 before any radius was set.
    int getRgbKernelSize() const { return rgbKernel_.n; }
    int getAlphaKernelSize() const { return alphaKernel_.n; }
    bool isRgbInverted() const { return rgbInverted_; }
    void setRgbInverted(bool on) { rgbInverted_ = on; }
    bool isAlphaInverted() const { return alphaInverted_; }
    void setAlphaInverted(bool on) { alphaInverted_ = on; }
    bool isRgbRepeat() const { return rgbRepeat_; }
    void setRgbRepeat(bool on) { rgbRepeat_ = on; }
    bool isAlphaRepeat() const { return alphaRepeat_; }
    void setAlphaRepeat(bool on) { alphaRepeat_ = on; }
    bool getUseLumForAlpha() const { return useLumForAlpha_; }
    void setUseLumForAlpha(bool on) { useLumForAlpha_ = on; }

    // ---------------------------------------------------------------- evaluation
    // The layer's RGBA at the footprint. useLumForAlpha is the channel's argument (the stored flag
    // is what the channel and the interface read); ignoreBounds makes both shaders repeat.
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool useLumForAlpha, int passA, int passB, bool ignoreBounds,
                  bool pointSample) const;

    // ---------------------------------------------------------------- queries
    // Inactive, or neither shader.
    bool isEmpty() const;
    // When active, raises width and height to the largest resolution either shader reports.
    void getResolution(int& width, int& height) const;
    // The larger positive time value of the shaders, else 0.
    double getTimeValue() const;
    bool hasLayerMap() const;
    bool usesLayer(int layer) const;
    bool hasMissingImage() const;
    void collectMissingImages(PtrArray<ImageFile*>& list) const;
    void relinkImages(Scene* scene);
    void markSourcesInUse();

  private:
    struct Kernel {
        int n = 0;
        std::vector<float> weights;  // n x n, row by row
    };

    void registerCommands();
    static void buildKernel(Kernel& kernel, double radius);
    // The shader's footprint through its matrix, sorted per axis.
    static void mapFootprint(const Shader& shader, double ua, double va, double ub, double vb,
                             double mapped[4]);
    // The n x n weighted sum of the shader's samples around the footprint (channel 0 only when
    // redOnly).
    static void blurredLookup(const Shader& shader, const Kernel& kernel, const double f[4],
                              bool grayscale, double time, bool pointSample, int passA, int passB,
                              bool redOnly, float out[4]);

    static int readBlendingStyle(CommandIO& io, ShaderBlock& block);
    static int writeBlendingStyle(CommandIO& io, ShaderBlock& block, const char* keyword);
    static int readRgbBlur(CommandIO& io, ShaderBlock& block);
    static int readAlphaBlur(CommandIO& io, ShaderBlock& block);
    static int readShaderBegin(CommandIO& io, ShaderBlock& block);
    static int writeShaders(CommandIO& io, ShaderBlock& block, const char* keyword);
    static int readEnd(CommandIO& io, ShaderBlock& block);

    bool active_ = true;
    int32_t blendingStyle_ = kBlendNormal;
    double blendingAmount_ = 1.0;
    double rgbBlur_ = 0.0;
    Kernel rgbKernel_;
    double alphaBlur_ = 0.0;
    Kernel alphaKernel_;
    bool rgbInverted_ = false;
    bool alphaInverted_ = false;
    bool rgbRepeat_ = true;
    bool alphaRepeat_ = true;
    std::unique_ptr<Shader> colorShader_;
    std::unique_ptr<Shader> alphaShader_;
    bool useLumForAlpha_ = false;
    // A shader read under a slot index other than 0 or 1: its lines are read into it, then it is
    // dropped.
    std::unique_ptr<Shader> discarded_;
};
