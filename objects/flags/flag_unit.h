#pragma once
// FlagUnit: the settings of one cloth flag: the cloth's size and particle grid, which particles
// the pole holds, the physical constants, the flagpole's look, the wind-speed generator, the
// pre-roll, self collision, looping and flattening, and the per-frame arrays (wind, gravity, pole
// placement) that the flag's owner fills before it simulates. The cloth (dynamics/vq_flag.h) is
// built from a unit and reads it on every frame it simulates.
//
// Keyword block "FlagUnit" (stored inside flag clusters and flag presets, so the keywords, their
// order and formats are part of stored files):
//   Name "<text>", Width, Height, ScaleX, ScaleY, Nu, Nv, MeshType ("%d"), LockEdge and
//   LockPoints (unquoted names), Mass, EdgeMassPercent, Stretch, Bend, Shear, AirFriction,
//   AccuracySteps, MotionBlurPasses ("%d"), SloMo, WindVariation, UseLocalForces (1/0),
//   FlagpoleName "<text>", FlagpoleNameIndex, ShowFlagpole, FlagpoleType, FlagpoleLength,
//   FlagpoleRadius, ShowFlagpoleCap, FlagpoleTopCapStyle, FlagpoleTopCapScale,
//   FlagpoleBottomCapStyle, FlagpoleBottomCapScale, SpeedGeneratorSeed ("%u"),
//   SpeedGeneratorType, PreRollTime, PreRollFrames, SelfCollision, FlagNudge x y z, LoopOn,
//   LoopAnchor, LoopRepeat, LoopBlend, Flatten. Numbers are written in their shortest exact
//   text.
// Read only: "ShearLR" (older files: 1 or 0 chose MeshType 1 or 2).
//
// Reading follows the stored files' rules: Width and Height are truncated to whole numbers, the
// MeshType is stored as written (3 stays the flattest split), enumeration texts are
// compared exactly and an unknown text takes the field's fallback (LockEdge Left, LockPoints
// Corners_One_Center, FlagpoleType None, cap styles Ball, SelfCollision None) without an error.
// The wind, gravity, frame rate, time step, placement, switches and per-frame arrays are working
// values of the owner: never written, and kept as they are by a read.

#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/transform.h"
#include "core/vectors.h"

class CommandIO;

enum FlagLockEdge : int32_t {
    kLockEdgeNone = 1,
    kLockEdgeLeft = 2,
    kLockEdgeRight = 3,
    kLockEdgeTop = 4,
    kLockEdgeBottom = 5,
    kLockEdgeLeftRight = 6,
    kLockEdgeTopBottom = 7,
    kLockEdgeAll = 8,
    kLockEdgeCenter = 9,
};

enum FlagLockPoints : int32_t {
    kLockPointsNone = 1,
    kLockPointsEdge = 2,
    kLockPointsCorners = 3,
    kLockPointsCornersOneCenter = 4,
    kLockPointsCornersTwoCenters = 5,
    kLockPointsTwoCenters = 6,
};

enum FlagpoleType : int32_t {
    kFlagpoleNone = 1,
    kFlagpoleCylinder = 2,
    kFlagpolePlane = 3,
    kFlagpoleCube = 4,
};

enum FlagpoleCapStyle : int32_t {
    kCapNone = 1,
    kCapBall = 2,
    kCapCube = 3,
};

// 2 is the particle-against-particle test, 3 the particle-against-cloth-triangle test.
enum FlagSelfCollision : int32_t {
    kSelfCollisionNone = 1,
    kSelfCollisionFast = 2,
    kSelfCollisionAccurate = 3,
};

// How each grid cell is split into two triangles (dynamics/vq_flag.h); any other value splits
// like kMeshOtherDiagonal.
enum FlagMeshType : int32_t {
    kMeshOneDiagonal = 1,
    kMeshOtherDiagonal = 2,
    kMeshFlattest = 3,
    kMeshOneDiagonalToo = 4,
    kMeshAlternating = 5,
};

// Each name of a value, and the value of a name (exact comparison) with the fallbacks above.
const char* lockEdgeName(int value);
int lockEdgeFromName(const char* text);
const char* lockPointsName(int value);
int lockPointsFromName(const char* text);
const char* flagpoleTypeName(int value);
int flagpoleTypeFromName(const char* text);
const char* capStyleName(int value);
int capStyleFromName(const char* text);
const char* selfCollisionName(int value);
int selfCollisionFromName(const char* text);

// The unit wind direction of a heading and an elevation in degrees: (0, 0, -1) turned about x by
// the elevation and about y by -angle (as a row vector times Rx(elevation) x Ry(-angle)).
Vector3 windDirectionFromAngles(double angle, double elevation);

// The stored settings of a flag, each declared once with its default (those of a 640 x 480 flag
// of scale 1; setDefaults gives the ones that follow the size): every field is written, read,
// copied and compared from here.
struct FlagSettings {
    AString Name{"FlagUnit"};
    double Width = 640.0;
    double Height = 480.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    int32_t Nu = 21;
    int32_t Nv = 21;
    int32_t MeshType = kMeshOneDiagonal;
    double Mass = 1.0;
    double EdgeMassPercent = 90.0;
    double Stretch = 1.0;
    double Bend = 1.0;
    double Shear = 1.0;
    double AirFriction = 5.0;
    int32_t LockEdge = kLockEdgeLeft;
    int32_t LockPoints = kLockPointsCornersOneCenter;
    double PreRollTime = 4.0;  // seconds
    int32_t PreRollFrames = 120;
    int32_t AccuracySteps = 7;
    int32_t SelfCollision = kSelfCollisionNone;
    int32_t MotionBlurPasses = 8;
    double SloMo = 1.0;
    double WindVariation = 0.0;
    uint8_t UseLocalForces = 0;
    Vector3 FlagNudge{0.0, 0.45 * 480.0, 0.0};
    AString FlagpoleName;
    int32_t FlagpoleNameIndex = -1;
    uint8_t ShowFlagpole = 1;
    int32_t FlagpoleType = kFlagpoleCylinder;
    double FlagpoleLength = 2.0 * 480.0;
    double FlagpoleRadius = 0.02 * 480.0;
    uint8_t ShowFlagpoleCap = 1;
    int32_t FlagpoleTopCapStyle = kCapBall;
    double FlagpoleTopCapScale = 2.0;
    int32_t FlagpoleBottomCapStyle = kCapNone;
    double FlagpoleBottomCapScale = 2.0;
    uint32_t SpeedGeneratorSeed = 0;
    int32_t SpeedGeneratorType = 0;
    uint8_t LoopOn = 0;
    int32_t LoopAnchor = 30;
    int32_t LoopRepeat = 60;
    int32_t LoopBlend = 10;
    double Flatten = 0.0;  // percent

    bool operator==(const FlagSettings&) const = default;
};

// The working values of the flag's owner: copied with the settings, never written, never
// compared, and kept as they are by a read.
struct FlagWorkingValues {
    double extraFactor = 1.0;  // kept and copied; nothing reads it
    Vector3 windDirection = windDirectionFromAngles(85.0, 5.0);
    double windSpeed = 11.0;
    Vector3 gravity{0.0, -9.8, 0.0};
    double frameRate = 30.0;
    double timeStep = 1.0 / 30.0;
    Transform placement{Matrix4(), {0.0, 0.0, 0.0}, "trs", "xyz"};
    std::array<double, 4> poleValues{0.0, 480.0, 0.0, 0.0};  // kept and copied; nothing reads them
    uint8_t perFrameOn = 1;
    uint8_t perFramePoleOn = 1;
    uint8_t holdIndex = 0;
    int32_t currentIndex = 0;
    double limitValue = 100.0;  // kept and copied; nothing reads it
    // The flag's offset along its pole (y starts at Height), an extra offset value, and whether
    // the last recording placed the cloth in world space.
    Vector3 flagPosition{0.0, 480.0, 0.0};
    double flagPositionExtra = 0.0;
    uint8_t simulatedInWorld = 0;
};

class FlagUnit : public CommandEnabler, public FlagSettings, public FlagWorkingValues {
  public:
    // The settings of a flag of that size in whole units (both truncated) and scale.
    FlagUnit(const char* name, double width, double height, double scale);
    // ("FlagUnit", 640, 480, 1).
    FlagUnit();
    // Settings and per-frame arrays.
    FlagUnit(const FlagUnit&) = default;
    FlagUnit& operator=(const FlagUnit&) = default;
    ~FlagUnit() override = default;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "FlagUnit"; }

    FlagSettings& settings() { return *this; }
    const FlagSettings& settings() const { return *this; }
    FlagWorkingValues& workingValues() { return *this; }
    const FlagWorkingValues& workingValues() const { return *this; }

    // Every field to its default for that size and scale (width and height truncated).
    void setDefaults(double width, double height, double scale);
    // Every field of the other unit but the per-frame arrays (name, placement, switches and the
    // current index included).
    void copySettings(const FlagUnit& other);
    // Empties per-frame arrays 1 to 7, keeping their storage.
    void clearFrameData();
    void setFlagNudge(double x, double y, double z) { FlagNudge = {x, y, z}; }
    // Copies the settings a rebuilt flag depends on; true when any of the compared ones differed.
    bool applyChangedSettings(const FlagUnit& other);
    // True when the per-frame pole placements hold at least two entries and one differs from the
    // first (all 16 matrix elements compared exactly).
    bool poleMoves() const;

    // Every stored (written) setting equal; working values and per-frame arrays not compared.
    bool sameSettings(const FlagUnit& other) const { return settings() == other.settings(); }

    // The per-frame arrays, one entry per simulated frame after the pre-roll.
    DoubleArray frameWindSpeed;          // 1
    Vector3Array frameWindDirection;     // 2: unit vectors
    Vector3Array frameGravity;           // 3
    TransformArray framePoleTransform;   // 4: the flagpole's placement
    Vector3Array framePoleOffset;        // 5: the flag's offset at the pole
    Vector3Array frameExtraVectors;      // 6: no reader here
    DoubleArray frameExtraValues;        // 7: no reader here
    DoubleArray frameReserved1;          // 8: only freed
    DoubleArray frameReserved2;          // 9: only freed

  private:
    static void registerKeywords(CommandTable* table);
};
