// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_shared_textures.h"

#include <vector>

namespace {

// The level-0 image of the bound 2D texture as bytes.
std::vector<uint8_t> boundTextureBytes(int width, int height) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

std::array<int, 4> byteTexel(const std::vector<uint8_t>& bytes, int width, int x, int y) {
    const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A white image of the given size with the alpha (the resource's red) set per pixel.
FloatImage alphaImage(int width, int height, const std::function<float(int, int)>& alpha) {
    FloatImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 1.0f;
            p[3] = alpha(x, y);
        }
    }
    return image;
}

TEST_F(RenderGL, CheckerboardTonesFollowTheBackgroundColour) {
    useContext2();
    struct Case {
        float color[4];
        std::array<int, 4> light, dark;
    };
    const Case cases[] = {
        {{0.1f, 0.1f, 0.1f, 1}, {40, 40, 40, 255}, {0, 0, 0, 255}},     // dark: grey and black
        {{1, 1, 1, 0.5f}, {255, 255, 255, 255}, {215, 215, 215, 255}},  // light: a step darker
        {{0.2f, 0.6f, 0.4f, 1}, {51, 153, 102, 255}, {11, 113, 62, 255}},
    };
    for (const Case& c : cases) {
        const GLuint name = checkerTexture(16, 16, c.color);
        ASSERT_NE(name, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), name);
        const std::vector<uint8_t> bytes = boundTextureBytes(16, 16);
        EXPECT_EQ(byteTexel(bytes, 16, 0, 0), c.light);  // light at the origin
        EXPECT_EQ(byteTexel(bytes, 16, 7, 7), c.light);
        EXPECT_EQ(byteTexel(bytes, 16, 8, 0), c.dark);  // 8 x 8 squares
        EXPECT_EQ(byteTexel(bytes, 16, 0, 8), c.dark);
        EXPECT_EQ(byteTexel(bytes, 16, 15, 15), c.light);
    }
    // Kept for the same size and a colour within 0.001; remade otherwise.
    const float a[4] = {0.5f, 0.5f, 0.5f, 1}, nearA[4] = {0.5009f, 0.5f, 0.4995f, 1};
    const float b[4] = {0.5f, 0.5f, 0.502f, 1};
    const GLuint first = checkerTexture(16, 16, a);
    EXPECT_EQ(checkerTexture(16, 16, nearA), first);
    EXPECT_EQ(sharedTextures().checkerColor[0], 0.5f);
    checkerTexture(16, 16, b);
    EXPECT_EQ(sharedTextures().checkerColor[2], 0.502f);
    EXPECT_EQ(byteTexel(boundTextureBytes(16, 16), 16, 0, 0),
              (std::array<int, 4>{128, 128, 128, 255}));
    checkerTexture(32, 16, b);
    EXPECT_EQ(sharedTextures().checkerWidth, 32);
    EXPECT_EQ(byteTexel(boundTextureBytes(32, 16), 32, 31, 0),
              (std::array<int, 4>{88, 88, 88, 255}));
}

TEST_F(RenderGL, LabelFontWidthsAndOfflineLabelComeFromTheirResources) {
    useContext2();
    EXPECT_EQ(hudFontTexture(), 0u);  // no resource yet
    EXPECT_EQ(offlineLabelTexture(), 0u);

    // 'A' (cell 65) lit up to column 9; 'B' only dimly lit; the space lit at column 10.
    resources[kHudFontResource] = alphaImage(256, 256, [](int x, int y) {
        const int cell = (y / 16) * 16 + x / 16, column = x % 16;
        if (cell == 'A' && column >= 2 && column <= 9 && y % 16 == 3) return 1.0f;
        if (cell == 'B' && column == 12) return 0.25f;
        if (cell == ' ' && column == 10) return 1.0f;
        return 0.0f;
    });
    resources[kOfflineLabelResource] =
        alphaImage(4, 2, [](int x, int) { return x < 2 ? 1.0f : 0.0f; });
    sharedTextures().hudGlyphWidths.setCount(256);
    for (int& w : sharedTextures().hudGlyphWidths)
        w = 0;

    const GLuint font = hudFontTexture();
    ASSERT_NE(font, 0u);
    EXPECT_EQ(hudFontTexture(), font);
    EXPECT_EQ(sharedTextures().hudFontWidth, 256);
    const IntArray& widths = sharedTextures().hudGlyphWidths;
    ASSERT_EQ(widths.count(), 256);
    EXPECT_EQ(widths['A'], 9);
    EXPECT_EQ(widths['B'], 0);
    EXPECT_EQ(widths[' '], 4);
    EXPECT_EQ(widths['C'], 0);
    const std::vector<uint8_t> glyphs = boundTextureBytes(256, 256);
    EXPECT_EQ(byteTexel(glyphs, 256, 16 + 9, 4 * 16 + 3), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(byteTexel(glyphs, 256, 16 + 10, 4 * 16 + 3), (std::array<int, 4>{255, 255, 255, 0}));

    const GLuint label = offlineLabelTexture();
    ASSERT_NE(label, 0u);
    EXPECT_EQ(sharedTextures().offlineLabelWidth, 4);
    EXPECT_EQ(sharedTextures().offlineLabelHeight, 2);
    const std::vector<uint8_t> bytes = boundTextureBytes(4, 2);
    EXPECT_EQ(byteTexel(bytes, 4, 0, 1), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(byteTexel(bytes, 4, 3, 0), (std::array<int, 4>{255, 255, 255, 0}));

    // Released in context #1; the names and sizes are forgotten and the binding kept.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    const GLuint checker = checkerTexture(8, 8, grey);
    releaseSharedTextures();
    EXPECT_EQ(platform::gl::currentContext(), openGLSetup().sharedContext2.get());
    EXPECT_FALSE(glIsTexture(font));
    EXPECT_FALSE(glIsTexture(label));
    EXPECT_FALSE(glIsTexture(checker));
    EXPECT_EQ(sharedTextures().hudFont, 0u);
    EXPECT_EQ(sharedTextures().offlineLabelWidth, 0);
    EXPECT_EQ(sharedTextures().checkerWidth, 0);
    EXPECT_EQ(widths['A'], 9);  // the widths stay
}

TEST_F(RenderGL, LabelFontFillsTheWidthsWhenTheSetUpHasNot) {
    useContext2();
    resources[kHudFontResource] = alphaImage(256, 256, [](int x, int y) {
        return (y / 16) * 16 + x / 16 == 'Z' && x % 16 == 5 ? 1.0f : 0.0f;
    });
    ASSERT_EQ(sharedTextures().hudGlyphWidths.count(), 0);
    ASSERT_NE(hudFontTexture(), 0u);
    ASSERT_EQ(sharedTextures().hudGlyphWidths.count(), 256);
    EXPECT_EQ(sharedTextures().hudGlyphWidths['Z'], 5);
    EXPECT_EQ(sharedTextures().hudGlyphWidths[0], 0);
}

}  // namespace
