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
    settings() = other.settings();
    makeScreenFont();
}

TextAttr::~TextAttr() = default;

TextAttr& TextAttr::operator=(const TextAttr& other) {
    if (this != &other) settings() = other.settings();
    makeScreenFont();
    return *this;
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
    registerField<&TextAttr::DisplayName, TextAttr>(this, "DisplayName");
    registerField<&TextAttr::Name, TextAttr>(this, "Name");
    registerField<&TextAttr::Index, TextAttr>(this, "Index");
    registerField<&TextAttr::Alignment, TextAttr>(this, "Alignment");
    registerField<&TextAttr::Size, TextAttr>(this, "Size");
    registerField<&TextAttr::Leading, TextAttr>(this, "Leading");
    registerField<&TextAttr::Spacing, TextAttr>(this, "Spacing");
    registerField<&TextAttr::WidthScale, TextAttr>(this, "WidthScale");
    registerField<&TextAttr::HeightScale, TextAttr>(this, "HeightScale");
    registerField<&TextAttr::BaseShift, TextAttr>(this, "BaseShift");
    registerField<&TextAttr::Kerning, TextAttr>(this, "Kerning");
    registerField<&TextAttr::EmWidth, TextAttr>(this, "EmWidth");
    registerCommand(this, "end", &readBlockEnd);
}

int TextAttr::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}
