// The menu slider and the thin sliders it is made of: layout of the parts, what the parent hears
// of each part, and dragging a slider's handle.

#include "toolkit/controls/vq_menu_slider.h"

#include "platform/ui/test_menu.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

class MenuSliderTest : public ControlHostTest {
  protected:
    void TearDown() override {
        owned.clear();
        ControlHostTest::TearDown();
    }
    vqMenuSlider* make(bool top, bool bottom) {
        owned.push_back(
            std::make_unique<vqMenuSlider>(vqRect(20, 20, 140, 60), parent, 9,
                                           vqMenuSliderOptions{.minimum = 0.0,
                                                               .maximum = 100.0,
                                                               .value = 50.0,
                                                               .topSlider = top,
                                                               .bottomSlider = bottom}));
        vqMenuSlider* s = owned.back().get();
        s->getMenu()->addItem("Linear", 1);
        s->getMenu()->addItem("Smooth", 2);
        test::pumpUntilIdle();
        take();
        return s;
    }
    // What the parent heard since the last call.
    std::vector<std::string> notified() { return changesHeard(take(), "parent", 9); }
    static platform::Rect placeOf(vqWindow* w) {
        return platform::windowRect(w->getNativeHandle());
    }

    std::vector<std::unique_ptr<vqMenuSlider>> owned;
};

TEST_F(MenuSliderTest, ThePartsAndWhereTheyLie) {
    vqMenuSlider* plain = make(false, false);
    EXPECT_EQ(plain->getSlider1(), nullptr);
    EXPECT_EQ(plain->getSlider3(), nullptr);
    ASSERT_NE(plain->getMenu(), nullptr);
    platform::Rect own = placeOf(plain);
    // Alone, the menu starts at the top, 3 pixels in from each side, 17 high.
    EXPECT_EQ(placeOf(plain->getMenu()),
              (platform::Rect{own.left + 3, own.top, own.right - 3, own.top + 17}));
    EXPECT_EQ(plain->getValue(true), 0.0);
    EXPECT_EQ(plain->getValue(false), 0.0);
    plain->setValue(3.0, true);  // no slider: only a redraw
    plain->setMinimum(10.0);
    EXPECT_EQ(plain->getValue(true), 0.0);

    vqMenuSlider* both = make(true, true);
    own = placeOf(both);
    ASSERT_NE(both->getSlider1(), nullptr);
    ASSERT_NE(both->getSlider3(), nullptr);
    EXPECT_EQ(placeOf(both->getSlider1()), (platform::Rect{own.left, own.top, own.right, own.top + 7}));
    EXPECT_EQ(placeOf(both->getMenu()).top, own.top + 7);
    EXPECT_EQ(placeOf(both->getSlider3()),
              (platform::Rect{own.left, own.top + 24, own.right, own.top + 31}));
    EXPECT_FALSE(both->getSlider1()->getShowScale());
    EXPECT_TRUE(both->getSlider3()->getShowScale());

    both->setValue(25.0, true);
    both->setValue(75.0, false);
    EXPECT_EQ(both->getValue(true), 25.0);
    EXPECT_EQ(both->getValue(false), 75.0);
    // A narrower range brings the values inside it.
    both->setMinimum(30.0);
    both->setMaximum(60.0);
    EXPECT_EQ(both->getValue(true), 30.0);
    EXPECT_EQ(both->getValue(false), 60.0);
}

TEST_F(MenuSliderTest, AChoiceFromTheMenuIsToldAsTheMenu) {
    vqMenuSlider* s = make(true, false);
    test::respondToPopup([](const test::PopupRequest&) { return 2; });
    test::mouse(s->getMenu()->getNativeHandle(), MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 5001: choice 1 of value 2"}));
    EXPECT_EQ(s->getMenu()->getSelectedValue(nullptr), 2);
    EXPECT_EQ(test::pendingPopupResponders(), 0);
}

TEST_F(MenuSliderTest, DraggingASliderIsToldAsThatPartsDrag) {
    vqMenuSlider* s = make(true, true);
    vqSlider* top = s->getSlider1();
    platform::Win* w = top->getNativeHandle();
    // A thin slider's track runs from 6 pixels in at each end: 6 to 114 of its 120.
    EXPECT_EQ(top->getTrackLeft(), 6);
    EXPECT_EQ(top->getTrackRight(), 114);
    EXPECT_EQ(top->positionFromValue(), 60);

    // Taken at the handle and dragged a quarter of the track to the right.
    test::mouse(w, MouseAction::LeftDown, {60, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(notified(), (std::vector<std::string>{"begins part 5000: double 50"}));
    EXPECT_EQ(top->getValue(), 50.0);  // a press on the handle moves nothing
    test::mouse(w, MouseAction::Move, {87, 3});
    test::mouse(w, MouseAction::LeftUp, {87, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(top->getValue(), 75.0);
    EXPECT_EQ(s->getValue(true), 75.0);
    // Real time: the move is told at once, the release ends the drag.
    EXPECT_EQ(notified(), (std::vector<std::string>{"continues part 5000: double 75",
                                                    "ends part 5000: double 75"}));

    // Pressed beside the handle, the handle jumps there; the drag stays on the track.
    test::mouse(s->getSlider3()->getNativeHandle(), MouseAction::LeftDown, {6, 3});
    test::mouse(s->getSlider3()->getNativeHandle(), MouseAction::Move, {-40, 3});
    test::mouse(s->getSlider3()->getNativeHandle(), MouseAction::LeftUp, {-40, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(s->getValue(false), 0.0);
    EXPECT_EQ(notified(), (std::vector<std::string>{"begins part 5002: double 50",
                                                    "continues part 5002: double 0",
                                                    "ends part 5002: double 0"}));

    // Without real time the change is told once, at the release.
    shell.realtime = false;
    test::mouse(w, MouseAction::LeftDown, {87, 3});
    test::mouse(w, MouseAction::Move, {33, 3});
    test::mouse(w, MouseAction::Move, {6, 3});
    test::mouse(w, MouseAction::LeftUp, {6, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(top->getValue(), 0.0);
    EXPECT_EQ(notified(), (std::vector<std::string>{"begins part 5000: double 75",
                                                    "ends part 5000: double 0"}));

    // A disabled slider takes no drag.
    top->disable();
    test::mouse(w, MouseAction::LeftDown, {60, 3});
    test::mouse(w, MouseAction::Move, {100, 3});
    test::mouse(w, MouseAction::LeftUp, {100, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(top->getValue(), 0.0);
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuSliderTest, ASliderOfItsOwn) {
    vqSlider slider(vqRect(10, 100, 210, 130), parent, 4,
                    {.label = "Size", .minimum = 0.0, .maximum = 10.0, .value = 2.0});
    test::pumpUntilIdle();
    // The label takes its text's width and 10 more; the handle lies under the track.
    EXPECT_GT(slider.getTrackLeft(), 10);
    EXPECT_EQ(slider.getTrackRight(), 190);
    EXPECT_EQ(slider.getTrackY(), 22);
    EXPECT_EQ(slider.getHandleTop(), 27);
    slider.setSnapValue(5);
    int left = slider.getTrackLeft();
    double perPixel = 10.0 / slider.getTrackLength();
    EXPECT_EQ(slider.valueAt(left + int(4.0 / perPixel)), 5.0);  // within 3 of the snap value
    EXPECT_NEAR(slider.valueAt(left + int(1.0 / perPixel)), 1.0, perPixel);
    // Values beyond the range are kept, and drawn at the track's ends.
    slider.setValueRaw(-5.0);
    EXPECT_EQ(slider.getValue(), -5.0);
    EXPECT_EQ(slider.positionFromValue(), left);
    slider.setValueRaw(50.0);
    EXPECT_EQ(slider.positionFromValue(), 190);
    // An empty range leaves the handle at the left end.
    slider.setMaximum(0.0);
    slider.setMinimum(0.0);
    EXPECT_EQ(slider.positionFromValue(), left);
    EXPECT_EQ(slider.valueAt(150), 0.0);
}

}  // namespace
}  // namespace tktest
