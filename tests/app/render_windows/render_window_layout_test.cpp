// The render window's geometry without windows: when it shrinks to its image, which scroll bars
// it shows and how far they reach (always far enough to show the image's last column and row),
// the scroll origin pulled back after a shrink, the size it is fitted to, the wheel's lines and
// the name the picture save proposes.

#include "app/render_windows/render_window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLayoutBar = kRenderWindowBarThickness;

TEST(RenderWindowLayoutTest, AClientAreaLargerThanTheImageShrinksToItFirst) {
    struct Case {
        int cw, ch, iw, ih;
        int growWidth, growHeight;
    };
    const Case cases[] = {
        {300, 200, 200, 100, -100, -100},  // larger both ways
        {300, 200, 300, 150, 0, -50},      // taller only
        {320, 90, 300, 150, -20, 0},       // wider only, the height needing a bar
        {40, 30, 0, 0, -40, -30},          // no image: nothing but the frame
    };
    for (const Case& c : cases) {
        const RenderWindowLayout layout = layoutRenderWindow(c.cw, c.ch, c.iw, c.ih);
        EXPECT_TRUE(layout.shrink) << c.cw << "x" << c.ch;
        EXPECT_EQ(layout.growWidth, c.growWidth) << c.cw << "x" << c.ch;
        EXPECT_EQ(layout.growHeight, c.growHeight) << c.cw << "x" << c.ch;
    }
}

TEST(RenderWindowLayoutTest, BarsShowWhereTheImageDoesNotFitAndReachItsLastColumnAndRow) {
    struct Case {
        const char* what;
        int cw, ch, iw, ih;
        bool horizontal, vertical;
    };
    const Case cases[] = {
        {"fits exactly", 200, 100, 200, 100, false, false},
        {"taller", 200, 100, 200, 90 + 100, true, true},  // the vertical bar hides columns
        {"wider", 200, 100, 400, 100, true, true},         // the horizontal bar hides rows
        {"larger both ways", 200, 100, 640, 480, true, true},
    };
    for (const Case& c : cases) {
        const RenderWindowLayout layout = layoutRenderWindow(c.cw, c.ch, c.iw, c.ih);
        ASSERT_FALSE(layout.shrink) << c.what;
        EXPECT_EQ(layout.horizontal.shown, c.horizontal) << c.what;
        EXPECT_EQ(layout.vertical.shown, c.vertical) << c.what;
        EXPECT_EQ(layout.visibleWidth, c.cw - (c.vertical ? kLayoutBar : 0)) << c.what;
        EXPECT_EQ(layout.visibleHeight, c.ch - (c.horizontal ? kLayoutBar : 0)) << c.what;
        // Scrolled to the end, the last column and row are in sight.
        EXPECT_EQ(layout.horizontal.maximum + layout.visibleWidth, c.iw) << c.what;
        EXPECT_EQ(layout.vertical.maximum + layout.visibleHeight, c.ih) << c.what;
        EXPECT_EQ(layout.horizontal.page, layout.visibleWidth) << c.what;
        EXPECT_EQ(layout.vertical.page, layout.visibleHeight) << c.what;
        // A shown bar lies along its edge inside the client area, a hidden one just outside.
        const vqRect& h = layout.horizontal.rect;
        const vqRect& v = layout.vertical.rect;
        EXPECT_EQ(h.top(), c.horizontal ? c.ch - kLayoutBar : c.ch + 1) << c.what;
        EXPECT_EQ(h.width(), layout.visibleWidth) << c.what;
        EXPECT_EQ(v.left(), c.vertical ? c.cw - kLayoutBar : c.cw + 1) << c.what;
        EXPECT_EQ(v.height(), layout.visibleHeight) << c.what;
    }
}

TEST(RenderWindowLayoutTest, TheOriginIsPulledBackSoThatNothingPastTheImageShows) {
    // A window grown from 200 x 100 to 300 x 200 over a 400 x 300 image.
    const RenderWindowLayout grown = layoutRenderWindow(300, 200, 400, 300);
    struct Case {
        vqPoint origin;
        vqPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{50, 40}, {50, 40}},
        {{215, 215}, {400 - grown.visibleWidth, 300 - grown.visibleHeight}},
        {{-3, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        const vqPoint got = clampRenderWindowOrigin(c.origin, grown, 400, 300);
        EXPECT_EQ(got.x, c.expected.x) << c.origin.x;
        EXPECT_EQ(got.y, c.expected.y) << c.origin.y;
    }
    // An image smaller than the visible area is shown from its corner.
    const vqPoint small = clampRenderWindowOrigin({30, 30}, grown, 100, 50);
    EXPECT_EQ(small.x, 0);
    EXPECT_EQ(small.y, 0);
}

TEST(RenderWindowLayoutTest, FittingStopsOnePixelShortOfTheClientAreasEdges) {
    const vqRect client(0, 0, 900, 700);
    struct Case {
        vqRect window;
        int iw, ih;
        int width, height;
    };
    const Case cases[] = {
        {{100, 100, 200, 200}, 320, 240, 370, 290},  // fits: the image and the margin
        {{100, 100, 200, 200}, 1000, 240, 799, 290},  // too wide
        {{100, 100, 200, 200}, 320, 700, 370, 599},   // too tall
        {{0, 0, 10, 10}, 900, 700, 950, 750},         // exactly as large: the margin
    };
    for (const Case& c : cases) {
        const vqPoint size = fitRenderWindowSize(c.window, client, c.iw, c.ih);
        EXPECT_EQ(size.x, c.width) << c.iw << "x" << c.ih;
        EXPECT_EQ(size.y, c.height) << c.iw << "x" << c.ih;
    }
}

TEST(RenderWindowLayoutTest, AWheelNotchIsOneLine) {
    EXPECT_EQ(renderWindowWheelLines(1.0f), 1);    // towards the user: down
    EXPECT_EQ(renderWindowWheelLines(-1.0f), -1);  // away: up
    EXPECT_EQ(renderWindowWheelLines(0.5f), 0);    // part of a notch moves nothing
    EXPECT_EQ(renderWindowWheelLines(-2.7f), -2);
}

TEST(RenderWindowLayoutTest, TheProposedNameDropsAThreeLetterEnding) {
    struct Case {
        const char* caption;
        const char* proposed;
    };
    const Case cases[] = {
        {"Title_0012.png", "Title_0012"},
        {"Take.TIF", "Take"},
        {"Scene.tg", "Scene.tg"},     // two letters
        {"Scene.p1g", "Scene.p1g"},   // a digit among them
        {".png", ".png"},             // shorter than five characters
        {"a.png", "a"},
        {"Untitled - Frame 1 of 10 - 0:00:01 (press ESCAPE to abort)",
         "Untitled - Frame 1 of 10 - 0:00:01 (press ESCAPE to abort)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedPictureName(c.caption), c.proposed) << c.caption;
    EXPECT_EQ(proposedPictureName(nullptr), "");
    // A caption longer than 255 characters is taken up to there, its end not looked at.
    std::string longCaption(260, 'x');
    longCaption.append(".png");
    EXPECT_EQ(proposedPictureName(longCaption.c_str()), std::string(255, 'x'));
}

}  // namespace
