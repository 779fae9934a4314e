// Sliders, a scroll bar and the rotation and scale editors on an X display, driven by xdotool as
// a user drives them: dragging handles and the grip, clicking the track, arrow keys and typed
// values; line, page and thumb moves of a scroll bar whose parent answers its scroll steps;
// dragging and typing in the editors.

#include "display_fixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_scale_editor.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_slider.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

class SliderControlsDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        controls.clear();
        DisplayTest::TearDown();
    }
    // xdotool's arguments to put the pointer on a point of a window's client area.
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // Waits out the double-click time when a press comes near the last one.
    void pressingAt(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        if (std::abs(s.x - lastPress_.x) <= 10 && std::abs(s.y - lastPress_.y) <= 10) {
            user({"sleep", "0.6"});
        }
        lastPress_ = s;
    }
    // Presses at (x, y) of w, moves to (x + dx, y + dy) in two steps and releases there.
    void drag(vqWindow* w, int x, int y, int dx, int dy) {
        pressingAt(w, x, y);
        user(at(w, x, y));
        user({"mousedown", "1"});
        user(at(w, x + dx / 2, y + dy / 2));
        user(at(w, x + dx, y + dy));
        user({"mouseup", "1"});
    }
    void click(vqWindow* w, int x, int y) {
        pressingAt(w, x, y);
        std::vector<std::string> args = at(w, x, y);
        args.insert(args.end(), {"click", "1"});
        user(args);
    }
    // Clicks into the field, types the text over what it shows and commits it with Return.
    void typeInto(vqEditField* field, const std::string& text) {
        click(field, 5, 8);
        ASSERT_TRUE(field->hasFocus());
        user({"key", "ctrl+a", "BackSpace"});
        user({"type", "--delay", "20", text});
        user({"key", "Return"});
    }
    template <typename T, typename... Args>
    T* add(Args&&... args) {
        controls.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T*>(controls.back().get());
    }

    std::vector<std::unique_ptr<vqWindow>> controls;

  private:
    platform::Point lastPress_{-100, -100};
};

TEST_F(SliderControlsDisplayTest, SlidersFollowDragsClicksKeysAndTypedValues) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    // 0..184 over a 184-pixel track: one unit a pixel, the value v at pixel 6 + v.
    vqSlider* single =
        add<vqSlider>(vqRect(20, 20, 220, 50), w, 9,
                      vqSliderOptions{.maximum = 184.0, .value = 20.0, .withFields = true});
    vqSlider* pair = add<vqSlider>(vqRect(20, 80, 220, 110), w, 10,
                                   vqSliderOptions{.maximum = 184.0,
                                                   .value = 40.0,
                                                   .doubleSlider = true,
                                                   .secondValue = 80,
                                                   .spanGrip = true});
    settle();
    const double pixel = 184.0 / single->getTrackLength();
    const int y = single->getTrackY() + 3;

    drag(single, single->positionFromValue(), y, 46, 0);
    EXPECT_NEAR(single->getValue(), 66, pixel);
    click(single, 150, y);  // beside the handle: it jumps there
    EXPECT_NEAR(single->getValue(), 144, pixel);
    user({"key", "Right", "Right", "Right"});
    EXPECT_NEAR(single->getValue(), 147, pixel);
    user({"key", "Left"});
    EXPECT_NEAR(single->getValue(), 146, pixel);
    typeInto(single->getFirstField(), "75");
    EXPECT_EQ(single->getValue(), 75);
    EXPECT_EQ(single->positionFromValue(), 6 + 75);

    // The first handle stops at the second; the grip then carries both, up to the end.
    drag(pair, pair->positionFromValue(true), y, 100, 0);
    EXPECT_EQ(pair->getValue(), 80);
    EXPECT_EQ(pair->getSecondValue(), 80);
    pair->setValueRaw(40);
    settle();
    int grip = (pair->positionFromValue(true) + pair->positionFromValue(false)) / 2;
    drag(pair, grip, y, 30, 0);
    EXPECT_NEAR(pair->getValue(), 70, pixel);
    EXPECT_NEAR(pair->getSecondValue() - pair->getValue(), 40, 1e-9);
    drag(pair, grip + 30, y, 200, 0);
    EXPECT_EQ(pair->getSecondValue(), 184);
    EXPECT_EQ(pair->getValue(), 144);
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/sliders.png");
    int changes = 0;
    for (const std::string& change : tktest::changesHeard(take(), "w", 10))
        changes += change.rfind("continues pair ", 0) == 0;
    EXPECT_GT(changes, 2) << "real time: the parent hears the drags";
}

TEST_F(SliderControlsDisplayTest, AScrollBarStepsPagesAndDragsWithinItsRange) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    w->logMoves = false;
    vqScrollbar* bar =
        add<vqScrollbar>(vqRect(300, 0, 316, 200), w, 4, vqScrollbarOptions{.maximum = 99});
    bar->setPageSize(10);
    std::vector<int> seen;
    // The parent moves the bar as a scrolled panel does.
    w->changeHook = [&](vqControl&, const vqControlChange& change) {
        const vqScrollStep* step = change.get<vqScrollStep>();
        if (!step) return;
        switch (step->action) {
            case vqScrollAction::lineForward:
                bar->lineBy(1);
                break;
            case vqScrollAction::lineBack:
                bar->lineBy(-1);
                break;
            case vqScrollAction::pageForward:
                bar->pageBy(1);
                break;
            case vqScrollAction::pageBack:
                bar->pageBy(-1);
                break;
            default:
                break;
        }
        seen.push_back(bar->getValue());
    };
    settle();
    click(bar, 8, 195);
    EXPECT_EQ(bar->getValue(), 1);
    click(bar, 8, 150);
    EXPECT_EQ(bar->getValue(), 11);
    click(bar, 8, 5);
    EXPECT_EQ(bar->getValue(), 10);
    // The thumb, taken in its middle, dragged to 100 pixels further and then past the end.
    int thumb = 16 + bar->computeThumbLayout().offset + 8;
    drag(bar, 8, thumb, 0, 60);
    EXPECT_NEAR(bar->getValue(), 10 + 60 / (152.0 / 99), 1);
    drag(bar, 8, 16 + bar->computeThumbLayout().offset + 8, 0, 300);
    EXPECT_EQ(bar->getValue(), 99);
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/scroll-bar.png");
    for (int v : seen) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 99);
    }
    w->changeHook = nullptr;
}

TEST_F(SliderControlsDisplayTest, RotationAndScaleEditorsTakeDragsAndTypedValues) {
    RecWindow* w = window("w", {100, 100, 500, 300});
    w->logMoves = false;
    vqRotation* rotation =
        add<vqRotation>(vqRect(10, 10, 160, 180), w, 21,
                        vqRotationOptions{.label = "Turn", .labelWidth = 50, .withFields = true});
    vqScale* scale = add<vqScale>(
        vqRect(200, 10, 300, 90), w, 22,
        vqScaleOptions{.label = "Size", .scale = {100.0, 100.0, 100.0}, .withFields = true});
    settle();
    vqPoint c = rotation->getCentre();
    drag(rotation, c.x, c.y, 30, 10);  // the ball: X follows y, Y follows x
    EXPECT_NEAR(rotation->getX(), 10, 1);
    EXPECT_NEAR(rotation->getY(), 30, 1);
    drag(rotation, c.x + rotation->getRadius(), c.y, 20, 0);  // the rim turns Z back
    EXPECT_NEAR(rotation->getZ(), -20, 1);
    typeInto(rotation->getField(0), "45");
    EXPECT_EQ(rotation->getX(), 45);

    const vqPoint& front = scale->getCorner(0);
    drag(scale, front.x + 8, front.y, 100, 0);  // the front top edge: X by 1.5
    EXPECT_NEAR(scale->getX(), 150, 1);
    EXPECT_EQ(scale->getY(), 100);
    typeInto(scale->getField(2), "250");
    EXPECT_EQ(scale->getZ(), 250);
    // The typed values were told, as values of their own.
    Log l = take();
    const std::vector<std::string> rotationHeard = tktest::changesHeard(l, "w", 21);
    const std::vector<std::string> scaleHeard = tktest::changesHeard(l, "w", 22);
    ASSERT_FALSE(rotationHeard.empty());
    ASSERT_FALSE(scaleHeard.empty());
    EXPECT_EQ(rotationHeard.back(),
              changetext::valueText(Vector3{45, rotation->getY(), rotation->getZ()}));
    EXPECT_EQ(scaleHeard.back(), changetext::valueText(Vector3{scale->getX(), 100, 250}));
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(), screenshotFolder() +
                                                       "/display/rotation-and-scale.png");
}

}  // namespace
}  // namespace displaytest
