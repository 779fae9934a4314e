// The render window on the headless window layer: the picture it draws (the frame over its
// background colour), its own size and scroll bars following the image, the scroll commands and
// the wheel, saving the picture (round trip, the kind's extension, flattening kinds without
// alpha over the given background, the save dialog and its cancel) and the cancel a user's close
// raises, which deleting the window does not.

#include "app/render_windows/orvik_render_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/render_windows/render_window_layout.h"
#include "core/file_kind.h"
#include "core/progress.h"
#include "io/image_files.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/test_folders.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace {

// An image whose pixel (x, y) has the colour (x / w, y / h, 0.25) at full alpha, with the colours
// multiplied by alpha as renders make them; pixel (0, 0) is half transparent.
std::shared_ptr<RasterImage> renderedGradient(int w, int h) {
    auto image = std::make_shared<RasterImage>(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float pixel[4] = {float(x) / float(w), float(y) / float(h), 0.25f, 1.0f};
            image->setPixel(x, y, pixel);
        }
    }
    const float corner[4] = {0.4f, 0.0f, 0.2f, 0.5f};  // straight (0.8, 0, 0.4) at half alpha
    image->setPixel(0, 0, corner);
    return image;
}

class OrvikRenderWindowTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        frame.emplace();
        startImageFiles();
        setCancelState(false, 0);
    }
    void TearDown() override {
        windows.clear();
        stopImageFiles();
        setCancelState(false, 0);
        frame.reset();
        platform::test::clearResponders();
        HeadlessLayerTest::TearDown();
    }

    OrvikRenderWindow* openWindow(std::shared_ptr<const RasterImage> image, vqRect rect = {0, 0, 400, 300},
                            OrvikRenderWindowHooks hooks = {}) {
        windows.push_back(std::make_unique<OrvikRenderWindow>(rect, "Render.png", std::move(image),
                                                              kBlue, std::move(hooks)));
        return windows.back().get();
    }
    static vqRect clientOf(OrvikRenderWindow& w) {
        vqRect r;
        w.getClientRect(r);
        return r;
    }
    static vqControlChange step(vqScrollAction action, int position = 0) {
        vqControlChange change;
        change.value = vqScrollStep{action, position};
        return change;
    }

    static constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::optional<apptest::FrameAndClient> frame;
    TestFolders folders;
    std::vector<std::unique_ptr<OrvikRenderWindow>> windows;
};

TEST_F(OrvikRenderWindowTest, ThePictureIsTheFrameOverTheBackgroundAndFollowsEachNewFrame) {
    OrvikRenderWindow* w = openWindow(renderedGradient(64, 32));
    ASSERT_NE(w->picture(), nullptr);
    ASSERT_EQ(w->picture()->width(), 64);
    ASSERT_EQ(w->picture()->height(), 32);
    // Row 0 of the frame is the top row of the picture; colours are bytes of trunc(v x 255).
    const platform::Rgb opaque = w->picture()->pixel(32, 16);
    EXPECT_NEAR(opaque.r, 127, 1);
    EXPECT_NEAR(opaque.g, 127, 1);
    EXPECT_NEAR(opaque.b, 63, 1);
    // The half transparent corner lets half the blue through: 0.4 + 0, 0, 0.2 + 0.5.
    const platform::Rgb corner = w->picture()->pixel(0, 0);
    EXPECT_NEAR(corner.r, 102, 1);
    EXPECT_EQ(corner.g, 0);
    EXPECT_NEAR(corner.b, 178, 1);

    w->setImage(renderedGradient(16, 8), true);
    ASSERT_NE(w->picture(), nullptr);
    EXPECT_EQ(w->picture()->width(), 16);
    w->setImage(nullptr, true);
    EXPECT_EQ(w->picture(), nullptr);
    EXPECT_EQ(w->image(), nullptr);
}

TEST_F(OrvikRenderWindowTest, TheWindowShrinksToItsImageAndItsBarsScrollOverTheRest) {
    // Larger than the image: the client area becomes the image, no bar is shown.
    OrvikRenderWindow* small = openWindow(renderedGradient(120, 80), {0, 0, 400, 300});
    EXPECT_EQ(clientOf(*small).width(), 120);
    EXPECT_EQ(clientOf(*small).height(), 80);
    EXPECT_EQ(small->horizontalBar()->getMaximum(), 0);
    EXPECT_EQ(small->verticalBar()->getMaximum(), 0);

    // Smaller than the image: both bars reach the last column and row.
    OrvikRenderWindow* large = openWindow(renderedGradient(640, 480), {0, 0, 300, 200});
    const vqRect client = clientOf(*large);
    ASSERT_LT(client.width(), 640);
    ASSERT_LT(client.height(), 480);
    vqScrollbar& h = *large->horizontalBar();
    vqScrollbar& v = *large->verticalBar();
    EXPECT_EQ(h.getMaximum(), 640 - (client.width() - kRenderWindowBarThickness));
    EXPECT_EQ(v.getMaximum(), 480 - (client.height() - kRenderWindowBarThickness));

    // The bars' steps: lines, pages and positions, clamped to the range.
    struct Case {
        vqScrollbar* bar;
        vqScrollAction action;
        int position;
        int expected;
    };
    const Case cases[] = {
        {&h, vqScrollAction::lineForward, 0, 1},
        {&h, vqScrollAction::lineForward, 0, 2},
        {&h, vqScrollAction::lineBack, 0, 1},
        {&h, vqScrollAction::pageForward, 0, 1 + h.getPageSize()},
        {&h, vqScrollAction::position, 100000, h.getMaximum()},
        {&h, vqScrollAction::pageBack, 0, h.getMaximum() - h.getPageSize()},
        {&v, vqScrollAction::position, 7, 7},
        {&v, vqScrollAction::lineBack, 0, 6},
        {&v, vqScrollAction::position, -5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(large->onControlChange(*c.bar, step(c.action, c.position)));
        EXPECT_EQ(c.bar->getValue(), c.expected) << int(c.action);
    }
    // The wheel moves the vertical bar a line a notch, towards the user downwards.
    EXPECT_TRUE(large->onMouseWheel(0.0f, 1.0f));
    EXPECT_EQ(v.getValue(), 1);
    EXPECT_TRUE(large->onMouseWheel(0.0f, -1.0f));
    EXPECT_EQ(v.getValue(), 0);

    // A smaller frame arriving leaves the bars' values past the image: the paint pulls them back.
    h.setValue(h.getMaximum());
    v.setValue(v.getMaximum());
    large->setImage(renderedGradient(500, 300), true);
    const vqPoint origin = large->paintOrigin();
    EXPECT_EQ(origin.x, 500 - (client.width() - kRenderWindowBarThickness));
    EXPECT_EQ(origin.y, 300 - (client.height() - kRenderWindowBarThickness));
}

TEST_F(OrvikRenderWindowTest, SavedPicturesReadBackAsTheFrameWithTheKindsExtension) {
    const std::shared_ptr<RasterImage> frameImage = renderedGradient(24, 12);
    OrvikRenderWindow* w = openWindow(frameImage);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        const char* chosen;
        int kind;
        const char* written;
        bool alpha;
    };
    const Case cases[] = {
        {"take.png", kFileKindPng, "take.png", true},
        {"take.png", kFileKindTiff, "take.tif", true},  // the kind decides, not the name typed
        {"flat.bmp", kFileKindBmp, "flat.bmp", false},
        {"flat", kFileKindJpeg, "flat.jpg", false},
    };
    for (const Case& c : cases) {
        vqFileSpec file(folders.path(c.chosen).c_str());
        ASSERT_EQ(w->saveImage(file, c.kind, grey), 0) << c.chosen << " " << imageFileError();
        EXPECT_EQ(std::string(file.path), folders.path(c.written));
        EXPECT_EQ(std::string(file.name), c.written);
        RasterImage back;
        ASSERT_EQ(back.loadFromFile(file.path), 0) << c.written;
        ASSERT_EQ(back.getWidth(), 24);
        ASSERT_EQ(back.getHeight(), 12);
        // Read back with row 0 at the bottom of the picture.
        float pixel[4];
        back.getPixel(0, 11, pixel);
        if (c.alpha) {
            // Alpha kept: the corner's half.
            EXPECT_NEAR(pixel[3], 0.5f, 1.5f / 255) << c.written;
        } else if (c.kind == kFileKindBmp) {
            // Flattened over the given grey, not over the window's blue.
            EXPECT_NEAR(pixel[0], 0.4f + 0.25f, 1.5f / 255) << c.written;
            EXPECT_NEAR(pixel[1], 0.25f, 1.5f / 255) << c.written;
            EXPECT_NEAR(pixel[2], 0.2f + 0.25f, 1.5f / 255) << c.written;
            EXPECT_NEAR(pixel[3], 1.0f, 1e-6) << c.written;
        }
        if (c.kind == kFileKindPng) {
            // Straight colour beside alpha: the corner's (0.8, 0, 0.4).
            EXPECT_NEAR(pixel[0], 0.8f, 1.5f / 255);
            EXPECT_NEAR(pixel[2], 0.4f, 1.5f / 255);
            // Every opaque pixel of the frame comes back as written.
            for (int y = 0; y < 12; ++y) {
                for (int x = 1; x < 24; ++x) {
                    float want[4];
                    frameImage->getPixel(x, y, want);
                    back.getPixel(x, 11 - y, pixel);
                    for (int i = 0; i < 4; ++i)
                        ASSERT_NEAR(pixel[i], want[i], 1.0f / 255) << x << "," << y;
                }
            }
        }
    }
    // A folder that does not exist: the writer's failure, nothing claimed.
    vqFileSpec nowhere(folders.path("missing/take.png").c_str());
    EXPECT_EQ(w->saveImage(nowhere, kFileKindPng, grey), -1);
    EXPECT_FALSE(std::filesystem::exists(folders.path("missing")));
}

TEST_F(OrvikRenderWindowTest, TheSaveDialogWritesTheChosenKindAndRetitlesTheWindow) {
    std::vector<std::string> titles;
    OrvikRenderWindowHooks hooks;
    hooks.saved = [&](OrvikRenderWindow&, const char* name) { titles.emplace_back(name); };
    OrvikRenderWindow* w = openWindow(renderedGradient(8, 8), {0, 0, 400, 300}, hooks);
    const int kinds[] = {kFileKindPng, kFileKindTarga, kFileKindJpeg, kFileKindTiff};
    const float black[4] = {0, 0, 0, 1};
    int kindIndex = 0;  // what the application keeps between saves

    // The dialog proposes the caption without its ending, the first kind selected.
    std::string proposed;
    int preselected = -1;
    platform::test::respond([&](const platform::test::ModalRequest& request) {
        proposed = request.file->initialName;
        preselected = request.file->filterIndex;
        request.answer->how = platform::test::ChooserAnswer::How::Path;
        request.answer->path = folders.path("chosen.png");
        request.answer->filterIndex = 3;
    });
    EXPECT_EQ(w->saveWithDialog(kinds, 4, kindIndex, black), 0);
    EXPECT_EQ(proposed, "Render");
    EXPECT_EQ(preselected, 0);
    EXPECT_TRUE(std::filesystem::exists(folders.path("chosen.tif")));
    EXPECT_EQ(titles, std::vector<std::string>{"chosen.tif"});

    // The kind chosen is preselected next time; a cancel writes nothing and forgets it.
    platform::test::respond([&](const platform::test::ModalRequest& request) {
        preselected = request.file->filterIndex;
        request.answer->how = platform::test::ChooserAnswer::How::Cancel;
    });
    EXPECT_EQ(w->saveWithDialog(kinds, 4, kindIndex, black), 0);
    EXPECT_EQ(preselected, 3);
    EXPECT_EQ(kindIndex, 0);
    EXPECT_EQ(titles.size(), 1u);

    // A failed write: -1, the title kept.
    platform::test::respond(platform::test::answerPath(folders.path("missing/x.png"), 0));
    EXPECT_EQ(w->saveWithDialog(kinds, 4, kindIndex, black), -1);
    EXPECT_EQ(titles.size(), 1u);

    // Nothing to save: no dialog at all.
    w->setImage(nullptr, true);
    EXPECT_EQ(w->saveWithDialog(kinds, 4, kindIndex, black), -1);
    EXPECT_EQ(platform::test::pendingResponders(), 0);
}

TEST_F(OrvikRenderWindowTest, ClosingTheWindowCancelsTheRenderAndDeletingItDoesNot) {
    int closedCount = 0;
    OrvikRenderWindowHooks hooks;
    hooks.closedByUser = [&](OrvikRenderWindow&) { ++closedCount; };
    OrvikRenderWindow* w = openWindow(renderedGradient(8, 8), {0, 0, 400, 300}, hooks);

    // Deleting raises nothing.
    openWindow(renderedGradient(8, 8), {0, 0, 400, 300}, hooks);
    windows.pop_back();
    EXPECT_FALSE(isCancelRequested());
    EXPECT_EQ(closedCount, 0);

    // The user's close destroys the native window.
    platform::destroyWin(w->getNativeHandle());
    EXPECT_TRUE(isCancelRequested());
    EXPECT_EQ(getCancelCode(), kCancelRenderWindowClosed);
    EXPECT_EQ(closedCount, 1);
}

}  // namespace
