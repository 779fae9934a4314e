// The scroll bar: thumb layout, what a press on each part reports, the quarter-second repeat on
// the idle path, thumb drags past the ends, and setters that keep the value in its range.

#include "toolkit/controls/vq_scroll_bar.h"

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window_focus.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;
namespace Mod = platform::Mod;

constexpr int kScrollBarId = 5;
using Heard = std::vector<std::string>;

class ScrollBarTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        bar.reset();
        ControlHostTest::TearDown();
    }
    // A vertical bar 16 wide and `length` long (horizontal: the other way round).
    vqScrollbar* make(int length, int minimum, int maximum, int value, bool vertical = true) {
        bar.reset();
        vqRect r = vertical ? vqRect(10, 0, 26, length) : vqRect(10, 0, 10 + length, 16);
        bar = std::make_unique<vqScrollbar>(
            r, parent, kScrollBarId,
            vqScrollbarOptions{
                .vertical = vertical, .minimum = minimum, .maximum = maximum, .value = value});
        test::pumpUntilIdle();
        take();
        return bar.get();
    }
    // What the parent heard from the bar since the last call.
    Heard heard() { return changesHeard(take(), "parent", kScrollBarId); }
    void mouse(MouseAction action, int along, uint32_t mods = 0) {
        platform::Point p = bar->isVertical() ? platform::Point{8, along} : platform::Point{along, 8};
        test::mouse(bar->getNativeHandle(), action, p, mods);
        test::pumpUntilIdle();
    }

    std::unique_ptr<vqScrollbar> bar;
};

TEST_F(ScrollBarTest, ThumbLayoutFollowsLengthAndRange) {
    struct Case {
        int length, minimum, maximum, value;
        double scale;
        int size, offset;
        bool tooShort;
    } cases[] = {
        {200, 0, 99, 0, 152.0 / 99, 16, 0, false},     // 100 units: 16-pixel thumb
        {200, 0, 99, 50, 152.0 / 99, 16, 76, false},
        {200, 0, 2, 2, 56, 56, 112, false},             // 3 units: 56 pixels each
        {200, 10, 12, 12, 56, 56, 112, false},          // from the minimum
        {200, 5, 5, 5, 0, 16, 0, false},                // nothing computed
        {40, 0, 99, 50, -8.0 / 99, 16, -4, false},      // too short for its units
        {20, 0, 99, 50, -28.0 / 99, 16, -14, true},
    };
    for (const Case& c : cases) {
        vqScrollbar* b = make(c.length, c.minimum, c.maximum, c.value);
        vqScrollbar::ThumbLayout t = b->computeThumbLayout();
        EXPECT_DOUBLE_EQ(t.scale, c.scale) << c.length << " " << c.maximum;
        EXPECT_EQ(t.size, c.size) << c.length << " " << c.maximum;
        EXPECT_EQ(t.offset, c.offset) << c.length << " " << c.maximum;
        EXPECT_EQ(b->isTooShort(), c.tooShort) << c.length;
    }
}

TEST_F(ScrollBarTest, APressReportsThePartItHitAndTheReleaseNoClick) {
    struct Case {
        const char* what;
        int length, maximum, value, at;
        uint32_t mods;
        Heard expected;
    } cases[] = {
        {"first arrow", 200, 99, 0, 5, 0, {"scroll line back at 0"}},
        {"second arrow", 200, 99, 0, 195, 0, {"scroll line forward at 0"}},
        {"track after the thumb", 200, 99, 0, 100, 0, {"scroll page forward at 0"}},
        {"track before the thumb", 200, 99, 50, 50, 0, {"scroll page back at 50"}},
        {"the thumb: a drag that moved nothing",
         200,
         99,
         50,
         100,
         0,
         {"begins scroll position at 50", "ends scroll position at 50"}},
        {"Alt on the track jumps there", 200, 99, 0, 100, Mod::Alt, {"scroll position at 49"}},
        {"Alt on the thumb", 200, 99, 50, 100, Mod::Alt, {"scroll jump at 49"}},
        {"an empty range has no parts", 200, 0, 0, 5, 0, {}},
        {"too short: the first half", 20, 99, 50, 9, 0, {"scroll line back at 50"}},
        {"too short: the second half", 20, 99, 50, 10, 0, {"scroll line forward at 50"}},
    };
    for (const Case& c : cases) {
        test::advance(1000);  // no double click with the last case's press
        make(c.length, 0, c.maximum, c.value);
        mouse(MouseAction::LeftClick, c.at, c.mods);
        EXPECT_EQ(heard(), c.expected) << c.what;
        EXPECT_EQ(bar->getPressedPart(), vqScrollbar::kPartNone) << c.what;
    }
}

TEST_F(ScrollBarTest, AHeldPressRepeatsEveryQuarterSecondWithinTheRange) {
    struct Case {
        int at, value, page;
        std::vector<int> values;  // after the press, then after each repeat
        const char* action;
    } cases[] = {
        {195, 97, 10, {97, 98, 99, 99}, "line forward"},  // line steps stop at the maximum
        {5, 1, 10, {1, 0, 0, 0}, "line back"},
        {150, 0, 40, {0, 40, 80, 99}, "page forward"},  // page steps
        {20, 99, 40, {99, 59, 19, 0}, "page back"},
    };
    for (const Case& c : cases) {
        make(200, 0, 99, c.value)->setPageSize(c.page);
        mouse(MouseAction::LeftDown, c.at);
        auto step = [&c](int value) {
            return std::string("scroll ") + c.action + " at " + std::to_string(value);
        };
        Heard expected{step(c.values[0])};
        for (size_t i = 1; i < c.values.size(); ++i) {
            test::advance(200);
            vqRunIdlePass();  // not yet a quarter second: nothing
            test::advance(51);
            vqRunIdlePass();
            expected.push_back(step(c.values[i]));
        }
        EXPECT_EQ(heard(), expected) << c.at;
        EXPECT_EQ(bar->getValue(), c.values.back());
        mouse(MouseAction::LeftUp, c.at);
        test::advance(300);
        vqRunIdlePass();
        EXPECT_EQ(heard(), Heard{});  // released: no more steps
    }
}

TEST_F(ScrollBarTest, AParentThatStepsTheBarMovesItTwiceAtARepeat) {
    make(200, 0, 99, 10);
    parent->changeHook = [this](vqControl&, const vqControlChange& change) {
        const vqScrollStep* step = change.get<vqScrollStep>();
        if (step && step->action == vqScrollAction::lineForward) bar->lineBy(1);
    };
    mouse(MouseAction::LeftDown, 195);
    EXPECT_EQ(bar->getValue(), 11);
    test::advance(260);
    vqRunIdlePass();
    EXPECT_EQ(bar->getValue(), 13);
    mouse(MouseAction::LeftUp, 195);
    parent->changeHook = nullptr;
}

TEST_F(ScrollBarTest, DraggingTheThumbSetsTheValueAndHoldsItAtTheEnds) {
    make(200, 0, 99, 0);
    mouse(MouseAction::LeftDown, 20);  // on the thumb, 4 pixels into it
    EXPECT_EQ(heard(), Heard{"begins scroll position at 0"});
    mouse(MouseAction::Move, 100);
    EXPECT_EQ(bar->getValue(), 52);  // (100 - 4 - 16) / (152 / 99), rounded
    mouse(MouseAction::Move, 400);
    mouse(MouseAction::Move, 410);
    EXPECT_EQ(bar->getValue(), 99);
    mouse(MouseAction::Move, -100);
    EXPECT_EQ(bar->getValue(), 0);
    // Past an end every move is told again, the unclamped result differing from the value.
    EXPECT_EQ(heard(),
              (Heard{"continues scroll position at 52", "continues scroll position at 99",
                     "continues scroll position at 99", "continues scroll position at 0"}));
    mouse(MouseAction::LeftUp, -100);
    EXPECT_EQ(heard(), Heard{"ends scroll position at 0"});  // and no click
}

TEST_F(ScrollBarTest, SettersKeepTheValueInItsRangeAndDoNotRedraw) {
    vqScrollbar* b = make(200, 0, 99, 500);
    EXPECT_EQ(b->getValue(), 99);  // clamped at construction
    EXPECT_EQ(b->getPageSize(), 1);
    EXPECT_TRUE(b->isScrollBar());
    struct Case {
        const char* what;
        void (*change)(vqScrollbar*);
        int minimum, maximum, value;
    } cases[] = {
        {"value above", [](vqScrollbar* s) { s->setValue(120); }, 0, 99, 99},
        {"value below", [](vqScrollbar* s) { s->setValue(-3); }, 0, 99, 0},
        {"narrower range", [](vqScrollbar* s) { s->setRangeAndValue(10, 20, 5); }, 10, 20, 10},
        {"maximum below the value", [](vqScrollbar* s) { s->setMaximum(15); }, 10, 15, 10},
        {"lines", [](vqScrollbar* s) { s->lineBy(3); }, 10, 15, 13},
        {"pages", [](vqScrollbar* s) { s->setPageSize(4), s->pageBy(-2); }, 10, 15, 10},
        {"a page too large to add",
         [](vqScrollbar* s) { s->setPageSize(INT_MAX), s->pageBy(3); }, 10, 15, 15},
        {"lines past the int range", [](vqScrollbar* s) { s->lineBy(INT_MIN); }, 10, 15, 10},
        {"a range given backwards keeps the minimum",
         [](vqScrollbar* s) { s->setRange(20, 10); }, 20, 10, 20},
    };
    for (const Case& c : cases) {
        b->setNeedsRedraw(false);
        c.change(b);
        EXPECT_EQ(b->getMinimum(), c.minimum) << c.what;
        EXPECT_EQ(b->getMaximum(), c.maximum) << c.what;
        EXPECT_EQ(b->getValue(), c.value) << c.what;
        EXPECT_FALSE(b->needsRedraw()) << c.what;
    }
    take();
    b->notifyValue();
    EXPECT_EQ(heard(), Heard{"scroll position at 20"});
}

TEST_F(ScrollBarTest, DrawingMarksABarTooShortForItsThumb) {
    struct Case {
        int length, maximum;
        bool vertical, tooShort;
    } cases[] = {
        {20, 99, true, true}, {20, 99, false, true}, {31, 5, false, true},
        {32, 5, true, false}, {200, 0, true, false},  // an empty range computes nothing
        {40, 99, false, false},
    };
    for (const Case& c : cases) {
        vqScrollbar* b = make(c.length, 0, c.maximum, c.maximum / 2, c.vertical);
        b->redrawMarked(true);
        EXPECT_EQ(b->isTooShort(), c.tooShort) << c.length << (c.vertical ? " tall" : " wide");
        // Pressed, each part draws its own look.
        mouse(MouseAction::LeftDown, 2);
        b->redrawMarked(true);
        mouse(MouseAction::LeftUp, 2);
        test::advance(1000);
    }
}

}  // namespace
}  // namespace tktest
