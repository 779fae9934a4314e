#include "text/text_char.h"

#include "core/command_io.h"

namespace {

int readInteger(CommandIO& io, int32_t& field) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    field = value;
    return 0;
}

int readNumber(CommandIO& io, double& field) {
    double value = 0;
    if (io.readDouble(value) != 0) return -1;
    field = value;
    return 0;
}

int readTriple(CommandIO& io, Vector3& field) {
    Vector3 value{};
    if (io.readVector3(value) != 0) return -1;
    field = value;
    return 0;
}

}  // namespace

TextChar::TextChar() {
    registerCommands();
}

TextChar::TextChar(uint16_t code) : Char(code) {
    registerCommands();
}

void TextChar::copyFrom(const TextChar& other) {
    Char = other.Char;
    AttrIndex = other.AttrIndex;
    OrigIndex = other.OrigIndex;
    NewFlag = other.NewFlag;
    CharPosX = other.CharPosX;
    CharPosY = other.CharPosY;
    ProfileOffset = other.ProfileOffset;
    ProfileScale = other.ProfileScale;
    CharWidth = other.CharWidth;
    GlyphMetrics = other.GlyphMetrics;
    CharBaseY = other.CharBaseY;
    CharBaseShift = other.CharBaseShift;
}

CommandTable* TextChar::getCommandTable() {
    return classCommandTable<TextChar>();
}

void TextChar::registerCommands() {
    registerCommand(
        this, "Char", +[](CommandIO& io, TextChar& c) {
            int code = 0;
            if (io.readOnOff(code) != 0) return -1;
            c.Char = static_cast<uint16_t>(code);
            return 0;
        });
    registerCommand(
        this, "AttrIndex",
        +[](CommandIO& io, TextChar& c) { return readInteger(io, c.AttrIndex); });
    registerCommand(
        this, "CharPosX", +[](CommandIO& io, TextChar& c) { return readNumber(io, c.CharPosX); });
    registerCommand(
        this, "CharPosY", +[](CommandIO& io, TextChar& c) { return readNumber(io, c.CharPosY); });
    registerCommand(
        this, "CharWidth", +[](CommandIO& io, TextChar& c) { return readNumber(io, c.CharWidth); });
    registerCommand(
        this, "CharBaseY", +[](CommandIO& io, TextChar& c) { return readNumber(io, c.CharBaseY); });
    registerCommand(
        this, "CharBaseShift",
        +[](CommandIO& io, TextChar& c) { return readNumber(io, c.CharBaseShift); });
    registerCommand(
        this, "OrigIndex",
        +[](CommandIO& io, TextChar& c) { return readInteger(io, c.OrigIndex); });
    registerCommand(
        this, "ProfileOffset",
        +[](CommandIO& io, TextChar& c) { return readTriple(io, c.ProfileOffset); });
    registerCommand(
        this, "ProfileScale",
        +[](CommandIO& io, TextChar& c) { return readTriple(io, c.ProfileScale); });
    registerCommand(this, "end", &readBlockEnd);
}

int TextChar::writeCommands(CommandIO& io) {
    io.writeFormatted("Char %d\n", Char);
    io.writeFormatted("AttrIndex %d\n", AttrIndex);
    io.writeFormatted("CharPosX %f\n", CharPosX);
    io.writeFormatted("CharPosY %f\n", CharPosY);
    io.writeFormatted("CharWidth %f\n", CharWidth);
    io.writeFormatted("CharBaseY %f\n", CharBaseY);
    io.writeFormatted("CharBaseShift %f\n", CharBaseShift);
    io.writeFormatted("OrigIndex %d\n", OrigIndex);
    io.writeFormatted("ProfileOffset %g %g %g\n", ProfileOffset[0], ProfileOffset[1],
                      ProfileOffset[2]);
    io.writeFormatted("ProfileScale %g %g %g\n", ProfileScale[0], ProfileScale[1], ProfileScale[2]);
    return io.hasWriteError() ? -1 : 0;
}
