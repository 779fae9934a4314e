// The 3D Preview's scene view in the program on the X display, driven with xdotool as a user
// drives it: the view shows a twenty-character title extruded from the test font through the main
// camera; a click on a character picks it (the view frames it in a box of the primary selection's
// colour) and a click on the ground lets it go; a drag in Light mode turns the light and one Ctrl+Z gives it back, the view
// repainting after each edit; the digit keys look through the standard cameras, each showing the
// title from its side; a click on the shelf's Light button chooses Light mode. The camera menu
// bar over the view: "Top Camera" chosen from its camera menu shows the title from above as the
// Top camera's digit key does (the same reference picture), and "Top" chosen from its view menu
// turns the main camera to look straight down at the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/display/title_view_fixture.h"

namespace {

using SceneViewDisplayTest = titleview::TitleViewDisplayTest;
using titleview::differingPixels;
using titleview::kCharacterX;
using titleview::kCharacterY;
using titleview::kGroundX;
using titleview::kGroundY;
using titleview::kSceneViewChangedPixels;

// The tool shelf's Light mode button above the view (window coordinates), and the shelf's row.
constexpr int kLightButtonX = 82, kLightButtonY = 122;
constexpr int kShelfLeft = 45, kShelfTop = 111, kShelfWidth = 280, kShelfHeight = 22;

TEST_F(SceneViewDisplayTest, ShowsTheTitleThroughTheMainCamera) {
    EXPECT_TRUE(showsTitle("title-view"));
}

TEST_F(SceneViewDisplayTest, AClickOnACharacterPicksItAndAClickOnTheGroundLetsItGo) {
    ASSERT_TRUE(showsTitle("title-view"));
    const refpictures::Picture before = view();
    ASSERT_TRUE(clickAt(kCharacterX, kCharacterY));
    EXPECT_TRUE(changesFrom(before)) << "no selection mark on the character";
    ASSERT_TRUE(clickAt(kGroundX, kGroundY));
    EXPECT_TRUE(returnsTo(before)) << "the selection mark stayed";
}

// The pixels of the view near the primary selection's box colour, and the box they span.
struct ColourSpan {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
ColourSpan spanOfColour(const refpictures::Picture& p, int r, int g, int b) {
    ColourSpan span;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            if (std::abs(c[0] - r) > 8 || std::abs(c[1] - g) > 8 || std::abs(c[2] - b) > 8)
                continue;
            ++span.count;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
            span.top = std::min(span.top, y);
            span.bottom = std::max(span.bottom, y);
        }
    return span;
}

TEST_F(SceneViewDisplayTest, APickedCharacterIsFramedByABoxInThePrimarySelectionColour) {
    ASSERT_TRUE(showsTitle("title-view"));
    // The primary selection's colour of the views (displayColors 3).
    const int r = 210, g = 27, b = 24;
    EXPECT_EQ(spanOfColour(view(), r, g, b).count, 0);
    ASSERT_TRUE(clickAt(kCharacterX, kCharacterY));
    ColourSpan box;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            box = spanOfColour(view(), r, g, b);
            return box.count > 40;
        },
        5000))
        << "no box around the picked character";
    // The box stands around the point the click picked, character sized.
    const int x = kCharacterX - titleview::kViewLeft, y = kCharacterY - titleview::kViewTop;
    EXPECT_LT(box.left, x);
    EXPECT_GT(box.right, x);
    EXPECT_LT(box.top, y);
    EXPECT_GT(box.bottom, y);
    EXPECT_LT(box.right - box.left, titleview::kViewWidth / 4);
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        settledView(), titleview::kSceneViewReferences + "/title-view-picked.png",
        "title-view-picked", titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
}

TEST_F(SceneViewDisplayTest, TheDigitsLookThroughTheStandardCameras) {
    ASSERT_TRUE(showsTitle("title-view"));
    // A click on the ground gives the view the keyboard.
    ASSERT_TRUE(clickAt(kGroundX, kGroundY));
    const struct {
        const char* key;
        const char* reference;
    } cameras[] = {
        {"4", "title-front"}, {"8", "title-top"}, {"6", "title-left"}, {"1", "title-view"}};
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.reference);
        ASSERT_TRUE(displaytest::xdo({"key", camera.key}));
        EXPECT_TRUE(showsTitle(camera.reference));
    }
}

TEST_F(SceneViewDisplayTest, AClickOnTheShelfsLightButtonChoosesLightMode) {
    ASSERT_TRUE(showsTitle("title-view"));
    const auto shelf = [&] {
        return screen.grab(frame, kShelfLeft, kShelfTop, kShelfWidth, kShelfHeight);
    };
    const refpictures::Picture shelfBefore = shelf(), before = view();
    ASSERT_TRUE(clickAt(kLightButtonX, kLightButtonY));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return differingPixels(shelf(), shelfBefore) > kSceneViewChangedPixels; }, 5000))
        << "the shelf does not show the Light button chosen";
    // A drag now turns the light rather than the camera.
    const std::string w = std::to_string(frame);
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, "250", "220", "mousedown", "1"}));
    for (const char* x : {"280", "340", "400", "450"})
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, x, "300"}));
    ASSERT_TRUE(displaytest::xdo({"mouseup", "1"}));
    EXPECT_TRUE(changesFrom(before)) << "the light did not turn";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(returnsTo(before)) << "the drag moved more than the light";
    closesCleanly = false;
}

TEST_F(SceneViewDisplayTest, ALightDragTurnsTheLightAndOneUndoGivesItBack) {
    ASSERT_TRUE(showsTitle("title-view"));
    const refpictures::Picture before = view();
    // A click on the ground gives the view the keyboard; L chooses Light mode.
    ASSERT_TRUE(clickAt(kGroundX, kGroundY));
    ASSERT_TRUE(displaytest::xdo({"key", "l"}));
    const std::string w = std::to_string(frame);
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, "250", "200", "mousedown", "1"}));
    for (const char* x : {"280", "340", "400", "450"})
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, x, "280"}));
    ASSERT_TRUE(displaytest::xdo({"mouseup", "1"}));
    EXPECT_TRUE(changesFrom(before)) << "the light did not turn";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(returnsTo(before)) << "one undo did not give the light back";
    closesCleanly = false;
}

// The bar's menus over the view (frame window pixels): the camera menu and the view menu, and the
// places of their items (1 the first) chosen here.
constexpr int kCameraMenuX = 110, kViewMenuX = 350, kBarMenuY = 152;
constexpr int kTopCameraItem = 8, kTopViewItem = 9, kMainCameraItem = 1;

class CameraBarDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void choose(int menuX, int item) {
        ASSERT_TRUE(gestures().chooseMenuItemByKeys(menuX, kBarMenuY, item)) << "item " << item;
    }
};

TEST_F(CameraBarDisplayTest, TheCameraMenusTopCameraAndTheViewMenusTopLookDownOnTheTitle) {
    ASSERT_TRUE(showsTitle("title-view"));
    choose(kCameraMenuX, kTopCameraItem);
    EXPECT_TRUE(showsTitle("title-top"));
    // Back on the main camera, its view menu's Top turns it to look down from above.
    choose(kCameraMenuX, kMainCameraItem);
    ASSERT_TRUE(showsTitle("title-view"));
    choose(kViewMenuX, kTopViewItem);
    EXPECT_TRUE(showsTitle("title-main-camera-top"));
    // The main camera's new place is a tweak of the project's animation: the program asks
    // whether to save it on the way out.
    closesCleanly = false;
}

}  // namespace
