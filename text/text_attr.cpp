#include "text/text_attr.h"

#include <cmath>

#include "core/command_io.h"
#include "platform/fonts/screen_font.h"
#include "text/font_catalogue.h"

namespace {

// The screen font's height for a size: the size negated and truncated toward zero, which asks
// for that character height. A size from a damaged file that is not a number, or lies beyond any
// pixel height, is held to a range the conversion can take (the screen font clamps further).
int screenHeightOfSize(double size) {
    constexpr double kLimit = 1.0e6;
    if (!std::isfinite(size)) return 0;
    if (size > kLimit) size = kLimit;
    if (size < -kLimit) size = -kLimit;
    return -static_cast<int>(size);
}

int readText(CommandIO& io, AString& field) {
    char text[TextAttr::kMaxNameLength + 1];
    if (io.readToken(text, sizeof text) < 0) return -1;
    field = text;
    return 0;
}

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

}  // namespace

TextAttr::TextAttr() {
    registerCommands();
    makeScreenFont();
}

TextAttr::TextAttr(const TextAttr& other) : CommandEnabler() {
    registerCommands();
    copySettings(other);
    makeScreenFont();
}

TextAttr::~TextAttr() = default;

TextAttr& TextAttr::operator=(const TextAttr& other) {
    if (this != &other) copySettings(other);
    makeScreenFont();
    return *this;
}

void TextAttr::copySettings(const TextAttr& other) {
    DisplayName = other.DisplayName;
    Name = other.Name;
    Index = other.Index;
    Alignment = other.Alignment;
    Size = other.Size;
    Leading = other.Leading;
    Spacing = other.Spacing;
    WidthScale = other.WidthScale;
    HeightScale = other.HeightScale;
    BaseShift = other.BaseShift;
    Kerning = other.Kerning;
    EmWidth = other.EmWidth;
}

bool TextAttr::operator==(const TextAttr& other) const {
    return Name == other.Name && Alignment == other.Alignment && Size == other.Size &&
           Leading == other.Leading && Spacing == other.Spacing && WidthScale == other.WidthScale &&
           HeightScale == other.HeightScale && BaseShift == other.BaseShift &&
           Kerning == other.Kerning;
}

// ------------------------------------------------------------------------------ screen font

platform::fonts::ScreenFont* TextAttr::makeScreenFont() {
    screenFont.reset();
    bool found = false;
    const int index = findInstalledFont(Name.c_str(), found);
    const InstalledFontList& list = getFontList();
    if (index < 0 || index >= list.count() || !list[index]) return nullptr;
    const InstalledFont& entry = *list[index];
    screenFont = platform::fonts::ScreenFont::create(
        entry.faceName.c_str(), screenHeightOfSize(Size), entry.weight, entry.italic != 0);
    if (!screenFont) return nullptr;
    const platform::fonts::ScreenFontMetrics& metrics = screenFont->metrics();
    ScreenAscent = metrics.ascent;
    ScreenDescent = metrics.descent;
    ScreenMaxCharWidth = metrics.maxCharWidth;
    return screenFont.get();
}

int TextAttr::measureEmWidth() {
    platform::fonts::ScreenFont* font = makeScreenFont();
    return font ? font->charWidth('M') : 0;
}

double TextAttr::getLeading() const {
    return hasAutoLeading() ? 1.2 * Size : Leading;
}

double TextAttr::getNegatedLeading() const {
    return hasAutoLeading() ? -1.2 * Size : Leading;
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* TextAttr::getCommandTable() {
    return classCommandTable<TextAttr>();
}

void TextAttr::registerCommands() {
    registerCommand(
        this, "DisplayName",
        +[](CommandIO& io, TextAttr& a) { return readText(io, a.DisplayName); });
    registerCommand(
        this, "Name", +[](CommandIO& io, TextAttr& a) { return readText(io, a.Name); });
    registerCommand(
        this, "Index", +[](CommandIO& io, TextAttr& a) { return readInteger(io, a.Index); });
    registerCommand(
        this, "Alignment",
        +[](CommandIO& io, TextAttr& a) { return readInteger(io, a.Alignment); });
    registerCommand(
        this, "Size", +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.Size); });
    registerCommand(
        this, "Leading", +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.Leading); });
    registerCommand(
        this, "Spacing", +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.Spacing); });
    registerCommand(
        this, "WidthScale",
        +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.WidthScale); });
    registerCommand(
        this, "HeightScale",
        +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.HeightScale); });
    registerCommand(
        this, "BaseShift", +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.BaseShift); });
    registerCommand(
        this, "Kerning", +[](CommandIO& io, TextAttr& a) { return readNumber(io, a.Kerning); });
    registerCommand(
        this, "EmWidth", +[](CommandIO& io, TextAttr& a) { return readInteger(io, a.EmWidth); });
    registerCommand(this, "end", &readBlockEnd);
}

int TextAttr::writeCommands(CommandIO& io) {
    io.writeFormatted("DisplayName \"%s\"\n", escapeQuotes(DisplayName.c_str()).c_str());
    io.writeFormatted("Name \"%s\"\n", escapeQuotes(Name.c_str()).c_str());
    io.writeFormatted("Index %d\n", Index);
    io.writeFormatted("Alignment %d\n", Alignment);
    io.writeFormatted("Size %f\n", Size);
    io.writeFormatted("Leading %f\n", Leading);
    io.writeFormatted("Spacing %f\n", Spacing);
    io.writeFormatted("WidthScale %f\n", WidthScale);
    io.writeFormatted("HeightScale %f\n", HeightScale);
    io.writeFormatted("BaseShift %f\n", BaseShift);
    io.writeFormatted("Kerning %f\n", Kerning);
    io.writeFormatted("EmWidth %d\n", EmWidth);
    return io.hasWriteError() ? -1 : 0;
}
