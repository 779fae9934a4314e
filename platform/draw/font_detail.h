#pragma once
// Inside the drawing module: fonts resolved to Pango descriptions with their metrics.

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

namespace platform::detail {

struct ResolvedFont {
    PangoFontDescription* description = nullptr;  // at the drawing size
    TextMetrics metrics;
    double ascent = 0;      // baseline below the top of a line (fractional for smooth fonts)
    double lineHeight = 0;  // distance between lines
    double padding = 0;     // left and right inset of the layout box
    ~ResolvedFont();
};

std::shared_ptr<const ResolvedFont> resolveFont(const Font& font);

// The shared Pango context for whole-pixel or smooth text.
PangoContext* pangoContext(bool smooth);

// Text as the layouts take it: up to the first zero byte (the program's strings end there),
// bytes outside well-formed UTF-8 read as Windows-1252 characters.
std::string layoutText(std::string_view text);

// A layout of the font's context for the text, shaped the way interface text was: no kerning
// and no ligatures, so a string is as wide as its characters' advances.
PangoLayout* makeLayout(const ResolvedFont& font, bool smooth, const std::string& text);

}  // namespace platform::detail
