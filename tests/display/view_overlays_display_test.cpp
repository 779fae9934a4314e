// The 3D Preview's overlays in the program on the X display: the view shows the output frame
// inside its wider field, its edges drawn as two lines and the field outside them masked; of four
// views, the one last clicked in is ringed in the active border's yellow, and only that one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "tests/display/title_view_fixture.h"

namespace {

using refpictures::Picture;

std::array<int, 3> rgbAt(const Picture& p, int x, int y) {
    const size_t at = 4 * (size_t(y) * size_t(p.width) + size_t(x));
    return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
}

bool isColour(const std::array<int, 3>& c, const std::array<int, 3>& expected, int tolerance) {
    for (size_t k = 0; k < 3; ++k)
        if (std::abs(c[k] - expected[k]) > tolerance) return false;
    return true;
}

// The frame's edge lines: black over a light background, grey 0.39 over a dark one.
bool isEdgeLine(const std::array<int, 3>& c) {
    return isColour(c, {0, 0, 0}, 3) || isColour(c, {99, 99, 99}, 3);
}

// The columns of which nine tenths of the pixels are edge line.
std::vector<int> edgeColumns(const Picture& p) {
    std::vector<int> columns;
    for (int x = 0; x < p.width; ++x) {
        int count = 0;
        for (int y = 0; y < p.height; ++y) count += isEdgeLine(rgbAt(p, x, y));
        if (count * 10 >= p.height * 9) columns.push_back(x);
    }
    return columns;
}

double meanLevel(const Picture& p, int x0, int x1, int y0, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = rgbAt(p, x, y);
            sum += c[0] + c[1] + c[2];
            ++count;
        }
    return count ? sum / count : 0;
}

const std::array<int, 3> kActiveYellow{255, 232, 0};

// The bounds of the active border's yellow in the picture; empty (right < left) when none.
struct YellowBox {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
YellowBox yellowBox(const Picture& p) {
    YellowBox box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (isColour(rgbAt(p, x, y), kActiveYellow, 3)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class ViewOverlaysDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    // The view holder with the panes' outer edges, a little larger than the view the fixture
    // grabs.
    static constexpr int kMargin = 6;
    Picture holder() {
        return screen.grab(frame, titleview::kViewLeft - kMargin, titleview::kViewTop - kMargin,
                           titleview::kViewWidth + 2 * kMargin,
                           titleview::kViewHeight + 2 * kMargin);
    }
    // A click at a fraction of the holder's width and height.
    bool clickInHolder(double fx, double fy) {
        return clickAt(titleview::kViewLeft + int(fx * titleview::kViewWidth),
                       titleview::kViewTop + int(fy * titleview::kViewHeight));
    }
    // Waits until the yellow lies wholly in the quarter of the holder given by the halves
    // (right: the right half; bottom: the lower half).
    ::testing::AssertionResult yellowOnlyIn(bool right, bool bottom) {
        YellowBox box;
        Picture shown;
        const bool found = programtest::programWaitFor(
            [&] {
                shown = holder();
                box = yellowBox(shown);
                if (box.right < box.left) return false;
                const int midX = shown.width / 2, midY = shown.height / 2;
                return (right ? box.left > midX : box.right < midX) &&
                       (bottom ? box.top > midY : box.bottom < midY);
            },
            20000);
        if (found) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "yellow from (" << box.left << ", " << box.top << ") to (" << box.right << ", "
               << box.bottom << ") in " << shown.width << " x " << shown.height;
    }
};

TEST_F(ViewOverlaysDisplayTest, TheOutputFrameIsDrawnInsideTheWiderField) {
    const Picture shown = settledView();
    ASSERT_TRUE(hasDrawn(shown));
    // The document's frame is narrower than the view: two edge lines left and right of the
    // middle, as far from it.
    const std::vector<int> columns = edgeColumns(shown);
    ASSERT_EQ(columns.size(), 2u) << "edge columns: " << columns.size();
    const int middle = shown.width / 2;
    EXPECT_LT(columns[0], middle - 100);
    EXPECT_GT(columns[1], middle + 100);
    EXPECT_NEAR(middle - columns[0], columns[1] - middle, 6);
    // Outside the lines the field is masked: darker (or, over a dark ground, lighter) than the
    // same rows just inside.
    const int rows0 = shown.height / 4, rows1 = shown.height * 3 / 4;
    const double outside = meanLevel(shown, 0, columns[0] - 1, rows0, rows1);
    const double inside = meanLevel(shown, columns[0] + 2, columns[0] + 2 + (columns[0] - 1),
                                    rows0, rows1);
    EXPECT_GT(std::abs(outside - inside), 0.1 * inside) << outside << " against " << inside;
}

TEST_F(ViewOverlaysDisplayTest, TheViewClickedLastOfFourIsRingedInYellow) {
    chooseLayout(4);
    ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
    ASSERT_TRUE(clickInHolder(0.75, 0.25));
    EXPECT_TRUE(yellowOnlyIn(true, false)) << "after a click in the upper right view";
    ASSERT_TRUE(clickInHolder(0.25, 0.75));
    EXPECT_TRUE(yellowOnlyIn(false, true)) << "after a click in the lower left view";
}

}  // namespace
