#pragma once
// Text layout: turns a text block into a table of lines and places every character.
//
// One routine serves the 3D text editor, which draws the text with it, and the building of a text
// object's 3D characters, so that the characters stand where the editor shows them. The unit is
// the pixel of the attribute's screen font at a height of Size pixels: advances, ascents and
// descents are the screen font's whole-pixel metrics, read from the installed font files.
//
// The layout writes its results into the characters (CharPosX, CharPosY, CharWidth, GlyphMetrics,
// CharBaseY, CharBaseShift, ProfileOffset, ProfileScale) and into a line table. Drawing is the
// caller's: placeTextChars hands every placed character to an optional sink.
//
// Widths follow the text model's quirks on purpose, so that the editor and the 3D characters
// agree: a space run adds its whole-pixel advances (without tracking) to the line width, while a
// word adds its characters' full widths (advance plus tracking and kerning), truncated after each.

#include <cstdint>
#include <functional>
#include <vector>

class TextAttr;
class TextBlock;

// One line of a laid-out block.
struct LineInfo {
    int32_t xOffset = 0;   // left edge of the line's first character, from the alignment
    int32_t width = 0;     // sum of the advances of the line's characters
    int32_t height = 0;    // largest ascent + descent + external leading
    int32_t ascent = 0;    // largest ascent
    int32_t descent = 0;   // largest descent + external leading
    int32_t start = 0;     // index of the line's first character
    double leading = 0.0;  // previous baseline to this one (the first line: from the top)
    uint8_t paragraphStart = 0;  // 1 for the first line and a line after a return, 0 when wrapped
};

using LineTable = std::vector<LineInfo>;

// The metrics of one character measured in its attribute's screen font.
struct CharMetrics {
    int advance = 0;           // WidthScale % of the glyph's advance, truncated
    int ascent = 0;
    int descent = 0;
    int maxCharWidth = 0;      // WidthScale % of the font's widest character, truncated
    int externalLeading = 0;
};

// True when the attribute's font position names an entry of the installed-font catalogue and
// the attribute has (or can make) a screen font for it.
bool isTextAttrUsable(TextAttr& attr);

// Measures the code in the attribute's screen font. False (and nothing written) when the font is
// not usable.
bool measureTextChar(int code, TextAttr& attr, CharMetrics& out);

// The leading an attribute asks for: its Leading, or 1.2 x Size when automatic.
double leadingMagnitude(const TextAttr& attr);

// The left edge of a line of that width for the alignment code at wrap width W.
int32_t alignedLineOffset(int alignment, int wrapWidth, int lineWidth);

// Widens the characters [from, to] (trailing whitespace excluded) so that they fill the wrap
// width: whitespace first, and with betweenLetters the gaps between letters of a line without
// any whitespace. A negative remainder narrows.
void justifyLine(int wrapWidth, TextBlock& block, int from, int to, bool betweenLetters);

// Measures every character and fills the line table; words wrap at W - 5. The block's runs have
// their font positions looked up again from their names first. defaultAttr stands for the run of
// an empty block.
void breakTextLines(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr);

// One placed character, as the drawing needs it: its aligned left edge and baseline in text
// coordinates (before scrolling and the margin), and its line.
struct PlacedChar {
    int index = 0;
    int x = 0;         // aligned left edge
    int baseline = 0;  // y of the baseline, base shift applied
    int lineY = 0;     // y of the line's baseline before the base shift
    int line = 0;
};
using PlacedCharSink = std::function<void(const PlacedChar&)>;

// Sets every line's offset, justifies the justified lines and writes every character's position
// fields from a table made by breakTextLines. The sink, when given, sees each character in order.
void placeTextChars(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr,
                    const PlacedCharSink& sink = nullptr);

// breakTextLines, then placeTextChars.
void layoutTextBlock(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr,
                     const PlacedCharSink& sink = nullptr);

// The character index for a point in text coordinates (the control's point with the scroll
// offsets added and the margin taken off), from the positions of the last layout. Above the text
// it is 0, below the last line the end of the text. Left of a line its start; right of it, with
// toLineEnd, the start of the next line (so that a drag there takes in the line break).
int textIndexAtPoint(const TextBlock& block, const LineTable& lines, int x, int y, bool toLineEnd);

// The height of the laid-out text: the sum of the truncated leadings plus the largest descent.
int layoutTextHeight(const LineTable& lines);
// The widest line.
int layoutTextWidth(const LineTable& lines);
