// The program's binding of the OpenGL windows' context factory: a window's context draws into
// the window's own surface and sees the objects of the program's shared contexts; the windows
// draw through one rendering context, so that what the driver compiled for one serves them all;
// a display that gives no context leaves the window without one, says why once, and a later try
// succeeds.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app_services.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_setup.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_gl_window.h"

namespace {

namespace gl = platform::gl;

[[maybe_unused]] auto* const kWindowContextsDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

class AppGLWindowContexts : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    }
    void TearDown() override {
        window.reset();
        other.reset();
        gl::makeCurrent(nullptr, nullptr);
        shutdownOpenGL();
        EXPECT_EQ(gl::liveContextCount(), 0);
        installed_.reset();
        ControlHostTest::TearDown();
    }
    vqGLWindow* make(bool createContext) {
        window = std::make_unique<vqGLWindow>(
            vqRect(10, 10, 50, 40), parent, 3,
            vqGLWindowOptions{.name = "view", .createContext = createContext});
        return window.get();
    }

    AppShellServices appShell;
    UserMessagesRecorder messages;
    std::unique_ptr<vqGLWindow> window, other;

  private:
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(AppGLWindowContexts, AWindowContextDrawsIntoTheWindowAndSharesTheProgramsObjects) {
    make(true);
    const vqGLContextPair pair = window->getContext();
    ASSERT_NE(pair.renderingContext, nullptr) << gl::lastError();
    EXPECT_EQ(pair.deviceContext, window->getSurface());
    EXPECT_TRUE(messages.messages.empty());

    // A texture made in shared context #1 is a texture in the window's context too.
    GLuint texture = 0;
    {
        gl::ScopedCurrent keep;
        ASSERT_TRUE(makeSharedContextCurrent(1));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const unsigned char texel[4] = {1, 2, 3, 4};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glFlush();
    }
    {
        gl::ScopedCurrent keep;
        ASSERT_TRUE(gl::makeCurrent(pair.deviceContext, pair.renderingContext));
        EXPECT_EQ(glIsTexture(texture), GL_TRUE);
        glDeleteTextures(1, &texture);
    }
}

// A program that fills what it draws with magenta, made in the current context.
GLuint magentaProgram() {
    const char* vertexText = "void main() { gl_Position = gl_Vertex; }";
    const char* fragmentText = "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }";
    const GLuint program = glCreateProgram();
    for (auto [type, text] :
         {std::pair{GL_VERTEX_SHADER, vertexText}, std::pair{GL_FRAGMENT_SHADER, fragmentText}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);  // goes with the program
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

// The window's frame with the program filling it over black: its middle pixel (blue, green, red).
std::array<int, 3> frameDrawnWith(vqGLWindow& window, GLuint program) {
    const vqGLContextPair pair = window.getContext();
    gl::ScopedCurrent keep;
    if (!gl::makeCurrent(pair.deviceContext, pair.renderingContext)) return {-1, -1, -1};
    const int width = pair.deviceContext->width(), height = pair.deviceContext->height();
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glRectf(-1, -1, 1, 1);
    glUseProgram(0);
    if (!window.swapBuffers()) return {-1, -1, -1};
    const gl::PixelImage& frame = pair.deviceContext->image();
    const uint8_t* p = &frame.bytes[size_t((height / 2) * frame.stride + (width / 2) * 4)];
    return {p[0], p[1], p[2]};
}

TEST_F(AppGLWindowContexts, WindowsDrawThroughOneContextSoAProgramMadeOnceServesThemAll) {
    make(true);
    other = std::make_unique<vqGLWindow>(vqRect(70, 10, 110, 40), parent, 4,
                                         vqGLWindowOptions{.name = "other", .createContext = true});
    const vqGLContextPair first = window->getContext(), second = other->getContext();
    ASSERT_TRUE(first.renderingContext && second.renderingContext) << gl::lastError();
    EXPECT_NE(first.renderingContext, second.renderingContext) << "each window has its handle";
    EXPECT_TRUE(first.renderingContext->sameRenderingContext(*second.renderingContext));

    GLuint program = 0;
    {
        gl::ScopedCurrent keep;
        ASSERT_TRUE(gl::makeCurrent(first.deviceContext, first.renderingContext));
        program = magentaProgram();
    }
    ASSERT_NE(program, 0u);
    constexpr std::array<int, 3> kMagenta{255, 0, 255};
    EXPECT_EQ(frameDrawnWith(*window, program), kMagenta);
    EXPECT_EQ(frameDrawnWith(*other, program), kMagenta);

    // The window that made the program closes; the other one draws on with it.
    window.reset();
    EXPECT_EQ(frameDrawnWith(*other, program), kMagenta) << gl::lastError();
    // A window opened later draws with it too.
    make(true);
    EXPECT_EQ(frameDrawnWith(*window, program), kMagenta) << gl::lastError();

    gl::ScopedCurrent keep;
    const vqGLContextPair still = other->getContext();
    ASSERT_TRUE(gl::makeCurrent(still.deviceContext, still.renderingContext));
    glDeleteProgram(program);
}

TEST_F(AppGLWindowContexts, NoContextFromTheDisplayIsToldOnceAndTriedAgain) {
    {
        gl::Faults faults;
        faults.noContexts = true;
        gl::ScopedFaults forced(faults);
        make(true);
        EXPECT_FALSE(window->hasContext());
        EXPECT_EQ(window->getContext().renderingContext, nullptr);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].find("no OpenGL context could be made ("), std::string::npos)
            << "the reason is given: " << messages.messages[0];
        EXPECT_EQ(messages.owners[0], window.get());
    }
    EXPECT_NE(window->getContext().renderingContext, nullptr) << gl::lastError();
    EXPECT_EQ(messages.messages.size(), 1u);
}

}  // namespace
