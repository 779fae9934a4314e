// Pixel transfers: every row layout, the band arithmetic of the interface's picture code,
// colour tables, stretching with exclusive or, and canvases on bitmaps.

#include <cstring>
#include <vector>

#include "draw_test_support.h"

namespace {

using namespace drawtest;
using platform::DibHeader;
using platform::DibView;
using platform::Point;
using platform::RasterOp;

// A colour that tells the pixel it belongs to.
Rgb codeOf(int x, int y) {
    return Rgb{static_cast<uint8_t>(10 + x * 20), static_cast<uint8_t>(5 + y * 30), 77};
}

Bitmap coded(int width, int height, int bitCount, bool topDown) {
    Bitmap b(width, height, bitCount, topDown);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, codeOf(x, y));
    }
    return b;
}

struct Layout {
    int bitCount;
    bool topDown;
    int width;
};

const Layout kLayouts[] = {{24, true, 5}, {24, false, 5}, {32, true, 5},  {32, false, 5},
                           {24, true, 3}, {24, false, 3}, {24, false, 4}, {32, false, 1}};

TEST(Blits, EveryLayoutLandsRowForRowAtTheDestination) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(testing::Message() << l.bitCount << " bits, width " << l.width
                                        << (l.topDown ? " top-down" : " bottom-up"));
        const Bitmap picture = coded(l.width, 4, l.bitCount, l.topDown);
        // The whole picture, the way an off-screen buffer is copied onto a window and a
        // picture's pixel section is drawn: band = all rows, source origin (0, 0).
        Paper p(12, 8);
        EXPECT_EQ(p.canvas.setDIBits(2, 3, l.width, 4, 0, 0, 0, 4, picture.view()), 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x < 2 + l.width && y >= 3 && y < 7;
                EXPECT_EQ(p.bitmap.pixel(x, y), inside ? codeOf(x - 2, y - 3) : kWhite)
                    << x << "," << y;
            }
        }
        // A part of it, in top-down picture coordinates.
        if (l.width < 3) continue;
        Paper q(12, 8);
        q.canvas.drawBitmap(picture.view(), Rect{1, 1, l.width, 3}, Point{0, 0});
        EXPECT_EQ(q.bitmap.pixel(0, 0), codeOf(1, 1));
        EXPECT_EQ(q.bitmap.pixel(l.width - 2, 1), codeOf(l.width - 1, 2));
        EXPECT_EQ(q.bitmap.pixel(0, 2), kWhite);
    }
}

TEST(Blits, HandWrittenPackedDibWithRowPadding) {
    // A 3 x 2 picture, 24 bits, bottom-up: each row 9 bytes of pixels and 3 of padding.
    std::vector<uint8_t> file(40 + 24, 0);
    const uint8_t header[40] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    std::memcpy(file.data(), header, sizeof header);
    const uint8_t rowsBytes[24] = {// bottom row: blue, green, red per pixel, then padding
                                   255, 0, 0, 0, 255, 0, 0, 0, 255, 0xEE, 0xEE, 0xEE,
                                   // top row
                                   0, 0, 0, 255, 255, 255, 10, 20, 30, 0xEE, 0xEE, 0xEE};
    std::memcpy(file.data() + 40, rowsBytes, sizeof rowsBytes);
    DibView v;
    ASSERT_EQ(platform::readPackedDib(file, v), 0);
    EXPECT_EQ(v.width, 3);
    EXPECT_EQ(v.height, 2);
    EXPECT_EQ(v.stride(), 12);
    Paper p(3, 2);
    p.canvas.drawBitmap(v, Rect{0, 0, 3, 2}, Point{0, 0});
    EXPECT_EQ(p.bitmap.pixel(0, 0), kBlack);
    EXPECT_EQ(p.bitmap.pixel(1, 0), kWhite);
    EXPECT_EQ(p.bitmap.pixel(2, 0), (Rgb{30, 20, 10}));
    EXPECT_EQ(p.bitmap.pixel(0, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(p.bitmap.pixel(1, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(p.bitmap.pixel(2, 1), (Rgb{255, 0, 0}));
}

TEST(Blits, ResourceTilingWithTheBandArithmetic) {
    // A 16-pixel-wide bottom-up picture drawn with width 40 at x = 0, y = 1: tiles at 0, 16
    // and 24 (the last moved left to end at 40), each transferred over the whole clip
    // rectangle with the source origin (-tile left, clip top - clip bottom + height + y).
    const Bitmap tile = coded(16, 8, 24, false);
    const Rect clip{0, 0, 40, 10};
    Paper p(40, 10);
    for (int left : {0, 16, 24}) {
        p.canvas.setDIBits(0, 0, clip.width(), clip.height(), -left, clip.top - clip.bottom + 8 + 1,
                           0, 8, tile.view());
    }
    for (int x = 0; x < 40; ++x) {
        const int column = x < 16 ? x : x < 24 ? x - 16 : x - 24;
        EXPECT_EQ(p.bitmap.pixel(x, 0), kWhite);
        EXPECT_EQ(p.bitmap.pixel(x, 1), codeOf(column, 0)) << x;
        EXPECT_EQ(p.bitmap.pixel(x, 8), codeOf(column, 7)) << x;
        EXPECT_EQ(p.bitmap.pixel(x, 9), kWhite);
    }
}

TEST(Blits, BandsHoldOnlySomeScanLines) {
    // Bottom-up: scan lines 2 to 4 (counted from the bottom) handed over alone land where
    // they belong in the picture: rows 1 to 3 from the top.
    const Bitmap picture = coded(4, 6, 24, false);
    DibView band = picture.view();
    band.bits += 2 * band.stride();
    band.bitsSize = 3 * band.stride();
    Paper p(4, 6);
    EXPECT_EQ(p.canvas.setDIBits(0, 0, 4, 6, 0, 0, 2, 3, band), 3);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(p.bitmap.pixel(1, y), y >= 1 && y <= 3 ? codeOf(1, y) : kWhite) << y;
    }
    // More scan lines than the picture has are cut to the picture; a start past it draws none.
    Paper q(4, 6);
    EXPECT_EQ(q.canvas.setDIBits(0, 0, 4, 6, 0, 0, 4, 10, picture.view()), 2);
    EXPECT_EQ(q.canvas.setDIBits(0, 0, 4, 6, 0, 0, 6, 1, picture.view()), 0);
    // A band larger than the bytes handed over is refused rather than read past its end.
    DibView shortBand = picture.view();
    shortBand.bitsSize = 2 * shortBand.stride();
    EXPECT_EQ(q.canvas.setDIBits(0, 0, 4, 6, 0, 0, 0, 3, shortBand), 0);
}

TEST(Blits, TopDownBandTakesItsRowsFromTheTop) {
    // For top-down rows a start scan does not move the rows read: with the source y at the
    // bottom row of a part, as the picture code's part drawing passes it, only the band's first
    // row meets the rectangle and it lands on the part's last row.
    const Bitmap picture = coded(4, 4, 24, true);
    Paper p(4, 4);
    p.canvas.setDIBits(0, 0, 4, 3, 0, 3 - 1, 0, 3, picture.view());
    EXPECT_EQ(p.bitmap.pixel(1, 2), codeOf(1, 0));
    EXPECT_EQ(p.bitmap.pixel(1, 0), kWhite);
    EXPECT_EQ(p.bitmap.pixel(1, 1), kWhite);
}

TEST(Blits, ColourTablesOfSmallPixels) {
    // 8, 4 and 1 bits per pixel with short colour tables, as old bitmap resources hold them.
    struct Case {
        int bitCount;
        std::vector<uint8_t> row;  // one row of 4 pixels, padded
    } cases[] = {{8, {0, 1, 2, 7}}, {4, {0x01, 0x27, 0, 0}}, {1, {0x50, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        std::vector<uint8_t> file(40);
        DibHeader h;
        h.width = 4;
        h.height = 1;
        h.bitCount = static_cast<uint16_t>(c.bitCount);
        // Black, white and red; a one-bit picture has room for the first two only.
        const int entries = c.bitCount == 1 ? 2 : 3;
        h.clrUsed = static_cast<uint32_t>(entries);
        h.write(file.data());
        const uint8_t table[12] = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};
        file.insert(file.end(), table, table + 4 * entries);
        file.insert(file.end(), c.row.begin(), c.row.end());
        DibView v;
        ASSERT_EQ(platform::readPackedDib(file, v), 0);
        Paper p(4, 1);
        p.canvas.drawBitmap(v, Rect{0, 0, 4, 1}, Point{0, 0});
        if (c.bitCount == 1) {
            EXPECT_EQ(art(p.bitmap, {0, 0, 4, 1}), rows("#.#."));
        } else {
            // Index 7 lies past the table and reads as black.
            EXPECT_EQ(art(p.bitmap, {0, 0, 4, 1}), rows("#.o#"));
            EXPECT_EQ(p.bitmap.pixel(2, 0), (Rgb{255, 0, 0}));
        }
        Bitmap copy;
        ASSERT_EQ(Bitmap::fromDib(v, 24, copy), 0);
        EXPECT_EQ(copy.pixel(1, 0), kWhite);
    }
}

TEST(Blits, MalformedPackedDibsAreRefused) {
    Bitmap good = coded(3, 3, 24, false);
    std::vector<uint8_t> file = good.packed();
    DibView v;
    ASSERT_EQ(platform::readPackedDib(file, v), 0);
    auto broken = [&](auto change) {
        std::vector<uint8_t> f = file;
        change(f);
        DibView out;
        return platform::readPackedDib(f, out);
    };
    EXPECT_EQ(broken([](auto& f) { f.resize(f.size() - 1); }), -1);  // a byte short
    EXPECT_EQ(broken([](auto& f) { f[16] = 1; }), -1);               // compressed
    EXPECT_EQ(broken([](auto& f) { f[12] = 2; }), -1);               // two planes
    EXPECT_EQ(broken([](auto& f) { f[14] = 16; }), -1);              // 16 bits
    EXPECT_EQ(broken([](auto& f) { f[0] = 39; }), -1);               // header size
    EXPECT_EQ(broken([](auto& f) {
                  f[0] = 0xFF;
                  f[1] = 0xFF;
              }),
              -1);  // header past end
    EXPECT_EQ(broken([](auto& f) {
                  f[32] = 0xFF;
                  f[33] = 0xFF;
              }),
              -1);  // table past end
    EXPECT_EQ(broken([](auto& f) { f.resize(10); }), -1);
}

TEST(Blits, StretchWithExclusiveOr) {
    // A white mark on black, enlarged onto a coloured background: the mark shows inverted,
    // the black leaves the background alone, and a second transfer undoes the first.
    Bitmap mark(2, 2, 32, true);
    mark.setPixel(0, 0, kWhite);
    mark.setPixel(1, 1, kWhite);
    const Rgb background{200, 100, 50};
    Paper p(6, 6);
    p.canvas.fillRect({0, 0, 6, 6}, platform::Brush::solid(background));
    p.canvas.stretchDIBits(Rect{1, 1, 5, 5}, Rect{0, 0, 2, 2}, mark.view(), RasterOp::Xor);
    const Rgb inverse{55, 155, 205};
    EXPECT_EQ(p.bitmap.pixel(1, 1), inverse);
    EXPECT_EQ(p.bitmap.pixel(2, 2), inverse);
    EXPECT_EQ(p.bitmap.pixel(3, 3), inverse);
    EXPECT_EQ(p.bitmap.pixel(3, 1), background);
    EXPECT_EQ(p.bitmap.pixel(0, 0), background);
    p.canvas.stretchDIBits(Rect{1, 1, 5, 5}, Rect{0, 0, 2, 2}, mark.view(), RasterOp::Xor);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(p.bitmap.pixel(x, y), background);
    }
}

TEST(Blits, ShrinkingCombinesPixelsByAnd) {
    // Four columns onto two: each device pixel is the and of the two source pixels.
    Bitmap source(4, 1, 24, false);
    source.setPixel(0, 0, kWhite);
    source.setPixel(1, 0, kWhite);
    source.setPixel(2, 0, kWhite);
    source.setPixel(3, 0, Rgb{0, 255, 0});
    Paper p(2, 1);
    p.canvas.stretchDIBits(Rect{0, 0, 2, 1}, Rect{0, 0, 4, 1}, source.view(), RasterOp::Copy);
    EXPECT_EQ(p.bitmap.pixel(0, 0), kWhite);
    EXPECT_EQ(p.bitmap.pixel(1, 0), (Rgb{0, 255, 0}));
}

TEST(Blits, CanvasOnABitmapWritesThroughAtOnce) {
    // Every layout of bitmap: the drawing is in its bytes right after the call, with the canvas
    // still open, so a buffer can be copied while its canvas lives.
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(testing::Message() << l.bitCount << (l.topDown ? " top-down" : " bottom-up"));
        Bitmap b(l.width, 3, l.bitCount, l.topDown);
        const std::vector<uint8_t> before(b.bytes(), b.bytes() + b.byteCount());
        Canvas c(b);
        c.setPixel(0, 0, Rgb{1, 2, 3});
        const uint8_t* top = b.pixelAddress(0, 0);
        EXPECT_EQ(top[0], 3);
        EXPECT_EQ(top[1], 2);
        EXPECT_EQ(top[2], 1);
        // Row 0 of the picture is the last stored row of a bottom-up bitmap.
        const size_t stored = l.topDown ? 0 : 2 * static_cast<size_t>(b.stride());
        EXPECT_EQ(top, b.bytes() + stored);
        // Nothing else changed, padding included.
        std::vector<uint8_t> after(b.bytes(), b.bytes() + b.byteCount());
        after[stored] = after[stored + 1] = after[stored + 2] = 0;
        EXPECT_EQ(after, before);
        // What Cairo draws (a wide pen) reaches the bitmap the same way.
        c.setPen(platform::Pen::solid(3, kWhite));
        c.line(0, 2, l.width, 2);
        for (int x = 0; x < l.width; ++x) EXPECT_EQ(b.pixel(x, 2), kWhite) << x;
    }
}

TEST(Bitmaps, LayoutHeaderAndPackedForm) {
    Bitmap b(5, 2, 24, false);
    EXPECT_EQ(b.stride(), 16);
    EXPECT_EQ(b.byteCount(), 32u);
    const DibHeader h = b.header();
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.sizeImage, 32u);
    Bitmap t(5, 2, 32, true);
    EXPECT_EQ(t.stride(), 20);
    EXPECT_EQ(t.header().height, -2);
    EXPECT_EQ(t.pixelAddress(5, 0), nullptr);
    EXPECT_EQ(t.pixelAddress(0, -1), nullptr);

    const Bitmap picture = coded(5, 3, 24, true);
    const std::vector<uint8_t> packed = picture.packed();
    EXPECT_EQ(packed.size(), 40u + 3 * 16);
    EXPECT_EQ(packed[0], 40);
    DibView v;
    ASSERT_EQ(platform::readPackedDib(packed, v), 0);
    EXPECT_TRUE(v.topDown());
    Bitmap back;
    ASSERT_EQ(Bitmap::fromDib(v, 32, back), 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.pixel(x, y), codeOf(x, y));
    }
    EXPECT_TRUE(Bitmap(0, 7, 24, false).isEmpty());
    EXPECT_TRUE(Bitmap(-3, 7, 24, false).isEmpty());
    EXPECT_TRUE(Bitmap(2, 2, 16, false).isEmpty());
    // An empty bitmap gives a null canvas.
    Bitmap empty(0, 0, 24, false);
    EXPECT_TRUE(Canvas(empty).isNull());
}

}  // namespace
