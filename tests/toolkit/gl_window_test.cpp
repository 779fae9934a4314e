// The OpenGL window base: when its context is made and released, what a failed creation does,
// and that a swapped frame lands in the window's place; the handle locker's kinds.
//
// The context factory is a fake of the shell's that makes real contexts of the headless OpenGL
// display (the toolkit's tests do not link the renderer) and counts what it is asked.

#include "toolkit/controls/vq_gl_window.h"

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/gl_drawable.h"
#include "platform/ui/paint.h"
#include "toolkit/graphics/vq_handle_locker.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace gl = platform::gl;
namespace test = platform::test;

constexpr int kGLWindowId = 31;

class GLFactoryShell : public FakeShell {
  public:
    std::unique_ptr<gl::Context> createGLWindowContext(vqWindow* window, gl::Drawable* surface,
                                                       gl::Drawable*& dc,
                                                       std::string& whyNot) override {
        ++creations;
        calls.push_back("create");
        dc = nullptr;
        askedFor = window;
        if (fail) {
            whyNot = "the display offers no context";
            return nullptr;
        }
        const gl::Config config = gl::chooseConfig(gl::ConfigRequest{});
        if (!config.valid() || !surface || !surface->setConfig(config)) {
            whyNot = gl::lastError();
            return nullptr;
        }
        std::unique_ptr<gl::Context> context = gl::Context::create(config);
        if (context) dc = surface;
        return context;
    }
    void releaseGLWindowContext(gl::Context* context, gl::Drawable* dc) override {
        ++releases;
        calls.push_back("release");
        releasedContext = context;
        releasedDC = dc;
    }
    void noGLWindowHook() override { calls.push_back("hook"); }

    bool fail = false;
    int creations = 0;
    int releases = 0;
    std::vector<std::string> calls;
    vqWindow* askedFor = nullptr;
    gl::Context* releasedContext = nullptr;
    gl::Drawable* releasedDC = nullptr;
};

class GLWindowTest : public ControlHostTest {
  protected:
    void TearDown() override {
        window.reset();
        ControlHostTest::TearDown();
    }
    vqGLWindow* make(bool createContext, vqRect r = vqRect(10, 10, 74, 58)) {
        window = std::make_unique<vqGLWindow>(
            r, parent, kGLWindowId,
            vqGLWindowOptions{.name = "view", .createContext = createContext});
        test::pumpUntilIdle();
        take();
        return window.get();
    }

    GLFactoryShell factory;
    ScopedService<vqShellServices> installedFactory{factory};
    std::unique_ptr<vqGLWindow> window;
};

bool glDisplayMissing() {
    if (gl::openDisplay()) return false;
    return true;
}

TEST_F(GLWindowTest, TwoGetContextCallsMakeOneContextAndGiveTheSamePair) {
    if (glDisplayMissing()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    make(false);
    EXPECT_EQ(factory.creations, 0) << "no context before it is asked for";
    EXPECT_FALSE(window->hasContext());

    const vqGLContextPair first = window->getContext();
    const vqGLContextPair second = window->getContext();
    EXPECT_EQ(factory.creations, 1);
    EXPECT_EQ(factory.askedFor, window.get());
    ASSERT_NE(first.renderingContext, nullptr);
    EXPECT_EQ(first.renderingContext, second.renderingContext);
    EXPECT_EQ(first.deviceContext, second.deviceContext);
    EXPECT_EQ(first.deviceContext, window->getSurface());
    EXPECT_EQ(window->getSurface()->width(), 64);
    EXPECT_EQ(window->getSurface()->height(), 48);
}

TEST_F(GLWindowTest, AContextAskedForAtConstructionIsMadeThenAndDeletedWithTheWindow) {
    if (glDisplayMissing()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    const int contextsBefore = gl::liveContextCount();
    make(true);
    EXPECT_EQ(factory.creations, 1);
    EXPECT_TRUE(window->hasContext());
    window->getContext();
    EXPECT_EQ(factory.creations, 1);
    EXPECT_EQ(gl::liveContextCount(), contextsBefore + 1);

    const vqGLContextPair pair = window->getContext();
    factory.calls.clear();
    window.reset();
    EXPECT_EQ((std::vector<std::string>{"hook", "hook", "release"}), factory.calls)
        << "the hook runs before the release, which comes before the deletion";
    EXPECT_EQ(factory.releasedContext, pair.renderingContext);
    EXPECT_EQ(factory.releasedDC, pair.deviceContext);
    EXPECT_EQ(gl::liveContextCount(), contextsBefore);
}

TEST_F(GLWindowTest, HidingReleasesAContextAndOnlyHidesWithoutOne) {
    if (glDisplayMissing()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    make(false);
    ASSERT_FALSE(window->isHidden());
    window->hide();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(factory.releases, 0);
    EXPECT_EQ(factory.creations, 0);

    window->show();
    window->getContext();
    window->hide();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(factory.releases, 1);
    EXPECT_TRUE(window->hasContext()) << "hiding releases the context; it is deleted only with "
                                         "the window";
    window->releaseContext();
    EXPECT_EQ(factory.releases, 2);
}

TEST_F(GLWindowTest, AFailedContextIsToldOnceTriedAgainAndTheControlStillWorks) {
    factory.fail = true;
    make(true);
    const vqGLContextPair none = window->getContext();
    EXPECT_EQ(none.renderingContext, nullptr);
    EXPECT_EQ(none.deviceContext, nullptr);
    EXPECT_EQ(factory.creations, 2) << "every getContext tries again";
    ASSERT_EQ(factory.messages.size(), 1u);
    EXPECT_NE(factory.messages[0].find("no OpenGL context could be made"), std::string::npos);
    EXPECT_NE(factory.messages[0].find("the display offers no context"), std::string::npos);
    EXPECT_EQ(factory.owners[0], window.get());
    EXPECT_FALSE(window->swapBuffers());

    // Input still reaches the control, which reports its click to the parent.
    test::mouse(window->getNativeHandle(), test::MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(changesHeard(take(), "parent", kGLWindowId), (std::vector<std::string>{"click"}));

    if (glDisplayMissing()) return;
    factory.fail = false;
    EXPECT_NE(window->getContext().renderingContext, nullptr) << "a later call succeeds";
    window->getContext();
    EXPECT_EQ(factory.messages.size(), 1u);
}

TEST_F(GLWindowTest, ASwappedFrameIsWhatTheWindowShowsAtEverySize) {
    if (glDisplayMissing()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
    make(false);
    struct Case {
        vqRect rect;
        float red, green, blue;
    } cases[] = {{vqRect(10, 10, 74, 58), 1.0f, 0.0f, 0.0f},
                 {vqRect(0, 0, 120, 90), 0.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        window->setRect(c.rect);
        const vqGLContextPair pair = window->getContext();
        ASSERT_NE(pair.renderingContext, nullptr);
        EXPECT_EQ(pair.deviceContext->width(), c.rect.width());
        EXPECT_EQ(pair.deviceContext->height(), c.rect.height());
        {
            gl::ScopedCurrent keep;
            ASSERT_TRUE(gl::makeCurrent(pair.deviceContext, pair.renderingContext));
            glClearColor(c.red, c.green, c.blue, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // A green bottom row: the frame is shown the right way up.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, c.rect.width(), 1);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            ASSERT_TRUE(window->swapBuffers());
        }
        const platform::Rgb fill{uint8_t(c.red * 255), uint8_t(c.green * 255),
                                 uint8_t(c.blue * 255)};
        const int w = c.rect.width(), h = c.rect.height();
        for (platform::Point p : {platform::Point{0, 0}, platform::Point{w - 1, h - 2},
                                  platform::Point{w / 2, h / 2}}) {
            EXPECT_EQ(platform::windowPixel(window->getNativeHandle(), p)
                          .value_or(platform::Rgb{1, 2, 3}),
                      fill)
                << p.x << "," << p.y << " of " << w << " x " << h;
        }
        EXPECT_EQ(platform::windowPixel(window->getNativeHandle(), {w / 2, h - 1})
                      .value_or(platform::Rgb{1, 2, 3}),
                  (platform::Rgb{0, 255, 0}));
    }
}

// ---- the handle locker

TEST(HandleLocker, LocksByKindAndUnlocksOnlyMemoryBlocks) {
    vqMemoryHandle memory;
    ASSERT_NE(memory.block().alloc(16), nullptr);
    static const unsigned char resourceBytes[4] = {1, 2, 3, 4};
    void* resource = const_cast<unsigned char*>(resourceBytes);

    struct Case {
        const char* what;
        void* handle;
        bool isResource;
        void* lockedAddress;
        int locksWhileAlive;
    } cases[] = {
        {"memory block", &memory, false, memory.block().data(), 1},
        {"resource", resource, true, resource, 0},
        // A memory handle taken for a resource is never unlocked as a block.
        {"block named a resource", &memory, true, &memory, 0},
        {"null handle", nullptr, false, nullptr, 0},
        {"null resource", nullptr, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        memory.lock();  // a lock held elsewhere, which the locker must leave alone
        {
            vqHandleLocker locker(c.handle, c.isResource);
            EXPECT_EQ(locker.getPointer(), c.lockedAddress) << c.what;
            EXPECT_EQ(locker.lock(), c.lockedAddress) << c.what << ": a second lock";
            EXPECT_EQ(memory.lockCount(), 1 + c.locksWhileAlive) << c.what;
        }
        EXPECT_EQ(memory.lockCount(), 1) << c.what << ": after the locker";
        memory.unlock();
    }
}

TEST(HandleLocker, UnlockAndDetachLeaveNothingForTheDestructor) {
    vqMemoryHandle memory;
    ASSERT_NE(memory.block().alloc(8), nullptr);
    {
        vqHandleLocker locker(&memory, false);
        locker.unlock();
        EXPECT_EQ(locker.getPointer(), nullptr);
        EXPECT_EQ(memory.lockCount(), 0);
        locker.unlock();
        EXPECT_EQ(memory.lockCount(), 0) << "an unlocked locker has nothing to give back";
    }
    EXPECT_EQ(memory.lockCount(), 0);
    {
        vqHandleLocker locker(&memory, false);
        EXPECT_EQ(memory.lockCount(), 1);
        locker.detach();
        EXPECT_EQ(locker.getHandle(), nullptr);
        EXPECT_EQ(locker.lock(), nullptr);
    }
    EXPECT_EQ(memory.lockCount(), 1) << "a detached locker's lock is its former owner's";
}

}  // namespace
}  // namespace tktest
