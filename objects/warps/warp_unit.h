#pragma once
// WarpUnit: the settings of one warp layer: the size and subdivision of the warped plane, its
// line overlay, rendering style and colours, displacement from an image channel, the layer
// transform, the viewing camera and two lights, the local/global, ripple and spherify values that
// the warps use unless they override them, and the stack of three WarpInstance records applied
// in turn. Warp presets are stored as its block; the warp evaluation reads the layer values; the
// warp objects keep their caches in it (media samplers, rebuild flags).
//
// Each object's dynamic geometry applies its warps with one shared default layer
// (defaultWarpUnit).
//
// Keyword block "WarpUnit": the settings, then the three instances as "begin WarpInstance 0"
// ... blocks between the specular lines and the camera lines. "DraftDetail" and "BestDetail" are
// older forms read into the division counts and never written. Unknown enumeration texts read as
// value 0 (1 for GlobLoc); values outside an enumeration are written as the text of value 0 (of 1
// for GlobLoc).

#include <cstdint>
#include <memory>

#include "core/command_enabler.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "objects/base/near_array.h"
#include "objects/warps/warp_instance.h"

class CommandIO;
class TextureSampler;

// The 0-based enumerations of a layer, with their texts.
const char* linesVisibleName(int value);  // All, U, V, None
const char* lineLayoutName(int value);    // Grid, Circle, Square, Triangle
// Solid, SolidWithLines, Wireframe, FilledWireframe, HiddenLine, FilledHiddenLine
const char* renderingStyleName(int value);
const char* renderingShadingName(int value);     // Absolute, Shaded, Highlights
const char* displacementChannelName(int value);  // RGB, R, G, B, A
const char* cameraModeName(int value);           // Orbit, Handheld, LookAt
int linesVisibleFromName(const char* text);
int lineLayoutFromName(const char* text);
int renderingStyleFromName(const char* text);
int renderingShadingFromName(const char* text);
int displacementChannelFromName(const char* text);
int cameraModeFromName(const char* text);

// The settings of a layer, each declared once with its default: a copy of the settings copies
// every one, a comparison compares every one (vectors and 2D pairs within 1e-6 per component,
// colours within 0.001 per channel, RotOrder as text, the instances by their own equality).
struct WarpSettings {
    static constexpr int kInstanceCount = 3;

    // Settings, in the order the layer keeps them (named as their keywords).
    uint8_t CullFront = 0;
    uint8_t CullBack = 0;
    uint8_t UseRippleControls = 0;
    int32_t NumWaves = 5;
    int32_t FadeWaves = 3;
    uint8_t ClipLinesWithAlpha = 0;
    uint8_t LinesOverlaySurfaces = 1;
    uint8_t LinesAreGlassy = 1;
    uint8_t FillsAreGlassy = 1;
    double SpherifyCustomWidth = 800.0;
    double SpherifyCustomHeight = 600.0;
    double ZClipNear = 0.0;
    double ZClipFar = 0.0;
    int32_t NumMotionBlurPasses = 4;
    uint8_t UseBackAlpha = 0;
    // One to three letters; the bytes after the text stay zero (setRotOrder), so comparing the
    // array compares the text.
    char RotOrder[4] = "xyz";
    uint8_t forceXyzOrder = 0;  // build the layer transform in "XYZ" order instead of RotOrder
    NearVector3 TransCenter{0.0, 0.0, 0.0};
    NearVector3 TransPos{0.0, 0.0, 0.0};
    NearVector3 TransRot{0.0, 0.0, 0.0};
    NearVector3 TransScale{1.0, 1.0, 1.0};
    double SizeLeft = 200.0;
    double SizeRight = 200.0;
    double SizeTop = 150.0;
    double SizeBottom = 150.0;
    double DraftGeometryDivisions = 0.0;  // a whole count
    double BestGeometryDivisions = 0.0;
    int32_t LinesVisible = 0;
    int32_t LineLayout = 0;
    NearVector2 LineWidth{3.0, 3.0};
    NearVector2 LineSpacing{50.0, 50.0};
    NearVector2 LineCenter{0.0, 0.0};
    NearVector2 LinePhaseShift{0.0, 0.0};
    double LineRotation = 0.0;
    int32_t RenderingStyle = 2;
    int32_t RenderingShading = 2;
    NearColorF LineUColor{0.75f, 0.75f, 1.0f, 1.0f};
    NearColorF LineVColor{0.75f, 0.75f, 1.0f, 1.0f};
    NearColorF FillColor{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t hasFrontMedia = 0;
    uint8_t hasBackMedia = 0;
    double Reflectivity = 0.0;
    double SpecularSharpness = 50.0;
    double SpecularBrightness = 100.0;
    double Displacement = 0.0;
    double DisplacementOffset = 0.0;
    double DisplacementSmoothness = 0.0;
    int32_t DisplacementChannel = 0;
    uint8_t DisplacementRemovePixels = 0;
    double DisplacementRemoveTolerance = 0.0;
    int32_t GlobLoc = kWarpLocal;
    // The three warps applied in turn.
    WarpInstance instances[kInstanceCount];
    uint8_t UseCompCamera = 0;
    uint8_t UseCompLights = 0;
    uint8_t ShowLights = 0;
    int32_t CameraMode = 0;
    double CameraLens = 50.0;
    double CameraTumbleLR = 0.0;
    double CameraTumbleUD = 0.0;
    double CameraDistance = 1500.0;
    NearVector3 CameraTarget{0.0, 0.0, 0.0};
    NearVector3 CameraEye{0.0, 0.0, 1500.0};
    double CameraRoll = 0.0;
    NearColorF Light1Color{1.0f, 1.0f, 1.0f, 1.0f};
    double Light1Intensity = 100.0;
    double Light1Direction = 0.0;
    double Light1Elevation = 0.0;
    NearColorF Light2Color{0.0f, 0.0f, 0.0f, 0.0f};
    double Light2Intensity = 100.0;
    double Light2Direction = 0.0;
    double Light2Elevation = 0.0;

    // Read by the warp objects; no keywords, but copied and compared with the settings.
    uint8_t shadowEnabled = 0;
    uint8_t geometryDirty = 1;
    double planeAspect = 1.0;  // (SizeLeft + SizeRight) / (SizeTop + SizeBottom), kept by its user
    uint8_t hasReflectionMedia = 0;
    uint8_t displaceFromMedia = 0;
    TextureSampler* displacementSampler = nullptr;  // not owned

    bool operator==(const WarpSettings&) const = default;
};

class WarpUnit : public CommandEnabler, public WarpSettings {
  public:
    // The defaults, three default instances, no samplers.
    WarpUnit();
    // The settings without samplers (both media marked dirty), with a fresh shadow transform and
    // no shadow size.
    WarpUnit(const WarpUnit& other);
    // Copies the settings; drops this layer's own samplers and marks both media dirty. The
    // shadow size and transform stay.
    WarpUnit& operator=(const WarpUnit& other);
    ~WarpUnit() override;

    // The settings compared (WarpSettings); samplers, shadow sizes and dirty flags are not.
    bool operator==(const WarpUnit& other) const { return WarpSettings::operator==(other); }

    // The defaults of every setting, each instance a default record.
    void setDefaults();

    // ---- keyword block "WarpUnit"
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "WarpUnit"; }

    WarpInstance& instance(int i) { return instances[i]; }
    const WarpInstance& instance(int i) const { return instances[i]; }

    WarpSettings& settings() { return *this; }
    const WarpSettings& settings() const { return *this; }

    // The rotation order text (at most three characters).
    const char* getRotOrder() const { return RotOrder; }
    // Kept only when it is one to three letters; otherwise nothing changes.
    void setRotOrder(const char* order);

    TextureSampler* getFrontMediaSampler() const { return frontMediaSampler_.get(); }
    TextureSampler* getBackMediaSampler() const { return backMediaSampler_.get(); }
    // Takes ownership (null deletes the current one) and clears the medium's dirty flag.
    void setFrontMediaSampler(std::unique_ptr<TextureSampler> sampler);
    void setBackMediaSampler(std::unique_ptr<TextureSampler> sampler);

    // Working values of this layer object alone: neither copied nor compared.
    int32_t shadowWidth = 0;
    int32_t shadowHeight = 0;
    Transform shadowTransform;
    uint8_t frontMediaDirty = 1;
    uint8_t backMediaDirty = 1;
    // Set only while the record is written into a memory block: "NumMotionBlurPasses" is written.
    uint8_t writeMotionBlurPasses = 0;

  private:
    static void registerKeywords(CommandTable* table);

    std::unique_ptr<TextureSampler> frontMediaSampler_;
    std::unique_ptr<TextureSampler> backMediaSampler_;
};

// The default layer handed to every warp application of the objects' dynamic geometry.
const WarpUnit& defaultWarpUnit();
