#pragma once
// Interface fonts and text metrics. A Font names an installed family (fontconfig substitutes
// metric-compatible families for the classic interface faces) and a pixel size, either of the
// whole character cell (ascent + descent, the usual way interface fonts are asked for) or of the
// em. Metrics follow the classic text-metric definitions, computed from the font file's own
// tables scaled to the pixel size, so layouts that depend on ascent, descent, leading and
// advances come out as they were designed.

#include <string>
#include <string_view>

#include "platform/rect.h"

namespace platform {

struct Font {
    std::string face = "Arial";
    int px = 11;
    bool heightIsCell = true;  // px is the cell height; otherwise the em (character) height
    int weight = 400;          // 100 .. 900: 400 regular, 700 bold
    bool italic = false;
    // Smooth text: fractional glyph positions and a layout box padded by a sixth of the em on
    // the left and the right, as the anti-aliased interface text was laid out; otherwise glyph
    // advances are whole pixels.
    bool smooth = false;

    friend bool operator==(const Font&, const Font&) = default;
};

struct TextMetrics {
    int ascent = 0;           // baseline to the top of the cell
    int descent = 0;          // baseline to the bottom of the cell
    int height = 0;           // ascent + descent
    int internalLeading = 0;  // part of the cell above the em
    int externalLeading = 0;  // extra space the font asks for between lines
    int averageWidth = 0;
    int maxWidth = 0;  // widest glyph the font can draw
    double em = 0;     // pixels per em the glyphs are drawn at
};

// Flags of Canvas::drawText and measureText.
struct TextFormat {
    enum : unsigned {
        Left = 0,
        Center = 1,
        Right = 2,
        Top = 0,
        VCenter = 4,  // the block of lines centred in the height of the box
        Bottom = 8,
        WordBreak = 16,    // lines wrap at word boundaries to fit the width of the box
        SingleLine = 32,   // carriage returns and line feeds do not break the line
        EndEllipsis = 64,  // lines too long for the box end in "..." (unless WordBreak)
        NoClip = 128,      // text may leave the box
    };
};

TextMetrics fontMetrics(const Font& font);

// One line of text as drawn without breaks: the sum of the advances and the cell height.
Size textExtent(const Font& font, std::string_view text);

// The advance of one character in whole pixels (smooth fonts: rounded).
int charAdvance(const Font& font, char32_t character);

// The box that drawText fills with the text, for a box maxWidth wide (wrapping with
// TextFormat::WordBreak): the widest line (with the padding of smooth fonts, rounded up) and the
// height of all lines.
Size measureText(const Font& font, std::string_view text, int maxWidth, unsigned format);

}  // namespace platform
