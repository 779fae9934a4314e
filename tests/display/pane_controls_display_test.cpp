// A collapsible pane holding a direction knob on an X display, driven by xdotool as a user drives
// them: the knob dragged round and a value typed into its field, the twirl clicked to close the
// pane and again to open it, with what the pane's parent hears of each.

#include "display_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "app/panes/vq_twirly_pane.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

constexpr int kShownPaneId = 1;
constexpr int kShownKnobId = 31;

class PaneControlsDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        pane.reset();
        freePictureCache();  // the twirls' pictures
        DisplayTest::TearDown();
    }
    // xdotool's arguments to put the pointer on a point of a window's client area.
    static std::vector<std::string> pointerOn(vqWindow* w, vqPoint p) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {p.x, p.y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // A press, a move through each point and the release at the last; the double-click time is
    // waited out first, so that no press counts as the second of a double click.
    void dragThrough(vqWindow* w, const std::vector<vqPoint>& path) {
        user({"sleep", "0.6"});
        user(pointerOn(w, path.front()));
        user({"mousedown", "1"});
        for (const vqPoint& p : path)
            user(pointerOn(w, p));
        user({"mouseup", "1"});
    }
    void clickOn(vqWindow* w, vqPoint p) { dragThrough(w, {p}); }
    // The changes the window heard from id, in order.
    std::vector<std::string> heard(const std::string& tag, int id) {
        return tktest::changesHeard(take(), tag, id);
    }

    std::unique_ptr<vqTwirlyPane> pane;
};

TEST_F(PaneControlsDisplayTest, AKnobTurnsAndTakesTypedValuesAndTheTwirlClosesAndOpensThePane) {
    RecWindow* w = window("w", {100, 100, 420, 300});
    w->logMoves = false;
    w->logOther = false;
    pane = std::make_unique<vqTwirlyPane>(
        vqRect(10, 10, 300, 150), w, kShownPaneId,
        vqTwirlyPaneOptions{.title = "Light", .open = true, .boxedTitleHeight = 45});
    vqDirectionKnob* knob = pane->addDirectionKnob(5, 10, kShownKnobId, "Angle", 0, 0, false);
    pane->show();
    settle();
    take();

    // A press right of the centre sets 90; dragged on round to straight down, 180.
    const vqPoint c = knob->getCentre();
    const int r = knob->getRadius() - 4;
    dragThrough(knob, {{c.x + r, c.y}, {c.x + r, c.y + r}, {c.x, c.y + r}});
    EXPECT_EQ(knob->getValue1(), 180);
    std::vector<std::string> knobHeard = heard("w", kShownKnobId);
    ASSERT_FALSE(knobHeard.empty());
    EXPECT_EQ(knobHeard.front(), "begins double 0");
    EXPECT_EQ(knobHeard.back(), "ends double 180");

    // Typed over the field and committed with Return.
    vqEditField* field = knob->getFirstField();
    ASSERT_NE(field, nullptr);
    clickOn(field, {5, 8});
    ASSERT_TRUE(field->hasFocus());
    // (A digits-only field drops Ctrl+A's character, so the text is cleared from its end.)
    user({"key", "End", "BackSpace", "BackSpace", "BackSpace"});
    user({"key", "minus", "4", "5"});  // (xdotool type would take "-45" for an option)
    user({"key", "Return"});
    EXPECT_EQ(knob->getValue1(), -45);

    // The twirl closes the pane to its title row and opens it again; the parent hears each.
    vqPictureButton* twirl = pane->getTwirl();
    clickOn(twirl, {5, 5});
    EXPECT_FALSE(pane->isOpen());
    vqRect r1;
    pane->getRect(r1);
    EXPECT_EQ(r1.height(), vqTwirlyPane::kPlainTitleHeight);
    EXPECT_EQ(heard("w", kShownPaneId), (std::vector<std::string>{"bool false"}));
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/pane-closed.png");
    clickOn(twirl, {5, 5});
    EXPECT_TRUE(pane->isOpen());
    pane->getRect(r1);
    EXPECT_EQ(r1.height(), 140);
    EXPECT_EQ(heard("w", kShownPaneId), (std::vector<std::string>{"bool true"}));
    w->redrawMarked(true);
    settle();
    platform::test::snapshot(w->getNativeHandle(),
                             screenshotFolder() + "/display/pane-open.png");
}

}  // namespace
}  // namespace displaytest
