#include "text/text_char.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

TextChar::TextChar() {
    registerOncePerClass(this, &TextChar::registerCommands);
}

TextChar::TextChar(uint16_t code) : Char(code) {
    registerOncePerClass(this, &TextChar::registerCommands);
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
    registerField<&TextChar::Char>(
        this, "Char", +[](CommandIO& io, TextChar& c) {
            int code = 0;
            if (io.readOnOff(code) != 0) return -1;
            c.Char = static_cast<uint16_t>(code);
            return 0;
        });
    registerField<&TextChar::AttrIndex>(this, "AttrIndex");
    registerField<&TextChar::CharPosX>(this, "CharPosX");
    registerField<&TextChar::CharPosY>(this, "CharPosY");
    registerField<&TextChar::CharWidth>(this, "CharWidth");
    registerField<&TextChar::CharBaseY>(this, "CharBaseY");
    registerField<&TextChar::CharBaseShift>(this, "CharBaseShift");
    registerField<&TextChar::OrigIndex>(this, "OrigIndex");
    registerField<&TextChar::ProfileOffset>(this, "ProfileOffset");
    registerField<&TextChar::ProfileScale>(this, "ProfileScale");
    registerCommand(this, "end", &readBlockEnd);
}

int TextChar::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}
