#include "objects/warps/warp_unit.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "materials/texture_sampler.h"

namespace {

constexpr const char* kLinesVisibleNames[] = {"All", "U", "V", "None"};
constexpr const char* kLineLayoutNames[] = {"Grid", "Circle", "Square", "Triangle"};
constexpr const char* kRenderingStyleNames[] = {
    "Solid", "SolidWithLines", "Wireframe", "FilledWireframe", "HiddenLine", "FilledHiddenLine"};
constexpr const char* kRenderingShadingNames[] = {"Absolute", "Shaded", "Highlights"};
constexpr const char* kDisplacementChannelNames[] = {"RGB", "R", "G", "B", "A"};
constexpr const char* kCameraModeNames[] = {"Orbit", "Handheld", "LookAt"};

// Value v (0-based) of a name list; value 0's name outside the list.
template <size_t N>
const char* nameOfZeroBased(const char* const (&names)[N], int value) {
    return value >= 0 && value < int(N) ? names[value] : names[0];
}

template <size_t N>
int valueOfZeroBased(const char* const (&names)[N], const char* text) {
    if (!text) return 0;
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], text) == 0) return int(i);
    }
    return 0;
}

template <int32_t WarpSettings::*Field, int (*FromName)(const char*)>
int readEnumeration(CommandIO& io, WarpUnit& unit) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    unit.*Field = FromName(text);
    return 0;
}

template <int32_t WarpSettings::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, WarpUnit& unit, const char* keyword) {
    return writeField(io, keyword, Name(unit.*Field));
}

template <int32_t WarpSettings::*Field, int (*FromName)(const char*), const char* (*Name)(int)>
void registerEnumeration(CommandTable* table, const char* keyword) {
    registerCommand(table, keyword, &readEnumeration<Field, FromName>,
                    &writeEnumeration<Field, Name>);
}

// A division count: read with the on/off reader, stored as a double, written as its whole part.
template <double WarpSettings::*Field>
int readDivisions(CommandIO& io, WarpUnit& unit) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    unit.*Field = value;
    return 0;
}

template <double WarpSettings::*Field>
int writeDivisions(CommandIO& io, WarpUnit& unit, const char* keyword) {
    const double v = unit.*Field;
    // The truncation toward zero stays within the integers that a count can be.
    const int count = std::isfinite(v) ? int(std::fmax(-1e9, std::fmin(1e9, std::trunc(v)))) : 0;
    return writeField(io, keyword, count);
}

// The older detail value: 10 and above gives 6 divisions, 7 and above 4, anything else 3.
template <double WarpSettings::*Field>
int readDetail(CommandIO& io, WarpUnit& unit) {
    double detail = 0.0;
    if (io.readDouble(detail) != 0) return -1;
    unit.*Field = detail >= 10.0 ? 6.0 : detail >= 7.0 ? 4.0 : 3.0;
    return 0;
}

int readRotOrder(CommandIO& io, WarpUnit& unit) {
    char text[4];
    if (io.readToken(text, sizeof text) < 0) return -1;
    unit.setRotOrder(text);
    return 0;
}

int writeRotOrder(CommandIO& io, WarpUnit& unit, const char* keyword) {
    io.formatLine("%s %s\n", keyword, unit.RotOrder);
    return io.writeLine();
}

bool writesMotionBlurPasses(const WarpUnit& unit) {
    return unit.writeMotionBlurPasses != 0;
}

// "begin WarpInstance <digit>": the instance of that digit becomes the read target.
int readBegin(CommandIO& io, WarpUnit& unit) {
    char name[64];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, "WarpInstance") != 0) {
        io.recordError("a \"%s\" block cannot stand inside \"WarpUnit\"", name);
        return skipBlock(io, name) == -3 ? -3 : -1;
    }
    char index[64];
    if (io.readToken(index, sizeof index) < 0) return -1;
    const int i = index[0] - '0';
    if (i < 0 || i >= WarpUnit::kInstanceCount) {
        // Only three warps exist: the block is passed over rather than read into another one.
        io.recordError("a warp layer has no warp \"%s\"", index);
        return skipBlock(io, name) == -3 ? -3 : -1;
    }
    return io.pushTarget(&unit.instance(i));
}

// The three instances as indexed blocks, at the place of the "begin" keyword in the written list.
int writeInstances(CommandIO& io, WarpUnit& unit, const char* /*keyword*/) {
    int result = 0;
    for (int i = 0; i < WarpUnit::kInstanceCount; ++i) {
        const int r = writeIndexedBlock(&unit.instance(i), io, i);
        if (result == 0) result = r;
    }
    return result;
}

}  // namespace

const char* linesVisibleName(int value) {
    return nameOfZeroBased(kLinesVisibleNames, value);
}
const char* lineLayoutName(int value) {
    return nameOfZeroBased(kLineLayoutNames, value);
}
const char* renderingStyleName(int value) {
    return nameOfZeroBased(kRenderingStyleNames, value);
}
const char* renderingShadingName(int value) {
    return nameOfZeroBased(kRenderingShadingNames, value);
}
const char* displacementChannelName(int value) {
    return nameOfZeroBased(kDisplacementChannelNames, value);
}
const char* cameraModeName(int value) {
    return nameOfZeroBased(kCameraModeNames, value);
}
int linesVisibleFromName(const char* text) {
    return valueOfZeroBased(kLinesVisibleNames, text);
}
int lineLayoutFromName(const char* text) {
    return valueOfZeroBased(kLineLayoutNames, text);
}
int renderingStyleFromName(const char* text) {
    return valueOfZeroBased(kRenderingStyleNames, text);
}
int renderingShadingFromName(const char* text) {
    return valueOfZeroBased(kRenderingShadingNames, text);
}
int displacementChannelFromName(const char* text) {
    return valueOfZeroBased(kDisplacementChannelNames, text);
}
int cameraModeFromName(const char* text) {
    return valueOfZeroBased(kCameraModeNames, text);
}

// ===================================================================================== layer

WarpUnit::WarpUnit() {
    static const bool registered = (registerKeywords(classCommandTable<WarpUnit>()), true);
    (void)registered;
}

WarpUnit::WarpUnit(const WarpUnit& other) : WarpUnit() {
    settings() = other.settings();
}

WarpUnit& WarpUnit::operator=(const WarpUnit& other) {
    if (this == &other) return *this;
    settings() = other.settings();
    // The samplers were made for this layer's old media.
    frontMediaSampler_.reset();
    backMediaSampler_.reset();
    frontMediaDirty = 1;
    backMediaDirty = 1;
    return *this;
}

WarpUnit::~WarpUnit() = default;

void WarpUnit::setDefaults() {
    settings() = WarpSettings{};
}

void WarpUnit::setRotOrder(const char* order) {
    if (!order) return;
    const size_t n = std::strlen(order);
    if (n == 0 || n >= sizeof RotOrder) return;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(order[i]))) return;
    }
    std::memset(RotOrder, 0, sizeof RotOrder);
    std::memcpy(RotOrder, order, n);
}

void WarpUnit::setFrontMediaSampler(std::unique_ptr<TextureSampler> sampler) {
    frontMediaSampler_ = std::move(sampler);
    frontMediaDirty = 0;
}

void WarpUnit::setBackMediaSampler(std::unique_ptr<TextureSampler> sampler) {
    backMediaSampler_ = std::move(sampler);
    backMediaDirty = 0;
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* WarpUnit::getCommandTable() {
    return classCommandTable<WarpUnit>();
}

void WarpUnit::registerKeywords(CommandTable* t) {
    registerEnumeration<&WarpUnit::GlobLoc, &globLocFromName, &globLocName>(t, "GlobLoc");
    registerFlag<&WarpUnit::CullFront, WarpUnit>(t, "CullFront");
    registerFlag<&WarpUnit::CullBack, WarpUnit>(t, "CullBack");
    registerFlag<&WarpUnit::UseRippleControls, WarpUnit>(t, "UseRippleControls");
    registerField<&WarpUnit::NumWaves, WarpUnit>(t, "NumWaves");
    registerField<&WarpUnit::FadeWaves, WarpUnit>(t, "FadeWaves");
    registerFlag<&WarpUnit::ClipLinesWithAlpha, WarpUnit>(t, "ClipLinesWithAlpha");
    registerFlag<&WarpUnit::LinesOverlaySurfaces, WarpUnit>(t, "LinesOverlaySurfaces");
    registerFlag<&WarpUnit::LinesAreGlassy, WarpUnit>(t, "LinesAreGlassy");
    registerFlag<&WarpUnit::FillsAreGlassy, WarpUnit>(t, "FillsAreGlassy");
    registerField<&WarpUnit::SpherifyCustomWidth, WarpUnit>(t, "SpherifyCustomWidth");
    registerField<&WarpUnit::SpherifyCustomHeight, WarpUnit>(t, "SpherifyCustomHeight");
    registerField<&WarpUnit::ZClipNear, WarpUnit>(t, "ZClipNear");
    registerField<&WarpUnit::ZClipFar, WarpUnit>(t, "ZClipFar");
    registerField<&WarpUnit::NumMotionBlurPasses, WarpUnit>(t, "NumMotionBlurPasses", {},
                                                            &writesMotionBlurPasses);
    registerFlag<&WarpUnit::UseBackAlpha, WarpUnit>(t, "UseBackAlpha");
    registerCommand(t, "RotOrder", &readRotOrder, &writeRotOrder);
    registerField<&WarpUnit::TransCenter, WarpUnit>(t, "TransCenter");
    registerField<&WarpUnit::TransPos, WarpUnit>(t, "TransPos");
    registerField<&WarpUnit::TransRot, WarpUnit>(t, "TransRot");
    registerField<&WarpUnit::TransScale, WarpUnit>(t, "TransScale");
    registerField<&WarpUnit::SizeLeft, WarpUnit>(t, "SizeLeft");
    registerField<&WarpUnit::SizeRight, WarpUnit>(t, "SizeRight");
    registerField<&WarpUnit::SizeTop, WarpUnit>(t, "SizeTop");
    registerField<&WarpUnit::SizeBottom, WarpUnit>(t, "SizeBottom");
    registerCommand(t, "DraftDetail", &readDetail<&WarpUnit::DraftGeometryDivisions>);
    registerCommand(t, "BestDetail", &readDetail<&WarpUnit::BestGeometryDivisions>);
    registerCommand(t, "DraftGeometryDivisions", &readDivisions<&WarpUnit::DraftGeometryDivisions>,
                    &writeDivisions<&WarpUnit::DraftGeometryDivisions>);
    registerCommand(t, "BestGeometryDivisions", &readDivisions<&WarpUnit::BestGeometryDivisions>,
                    &writeDivisions<&WarpUnit::BestGeometryDivisions>);
    registerEnumeration<&WarpUnit::LinesVisible, &linesVisibleFromName, &linesVisibleName>(
        t, "LinesVisible");
    registerEnumeration<&WarpUnit::LineLayout, &lineLayoutFromName, &lineLayoutName>(t,
                                                                                     "LineLayout");
    registerField<&WarpUnit::LineWidth, WarpUnit>(t, "LineWidth");
    registerField<&WarpUnit::LineSpacing, WarpUnit>(t, "LineSpacing");
    registerField<&WarpUnit::LineCenter, WarpUnit>(t, "LineCenter");
    registerField<&WarpUnit::LinePhaseShift, WarpUnit>(t, "LinePhaseShift");
    registerField<&WarpUnit::LineRotation, WarpUnit>(t, "LineRotation");
    registerEnumeration<&WarpUnit::RenderingStyle, &renderingStyleFromName, &renderingStyleName>(
        t, "RenderingStyle");
    registerEnumeration<&WarpUnit::RenderingShading, &renderingShadingFromName,
                        &renderingShadingName>(t, "RenderingShading");
    registerField<&WarpUnit::LineUColor, WarpUnit>(t, "LineUColor");
    registerField<&WarpUnit::LineVColor, WarpUnit>(t, "LineVColor");
    registerField<&WarpUnit::FillColor, WarpUnit>(t, "FillColor");
    registerField<&WarpUnit::Reflectivity, WarpUnit>(t, "Reflectivity");
    registerField<&WarpUnit::Displacement, WarpUnit>(t, "Displacement");
    registerField<&WarpUnit::DisplacementOffset, WarpUnit>(t, "DisplacementOffset");
    registerField<&WarpUnit::DisplacementSmoothness, WarpUnit>(t, "DisplacementSmoothness");
    registerEnumeration<&WarpUnit::DisplacementChannel, &displacementChannelFromName,
                        &displacementChannelName>(t, "DisplacementChannel");
    registerFlag<&WarpUnit::DisplacementRemovePixels, WarpUnit>(t, "DisplacementRemovePixels");
    registerField<&WarpUnit::DisplacementRemoveTolerance, WarpUnit>(t,
                                                                    "DisplacementRemoveTolerance");
    registerField<&WarpUnit::SpecularSharpness, WarpUnit>(t, "SpecularSharpness");
    registerField<&WarpUnit::SpecularBrightness, WarpUnit>(t, "SpecularBrightness");
    registerCommand(t, "begin", &readBegin, &writeInstances);
    registerFlag<&WarpUnit::UseCompCamera, WarpUnit>(t, "UseCompCamera");
    registerFlag<&WarpUnit::UseCompLights, WarpUnit>(t, "UseCompLights");
    registerFlag<&WarpUnit::ShowLights, WarpUnit>(t, "ShowLights");
    registerEnumeration<&WarpUnit::CameraMode, &cameraModeFromName, &cameraModeName>(t,
                                                                                     "CameraMode");
    registerField<&WarpUnit::CameraLens, WarpUnit>(t, "CameraLens");
    registerField<&WarpUnit::CameraTumbleLR, WarpUnit>(t, "CameraTumbleLR");
    registerField<&WarpUnit::CameraTumbleUD, WarpUnit>(t, "CameraTumbleUD");
    registerField<&WarpUnit::CameraDistance, WarpUnit>(t, "CameraDistance");
    registerField<&WarpUnit::CameraTarget, WarpUnit>(t, "CameraTarget");
    registerField<&WarpUnit::CameraEye, WarpUnit>(t, "CameraEye");
    registerField<&WarpUnit::CameraRoll, WarpUnit>(t, "CameraRoll");
    registerField<&WarpUnit::Light1Color, WarpUnit>(t, "Light1Color");
    registerField<&WarpUnit::Light1Intensity, WarpUnit>(t, "Light1Intensity");
    registerField<&WarpUnit::Light1Direction, WarpUnit>(t, "Light1Direction");
    registerField<&WarpUnit::Light1Elevation, WarpUnit>(t, "Light1Elevation");
    registerField<&WarpUnit::Light2Color, WarpUnit>(t, "Light2Color");
    registerField<&WarpUnit::Light2Intensity, WarpUnit>(t, "Light2Intensity");
    registerField<&WarpUnit::Light2Direction, WarpUnit>(t, "Light2Direction");
    registerField<&WarpUnit::Light2Elevation, WarpUnit>(t, "Light2Elevation");
    registerCommand(t, "end", &readBlockEnd);
}

int WarpUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const WarpUnit& defaultWarpUnit() {
    static const WarpUnit unit;
    return unit;
}
