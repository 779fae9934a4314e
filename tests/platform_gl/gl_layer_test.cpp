#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/gl_drawable.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/gl_test_drawing.h"

namespace gl = platform::gl;

namespace {

[[maybe_unused]] auto* const kDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

gl::ConfigRequest fixedRequest() {
    return {};
}

gl::ConfigRequest halfFloatRequest() {
    gl::ConfigRequest request;
    request.redBits = request.greenBits = request.blueBits = request.alphaBits = 16;
    request.floatComponents = true;
    return request;
}

// The clear and triangle of clearAndDrawTriangle on a width x height drawable, with the pixel
// projection set up first and the drawing finished before the pixels are read.
void drawClearAndTriangle(int width, int height, const std::array<float, 4>& clear,
                          const std::array<float, 4>& triangle) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    test_support::clearAndDrawTriangle(width, height, clear, triangle);
    glFinish();
}

// Everything a test made is gone before the next one: the layer counts live objects.
class GLLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl::openDisplay()) << gl::lastError();
        config8 = gl::chooseConfig(fixedRequest());
        ASSERT_TRUE(config8.valid()) << gl::lastError();
    }
    void TearDown() override {
        gl::makeCurrent(nullptr, nullptr);
        EXPECT_EQ(gl::liveContextCount(), 0);
        EXPECT_EQ(gl::liveDrawableCount(), 0);
    }
    gl::Config config8;
};

TEST_F(GLLayer, CapabilitiesOfTheDisplayAndOfTheCurrentContext) {
    // Without a context only the display's own capabilities are known.
    gl::Capabilities caps = gl::capabilities();
    EXPECT_TRUE(caps.pbuffers);
    EXPECT_TRUE(caps.floatPbuffers);
    EXPECT_FALSE(caps.framebufferObjects);
    EXPECT_FALSE(caps.shaderObjects);

    // With one, what the renderer draws with; this machine's Mesa offers all of it.
    auto context = gl::Context::create(config8);
    ASSERT_TRUE(context) << gl::lastError();
    ASSERT_TRUE(gl::makeCurrent(nullptr, context.get())) << gl::lastError();
    caps = gl::capabilities();
    const struct {
        const char* name;
        bool present;
    } features[] = {
        {"framebufferObjects", caps.framebufferObjects},
        {"framebufferBlit", caps.framebufferBlit},
        {"framebufferMultisample", caps.framebufferMultisample},
        {"rectangleTextures", caps.rectangleTextures},
        {"floatTextures", caps.floatTextures},
        {"multitexture", caps.multitexture},
        {"assemblyPrograms", caps.assemblyPrograms},
        {"shaderObjects", caps.shaderObjects},
    };
    for (const auto& feature : features)
        EXPECT_TRUE(feature.present) << feature.name;
    gl::makeCurrent(nullptr, nullptr);
    EXPECT_NE(gl::driverDescription().find("EGL"), std::string::npos);
}

TEST_F(GLLayer, ConfigChoiceTakesTheAskedSizesAndColourKind) {
    struct Case {
        gl::ConfigRequest request;
        int bits;
        bool isFloat;
    };
    for (const Case& c : {Case{fixedRequest(), 8, false}, Case{halfFloatRequest(), 16, true}}) {
        const gl::Config config = gl::chooseConfig(c.request);
        ASSERT_TRUE(config.valid()) << gl::lastError();
        EXPECT_EQ(config.redBits(), c.bits);
        EXPECT_EQ(config.alphaBits(), c.bits);
        EXPECT_GE(config.depthBits(), 24);
        EXPECT_EQ(config.floatComponents(), c.isFloat);
        EXPECT_GE(config.id(), 0);
    }
}

TEST_F(GLLayer, ContextIsDesktopCompatibilityProfileWithTheRendererExtensions) {
    auto context = gl::Context::create(config8);
    ASSERT_TRUE(context) << gl::lastError();
    ASSERT_TRUE(gl::makeCurrent(nullptr, context.get())) << gl::lastError();
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (const char* name :
         {"GL_NV_texture_rectangle", "GL_ARB_multitexture", "GL_ARB_fragment_program",
          "GL_ARB_vertex_program", "GL_EXT_framebuffer_object", "GL_EXT_framebuffer_blit",
          "GL_EXT_framebuffer_multisample", "GL_ARB_texture_float", "GL_ARB_shader_objects",
          "GL_ARB_vertex_shader", "GL_ARB_fragment_shader"}) {
        EXPECT_NE(extensions.find(name), std::string::npos) << name;
    }
    EXPECT_NE(gl::procAddress("glGenProgramsARB"), nullptr);
    EXPECT_NE(gl::procAddress("glBlitFramebufferEXT"), nullptr);
}

TEST_F(GLLayer, PbuffersReadBackExactPixelsInEitherRowOrder) {
    constexpr int kSize = 8;
    auto context = gl::Context::create(config8);
    auto pbuffer = gl::Drawable::createPbuffer(config8, kSize, kSize);
    ASSERT_TRUE(context && pbuffer) << gl::lastError();
    ASSERT_TRUE(gl::makeCurrent(pbuffer.get(), context.get())) << gl::lastError();
    drawClearAndTriangle(kSize, kSize, {0.2f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.0f, 0.8f, 0.6f});

    std::vector<uint8_t> bottomFirst(kSize * kSize * 4), topFirst(kSize * kSize * 4);
    ASSERT_TRUE(pbuffer->readPixels(gl::PixelLayout::Rgba8, bottomFirst.data(), kSize * 4, false));
    ASSERT_TRUE(pbuffer->readPixels(gl::PixelLayout::Rgba8, topFirst.data(), kSize * 4, true));
    auto at = [&](const std::vector<uint8_t>& p, int x, int row) {
        const uint8_t* q = &p[(row * kSize + x) * 4];
        return std::array<int, 4>{q[0], q[1], q[2], q[3]};
    };
    const std::array<int, 4> clear{51, 102, 153, 255}, triangle{255, 0, 204, 153};
    EXPECT_EQ(at(bottomFirst, 1, 1), triangle);
    EXPECT_EQ(at(bottomFirst, kSize - 1, kSize - 1), clear);
    EXPECT_EQ(at(topFirst, 1, kSize - 2), triangle);  // bottom-left is the last row
    EXPECT_EQ(at(topFirst, kSize - 1, 0), clear);

    // 24-bit rows padded to 4 bytes, as device-independent bitmaps store them.
    const int stride = (kSize * 3 + 3) & ~3;
    std::vector<uint8_t> bgr(stride * kSize, 0xEE);
    ASSERT_TRUE(pbuffer->readPixels(gl::PixelLayout::Bgr8, bgr.data(), stride, false));
    EXPECT_EQ(bgr[stride + 3], 204);  // pixel (1, 1): blue first
    EXPECT_EQ(bgr[stride + 5], 255);
}

TEST_F(GLLayer, FloatPbuffersKeepValuesAboveOne) {
    const gl::Config half = gl::chooseConfig(halfFloatRequest());
    auto context = gl::Context::create(half);
    auto pbuffer = gl::Drawable::createPbuffer(half, 4, 4);
    ASSERT_TRUE(context && pbuffer) << gl::lastError();
    ASSERT_TRUE(gl::makeCurrent(pbuffer.get(), context.get()));
    drawClearAndTriangle(4, 4, {2.5f, 0.5f, 4.0f, 1.0f}, {0.25f, 0.75f, 0.125f, 1.0f});

    std::vector<float> pixels(4 * 4 * 4);
    ASSERT_TRUE(pbuffer->readPixels(gl::PixelLayout::RgbaFloat, pixels.data(), 4 * 16, false));
    const float* inside = &pixels[(1 * 4 + 0) * 4];
    const float* outside = &pixels[(3 * 4 + 3) * 4];
    EXPECT_EQ(std::vector<float>(inside, inside + 4),
              (std::vector<float>{0.25f, 0.75f, 0.125f, 1.0f}));
    EXPECT_EQ(std::vector<float>(outside, outside + 4),
              (std::vector<float>{2.5f, 0.5f, 4.0f, 1.0f}));
}

TEST_F(GLLayer, SharedContextsSeeEachOthersTexturesAndDisplayLists) {
    auto first = gl::Context::create(config8);
    auto second = gl::Context::create(config8, first.get());
    auto window = gl::Drawable::createWindow(4, 4);
    ASSERT_TRUE(first && second) << gl::lastError();
    ASSERT_TRUE(window->setConfig(config8));

    // Made in the first context, with no drawable at all.
    ASSERT_TRUE(gl::makeCurrent(nullptr, first.get()));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {10, 200, 30, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glEndList();
    glFlush();

    // Drawn by the second context into a window, shown by a swap.
    int presented = 0;
    window->setPresentHook([&] { ++presented; });
    ASSERT_TRUE(gl::makeCurrent(window.get(), second.get()));
    glViewport(0, 0, 4, 4);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glCallList(list);
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(window->swap()) << gl::lastError();
    EXPECT_EQ(presented, 1);
    const gl::PixelImage& image = window->image();
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.stride, 16);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = &image.bytes[i * 4];
        ASSERT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}),
                  (std::array<int, 4>{30, 200, 10, 255}))
            << "pixel " << i;
    }
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
}

// The colour a window shows everywhere once the context current on it has cleared it, as bytes
// of its swapped frame (blue, green, red, opaque).
std::array<int, 4> clearedWindowColour(gl::Drawable& window, const std::array<float, 3>& rgb) {
    glViewport(0, 0, window.width(), window.height());
    glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!window.swap() || window.image().bytes.size() < 4) return {-1, -1, -1, -1};
    const uint8_t* p = window.image().bytes.data();
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(GLLayer, HandlesOnOneContextShareItsStateAndKeepItAliveUntilTheLastGoes) {
    auto context = gl::Context::create(config8);
    ASSERT_TRUE(context) << gl::lastError();
    auto handle = gl::Context::createHandle(*context);
    auto sharing = gl::Context::create(config8, context.get());
    auto first = gl::Drawable::createWindow(2, 2);
    auto second = gl::Drawable::createWindow(2, 2);
    ASSERT_TRUE(handle && sharing) << gl::lastError();
    ASSERT_TRUE(first->setConfig(config8) && second->setConfig(config8));
    EXPECT_TRUE(handle->sameRenderingContext(*context));
    EXPECT_FALSE(sharing->sameRenderingContext(*context));
    EXPECT_EQ(gl::liveContextCount(), 3);

    // State set through one handle is the other's (one context), not a sharing context's.
    ASSERT_TRUE(gl::makeCurrent(first.get(), context.get()));
    glLineWidth(3.0f);
    GLfloat width = 0;
    ASSERT_TRUE(gl::makeCurrent(second.get(), handle.get()));
    EXPECT_EQ(gl::currentContext(), handle.get());
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    ASSERT_TRUE(gl::makeCurrent(second.get(), sharing.get()));
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);

    // The first handle gone, the second still draws into its window.
    ASSERT_TRUE(gl::makeCurrent(first.get(), context.get()));
    context.reset();
    EXPECT_EQ(gl::currentContext(), nullptr) << "a handle that goes while current is released";
    ASSERT_TRUE(gl::makeCurrent(second.get(), handle.get())) << gl::lastError();
    EXPECT_EQ(clearedWindowColour(*second, {0.0f, 0.0f, 1.0f}),
              (std::array<int, 4>{255, 0, 0, 255}));
    // The frame is read through the handle that drew it, even when nothing is current.
    ASSERT_TRUE(gl::makeCurrent(first.get(), handle.get()));
    EXPECT_EQ(clearedWindowColour(*first, {1.0f, 0.0f, 0.0f}),
              (std::array<int, 4>{0, 0, 255, 255}));
    gl::makeCurrent(nullptr, nullptr);
    ASSERT_TRUE(first->swap()) << gl::lastError();
    EXPECT_EQ(first->image().bytes[2], 255);

    handle.reset();
    sharing.reset();
    EXPECT_EQ(gl::liveContextCount(), 0);
}

TEST_F(GLLayer, PbufferBindsAsTextureByCopyForAnotherContext) {
    const gl::Config half = gl::chooseConfig(halfFloatRequest());
    auto owner = gl::Context::create(half);
    auto reader = gl::Context::create(config8, owner.get());
    auto pbuffer = gl::Drawable::createPbuffer(half, 4, 2);
    auto other = gl::Drawable::createPbuffer(config8, 2, 2);
    ASSERT_TRUE(owner && reader && pbuffer && other) << gl::lastError();

    ASSERT_TRUE(gl::makeCurrent(pbuffer.get(), owner.get()));
    drawClearAndTriangle(4, 2, {3.0f, 0.5f, 0.25f, 1.0f}, {0.5f, 0.75f, 0.125f, 1.0f});
    GLuint texture = 0;
    glGenTextures(1, &texture);

    // The reader is current elsewhere; the copy goes through the pbuffer's own context and the
    // reader's binding is untouched.
    ASSERT_TRUE(gl::makeCurrent(other.get(), reader.get()));
    glBindTexture(GL_TEXTURE_2D, 0);
    // A target a two-dimensional copy cannot fill is refused.
    EXPECT_FALSE(pbuffer->copyToTexture(texture, GL_TEXTURE_1D));
    ASSERT_TRUE(pbuffer->copyToTexture(texture, GL_TEXTURE_RECTANGLE)) << gl::lastError();
    EXPECT_EQ(gl::currentContext(), reader.get());
    EXPECT_EQ(gl::currentDrawable(), other.get());

    glBindTexture(GL_TEXTURE_RECTANGLE, texture);
    GLint width = 0, internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(internal, GL_RGBA16F);
    std::vector<float> texels(4 * 2 * 4);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_FLOAT, texels.data());
    EXPECT_EQ(texels[0], 0.5f);  // pixel (0, 0), in the triangle
    EXPECT_EQ(texels[1], 0.75f);
    EXPECT_EQ(texels[4 * 7 + 0], 3.0f);  // pixel (3, 1), the clear colour above 1
    EXPECT_EQ(texels[4 * 7 + 1], 0.5f);

    // A texture of another kind is refused, and the copy does not land in the texture the
    // pbuffer's context holds on that target instead.
    GLuint flat = 0;
    glGenTextures(1, &flat);
    glBindTexture(GL_TEXTURE_2D, flat);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint held = 0;
    glGenTextures(1, &held);
    ASSERT_TRUE(gl::makeCurrent(pbuffer.get(), owner.get()));
    glBindTexture(GL_TEXTURE_RECTANGLE, held);
    const uint8_t texel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glFinish();
    ASSERT_TRUE(gl::makeCurrent(other.get(), reader.get()));
    EXPECT_FALSE(pbuffer->copyToTexture(flat, GL_TEXTURE_RECTANGLE));
    glBindTexture(GL_TEXTURE_RECTANGLE, held);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    glDeleteTextures(1, &held);
    glDeleteTextures(1, &flat);
    glDeleteTextures(1, &texture);
}

TEST_F(GLLayer, WindowDrawableTakesOneConfigAndFollowsItsClientSize) {
    const gl::Config half = gl::chooseConfig(halfFloatRequest());
    auto window = gl::Drawable::createWindow(6, 3);
    EXPECT_FALSE(window->hasSurface());
    auto context = gl::Context::create(config8);
    EXPECT_FALSE(gl::makeCurrent(window.get(), context.get()));  // no pixel format yet
    EXPECT_EQ(gl::currentContext(), nullptr);

    ASSERT_TRUE(window->setConfig(config8));
    EXPECT_TRUE(window->setConfig(config8));
    EXPECT_FALSE(window->setConfig(half));
    EXPECT_EQ(window->config().id(), config8.id());

    ASSERT_TRUE(gl::makeCurrent(window.get(), context.get()));
    ASSERT_TRUE(window->resize(5, 7));
    EXPECT_EQ(gl::currentDrawable(), window.get());  // rebound to the new surface
    // Top half red, bottom half blue: the image shows the top row first.
    drawClearAndTriangle(5, 7, {0, 0, 1, 0.5f}, {0, 0, 1, 0.5f});
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 4, 5, 3);
    glClearColor(1, 0, 0, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(window->swap());
    const gl::PixelImage& image = window->image();
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 7);
    const uint8_t* top = &image.bytes[0];
    const uint8_t* bottom = &image.bytes[6 * image.stride];
    EXPECT_EQ((std::array<int, 4>{top[0], top[1], top[2], top[3]}),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{bottom[0], bottom[1], bottom[2], bottom[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(GLLayer, StaleObjectsFailToBecomeCurrentAndDeathReleasesTheBinding) {
    auto context = gl::Context::create(config8);
    auto pbuffer = gl::Drawable::createPbuffer(config8, 2, 2);
    ASSERT_TRUE(gl::makeCurrent(pbuffer.get(), context.get()));
    {
        gl::ScopedCurrent saved;
        auto other = gl::Context::create(config8, context.get());
        ASSERT_TRUE(gl::makeCurrent(nullptr, other.get()));
    }  // `other` died while current; the saved binding comes back
    EXPECT_EQ(gl::currentContext(), context.get());
    EXPECT_EQ(gl::currentDrawable(), pbuffer.get());

    gl::Drawable* stale = pbuffer.get();
    pbuffer.reset();  // the context stays current, on no drawable
    EXPECT_EQ(gl::currentContext(), context.get());
    EXPECT_EQ(gl::currentDrawable(), nullptr);
    EXPECT_FALSE(gl::makeCurrent(stale, context.get()));
    EXPECT_EQ(gl::currentContext(), nullptr);

    gl::Context* dead = context.get();
    ASSERT_TRUE(gl::makeCurrent(nullptr, dead));
    context.reset();
    EXPECT_EQ(gl::currentContext(), nullptr);
    EXPECT_FALSE(gl::makeCurrent(nullptr, dead));
    EXPECT_FALSE(gl::isLive(dead));
}

TEST_F(GLLayer, DisplayClosesOnlyWhenNothingIsAliveAndOpensAgain) {
    {
        auto context = gl::Context::create(config8);
        ASSERT_TRUE(gl::makeCurrent(nullptr, context.get()));
        EXPECT_FALSE(gl::closeDisplay());
        EXPECT_NE(gl::lastError().find("still in use"), std::string::npos);
        EXPECT_TRUE(gl::isDisplayOpen());
    }
    EXPECT_TRUE(gl::closeDisplay());
    EXPECT_FALSE(gl::isDisplayOpen());
    EXPECT_TRUE(gl::closeDisplay());  // twice is harmless
    const gl::Config again = gl::chooseConfig(fixedRequest());
    ASSERT_TRUE(again.valid()) << gl::lastError();
    auto context = gl::Context::create(again);
    auto pbuffer = gl::Drawable::createPbuffer(again, 2, 2);
    ASSERT_TRUE(context && pbuffer);
    EXPECT_TRUE(gl::makeCurrent(pbuffer.get(), context.get()));
}

// Every failure of the display ends in a clear message and a null result, never a crash.
TEST(GLLayerFaults, InjectedFailuresGiveClearErrorsAndNullResults) {
    ASSERT_TRUE(gl::openDisplay()) << gl::lastError();
    const gl::Config config8 = gl::chooseConfig(fixedRequest());
    ASSERT_TRUE(config8.valid());
    struct Case {
        const char* name;
        gl::Faults faults;
        bool displayOpens, fixedConfig, floatConfig, context, pbuffer;
        const char* message;
    };
    gl::Faults noDisplay, noConfigs, noFloat, noContexts, noSurfaces;
    noDisplay.noDisplay = true;
    noConfigs.noConfigs = true;
    noFloat.noFloatConfigs = true;
    noContexts.noContexts = true;
    noSurfaces.noSurfaces = true;
    const Case cases[] = {
        {"no display", noDisplay, false, false, false, false, false, "no EGL display"},
        {"no configs", noConfigs, true, false, false, true, true, "no pixel configuration"},
        {"no float configs", noFloat, true, true, false, true, true, "no pixel configuration"},
        {"no contexts", noContexts, true, true, true, false, true, "eglCreateContext"},
        {"no surfaces", noSurfaces, true, true, true, true, false, "eglCreatePbufferSurface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl::ScopedFaults faults(c.faults);
        std::string firstError;
        auto note = [&] {
            if (firstError.empty()) firstError = gl::lastError();
        };
        EXPECT_EQ(gl::openDisplay(), c.displayOpens);
        if (!c.displayOpens) note();
        const bool fixed = gl::chooseConfig(fixedRequest()).valid();
        if (!fixed) note();
        const bool half = gl::chooseConfig(halfFloatRequest()).valid();
        if (!half) note();
        EXPECT_EQ(fixed, c.fixedConfig);
        EXPECT_EQ(half, c.floatConfig);
        // Creation with the configuration chosen before the failure began.
        auto context = gl::Context::create(config8);
        if (!context) note();
        auto pbuffer = gl::Drawable::createPbuffer(config8, 2, 2);
        if (!pbuffer) note();
        EXPECT_EQ(context != nullptr, c.context);
        EXPECT_EQ(pbuffer != nullptr, c.pbuffer);
        EXPECT_NE(firstError.find(c.message), std::string::npos) << firstError;
        EXPECT_EQ(gl::procAddress("glBindTexture") != nullptr, c.displayOpens);
        const gl::Capabilities caps = gl::capabilities();
        EXPECT_EQ(caps.pbuffers, c.fixedConfig);
        EXPECT_EQ(caps.floatPbuffers, c.floatConfig);
        EXPECT_FALSE(caps.framebufferObjects);  // no context current
        if (context && pbuffer) {
            EXPECT_TRUE(gl::makeCurrent(pbuffer.get(), context.get()));
            EXPECT_TRUE(gl::capabilities().framebufferObjects);
            gl::makeCurrent(nullptr, nullptr);
        }
    }
    gl::Faults missing;
    missing.missingProcs = {"glBlitFramebufferEXT"};
    gl::ScopedFaults faults(missing);
    EXPECT_EQ(gl::procAddress("glBlitFramebufferEXT"), nullptr);
    EXPECT_NE(gl::procAddress("glGenFramebuffersEXT"), nullptr);
}

}  // namespace
