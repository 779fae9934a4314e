// The text labels in a made-up font whose glyph widths are known: each character's cell lit in
// columns 0 to 3 + code mod 8 and rows 2 to 13. Widths are measured from the cells; texts drawn
// at a pixel position and at a scene point land where the sizes put them, compared with their
// reference pictures, and leave the GL state as they found it.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_text_labels.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/matrix_ops.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/gl_state_snapshot.h"
#include "tests/render/made_up_label_font.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLTextLabelsDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;

using labelfont::litWidth;

class TextLabels : public RenderGL {
  protected:
    static constexpr int kWidth = 100, kHeight = 80;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        resources[kHudFontResource] = labelfont::madeUpFont();
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        // One world unit a pixel, the origin at the lower-left corner.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }
    template <typename Draw>
    void drawChecked(Draw draw) {
        setUnusualGLState();
        const GLStateSnapshot before = GLStateSnapshot::take();
        draw();
        EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Red above half in the pixel.
    bool lit(int x, int y) const { return target->pixel(x, y)[0] > 0.5f; }
    // The lit columns and rows of the frame (empty: first > last).
    struct Span {
        int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    };
    Span litSpan() const {
        Span s;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (lit(x, y)) {
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x);
                    s.bottom = std::min(s.bottom, y);
                    s.top = std::max(s.top, y);
                }
        return s;
    }

    ViewRenderParams params;
    std::unique_ptr<GLFrameTarget> target;
    const ColorF red{1, 0, 0, 1};
};

TEST_F(TextLabels, WidthsAddTwoPixelsBetweenCharacters) {
    struct Case {
        const char* text;
        double pixelSize;
        bool world;
        double width;
    };
    const double a = litWidth('A'), b = litWidth('B');
    const Case cases[] = {
        {"", 1, false, 0},
        {"A", 1, false, a},
        {"AB", 1, false, a + 2 + b},
        {"A B", 1, false, a + 2 + 4 + 2 + b},  // the space advances 4
        {"AB", 0.5, true, (a + 2 + b) * 0.5},
        {"AB", 0.5, false, a + 2 + b},
    };
    for (const Case& c : cases) {
        params.orthoPixelSize = c.pixelSize;
        // Measured before anything is drawn: the font is made for its widths.
        EXPECT_DOUBLE_EQ(measureLabel(params, AString(c.text), c.world), c.width) << c.text;
    }
}

TEST_F(TextLabels, ScreenLabelAdvancesByGlyphWidths) {
    drawChecked([&] { drawScreenLabel(params, AString("AB"), 10, 20, false, &red); });
    // The cells' tops 20 below the viewport's top: lit rows 2 to 13 of the cell.
    const int top = kHeight - 20 - 1 - 2, bottom = kHeight - 20 - 1 - 13;
    const int a = litWidth('A'), bStart = 10 + a + 2;
    EXPECT_TRUE(lit(10, top));
    EXPECT_TRUE(lit(10 + a, bottom));
    EXPECT_FALSE(lit(10 + a + 1, bottom));
    EXPECT_TRUE(lit(bStart, top));
    EXPECT_FALSE(lit(bStart - 1, top));
    EXPECT_FALSE(lit(10, top + 1));
    EXPECT_FALSE(lit(10, bottom - 1));
    const Span s = litSpan();
    EXPECT_EQ(s.right, bStart + litWidth('B'));
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "label_screen", 2, 2));
}

TEST_F(TextLabels, VerticalScreenLabelCentresItsCharactersOnOneAxis) {
    drawChecked([&] { drawScreenLabel(params, AString("ABCDE"), 20, 4, true, nullptr); });
    // Five cells 12.8 apart: the last cell's top 4 + 4 x 12.8 = 55.2 below the top.
    const Span s = litSpan();
    EXPECT_EQ(s.top, kHeight - 4 - 1 - 2);
    EXPECT_NEAR(s.bottom, kHeight - (4 + 4 * 12.8) - 14, 1.0);
    // 'A' (width 4) starts at 20 + 8 - 2; 'E' (width 8) at 20 + 8 - 4 = 24.
    EXPECT_EQ(s.left, 24);
    EXPECT_TRUE(lit(26, s.top));
    EXPECT_FALSE(lit(25, s.top));
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "label_screen_vertical", 2, 4));
}

TEST_F(TextLabels, WorldLabelKeepsItsPixelSizeThroughThePixelSize) {
    struct Case {
        double pixelSize, scale;
        double cellWidth, cellHeight;  // in pixels of the frame
    };
    // A cell is 13 x 16 pixels of the pixel size, times the scale.
    const Case cases[] = {{1, 1, 13, 16}, {0.5, 1, 6.5, 8}, {0.5, 0.5, 3.25, 4}, {2, 1, 26, 32}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        params.orthoPixelSize = c.pixelSize;
        drawChecked([&] {
            drawWorldLabel(params, AString("A"), 10, 20, 0, false, nullptr, &red, c.scale);
        });
        // The lit rows 2 to 13 and columns 0 to 4 of the 13-texel-wide, 16-texel-high cell.
        const Span s = litSpan();
        SCOPED_TRACE(std::to_string(c.pixelSize) + " / " + std::to_string(c.scale));
        EXPECT_NEAR(s.left, 10, 1.0);
        EXPECT_NEAR(s.right + 1, 10 + c.cellWidth * (litWidth('A') + 1) / 13.0, 1.0);
        EXPECT_NEAR(s.top + 1, 20 + c.cellHeight * 14 / 16.0, 1.0);
        EXPECT_NEAR(s.bottom, 20 + c.cellHeight * 2 / 16.0, 1.0);
    }
}

TEST_F(TextLabels, WorldLabelIsPlacedAndTurnedByThePlacement) {
    params.orthoPixelSize = 1;
    // Turned a quarter about z and moved to (60, 10): the text runs up from there, its cells
    // turned, the next character's point moved along x.
    const Matrix4 placement =
        multiplyMatrices(makeEulerRotationMatrix(0, 0, 90, "xyz"), makeTranslationMatrix(60, 10, 0));
    drawChecked([&] {
        drawWorldLabel(params, AString("A"), 0, 0, 0, false, &placement, &red, 1);
    });
    const Span s = litSpan();
    // The cell's x (0 to 13) turns into y, its y (0 to 16) into -x.
    EXPECT_NEAR(s.bottom, 10, 1.0);
    EXPECT_NEAR(s.top + 1, 10 + litWidth('A') + 1, 1.0);
    EXPECT_NEAR(s.right + 1, 60 - 2, 1.0);
    EXPECT_NEAR(s.left, 60 - 14, 1.0);
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "label_world_placed", 2, 4));
}

TEST_F(TextLabels, NothingWithoutTheFontPicture) {
    resources.erase(kHudFontResource);
    drawChecked([&] { drawScreenLabel(params, AString("AB"), 10, 20, false, &red); });
    EXPECT_EQ(litSpan().right, -1);
}

}  // namespace
