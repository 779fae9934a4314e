#include "text/text_attr.h"

#include <cmath>

#include "core/class_registration.h"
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
    registerOncePerClass(this, &TextAttr::registerCommands);
    makeScreenFont();
}

TextAttr::TextAttr(const TextAttr& other) : CommandEnabler() {
    registerOncePerClass(this, &TextAttr::registerCommands);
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
    registerField<&TextAttr::Size>(this, "Size", "%f");
    registerField<&TextAttr::Leading>(this, "Leading", "%f");
    registerField<&TextAttr::Spacing>(this, "Spacing", "%f");
    registerField<&TextAttr::WidthScale>(this, "WidthScale", "%f");
    registerField<&TextAttr::HeightScale>(this, "HeightScale", "%f");
    registerField<&TextAttr::BaseShift>(this, "BaseShift", "%f");
    registerField<&TextAttr::Kerning>(this, "Kerning", "%f");
    registerField<&TextAttr::EmWidth>(this, "EmWidth");
    registerCommand(this, "end", &readBlockEnd);
}

int TextAttr::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}
