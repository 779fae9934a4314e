#include "objects/flag_unit.h"

#include <cmath>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/record_names.h"

namespace {

constexpr const char* kLockEdgeNames[] = {"None", "Left", "Right", "Top", "Bottom",
                                          "Left_Right", "Top_Bottom", "All", "Center"};
constexpr const char* kLockPointsNames[] = {"None", "Edge", "Corners", "Corners_One_Center",
                                            "Corners_Two_Centers", "Two_Centers"};
constexpr const char* kFlagpoleTypeNames[] = {"None", "Cylinder", "Plane", "Cube"};
constexpr const char* kCapStyleNames[] = {"None", "Ball", "Cube"};
constexpr const char* kSelfCollisionNames[] = {"None", "Fast", "Accurate"};

// The name of a value; the fallback value's name for a value outside the list.
template <size_t N>
const char* nameOr(const char* const (&names)[N], int value, int fallback) {
    return value >= 1 && value <= int(N) ? names[value - 1] : names[fallback - 1];
}

template <int32_t FlagUnit::*Field, int (*FromName)(const char*), int TokenSize>
int readEnumeration(CommandIO& io, FlagUnit& unit) {
    char text[TokenSize + 1];
    if (io.readToken(text, sizeof text) < 0) return -1;
    unit.*Field = FromName(text);
    return 0;
}

template <int32_t FlagUnit::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, FlagUnit& unit, const char* keyword) {
    return writeUnquotedName(io, keyword, Name(unit.*Field));
}

// Sizes are whole units: a fraction in a file is dropped.
template <double FlagUnit::*Field>
int readWholeNumber(CommandIO& io, FlagUnit& unit) {
    double value = 0.0;
    if (io.readDouble(value) != 0) return -1;
    unit.*Field = std::trunc(value);
    return 0;
}

// Stored as written: a 3 (the per-cell flattest split) reads back as 3, not as a value that
// splits like 2.
int readMeshType(CommandIO& io, FlagUnit& unit) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    unit.MeshType = value;
    return 0;
}

// The one-diagonal switch of older files.
int readShearLR(CommandIO& io, FlagUnit& unit) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    unit.MeshType = value != 0 ? kMeshOneDiagonal : kMeshOtherDiagonal;
    return 0;
}

}  // namespace

const char* lockEdgeName(int value) {
    return nameOr(kLockEdgeNames, value, kLockEdgeLeft);
}
int lockEdgeFromName(const char* text) {
    return enumerationValue(kLockEdgeNames, text, kLockEdgeLeft);
}
const char* lockPointsName(int value) {
    return nameOr(kLockPointsNames, value, kLockPointsCornersOneCenter);
}
int lockPointsFromName(const char* text) {
    return enumerationValue(kLockPointsNames, text, kLockPointsCornersOneCenter);
}
const char* flagpoleTypeName(int value) {
    return nameOr(kFlagpoleTypeNames, value, kFlagpoleNone);
}
int flagpoleTypeFromName(const char* text) {
    return enumerationValue(kFlagpoleTypeNames, text, kFlagpoleNone);
}
const char* capStyleName(int value) {
    return nameOr(kCapStyleNames, value, kCapBall);
}
int capStyleFromName(const char* text) {
    return enumerationValue(kCapStyleNames, text, kCapBall);
}
const char* selfCollisionName(int value) {
    return nameOr(kSelfCollisionNames, value, kSelfCollisionNone);
}
int selfCollisionFromName(const char* text) {
    return enumerationValue(kSelfCollisionNames, text, kSelfCollisionNone);
}

Vector3 windDirectionFromAngles(double angle, double elevation) {
    const Matrix4 turn = multiplyMatrices(makeEulerRotationMatrix(elevation, 0.0, 0.0),
                                          makeEulerRotationMatrix(0.0, -angle, 0.0));
    return transformVector(turn, {0.0, 0.0, -1.0});
}

FlagUnit::FlagUnit(const char* name, double width, double height, double scale) {
    setDefaults(std::trunc(width), std::trunc(height), scale);
    Name = name ? name : "";
}

FlagUnit::FlagUnit() : FlagUnit("FlagUnit", 640.0, 480.0, 1.0) {}

void FlagUnit::setDefaults(double width, double height, double scale) {
    static const bool registered = (registerKeywords(classCommandTable<FlagUnit>()), true);
    (void)registered;

    width = std::trunc(width);
    height = std::trunc(height);
    Name = "FlagUnit";
    Width = width;
    Height = height;
    ScaleX = ScaleY = scale;
    flagPosition = {0.0, height, 0.0};
    flagPositionExtra = 0.0;
    simulatedInWorld = 0;
    Nu = Nv = 21;
    extraFactor = 1.0;
    MeshType = kMeshOneDiagonal;
    Mass = 1.0;
    EdgeMassPercent = 90.0;
    Stretch = Bend = Shear = 1.0;
    AirFriction = 5.0;
    windDirection = windDirectionFromAngles(85.0, 5.0);
    windSpeed = 11.0;
    gravity = {0.0, -9.8, 0.0};
    LockEdge = kLockEdgeLeft;
    LockPoints = kLockPointsCornersOneCenter;
    PreRollTime = 4.0;
    PreRollFrames = 120;
    frameRate = 30.0;
    timeStep = 1.0 / 30.0;
    AccuracySteps = 7;
    SelfCollision = kSelfCollisionNone;
    MotionBlurPasses = 8;
    SloMo = 1.0;
    WindVariation = 0.0;
    UseLocalForces = 0;
    placement = Transform(makeIdentityMatrix(), {0.0, 0.0, 0.0}, "trs", "xyz");
    FlagNudge = {0.0, 0.45 * height, 0.0};
    poleValues = {0.0, height, 0.0, 0.0};
    perFrameOn = 1;
    perFramePoleOn = 1;
    holdIndex = 0;
    currentIndex = 0;
    FlagpoleName = "";
    FlagpoleNameIndex = -1;
    ShowFlagpole = 1;
    FlagpoleType = kFlagpoleCylinder;
    FlagpoleLength = 2.0 * height;
    FlagpoleRadius = 0.02 * height;
    ShowFlagpoleCap = 1;
    FlagpoleTopCapStyle = kCapBall;
    FlagpoleTopCapScale = 2.0;
    FlagpoleBottomCapStyle = kCapNone;
    FlagpoleBottomCapScale = 2.0;
    SpeedGeneratorSeed = 0;
    SpeedGeneratorType = 0;
    LoopOn = 0;
    LoopAnchor = 30;
    LoopRepeat = 60;
    LoopBlend = 10;
    Flatten = 0.0;
    limitValue = 100.0;
}

CommandTable* FlagUnit::getCommandTable() {
    return classCommandTable<FlagUnit>();
}

void FlagUnit::registerKeywords(CommandTable* table) {
    using U = FlagUnit;
    registerField<&U::Name>(table, "Name");
    registerField<&U::Width>(table, "Width", &readWholeNumber<&U::Width>, "%f");
    registerField<&U::Height>(table, "Height", &readWholeNumber<&U::Height>, "%f");
    registerField<&U::ScaleX>(table, "ScaleX", "%f");
    registerField<&U::ScaleY>(table, "ScaleY", "%f");
    registerField<&U::Nu>(table, "Nu");
    registerField<&U::Nv>(table, "Nv");
    registerCommand(table, "ShearLR", &readShearLR);
    registerField<&U::MeshType>(table, "MeshType", &readMeshType);
    registerCommand(table, "LockEdge", &readEnumeration<&U::LockEdge, &lockEdgeFromName, 255>,
                    &writeEnumeration<&U::LockEdge, &lockEdgeName>);
    registerCommand(table, "LockPoints",
                    &readEnumeration<&U::LockPoints, &lockPointsFromName, 255>,
                    &writeEnumeration<&U::LockPoints, &lockPointsName>);
    registerField<&U::Mass>(table, "Mass", "%f");
    registerField<&U::EdgeMassPercent>(table, "EdgeMassPercent", "%f");
    registerField<&U::Stretch>(table, "Stretch", "%f");
    registerField<&U::Bend>(table, "Bend", "%f");
    registerField<&U::Shear>(table, "Shear", "%f");
    registerField<&U::AirFriction>(table, "AirFriction", "%f");
    registerField<&U::AccuracySteps>(table, "AccuracySteps");
    registerField<&U::MotionBlurPasses>(table, "MotionBlurPasses");
    registerField<&U::SloMo>(table, "SloMo", "%f");
    registerField<&U::WindVariation>(table, "WindVariation", "%f");
    registerFlag<&U::UseLocalForces>(table, "UseLocalForces");
    registerField<&U::FlagpoleName>(table, "FlagpoleName");
    registerField<&U::FlagpoleNameIndex>(table, "FlagpoleNameIndex");
    registerFlag<&U::ShowFlagpole>(table, "ShowFlagpole");
    registerCommand(table, "FlagpoleType",
                    &readEnumeration<&U::FlagpoleType, &flagpoleTypeFromName, 255>,
                    &writeEnumeration<&U::FlagpoleType, &flagpoleTypeName>);
    registerField<&U::FlagpoleLength>(table, "FlagpoleLength", "%f");
    registerField<&U::FlagpoleRadius>(table, "FlagpoleRadius", "%f");
    registerFlag<&U::ShowFlagpoleCap>(table, "ShowFlagpoleCap");
    registerCommand(table, "FlagpoleTopCapStyle",
                    &readEnumeration<&U::FlagpoleTopCapStyle, &capStyleFromName, 255>,
                    &writeEnumeration<&U::FlagpoleTopCapStyle, &capStyleName>);
    registerField<&U::FlagpoleTopCapScale>(table, "FlagpoleTopCapScale", "%f");
    registerCommand(table, "FlagpoleBottomCapStyle",
                    &readEnumeration<&U::FlagpoleBottomCapStyle, &capStyleFromName, 255>,
                    &writeEnumeration<&U::FlagpoleBottomCapStyle, &capStyleName>);
    registerField<&U::FlagpoleBottomCapScale>(table, "FlagpoleBottomCapScale", "%f");
    registerField<&U::SpeedGeneratorSeed>(table, "SpeedGeneratorSeed");
    registerField<&U::SpeedGeneratorType>(table, "SpeedGeneratorType");
    registerField<&U::PreRollTime>(table, "PreRollTime", "%f");
    registerField<&U::PreRollFrames>(table, "PreRollFrames");
    registerCommand(table, "SelfCollision",
                    &readEnumeration<&U::SelfCollision, &selfCollisionFromName, 63>,
                    &writeEnumeration<&U::SelfCollision, &selfCollisionName>);
    registerField<&U::FlagNudge>(table, "FlagNudge", "%f");
    registerFlag<&U::LoopOn>(table, "LoopOn");
    registerField<&U::LoopAnchor>(table, "LoopAnchor");
    registerField<&U::LoopRepeat>(table, "LoopRepeat");
    registerField<&U::LoopBlend>(table, "LoopBlend");
    registerField<&U::Flatten>(table, "Flatten", "%g");
    registerCommand(table, "end", &readBlockEnd);
}

int FlagUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void FlagUnit::copySettings(const FlagUnit& o) {
    Name = o.Name;
    Width = o.Width;
    Height = o.Height;
    ScaleX = o.ScaleX;
    ScaleY = o.ScaleY;
    flagPosition = o.flagPosition;
    flagPositionExtra = o.flagPositionExtra;
    simulatedInWorld = o.simulatedInWorld;
    Nu = o.Nu;
    Nv = o.Nv;
    extraFactor = o.extraFactor;
    MeshType = o.MeshType;
    Mass = o.Mass;
    EdgeMassPercent = o.EdgeMassPercent;
    Stretch = o.Stretch;
    Bend = o.Bend;
    Shear = o.Shear;
    AirFriction = o.AirFriction;
    windDirection = o.windDirection;
    windSpeed = o.windSpeed;
    gravity = o.gravity;
    LockEdge = o.LockEdge;
    LockPoints = o.LockPoints;
    PreRollTime = o.PreRollTime;
    PreRollFrames = o.PreRollFrames;
    frameRate = o.frameRate;
    timeStep = o.timeStep;
    AccuracySteps = o.AccuracySteps;
    SelfCollision = o.SelfCollision;
    MotionBlurPasses = o.MotionBlurPasses;
    SloMo = o.SloMo;
    WindVariation = o.WindVariation;
    UseLocalForces = o.UseLocalForces;
    placement = o.placement;
    FlagNudge = o.FlagNudge;
    poleValues = o.poleValues;
    perFrameOn = o.perFrameOn;
    perFramePoleOn = o.perFramePoleOn;
    holdIndex = o.holdIndex;
    currentIndex = o.currentIndex;
    FlagpoleName = o.FlagpoleName;
    FlagpoleNameIndex = o.FlagpoleNameIndex;
    ShowFlagpole = o.ShowFlagpole;
    FlagpoleType = o.FlagpoleType;
    FlagpoleLength = o.FlagpoleLength;
    FlagpoleRadius = o.FlagpoleRadius;
    ShowFlagpoleCap = o.ShowFlagpoleCap;
    FlagpoleTopCapStyle = o.FlagpoleTopCapStyle;
    FlagpoleTopCapScale = o.FlagpoleTopCapScale;
    FlagpoleBottomCapStyle = o.FlagpoleBottomCapStyle;
    FlagpoleBottomCapScale = o.FlagpoleBottomCapScale;
    SpeedGeneratorSeed = o.SpeedGeneratorSeed;
    SpeedGeneratorType = o.SpeedGeneratorType;
    LoopOn = o.LoopOn;
    LoopAnchor = o.LoopAnchor;
    LoopRepeat = o.LoopRepeat;
    LoopBlend = o.LoopBlend;
    Flatten = o.Flatten;
    limitValue = o.limitValue;
}

void FlagUnit::clearFrameData() {
    frameWindSpeed.setCount(0);
    frameWindDirection.setCount(0);
    frameGravity.setCount(0);
    framePoleTransform.setCount(0);
    framePoleOffset.setCount(0);
    frameExtraVectors.setCount(0);
    frameExtraValues.setCount(0);
}

bool FlagUnit::applyChangedSettings(const FlagUnit& o) {
    bool changed = false;
    auto take = [&changed](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    take(ScaleX, o.ScaleX);
    take(ScaleY, o.ScaleY);
    take(Nu, o.Nu);
    take(Nv, o.Nv);
    take(MeshType, o.MeshType);
    take(Mass, o.Mass);
    take(EdgeMassPercent, o.EdgeMassPercent);
    take(Stretch, o.Stretch);
    take(Bend, o.Bend);
    take(Shear, o.Shear);
    take(AirFriction, o.AirFriction);
    take(AccuracySteps, o.AccuracySteps);
    take(MotionBlurPasses, o.MotionBlurPasses);
    take(SloMo, o.SloMo);
    take(WindVariation, o.WindVariation);
    take(UseLocalForces, o.UseLocalForces);
    // Settings that never need a rebuild on their own.
    FlagpoleName = o.FlagpoleName;
    FlagpoleNameIndex = o.FlagpoleNameIndex;
    SpeedGeneratorSeed = o.SpeedGeneratorSeed;
    SpeedGeneratorType = o.SpeedGeneratorType;
    LoopOn = o.LoopOn;
    LoopAnchor = o.LoopAnchor;
    LoopRepeat = o.LoopRepeat;
    LoopBlend = o.LoopBlend;
    Flatten = o.Flatten;
    limitValue = o.limitValue;
    return changed;
}

bool FlagUnit::poleMoves() const {
    if (framePoleTransform.count() < 2) return false;
    const Matrix4& first = framePoleTransform[0].getMatrix();
    for (int i = 1; i < framePoleTransform.count(); ++i) {
        if (framePoleTransform[i].getMatrix() != first) return true;
    }
    return false;
}

bool FlagUnit::sameSettings(const FlagUnit& o) const {
    return Name == o.Name && Width == o.Width && Height == o.Height && ScaleX == o.ScaleX &&
           ScaleY == o.ScaleY && Nu == o.Nu && Nv == o.Nv && MeshType == o.MeshType &&
           LockEdge == o.LockEdge && LockPoints == o.LockPoints && Mass == o.Mass &&
           EdgeMassPercent == o.EdgeMassPercent && Stretch == o.Stretch && Bend == o.Bend &&
           Shear == o.Shear && AirFriction == o.AirFriction && AccuracySteps == o.AccuracySteps &&
           MotionBlurPasses == o.MotionBlurPasses && SloMo == o.SloMo &&
           WindVariation == o.WindVariation && UseLocalForces == o.UseLocalForces &&
           FlagpoleName == o.FlagpoleName && FlagpoleNameIndex == o.FlagpoleNameIndex &&
           ShowFlagpole == o.ShowFlagpole && FlagpoleType == o.FlagpoleType &&
           FlagpoleLength == o.FlagpoleLength && FlagpoleRadius == o.FlagpoleRadius &&
           ShowFlagpoleCap == o.ShowFlagpoleCap && FlagpoleTopCapStyle == o.FlagpoleTopCapStyle &&
           FlagpoleTopCapScale == o.FlagpoleTopCapScale &&
           FlagpoleBottomCapStyle == o.FlagpoleBottomCapStyle &&
           FlagpoleBottomCapScale == o.FlagpoleBottomCapScale &&
           SpeedGeneratorSeed == o.SpeedGeneratorSeed &&
           SpeedGeneratorType == o.SpeedGeneratorType && PreRollTime == o.PreRollTime &&
           PreRollFrames == o.PreRollFrames && SelfCollision == o.SelfCollision &&
           FlagNudge == o.FlagNudge && LoopOn == o.LoopOn && LoopAnchor == o.LoopAnchor &&
           LoopRepeat == o.LoopRepeat && LoopBlend == o.LoopBlend && Flatten == o.Flatten;
}
