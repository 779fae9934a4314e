// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include <memory>
#include <string>

#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_offscreen_buffer.h"
#include "render/gl/hidden_gl_window.h"
#include "render/view_render_params.h"
#include "tests/support/gl_driver_pin.h"

namespace gl = platform::gl;

namespace {

[[maybe_unused]] auto* const kGLSetupDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

TEST_F(RenderGL, SetUpMakesQueryWindowSharedContextsAndPbufferFormats) {
    const OpenGLSetup& setup = openGLSetup();
    EXPECT_TRUE(setup.initialised);
    EXPECT_TRUE(setup.failure.empty());
    ASSERT_TRUE(setup.queryWindow);
    EXPECT_EQ(setup.queryWindow->title(), "ViewGL OpenGL Query Window");
    EXPECT_EQ(setup.queryDC, setup.queryWindow->getDC());
    EXPECT_EQ(setup.sharedDC1, setup.queryDC);
    EXPECT_EQ(setup.sharedDC2, setup.queryDC);
    EXPECT_EQ(host.windowsCreated, 1);
    // The query window has the window configuration: 8 bits a channel, 32-bit depth.
    EXPECT_EQ(setup.queryDC->config().redBits(), 8);
    EXPECT_EQ(setup.queryDC->config().alphaBits(), 8);
    EXPECT_GE(setup.queryDC->config().depthBits(), 32);

    EXPECT_TRUE(setup.pbuffers);
    EXPECT_TRUE(setup.blit);
    EXPECT_TRUE(setup.capabilities.pbuffers);
    EXPECT_TRUE(setup.capabilities.floatPbuffers);
    EXPECT_TRUE(setup.capabilities.framebufferObjects);
    EXPECT_TRUE(setup.capabilities.assemblyPrograms);
    EXPECT_EQ(setup.pbufferFormat8.redBits(), 8);
    EXPECT_FALSE(setup.pbufferFormat8.floatComponents());
    EXPECT_EQ(setup.pbufferFormat16.redBits(), 16);
    EXPECT_TRUE(setup.pbufferFormat16.floatComponents());
    EXPECT_NE(glEntryPoints().genProgramsARB, nullptr);
    EXPECT_NE(glEntryPoints().uniformMatrix4fv, nullptr);

    // The set-up puts the binding it found back; switching to either shared context works.
    EXPECT_EQ(gl::currentContext(), nullptr);
    ASSERT_TRUE(makeSharedContextCurrent(1));
    EXPECT_EQ(gl::currentContext(), setup.sharedContext1.get());
    EXPECT_TRUE(probeFramebufferSupport());
    ASSERT_TRUE(makeSharedContextCurrent(0));
    EXPECT_EQ(gl::currentContext(), setup.sharedContext2.get());
}

TEST_F(RenderGL, WindowContextSharesTexturesAndListsMadeInTheSharedContexts) {
    // A texture made in context #2 and a display list made in context #1...
    useContext2();
    const GLuint texture = solidTexture({30, 60, 90, 255});
    glFlush();
    ASSERT_TRUE(makeSharedContextCurrent(1));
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

    // ...drawn by a toolkit window's own context and shown by its swap.
    auto window = gl::Drawable::createWindow(3, 2);
    gl::Drawable* dc = nullptr;
    std::unique_ptr<gl::Context> context = createWindowContext(window.get(), dc);
    ASSERT_TRUE(context) << gl::lastError();
    EXPECT_EQ(dc, window.get());
    ASSERT_TRUE(gl::makeCurrent(dc, context.get()));
    glViewport(0, 0, 3, 2);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glCallList(list);
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(window->swap());
    const gl::PixelImage& image = window->image();
    ASSERT_EQ(image.bytes.size(), 3u * 2u * 4u);
    for (size_t i = 0; i < image.bytes.size(); i += 4) {
        EXPECT_EQ(image.bytes[i], 90);  // B, G, R, A
        EXPECT_EQ(image.bytes[i + 1], 60);
        EXPECT_EQ(image.bytes[i + 2], 30);
    }
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
    context.reset();
    window.reset();
}

// A memory bitmap rendered by OpenGL: the bitmap's drawable gets the bitmap configuration, a
// context sharing with context #2 draws, and the pixels are read into the bitmap's rows.
TEST_F(RenderGL, BitmapDrawableRendersIntoBottomUpRows) {
    constexpr int kWidth = 5, kHeight = 4;
    auto bitmap = gl::Drawable::createBitmap(kWidth, kHeight);
    ASSERT_TRUE(setBitmapPixelFormat(bitmap.get()));
    auto context = gl::Context::create(bitmap->config(), openGLSetup().sharedContext2.get());
    ASSERT_TRUE(context);
    ASSERT_TRUE(gl::makeCurrent(bitmap.get(), context.get()));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    clearAndTriangle(kWidth, kHeight, {0, 0, 1, 1}, {1, 0, 0, 1});

    // 32-bit rows, bottom row first, as the device-independent bitmap holds them.
    std::vector<uint8_t> rows(kWidth * kHeight * 4);
    ASSERT_TRUE(bitmap->readPixels(gl::PixelLayout::Bgra8, rows.data(), kWidth * 4, false));
    const uint8_t* bottomLeft = &rows[0];
    const uint8_t* topRight = &rows[((kHeight - 1) * kWidth + kWidth - 1) * 4];
    EXPECT_EQ((std::array<int, 4>{bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]}),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{topRight[0], topRight[1], topRight[2], topRight[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
    context.reset();
    bitmap.reset();
}

TEST_F(RenderGL, ShutdownReleasesEverythingOnceAndASecondSetUpStartsAfresh) {
    // Things that live in the share group: the surface program and a shared texture.
    ASSERT_TRUE(makeSharedContextCurrent(1));
    useSurfaceProgram(false);
    ASSERT_NE(surfaceProgramHandle(), 0u);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    ASSERT_NE(checkerTexture(16, 16, grey), 0u);

    gl::makeCurrent(nullptr, nullptr);
    shutdownOpenGL();
    EXPECT_FALSE(openGLSetup().initialised);
    EXPECT_FALSE(openGLSetup().queryWindow);
    EXPECT_FALSE(openGLSetup().sharedContext1);
    EXPECT_FALSE(openGLSetup().sharedContext2);
    EXPECT_EQ(surfaceProgramHandle(), 0u);
    EXPECT_EQ(surfaceVertexShaderHandle(), 0u);
    EXPECT_EQ(sharedTextures().checker, 0u);
    EXPECT_EQ(gl::liveContextCount(), 0);
    EXPECT_EQ(gl::liveDrawableCount(), 0);
    EXPECT_FALSE(gl::isDisplayOpen());
    EXPECT_EQ(host.windowsDestroyed, 1);

    shutdownOpenGL();  // nothing left to do
    EXPECT_EQ(host.windowsDestroyed, 1);
    EXPECT_EQ(host.windowsCreated, 1);

    // As when the Output panel rebuilds the set-up: everything is made again in a new group.
    initOpenGL();
    createSharedContexts();
    ASSERT_TRUE(makeSharedContextCurrent(1));
    const GLuint again = checkerTexture(16, 16, grey);
    EXPECT_TRUE(glIsTexture(again));
    useSurfaceProgram(false);
    EXPECT_NE(surfaceProgramHandle(), 0u);
}

// A display that cannot give OpenGL leaves it unusable, with a reason, and nothing crashes.
TEST(RenderGLFailures, MissingDisplayConfigsOrContextsLeaveOpenGLUnusable) {
    struct Case {
        const char* name;
        gl::Faults faults;
        const char* reason;
    };
    gl::Faults noDisplay, noConfigs, noContexts;
    noDisplay.noDisplay = true;
    noConfigs.noConfigs = true;
    noContexts.noContexts = true;
    const Case cases[] = {
        {"no display", noDisplay, "no EGL display"},
        {"no configs", noConfigs, "no pixel configuration"},
        {"no contexts", noContexts, "eglCreateContext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl::ScopedFaults faults(c.faults);
        initOpenGL();
        createSharedContexts();
        const OpenGLSetup& setup = openGLSetup();
        EXPECT_TRUE(setup.initialised);
        EXPECT_NE(setup.failure.find(c.reason), std::string::npos) << setup.failure;
        EXPECT_FALSE(setup.sharedContext1);
        EXPECT_FALSE(setup.sharedContext2);
        EXPECT_FALSE(setup.pbuffers);
        EXPECT_FALSE(setup.blit);
        EXPECT_FALSE(setup.capabilities.pbuffers);
        EXPECT_FALSE(setup.capabilities.framebufferObjects);
        EXPECT_FALSE(makeSharedContextCurrent(1));
        EXPECT_FALSE(probeFramebufferSupport());

        auto window = gl::Drawable::createWindow(4, 4);
        gl::Drawable* dc = nullptr;
        EXPECT_FALSE(createWindowContext(window.get(), dc));
        {
            // A fresh block asks for framebuffer objects.
            const ViewRenderParams params;
            GLOffscreenBuffer buffer(&params, nullptr, nullptr, 8, 8, 16, false, true,
                                     GLBufferContent::scenes);
            EXPECT_FALSE(buffer.hasPbuffer());
            EXPECT_FALSE(buffer.hasFramebuffer());
            buffer.beginDraw(true);
            buffer.endDraw();
            buffer.bindAsTexture();
            buffer.releaseTexImage();
            EXPECT_EQ(buffer.scaleProgram(), 0u);
        }
        useSurfaceProgram(false);
        EXPECT_EQ(surfaceProgramHandle(), 0u);
        gl::makeCurrent(nullptr, nullptr);
        window.reset();
        shutdownOpenGL();
        EXPECT_FALSE(setup.initialised);
        EXPECT_EQ(gl::liveContextCount(), 0);
        EXPECT_EQ(gl::liveDrawableCount(), 0);
        setGLSLUsable(true);
    }
}

TEST(RenderGLFailures, NoFloatConfigurationsMeanNoPbuffers) {
    gl::Faults noFloat;
    noFloat.noFloatConfigs = true;
    gl::ScopedFaults faults(noFloat);
    initOpenGL();
    EXPECT_TRUE(openGLSetup().sharedContext1);
    EXPECT_TRUE(openGLSetup().failure.empty());
    EXPECT_TRUE(openGLSetup().pbufferFormat8.valid());
    EXPECT_FALSE(openGLSetup().pbufferFormat16.valid());
    EXPECT_FALSE(openGLSetup().pbuffers);
    EXPECT_TRUE(openGLSetup().capabilities.pbuffers);
    EXPECT_FALSE(openGLSetup().capabilities.floatPbuffers);
    shutdownOpenGL();
    EXPECT_EQ(gl::liveContextCount(), 0);
}

}  // namespace
