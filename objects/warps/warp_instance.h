#pragma once
// WarpInstance: the settings of one warp deformer applied to one thing: an animation pose,
// transition or track, an object's list of applied warps (Object::setWarpInstances), or one of
// the three warps of a warp layer (WarpUnit). It names the warp style, its axis, strength and wave
// shape, its centre and direction, which part of an object it deforms, an optional target frame
// and matrix, and whether it overrides the ripple, spherify and local/global values of the layer.
// The warp evaluation of the dynamics reads it; it owns nothing and is copied by value.
//
// The record lives with the objects because objects hold and compare warp lists (their dynamic
// geometry recomputes when the warps differ); the deformers that apply warps sit above them.
//
// Keyword block: the holder writes "begin WarpInstance" (with an index inside a warp layer), this
// record's lines and "end WarpInstance"; the record's own "end" pops it when read. Keywords may
// come in any order and any subset; what is missing keeps its default. Unknown enumeration texts
// read as value 1; values outside an enumeration are written as the text of value 1.

#include <cstdint>

#include "core/arrays.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/vectors.h"
#include "objects/base/near_array.h"

class CommandIO;

enum WarpStyle : int32_t {
    kWarpNone = 1,
    kWarpBendFromCenter = 2,
    kWarpBendOneSide = 3,
    kWarpFoldFromCenter = 4,
    kWarpFoldOneSide = 5,
    kWarpTwistFromCenter = 6,
    kWarpTwistOneSide = 7,
    kWarpBulge = 8,
    kWarpHump = 9,
    kWarpFlatten = 10,
    kWarpTaper = 11,
    kWarpLinearWave = 12,
    kWarpRadialWave = 13,
    kWarpSpherify = 14,
    kWarpSpherify800x600 = 15,
    kWarpSpherifyCustom = 16,
    kWarpAdventure = 17,
};
enum WarpAxis : int32_t { kWarpAxisX = 1, kWarpAxisY = 2, kWarpAxisZ = 3 };
// Local or global: 3 follows the warp layer's setting (written as "Local").
enum WarpGlobLoc : int32_t { kWarpLocal = 1, kWarpGlobal = 2, kWarpAsLayer = 3 };
enum WarpWhat : int32_t { kWarpGeo = 1, kWarpPos = 2, kWarpPosRot = 3, kWarpPosRotScale = 4 };

// The texts of the enumerations; a value outside the range gives the text of value 1 ("None",
// "X", "Local", "Geo").
const char* warpStyleName(int value);
const char* warpAxisName(int value);
const char* globLocName(int value);
const char* whatToWarpName(int value);
// The values of texts, compared exactly (case-sensitive); an unrecognised text gives 1.
int warpStyleFromName(const char* text);
int warpAxisFromName(const char* text);
int globLocFromName(const char* text);
int whatToWarpFromName(const char* text);

// The settings of a warp instance, each declared once with its default: copied and compared
// from here. The comparison keeps the tolerances warps were always compared with: the centre
// within single-precision 1e-6 per component (that difference itself counts as different), the
// four extents within 0.001 inclusive; a NaN equals nothing.
struct WarpInstanceSettings {
    uint8_t hasTarget = 0;
    double targetFrame = 0.0;
    Matrix4 targetMatrix;
    int32_t style = kWarpBendFromCenter;
    int32_t axis = kWarpAxisY;
    double amount = 25.0;
    double limits = 300.0;
    double smoothing = 0.0;
    double waveLength = 100.0;
    double propagation = 0.0;
    NearSinglePoint3 center{0.0, 0.0, 0.0};
    double direction = 0.0;
    double rotation = 0.0;
    uint8_t overrideWarpUnitValues = 1;
    int32_t globLoc = kWarpLocal;
    int32_t whatToWarp = kWarpGeo;
    uint8_t useRippleControls = 0;
    int32_t numWaves = 5;
    int32_t fadeWaves = 3;
    double spherifyCustomWidth = 800.0;
    double spherifyCustomHeight = 600.0;
    // The size of the warped geometry about its origin, set by the track evaluation before each
    // evaluation; never written.
    NearSize extentLeft{0.0};
    NearSize extentRight{0.0};
    NearSize extentTop{0.0};
    NearSize extentBottom{0.0};

    bool operator==(const WarpInstanceSettings&) const = default;
};

class WarpInstance : public CommandEnabler, public WarpInstanceSettings {
  public:
    // The number of animated numeric settings (amount ... rotation).
    static constexpr int kAnimatedValueCount = 10;

    // The defaults: BendFromCenter about Y, amount 25, limits 300, wave length 100, overriding
    // the layer's values, local, deforming the geometry, 5 waves fading over 3, custom spherify
    // 800 x 600, no target.
    WarpInstance();
    WarpInstance(const WarpInstance& other) = default;
    WarpInstance& operator=(const WarpInstance& other) = default;
    ~WarpInstance() override = default;

    // The settings compared (WarpInstanceSettings); the target inverse, which follows the target
    // matrix, is not.
    bool operator==(const WarpInstance& other) const {
        return WarpInstanceSettings::operator==(other);
    }

    // Resets every setting to its default except hasTarget and the override flag.
    void setDefaults();

    // Appends (frame, value, 0) for each animated setting, in the order amount, limits,
    // smoothing, wave length, propagation, centre x, y, z, direction, rotation.
    void appendAnimatedValues(Vector3Array& values, double frame) const;
    // Sets the animated settings from the middle components of the first ten entries; nothing
    // with fewer.
    void setAnimatedValues(const Vector3Array& values);

    // Sets the target matrix and its inverse, and marks the record as having a target.
    void setTargetMatrix(const Matrix4& m);
    const Matrix4& getTargetInverse() const { return targetInverse_; }

    // ---- keyword block "WarpInstance"; the writer always returns 0 unless the output fails
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "WarpInstance"; }

  private:
    static void registerKeywords(CommandTable* table);

    Matrix4 targetInverse_;
};

using WarpInstanceArray = PtrArray<WarpInstance>;
