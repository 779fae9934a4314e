#pragma once
// A fixture for the OpenGL set-up: host services faked to count hidden windows and serve made-up
// bitmap resources, OpenGL set up with both shared contexts, and a shutdown afterwards that must
// leave nothing of OpenGL alive.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "render/render_services.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_setup.h"
#include "render/gl/gl_shared_textures.h"
#include "tests/support/gl_test_drawing.h"

// Counts the hidden windows, serves the bitmap resources a test puts in `resources` and says the
// views are offline when a test sets `offline`, and hands out the objects a test puts in
// `builtIns` as the built-in library's.
class FakeRenderHost : public RenderServices {
  public:
    void hiddenWindowCreated() override { ++windowsCreated; }
    void hiddenWindowDestroyed() override { ++windowsDestroyed; }
    bool resourceAlphaImage(int id, FloatImage& image) override {
        auto found = resources.find(id);
        if (found == resources.end()) return false;
        image = found->second;
        return true;
    }
    bool viewsOffline() override { return offline; }
    Object* builtInObject(const char* name) override {
        auto found = builtIns.find(name);
        return found == builtIns.end() ? nullptr : found->second;
    }
    int windowsCreated = 0;
    int windowsDestroyed = 0;
    std::map<int, FloatImage> resources;
    bool offline = false;
    std::map<std::string, Object*> builtIns;  // not owned
};

class RenderGL : public ::testing::Test {
  protected:
    void SetUp() override {
        setGLSLUsable(true);
        initOpenGL();
        createSharedContexts();
        ASSERT_TRUE(openGLSetup().sharedContext1) << openGLSetup().failure;
        ASSERT_TRUE(openGLSetup().sharedContext2) << platform::gl::lastError();
    }

    void TearDown() override {
        platform::gl::makeCurrent(nullptr, nullptr);
        shutdownOpenGL();
        EXPECT_EQ(platform::gl::liveContextCount(), 0);
        EXPECT_EQ(platform::gl::liveDrawableCount(), 0);
        EXPECT_FALSE(platform::gl::isDisplayOpen()) << platform::gl::lastError();
        EXPECT_EQ(host.windowsCreated, host.windowsDestroyed);
        setGLSLUsable(true);
        sharedTextures().hudGlyphWidths = IntArray();
    }

    // Shared context #2 current: the context off-screen buffers share with.
    void useContext2() { ASSERT_TRUE(makeSharedContextCurrent(0)); }

    FakeRenderHost host;
    ScopedService<RenderServices> installedHost{host};
    std::map<int, FloatImage>& resources = host.resources;
};

// Pixel-exact drawing in a width x height target whose projection maps pixels to units.
inline void clearAndTriangle(int width, int height, const std::array<float, 4>& clear,
                             const std::array<float, 4>& triangle) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    test_support::clearAndDrawTriangle(width, height, clear, triangle);
    glColor4f(1, 1, 1, 1);
}

// The bound rectangle texture's pixels as floats, bottom row first.
// Rectangle texturing is turned off again, as a framebuffer's own texture must not be sampled
// while the framebuffer is drawn.
inline std::vector<float> rectangleTexels(int width, int height) {
    std::vector<float> texels(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_FLOAT, texels.data());
    glDisable(GL_TEXTURE_RECTANGLE);
    return texels;
}

inline std::array<float, 4> texelAt(const std::vector<float>& texels, int width, int x, int y) {
    const float* p = &texels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A 1 x 1 RGBA8 2D texture of the colour (bytes).
inline GLuint solidTexture(const std::array<uint8_t, 4>& rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

#define EXPECT_RGBA_NEAR(actual, expected, tolerance)                   \
    do {                                                                \
        const auto a_ = (actual);                                       \
        const auto e_ = (expected);                                     \
        for (int i_ = 0; i_ < 4; ++i_) {                                \
            EXPECT_NEAR(a_[i_], e_[i_], tolerance) << "channel " << i_; \
        }                                                               \
    } while (0)
