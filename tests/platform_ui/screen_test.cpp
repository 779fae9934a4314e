// The screen's pixels without a display: the layer's shown top-level windows, bottom to top.

#include "platform/ui/screen.h"

#include "platform/ui/paint.h"
#include "tests/platform_ui/ui_fixture.h"

namespace uitest {
namespace {

class ScreenTest : public UiTest {
  protected:
    void fill(Win* w, Rgb color) {
        WindowCanvas c(w);
        c.canvas().fillRect(clientRect(w), Brush::solid(color));
    }
};

TEST_F(ScreenTest, TheScreenShowsTheShownWindowsInZOrderOnBlack) {
    Win* low = top("low", {10, 10, 60, 60});
    Win* high = top("high", {40, 40, 90, 90});
    Win* hidden = top("hidden", {0, 0, 100, 100}, "rec", 0);
    fill(low, {255, 0, 0});
    fill(high, {0, 0, 255});
    fill(hidden, {0, 255, 0});
    raiseWin(high);

    Bitmap shot = grabScreen({0, 0, 100, 100});
    ASSERT_EQ(shot.width(), 100);
    EXPECT_EQ(shot.bitCount(), 32);
    EXPECT_EQ(shot.pixel(5, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.pixel(20, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.pixel(50, 50), (Rgb{0, 0, 255}));  // the higher window covers the lower
    EXPECT_EQ(shot.pixel(95, 95), (Rgb{0, 0, 0}));
    raiseWin(low);
    EXPECT_EQ(screenPixel({50, 50}), (Rgb{255, 0, 0}));

    // Off the screen is black; a point off it has no pixel.
    Bitmap edge = grabScreen({-5, -5, 15, 15});
    EXPECT_EQ(edge.pixel(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(edge.pixel(17, 17), (Rgb{255, 0, 0}));
    EXPECT_EQ(screenPixel({-1, 0}), std::nullopt);
    EXPECT_EQ(screenPixel({1280, 0}), std::nullopt);
    EXPECT_TRUE(grabScreen({5, 5, 5, 20}).isEmpty());
}

TEST(Screen, NothingOutsideTheLayersLife) {
    EXPECT_TRUE(grabScreen({0, 0, 10, 10}).isEmpty());
    EXPECT_EQ(screenPixel({1, 1}), std::nullopt);
}

}  // namespace
}  // namespace uitest
