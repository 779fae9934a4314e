#include "objects/warp_unit.h"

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
const char* nameOf(const char* const (&names)[N], int value) {
    return value >= 0 && value < int(N) ? names[value] : names[0];
}

template <size_t N>
int valueOf(const char* const (&names)[N], const char* text) {
    if (!text) return 0;
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], text) == 0) return int(i);
    }
    return 0;
}

bool near3(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(a[i] - b[i]) < 1e-6)) return false;
    }
    return true;
}

bool near2(const Vector2& a, const Vector2& b) {
    return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6;
}

bool nearColor(const ColorF& a, const ColorF& b) {
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= 0.001f)) return false;
    }
    return true;
}

template <int32_t WarpUnit::*Field, int (*FromName)(const char*)>
int readEnumeration(CommandIO& io, WarpUnit& unit) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    unit.*Field = FromName(text);
    return 0;
}

template <int32_t WarpUnit::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, WarpUnit& unit, const char* keyword) {
    return writeField(io, keyword, Name(unit.*Field));
}

template <int32_t WarpUnit::*Field, int (*FromName)(const char*), const char* (*Name)(int)>
void registerEnumeration(CommandTable* table, const char* keyword) {
    registerCommand(table, keyword, &readEnumeration<Field, FromName>,
                    &writeEnumeration<Field, Name>);
}

// A division count: read with the on/off reader, stored as a double, written as its whole part.
template <double WarpUnit::*Field>
int readDivisions(CommandIO& io, WarpUnit& unit) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    unit.*Field = value;
    return 0;
}

template <double WarpUnit::*Field>
int writeDivisions(CommandIO& io, WarpUnit& unit, const char* keyword) {
    const double v = unit.*Field;
    // The truncation toward zero stays within the integers that a count can be.
    const int count = std::isfinite(v) ? int(std::fmax(-1e9, std::fmin(1e9, std::trunc(v)))) : 0;
    return writeField(io, keyword, count);
}

// The older detail value: 10 and above gives 6 divisions, 7 and above 4, anything else 3.
template <double WarpUnit::*Field>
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
    return nameOf(kLinesVisibleNames, value);
}
const char* lineLayoutName(int value) {
    return nameOf(kLineLayoutNames, value);
}
const char* renderingStyleName(int value) {
    return nameOf(kRenderingStyleNames, value);
}
const char* renderingShadingName(int value) {
    return nameOf(kRenderingShadingNames, value);
}
const char* displacementChannelName(int value) {
    return nameOf(kDisplacementChannelNames, value);
}
const char* cameraModeName(int value) {
    return nameOf(kCameraModeNames, value);
}
int linesVisibleFromName(const char* text) {
    return valueOf(kLinesVisibleNames, text);
}
int lineLayoutFromName(const char* text) {
    return valueOf(kLineLayoutNames, text);
}
int renderingStyleFromName(const char* text) {
    return valueOf(kRenderingStyleNames, text);
}
int renderingShadingFromName(const char* text) {
    return valueOf(kRenderingShadingNames, text);
}
int displacementChannelFromName(const char* text) {
    return valueOf(kDisplacementChannelNames, text);
}
int cameraModeFromName(const char* text) {
    return valueOf(kCameraModeNames, text);
}

// ===================================================================================== layer

WarpUnit::WarpUnit() {
    static const bool registered = (registerKeywords(classCommandTable<WarpUnit>()), true);
    (void)registered;
}

WarpUnit::WarpUnit(const WarpUnit& other) : WarpUnit() {
    copySettings(other);
}

WarpUnit& WarpUnit::operator=(const WarpUnit& other) {
    if (this == &other) return *this;
    copySettings(other);
    frontMediaSampler_.reset();
    backMediaSampler_.reset();
    frontMediaDirty = 1;
    backMediaDirty = 1;
    return *this;
}

WarpUnit::~WarpUnit() = default;

void WarpUnit::setDefaults() {
    WarpUnit defaults;
    copySettings(defaults);
}

void WarpUnit::setRotOrder(const char* order) {
    if (!order) return;
    const size_t n = std::strlen(order);
    if (n == 0 || n >= sizeof RotOrder) return;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(order[i]))) return;
    }
    std::memcpy(RotOrder, order, n + 1);
}

void WarpUnit::setFrontMediaSampler(std::unique_ptr<TextureSampler> sampler) {
    frontMediaSampler_ = std::move(sampler);
    frontMediaDirty = 0;
}

void WarpUnit::setBackMediaSampler(std::unique_ptr<TextureSampler> sampler) {
    backMediaSampler_ = std::move(sampler);
    backMediaDirty = 0;
}

void WarpUnit::copySettings(const WarpUnit& o) {
    CullFront = o.CullFront;
    CullBack = o.CullBack;
    UseRippleControls = o.UseRippleControls;
    NumWaves = o.NumWaves;
    FadeWaves = o.FadeWaves;
    ClipLinesWithAlpha = o.ClipLinesWithAlpha;
    LinesOverlaySurfaces = o.LinesOverlaySurfaces;
    LinesAreGlassy = o.LinesAreGlassy;
    FillsAreGlassy = o.FillsAreGlassy;
    SpherifyCustomWidth = o.SpherifyCustomWidth;
    SpherifyCustomHeight = o.SpherifyCustomHeight;
    ZClipNear = o.ZClipNear;
    ZClipFar = o.ZClipFar;
    NumMotionBlurPasses = o.NumMotionBlurPasses;
    UseBackAlpha = o.UseBackAlpha;
    std::memcpy(RotOrder, o.RotOrder, sizeof RotOrder);
    forceXyzOrder = o.forceXyzOrder;
    TransCenter = o.TransCenter;
    TransPos = o.TransPos;
    TransRot = o.TransRot;
    TransScale = o.TransScale;
    SizeLeft = o.SizeLeft;
    SizeRight = o.SizeRight;
    SizeTop = o.SizeTop;
    SizeBottom = o.SizeBottom;
    DraftGeometryDivisions = o.DraftGeometryDivisions;
    BestGeometryDivisions = o.BestGeometryDivisions;
    LinesVisible = o.LinesVisible;
    LineLayout = o.LineLayout;
    LineWidth = o.LineWidth;
    LineSpacing = o.LineSpacing;
    LineCenter = o.LineCenter;
    LinePhaseShift = o.LinePhaseShift;
    LineRotation = o.LineRotation;
    RenderingStyle = o.RenderingStyle;
    RenderingShading = o.RenderingShading;
    LineUColor = o.LineUColor;
    LineVColor = o.LineVColor;
    FillColor = o.FillColor;
    hasFrontMedia = o.hasFrontMedia;
    hasBackMedia = o.hasBackMedia;
    Reflectivity = o.Reflectivity;
    SpecularSharpness = o.SpecularSharpness;
    SpecularBrightness = o.SpecularBrightness;
    Displacement = o.Displacement;
    DisplacementOffset = o.DisplacementOffset;
    DisplacementSmoothness = o.DisplacementSmoothness;
    DisplacementChannel = o.DisplacementChannel;
    DisplacementRemovePixels = o.DisplacementRemovePixels;
    DisplacementRemoveTolerance = o.DisplacementRemoveTolerance;
    GlobLoc = o.GlobLoc;
    for (int i = 0; i < kInstanceCount; ++i)
        instances_[i] = o.instances_[i];
    UseCompCamera = o.UseCompCamera;
    UseCompLights = o.UseCompLights;
    ShowLights = o.ShowLights;
    CameraMode = o.CameraMode;
    CameraLens = o.CameraLens;
    CameraTumbleLR = o.CameraTumbleLR;
    CameraTumbleUD = o.CameraTumbleUD;
    CameraDistance = o.CameraDistance;
    CameraTarget = o.CameraTarget;
    CameraEye = o.CameraEye;
    CameraRoll = o.CameraRoll;
    Light1Color = o.Light1Color;
    Light1Intensity = o.Light1Intensity;
    Light1Direction = o.Light1Direction;
    Light1Elevation = o.Light1Elevation;
    Light2Color = o.Light2Color;
    Light2Intensity = o.Light2Intensity;
    Light2Direction = o.Light2Direction;
    Light2Elevation = o.Light2Elevation;
    shadowEnabled = o.shadowEnabled;
    geometryDirty = o.geometryDirty;
    planeAspect = o.planeAspect;
    hasReflectionMedia = o.hasReflectionMedia;
    displaceFromMedia = o.displaceFromMedia;
    displacementSampler = o.displacementSampler;
}

bool WarpUnit::operator==(const WarpUnit& o) const {
    for (int i = 0; i < kInstanceCount; ++i) {
        if (instances_[i] != o.instances_[i]) return false;
    }
    return CullFront == o.CullFront && CullBack == o.CullBack &&
           UseRippleControls == o.UseRippleControls && NumWaves == o.NumWaves &&
           FadeWaves == o.FadeWaves && ClipLinesWithAlpha == o.ClipLinesWithAlpha &&
           LinesOverlaySurfaces == o.LinesOverlaySurfaces && LinesAreGlassy == o.LinesAreGlassy &&
           FillsAreGlassy == o.FillsAreGlassy && SpherifyCustomWidth == o.SpherifyCustomWidth &&
           SpherifyCustomHeight == o.SpherifyCustomHeight && ZClipNear == o.ZClipNear &&
           ZClipFar == o.ZClipFar && NumMotionBlurPasses == o.NumMotionBlurPasses &&
           UseBackAlpha == o.UseBackAlpha && std::strcmp(RotOrder, o.RotOrder) == 0 &&
           forceXyzOrder == o.forceXyzOrder && near3(TransCenter, o.TransCenter) &&
           near3(TransPos, o.TransPos) && near3(TransRot, o.TransRot) &&
           near3(TransScale, o.TransScale) && SizeLeft == o.SizeLeft && SizeRight == o.SizeRight &&
           SizeTop == o.SizeTop && SizeBottom == o.SizeBottom &&
           DraftGeometryDivisions == o.DraftGeometryDivisions &&
           BestGeometryDivisions == o.BestGeometryDivisions && LinesVisible == o.LinesVisible &&
           LineLayout == o.LineLayout && near2(LineWidth, o.LineWidth) &&
           near2(LineSpacing, o.LineSpacing) && near2(LineCenter, o.LineCenter) &&
           near2(LinePhaseShift, o.LinePhaseShift) && LineRotation == o.LineRotation &&
           RenderingStyle == o.RenderingStyle && RenderingShading == o.RenderingShading &&
           nearColor(LineUColor, o.LineUColor) && nearColor(LineVColor, o.LineVColor) &&
           nearColor(FillColor, o.FillColor) && hasFrontMedia == o.hasFrontMedia &&
           hasBackMedia == o.hasBackMedia && Reflectivity == o.Reflectivity &&
           SpecularSharpness == o.SpecularSharpness && SpecularBrightness == o.SpecularBrightness &&
           Displacement == o.Displacement && DisplacementOffset == o.DisplacementOffset &&
           DisplacementSmoothness == o.DisplacementSmoothness &&
           DisplacementChannel == o.DisplacementChannel &&
           DisplacementRemovePixels == o.DisplacementRemovePixels &&
           DisplacementRemoveTolerance == o.DisplacementRemoveTolerance && GlobLoc == o.GlobLoc &&
           UseCompCamera == o.UseCompCamera && UseCompLights == o.UseCompLights &&
           ShowLights == o.ShowLights && CameraMode == o.CameraMode && CameraLens == o.CameraLens &&
           CameraTumbleLR == o.CameraTumbleLR && CameraTumbleUD == o.CameraTumbleUD &&
           CameraDistance == o.CameraDistance && near3(CameraTarget, o.CameraTarget) &&
           near3(CameraEye, o.CameraEye) && CameraRoll == o.CameraRoll &&
           nearColor(Light1Color, o.Light1Color) && Light1Intensity == o.Light1Intensity &&
           Light1Direction == o.Light1Direction && Light1Elevation == o.Light1Elevation &&
           nearColor(Light2Color, o.Light2Color) && Light2Intensity == o.Light2Intensity &&
           Light2Direction == o.Light2Direction && Light2Elevation == o.Light2Elevation &&
           shadowEnabled == o.shadowEnabled && geometryDirty == o.geometryDirty &&
           planeAspect == o.planeAspect && hasReflectionMedia == o.hasReflectionMedia &&
           displaceFromMedia == o.displaceFromMedia && displacementSampler == o.displacementSampler;
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* WarpUnit::getCommandTable() {
    return classCommandTable<WarpUnit>();
}

void WarpUnit::registerKeywords(CommandTable* t) {
    registerEnumeration<&WarpUnit::GlobLoc, &globLocFromName, &globLocName>(t, "GlobLoc");
    registerFlag<&WarpUnit::CullFront>(t, "CullFront");
    registerFlag<&WarpUnit::CullBack>(t, "CullBack");
    registerFlag<&WarpUnit::UseRippleControls>(t, "UseRippleControls");
    registerField<&WarpUnit::NumWaves>(t, "NumWaves");
    registerField<&WarpUnit::FadeWaves>(t, "FadeWaves");
    registerFlag<&WarpUnit::ClipLinesWithAlpha>(t, "ClipLinesWithAlpha");
    registerFlag<&WarpUnit::LinesOverlaySurfaces>(t, "LinesOverlaySurfaces");
    registerFlag<&WarpUnit::LinesAreGlassy>(t, "LinesAreGlassy");
    registerFlag<&WarpUnit::FillsAreGlassy>(t, "FillsAreGlassy");
    registerField<&WarpUnit::SpherifyCustomWidth>(t, "SpherifyCustomWidth", "%f");
    registerField<&WarpUnit::SpherifyCustomHeight>(t, "SpherifyCustomHeight", "%f");
    registerField<&WarpUnit::ZClipNear>(t, "ZClipNear", "%f");
    registerField<&WarpUnit::ZClipFar>(t, "ZClipFar", "%f");
    registerField<&WarpUnit::NumMotionBlurPasses>(t, "NumMotionBlurPasses", {},
                                                  &writesMotionBlurPasses);
    registerFlag<&WarpUnit::UseBackAlpha>(t, "UseBackAlpha");
    registerCommand(t, "RotOrder", &readRotOrder, &writeRotOrder);
    registerField<&WarpUnit::TransCenter>(t, "TransCenter", "%f");
    registerField<&WarpUnit::TransPos>(t, "TransPos", "%f");
    registerField<&WarpUnit::TransRot>(t, "TransRot", "%f");
    registerField<&WarpUnit::TransScale>(t, "TransScale", "%f");
    registerField<&WarpUnit::SizeLeft>(t, "SizeLeft", "%f");
    registerField<&WarpUnit::SizeRight>(t, "SizeRight", "%f");
    registerField<&WarpUnit::SizeTop>(t, "SizeTop", "%f");
    registerField<&WarpUnit::SizeBottom>(t, "SizeBottom", "%f");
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
    registerField<&WarpUnit::LineWidth>(t, "LineWidth", "%f");
    registerField<&WarpUnit::LineSpacing>(t, "LineSpacing", "%f");
    registerField<&WarpUnit::LineCenter>(t, "LineCenter", "%f");
    registerField<&WarpUnit::LinePhaseShift>(t, "LinePhaseShift", "%f");
    registerField<&WarpUnit::LineRotation>(t, "LineRotation", "%f");
    registerEnumeration<&WarpUnit::RenderingStyle, &renderingStyleFromName, &renderingStyleName>(
        t, "RenderingStyle");
    registerEnumeration<&WarpUnit::RenderingShading, &renderingShadingFromName,
                        &renderingShadingName>(t, "RenderingShading");
    registerField<&WarpUnit::LineUColor>(t, "LineUColor", "%f");
    registerField<&WarpUnit::LineVColor>(t, "LineVColor", "%f");
    registerField<&WarpUnit::FillColor>(t, "FillColor", "%f");
    registerField<&WarpUnit::Reflectivity>(t, "Reflectivity", "%f");
    registerField<&WarpUnit::Displacement>(t, "Displacement", "%f");
    registerField<&WarpUnit::DisplacementOffset>(t, "DisplacementOffset", "%f");
    registerField<&WarpUnit::DisplacementSmoothness>(t, "DisplacementSmoothness", "%f");
    registerEnumeration<&WarpUnit::DisplacementChannel, &displacementChannelFromName,
                        &displacementChannelName>(t, "DisplacementChannel");
    registerFlag<&WarpUnit::DisplacementRemovePixels>(t, "DisplacementRemovePixels");
    registerField<&WarpUnit::DisplacementRemoveTolerance>(t, "DisplacementRemoveTolerance", "%f");
    registerField<&WarpUnit::SpecularSharpness>(t, "SpecularSharpness", "%f");
    registerField<&WarpUnit::SpecularBrightness>(t, "SpecularBrightness", "%f");
    registerCommand(t, "begin", &readBegin, &writeInstances);
    registerFlag<&WarpUnit::UseCompCamera>(t, "UseCompCamera");
    registerFlag<&WarpUnit::UseCompLights>(t, "UseCompLights");
    registerFlag<&WarpUnit::ShowLights>(t, "ShowLights");
    registerEnumeration<&WarpUnit::CameraMode, &cameraModeFromName, &cameraModeName>(t,
                                                                                     "CameraMode");
    registerField<&WarpUnit::CameraLens>(t, "CameraLens", "%f");
    registerField<&WarpUnit::CameraTumbleLR>(t, "CameraTumbleLR", "%f");
    registerField<&WarpUnit::CameraTumbleUD>(t, "CameraTumbleUD", "%f");
    registerField<&WarpUnit::CameraDistance>(t, "CameraDistance", "%f");
    registerField<&WarpUnit::CameraTarget>(t, "CameraTarget", "%f");
    registerField<&WarpUnit::CameraEye>(t, "CameraEye", "%f");
    registerField<&WarpUnit::CameraRoll>(t, "CameraRoll", "%f");
    registerField<&WarpUnit::Light1Color>(t, "Light1Color", "%f");
    registerField<&WarpUnit::Light1Intensity>(t, "Light1Intensity", "%f");
    registerField<&WarpUnit::Light1Direction>(t, "Light1Direction", "%f");
    registerField<&WarpUnit::Light1Elevation>(t, "Light1Elevation", "%f");
    registerField<&WarpUnit::Light2Color>(t, "Light2Color", "%f");
    registerField<&WarpUnit::Light2Intensity>(t, "Light2Intensity", "%f");
    registerField<&WarpUnit::Light2Direction>(t, "Light2Direction", "%f");
    registerField<&WarpUnit::Light2Elevation>(t, "Light2Elevation", "%f");
    registerCommand(t, "end", &readBlockEnd);
}

int WarpUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const WarpUnit& defaultWarpUnit() {
    static const WarpUnit unit;
    return unit;
}
