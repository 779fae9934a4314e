// The 3D Preview's scene view in the program on the X display, driven with xdotool as a user
// drives it: the view shows a twenty-character title extruded from the test font through the main
// camera; a click on a character picks it (the view draws its selection mark) and a click on the
// ground lets it go; a drag in Light mode turns the light and one Ctrl+Z gives it back, the view
// repainting after each edit.

#include <gtest/gtest.h>

#include "tests/display/title_view_fixture.h"

namespace {

using SceneViewDisplayTest = titleview::TitleViewDisplayTest;
using titleview::kCharacterX;
using titleview::kCharacterY;
using titleview::kGroundX;
using titleview::kGroundY;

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

}  // namespace
