// The colour controls on an X display, driven with xdotool as a user would: a drag across the
// colour and opacity picker's saturation/value field sets the value its pixels map to, and its
// eyedropper, clicked and then held over a window region of a known colour, reads that colour
// off the screen.

#include "display_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_color_opacity_picker.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

constexpr int kColourPickerId = 61;

class ColourControlsDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        picker.reset();
        patch.reset();
        freePictureCache();
        DisplayTest::TearDown();
    }
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // Runs xdotool with the arguments while the program keeps taking what the display sends: the
    // dropper's pick loop runs inside the dispatch of the click that starts it, and has to see
    // the press and the release that xdotool makes afterwards. False when xdotool failed or did
    // not end within 20 seconds.
    bool xdoWhilePumping(std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string program = "xdotool";
        argv.push_back(program.data());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return false;
            }
            platform::test::syncDisplay(50);
            platform::test::pumpUntilIdle();
        }
        settle();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::unique_ptr<vqColorOpacityPicker> picker;
    std::unique_ptr<vqFill> patch;
};

TEST_F(ColourControlsDisplayTest, APickerDragAndADropperPickOffTheScreen) {
    RecWindow* w = window("w", {100, 100, 500, 400});
    w->logMoves = false;
    w->logOther = false;
    picker = std::make_unique<vqColorOpacityPicker>(vqRect(10, 10, 290, 168), w, kColourPickerId);
    patch = std::make_unique<vqFill>(
        vqRect(20, 200, 120, 260), w,
        vqFillOptions{.color = vqColor(30 * 257, 160 * 257, 220 * 257, vqColor::kRGB)});
    picker->setColor(vqColor(20000, 0, 65535, vqColor::kHSV), true, true);
    settle();
    take();

    // The field is 205 × 94 from (8, 33): dragged from its top-left corner to (110, 80), the
    // saturation is 102/204 and the inverse value 47/93, each through a 16-bit channel.
    user(at(picker.get(), 8, 33));
    user({"mousedown", "1"});
    user(at(picker.get(), 60, 60));
    user(at(picker.get(), 110, 80));
    user({"mouseup", "1"});
    EXPECT_DOUBLE_EQ(picker->getSaturationFraction(), std::trunc(102 / 204.0 * 65535) / 65535);
    EXPECT_DOUBLE_EQ(picker->getInverseValueFraction(),
                     1.0 - std::trunc((1.0 - 47 / 93.0) * 65535) / 65535);
    EXPECT_DOUBLE_EQ(picker->getHueFraction(), 20000 / 65535.0);
    std::vector<std::string> told = tktest::changesHeard(take(), "w", kColourPickerId);
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front().rfind("begins colour ", 0), 0u) << told.front();
    EXPECT_EQ(told.back(), "ends " + changetext::valueText(vqChangeValue{picker->getColor()}));

    // The dropper: clicked, then pressed over the patch, moved within it, and released.
    user({"sleep", "0.6"});
    std::vector<std::string> pick = at(picker->getDropper(), 10, 10);
    pick.insert(pick.end(), {"click", "1", "sleep", "0.3"});
    for (const std::vector<std::string>& step : {at(patch.get(), 30, 30),
                                                 {"mousedown", "1", "sleep", "0.3"},
                                                 at(patch.get(), 60, 40),
                                                 {"sleep", "0.3", "mouseup", "1"}}) {
        pick.insert(pick.end(), step.begin(), step.end());
    }
    ASSERT_TRUE(xdoWhilePumping(pick));
    const vqColor* picked = picker->getHiddenSwatch()->getColor();
    EXPECT_EQ(picked->getStoredRed(), 30 * 256);
    EXPECT_EQ(picked->getStoredGreen(), 160 * 256);
    EXPECT_EQ(picked->getStoredBlue(), 220 * 256);
    const vqColor now = picker->getColor();
    EXPECT_NEAR(now.getRed() / 256.0, 30, 1);
    EXPECT_NEAR(now.getGreen() / 256.0, 160, 1);
    EXPECT_NEAR(now.getBlue() / 256.0, 220, 1);
    EXPECT_FALSE(picker->getDropper()->isOn());
    // The parent heard the colour picked, once.
    EXPECT_EQ(tktest::changesHeard(take(), "w", kColourPickerId),
              std::vector<std::string>{changetext::valueText(vqChangeValue{now})});
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/colour-controls.png");
}

}  // namespace
}  // namespace displaytest
