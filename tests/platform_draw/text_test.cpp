// Interface fonts and text: metrics, extents, wrapping, alignment, backgrounds and clipping.
// Glyph shapes depend on the font files, so these tests check relations (widths grow, lines
// break, alignment moves the ink by the expected amount) rather than glyph pixels.

#include <algorithm>
#include <optional>

#include "draw_test_support.h"
#include "platform/draw/font.h"
#include "tests/support/fonts_config.h"

namespace {

using namespace drawtest;
using platform::BackgroundMode;
using platform::Font;
using platform::Size;
using platform::TextFormat;

// The box around every pixel that is not white.
std::optional<Rect> inkBox(const Bitmap& b) {
    std::optional<Rect> box;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (b.pixel(x, y) == kWhite) continue;
            if (!box) {
                box = Rect{x, y, x + 1, y + 1};
            } else {
                box = Rect{std::min(box->left, x), std::min(box->top, y),
                           std::max(box->right, x + 1), std::max(box->bottom, y + 1)};
            }
        }
    }
    return box;
}

Rect drawn(const Font& font, const char* text, const Rect& box, unsigned format, int w = 120,
           int h = 60) {
    Paper p(w, h);
    p.canvas.setFont(font);
    p.canvas.setBackgroundMode(BackgroundMode::Transparent);
    p.canvas.drawText(text, box, format);
    const auto ink = inkBox(p.bitmap);
    EXPECT_TRUE(ink.has_value()) << "no ink for \"" << text << "\"";
    return ink.value_or(Rect{});
}

Font arial(int px) {
    Font f;
    f.px = px;
    return f;
}

class Text : public testing::Test {
  protected:
    void SetUp() override { REQUIRE_TEST_FONTS(); }
};

TEST_F(Text, CellHeightsGiveCellsOfThatHeight) {
    for (int px : {8, 11, 14, 20, 33}) {
        SCOPED_TRACE(px);
        const auto m = platform::fontMetrics(arial(px));
        EXPECT_NEAR(m.height, px, 1);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.ascent, 2 * m.descent);
        EXPECT_GT(m.descent, 0);
        EXPECT_LT(m.em, px);  // the cell holds the em and the internal leading
        EXPECT_NEAR(m.internalLeading, m.height - m.em, 1);
        EXPECT_GE(m.externalLeading, 0);
        EXPECT_GT(m.averageWidth, 0);
        EXPECT_GT(m.maxWidth, m.averageWidth);
    }
    // The interface's 11-pixel Arial: a 10-pixel em, ascent 9, descent 2.
    const auto m = platform::fontMetrics(arial(11));
    EXPECT_EQ(m.em, 10);
    EXPECT_EQ(m.ascent, 9);
    EXPECT_EQ(m.descent, 2);
}

TEST_F(Text, CharacterHeightIsTheEm) {
    Font f;
    f.face = "Times New Roman";
    f.px = 72;
    f.heightIsCell = false;
    const auto m = platform::fontMetrics(f);
    EXPECT_EQ(m.em, 72);
    EXPECT_GT(m.height, 72);
    EXPECT_LT(m.height, 90);
    EXPECT_GT(m.maxWidth, 72);
}

TEST_F(Text, InterfaceFacesAreMappedOntoInstalledOnes) {
    Font a = arial(14);
    Font liberation = a;
    liberation.face = "Liberation Sans";
    EXPECT_EQ(platform::textExtent(a, "Mapping"), platform::textExtent(liberation, "Mapping"));
    Font dialog = arial(11);
    dialog.face = "MS Sans Serif";
    Font dejavu = dialog;
    dejavu.face = "DejaVu Sans";
    EXPECT_EQ(platform::textExtent(dialog, "Mapping"), platform::textExtent(dejavu, "Mapping"));
    EXPECT_NE(platform::textExtent(dialog, "Mapping"), platform::textExtent(a, "Mapping"));
}

TEST_F(Text, ExtentIsTheSumOfAdvances) {
    const Font f = arial(11);
    const Size empty = platform::textExtent(f, "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, platform::fontMetrics(f).height);
    int sum = 0;
    const char* word = "Wavy Toil";
    for (const char* c = word; *c; ++c)
        sum += platform::charAdvance(f, static_cast<unsigned char>(*c));
    EXPECT_EQ(platform::textExtent(f, word).width, sum);
    EXPECT_LT(platform::textExtent(f, "ab").width, platform::textExtent(f, "abc").width);
    Font bold = f;
    bold.weight = 700;
    EXPECT_GT(platform::textExtent(bold, "Bold text").width,
              platform::textExtent(f, "Bold text").width);
}

TEST_F(Text, BytesOutsideUtf8ReadAsTheWindowsCodePage) {
    const Font f = arial(14);
    EXPECT_EQ(platform::textExtent(f,
                                   "Gr\xFC\xDF"
                                   "e \x80"),
              platform::textExtent(f, "Grüße €"));
    EXPECT_GT(platform::textExtent(f, "Grüße").width, platform::textExtent(f, "Gr").width);
}

TEST_F(Text, WordBreakWrapsToTheBoxWidth) {
    const Font f = arial(11);
    const int line = platform::fontMetrics(f).height;
    const char* text = "one two three four five six";
    const Size wrapped = platform::measureText(f, text, 45, TextFormat::WordBreak);
    EXPECT_GE(wrapped.height, 3 * line);
    EXPECT_EQ(wrapped.height % line, 0);
    EXPECT_LE(wrapped.width, 45);
    const Size single = platform::measureText(f, text, 45, 0);
    EXPECT_EQ(single.height, line);
    EXPECT_EQ(single.width, platform::textExtent(f, text).width);
    // A word longer than the box keeps its line and runs past the box.
    const Size longWord =
        platform::measureText(f, "Incomprehensibilities", 20, TextFormat::WordBreak);
    EXPECT_EQ(longWord.height, line);
    EXPECT_GT(longWord.width, 20);
    // Line breaks: carriage return, line feed or both start a new line; a single line keeps one.
    EXPECT_EQ(platform::measureText(f, "a\rb", 0, 0).height, 2 * line);
    EXPECT_EQ(platform::measureText(f, "a\r\nb\nc", 0, 0).height, 3 * line);
    EXPECT_EQ(platform::measureText(f, "a\rb", 0, TextFormat::SingleLine).height, line);
}

TEST_F(Text, AlignmentMovesTheInkByTheFreeSpace) {
    const Font f = arial(11);
    const Rect box{10, 5, 110, 45};
    const char* text = "Aligned";
    const int width = platform::textExtent(f, text).width;
    const int line = platform::fontMetrics(f).height;
    const Rect left = drawn(f, text, box, TextFormat::Left);
    const Rect centre = drawn(f, text, box, TextFormat::Center);
    const Rect right = drawn(f, text, box, TextFormat::Right);
    const Rect middle = drawn(f, text, box, TextFormat::Center | TextFormat::VCenter);
    const Rect bottom = drawn(f, text, box, TextFormat::Bottom);
    EXPECT_NEAR(left.left, box.left, 2);
    EXPECT_EQ(centre.left - left.left, (box.width() - width) / 2);
    EXPECT_EQ(right.left - left.left, box.width() - width);
    EXPECT_EQ(middle.top - centre.top, (box.height() - line) / 2);
    EXPECT_EQ(bottom.top - left.top, box.height() - line);
    EXPECT_EQ(centre.width(), left.width());  // same glyphs at whole-pixel offsets
    EXPECT_LE(left.bottom, box.top + line);
}

TEST_F(Text, SmoothTextCentresWithinAPixelAndPadsItsBox) {
    Font f = arial(14);
    f.heightIsCell = false;
    f.smooth = true;
    const Rect box{0, 0, 120, 30};
    const Rect ink = drawn(f, "Centred", box, TextFormat::Center | TextFormat::VCenter);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60.0, 1.5);
    const Size measured = platform::measureText(f, "Centred", 0, 0);
    Font plain = f;
    plain.smooth = false;
    const int padding = measured.width - platform::textExtent(plain, "Centred").width;
    EXPECT_NEAR(padding, 14.0 / 3.0, 2.0);  // a sixth of the em on each side
    const Rect left = drawn(f, "Centred", box, TextFormat::Left);
    EXPECT_NEAR(left.left, 14.0 / 6.0, 1.5);
}

TEST_F(Text, OpaqueBackgroundFillsEachLineCell) {
    const Font f = arial(11);
    Paper p(80, 40);
    p.canvas.setFont(f);
    p.canvas.setBackgroundMode(BackgroundMode::Opaque);
    p.canvas.setBackgroundColor(Rgb{255, 0, 0});
    const int height = p.canvas.drawText("Fill\rme", {5, 5, 75, 35}, TextFormat::Left);
    const int line = p.canvas.metrics().height;
    EXPECT_EQ(height, 2 * line);
    const Size first = p.canvas.textExtent("Fill");
    EXPECT_EQ(p.bitmap.pixel(5, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(p.bitmap.pixel(5 + first.width - 1, 5 + line - 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(p.bitmap.pixel(5 + first.width, 5), kWhite);  // only the text's own cell
    EXPECT_EQ(p.bitmap.pixel(4, 5), kWhite);
    EXPECT_EQ(p.bitmap.pixel(5, 5 + 2 * line), kWhite);
    // The text colour (black) reaches the ink, over the red.
    int darkest = 255;
    for (int y = 5; y < 5 + line; ++y) {
        for (int x = 5; x < 5 + first.width; ++x)
            darkest = std::min<int>(darkest, p.bitmap.pixel(x, y).r);
    }
    EXPECT_LT(darkest, 80);
}

TEST_F(Text, TextStaysInItsBoxUnlessToldOtherwise) {
    const Font f = arial(14);
    const char* text = "A line far too long for its box";
    const Rect box{10, 10, 60, 30};
    const Rect clipped = drawn(f, text, box, TextFormat::Left);
    EXPECT_LE(clipped.right, box.right);
    const Rect free = drawn(f, text, box, TextFormat::Left | TextFormat::NoClip, 300);
    EXPECT_GT(free.right, box.right + 50);
    const Rect ellipsis = drawn(f, text, box, TextFormat::Left | TextFormat::EndEllipsis);
    EXPECT_LE(ellipsis.right, box.right);
    const Size measured = platform::measureText(f, text, box.width(), TextFormat::EndEllipsis);
    EXPECT_LE(measured.width, box.width());
    EXPECT_GT(measured.width, box.width() / 2);
}

TEST_F(Text, ColouredTextOnAWindowOrigin) {
    Paper p(60, 30);
    p.canvas.setFont(arial(14));
    p.canvas.setTextColor(Rgb{200, 0, 0});
    p.canvas.setBackgroundMode(BackgroundMode::Transparent);
    p.canvas.setWindowOrigin({-20, -10});
    p.canvas.drawText("Hi", {0, 0, 40, 20}, TextFormat::Left);
    const auto ink = inkBox(p.bitmap);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->left, 20);
    EXPECT_GE(ink->top, 10);
    // Anti-aliased ink: its strongest pixels come close to the text colour, none is bluish.
    int strongest = 255;
    for (int y = ink->top; y < ink->bottom; ++y) {
        for (int x = ink->left; x < ink->right; ++x) {
            const Rgb c = p.bitmap.pixel(x, y);
            EXPECT_EQ(c.g, c.b);
            EXPECT_GE(c.r, 200);
            strongest = std::min<int>(strongest, c.g);
        }
    }
    EXPECT_LT(strongest, 60);
}

}  // namespace
