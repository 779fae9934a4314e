#pragma once
// GlintUnit: the settings of a glint effect. The picture target it shares with the gradient
// effect (EffectTargetFields); up to three glints, each with a position, size and angles; a wipe;
// a colour gradient laid on the chosen glints; a picture the glints react to and one that
// displaces them (named, and referred to but not owned); and a bloom with its own colour source,
// gradient, size, softness and compositing. It owns its two gradients. The gradient editor keeps
// one; nothing else reads its settings, which only the effect's renderer gives meaning to.
//
// Block "Glint": "Name", the glint gradient's nested block, the bloom gradient's (opened by
// "begin BloomGradient" and closed by the gradient's own "end Gradient"), the target, then the
// settings in the order of the fields below. Assignment copies every setting but the name, the
// gradients stop by stop, and shares the two picture references with the source.

#include <cstdint>

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/vectors.h"
#include "core/vq_color.h"
#include "materials/glint_options.h"
#include "materials/effect_target_fields.h"
#include "materials/gradient.h"

class ImageFile;

class GlintUnit : public CommandEnabler, public EffectTargetFields {
  public:
    static constexpr const char* kClassName = "Glint";
    // The glints a gradient or the bloom applies to.
    enum GlintList : int32_t { kGlintsNone = 1, kGlintOne, kGlintsOneTwo, kGlintsOneTwoThree };
    // Where the bloom takes its colour.
    enum BloomColorSource : int32_t { kBloomFromGlintGradient = 1, kBloomFromLayer, kBloomFromColor, kBloomFromGradient };

    GlintUnit();
    explicit GlintUnit(const char* name);
    GlintUnit(const GlintUnit& other);
    GlintUnit& operator=(const GlintUnit& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<GlintUnit>(); }
    const char* getClassName() override { return kClassName; }

    // "None" for a value outside 1..4; an unknown name gives 1.
    static const char* glintListName(int value);
    static int glintListFromName(const char* name);
    // "Color" for a value outside 1..4; an unknown name gives 3.
    static const char* bloomColorSourceName(int value);
    static int bloomColorSourceFromName(const char* name);

    Gradient& glintGradient() { return glintGradient_; }
    const Gradient& glintGradient() const { return glintGradient_; }
    Gradient& bloomGradient() { return bloomGradient_; }
    const Gradient& bloomGradient() const { return bloomGradient_; }

    AString Name{"GlintUnit"};
    // The three glints: place (fractions of the picture), size and angles. The angle at frame 0
    // has no default of its own: 0.
    Vector2 Glint1Position{0.5, 0.5};
    double Glint1Size = 100.0;
    double Glint1Angle = 20.0;
    double Glint1Frame0Angle = 0.0;
    Vector2 Glint2Position{0.5, 0.5};
    double Glint2Size = 100.0;
    double Glint2Angle = 20.0;
    double Glint2Frame0Angle = 0.0;
    Vector2 Glint3Position{0.5, 0.5};
    double Glint3Size = 100.0;
    double Glint3Angle = 20.0;
    double Glint3Frame0Angle = 0.0;
    int32_t GlintWipeType = glint::kWipeNone;
    double GlintWipeFeather = 0.0;
    int32_t ApplyGradient = kGlintOne;
    bool GlintGradientFlip = false;
    int32_t GlintGradientOversampling = 0;
    double GradientBoost = 0.0;
    ImageFile* reactImage = nullptr;  // not owned, not written
    AString ReactImageName;
    Vector2 ReactImageCenter{0.5, 0.5};
    bool ReactImageInvertMap = false;
    double ReactImageScale = 1.0;
    double ReactImageRotation = 0.0;
    double ReactImageSensitivity = 0.0;
    ImageFile* displaceImage = nullptr;  // not owned, not written
    AString DisplaceImageName;
    Vector2 DisplaceImageCenter{0.5, 0.5};
    double DisplaceImageScale = 1.0;
    double DisplaceImageRotation = 0.0;
    double DisplaceHDepth = 10.0;
    double DisplaceVDepth = 10.0;
    int32_t GradientTransferMode = glint::kBlendNormal;
    int32_t ApplyBloom = kGlintsNone;
    int32_t BloomColorFrom = kBloomFromColor;
    vqColor BloomColor{65535, 65535, 65535, 0};
    bool BloomGradientFlip = false;
    int32_t BloomGradientOversampling = 0;
    double BloomSize = 25.0;
    double BloomSoftness = 0.8;
    double BloomBoost = 0.0;
    int32_t BloomTransferMode = glint::kBlendNormal;
    bool ShowEffectOnly = false;

  private:
    void registerCommands();
    void registerGlintCommands();
    void registerPictureCommands();
    void registerBloomCommands();
    static int readBegin(CommandIO& io, GlintUnit& unit);
    static int readEnd(CommandIO& io, GlintUnit& unit);
    static int writeGradients(CommandIO& io, GlintUnit& unit, const char* keyword);
    static int readBloomColor(CommandIO& io, GlintUnit& unit);
    static int writeBloomColor(CommandIO& io, GlintUnit& unit, const char* keyword);

    Gradient glintGradient_;
    Gradient bloomGradient_;
};
