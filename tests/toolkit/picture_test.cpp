// Pictures from bitmap resources and DIB sections, drawn through devices; the drawing device's
// lines, frames and circles, and its pens and brushes.

#include <cmath>
#include <cstring>

#include "platform/dib.h"
#include "platform/ui/paint.h"
#include "platform/ui/resources.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::Rgb;

constexpr int kBarId = 22020;  // 16 by 20
constexpr int kNoSuchBitmap = 4242;

Rgb rgbOf(int64_t v) {
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A white picture with a device drawing into it.
struct PicturePaper {
    explicit PicturePaper(int w, int h, int bits = 24) : picture(w, h, bits) {
        const float white[3] = {1, 1, 1};
        picture.fill(white);
    }
    Rgb at(int x, int y) const { return rgbOf(picture.pixel(x, y)); }
    vqPicture picture;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

class PictureTest : public ToolkitTest {};

TEST_F(PictureTest, ResourcePicturesAreReadInPlaceAndMissingOnesAreEmpty) {
    int loaded = vqPicture::resourcesLoaded();
    vqPicture bar(kBarId);
    EXPECT_EQ(vqPicture::resourcesLoaded(), loaded + 1);
    EXPECT_EQ(bar.getWidth(), 16);
    EXPECT_EQ(bar.getHeight(), 20);
    EXPECT_FALSE(bar.isDIBSection());
    EXPECT_EQ(bar.getResourceId(), kBarId);
    EXPECT_EQ(bar.getColorCount(), 0);
    EXPECT_EQ(bar.getPaletteSize(), 0);
    EXPECT_EQ(bar.getRowBytes(), 48);
    // In place: the rows are the resource's own bytes, after its 40-byte header.
    std::span<const uint8_t> resource = platform::Resources::bitmap(kBarId);
    EXPECT_EQ(bar.getResourceBits(), resource.data() + platform::DibHeader::Size);
    // Its pixels are read only.
    EXPECT_EQ(bar.pixelAddress(0, 0), nullptr);
    // Rows counted from the top: the resource stores the bottom row first.
    const uint8_t* bottomRowFirst = resource.data() + platform::DibHeader::Size;
    EXPECT_EQ(bar.pixel(2, 19), int64_t(bottomRowFirst[2 * 3 + 2]) << 16 |
                                    int64_t(bottomRowFirst[2 * 3 + 1]) << 8 |
                                    bottomRowFirst[2 * 3]);

    vqPicture missing(kNoSuchBitmap);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.getResourceBits(), nullptr);
    EXPECT_EQ(missing.getHeaderPointer(), nullptr);
    PicturePaper paper(4, 4);
    vqDevice device(paper.picture);
    EXPECT_TRUE(missing.draw(device, 0, 0, 0));
    EXPECT_EQ(paper.at(0, 0), kWhite);
    vqPicture none(0);
    EXPECT_TRUE(none.isEmpty());

    // The shared cache hands out one picture per id, also an empty one for a missing id.
    vqPicture* cached = getCachedPicture(kBarId);
    EXPECT_EQ(getCachedPicture(kBarId), cached);
    EXPECT_EQ(cached->getWidth(), 16);
    EXPECT_TRUE(getCachedPicture(kNoSuchBitmap)->isEmpty());
    freePictureCache();

    // Turned into a DIB section that looks the same.
    int freed = vqPicture::resourcesFreed();
    vqPicture section(kBarId);
    section.loadFromResource(0, true);
    EXPECT_TRUE(section.isDIBSection());
    EXPECT_FALSE(section.hasResource());
    EXPECT_EQ(section.getResourceId(), 0);
    // The resource is freed before it is loaded again, and once more when the section has it.
    EXPECT_EQ(vqPicture::resourcesFreed(), freed + 2);
    for (int y : {0, 7, 19})
        for (int x : {0, 5, 15})
            EXPECT_EQ(section.pixel(x, y), bar.pixel(x, y)) << x << "," << y;
}

TEST_F(PictureTest, DIBSectionsArePixelsToReadAndWrite) {
    int made = vqPicture::dibSectionsMade();
    vqPicture p(5, 3, 24);
    EXPECT_EQ(vqPicture::dibSectionsMade(), made + 1);
    const platform::DibHeader* h = p.getHeaderPointer();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->width, 5);
    EXPECT_EQ(h->height, -3);  // top-down
    EXPECT_EQ(h->bitCount, 24);
    EXPECT_EQ(h->sizeImage, 45u);
    EXPECT_EQ(p.getRowBytes(), 15);
    // Rows padded to 4 bytes: (x, y) at 16 y + 3 x.
    EXPECT_EQ(p.pixelAddress(2, 1) - p.pixelAddress(0, 0), 16 + 6);
    EXPECT_EQ(p.pixelAddress(5, 0), nullptr);
    EXPECT_EQ(p.pixelAddress(0, -1), nullptr);

    float transparent[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    p.setPixel(1, 1, transparent);
    EXPECT_EQ(transparent[0], 0.0f);  // the colour itself becomes black
    float read[4];
    p.getPixel(1, 1, read);
    EXPECT_EQ(read[0], 0.0f);
    EXPECT_EQ(read[3], 1.0f);
    float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    p.setPixel(2, 2, colour);
    EXPECT_EQ(rgbOf(p.pixel(2, 2)), (Rgb{255, 127, 63}));
    p.getPixel(2, 2, read);
    EXPECT_FLOAT_EQ(read[1], 127.0f / 255.0f);
    EXPECT_EQ(read[3], 1.0f);
    p.setPixel(9, 9, colour);  // outside: nothing
    // Channels beyond 0..1, however far, stay white or black.
    float extreme[4] = {1.0e10f, -1.0e10f, std::nanf(""), 1.0f};
    p.setPixel(3, 2, extreme);
    EXPECT_EQ(rgbOf(p.pixel(3, 2)), (Rgb{255, 0, 0}));
    const float overBright[3] = {3.0e9f, 2.0f, -0.5f};
    p.fill(overBright);
    EXPECT_EQ(rgbOf(p.pixel(0, 0)), (Rgb{255, 255, 0}));

    // Bit counts a section cannot have, and empty sizes, fail with -1 and change nothing; a
    // picture made with them is empty.
    const struct {
        int width, height, bits;
    } refused[] = {{4, 4, 16}, {0, 4, 24}, {4, -1, 32}, {4, 4, 8}};
    for (const auto& r : refused) {
        const vqPicture bad(r.width, r.height, r.bits);
        EXPECT_TRUE(bad.isEmpty()) << r.width << "x" << r.height << "x" << r.bits;
        EXPECT_FALSE(bad.isDIBSection());
        EXPECT_EQ(p.makeDIBSection(r.width, r.height, r.bits), -1);
        EXPECT_EQ(rgbOf(p.pixel(2, 2)), (Rgb{255, 255, 0}));  // the fill above is still there
    }

    // Flipping and alternate rows.
    vqPicture rows(2, 4, 24);
    for (int y = 0; y < 4; ++y) {
        float c[4] = {float(y * 40) / 255.0f + 0.001f, 0, 0, 1};
        rows.setPixel(0, y, c);
    }
    rows.flipVertical();
    EXPECT_EQ(rgbOf(rows.pixel(0, 0)).r, 120);
    EXPECT_EQ(rgbOf(rows.pixel(0, 3)).r, 0);
    vqPicture blank(2, 4, 24);
    blank.copyAlternateRows(rows, false);  // rows at an odd distance from the bottom: 2 and 0
    EXPECT_EQ(rgbOf(blank.pixel(0, 0)).r, 120);
    EXPECT_EQ(rgbOf(blank.pixel(0, 1)).r, 0);
    EXPECT_EQ(rgbOf(blank.pixel(0, 2)).r, 40);
}

TEST_F(PictureTest, CopiesTakeTheWholePictureOrItsMiddle) {
    vqPicture wide(100, 3, 24);
    for (int x = 0; x < 100; ++x) {
        float c[4] = {float(x) / 255.0f + 0.001f, 0.5f, 0, 1};
        for (int y = 0; y < 3; ++y)
            wide.setPixel(x, y, c);
    }
    vqPicture middle(&wide, 60, 3);
    EXPECT_EQ(middle.getWidth(), 60);
    EXPECT_EQ(rgbOf(middle.pixel(0, 0)).r, 20);
    EXPECT_EQ(rgbOf(middle.pixel(59, 2)).r, 79);

    // A whole copy takes every padded row, also when a row's length is not a multiple of 4.
    vqPicture odd(5, 7, 24);
    float c[4] = {0.2f, 0.4f, 0.6f, 1};
    odd.setPixel(4, 6, c);
    vqPicture whole(&odd, 0, 0);
    EXPECT_EQ(whole.pixel(4, 6), odd.pixel(4, 6));
    EXPECT_NE(whole.pixel(4, 6), 0);

    // Larger than the source: what the source does not have stays black.
    vqPicture larger(&odd, 9, 9);
    EXPECT_EQ(larger.pixel(6, 6), odd.pixel(4, 6));
    EXPECT_EQ(larger.pixel(8, 8), 0);

    vqPicture resourceCopy(getCachedPicture(kBarId), 4, 4);
    EXPECT_EQ(resourceCopy.getResourceId(), kBarId);
    EXPECT_EQ(resourceCopy.getWidth(), 16);
    freePictureCache();
    vqPicture nothing(nullptr, 4, 4);
    EXPECT_TRUE(nothing.isEmpty());
}

TEST_F(PictureTest, CombiningWithAnAlphaPicture) {
    vqPicture colour(2, 1, 24);
    float c[4] = {200.0f / 255.0f + 0.001f, 100.0f / 255.0f + 0.001f, 50.0f / 255.0f + 0.001f, 1};
    colour.setPixel(0, 0, c);
    colour.setPixel(1, 0, c);
    vqPicture alpha(2, 1, 24);
    float full[4] = {1, 0, 0, 1};
    float half[4] = {128.0f / 255.0f + 0.001f, 0, 0, 1};
    alpha.setPixel(0, 0, full);
    alpha.setPixel(1, 0, half);
    vqPicture out(2, 1, 24);
    out.combineWithAlpha(colour, alpha);
    EXPECT_EQ(rgbOf(out.pixel(0, 0)), (Rgb{200, 100, 50}));
    EXPECT_EQ(rgbOf(out.pixel(1, 0)), (Rgb{100, 50, 25}));  // × 128 / 255, truncated
}

TEST_F(PictureTest, DrawingOntoDevicesTilesResourcesAndPlacesParts) {
    vqPicture bar(kBarId);
    // Make sure the art tells its columns apart, or the tiling below shows nothing.
    ASSERT_NE(bar.pixel(0, 10), bar.pixel(8, 10));

    // A resource tiled across 40 pixels of a window: tiles at 0 and 16, the last moved left
    // to 24, clipped to the window's client area.
    RecWindow* t = top("t", {0, 0, 60, 30});
    t->drawHook = [t](vqEvent&) {
        vqPaintDevice device(t);
        device.fillRect(vqRect(0, 0, 60, 30), vqBrush(0xFFFF, 0xFFFF, 0xFFFF));
    };
    platform::test::pumpUntilIdle();
    {
        vqDevice device(t, true);
        EXPECT_TRUE(bar.draw(device, 0, 3, 40));
    }
    auto at = [t](int x, int y) { return *platform::windowPixel(t->getNativeHandle(), {x, y}); };
    for (int x = 0; x < 40; ++x) {
        int column = x < 16 ? x : x < 24 ? x - 16 : x - 24;
        EXPECT_EQ(at(x, 10), rgbOf(bar.pixel(column, 7))) << x;
    }
    EXPECT_EQ(at(40, 10), kWhite);
    EXPECT_EQ(at(5, 2), kWhite);
    EXPECT_EQ(at(5, 23), kWhite);
    EXPECT_EQ(at(5, 22), rgbOf(bar.pixel(5, 19)));

    // A device without a window limits the transfer to the picture's own rectangle.
    PicturePaper paper(50, 30);
    vqDevice device(paper.picture);
    bar.draw(device, 0, 3, 40);
    EXPECT_EQ(paper.at(5, 10), rgbOf(bar.pixel(5, 7)));
    EXPECT_EQ(paper.at(20, 10), kWhite);
    EXPECT_EQ(paper.at(5, 22), kWhite);

    // A DIB section is drawn once at its own size, whatever width is asked for.
    vqPicture section(kBarId);
    section.loadFromResource(0, true);
    PicturePaper other(50, 30);
    vqDevice onOther(other.picture);
    section.draw(onOther, 2, 1, 45);
    EXPECT_EQ(other.at(2, 1), rgbOf(bar.pixel(0, 0)));
    EXPECT_EQ(other.at(17, 20), rgbOf(bar.pixel(15, 19)));
    EXPECT_EQ(other.at(18, 5), kWhite);

    // A part: its top-left lands at the target's top-left, for both kinds of picture.
    for (vqPicture* source : {&bar, &section}) {
        PicturePaper part(20, 20);
        vqDevice onPart(part.picture);
        source->drawPart(onPart, vqRect(2, 3, 6, 8), vqRect(10, 10, 99, 99));
        EXPECT_EQ(part.at(10, 10), rgbOf(bar.pixel(2, 3)));
        EXPECT_EQ(part.at(13, 14), rgbOf(bar.pixel(5, 7)));
        EXPECT_EQ(part.at(14, 10), kWhite);
        EXPECT_EQ(part.at(10, 15), kWhite);
        EXPECT_EQ(part.at(9, 10), kWhite);
    }
}

TEST_F(PictureTest, DevicesDrawLinesFramesAndCirclesWithTheirPensAndBrushes) {
    PicturePaper paper(20, 20);
    vqDevice device(paper.picture);
    device.getDC()->setPen(platform::Pen::solid(1, kBlack));
    device.drawRect(vqRect(0, 0, 10, 10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(paper.at(i, 0), kBlack) << i;
        EXPECT_EQ(paper.at(i, 9), kBlack) << i;
        EXPECT_EQ(paper.at(0, i), kBlack) << i;
        EXPECT_EQ(paper.at(9, i), kBlack) << i;
    }
    EXPECT_EQ(paper.at(10, 0), kWhite);
    EXPECT_EQ(paper.at(5, 5), kWhite);

    PicturePaper circle(20, 20);
    vqDevice onCircle(circle.picture);
    onCircle.drawCircle(vqRect(0, 0, 11, 11));  // centre (5, 5), radius 5
    for (auto [x, y] : {std::pair{10, 5}, {0, 5}, {5, 0}, {5, 10}})
        EXPECT_EQ(circle.at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(circle.at(5, 5), kWhite);
    EXPECT_EQ(circle.at(11, 5), kWhite);

    // Brushes from 16-bit channels paint with their high bytes; items put back what they
    // replaced.
    PicturePaper fills(20, 20);
    vqDevice onFills(fills.picture);
    vqBrush brush(0x8080, 0, 0xFFFF);
    onFills.fillRect(vqRect(0, 0, 5, 5), brush);
    EXPECT_EQ(fills.at(4, 4), (Rgb{0x80, 0, 0xFF}));
    EXPECT_EQ(fills.at(5, 5), kWhite);
    onFills.frameRect(vqRect(10, 10, 15, 15), vqBrush(vqColor(0x1234, 0xFFFF, 0, vqColor::kRGB)));
    EXPECT_EQ(fills.at(10, 12), (Rgb{0x12, 0xFF, 0}));
    EXPECT_EQ(fills.at(12, 12), kWhite);
    const platform::Pen before = onFills.getDC()->pen();
    {
        vqColor red(0xFFFF, 0, 0, vqColor::kRGB);
        vqPen pen(3, &red);
        pen.selectInto(&onFills);
        EXPECT_EQ(onFills.getDC()->pen().width, 3);
        vqBrush selected(0, 0xFFFF, 0);
        selected.selectInto(&onFills);
        EXPECT_EQ(onFills.getDC()->brush().color, (Rgb{0, 255, 0}));
    }
    EXPECT_EQ(onFills.getDC()->pen().width, before.width);
    EXPECT_EQ(onFills.getDC()->brush().color, (Rgb{255, 255, 255}));

    // Inversions: the focus frame goes away when drawn again.
    onFills.drawFocusRect(vqRect(0, 10, 8, 18));
    EXPECT_NE(fills.at(0, 10), fills.at(1, 10));
    onFills.drawFocusRect(vqRect(0, 10, 8, 18));
    EXPECT_EQ(fills.at(0, 10), kWhite);
    onFills.invertRect(vqRect(16, 0, 18, 2));
    EXPECT_EQ(fills.at(17, 1), kBlack);

    // A device without anything to draw on draws nothing.
    vqDevice nowhere(static_cast<vqWindow*>(nullptr), true);
    EXPECT_EQ(nowhere.getDC(), nullptr);
    nowhere.fillRect(vqRect(0, 0, 5, 5), brush);
    vqRect client(1, 2, 3, 4);
    nowhere.getClientRect(client);
    EXPECT_EQ(client, vqRect(1, 2, 3, 4));
}

TEST_F(PictureTest, DevicesOnWindowsDrawAtOnceAndPaintDevicesCoverTheUpdateArea) {
    RecWindow* t = top("t", {0, 0, 100, 80});
    RecWindow* c = make("c", {10, 10, 60, 60}, t);
    platform::test::pumpUntilIdle();
    {
        vqDevice device(c, true);
        ASSERT_NE(device.getDC(), nullptr);
        device.fillRect(vqRect(0, 0, 5, 5), vqBrush(0xFFFF, 0, 0));
        vqRect client;
        device.getClientRect(client);
        EXPECT_EQ(client, vqRect(0, 0, 50, 50));
    }
    EXPECT_EQ(platform::windowPixel(t->getNativeHandle(), {12, 12}), (Rgb{255, 0, 0}));

    platform::Rect part{0, 0, 20, 10};
    platform::invalidate(c->getNativeHandle(), &part);
    c->drawHook = [c](vqEvent&) {
        vqPaintDevice device(c);
        EXPECT_EQ(device.getPaintRect(), vqRect(0, 0, 20, 10));
        device.fillRect(vqRect(0, 0, 50, 50), vqBrush(0, 0, 0xFFFF));
    };
    platform::test::pumpUntilIdle();
    EXPECT_EQ(platform::windowPixel(c->getNativeHandle(), {19, 9}), (Rgb{0, 0, 255}));
    EXPECT_EQ(platform::windowPixel(c->getNativeHandle(), {20, 10}), (Rgb{140, 140, 140}));
}

}  // namespace
}  // namespace tktest
