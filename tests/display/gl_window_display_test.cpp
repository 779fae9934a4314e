// The OpenGL window on an X display: a view of the flying title draws one frame with its own
// context, made by the program's binding of the context factory, and what the screen shows in
// its place matches the headless render of the same frame; and a drag with xdotool on the
// direction control turns the direction one degree a pixel.

// The OpenGL headers come first: the renderer's headers ask them for the entry points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "display_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_geometry.h"
#include "render/gl/gl_setup.h"
#include "render/gl/multi_pass_gl_renderer.h"
#include "render/scene_renderer.h"
#include "render/view_render_params.h"
#include "tests/render/reference_images.h"
#include "tests/support/title_animation.h"
#include "toolkit/controls/vq_direction.h"
#include "toolkit/controls/vq_gl_window.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 100;
constexpr int kTitleFrame = 120;  // late in the flight, the characters nearly in line
constexpr int kBallControlId = 7;

// The parameters of one frame of the title as both the view and the headless render draw it:
// the title's own, with one pass, no shadow map, on an opaque ground.
ViewRenderParams titleFrameParams() {
    ViewRenderParams p = rendertest::TitleAnimation::frameParams(2, kViewWidth, kViewHeight);
    p.antiAliasLevel = 1;
    p.castShadows = 0;
    p.clearColor = {0.2f, 0.3f, 0.4f, 1.0f};
    return p;
}

// A view of a scene: each paint draws a frame into the window's context and swaps it onto the
// window, as the program's scene views do.
class TitleView : public vqGLWindow {
  public:
    TitleView(const vqRect& rect, vqWindow* parent, SceneX& scene, MultiPassGLRenderer& renderer)
        : vqGLWindow(rect, parent, 1, {.name = "title", .createContext = true}),
          scene_(scene),
          renderer_(renderer) {}

    bool draw(vqEvent&) override {
        const vqGLContextPair pair = getContext();
        if (!pair.renderingContext) return true;
        platform::gl::ScopedCurrent keep;
        if (!platform::gl::makeCurrent(pair.deviceContext, pair.renderingContext)) return true;
        glViewport(0, 0, pair.deviceContext->width(), pair.deviceContext->height());
        ViewRenderParams params = titleFrameParams();
        drawn = renderer_.renderPass(&scene_, params, nullptr);
        swapped = swapBuffers();
        releaseContext();
        return true;
    }

    int drawn = -1;
    bool swapped = false;

  private:
    SceneX& scene_;
    MultiPassGLRenderer& renderer_;
};

class GLWindowDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        // The program's context factory, as the start-up binds it.
        shellInstalled_.emplace(shell_);
    }
    void TearDown() override {
        controls.clear();
        // OpenGL goes before the display layer it drew on.
        if (openGLSetup().initialised) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
        }
        shellInstalled_.reset();
        DisplayTest::TearDown();
    }
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }

    std::vector<std::unique_ptr<vqWindow>> controls;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> shellInstalled_;
};

// The screen's pixels of the window's client area as an 8-bit RGBA picture.
refpictures::Picture screenPicture(vqWindow* w) {
    const platform::Rect r = platform::windowRect(w->getNativeHandle());
    const platform::Bitmap shown = platform::grabScreen(r);
    refpictures::Picture p;
    p.width = shown.width();
    p.height = shown.height();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const platform::Rgb c = shown.pixel(x, y);
            p.rgba.insert(p.rgba.end(), {c.r, c.g, c.b, 255});
        }
    }
    return p;
}

TEST_F(GLWindowDisplayTest, AViewShowsTheTitleFrameAsTheHeadlessRendererDrawsIt) {
    std::string whyNot;
    rendertest::SceneOptions options;
    options.ambientFirst = true;
    auto title = rendertest::TitleAnimation::make(options, whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    title->goToFrame(kTitleFrame);

    RecWindow* top = window("top", {100, 100, 300, 260});
    MultiPassGLRenderer viewRenderer;
    auto* view = new TitleView({20, 30, 20 + kViewWidth, 30 + kViewHeight}, top, title->scene(),
                               viewRenderer);
    controls.emplace_back(view);
    ASSERT_TRUE(view->hasContext()) << "the program's factory made no context";
    settle();
    ASSERT_EQ(view->drawn, 0) << "the view drew no frame";
    ASSERT_TRUE(view->swapped);
    const refpictures::Picture onScreen = screenPicture(view);
    std::filesystem::create_directories(screenshotFolder());
    refpictures::writePng(screenshotFolder() + "/gl_window_title_frame_screen.png",
                          onScreen);
    // The frame shows the title, not only the ground colour (51, 77, 102).
    int titlePixels = 0;
    for (size_t i = 0; i + 3 < onScreen.rgba.size(); i += 4) {
        titlePixels += std::abs(onScreen.rgba[i] - 51) + std::abs(onScreen.rgba[i + 1] - 77) +
                           std::abs(onScreen.rgba[i + 2] - 102) >
                       12;
    }
    EXPECT_GT(titlePixels, kViewWidth * kViewHeight / 10);

    // The same frame from the headless renderer.
    OrvikSceneRenderer renderer;
    ViewRenderParams params = titleFrameParams();
    std::unique_ptr<RasterImage> image = renderer.renderFrame(&title->scene(), params);
    ASSERT_TRUE(image);
    refpictures::Picture headless = rendertest::toPicture(*image);
    for (size_t i = 3; i < headless.rgba.size(); i += 4)
        headless.rgba[i] = 255;

    EXPECT_TRUE(refpictures::comparePictures(onScreen, headless, "gl_window_title_frame",
                                             {4, kViewWidth * kViewHeight / 200},
                                             screenshotFolder()));
    renderer.deleteGLRenderer();
    controls.clear();
    viewRenderer.releaseBuffers();
}

TEST_F(GLWindowDisplayTest, DraggingOnTheDirectionBallTurnsTheDirection) {
    RecWindow* top = window("top", {100, 100, 300, 260});
    auto* ball =
        new vqDirection({20, 20, 65, 65}, top, kBallControlId, {.label = "Light", .sphere = true});
    controls.emplace_back(ball);
    settle();
    // Centre (21, 21): 12 pixels right and 20 up turn the azimuth by -12 and raise the
    // elevation by 20; a further 100 up stops the elevation at the pole.
    struct Step {
        int dx, dy;
        double h, v;
    } steps[] = {{12, -20, 20, -12}, {-30, -100, 90, 18}};
    for (const Step& s : steps) {
        take();
        user(at(ball, 21, 21));
        user({"mousedown", "1"});
        user(at(ball, 21 + s.dx / 2, 21 + s.dy / 2));
        user(at(ball, 21 + s.dx, 21 + s.dy));
        user({"mouseup", "1"});
        double h = 0, v = 0;
        ball->getAngles(&h, &v);
        EXPECT_EQ(h, s.h) << s.dx << "," << s.dy;
        EXPECT_EQ(v, s.v) << s.dx << "," << s.dy;
        const std::vector<std::string> heard = tktest::changesHeard(take(), "top", kBallControlId);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().rfind("begins pair ", 0), 0u) << heard.front();
        EXPECT_EQ(heard.back(), "ends " + changetext::valueText(Vector2{h, v}));
        // Past the double-click time before the next press at the same spot.
        user({"sleep", "0.6"});
    }
    double x = 0, y = 0, z = 0;
    ball->getDirectionVector(&x, &y, &z);
    EXPECT_NEAR(y, 1.0, 1e-9) << "the last drag points straight up";
}

}  // namespace
}  // namespace displaytest
