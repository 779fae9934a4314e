// The program's render windows as they follow what renders tell: opened listed, shown and
// focused at the first frame; retitled and fed frame by frame, the document's deliveries held
// meanwhile; closed at the end, or kept for a single frame and numbered among the others; closed
// by the user, which stops the render and leaves the window to go by itself; the program's own
// Render Movie followed frame by frame; and File > Save Picture on the active render window,
// enabled exactly while one is active.

#include "app/render_windows/render_window_follower.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "app/commands/menu_command_ids.h"
#include "app/loop_change_delivery.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/services/app_managers.h"
#include "app/startup.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "document/render_progress.h"
#include "document/render_to_file.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "platform/ui/window.h"
#include "render/scene_renderer.h"
#include "tests/app/menu_app_fixture.h"

namespace {

// A frame as a render makes it: opaque, pixel (x, y) of colour (x / w, y / h, shade).
std::shared_ptr<RasterImage> followerTestFrame(int w, int h, float shade) {
    auto image = std::make_shared<RasterImage>(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float pixel[4] = {float(x) / float(w), float(y) / float(h), shade, 1.0f};
            image->setPixel(x, y, pixel);
        }
    }
    return image;
}

RenderStart startOf(int w, int h, bool windowStays = false, std::string numberedName = {}) {
    RenderStart start;
    start.width = w;
    start.height = h;
    start.windowStays = windowStays;
    start.numberedName = std::move(numberedName);
    return start;
}

RenderedFrame frameOf(std::shared_ptr<RasterImage> image, std::string title, int number,
                      int count) {
    RenderedFrame frame;
    frame.image = std::move(image);
    frame.title = std::move(title);
    frame.number = number;
    frame.count = count;
    return frame;
}

class RenderWindowFollowerTest : public menutest::MenuAppTest {
  protected:
    RenderProgress& renders() { return app->sceneManager()->renderProgress(); }
    RenderWindowFollower& follower() { return app->renderWindowFollower(); }
    bool deliveriesHeld() { return startedAppManagers()->changeDelivery->isHeld(); }
    bool savePictureEnabled() {
        app->updateMenus(-1, 0);
        platform::Menu* file = bar().submenuAt(0);
        return !(file->flags(menu_ids::kSavePicture) &
                 (platform::MenuItemFlag::Grayed | platform::MenuItemFlag::Disabled));
    }
};

TEST_F(RenderWindowFollowerTest, ARenderOpensFeedsAndClosesItsListedWindow) {
    std::shared_ptr<const bool> alive;
    {
        RenderRun run(renders(), startOf(40, 30));
        EXPECT_TRUE(deliveriesHeld()) << "the preview does not redraw every frame";
        EXPECT_EQ(follower().window(), nullptr) << "no window before the first frame";
        EXPECT_EQ(app->renderWindows().count(), 0);

        const std::shared_ptr<RasterImage> first = followerTestFrame(40, 30, 0.0f);
        run.frameReady(frameOf(first, "Show - Frame 0 of 2 (press ESCAPE to abort)", 1, 3));
        OrvikRenderWindow* window = follower().window();
        ASSERT_NE(window, nullptr);
        alive = window->lifeToken();
        ASSERT_EQ(app->renderWindows().count(), 1);
        EXPECT_EQ(app->renderWindows().at(0), window);
        EXPECT_FALSE(window->isHidden());
        EXPECT_EQ(vqGetFocusHost(), window);
        EXPECT_STREQ(window->getName(), "Show - Frame 0 of 2 (press ESCAPE to abort)");
        EXPECT_EQ(window->image(), first.get());
        vqRect client;
        window->getClientRect(client);
        EXPECT_EQ(client.width(), 40);
        EXPECT_EQ(client.height(), 30);

        const std::shared_ptr<RasterImage> second = followerTestFrame(40, 30, 1.0f);
        run.frameReady(frameOf(second, "Show - Frame 1 of 2 (press ESCAPE to abort)", 2, 3));
        EXPECT_EQ(follower().window(), window);
        EXPECT_STREQ(window->getName(), "Show - Frame 1 of 2 (press ESCAPE to abort)");
        EXPECT_EQ(window->image(), second.get());
        EXPECT_EQ(app->renderWindows().count(), 1);
    }
    ASSERT_NE(alive, nullptr);
    EXPECT_FALSE(*alive) << "a render's window closes with it";
    EXPECT_EQ(app->renderWindows().count(), 0);
    EXPECT_EQ(follower().window(), nullptr);
    EXPECT_FALSE(deliveriesHeld());
}

// A single frame for the user keeps its window, titled with its number among the render windows
// open; the windows stay listed after their renders.
TEST_F(RenderWindowFollowerTest, ASingleFramesWindowStaysNumberedAfterTheOthers) {
    for (int n = 1; n <= 2; ++n) {
        RenderRun run(renders(), startOf(8, 8, true, "Show"));
        RenderedFrame frame = frameOf(followerTestFrame(8, 8, 0.0f), "unused", 1, 1);
        frame.milliseconds = 1500;
        run.frameReady(frame);
    }
    ASSERT_EQ(app->renderWindows().count(), 2);
    EXPECT_STREQ(app->renderWindows().at(0)->getName(),
                 firstFrameWindowTitle("Show", 1, 1500).c_str());
    EXPECT_STREQ(app->renderWindows().at(1)->getName(),
                 firstFrameWindowTitle("Show", 2, 1500).c_str());
}

TEST_F(RenderWindowFollowerTest, AWindowTheUserClosesStopsTheRenderAndGoesByItself) {
    setCancelState(false, 0);
    std::shared_ptr<const bool> alive;
    {
        RenderRun run(renders(), startOf(16, 16));
        run.frameReady(frameOf(followerTestFrame(16, 16, 0.0f), "Show", 1, 3));
        OrvikRenderWindow* window = follower().window();
        ASSERT_NE(window, nullptr);
        alive = window->lifeToken();

        platform::destroyWin(window->getNativeHandle());
        EXPECT_TRUE(reportProgress(0, 0));
        EXPECT_EQ(getCancelCode(), kCancelRenderWindowClosed);
        EXPECT_EQ(app->renderWindows().count(), 0);
        EXPECT_EQ(follower().window(), nullptr);
        // The frames told next go unseen.
        run.frameReady(frameOf(followerTestFrame(16, 16, 1.0f), "Show 2", 2, 3));
        EXPECT_EQ(follower().window(), nullptr);
        EXPECT_EQ(app->renderWindows().count(), 0);
        run.noteStopped();
    }
    EXPECT_TRUE(*alive) << "not deleted inside its own close";
    EXPECT_FALSE(deliveriesHeld());

    // Deleted when the next render begins, outside its own close.
    setCancelState(false, 0);
    RenderRun next(renders(), startOf(8, 8));
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(isCancelRequested());
}

// Records, at each frame the program's Render Movie tells, what its render window shows.
class WindowWatcher : public RenderProgressListener {
  public:
    explicit WindowWatcher(TolbrentApp& app) : app_(app) {}
    void frameReady(const RenderedFrame& frame) override {
        OrvikRenderWindow* window = app_.renderWindowFollower().window();
        titles.push_back(window ? window->getName() : "");
        showsTheFrame.push_back(window && window->image() == frame.image.get());
        listed.push_back(app_.renderWindows().count());
    }
    std::vector<std::string> titles;
    std::vector<bool> showsTheFrame;
    std::vector<int> listed;

  private:
    TolbrentApp& app_;
};

TEST_F(RenderWindowFollowerTest, TheProgramsRenderMovieWindowFollowsEachFrame) {
    OrvikSceneManager& document = *app->sceneManager();
    getAnimGlobals(document.getDocumentScene())->setFrameEnd(2);
    ViewRenderParams& params = document.getRenderer().params;
    params.renderMethod = 1;  // the software renderer
    params.renderWhat = 2;    // the whole frame range
    document.getRenderer().setAntiAliasPreset(1);
    params.outputWidth = params.frameWidth = 24;
    params.outputHeight = params.frameHeight = 16;
    WindowWatcher watcher(*app);
    ScopedRenderProgressListening watching(renders(), watcher);

    platform::test::respond(platform::test::answerPath(folders.path("take.png"), 0));
    app->runMenuCommand(menu_ids::kRenderMovie);

    ASSERT_EQ(watcher.titles.size(), 3u);
    EXPECT_EQ(watcher.titles[0].rfind("take - Render 1 - ", 0), 0u) << watcher.titles[0];
    EXPECT_EQ(watcher.titles[1].rfind("take - Frame 2 of 3 - ", 0), 0u) << watcher.titles[1];
    EXPECT_EQ(watcher.titles[2].rfind("take - Frame 3 of 3 - ", 0), 0u) << watcher.titles[2];
    EXPECT_EQ(watcher.showsTheFrame, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(watcher.listed, (std::vector<int>{1, 1, 1}));
    // Render Movie's window closes with its render; the frames are written.
    EXPECT_EQ(app->renderWindows().count(), 0);
    EXPECT_FALSE(deliveriesHeld());
    for (const char* name : {"take_0000.png", "take_0001.png", "take_0002.png"})
        EXPECT_TRUE(TestFolders::exists(folders.path(name))) << name;
}

TEST_F(RenderWindowFollowerTest, SavePictureWritesTheActiveRenderWindowsFrame) {
    // A listed window that is no render window does not enable it.
    vqWindow* plain = openRenderWindow("Plain");
    plain->setKeyboardFocus(plain);
    EXPECT_FALSE(savePictureEnabled());

    const std::shared_ptr<RasterImage> frame = followerTestFrame(20, 10, 0.5f);
    OrvikRenderWindow* window = nullptr;
    {
        RenderRun run(renders(), startOf(20, 10, true));
        run.frameReady(frameOf(frame, "Show - Frame 1 of 1", 1, 1));
        window = follower().window();
    }
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(vqGetFocusHost(), window);
    EXPECT_TRUE(savePictureEnabled());

    // The first kind offered is PNG.
    const std::string chosen = folders.path("still.png");
    platform::test::respond(platform::test::answerPath(chosen, 0));
    app->runMenuCommand(menu_ids::kSavePicture);
    EXPECT_TRUE(messages.empty());
    RasterImage back;
    ASSERT_EQ(back.loadFromFile(chosen.c_str()), 0);
    ASSERT_EQ(back.getWidth(), 20);
    ASSERT_EQ(back.getHeight(), 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            float want[4], got[4];
            frame->getPixel(x, y, want);
            back.getPixel(x, 9 - y, got);
            for (int i = 0; i < 4; ++i)
                ASSERT_NEAR(got[i], want[i], 1.0f / 255) << x << "," << y;
        }
    }
    EXPECT_STREQ(window->getName(), "still.png");
    EXPECT_EQ(vqGetFocusHost(), window);

    // A write that fails is reported.
    platform::test::respond(platform::test::answerPath(folders.path("missing/still.png"), 0));
    app->runMenuCommand(menu_ids::kSavePicture);
    EXPECT_EQ(messages, std::vector<std::string>{"\rError saving picture to file."});

    // The plain window focused again: greyed, and the command says why.
    plain->setKeyboardFocus(plain);
    EXPECT_FALSE(savePictureEnabled());
}

}  // namespace
