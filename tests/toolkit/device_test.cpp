// Drawing devices and items: plain and smooth text, fonts, regions, marquees, the off-screen
// buffer and its copy, and devices without a canvas.

#include <cstring>
#include <string>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/paint.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::Rgb;

vqColor color8(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

// A 24-bit white bitmap and a device drawing into it.
struct Paper {
    // White before the canvas takes it: the canvas works on its own copy of what it found.
    explicit Paper(int w = 120, int h = 60) : bitmap(white(w, h)), canvas(bitmap) {}
    static platform::Bitmap white(int w, int h) {
        platform::Bitmap b(w, h, 24, false);
        b.fill({255, 255, 255});
        return b;
    }
    // Pixels that are not white.
    int inked(const platform::Rect& in) const {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y) {
            for (int x = in.left; x < in.right; ++x) {
                if (bitmap.pixel(x, y) != Rgb{255, 255, 255}) ++n;
            }
        }
        return n;
    }
    // Rows holding ink.
    std::pair<int, int> inkRows() const {
        int first = -1, last = -1;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                if (bitmap.pixel(x, y) != Rgb{255, 255, 255}) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }
    platform::Bitmap bitmap;
    platform::Canvas canvas;
};

TEST(Device, StyleFontsTheirFacesAndWhatSelectingThemDoes) {
    struct Case {
        int style;
        int height;
        bool bold;
    };
    for (Case c : {Case{0, 11, false}, Case{1, 11, true}, Case{2, 14, false}, Case{3, 14, true}}) {
        vqFont f(c.style);
        EXPECT_STREQ(f.faceName(), "Arial") << c.style;
        EXPECT_EQ(f.height(), c.height) << c.style;
        EXPECT_EQ(f.font().weight, c.bold ? 700 : 400) << c.style;
        EXPECT_TRUE(f.font().heightIsCell) << c.style;
    }
    vqFont plain("Times New Roman", 20, true, true);
    EXPECT_STREQ(plain.faceName(), "");
    EXPECT_EQ(plain.font().face, "Times New Roman");
    EXPECT_TRUE(plain.font().italic);
    vqFont ignored(7, 9, 16, "Arial");
    EXPECT_EQ(ignored.font().px, 16);
    EXPECT_EQ(ignored.font().weight, 400);

    Paper paper;
    vqDevice device(&paper.canvas);
    EXPECT_FALSE(device.getTextFont());
    EXPECT_EQ(device.getTextWidth("Width"), 0);  // no smooth typeface yet
    vqFont styled(1);
    styled.selectInto(&device);
    ASSERT_TRUE(device.getTextFont());
    EXPECT_TRUE(device.getTextFont()->smooth);
    EXPECT_EQ(device.getTextFont()->weight, 700);
    EXPECT_GT(device.getTextWidth("Width"), 20);
    // A font built from a face and height makes later text plain again.
    vqFont faceOnly("Arial", 11, false, false);
    faceOnly.selectInto(&device);
    EXPECT_FALSE(device.getTextFont());
    EXPECT_EQ(paper.canvas.font().face, "Arial");
    faceOnly.deselect();
    EXPECT_EQ(paper.canvas.font(), styled.font());  // deselect put the style font back
    styled.deselect();
}

TEST(Device, SmoothTextBreaksAtCarriageReturnsAndTakesTheBrushColour) {
    Paper one, two;
    vqDevice d1(&one.canvas), d2(&two.canvas);
    vqFont f1(2), f2(2);
    f1.selectInto(&d1);
    f2.selectInto(&d2);
    // A brush of 16-bit channels (0x8080, 0, 0xFFFF) colours smooth text (0x80, 0, 0xFF).
    vqBrush brush(0x8080, 0, 0xFFFF);
    EXPECT_EQ(brush.red, 0x80);
    EXPECT_EQ(brush.blue, 0xFF);
    brush.selectInto(&d2);
    d1.drawText("Top", vqRect(0, 0, 120, 60), 0);
    d2.drawText("Top\rBottom", vqRect(0, 0, 120, 60), 0);
    auto [first1, last1] = one.inkRows();
    auto [first2, last2] = two.inkRows();
    EXPECT_EQ(first1, first2);
    EXPECT_GT(last2, last1 + 8);  // a second line below the first

    int exact = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (two.bitmap.pixel(x, y) == Rgb{0x80, 0, 0xFF}) ++exact;
            if (one.bitmap.pixel(x, y) != Rgb{255, 255, 255}) {
                Rgb p = one.bitmap.pixel(x, y);
                EXPECT_TRUE(p.r == p.g && p.g == p.b) << "black text is grey-scale";
            }
        }
    }
    EXPECT_GT(exact, 10);
    brush.deselect();
    // The brush's colour stays with the device's smooth text after the brush left it.
    EXPECT_EQ(d2.getTextBrush(), (Rgb{0x80, 0, 0xFF}));
}

TEST(Device, PlainTextUsesTheCanvasModeWhileTransparentTextLeavesTheBackground) {
    Paper opaque, transparent;
    for (Paper* p : {&opaque, &transparent}) {
        p->canvas.setBackgroundColor({0, 200, 0});
        p->canvas.setBackgroundMode(platform::BackgroundMode::Opaque);
    }
    vqDevice a(&opaque.canvas), b(&transparent.canvas);
    a.drawText("Plain words", vqRect(0, 0, 120, 60), 0);
    b.drawTextTransparent("Plain words", vqRect(0, 0, 120, 60), 0, false);
    int green = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (opaque.bitmap.pixel(x, y) == Rgb{0, 200, 0}) ++green;
            EXPECT_NE(transparent.bitmap.pixel(x, y), (Rgb{0, 200, 0}));
        }
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(transparent.canvas.backgroundMode(), platform::BackgroundMode::Opaque);

    // Centred text lies around the middle; vertical centring is not applied.
    Paper left, centred;
    vqDevice l(&left.canvas), c(&centred.canvas);
    l.drawText("ab", vqRect(0, 0, 120, 60), 0);
    c.drawText("ab", vqRect(0, 0, 120, 60), kTextCentered | kTextVerticalCenter);
    EXPECT_EQ(left.inked({60, 0, 120, 60}), 0);
    EXPECT_GT(centred.inked({50, 0, 70, 60}), 0);
    EXPECT_EQ(left.inkRows().first, centred.inkRows().first);

    // Heights: the extent's height in the canvas's font; tabs do not change it.
    vqFont big("Arial", 30, false, false);
    big.selectInto(&l);
    EXPECT_EQ(l.getTextHeight("X"), 30);
    EXPECT_EQ(l.getTextHeight("a\tb"), 30);
    big.deselect();
}

TEST(Device, SmoothTextTakesAtMost1023Characters) {
    Paper whole(400, 60), cut(400, 60);
    vqDevice a(&whole.canvas), b(&cut.canvas);
    vqFont fa(0), fb(0);
    fa.selectInto(&a);
    fb.selectInto(&b);
    std::string exact(vqDevice::kMaxSmoothText, 'x');
    std::string longer = exact + std::string(5000, 'W');
    EXPECT_EQ(a.getTextWidth(exact.c_str()), b.getTextWidth(longer.c_str()));
    a.drawText(exact.c_str(), vqRect(0, 0, 400, 60), 0);
    b.drawText(longer.c_str(), vqRect(0, 0, 400, 60), 0);
    EXPECT_EQ(whole.inked({0, 0, 400, 60}), cut.inked({0, 0, 400, 60}));
}

TEST(Device, RegionsFillAndFrameAndTheMarqueeHatchesRedAndWhite) {
    Paper paper(60, 40);
    vqDevice device(&paper.canvas);
    const vqPoint square[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    vqRegion region(square, 4);
    EXPECT_EQ(region.region().bounds(), (platform::Rect{10, 10, 30, 30}));
    vqBrush blue(color8(0, 0, 255));
    vqBrush black(color8(0, 0, 0));
    device.fillRegion(region, blue);
    device.frameRegion(region, black);
    EXPECT_EQ(paper.bitmap.pixel(10, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(paper.bitmap.pixel(29, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(paper.bitmap.pixel(20, 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(paper.bitmap.pixel(30, 20), (Rgb{255, 255, 255}));
    region.detachHandle();
    EXPECT_TRUE(region.region().isEmpty());
    const vqPoint line[2] = {{0, 0}, {5, 5}};
    EXPECT_TRUE(vqRegion(line, 2).region().isEmpty());

    Paper marquee(40, 20);
    vqDevice m(&marquee.canvas);
    platform::BackgroundMode mode = marquee.canvas.backgroundMode();
    m.drawSelectionFrame(vqRect(0, 0, 40, 20));
    int red = 0, white = 0;
    for (int x = 0; x < 40; ++x) {
        Rgb p = marquee.bitmap.pixel(x, 0);
        red += p == Rgb{255, 0, 0};
        white += p == Rgb{255, 255, 255};
        // The hatch falls to the right from device (0, 0): x - y = 0 (mod 8) is white.
        EXPECT_EQ(p == (Rgb{255, 255, 255}), x % 8 == 0) << x;
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(white, 3);
    EXPECT_EQ(marquee.bitmap.pixel(20, 10), (Rgb{255, 255, 255}));  // inside untouched
    EXPECT_EQ(marquee.canvas.backgroundMode(), mode);  // put back
}

TEST(Device, ADeviceWithoutCanvasDrawsNothingAndAnswersZero) {
    vqDevice none(static_cast<vqWindow*>(nullptr), true);
    EXPECT_EQ(none.getDC(), nullptr);
    vqBrush b(0, 0, 0);
    vqFont f(0);
    f.selectInto(&none);
    b.selectInto(&none);
    none.drawText("text", vqRect(0, 0, 10, 10), 0);
    none.drawTextTransparent("text", vqRect(0, 0, 10, 10), 1, true);
    none.drawSelectionFrame(vqRect(0, 0, 10, 10));
    const vqPoint tri[3] = {{0, 0}, {5, 0}, {0, 5}};
    vqRegion r(tri, 3);
    none.fillRegion(r, b);
    none.frameRegion(r, b);
    EXPECT_EQ(none.getTextHeight("text"), 0);
    none.drawText(nullptr, vqRect(0, 0, 10, 10), 0);
    EXPECT_EQ(none.getTextWidth(nullptr), 0);
}

class OffscreenTest : public ToolkitTest {};

TEST_F(OffscreenTest, TheBufferIsABottomUp24BitDibOfTheClientSize) {
    RecWindow* w = top("w", {0, 0, 33, 17});
    vqOffscreenDevice off(w);
    EXPECT_EQ(off.width(), 33);
    EXPECT_EQ(off.height(), 17);
    EXPECT_EQ(off.header().width, 33);
    EXPECT_EQ(off.header().height, 17);  // positive: bottom row first
    EXPECT_EQ(off.header().bitCount, 24);
    EXPECT_EQ(off.header().compression, 0u);
    EXPECT_EQ(off.pixels().stride(), 100);  // 99 bytes padded to 4
    EXPECT_FALSE(off.pixels().topDown());
    ASSERT_NE(off.getDC(), nullptr);
}

TEST_F(OffscreenTest, ACopyShowsTheDrawingAtTheSamePlaceAndFillsExactlyTheClientArea) {
    RecWindow* w = top("w", {0, 0, 60, 40});
    w->logOther = false;
    w->drawHook = [w](vqEvent&) {
        vqPaintDevice paint(w);
        vqOffscreenDevice off(w);
        vqBrush white(color8(255, 255, 255)), red(color8(255, 0, 0));
        off.fillRect(vqRect(0, 0, 60, 40), white);
        off.fillRect(vqRect(10, 5, 20, 15), red);
        off.copyToDevice(&paint);
    };
    platform::test::pumpUntilIdle();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            bool inRed = x >= 10 && x < 20 && y >= 5 && y < 15;
            Rgb want = inRed ? Rgb{255, 0, 0} : Rgb{255, 255, 255};
            EXPECT_EQ(platform::windowPixel(w->getNativeHandle(), {x, y}), want) << x << "," << y;
        }
    }

    // blitToAt moves a part; its source is placed as the DIB transfer counts rows, from the
    // bottom: rows 5 to 14 of the 40 are 25 to 34 from the bottom.
    vqDevice window(w, true);
    {
        vqOffscreenDevice off(w);
        vqBrush green(color8(0, 255, 0));
        off.fillRect(vqRect(10, 5, 20, 15), green);
        off.blitToAt(&window, vqRect(10, 25, 20, 35), vqRect(40, 20, 50, 30));
        off.blitToAt(nullptr, vqRect(0, 0, 5, 5), vqRect(0, 0, 5, 5));
        off.copyToDevice(nullptr);
    }
    EXPECT_EQ(platform::windowPixel(w->getNativeHandle(), {40, 20}), (Rgb{0, 255, 0}));
    EXPECT_EQ(platform::windowPixel(w->getNativeHandle(), {49, 29}), (Rgb{0, 255, 0}));
    EXPECT_EQ(platform::windowPixel(w->getNativeHandle(), {50, 30}), (Rgb{255, 255, 255}));
}

TEST_F(OffscreenTest, AnEmptyClientAreaGivesAnEmptyBufferThatCopiesNothing) {
    RecWindow* w = top("w", {0, 0, 60, 40});
    RecWindow* empty = make("empty", {5, 5, 5, 30}, w);
    vqDevice window(w, true);
    vqBrush white(color8(255, 255, 255));
    window.fillRect(vqRect(0, 0, 60, 40), white);
    vqOffscreenDevice off(empty);
    EXPECT_EQ(off.width(), 0);
    EXPECT_EQ(off.getDC(), nullptr);
    vqBrush red(color8(255, 0, 0));
    off.fillRect(vqRect(0, 0, 10, 10), red);
    off.copyToDevice(&window);
    EXPECT_EQ(platform::windowPixel(w->getNativeHandle(), {0, 0}), (Rgb{255, 255, 255}));
    vqOffscreenDevice noWindow(nullptr);
    EXPECT_EQ(noWindow.width(), 0);
}

}  // namespace
}  // namespace tktest
