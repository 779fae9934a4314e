// The labelled number field and the width marker on an X display, driven by xdotool as a user
// drives them: a typed value, spin clicks with and without Shift, and marker drags within and
// beyond the bounds.

#include "display_fixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

constexpr int kNumberFieldId = 31;
constexpr int kWidthMarkerId = 60;

class NumberFieldMarkerDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        capEd.reset();
        marker.reset();
        divider.reset();
        freePictureCache();  // the spin button's shared pictures live until the program frees them
        DisplayTest::TearDown();
    }
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // Clicks at (x, y) of w, after the double-click time when the last click was close by.
    void click(vqWindow* w, int x, int y, const char* modifier = nullptr) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        if (std::abs(s.x - lastPress_.x) <= 10 && std::abs(s.y - lastPress_.y) <= 10)
            user({"sleep", "0.6"});
        lastPress_ = s;
        user(at(w, x, y));
        if (modifier) user({"keydown", modifier});
        user({"click", "1"});
        if (modifier) user({"keyup", modifier});
    }
    // Presses at x of the marker, moves to x + dx in two steps and releases there.
    void dragMarker(int x, int dx) {
        lastPress_ = {-100, -100};
        user(at(marker.get(), x, 5));
        user({"mousedown", "1"});
        user(at(marker.get(), x + dx / 2, 5));
        user(at(marker.get(), x + dx, 5));
        user({"mouseup", "1"});
    }

    std::unique_ptr<vqCapEd> capEd;
    std::unique_ptr<vqWidthMarker> marker;
    std::unique_ptr<vqDivider> divider;

  private:
    platform::Point lastPress_{-100, -100};
};

TEST_F(NumberFieldMarkerDisplayTest, TypedValuesSpinClicksAndMarkerDrags) {
    RecWindow* w = window("w", {100, 100, 460, 260});
    capEd = std::make_unique<vqCapEd>(w, kNumberFieldId,
                                      vqCapEdOptions{.caption = "Depth",
                                                     .x = 80,
                                                     .y = 20,
                                                     .captionWidth = 60,
                                                     .value = 5.0,
                                                     .firstStep = 1.0,
                                                     .secondStep = 10.0,
                                                     .fieldWidth = 60});
    divider = std::make_unique<vqDivider>(
        vqRect(10, 60, 350, 62), w,
        vqDividerOptions{.color = vqColor(0x3C3C, 0x3C3C, 0x3C3C, vqColor::kRGB)});
    marker = std::make_unique<vqWidthMarker>(
        vqRect(20, 90, 320, 102), w, kWidthMarkerId,
        vqWidthMarkerOptions{.lowerBound = 50.0, .upperBound = 250.0, .position = 100.0});
    settle();
    take();

    // A typed value, committed with Return.
    click(capEd->getEditField(), 5, 8);
    ASSERT_TRUE(capEd->getEditField()->hasFocus());
    user({"key", "ctrl+a", "BackSpace"});
    user({"type", "--delay", "20", "12.5"});
    user({"key", "Return"});
    EXPECT_EQ(capEd->getValue(), 12.5);
    EXPECT_EQ(tktest::changesHeard(take(), "w", kNumberFieldId),
              (std::vector<std::string>{"text \"12.5\""}));

    // The spin button's halves, the second step with Shift held, between marker drags (so that
    // no two clicks on the button make a double click): the marker follows the pointer and
    // stops at its bounds.
    auto spin = [&](int y, const char* modifier, double after) {
        SCOPED_TRACE(std::to_string(y) + (modifier ? " with Shift" : ""));
        click(capEd->getSpinButton(), 7, y, modifier);
        EXPECT_EQ(capEd->getValue(), after);
        EXPECT_EQ(tktest::changesHeard(take(), "w", kNumberFieldId),
                  (std::vector<std::string>{"text \"" + changetext::number(after) + "\""}));
    };
    spin(4, nullptr, 13.5);
    dragMarker(100, 60);
    EXPECT_EQ(marker->getPosition(), 160);
    std::vector<std::string> heard = tktest::changesHeard(take(), "w", kWidthMarkerId);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "begins double 100");
    EXPECT_EQ(heard.back(), "ends double 160");
    spin(13, nullptr, 12.5);
    dragMarker(160, 130);
    EXPECT_EQ(marker->getPosition(), 250);
    spin(4, "shift", 22.5);
    dragMarker(250, -240);
    EXPECT_EQ(marker->getPosition(), 50);
    spin(13, "shift", 12.5);
    take();

    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/number-field-marker.png");
}

}  // namespace
}  // namespace displaytest
