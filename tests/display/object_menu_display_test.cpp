// The Object and Edit menus' object commands in the program on the X display, driven with
// xdotool over the project of two tracks (the title under a null "Title", and a null "Spare"):
// Object > Create 3D Primitive > Cube chosen from the menu bar makes a cube that the 3D Preview
// shows and the saved project holds; Edit > Delete (the question whether the cube's own track may
// go answered Yes) takes it away again, and Ctrl+Z brings it back, into the saved project too.
// Ctrl+C and Ctrl+V on a character of the title paste a copy into the project, and Ctrl+Z takes
// the copy away again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/two_track_project.h"

namespace {

// The menus' titles in the frame window's menu bar.
constexpr int kObjectMenuTestEditTitleX = 50, kObjectMenuTestObjectTitleX = 100, kObjectMenuTestBarY = 12;
// With nothing selected, Reset Object Transform and Transform... are greyed and the keys pass
// over them: the third key down is Create 3D Primitive, whose sub-menu opens on its first item
// (Sphere); Cube is three further down.
constexpr int kKeysToPrimitiveSubmenu = 3, kKeysToCubeInSubmenu = 3;
// "Yes" in the track question's window.
constexpr int kObjectMenuTestYesX = 284, kObjectMenuTestYesY = 157;
// A stroke of the title's "R" in the front view (the lower left of the four the project shows).
constexpr int kFrontCharacterX = titleview::kViewLeft + 93, kFrontCharacterY = titleview::kViewTop + 311;
// The cube's name and type as the project keeps them.
constexpr const char* kMenuCubeName = "Primitive.1";
constexpr const char* kMenuCubeType = "  primitiveType CUBE\n";

class ObjectMenuDisplayTest : public twotracks::TwoTrackProgramTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        startOnTwoTracks("menus.stderr");
    }
    // A click on open ground in front of the title: nothing is selected, so that the greyed
    // items of the Object menu are known.
    void deselectByClickingGround() {
        const refpictures::Picture before = view();
        ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
        // The view may have shown no selection: nothing need change.
        changesFrom(before);
    }
    // The menu of the title opened with a click, the keys typed once it shows, until it closes.
    ::testing::AssertionResult chooseWithKeys(int titleX, const std::vector<std::string>& keys) {
        const std::vector<Window> menu = gestures().openPopupsAt(titleX, kObjectMenuTestBarY);
        if (menu.empty()) return ::testing::AssertionFailure() << "the menu did not open";
        std::vector<std::string> steps{"sleep", "0.4"};
        for (const std::string& key : keys)
            steps.insert(steps.end(), {"key", key, "sleep", "0.2"});
        if (!displaytest::xdo(steps)) return ::testing::AssertionFailure() << "xdotool failed";
        if (!displaytest::xdo({"mousemove", "1270", "1010"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!gestures().popupsGone(menu)) return ::testing::AssertionFailure() << "it stayed open";
        return ::testing::AssertionSuccess();
    }
    // How many pixels differ, leaving out the yellow ring the view clicked last wears: the menus
    // used since take the keyboard, and the ring, away from the views.
    static int differingBesideTheActiveRing(const refpictures::Picture& a,
                                            const refpictures::Picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        const auto ringYellow = [](const uint8_t* p) {
            return p[0] > 230 && p[1] > 205 && p[1] < 250 && p[2] < 30;
        };
        int off = 0;
        for (size_t at = 0; at + 3 < a.rgba.size(); at += 4) {
            const uint8_t* pa = &a.rgba[at];
            const uint8_t* pb = &b.rgba[at];
            if (ringYellow(pa) || ringYellow(pb)) continue;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(pa[c]) - int(pb[c])) > titleview::kSceneViewTolerance.perChannel) {
                    ++off;
                    break;
                }
            }
        }
        return off;
    }
    ::testing::AssertionResult chooseCube() {
        std::vector<std::string> keys(kKeysToPrimitiveSubmenu, "Down");
        keys.emplace_back("Right");
        keys.insert(keys.end(), kKeysToCubeInSubmenu, "Down");
        keys.emplace_back("Return");
        return chooseWithKeys(kObjectMenuTestObjectTitleX, keys);
    }
    // Edit > Delete by its access letter; the question whether the cube's track may go, when it
    // comes, answered Yes. True once the view no longer shows the cube.
    bool deleteFromTheEditMenu(const refpictures::Picture& withoutCube) {
        EXPECT_TRUE(chooseWithKeys(kObjectMenuTestEditTitleX, {"d"}));
        const auto gone = [&] {
            return differingBesideTheActiveRing(view(), withoutCube) <=
                   titleview::kSceneViewChangedPixels;
        };
        Window question = 0;
        programtest::programWaitFor([&] { return (question = shownQuestion()) != 0 || gone(); },
                                    15000);
        if (question != 0) {
            EXPECT_TRUE(displaytest::xdo({"sleep", "0.4", "mousemove", "--window",
                                          std::to_string(question), std::to_string(kObjectMenuTestYesX),
                                          std::to_string(kObjectMenuTestYesY), "click", "1"}));
        }
        return programtest::programWaitFor(gone, 15000);
    }
    // A window of the program's beside the frame, once it is on the screen with its size (a
    // window may show for a moment while the question is put together): 0 while there is none.
    Window shownQuestion() {
        for (const auto& [w, title] : screen.windowsOf(program.pid)) {
            const auto [width, height] = screen.sizeOf(w);
            if (w != frame && width > kObjectMenuTestYesX && height > kObjectMenuTestYesY) return w;
        }
        return 0;
    }
    // The extruded objects of the saved project.
    static int savedExtrudedObjects(const std::string& text) {
        int count = 0;
        for (size_t at = text.find("begin ObjectX\n"); at != std::string::npos;
             at = text.find("begin ObjectX\n", at + 1))
            ++count;
        return count;
    }
    // The member's block in the saved project: from its name to the next member's name.
    static std::string savedBlockOf(const std::string& text, const char* name) {
        const size_t at = text.find("  name \"" + std::string(name) + "\"\n");
        if (at == std::string::npos) return "";
        const size_t next = text.find("  name \"", at + 1);
        return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

TEST_F(ObjectMenuDisplayTest, ACubeFromTheObjectMenuIsShownSavedDeletedAndUndone) {
    deselectByClickingGround();
    const refpictures::Picture withoutCube = view();

    ASSERT_TRUE(chooseCube()) << "Object > Create 3D Primitive > Cube";
    ASSERT_TRUE(changesFrom(withoutCube)) << "the 3D Preview shows no cube";
    std::string text = saved();
    ASSERT_FALSE(text.empty()) << "the project was not saved";
    EXPECT_NE(savedBlockOf(text, kMenuCubeName).find(kMenuCubeType), std::string::npos)
        << "the saved project holds no cube";
    const refpictures::Picture withCube = view();

    ASSERT_TRUE(deleteFromTheEditMenu(withoutCube)) << "Edit > Delete left the cube";
    // (A save empties the history: the delete is undone before the project is saved.)
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] {
            return differingBesideTheActiveRing(view(), withCube) <=
                   titleview::kSceneViewChangedPixels;
        },
        15000))
        << "Ctrl+Z did not show the cube again";
    text = saved();
    EXPECT_NE(savedBlockOf(text, kMenuCubeName).find(kMenuCubeType), std::string::npos)
        << "undo did not give the cube back";
}

TEST_F(ObjectMenuDisplayTest, CopyAndPasteOfACharacterAddsACopyThatUndoTakesAway) {
    const int before = savedExtrudedObjects(saved());
    ASSERT_GT(before, 0) << "the saved project holds no character";
    deselectByClickingGround();
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(kFrontCharacterX, kFrontCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    // (A save empties the history: the paste is undone before the project is saved.)
    ASSERT_TRUE(gestures().keys({"ctrl+c", "ctrl+v", "ctrl+z"}));
    EXPECT_EQ(savedExtrudedObjects(saved()), before) << "Ctrl+Z left the pasted copy";
    ASSERT_TRUE(gestures().keys({"ctrl+v"}));
    EXPECT_GT(savedExtrudedObjects(saved()), before) << "Ctrl+V pasted no copy";
}

}  // namespace
