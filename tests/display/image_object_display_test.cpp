// A picture imported as an object in the program on the X display: Ctrl+Shift+I, a PNG file typed
// into the chooser and the template question answered Yes make a plane "Image.1" whose material
// shows the file through a new image map; the saved project holds all three.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/program_chooser.h"
#include "tests/display/two_track_project.h"
#include "tests/support/image_file_bytes.h"

namespace {

// "Yes" in the question's window (the program's alert, its first button at the right).
constexpr int kImageTestYesX = 284, kImageTestYesY = 157;

class ImageObjectDisplayTest : public twotracks::TwoTrackProgramTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        startOnTwoTracks("image.stderr");
    }
    // A 64 x 48 picture of grey rows, written as a PNG of our own.
    std::string writePicture() {
        std::vector<testimages::Bytes> rows(48, testimages::Bytes(64, 0x80));
        const std::string path = folders.path("wide.png");
        testimages::writeFile(path, testimages::pngFile(64, 48, 8, 0, rows));
        return path;
    }
};

TEST_F(ImageObjectDisplayTest, APictureBecomesAnImagePlaneWithItsOwnMaterial) {
    const std::string picture = writePicture();
    // A click on open ground gives the view the keyboard; the key travels up to the workspace.
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+shift+i"}));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "ctrl+l", picture));
    ASSERT_TRUE(gestures().answerQuestionAfter([] { return true; }, kImageTestYesX,
                                               kImageTestYesY));
    // The keyboard back in the view (the question had it), for the save's Ctrl+S.
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    std::string text;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            text = saved();
            return text.find("name \"Image.1\"") != std::string::npos;
        },
        15000))
        << "the saved project holds no image plane";
    EXPECT_NE(text.find("name \"ImageMaterial.1\""), std::string::npos);
    EXPECT_NE(text.find("name \"ImageMap.1\""), std::string::npos);
    EXPECT_NE(text.find("wide.png"), std::string::npos) << "the map does not name the file";
}

}  // namespace
