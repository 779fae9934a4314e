#include "materials/glint_unit.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

constexpr const char* kGlintListNames[] = {"None", "One", "OneTwo", "OneTwoThree"};
constexpr const char* kBloomColorSourceNames[] = {"GlintGradient", "Layer", "Color",
                                                  "BloomGradient"};
constexpr const char* kBloomGradientBlock = "BloomGradient";

const char* nameIn(const char* const (&names)[4], int value, int fallback) {
    return value >= 1 && value <= 4 ? names[value - 1] : names[fallback - 1];
}

int valueIn(const char* const (&names)[4], const char* name, int fallback) {
    for (int i = 0; i < 4; ++i)
        if (name && std::strcmp(name, names[i]) == 0) return i + 1;
    return fallback;
}

// A channel of the stored colour from its written fraction: truncated toward zero and kept to
// 16 bits, as the colour stores it (values far outside 0..1 are first held to 32 bits).
uint16_t channelOf(float fraction) {
    double scaled = std::trunc(double(fraction) * 65535.0);
    if (!(scaled >= -2147483648.0)) scaled = -2147483648.0;
    if (scaled > 2147483647.0) scaled = 2147483647.0;
    return uint16_t(uint32_t(int32_t(scaled)));
}

}  // namespace

GlintUnit::GlintUnit() {
    registerOncePerClass(this, &GlintUnit::registerCommands);
    glintGradient_.makeBandGradient();
    bloomGradient_.makeRingGradient();
}

GlintUnit::GlintUnit(const char* name) : GlintUnit() {
    Name = name ? name : "";
}

GlintUnit::GlintUnit(const GlintUnit& other) : GlintUnit() {
    Name = other.Name;
    *this = other;
}

GlintUnit& GlintUnit::operator=(const GlintUnit& other) {
    if (this == &other) return *this;
    const AString name = Name;
    static_cast<EffectTargetFields&>(*this) = other;
    Glint1Position = other.Glint1Position;
    Glint1Size = other.Glint1Size;
    Glint1Angle = other.Glint1Angle;
    Glint1Frame0Angle = other.Glint1Frame0Angle;
    Glint2Position = other.Glint2Position;
    Glint2Size = other.Glint2Size;
    Glint2Angle = other.Glint2Angle;
    Glint2Frame0Angle = other.Glint2Frame0Angle;
    Glint3Position = other.Glint3Position;
    Glint3Size = other.Glint3Size;
    Glint3Angle = other.Glint3Angle;
    Glint3Frame0Angle = other.Glint3Frame0Angle;
    GlintWipeType = other.GlintWipeType;
    GlintWipeFeather = other.GlintWipeFeather;
    ApplyGradient = other.ApplyGradient;
    GlintGradientFlip = other.GlintGradientFlip;
    GlintGradientOversampling = other.GlintGradientOversampling;
    GradientBoost = other.GradientBoost;
    // The pictures are shared with the source, never owned.
    reactImage = other.reactImage;
    ReactImageName = other.ReactImageName;
    ReactImageCenter = other.ReactImageCenter;
    ReactImageInvertMap = other.ReactImageInvertMap;
    ReactImageScale = other.ReactImageScale;
    ReactImageRotation = other.ReactImageRotation;
    ReactImageSensitivity = other.ReactImageSensitivity;
    displaceImage = other.displaceImage;
    DisplaceImageName = other.DisplaceImageName;
    DisplaceImageCenter = other.DisplaceImageCenter;
    DisplaceImageScale = other.DisplaceImageScale;
    DisplaceImageRotation = other.DisplaceImageRotation;
    DisplaceHDepth = other.DisplaceHDepth;
    DisplaceVDepth = other.DisplaceVDepth;
    GradientTransferMode = other.GradientTransferMode;
    ApplyBloom = other.ApplyBloom;
    BloomColorFrom = other.BloomColorFrom;
    BloomColor = other.BloomColor;
    BloomGradientFlip = other.BloomGradientFlip;
    BloomGradientOversampling = other.BloomGradientOversampling;
    BloomSize = other.BloomSize;
    BloomSoftness = other.BloomSoftness;
    BloomBoost = other.BloomBoost;
    BloomTransferMode = other.BloomTransferMode;
    ShowEffectOnly = other.ShowEffectOnly;
    glintGradient_ = other.glintGradient_;
    bloomGradient_ = other.bloomGradient_;
    Name = name;
    return *this;
}

const char* GlintUnit::glintListName(int value) {
    return nameIn(kGlintListNames, value, kGlintsNone);
}

int GlintUnit::glintListFromName(const char* name) {
    return valueIn(kGlintListNames, name, kGlintsNone);
}

const char* GlintUnit::bloomColorSourceName(int value) {
    return nameIn(kBloomColorSourceNames, value, kBloomFromColor);
}

int GlintUnit::bloomColorSourceFromName(const char* name) {
    return valueIn(kBloomColorSourceNames, name, kBloomFromColor);
}

void GlintUnit::registerCommands() {
    registerField<&GlintUnit::Name>(this, "Name");
    registerCommand(this, "begin", &GlintUnit::readBegin, &GlintUnit::writeGradients);
    registerEffectTargetFields(this);
    registerGlintCommands();
    registerPictureCommands();
    registerBloomCommands();
    registerCommand(this, "end", &GlintUnit::readEnd);
}

void GlintUnit::registerGlintCommands() {
    registerField<&GlintUnit::Glint1Position>(this, "Glint1Position");
    registerField<&GlintUnit::Glint1Size>(this, "Glint1Size");
    registerField<&GlintUnit::Glint1Angle>(this, "Glint1Angle");
    registerField<&GlintUnit::Glint1Frame0Angle>(this, "Glint1Frame0Angle");
    registerField<&GlintUnit::Glint2Position>(this, "Glint2Position");
    registerField<&GlintUnit::Glint2Size>(this, "Glint2Size");
    registerField<&GlintUnit::Glint2Angle>(this, "Glint2Angle");
    registerField<&GlintUnit::Glint2Frame0Angle>(this, "Glint2Frame0Angle");
    registerField<&GlintUnit::Glint3Position>(this, "Glint3Position");
    registerField<&GlintUnit::Glint3Size>(this, "Glint3Size");
    registerField<&GlintUnit::Glint3Angle>(this, "Glint3Angle");
    registerField<&GlintUnit::Glint3Frame0Angle>(this, "Glint3Frame0Angle");
    registerNamedOption<&GlintUnit::GlintWipeType, glintWipeFromName, glintWipeName>(
        this, "GlintWipeType");
    registerField<&GlintUnit::GlintWipeFeather>(this, "GlintWipeFeather");
    registerNamedOption<&GlintUnit::ApplyGradient, glintListFromName, glintListName>(
        this, "ApplyGradient");
    registerFlag<&GlintUnit::GlintGradientFlip>(this, "GlintGradientFlip");
    registerField<&GlintUnit::GlintGradientOversampling>(this, "GlintGradientOversampling");
    registerField<&GlintUnit::GradientBoost>(this, "GradientBoost");
}

void GlintUnit::registerPictureCommands() {
    registerField<&GlintUnit::ReactImageName>(this, "ReactImageName");
    registerField<&GlintUnit::ReactImageCenter>(this, "ReactImageCenter");
    registerFlag<&GlintUnit::ReactImageInvertMap>(this, "ReactImageInvertMap");
    registerField<&GlintUnit::ReactImageScale>(this, "ReactImageScale");
    registerField<&GlintUnit::ReactImageRotation>(this, "ReactImageRotation");
    registerField<&GlintUnit::ReactImageSensitivity>(this, "ReactImageSensitivity");
    registerField<&GlintUnit::DisplaceImageName>(this, "DisplaceImageName");
    registerField<&GlintUnit::DisplaceImageCenter>(this, "DisplaceImageCenter");
    registerField<&GlintUnit::DisplaceImageScale>(this, "DisplaceImageScale");
    registerField<&GlintUnit::DisplaceImageRotation>(this, "DisplaceImageRotation");
    registerField<&GlintUnit::DisplaceHDepth>(this, "DisplaceHDepth");
    registerField<&GlintUnit::DisplaceVDepth>(this, "DisplaceVDepth");
    registerNamedOption<&GlintUnit::GradientTransferMode, glintBlendFromName, glintBlendName>(
        this, "GradientTransferMode");
}

void GlintUnit::registerBloomCommands() {
    registerNamedOption<&GlintUnit::ApplyBloom, glintListFromName, glintListName>(this,
                                                                                 "ApplyBloom");
    registerNamedOption<&GlintUnit::BloomColorFrom, bloomColorSourceFromName,
                        bloomColorSourceName>(this, "BloomColorFrom");
    registerCommand(this, "BloomColor", &GlintUnit::readBloomColor, &GlintUnit::writeBloomColor);
    registerFlag<&GlintUnit::BloomGradientFlip>(this, "BloomGradientFlip");
    registerField<&GlintUnit::BloomGradientOversampling>(this, "BloomGradientOversampling");
    registerField<&GlintUnit::BloomSize>(this, "BloomSize");
    registerField<&GlintUnit::BloomSoftness>(this, "BloomSoftness");
    registerField<&GlintUnit::BloomBoost>(this, "BloomBoost");
    registerNamedOption<&GlintUnit::BloomTransferMode, glintBlendFromName, glintBlendName>(
        this, "BloomTransferMode");
    registerFlag<&GlintUnit::ShowEffectOnly>(this, "ShowEffectOnly");
}

int GlintUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// The glint gradient's block, then the bloom gradient's under its own "begin" word, closed by
// the gradient's own "end Gradient".
int GlintUnit::writeGradients(CommandIO& io, GlintUnit& unit, const char*) {
    const int result = writeBlock(&unit.glintGradient_, io);
    const int bloom = writeBlockAs(&unit.bloomGradient_, io, kBloomGradientBlock);
    return result != 0 ? result : bloom;
}

int GlintUnit::readBegin(CommandIO& io, GlintUnit& unit) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0) return -1;
    Gradient* gradient = nullptr;
    if (std::strcmp(name, Gradient::kClassName) == 0) gradient = &unit.glintGradient_;
    if (std::strcmp(name, kBloomGradientBlock) == 0) gradient = &unit.bloomGradient_;
    if (!gradient) return -1;
    // The nested block replaces the stops; a unit read without one keeps its gradient.
    gradient->colorStops().clear();
    gradient->opacityStops().clear();
    return io.pushTarget(gradient);
}

int GlintUnit::readEnd(CommandIO& io, GlintUnit& unit) {
    return readBlockEnd(io, unit);
}

int GlintUnit::readBloomColor(CommandIO& io, GlintUnit& unit) {
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (io.readFloats(rgb, 3) < 0) return -1;
    unit.BloomColor.setRGB(channelOf(rgb[0]), channelOf(rgb[1]), channelOf(rgb[2]));
    return 0;
}

int GlintUnit::writeBloomColor(CommandIO& io, GlintUnit& unit, const char* keyword) {
    const Vector3 rgb{unit.BloomColor.getRed() / 65535.0, unit.BloomColor.getGreen() / 65535.0,
                      unit.BloomColor.getBlue() / 65535.0};
    return writeField(io, keyword, rgb);
}
