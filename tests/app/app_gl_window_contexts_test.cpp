// The program's binding of the OpenGL windows' context factory: a window's context draws into
// the window's own surface and sees the objects of the program's shared contexts; a display that
// gives no context leaves the window without one, says why once, and a later try succeeds.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_setup.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_gl_window.h"

namespace {

namespace gl = platform::gl;

class AppGLWindowContexts : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    }
    void TearDown() override {
        window.reset();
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
    std::unique_ptr<vqGLWindow> window;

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
