#include "objects/flags/flag_unit.h"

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

template <int32_t FlagSettings::*Field, int (*FromName)(const char*), int TokenSize>
int readEnumeration(CommandIO& io, FlagUnit& unit) {
    char text[TokenSize + 1];
    if (io.readToken(text, sizeof text) < 0) return -1;
    unit.*Field = FromName(text);
    return 0;
}

template <int32_t FlagSettings::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, FlagUnit& unit, const char* keyword) {
    return writeUnquotedName(io, keyword, Name(unit.*Field));
}

// Sizes are whole units: a fraction in a file is dropped.
template <double FlagSettings::*Field>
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
    static const bool registered = (registerKeywords(classCommandTable<FlagUnit>()), true);
    (void)registered;
    setDefaults(width, height, scale);
    Name = name ? name : "";
}

FlagUnit::FlagUnit() : FlagUnit("FlagUnit", 640.0, 480.0, 1.0) {}

// The defaults of the declarations, and the values that follow the flag's size.
void FlagUnit::setDefaults(double width, double height, double scale) {
    width = std::trunc(width);
    height = std::trunc(height);
    FlagSettings& s = settings();
    s = FlagSettings{};
    s.Width = width;
    s.Height = height;
    s.ScaleX = s.ScaleY = scale;
    s.FlagNudge = {0.0, 0.45 * height, 0.0};
    s.FlagpoleLength = 2.0 * height;
    s.FlagpoleRadius = 0.02 * height;
    FlagWorkingValues& w = workingValues();
    w = FlagWorkingValues{};
    w.poleValues = {0.0, height, 0.0, 0.0};
    w.flagPosition = {0.0, height, 0.0};
}

CommandTable* FlagUnit::getCommandTable() {
    return classCommandTable<FlagUnit>();
}

void FlagUnit::registerKeywords(CommandTable* table) {
    using U = FlagUnit;
    registerField<&U::Name, U>(table, "Name");
    registerField<&U::Width, U>(table, "Width", &readWholeNumber<&U::Width>);
    registerField<&U::Height, U>(table, "Height", &readWholeNumber<&U::Height>);
    registerField<&U::ScaleX, U>(table, "ScaleX");
    registerField<&U::ScaleY, U>(table, "ScaleY");
    registerField<&U::Nu, U>(table, "Nu");
    registerField<&U::Nv, U>(table, "Nv");
    registerCommand(table, "ShearLR", &readShearLR);
    registerField<&U::MeshType, U>(table, "MeshType", &readMeshType);
    registerCommand(table, "LockEdge", &readEnumeration<&U::LockEdge, &lockEdgeFromName, 255>,
                    &writeEnumeration<&U::LockEdge, &lockEdgeName>);
    registerCommand(table, "LockPoints",
                    &readEnumeration<&U::LockPoints, &lockPointsFromName, 255>,
                    &writeEnumeration<&U::LockPoints, &lockPointsName>);
    registerField<&U::Mass, U>(table, "Mass");
    registerField<&U::EdgeMassPercent, U>(table, "EdgeMassPercent");
    registerField<&U::Stretch, U>(table, "Stretch");
    registerField<&U::Bend, U>(table, "Bend");
    registerField<&U::Shear, U>(table, "Shear");
    registerField<&U::AirFriction, U>(table, "AirFriction");
    registerField<&U::AccuracySteps, U>(table, "AccuracySteps");
    registerField<&U::MotionBlurPasses, U>(table, "MotionBlurPasses");
    registerField<&U::SloMo, U>(table, "SloMo");
    registerField<&U::WindVariation, U>(table, "WindVariation");
    registerFlag<&U::UseLocalForces, U>(table, "UseLocalForces");
    registerField<&U::FlagpoleName, U>(table, "FlagpoleName");
    registerField<&U::FlagpoleNameIndex, U>(table, "FlagpoleNameIndex");
    registerFlag<&U::ShowFlagpole, U>(table, "ShowFlagpole");
    registerCommand(table, "FlagpoleType",
                    &readEnumeration<&U::FlagpoleType, &flagpoleTypeFromName, 255>,
                    &writeEnumeration<&U::FlagpoleType, &flagpoleTypeName>);
    registerField<&U::FlagpoleLength, U>(table, "FlagpoleLength");
    registerField<&U::FlagpoleRadius, U>(table, "FlagpoleRadius");
    registerFlag<&U::ShowFlagpoleCap, U>(table, "ShowFlagpoleCap");
    registerCommand(table, "FlagpoleTopCapStyle",
                    &readEnumeration<&U::FlagpoleTopCapStyle, &capStyleFromName, 255>,
                    &writeEnumeration<&U::FlagpoleTopCapStyle, &capStyleName>);
    registerField<&U::FlagpoleTopCapScale, U>(table, "FlagpoleTopCapScale");
    registerCommand(table, "FlagpoleBottomCapStyle",
                    &readEnumeration<&U::FlagpoleBottomCapStyle, &capStyleFromName, 255>,
                    &writeEnumeration<&U::FlagpoleBottomCapStyle, &capStyleName>);
    registerField<&U::FlagpoleBottomCapScale, U>(table, "FlagpoleBottomCapScale");
    registerField<&U::SpeedGeneratorSeed, U>(table, "SpeedGeneratorSeed");
    registerField<&U::SpeedGeneratorType, U>(table, "SpeedGeneratorType");
    registerField<&U::PreRollTime, U>(table, "PreRollTime");
    registerField<&U::PreRollFrames, U>(table, "PreRollFrames");
    registerCommand(table, "SelfCollision",
                    &readEnumeration<&U::SelfCollision, &selfCollisionFromName, 63>,
                    &writeEnumeration<&U::SelfCollision, &selfCollisionName>);
    registerField<&U::FlagNudge, U>(table, "FlagNudge");
    registerFlag<&U::LoopOn, U>(table, "LoopOn");
    registerField<&U::LoopAnchor, U>(table, "LoopAnchor");
    registerField<&U::LoopRepeat, U>(table, "LoopRepeat");
    registerField<&U::LoopBlend, U>(table, "LoopBlend");
    registerField<&U::Flatten, U>(table, "Flatten");
    registerCommand(table, "end", &readBlockEnd);
}

int FlagUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void FlagUnit::copySettings(const FlagUnit& o) {
    settings() = o.settings();
    workingValues() = o.workingValues();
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
