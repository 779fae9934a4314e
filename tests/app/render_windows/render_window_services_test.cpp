// The application's render windows as renders to file use them: opened listed, shown and focused;
// retitled and fed frame by frame; closed by the render, or by the user, which stops the render
// and leaves the window to go by itself; and File > Save Picture on the active render window,
// enabled exactly while one is active.

#include "app/services/app_render_window_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands/menu_command_ids.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/startup.h"
#include "core/progress.h"
#include "document/render_window_services.h"
#include "materials/raster_image.h"
#include "platform/ui/window.h"
#include "tests/app/menu_app_fixture.h"

namespace {

// A frame as a render makes it: opaque, pixel (x, y) of colour (x / w, y / h, shade).
std::shared_ptr<RasterImage> servicesTestFrame(int w, int h, float shade) {
    auto image = std::make_shared<RasterImage>(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float pixel[4] = {float(x) / float(w), float(y) / float(h), shade, 1.0f};
            image->setPixel(x, y, pixel);
        }
    }
    return image;
}

constexpr float kServicesTestBackground[4] = {0.0f, 0.0f, 0.0f, 1.0f};

class RenderWindowServicesTest : public menutest::MenuAppTest {
  protected:
    AppRenderWindowServices& appServices() { return *startedRenderWindowServices(); }
    bool savePictureEnabled() {
        app->updateMenus(-1, 0);
        platform::Menu* file = bar().submenuAt(0);
        return !(file->flags(menu_ids::kSavePicture) &
                 (platform::MenuItemFlag::Grayed | platform::MenuItemFlag::Disabled));
    }
};

TEST_F(RenderWindowServicesTest, ARenderOpensFeedsAndClosesItsListedWindow) {
    RenderWindowServices& services = renderWindowServices();
    ASSERT_EQ(&services, startedRenderWindowServices());
    const int id = services.openRenderWindow("Show - Frame 1 of 3 (press ESCAPE to abort)",
                                             servicesTestFrame(40, 30, 0.0f), false,
                                             kServicesTestBackground);
    ASSERT_NE(id, 0);
    OrvikRenderWindow* window = appServices().window(id);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(app->renderWindows().count(), 1);
    EXPECT_EQ(app->renderWindows().at(0), window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(vqGetFocusHost(), window);
    vqRect client;
    window->getClientRect(client);
    EXPECT_EQ(client.width(), 40);
    EXPECT_EQ(client.height(), 30);

    services.setRenderWindowTitle(id, "Show - Frame 2 of 3 (press ESCAPE to abort)");
    EXPECT_STREQ(window->getName(), "Show - Frame 2 of 3 (press ESCAPE to abort)");
    const std::shared_ptr<RasterImage> second = servicesTestFrame(40, 30, 1.0f);
    services.setRenderWindowImage(id, second);
    EXPECT_EQ(window->image(), second.get());
    services.pumpPendingMessages();
    EXPECT_EQ(appServices().window(id), window);

    services.closeRenderWindow(id);
    EXPECT_EQ(app->renderWindows().count(), 0);
    EXPECT_EQ(appServices().window(id), nullptr);
    // Ids are never given twice.
    const int next = services.openRenderWindow("Show", servicesTestFrame(8, 8, 0.0f), false,
                                               kServicesTestBackground);
    EXPECT_NE(next, id);
    EXPECT_NE(appServices().window(next), nullptr);
}

TEST_F(RenderWindowServicesTest, AWindowTheUserClosesStopsTheRenderAndGoesByItself) {
    RenderWindowServices& services = renderWindowServices();
    setCancelState(false, 0);
    const int id = services.openRenderWindow("Show", servicesTestFrame(16, 16, 0.0f), false,
                                             kServicesTestBackground);
    OrvikRenderWindow* window = appServices().window(id);
    ASSERT_NE(window, nullptr);
    const std::shared_ptr<const bool> alive = window->lifeToken();

    platform::destroyWin(window->getNativeHandle());
    EXPECT_TRUE(reportProgress(0, 0));
    EXPECT_EQ(getCancelCode(), kCancelRenderWindowClosed);
    EXPECT_EQ(app->renderWindows().count(), 0);
    EXPECT_EQ(appServices().window(id), nullptr);
    // What a render does next with it changes nothing.
    services.setRenderWindowImage(id, servicesTestFrame(16, 16, 1.0f));
    services.closeRenderWindow(id);
    EXPECT_TRUE(*alive);

    // Deleted at the next call, outside its own close.
    setCancelState(false, 0);
    services.openRenderWindow("Next", servicesTestFrame(8, 8, 0.0f), false,
                              kServicesTestBackground);
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(isCancelRequested());
}

TEST_F(RenderWindowServicesTest, SavePictureWritesTheActiveRenderWindowsFrame) {
    // A listed window that is no render window does not enable it.
    vqWindow* plain = openRenderWindow("Plain");
    plain->setKeyboardFocus(plain);
    EXPECT_FALSE(savePictureEnabled());

    const std::shared_ptr<RasterImage> frame = servicesTestFrame(20, 10, 0.5f);
    const int id = renderWindowServices().openRenderWindow("Show - Frame 1 of 1", frame, false,
                                                           kServicesTestBackground);
    OrvikRenderWindow* window = appServices().window(id);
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
