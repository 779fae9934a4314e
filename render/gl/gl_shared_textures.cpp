#include "render/gl/gl_shared_textures.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "materials/shader.h"
#include "platform/gl/gl_context.h"
#include "render/render_services.h"
#include "render/gl/gl_setup.h"

namespace {

constexpr float kDarkStep = 0.15686275f;  // 40 / 255
constexpr float kHudLitRed = 0.2509804f;  // 64 / 255
constexpr int kGlyphCell = 16;
constexpr int kGlyphCount = 256;

// Texture names are made and deleted in the current context.
GLuint genTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void deleteTextureName(GLuint& name) {
    if (name != 0) glDeleteTextures(1, &name);
    name = 0;
}

// Uploads a float image with its mipmaps into the bound 2D texture.
void buildMipmaps(const FloatImage& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_RGBA, GL_FLOAT,
                      image.rgba.data());
}

bool loadResourceImage(int resourceId, FloatImage& image) {
    if (!renderServices().resourceAlphaImage(resourceId, image)) return false;
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
}

GLuint makeLabelTexture(const FloatImage& image) {
    glEnable(GL_TEXTURE_2D);
    const GLuint name = genTextureName();
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    buildMipmaps(image);
    return name;
}

// Makes the font image white, its alpha holding the bitmap's red, and notes in widths the
// largest lit column of each character's cell.
void measureGlyphs(FloatImage& image, IntArray& widths) {
    // The renderer's set-up fills the widths; a font made before it still needs all 256.
    if (widths.count() < kGlyphCount) {
        const int first = widths.count();
        widths.setCount(kGlyphCount);
        for (int i = first; i < kGlyphCount; ++i)
            widths[i] = 0;
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const float red = pixel[3];  // the alpha holds the bitmap's red
            pixel[0] = pixel[1] = pixel[2] = 1.0f;
            const int cell = (y / kGlyphCell) * kGlyphCell + x / kGlyphCell;
            if (cell >= kGlyphCount) continue;
            if (red > kHudLitRed) widths[cell] = std::max(widths[cell], x % kGlyphCell);
            if (cell == ' ') widths[cell] = 4;
        }
    }
}

// A label texture: bound when it was made before; else made from the bitmap resource, which
// prepare may rewrite first, with its size remembered. 0 when the resource is missing.
template <typename Prepare>
GLuint labelTexture(GLuint& name, int& width, int& height, int resourceId, Prepare prepare) {
    if (name != 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        return name;
    }
    FloatImage image;
    if (!loadResourceImage(resourceId, image)) return 0;
    prepare(image);
    width = image.width;
    height = image.height;
    name = makeLabelTexture(image);
    return name;
}

}  // namespace

SharedTextures& sharedTextures() {
    static SharedTextures textures;
    return textures;
}

GLuint checkerTexture(int width, int height, const float color[4]) {
    SharedTextures& t = sharedTextures();
    if (t.checker != 0 && t.checkerWidth == width && t.checkerHeight == height &&
        rgbaNearlyEqual(t.checkerColor, color)) {
        glBindTexture(GL_TEXTURE_2D, t.checker);
        return t.checker;
    }
    deleteTextureName(t.checker);
    t.checker = genTextureName();
    t.checkerWidth = width;
    t.checkerHeight = height;
    std::copy(color, color + 4, t.checkerColor);
    if (width <= 0 || height <= 0) return t.checker;

    // A light background gets squares a step darker; a dark one gets a grey and black board.
    const float luminance = 0.299f * color[0] + 0.587f * color[1] + 0.114f * color[2];
    float light[4] = {color[0], color[1], color[2], 1};
    float dark[4] = {std::max(0.0f, color[0] - kDarkStep), std::max(0.0f, color[1] - kDarkStep),
                     std::max(0.0f, color[2] - kDarkStep), 1};
    if (luminance < 0.15f) {
        std::fill(light, light + 3, kDarkStep);
        std::fill(dark, dark + 3, 0.0f);
    }
    FloatImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isLight = ((x / 8) % 2) == ((y / 8) % 2);
            std::copy(isLight ? light : dark, (isLight ? light : dark) + 4,
                      &image.rgba[(static_cast<size_t>(y) * width + x) * 4]);
        }
    }
    glBindTexture(GL_TEXTURE_2D, t.checker);
    buildMipmaps(image);
    return t.checker;
}

GLuint offlineLabelTexture() {
    SharedTextures& t = sharedTextures();
    return labelTexture(t.offlineLabel, t.offlineLabelWidth, t.offlineLabelHeight,
                        kOfflineLabelResource, [](FloatImage&) {});
}

GLuint hudFontTexture() {
    SharedTextures& t = sharedTextures();
    return labelTexture(t.hudFont, t.hudFontWidth, t.hudFontHeight, kHudFontResource,
                        [&t](FloatImage& image) { measureGlyphs(image, t.hudGlyphWidths); });
}

void releaseSharedTextures() {
    SharedTextures& t = sharedTextures();
    auto release = [](GLuint& name) {
        if (name == 0) return;
        platform::gl::ScopedCurrent remembered;
        makeSharedContextCurrent(1);
        deleteTextureName(name);
    };
    release(t.checker);
    t.checkerWidth = t.checkerHeight = 0;
    std::fill(t.checkerColor, t.checkerColor + 4, 0.0f);
    release(t.offlineLabel);
    t.offlineLabelWidth = t.offlineLabelHeight = 0;
    release(t.hudFont);
    t.hudFontWidth = t.hudFontHeight = 0;
}
