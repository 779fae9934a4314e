// The numeric slider: its value-to-pixel mappings (linear, backwards, knee), dragging one and
// two handles with their pairing rules, what the parent hears and when, typed values, the field
// texts and the arrow keys.

#include "toolkit/controls/vq_slider.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/key.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;
namespace Key = platform::Key;
namespace Mod = platform::Mod;

constexpr int kSliderId = 7;
// A slider 200 × 30 without a name: its track runs from 6 to 190 (184 pixels) at y 22, so a
// range of 0..184 is one unit a pixel and a value v lies at pixel 6 + v.
constexpr int kLeft = 6;
constexpr int kRight = 190;
constexpr int kHandleY = 25;

struct Options {
    double minimum = 0, maximum = 184, value = 0;
    int decimals = 0;
    bool fields = false;
    bool knee = false;
    double kneeValue = 0;
    bool isDouble = false;
    bool mayCross = false;
    double second = 0;
    bool grip = false;
    int labelStyle = 0;
};

class SliderTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        sliders.clear();
        ControlHostTest::TearDown();
    }
    // A new slider in place of the last one (the pointer would reach the one made first).
    vqSlider* make(const Options& o, const char* name = "") {
        sliders.clear();
        sliders.push_back(std::make_unique<vqSlider>(vqRect(10, 10, 210, 40), parent, kSliderId,
                                                     vqSliderOptions{.label = name,
                                                                     .minimum = o.minimum,
                                                                     .maximum = o.maximum,
                                                                     .value = o.value,
                                                                     .decimals = o.decimals,
                                                                     .labelStyle = o.labelStyle,
                                                                     .withFields = o.fields,
                                                                     .kneeScale = o.knee,
                                                                     .knee = o.kneeValue,
                                                                     .doubleSlider = o.isDouble,
                                                                     .handlesMayCross = o.mayCross,
                                                                     .secondValue = o.second,
                                                                     .spanGrip = o.grip}));
        test::pumpUntilIdle();
        take();
        return sliders.back().get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kSliderId); }
    static void drag(vqSlider* s, int from, int to, uint32_t mods = 0) {
        platform::Win* w = s->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {from, kHandleY}, mods);
        test::mouse(w, MouseAction::Move, {to, kHandleY}, mods);
        test::mouse(w, MouseAction::LeftUp, {to, kHandleY}, mods);
        test::pumpUntilIdle();
    }
    // The field reports its text, as it does after Return.
    static void typeInto(vqEditField* field, const char* text) {
        field->setText(text);
        field->notifyEdited();
        test::pumpUntilIdle();
    }

    std::vector<std::unique_ptr<vqSlider>> sliders;
};

TEST_F(SliderTest, LinearMappingKeepsHandlesOnTheTrackForAnyRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double minimum, maximum, value;
        int pixel;
    } cases[] = {
        {0, 184, 0, kLeft},     {0, 184, 92, 98},      {0, 184, 184, kRight},
        {0, 184, -50, kLeft},   {0, 184, 500, kRight}, {0, 184, 91.9, 97},  // truncated
        {100, 0, 100, kLeft},   {100, 0, 50, 98},      {100, 0, 0, kRight},  // backwards
        {5, 5, 5, kLeft},       {0, 184, nan, kLeft},                        // degenerate
    };
    vqSlider* s = make({});
    EXPECT_EQ(s->getTrackLeft(), kLeft);
    EXPECT_EQ(s->getTrackRight(), kRight);
    for (const Case& c : cases) {
        s->setRange(c.minimum, c.maximum, 0);
        s->setValueRaw(c.value);
        EXPECT_EQ(s->positionFromValue(true), c.pixel)
            << c.minimum << ".." << c.maximum << " value " << c.value;
    }
    // Pixel to value, the inverse; an empty range answers its one value.
    struct Back {
        double minimum, maximum;
        int pixel;
        double value;
    } backs[] = {{0, 184, 98, 92}, {0, 184, 0, -6}, {100, 0, 98, 50}, {5, 5, 150, 5}};
    for (const Back& b : backs) {
        s->setRange(b.minimum, b.maximum, 0);
        EXPECT_DOUBLE_EQ(s->valueAt(b.pixel), b.value) << "pixel " << b.pixel;
    }
}

TEST_F(SliderTest, KneeScaleGivesTheLowValuesTheLeftHalf) {
    // 0..100 with the default knee 10: p = √10 for the upper half.
    vqSlider* s = make({.maximum = 100, .knee = true});
    EXPECT_DOUBLE_EQ(s->getKneeValue(), 10.0);
    struct Case {
        double value;
        int pixel;
    } cases[] = {{-3, kLeft}, {0, kLeft}, {5, 52}, {10, 94}, {50, 153}, {100, kRight}};
    for (const Case& c : cases) {
        s->setValueRaw(c.value);
        EXPECT_EQ(s->positionFromValue(true), c.pixel) << c.value;
    }
    struct Back {
        int pixel;
        double value;
    } backs[] = {{kLeft, 0}, {52, 5}, {98, 11.170164519825136}, {150, 46.063685801982444},
                 {kRight, 100}};
    for (const Back& b : backs)
        EXPECT_NEAR(s->valueAt(b.pixel), b.value, 1e-9) << b.pixel;

    // The curve keeps the range it was made with.
    s->setRange(0, 50, 0);
    ASSERT_NE(s->getKneeCurve(), nullptr);
    EXPECT_EQ(s->getKneeCurve()->outRange, 100.0);
    // Off keeps the curve but maps linearly.
    s->setKneeScale(false, 0);
    EXPECT_NE(s->getKneeCurve(), nullptr);
    s->setValueRaw(25);
    EXPECT_EQ(s->positionFromValue(true), kLeft + 92);

    // A knee at the minimum has no lower half: the mapping stays linear instead of dividing by 0.
    vqSlider* flat = make({.minimum = 5, .maximum = 189, .value = 97});
    flat->setKneeScale(true, 5);
    EXPECT_EQ(flat->positionFromValue(true), 98);
    EXPECT_DOUBLE_EQ(flat->valueAt(98), 97);
}

TEST_F(SliderTest, KneeSliderBelowOneJumpsToItsEndPastTheMiddle) {
    vqSlider* s = make({.maximum = 0.5, .value = 0.01, .knee = true});
    EXPECT_EQ(s->valueAt(150), 1.0);
    drag(s, kLeft + 100, 150);
    EXPECT_EQ(s->getValue(), 0.5);  // 1.0 clamped to the maximum
    EXPECT_EQ(s->positionFromValue(true), kRight);
}

TEST_F(SliderTest, DraggingMovesHandlesByThePairingRules) {
    struct Case {
        const char* what;
        Options options;
        double span;
        int from, to;
        double value, second;
    } cases[] = {
        {"single: beside the handle jumps to the pointer", {.value = 20}, 0, 100, 100, 94, 0},
        {"single: held beyond the end stops there", {.value = 20}, 0, 26, 400, 184, 0},
        {"first stops at the second", {.value = 20, .isDouble = true, .second = 60}, 0, 26, 150,
         60, 60},
        {"second stops at the first",
         {.value = 20, .isDouble = true, .second = 60},
         0, 66, 10, 20, 20},
        {"crossing allowed", {.value = 20, .isDouble = true, .mayCross = true, .second = 60}, 0,
         26, 150, 144, 60},
        {"the span pulls the first along",  // the span alone moves the second to 50
         {.value = 20, .isDouble = true, .second = 60},
         30, 56, 150, 114, 144},
        {"the span pulls the second along",
         {.value = 100, .isDouble = true, .second = 120},
         10, 106, 66, 60, 70},
        {"stacked at the minimum: a press anywhere takes the second",
         {.isDouble = true},
         0, 100, 150, 0, 50},
        {"neither handle nor grip: nothing", {.value = 20, .isDouble = true, .second = 60}, 0,
         120, 160, 20, 60},
        {"the grip drags both", {.value = 40, .isDouble = true, .second = 80, .grip = true}, 0,
         66, 116, 90, 130},
        {"the grip stops at the end keeping the distance",
         {.value = 40, .isDouble = true, .second = 80, .grip = true},
         0, 66, 300, 144, 184},
        {"the grip stops at the start",
         {.value = 40, .isDouble = true, .second = 80, .grip = true},
         0, 66, 0, 0, 40},
    };
    for (const Case& c : cases) {
        vqSlider* s = make(c.options);
        if (c.span > 0) s->setMaximumSpan(c.span);
        drag(s, c.from, c.to);
        EXPECT_EQ(s->getValue(), c.value) << c.what;
        if (c.options.isDouble) {
            EXPECT_EQ(s->getSecondValue(), c.second) << c.what;
        }
        EXPECT_EQ(s->getDragMode(), vqSlider::kDragNone) << c.what;
    }
}

TEST_F(SliderTest, APressOnTheHandleWithoutMovementChangesNothing) {
    vqSlider* s = make({.value = 20.4});
    platform::Win* w = s->getNativeHandle();
    test::mouse(w, MouseAction::LeftClick, {26, kHandleY});
    test::pumpUntilIdle();
    EXPECT_EQ(s->getValue(), 20.4);
    EXPECT_EQ(notified(), (std::vector<std::string>{"begins double 20.4", "ends double 20.4"}));
    // On an edge pixel of the handle the value is taken from its pixel at once.
    test::mouse(w, MouseAction::LeftClick, {26 - 5, kHandleY});
    test::pumpUntilIdle();
    EXPECT_EQ(s->getValue(), 15);
    EXPECT_EQ(notified(), (std::vector<std::string>{"begins double 20.4", "continues double 15",
                                                    "ends double 15"}));
}

TEST_F(SliderTest, TheParentHearsTheDragAsRealTimeAndShiftSay) {
    const std::vector<std::string> begins = {"begins double 20"};
    const std::vector<std::string> eachMove = {"begins double 20", "continues double 34",
                                               "continues double 54"};
    struct Case {
        bool realtime;
        uint32_t mods;
        std::vector<std::string> duringDrag;
    } cases[] = {
        {true, 0, eachMove},
        {true, Mod::Shift, begins},
        {false, 0, begins},
        {false, Mod::Shift, eachMove},
    };
    for (const Case& c : cases) {
        shell.realtime = c.realtime;
        vqSlider* s = make({.value = 20});
        // Held through the handling too, which asks for the key state as it is now.
        test::setKeyState(Key::Shift, c.mods != 0);
        platform::Win* w = s->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {26, kHandleY}, c.mods);
        test::mouse(w, MouseAction::Move, {40, kHandleY}, c.mods);
        test::pumpUntilIdle();
        test::mouse(w, MouseAction::Move, {60, kHandleY}, c.mods);
        test::pumpUntilIdle();
        EXPECT_EQ(notified(), c.duringDrag) << c.realtime << " " << c.mods;
        test::mouse(w, MouseAction::LeftUp, {60, kHandleY}, c.mods);
        test::pumpUntilIdle();
        test::setKeyState(Key::Shift, false);
        EXPECT_EQ(notified(), std::vector<std::string>{"ends double 54"})
            << c.realtime << " " << c.mods;
        EXPECT_EQ(s->getValue(), 54);
    }
}

TEST_F(SliderTest, SnapValueCatchesDragsButNotTyping) {
    vqSlider* s = make({.value = 20, .fields = true});
    s->setSnapValue(50);
    drag(s, 26, kLeft + 48);
    EXPECT_EQ(s->getValue(), 50);
    drag(s, kLeft + 50, kLeft + 46);
    EXPECT_EQ(s->getValue(), 46);  // 4 away: no snap
    typeInto(s->getFirstField(), "49");
    EXPECT_EQ(s->getValue(), 49);
}

TEST_F(SliderTest, TypedValuesFollowTheCrossingAndSpanRules) {
    struct Case {
        const char* what;
        Options options;
        double second, span;
        bool intoFirst;
        const char* text;
        double value, secondAfter;
    } cases[] = {
        {"single: taken as typed", {.fields = true}, 0, 0, true, "75", 75, 0},
        {"out of range stays", {.fields = true}, 0, 0, true, "500", 500, 0},
        {"not a number keeps the value", {.value = 12, .fields = true}, 0, 0, true, "-", 12, 0},
        {"first above the second is lowered to it",
         {.value = 20, .fields = true, .isDouble = true},
         60, 0, true, "80", 60, 60},
        {"second below the first is raised to it",
         {.value = 20, .fields = true, .isDouble = true},
         60, 0, false, "10", 20, 20},
        {"a first change of 1.0 or less raises the second",
         {.value = 60, .decimals = 1, .fields = true, .isDouble = true},
         60.5, 0, true, "61", 61, 61},
        {"the span pulls the second after the first",
         {.value = 20, .fields = true, .isDouble = true, .mayCross = true},
         40, 30, true, "100", 100, 70},
        {"the span pulls the first after the second",
         {.value = 20, .fields = true, .isDouble = true, .mayCross = true},
         40, 30, false, "90", 60, 90},
    };
    for (const Case& c : cases) {
        vqSlider* s = make(c.options);
        s->setSecondValue(c.second);
        s->updateEditFields();
        if (c.span > 0) s->setMaximumSpan(c.span);
        vqEditField* field = c.intoFirst ? s->getFirstField() : s->getSecondField();
        ASSERT_NE(field, nullptr) << c.what;
        typeInto(field, c.text);
        EXPECT_DOUBLE_EQ(s->getValue(), c.value) << c.what;
        if (c.options.isDouble) {
            EXPECT_DOUBLE_EQ(s->getSecondValue(), c.secondAfter) << c.what;
        }
        const std::string told = c.options.isDouble ? "pair " + changetext::number(c.value) + " " +
                                                          changetext::number(c.secondAfter)
                                                    : "double " + changetext::number(c.value);
        EXPECT_EQ(notified(), std::vector<std::string>{told}) << c.what;
    }
}

TEST_F(SliderTest, TypingThroughTheKeyboardReachesTheParent) {
    vqSlider* s = make({.value = 20, .fields = true});
    vqEditField* field = s->getFirstField();
    ASSERT_NE(field, nullptr);
    s->setFocus(0);
    test::pumpUntilIdle();
    EXPECT_TRUE(field->hasFocus());
    take();
    test::text("75");
    test::key(Key::Return);
    test::pumpUntilIdle();
    EXPECT_EQ(s->getValue(), 75);
    EXPECT_EQ(notified(), (std::vector<std::string>{"double 75"}));
    // Tab commits, then the Tab is passed on.
    s->setFocus(0);
    test::pumpUntilIdle();
    test::text("30");
    test::key(Key::Tab);
    test::pumpUntilIdle();
    EXPECT_EQ(s->getValue(), 30);
    EXPECT_EQ(notified(), (std::vector<std::string>{"double 30", "tab"}));
}

TEST_F(SliderTest, FieldTextsRoundWhenWrittenAndTruncateWhenDrawn) {
    struct Case {
        int decimals;
        double value;
        const char* written;
        double stored;
        const char* drawn;
        const char* label;
    } cases[] = {
        {0, 2.5, "3", 3, "2", "2"},        {0, -2.5, "-3", -3, "-2", "-2"},
        {0, 2.7, "3", 3, "2", "2"},        {2, 1.5, "1.5", 1.5, "1.5", "1.50"},
        {2, 2.0, "2", 2, "2", "2.00"},     {1, 0.25, "0.25", 0.25, "0.2", "0.2"},
        {12, 1.5, "1.5", 1.5, "1.5", "1.500000000"},  // at most nine digits
    };
    for (const Case& c : cases) {
        vqSlider* s = make({.minimum = -10, .maximum = 10, .value = c.value,
                            .decimals = c.decimals});
        EXPECT_EQ(s->drawnFieldText(c.value), c.drawn) << c.value;
        EXPECT_EQ(s->labelValueText(c.value), c.label) << c.value;
        vqSlider* withField = make({.minimum = -10, .maximum = 10, .value = c.value,
                                    .decimals = c.decimals, .fields = true});
        // The drawing wrote its own form since; the written form replaces it.
        withField->setValueRaw(c.value);
        withField->updateEditFields();
        char text[64];
        withField->getFirstField()->getText(text);
        EXPECT_STREQ(text, c.written) << c.value;
        EXPECT_EQ(withField->getValue(), c.stored) << c.value;
    }
}

TEST_F(SliderTest, FieldsAreRemadeForOneOrTwoHandles) {
    vqSlider* s = make({.value = 20, .fields = true});
    vqRect c;
    s->getClientRect(c);
    ASSERT_NE(s->getFirstField(), nullptr);
    EXPECT_EQ(s->getSecondField(), nullptr);
    s->setSecondValue(5);
    s->setDoubleSlider(true);
    ASSERT_NE(s->getSecondField(), nullptr);
    EXPECT_EQ(s->getSecondValue(), 20);  // raised: the handles may not cross
    platform::Rect first = platform::windowRect(s->getFirstField()->getNativeHandle());
    platform::Rect second = platform::windowRect(s->getSecondField()->getNativeHandle());
    EXPECT_EQ(second.left - first.left, 40);
    s->disable();
    s->setDoubleSlider(false);
    EXPECT_EQ(s->getSecondField(), nullptr);
    ASSERT_NE(s->getFirstField(), nullptr);
    EXPECT_FALSE(platform::isEnabled(s->getFirstField()->getNativeHandle()));
}

TEST_F(SliderTest, TabWalksTheFieldsThenLeaves) {
    vqSlider* s = make({.value = 20, .fields = true, .isDouble = true, .second = 40});
    EXPECT_TRUE(s->takeTabFocus());
    EXPECT_TRUE(s->getFirstField()->hasFocus());
    EXPECT_TRUE(s->takeTabFocus());
    EXPECT_TRUE(s->getSecondField()->hasFocus());
    EXPECT_FALSE(s->takeTabFocus());
    EXPECT_TRUE(s->takeBackTabFocus());  // from the second back to the first
    EXPECT_TRUE(s->getFirstField()->hasFocus());
    EXPECT_FALSE(s->takeBackTabFocus());
}

TEST_F(SliderTest, ArrowKeysMoveTheLastPressedHandleOnePixel) {
    vqSlider* s = make({.value = 20, .isDouble = true, .second = 60});
    platform::Win* w = s->getNativeHandle();
    test::mouse(w, MouseAction::LeftClick, {66, kHandleY});  // takes the second handle
    test::pumpUntilIdle();
    take();
    test::key(Key::Right);
    test::pumpUntilIdle();
    EXPECT_EQ(s->getSecondValue(), 61);
    EXPECT_EQ(notified(), (std::vector<std::string>{"pair 20 61"}));
    test::key(Key::Left);
    test::key(Key::Left);
    test::pumpUntilIdle();
    EXPECT_EQ(s->getSecondValue(), 59);
    EXPECT_EQ(s->getValue(), 20);
    // The first handle stops at the second, as when dragged.
    vqSlider* single = make({.maximum = 18.4, .value = 18.4});
    single->setKeyboardFocus(nullptr);
    test::key(Key::Right);
    test::pumpUntilIdle();
    EXPECT_EQ(single->getValue(), 18.4);
    test::key(Key::Left);
    test::pumpUntilIdle();
    EXPECT_NEAR(single->getValue(), 18.3, 1e-9);
}

TEST_F(SliderTest, DisabledSliderIgnoresTheMouseButTakesTypedValues) {
    vqSlider* s = make({.value = 20, .fields = true});
    s->disable();
    drag(s, 26, 100);
    EXPECT_EQ(s->getValue(), 20);
    typeInto(s->getFirstField(), "40");
    EXPECT_EQ(s->getValue(), 40);
    EXPECT_TRUE(notified().empty());
}

TEST_F(SliderTest, HardLimitsClampBothValuesOnRequest) {
    vqSlider* s = make({.value = -20, .isDouble = true, .mayCross = true, .second = 300});
    s->clampToHardLimits();
    EXPECT_EQ(s->getValue(), 0);
    EXPECT_EQ(s->getSecondValue(), 184);
    s->setHardLimits(10, 100);
    s->setValueRaw(-5);
    s->clampToHardLimits();
    EXPECT_EQ(s->getValue(), 10);
    EXPECT_EQ(s->getSecondValue(), 100);
    s->setClampToHardLimits(false);
    s->setValueRaw(-5);
    s->clampToHardLimits();
    EXPECT_EQ(s->getValue(), -5);
}

}  // namespace
}  // namespace tktest

namespace tktest {
namespace {

TEST_F(SliderTest, DrawingWritesTheTruncatedFormInEveryLook) {
    struct Case {
        const char* what;
        Options options;
        bool below, disabled;
        const char* first;
        const char* second;
    } cases[] = {
        {"single", {.value = 2.7, .fields = true}, true, false, "2", nullptr},
        {"double with grip, handles above",
         {.value = 2.7, .fields = true, .isDouble = true, .second = 9, .grip = true,
          .labelStyle = 1},
         false, false, "2", "9"},
        {"decimals", {.value = 1.5, .decimals = 2, .fields = true, .labelStyle = 1}, true, false,
         "1.5", nullptr},
        {"disabled", {.minimum = -10, .value = -2.7, .fields = true}, true, true, "-2", nullptr},
    };
    for (const Case& c : cases) {
        vqSlider* s = make(c.options, "Amount");
        s->setHandlesBelowTrack(c.below);
        if (c.disabled) s->disable();
        s->setValueRaw(c.options.value);  // after the rounding the fields' writing did
        s->redrawMarked(true);
        char text[64];
        s->getFirstField()->getText(text);
        EXPECT_STREQ(text, c.first) << c.what;
        if (c.second) {
            s->getSecondField()->getText(text);
            EXPECT_STREQ(text, c.second) << c.what;
        }
        // The label takes the name's width and 10 more beside the track,
        // 10 when the name is drawn along the top.
        if (c.options.labelStyle == 1) {
            EXPECT_EQ(s->getTrackLeft(), 10) << c.what;
        } else {
            EXPECT_GT(s->getTrackLeft(), 10) << c.what;
        }
    }
}

}  // namespace
}  // namespace tktest
