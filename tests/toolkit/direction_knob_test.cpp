// The direction knob: what a press grabs, how drags turn the values (whole turns, snapping, both
// values together), what the parent hears as real time, Shift and the release point say, typed
// values and the Tab walk through the fields, the drawn pointers and arc, and bad input.

#include "toolkit/controls/vq_direction_knob.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;
namespace Key = platform::Key;
namespace Mod = platform::Mod;

constexpr int kKnobId = 21;
// 285 × 200: a label column of 85 and a dial of radius 100 centred at (185, 100).
constexpr int kKnobCx = 185;
constexpr int kKnobCy = 100;
constexpr int kKnobR = 100;
constexpr double kPi = 3.14159265358979323846;

// The point at `reach` from the centre in a direction (degrees clockwise from up). The tests use
// the quarter and eighth turns, whose points give their angle exactly.
vqPoint knobPoint(double degrees, double reach = 80) {
    double rad = degrees * kPi / 180;
    return vqPoint(kKnobCx + int(std::lround(reach * std::sin(rad))),
                   kKnobCy - int(std::lround(reach * std::cos(rad))));
}

class DirectionKnobTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        knob.reset();
        test::setKeyState(Key::Shift, false);
        ControlHostTest::TearDown();
    }
    vqDirectionKnob* make(double v1, double v2, bool two, bool fields = true,
                          vqRect r = vqRect(10, 10, 295, 210)) {
        knob.reset();
        knob = std::make_unique<vqDirectionKnob>(r, parent, kKnobId,
                                                 vqDirectionKnobOptions{.label = "Light",
                                                                        .value1 = v1,
                                                                        .value2 = v2,
                                                                        .twoValues = two,
                                                                        .showEditFields = fields});
        test::pumpUntilIdle();
        take();
        return knob.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kKnobId); }
    void at(MouseAction action, vqPoint p, uint32_t mods = 0) {
        test::mouse(knob->getNativeHandle(), action, {p.x, p.y}, mods);
        test::pumpUntilIdle();
    }
    // Presses at the first direction, moves through the others and releases at the last.
    void drag(std::vector<double> path, uint32_t mods = 0) {
        test::advance(1000);  // no double click with the last press
        at(MouseAction::LeftDown, knobPoint(path.front()), mods);
        for (size_t i = 1; i < path.size(); ++i)
            at(MouseAction::Move, knobPoint(path[i]), mods);
        at(MouseAction::LeftUp, knobPoint(path.back()), mods);
    }
    std::string fieldText(vqEditField* field) {
        char text[vqEditField::kReadLimit] = {};
        field->getText(text);
        return text;
    }
    int64_t pixelAt(vqPoint p) {
        std::optional<platform::Rgb> c = platform::windowPixel(knob->getNativeHandle(), {p.x, p.y});
        return c ? int64_t(c->r << 16 | c->g << 8 | c->b) : -1;
    }
    void paint() {
        test::pumpUntilIdle();
        parent->redrawMarked(true);
        test::pumpUntilIdle();
    }

    std::unique_ptr<vqDirectionKnob> knob;
};

TEST_F(DirectionKnobTest, APressGrabsAPointerOrMovesTheNearerValueThere) {
    struct Case {
        const char* what;
        bool two;
        double v1, v2, press;
        int mode;
        double offset, after1, after2;
    } cases[] = {
        {"one value jumps to a press at the right", false, 0, 0, 90, 1, 0, 90, 0},
        {"the shorter way round, backwards", false, 0, 0, 225, 1, 0, -135, 0},
        {"near its pointer: grabbed where taken", false, 30, 0, 45, 1, 15, 30, 0},
        {"value 2 grabbed across the seam", true, 100, 350, 0, 2, 10, 100, 350},
        {"value 1 wins when both are near", true, 10, 350, 0, 1, -10, 10, 350},
        {"on the arc between them: both", true, 30, 120, 90, 3, 60, 30, 120},
        {"the arc runs from the lower value", true, 120, 30, 90, 3, -30, 120, 30},
        {"off the arc, value 2 nearer", true, 30, 120, 225, 2, 0, 30, 225},
        {"off the arc, value 1 nearer", true, 30, 120, 315, 1, 0, -45, 120},
        {"more than a turn apart: both, anywhere", true, 0, 400, 180, 3, 180, 0, 400},
    };
    for (const Case& c : cases) {
        make(c.v1, c.v2, c.two);
        at(MouseAction::LeftDown, knobPoint(c.press));
        EXPECT_EQ(knob->getDragMode(), c.mode) << c.what;
        EXPECT_DOUBLE_EQ(knob->getGrabOffset(), c.offset) << c.what;
        EXPECT_DOUBLE_EQ(knob->getValue1(), c.after1) << c.what;
        EXPECT_DOUBLE_EQ(knob->getValue2(), c.after2) << c.what;
        at(MouseAction::LeftUp, knobPoint(c.press));
        EXPECT_EQ(knob->getDragMode(), 0) << c.what;
    }
}

TEST_F(DirectionKnobTest, DraggingAccumulatesTurnsSnapsAndCarriesBothValues) {
    make(0, 0, false);
    EXPECT_EQ(knob->getCentre().x, kKnobCx);
    EXPECT_EQ(knob->getRadius(), kKnobR);
    const std::vector<double> turn = {90, 135, 180, 225, 270, 315, 0, 45, 90};
    drag(turn);
    EXPECT_EQ(knob->getValue1(), 450);
    drag(turn);
    EXPECT_EQ(knob->getValue1(), 810);
    EXPECT_EQ(fieldText(knob->getFirstField()), "810");

    // A little short of straight down: held at 180 unless Shift is held.
    const vqPoint nearDown(kKnobCx + 10, kKnobCy + 80);
    const double nearDownAngle = 180 - std::atan2(10.0, 80.0) * 180 / kPi;
    for (uint32_t mods : {0u, uint32_t(Mod::Shift)}) {
        make(0, 0, false);
        at(MouseAction::LeftDown, knobPoint(0), mods);
        at(MouseAction::Move, knobPoint(90), mods);
        at(MouseAction::Move, nearDown, mods);
        at(MouseAction::LeftUp, nearDown, mods);
        EXPECT_NEAR(knob->getValue1(), mods ? nearDownAngle : 180, 1e-9) << mods;
    }

    // Both values follow a drag on the arc by the same turn.
    make(30, 120, true);
    drag({90, 135});
    EXPECT_EQ(knob->getValue1(), 75);
    EXPECT_EQ(knob->getValue2(), 165);
    // Value 2 alone, grabbed 10 degrees past its pointer.
    make(100, 350, true);
    drag({0, 45});
    EXPECT_EQ(knob->getValue1(), 100);
    EXPECT_EQ(knob->getValue2(), 395);
}

TEST_F(DirectionKnobTest, TheParentHearsTheDragAsRealTimeShiftAndTheReleaseSay) {
    struct Case {
        const char* what;
        bool realtime;
        uint32_t mods;
        bool releaseOutside;
        bool eachMove;  // the parent hears every move between the beginning and the end
    } cases[] = {
        {"real time off: the beginning and the end", false, 0, false, false},
        {"real time off, Shift: every move", false, Mod::Shift, false, true},
        {"real time on: every move", true, 0, false, true},
        {"real time on, Shift: the beginning and the end", true, Mod::Shift, false, false},
        {"a drag ended outside: ended all the same", false, 0, true, false},
    };
    for (const Case& c : cases) {
        shell.realtime = c.realtime;
        make(0, 0, false);
        test::setKeyState(Key::Shift, c.mods != 0);
        at(MouseAction::LeftDown, knobPoint(0), c.mods);
        at(MouseAction::Move, knobPoint(45), c.mods);
        at(MouseAction::Move, knobPoint(90), c.mods);
        vqPoint end = c.releaseOutside ? vqPoint(-20, -20) : knobPoint(90);
        if (c.releaseOutside) at(MouseAction::Move, end, c.mods);
        at(MouseAction::LeftUp, end, c.mods);
        test::setKeyState(Key::Shift, false);
        std::vector<std::string> heard = {"begins double 0"};
        if (c.eachMove) {
            heard.push_back("continues double 45");
            heard.push_back("continues double 90");
        }
        heard.push_back("ends double " + changetext::number(knob->getValue1()));
        EXPECT_EQ(notified(), heard) << c.what;
    }
}

TEST_F(DirectionKnobTest, TypedValuesAreTakenAndTabWalksTheFields) {
    make(10, 20, true);
    vqEditField* first = knob->getFirstField();
    vqEditField* second = knob->getSecondField();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    vqRect r;
    first->getRect(r);
    EXPECT_EQ(r, vqRect(10, 20, 40, 36));
    second->getRect(r);
    EXPECT_EQ(r, vqRect(45, 20, 75, 36));
    EXPECT_TRUE(first->isDigitsOnly());
    EXPECT_EQ(first->getWindowId(), kKnobId);
    EXPECT_EQ(fieldText(first), "10");
    EXPECT_TRUE(knob->takeTabFocus());
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(knob->takeTabFocus());
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(knob->takeTabFocus());
    EXPECT_TRUE(knob->takeBackTabFocus());
    EXPECT_TRUE(first->hasFocus());
    EXPECT_FALSE(knob->takeBackTabFocus());

    // Tab typed in a field moves on to the other one, round in either direction.
    struct Step {
        vqEditField* from;
        bool shift;
        vqEditField* to;
    } steps[] = {{first, false, second}, {second, false, first}, {first, true, second},
                 {second, true, first}};
    for (const Step& s : steps) {
        s.from->setFocus(0);
        vqControlChange tab{vqTabOut{s.shift}, vqChangePhase::single, kKnobId};
        EXPECT_TRUE(knob->onControlChange(*s.from, tab));
        EXPECT_TRUE(s.to->hasFocus()) << (s.from == first) << s.shift;
    }
    EXPECT_TRUE(notified().empty());  // the knob walks its fields itself

    auto type = [&](vqEditField* field, const char* text) {
        field->setText(text);
        field->notifyEdited();
        test::pumpUntilIdle();
    };
    type(first, "-45");
    EXPECT_EQ(knob->getValue1(), -45);
    EXPECT_EQ(notified(), (std::vector<std::string>{"pair -45 20"}));
    type(second, "abc");
    EXPECT_EQ(knob->getValue2(), 20);  // not a number: kept
    EXPECT_EQ(notified(), (std::vector<std::string>{"pair -45 20"}));
}

TEST_F(DirectionKnobTest, TheFieldsFollowTheNumberOfValues) {
    make(12.7, -33.9, true);
    EXPECT_EQ(fieldText(knob->getSecondField()), "-33");
    knob->setTwoValues(false);
    EXPECT_FALSE(knob->hasTwoValues());
    EXPECT_EQ(knob->getSecondField(), nullptr);
    ASSERT_NE(knob->getFirstField(), nullptr);
    EXPECT_EQ(fieldText(knob->getFirstField()), "12");
    knob->setTwoValues(true);
    ASSERT_NE(knob->getSecondField(), nullptr);
    EXPECT_EQ(fieldText(knob->getSecondField()), "-33");
    EXPECT_TRUE(knob->takeBackTabFocus());
    EXPECT_TRUE(knob->getSecondField()->hasFocus());
    EXPECT_TRUE(knob->takeBackTabFocus());
    EXPECT_TRUE(knob->getFirstField()->hasFocus());
    EXPECT_FALSE(knob->takeBackTabFocus());

    // Without fields the number of values changes no window.
    make(0, 0, false, false);
    knob->setTwoValues(true);
    EXPECT_EQ(knob->getFirstField(), nullptr);
    EXPECT_EQ(knob->getSecondField(), nullptr);
    EXPECT_FALSE(knob->takeTabFocus());
}

TEST_F(DirectionKnobTest, PointersAndTheArcAreDrawnWhereTheValuesPoint) {
    const int64_t green = 45 << 16 | 164 << 8 | 0;
    const int64_t red = 205 << 16 | 0 << 8 | 0;
    const int64_t blue = 45 << 16 | 98 << 8 | 232;
    make(90, 180, true);
    EXPECT_GT(knob->getDialPicture()->getWidth(), 0);
    EXPECT_EQ(knob->getDialPicture()->getWidth(), 32);
    paint();
    EXPECT_EQ(pixelAt(knobPoint(90, 60)), green);
    EXPECT_EQ(pixelAt(knobPoint(180, 60)), red);
    EXPECT_EQ(pixelAt(knobPoint(135, kKnobR - 3)), blue);  // on the arc, clockwise from 90
    EXPECT_NE(pixelAt(knobPoint(315, kKnobR - 3)), blue);
    EXPECT_NE(pixelAt(knobPoint(0, 60)), green);

    // A typed -45 points at 315.
    knob->getFirstField()->setText("-45");
    knob->getFirstField()->notifyEdited();
    paint();
    EXPECT_EQ(notified(), (std::vector<std::string>{"pair -45 180"}));
    EXPECT_EQ(pixelAt(knobPoint(315, 60)), green);
    EXPECT_NE(pixelAt(knobPoint(90, 60)), green);

    // Disabled: only the disabled dial, and a press changes nothing.
    knob->disable();
    paint();
    EXPECT_NE(pixelAt(knobPoint(315, 60)), green);
    at(MouseAction::LeftDown, knobPoint(90));
    at(MouseAction::LeftUp, knobPoint(90));
    EXPECT_EQ(knob->getValue1(), -45);
    EXPECT_TRUE(notified().empty());
}

TEST_F(DirectionKnobTest, BadValuesAndDegenerateDialsAreHarmless) {
    make(std::nan(""), INFINITY, true);
    EXPECT_EQ(knob->getValue1(), 0);
    EXPECT_EQ(knob->getValue2(), 0);
    knob->setValue1(std::nan(""));
    knob->setValue2(-INFINITY);
    EXPECT_EQ(knob->getValue1(), 0);
    EXPECT_EQ(knob->getValue2(), 0);
    knob->getFirstField()->setText("nan");
    knob->getFirstField()->notifyEdited();
    EXPECT_EQ(knob->getValue1(), 0);

    // A press on the centre has no direction: it counts as 90 degrees.
    make(0, 0, false);
    at(MouseAction::LeftDown, vqPoint(kKnobCx, kKnobCy));
    EXPECT_EQ(knob->getValue1(), 90);
    at(MouseAction::LeftUp, vqPoint(kKnobCx, kKnobCy));

    // Values of many turns keep their direction.
    knob->setValue1(360e9 + 90);
    paint();
    EXPECT_EQ(pixelAt(knobPoint(90, 60)), 45 << 16 | 164 << 8);

    // No room for a dial: a radius of 0, pressed and drawn without harm.
    for (vqRect r : {vqRect(10, 10, 60, 50), vqRect(10, 10, 10, 10)}) {
        make(10, 20, true, true, r);
        EXPECT_EQ(knob->getRadius(), 0);
        at(MouseAction::LeftDown, vqPoint(1, 1));
        at(MouseAction::Move, vqPoint(3, 4));
        at(MouseAction::LeftUp, vqPoint(3, 4));
        paint();
        EXPECT_TRUE(std::isfinite(knob->getValue1()));
    }
}

}  // namespace
}  // namespace tktest
