#include "core/vq_color.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(vqColor, GreysConvertWithoutHueOrSaturation) {
    for (uint16_t v :
         {uint16_t{0}, uint16_t{1}, uint16_t{12345}, uint16_t{0x8000}, uint16_t{0xFFFF}}) {
        vqColor grey(v, v, v, vqColor::kRGB);
        EXPECT_EQ(grey.getHue(), 0) << v;
        EXPECT_EQ(grey.getSaturation(), 0) << v;
        EXPECT_EQ(grey.getBrightness(), v) << v;
        // Any hue with zero saturation is the grey of its value.
        vqColor hsv(40000, 0, v, vqColor::kHSV);
        EXPECT_EQ(hsv.getRed(), v);
        EXPECT_EQ(hsv.getGreen(), v);
        EXPECT_EQ(hsv.getBlue(), v);
    }
}

TEST(vqColor, PureHuesSitAtSixthsOfTheCircle) {
    struct Case {
        uint16_t r, g, b, hue;
    };
    // 65536 hue units make the full circle.
    const Case cases[] = {
        {0xFFFF, 0, 0, 0},          {0xFFFF, 0xFFFF, 0, 10923}, {0, 0xFFFF, 0, 21845},
        {0, 0xFFFF, 0xFFFF, 32768}, {0, 0, 0xFFFF, 43691},      {0xFFFF, 0, 0xFFFF, 54613},
    };
    for (const Case& c : cases) {
        vqColor color(c.r, c.g, c.b, vqColor::kRGB);
        EXPECT_EQ(color.getHue(), c.hue) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(color.getSaturation(), 0xFFFF);
        EXPECT_EQ(color.getBrightness(), 0xFFFF);
        // Back from HSV the primaries come out within the hue's quantisation.
        vqColor back(c.hue, 0xFFFF, 0xFFFF, vqColor::kHSV);
        EXPECT_NEAR(back.getRed(), c.r, 3);
        EXPECT_NEAR(back.getGreen(), c.g, 3);
        EXPECT_NEAR(back.getBlue(), c.b, 3);
    }
    // A hue just below the full turn is red again, with a trace of blue.
    vqColor nearlyRed(65535, 0xFFFF, 0xFFFF, vqColor::kHSV);
    EXPECT_EQ(nearlyRed.getRed(), 0xFFFF);
    EXPECT_EQ(nearlyRed.getGreen(), 0);
    EXPECT_LE(nearlyRed.getBlue(), 6);
}

TEST(vqColor, RgbToHsvAndBackRoundTripsWithinQuantisation) {
    srand(7);
    int worst = 0;
    for (int i = 0; i < 20000; ++i) {
        uint16_t rgb[3] = {static_cast<uint16_t>(rand() & 0xFFFF),
                           static_cast<uint16_t>(rand() & 0xFFFF),
                           static_cast<uint16_t>(rand() & 0xFFFF)};
        uint16_t hsv[3], back[3];
        vqColor::rgbToHsv(rgb, hsv);
        vqColor::hsvToRgb(hsv, back);
        for (int c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(int{rgb[c]} - int{back[c]}));
            EXPECT_LE(std::abs(vqColor::to8Bit(rgb[c]) - vqColor::to8Bit(back[c])), 1);
        }
    }
    EXPECT_LE(worst, 4);
}

TEST(vqColor, EightBitValueIsChannelDividedBy257) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(vqColor::to8Bit(vqColor::from8Bit(static_cast<uint8_t>(v))), v);
    }
    EXPECT_EQ(vqColor::to8Bit(0xFFFF), 255);
    EXPECT_EQ(vqColor::to8Bit(0x8C8C), 140);
    // Not the high byte: 0x8000 is 127 and 0xE600 is 229.
    EXPECT_EQ(vqColor::to8Bit(0x8000), 127);
    EXPECT_EQ(vqColor::to8Bit(0xE600), 229);
    EXPECT_EQ(vqColor::to8Bit(256), 0);
}

TEST(vqColor, SystemColorTable) {
    struct Case {
        int index;
        uint16_t r, g, b;
    };
    const Case cases[] = {
        {0, 0xE600, 0xE600, 0xE600},
        {1, 0x8C8C, 0x8C8C, 0x8C8C},
        {2, 0xDFDF, 0xDFDF, 0xDFDF},
        {3, 0x6464, 0x6464, 0x6464},
        {4, 0x2828, 0x2828, 0x2828},
        {6, 0, 0, 0},
        {7, 0x8000, 0x8000, 0x8000},
        {8, 0xEEEE, 0xEEEE, 0xEEEE},
        {9, 0x6464, 0x6464, 0x6464},
        {10, 0xFFFF, 0xFFFF, 0xFFFF},
        {11, 0, 0, 0},
        {12, 141 * 257, 141 * 257, 169 * 257},
        {14, 214 * 257, 214 * 257, 254 * 257},
        {19, 0, 0, 0},
        {25, 252 * 257, 0, 0},
        {29, 109 * 257, 109 * 257, 109 * 257},
        {-1, 0, 0, 0},
        {30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vqColor color(c.index);
        EXPECT_EQ(color.getColorSpace(), vqColor::kRGB) << c.index;
        EXPECT_EQ(color.getRed(), c.r) << c.index;
        EXPECT_EQ(color.getGreen(), c.g) << c.index;
        EXPECT_EQ(color.getBlue(), c.b) << c.index;
    }
    const int greys8[][2] = {{5, 160},  {13, 199}, {15, 180}, {16, 225},
                             {17, 119}, {23, 128}, {24, 102}};
    for (const auto& [index, value] : greys8) {
        EXPECT_EQ(vqColor::to8Bit(vqColor(index).getRed()), value) << index;
    }
}

TEST(vqColor, StandardColorTable) {
    const int greys[][2] = {{1, 238}, {2, 180}, {4, 187}, {5, 170},
                            {6, 153}, {7, 136}, {8, 119}, {9, 102}};
    for (const auto& [index, value] : greys) {
        Rgb8 expected{static_cast<uint8_t>(value), static_cast<uint8_t>(value),
                      static_cast<uint8_t>(value)};
        EXPECT_EQ(getStandardColor(index), expected) << index;
    }
    EXPECT_EQ(getStandardColor(-1), Rgb8{});
    EXPECT_EQ(getStandardColor(20), Rgb8{});
}

TEST(vqColor, EqualityComparesTheChannelsOfTheOwnSpace) {
    vqColor a(100, 200, 300, vqColor::kRGB);
    EXPECT_EQ(a, vqColor(100, 200, 300, vqColor::kRGB));
    EXPECT_NE(a, vqColor(100, 200, 301, vqColor::kRGB));

    // The same colour held as HSV is a different value.
    vqColor red(0xFFFF, 0, 0, vqColor::kRGB);
    vqColor redHsv(0, 0xFFFF, 0xFFFF, vqColor::kHSV);
    EXPECT_EQ(redHsv.getRed(), 0xFFFF);
    EXPECT_NE(red, redHsv);
    EXPECT_EQ(redHsv, vqColor(0, 0xFFFF, 0xFFFF, vqColor::kHSV));

    // A colour without valid channels equals nothing, not even itself.
    vqColor unset;
    EXPECT_FALSE(unset == unset);
    EXPECT_FALSE(unset == vqColor(0, 0, 0, vqColor::kRGB));
}

TEST(vqColor, StoredChannelsAreNotConvertedAndAssignmentCopiesBothForms) {
    vqColor hsv(21845, 0xFFFF, 0x8000, vqColor::kHSV);  // dark green
    EXPECT_EQ(hsv.getStoredHue(), 21845);
    EXPECT_EQ(hsv.getStoredValue(), 0x8000);
    EXPECT_FALSE(hsv.isRGBValid());
    EXPECT_EQ(hsv.getStoredGreen(), 0);  // nothing converted yet

    uint16_t green = hsv.getGreen();  // converts and keeps the RGB form
    EXPECT_EQ(green, 0x8000);
    EXPECT_TRUE(hsv.isRGBValid());
    EXPECT_EQ(hsv.getStoredGreen(), green);

    vqColor copy;
    copy = hsv;
    EXPECT_EQ(copy.getColorSpace(), vqColor::kHSV);
    EXPECT_TRUE(copy.isRGBValid());
    EXPECT_TRUE(copy.isHSVValid());
    EXPECT_EQ(copy.getStoredGreen(), green);
    EXPECT_EQ(copy.getStoredHue(), 21845);

    // Setting one form drops the other.
    copy.setRGB(1, 2, 3);
    EXPECT_FALSE(copy.isHSVValid());
    EXPECT_EQ(copy.getColorSpace(), vqColor::kRGB);
}

}  // namespace
