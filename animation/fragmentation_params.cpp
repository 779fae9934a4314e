#include "animation/fragmentation_params.h"

#include <algorithm>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/record_names.h"

namespace {

constexpr const char* kStyleNames[] = {"Linear", "Radial", "Random"};
constexpr const char* kGlobLocNames[] = {"Local", "Global"};
constexpr const char* kDivisionNames[] = {"Normal", "Brick", "Recursive"};

template <int32_t FragmentationSettings::*Field, int (*FromName)(const char*)>
int readEnumeration(CommandIO& io, FragmentationParams& params) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    params.*Field = FromName(text);
    return 0;
}

template <int32_t FragmentationSettings::*Field, const char* (*Name)(int)>
int writeEnumeration(CommandIO& io, FragmentationParams& params, const char* keyword) {
    return writeUnquotedName(io, keyword, Name(params.*Field));
}

// The style starts a new chop list: the chop blocks that follow it in a written block are the
// whole list.
int readStyle(CommandIO& io, FragmentationParams& params) {
    const int result = readEnumeration<&FragmentationParams::Style, &fragmentStyleFromName>(io, params);
    if (result == 0) params.chops.setCount(0);
    return result;
}

int readBegin(CommandIO& io, FragmentationParams& params) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, "ChopParams") != 0) {
        io.recordError("Fragmentation error: a <<%s>> block cannot stand in <<FragmentationParams>>.",
                       name);
        return -1;
    }
    params.chops.append(ChopParams());
    return io.pushTarget(&params.chops[params.chops.count() - 1]);
}

}  // namespace

const char* fragmentStyleName(int value) {
    return enumerationName(kStyleNames, value);
}
int fragmentStyleFromName(const char* text) {
    return enumerationValue(kStyleNames, text, kFragmentLinear);
}
const char* fragmentGlobLocName(int value) {
    return enumerationName(kGlobLocNames, value);
}
int fragmentGlobLocFromName(const char* text) {
    return enumerationValue(kGlobLocNames, text, kFragmentLocal);
}
const char* shellSolidName(int value) {
    return value == kFragmentSolid ? "Solid" : "Shell";
}
int shellSolidFromName(const char* text) {
    return text && std::strcmp(text, "Shell") == 0 ? kFragmentShell : kFragmentSolid;
}
const char* divisionTypeName(int value) {
    return enumerationName(kDivisionNames, value);
}
int divisionTypeFromName(const char* text) {
    return enumerationValue(kDivisionNames, text, kDivisionNormal);
}

FragmentationParams::FragmentationParams() {
    static const bool registered =
        (registerKeywords(classCommandTable<FragmentationParams>()), true);
    (void)registered;
    chops.setCount(kChopCount);
    chops[1].Direction = {0.0, 0.0, 90.0};
    chops[2].Direction = {0.0, 90.0, 0.0};
    chops[2].Enabled = 0;
}

bool FragmentationParams::operator==(const FragmentationParams& o) const {
    if (chops.count() != o.chops.count()) return false;
    for (int i = 0; i < chops.count(); ++i) {
        if (!(chops[i] == o.chops[i])) return false;
    }
    return settings() == o.settings();
}

bool FragmentationParams::isActive() const {
    if (!Enabled) return false;
    const int n = std::min(chops.count(), kChopCount);
    for (int i = 0; i < n; ++i) {
        if (chops[i].Enabled && chops[i].NumSlices >= 1) return true;
    }
    return false;
}

CommandTable* FragmentationParams::getCommandTable() {
    return classCommandTable<FragmentationParams>();
}

void FragmentationParams::registerKeywords(CommandTable* table) {
    using F = FragmentationParams;
    registerFlag<&F::Enabled, F>(table, "Enabled");
    registerCommand(table, "Style", &readStyle, &writeEnumeration<&F::Style, &fragmentStyleName>);
    registerCommand(table, "GlobLoc", &readEnumeration<&F::GlobLoc, &fragmentGlobLocFromName>,
                    &writeEnumeration<&F::GlobLoc, &fragmentGlobLocName>);
    registerCommand(table, "ShellSolid", &readEnumeration<&F::ShellSolid, &shellSolidFromName>,
                    &writeEnumeration<&F::ShellSolid, &shellSolidName>);
    registerField<&F::SolidMtlIdx, F>(table, "SolidMtlIdx");
    registerCommand(table, "DivisionType",
                    &readEnumeration<&F::DivisionType, &divisionTypeFromName>,
                    &writeEnumeration<&F::DivisionType, &divisionTypeName>);
    registerField<&F::TrackFrame, F>(table, "TrackFrame");
    registerField<&F::SliceIncrease, F>(table, "SliceIncrease");
    registerField<&F::CenterOffset, F>(table, "CenterOffset");
    registerCommand(table, "begin", &readBegin);
    registerCommand(table, "end", &readBlockEnd);
}

int FragmentationParams::writeCommands(CommandIO& io) {
    int result = writeFields(io, *this);
    const int n = std::min(chops.count(), kChopCount);
    for (int i = 0; i < n; ++i) {
        const int written = writeBlock(&chops[i], io);
        if (result == 0) result = written;
    }
    return result;
}
