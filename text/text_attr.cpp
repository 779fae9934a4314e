#include "text/text_attr.h"

#include <cmath>

#include "core/command_io.h"
#include "core/keyword_fields.h"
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
    registerField<&TextAttr::DisplayName>(this, "DisplayName");
    registerField<&TextAttr::Name>(this, "Name");
    registerField<&TextAttr::Index>(this, "Index");
    registerField<&TextAttr::Alignment>(this, "Alignment");
    registerField<&TextAttr::Size>(this, "Size");
    registerField<&TextAttr::Leading>(this, "Leading");
    registerField<&TextAttr::Spacing>(this, "Spacing");
    registerField<&TextAttr::WidthScale>(this, "WidthScale");
    registerField<&TextAttr::HeightScale>(this, "HeightScale");
    registerField<&TextAttr::BaseShift>(this, "BaseShift");
    registerField<&TextAttr::Kerning>(this, "Kerning");
    registerField<&TextAttr::EmWidth>(this, "EmWidth");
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
