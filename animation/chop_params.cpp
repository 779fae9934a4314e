#include "animation/chop_params.h"

#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/record_names.h"

namespace {

constexpr const char* kOffsetStyleNames[] = {"None", "Constant", "Random", "Alternating"};

int readOffsetStyle(CommandIO& io, int32_t& field) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    field = offsetStyleFromName(text);
    return 0;
}

template <int32_t ChopSettings::*Field>
int readStyle(CommandIO& io, ChopParams& chop) {
    return readOffsetStyle(io, chop.*Field);
}

template <int32_t ChopSettings::*Field>
int writeStyle(CommandIO& io, ChopParams& chop, const char* keyword) {
    return writeUnquotedName(io, keyword, offsetStyleName(chop.*Field));
}

// "on", "off" or a number. The seed is written as an unsigned number, so it is read as one: a
// seed above the largest signed value must come back unchanged.
int readSkipSeed(CommandIO& io, ChopParams& chop) {
    char token[64];
    if (io.readToken(token, sizeof token) <= 0) return -1;
    if (std::strcmp(token, "on") == 0 || std::strcmp(token, "off") == 0) {
        chop.SliceSkipSeed = token[1] == 'n' ? 1u : 0u;
        return 0;
    }
    uint32_t value = 0;
    if (!parseUnsignedToken(token, value)) return -1;
    chop.SliceSkipSeed = value;
    return 0;
}

}  // namespace

const char* offsetStyleName(int value) {
    return enumerationName(kOffsetStyleNames, value);
}

int offsetStyleFromName(const char* text) {
    return enumerationValue(kOffsetStyleNames, text, 1);
}

ChopParams::ChopParams() {
    // Fragmentation blocks hold arrays of chops: the keywords are entered once for the class.
    static const bool registered = (registerKeywords(classCommandTable<ChopParams>()), true);
    (void)registered;
}

CommandTable* ChopParams::getCommandTable() {
    return classCommandTable<ChopParams>();
}

void ChopParams::registerKeywords(CommandTable* table) {
    registerFlag<&ChopParams::Enabled, ChopParams>(table, "Enabled");
    registerField<&ChopParams::NumSlices, ChopParams>(table, "NumSlices");
    registerField<&ChopParams::CenterOffset, ChopParams>(table, "CenterOffset");
    registerCommand(table, "PositionOffsetStyle", &readStyle<&ChopParams::PositionOffsetStyle>,
                    &writeStyle<&ChopParams::PositionOffsetStyle>);
    registerField<&ChopParams::PositionOffset, ChopParams>(table, "PositionOffset");
    registerField<&ChopParams::PositionOffset2, ChopParams>(table, "PositionOffset2");
    registerField<&ChopParams::PositionOffsetSeed, ChopParams>(table, "PositionOffsetSeed");
    registerCommand(table, "RotationOffsetStyle", &readStyle<&ChopParams::RotationOffsetStyle>,
                    &writeStyle<&ChopParams::RotationOffsetStyle>);
    registerField<&ChopParams::RotationOffset, ChopParams>(table, "RotationOffset");
    registerField<&ChopParams::RotationOffset2, ChopParams>(table, "RotationOffset2");
    registerField<&ChopParams::RotationOffsetSeed, ChopParams>(table, "RotationOffsetSeed");
    registerField<&ChopParams::SliceSkip, ChopParams>(table, "SliceSkip");
    registerField<&ChopParams::SliceSkipSeed, ChopParams>(table, "SliceSkipSeed", &readSkipSeed);
    registerField<&ChopParams::Direction, ChopParams>(table, "Direction");
    registerCommand(table, "end", &readBlockEnd);
}

int ChopParams::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}
