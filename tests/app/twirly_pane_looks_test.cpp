// A collapsible pane as drawn, open and closed, with a few controls made by its builders: what its
// host shows is compared with the reference pictures in tests/data/reference/panes/.
//
// A mismatch leaves the picture and a difference picture in the test program's screenshots
// folder (build/<preset>/screenshots/app/panes/) and the failure names both; every picture taken
// is left there too, for a person to look at.
//
// Refreshing the references after an intended change of the drawing:
//     TOLBRENT_UPDATE_REFERENCES=1 build/dev/tests/tests_app --gtest_filter='TwirlyPaneLooks*'
// writes each picture as its reference; look at every changed PNG before committing it.

#include <filesystem>
#include <memory>
#include <string>

#include "app/panes/vq_twirly_pane.h"
#include "platform/ui/window_focus.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/support/window_pictures.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace {

namespace test = platform::test;

// The drawing is deterministic on one machine; text edges may round a little differently with
// other FreeType, Pango and Cairo versions (the faces are pinned).
constexpr refpictures::Tolerance kPaneLookTolerance{.perChannel = 16, .maxOffPixels = 8};

std::string paneScreenshotFolder() {
    return screenshotFolder() + "/panes";
}

class TwirlyPaneLooksTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        if (!std::filesystem::exists(std::string(testfonts::kLiberation) +
                                     "/LiberationSans-Regular.ttf")) {
            GTEST_SKIP() << "fonts-liberation2 is not installed";
        }
        host = top("host", {100, 100, 420, 320});
        platform::setActive(host->getNativeHandle());
        test::pumpUntilIdle();
    }
    void TearDown() override {
        pane.reset();
        freePictureCache();  // the twirls' pictures
        ToolkitTest::TearDown();
    }

    // What the host shows of the rectangle (0, 0, width, height), as RGBA.
    refpictures::Picture hostPicture(int width, int height) {
        return refpictures::windowPicture(host->getNativeHandle(), width, height);
    }

    ::testing::AssertionResult matchesReference(const refpictures::Picture& actual,
                                                const std::string& name) {
        return refpictures::matchesReferenceFile(
            actual, testDataFolder() + "/reference/panes/" + name + ".png", name,
            kPaneLookTolerance, paneScreenshotFolder());
    }

    void paint() {
        test::pumpUntilIdle();
        host->redrawMarked(true);
        test::pumpUntilIdle();
    }

    tktest::RecWindow* host = nullptr;
    std::unique_ptr<vqTwirlyPane> pane;
};

TEST_F(TwirlyPaneLooksTest, APlainPaneOpenAndClosedWithBuiltControls) {
    pane = std::make_unique<vqTwirlyPane>(
        vqRect(5, 5, 305, 185), host, 1,
        vqTwirlyPaneOptions{.title = "Info", .open = true, .boxedTitleHeight = 45});
    pane->addCaption(137, 5, "Hard Shading Angle");
    pane->addEditField(240, 22, 19, "40", 38);
    pane->addCheckbox(5, 5, 20, "Smooth", true);
    pane->addButton(5, 30, 23, "Reset", false);
    pane->addMenu(5, 55, 120, 24);
    pane->addSlider(140, 45, 25, "Depth", 0, 100, 40, 0);
    pane->addDirectionKnob(5, 80, 26, "Angle", 45, 200, true);
    pane->addLabel(150, 80, 130, 40, "Lathe and bevel settings follow below");
    pane->show();
    paint();
    EXPECT_TRUE(matchesReference(hostPicture(310, 190), "pane-open"));

    pane->close(false);
    paint();
    EXPECT_TRUE(matchesReference(hostPicture(310, 190), "pane-closed"));
}

TEST_F(TwirlyPaneLooksTest, ABoxedPaneOpenAndClosed) {
    pane = std::make_unique<vqTwirlyPane>(
        vqRect(5, 5, 205, 105), host, 5,
        vqTwirlyPaneOptions{.open = true, .boxed = true, .boxedTitleHeight = 30});
    pane->addCaption(20, 2, "Diffuse");
    pane->addDirectionKnob(5, 40, 27, "Turn", 90, 0, false);
    pane->show();
    paint();
    EXPECT_TRUE(matchesReference(hostPicture(210, 110), "boxed-pane-open"));
    pane->close(false);
    paint();
    EXPECT_TRUE(matchesReference(hostPicture(210, 110), "boxed-pane-closed"));
}

}  // namespace
