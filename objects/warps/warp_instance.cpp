#include "objects/warps/warp_instance.h"

#include <cmath>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"

namespace {

constexpr const char* kStyleNames[] = {
    "None",           "BendFromCenter", "BendOneSide",
    "FoldFromCenter", "FoldOneSide",    "TwistFromCenter",
    "TwistOneSide",   "Bulge",          "Hump",
    "Flatten",        "Taper",          "LinearWave",
    "RadialWave",     "Spherify",       "Spherify_800x600",
    "SpherifyCustom", "Adventure",
};
constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
constexpr const char* kGlobLocNames[] = {"Local", "Global"};
constexpr const char* kWhatNames[] = {"Geo", "Pos", "PosRot", "PosRotScale"};

// Value v (1-based) of a name list; value 1's name outside the list.
template <size_t N>
const char* nameOf(const char* const (&names)[N], int value) {
    return value >= 1 && value <= int(N) ? names[value - 1] : names[0];
}

template <size_t N>
int valueOf(const char* const (&names)[N], const char* text) {
    if (!text) return 1;
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], text) == 0) return int(i) + 1;
    }
    return 1;
}

bool hasTargetNow(const WarpInstance& w) {
    return w.hasTarget != 0;
}

// A handler reading one enumeration text through its name table.
template <int32_t WarpInstanceSettings::*Field, int (*FromName)(const char*)>
int readEnumeration(CommandIO& io, WarpInstance& w) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    w.*Field = FromName(text);
    return 0;
}

template <int32_t WarpInstanceSettings::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, WarpInstance& w, const char* keyword) {
    return writeField(io, keyword, Name(w.*Field));
}

int readTargetFrame(CommandIO& io, WarpInstance& w) {
    double frame = 0.0;
    if (io.readDouble(frame) != 0) return -1;
    w.targetFrame = frame;
    w.hasTarget = 1;
    return 0;
}

int readTargetMatrix(CommandIO& io, WarpInstance& w) {
    Matrix4 m;
    if (io.readMatrix(m) != 0) return -1;
    w.setTargetMatrix(m);
    return 0;
}

// The keyword on its line, then each row as a tab and four values, every piece emitted on its
// own (so each carries the block's indentation; the reader passes over the blanks).
int writeTargetMatrix(CommandIO& io, WarpInstance& w, const char* keyword) {
    if (!w.hasTarget) return 0;
    int result = 0;
    auto piece = [&](int written) {
        if (result == 0) result = written;
    };
    io.formatLine("%s\n", keyword);
    piece(io.writeLine());
    for (int row = 0; row < 4; ++row) {
        io.formatLine("\t");
        piece(io.writeLine());
        for (int column = 0; column < 4; ++column) {
            io.formatLine(" %s", ShortestText(w.targetMatrix.at(row, column)).c_str());
            piece(io.writeLine());
        }
        io.formatLine("\n");
        piece(io.writeLine());
    }
    return result;
}

}  // namespace

const char* warpStyleName(int value) {
    return nameOf(kStyleNames, value);
}
const char* warpAxisName(int value) {
    return nameOf(kAxisNames, value);
}
const char* globLocName(int value) {
    return nameOf(kGlobLocNames, value);
}
const char* whatToWarpName(int value) {
    return nameOf(kWhatNames, value);
}
int warpStyleFromName(const char* text) {
    return valueOf(kStyleNames, text);
}
int warpAxisFromName(const char* text) {
    return valueOf(kAxisNames, text);
}
int globLocFromName(const char* text) {
    return valueOf(kGlobLocNames, text);
}
int whatToWarpFromName(const char* text) {
    return valueOf(kWhatNames, text);
}

// ==================================================================================== record

WarpInstance::WarpInstance() {
    // Objects and layers hold arrays of records: the keywords are entered once for the class.
    static const bool registered = (registerKeywords(classCommandTable<WarpInstance>()), true);
    (void)registered;
}

void WarpInstance::setDefaults() {
    const uint8_t keptTarget = hasTarget;
    const uint8_t keptOverride = overrideWarpUnitValues;
    WarpInstance defaults;
    *this = defaults;
    hasTarget = keptTarget;
    overrideWarpUnitValues = keptOverride;
}

void WarpInstance::appendAnimatedValues(Vector3Array& values, double frame) const {
    const double animated[kAnimatedValueCount] = {amount,      limits,    smoothing, waveLength,
                                                  propagation, center[0], center[1], center[2],
                                                  direction,   rotation};
    for (double v : animated)
        values.append(Vector3{frame, v, 0.0});
}

void WarpInstance::setAnimatedValues(const Vector3Array& values) {
    if (values.count() < kAnimatedValueCount) return;
    double* animated[kAnimatedValueCount] = {&amount,      &limits,    &smoothing, &waveLength,
                                             &propagation, &center[0], &center[1], &center[2],
                                             &direction,   &rotation};
    for (int i = 0; i < kAnimatedValueCount; ++i)
        *animated[i] = values[i][1];
}

void WarpInstance::setTargetMatrix(const Matrix4& m) {
    targetMatrix = m;
    int singular = 0;
    targetInverse_ = invertMatrix(m, &singular);
    // A matrix without inverse leaves the identity rather than the matrix itself.
    if (singular != 0) targetInverse_ = Matrix4();
    hasTarget = 1;
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* WarpInstance::getCommandTable() {
    return classCommandTable<WarpInstance>();
}

void WarpInstance::registerKeywords(CommandTable* table) {
    registerField<&WarpInstance::targetFrame, WarpInstance>(table, "WarpTargetFrame",
                                                            &readTargetFrame, {}, &hasTargetNow);
    registerCommand(table, "WarpTargetMatrix", &readTargetMatrix, &writeTargetMatrix);
    registerCommand(table, "Style", &readEnumeration<&WarpInstance::style, &warpStyleFromName>,
                    &writeEnumeration<&WarpInstance::style, &warpStyleName>);
    registerCommand(table, "Axis", &readEnumeration<&WarpInstance::axis, &warpAxisFromName>,
                    &writeEnumeration<&WarpInstance::axis, &warpAxisName>);
    registerField<&WarpInstance::amount, WarpInstance>(table, "Amount");
    registerField<&WarpInstance::limits, WarpInstance>(table, "Limits");
    registerField<&WarpInstance::smoothing, WarpInstance>(table, "Smoothing");
    registerField<&WarpInstance::waveLength, WarpInstance>(table, "WaveLength");
    registerField<&WarpInstance::propagation, WarpInstance>(table, "Propagation");
    registerField<&WarpInstance::center, WarpInstance>(table, "Center");
    registerField<&WarpInstance::direction, WarpInstance>(table, "Direction");
    registerField<&WarpInstance::rotation, WarpInstance>(table, "Rotation");
    registerFlag<&WarpInstance::overrideWarpUnitValues, WarpInstance>(table, "OverrideWarpUnitValues");
    registerCommand(table, "GlobLoc", &readEnumeration<&WarpInstance::globLoc, &globLocFromName>,
                    &writeEnumeration<&WarpInstance::globLoc, &globLocName>);
    registerCommand(table, "WhatToWarp",
                    &readEnumeration<&WarpInstance::whatToWarp, &whatToWarpFromName>,
                    &writeEnumeration<&WarpInstance::whatToWarp, &whatToWarpName>);
    registerFlag<&WarpInstance::useRippleControls, WarpInstance>(table, "UseRippleControls");
    registerField<&WarpInstance::numWaves, WarpInstance>(table, "NumWaves");
    registerField<&WarpInstance::fadeWaves, WarpInstance>(table, "FadeWaves");
    registerField<&WarpInstance::spherifyCustomWidth, WarpInstance>(table, "SpherifyCustomWidth");
    registerField<&WarpInstance::spherifyCustomHeight, WarpInstance>(table, "SpherifyCustomHeight");
    registerCommand(table, "end", &readBlockEnd);
}

int WarpInstance::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}
