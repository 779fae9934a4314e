// The colour patch: filled or outlined in its colour over the window background.

#include <memory>
#include <optional>

#include "platform/ui/paint.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit_fixture.h"

namespace {

namespace test = platform::test;

class FillTest : public tktest::ControlHostTest {
  protected:
    int64_t fillPixel(vqFill& fill, int x, int y) {
        test::pumpUntilIdle();
        parent->redrawMarked(false);
        test::pumpUntilIdle();
        std::optional<platform::Rgb> p = platform::windowPixel(fill.getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    }
};

TEST_F(FillTest, FillsOrOutlinesItsRectangleInItsColour) {
    const vqColor green(0, 0xC000, 0, vqColor::kRGB);
    const vqColor blue(0, 0, 0xFFFF, vqColor::kRGB);
    vqFill filled(vqRect(10, 10, 40, 30), parent, {.color = green});
    vqFill outlined(vqRect(50, 10, 80, 30), parent, {.color = green, .outline = true});
    char type[260];
    filled.getTypeName(type);
    EXPECT_STREQ(type, "vqFill");
    EXPECT_EQ(filled.getId(), 0);

    EXPECT_EQ(fillPixel(filled, 0, 0), 0x00C000);
    EXPECT_EQ(fillPixel(filled, 15, 10), 0x00C000);
    EXPECT_EQ(fillPixel(outlined, 0, 0), 0x00C000);
    EXPECT_EQ(fillPixel(outlined, 29, 19), 0x00C000);
    EXPECT_EQ(fillPixel(outlined, 15, 0), 0x00C000);
    // Inside the outline, the window background: the interface grey.
    const int64_t background = fillPixel(outlined, 15, 10);
    EXPECT_NE(background, 0x00C000);
    EXPECT_EQ(fillPixel(outlined, 1, 1), background);

    // A new colour is a copy of every channel and flag, shown at the next redraw.
    const vqColor hsv(0, 0, 0xFFFF, vqColor::kHSV);  // white, given as HSV
    filled.setNeedsRedraw(false);
    filled.setColor(hsv);
    EXPECT_TRUE(filled.needsRedraw());
    EXPECT_EQ(filled.getColor()->getColorSpace(), vqColor::kHSV);
    EXPECT_FALSE(filled.getColor()->isRGBValid());
    EXPECT_EQ(fillPixel(filled, 15, 10), 0xFFFFFF);
    filled.setColor(blue);
    EXPECT_EQ(fillPixel(filled, 15, 10), 0x0000FF);

    // Without a colour only the background is drawn.
    filled.initialize();
    filled.markForRedraw();
    EXPECT_EQ(filled.getColor(), nullptr);
    EXPECT_EQ(fillPixel(filled, 15, 10), background);
}

}  // namespace
