// The labelled number field: where its three parts go in the parent and where moving puts them,
// stepping and typing its value as the parent hears them, what it passes on to its parts, and
// values that are no numbers.

#include "toolkit/controls/vq_cap_ed.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/key.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;
namespace Key = platform::Key;

constexpr int kCapEdId = 31;

struct CapEdShape {
    bool above = false;
    int x = 100, y = 40;
    int captionWidth = 60;
    int fieldWidth = 50;
    double value = 5;
};

class CapEdTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<LoggingPanel>(log, vqRect(100, 100, 500, 300));
        platform::setActive(panel->getNativeHandle());
    }
    void TearDown() override {
        made.clear();
        freePictureCache();
        panel.reset();
        ToolkitTest::TearDown();
    }
    vqCapEd* capEd(CapEdShape s = {}, int id = kCapEdId) {
        made.push_back(std::make_unique<vqCapEd>(panel.get(), id,
                                                 vqCapEdOptions{.caption = "Depth",
                                                                .captionAbove = s.above,
                                                                .x = s.x,
                                                                .y = s.y,
                                                                .captionWidth = s.captionWidth,
                                                                .value = s.value,
                                                                .firstStep = 1.0,
                                                                .secondStep = 10.0,
                                                                .fieldWidth = s.fieldWidth}));
        test::pumpUntilIdle();
        take();
        return made.back().get();
    }
    static std::string fieldText(vqCapEd* c) {
        char text[64];
        c->getEditField()->getText(text);
        return text;
    }
    static vqRect rectOf(vqWindow* w) {
        vqRect r;
        w->getRect(r);
        return r;
    }

    std::unique_ptr<LoggingPanel> panel;
    std::vector<std::unique_ptr<vqCapEd>> made;
};

TEST_F(CapEdTest, ThePartsStandInTheParentAroundTheFieldsCorner) {
    struct Case {
        bool above;
        vqRect caption, field, spin;
        vqRect movedCaption;  // after moveTo(200, 80)
        int alignment;
    };
    const Case cases[] = {
        {false, {40, 42, 100, 58}, {100, 40, 150, 57}, {150, 40, 164, 57}, {140, 82, 200, 98},
         kCaptionLeft},
        // Made 14 pixels above the field, placed 18 above it by a move.
        {true, {100, 26, 160, 42}, {100, 40, 150, 57}, {150, 40, 164, 57}, {200, 62, 260, 78},
         kCaptionCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above ? "above" : "left");
        vqCapEd* e = capEd({.above = c.above});
        EXPECT_EQ(rectOf(e->getCaption()), c.caption);
        EXPECT_EQ(rectOf(e->getEditField()), c.field);
        EXPECT_EQ(rectOf(e->getSpinButton()), c.spin);
        EXPECT_EQ(e->getCaption()->alignment(), c.alignment);
        EXPECT_STREQ(e->getCaption()->getName(), "Depth");
        // The parts are the parent's children; the composite itself has no area.
        for (vqWindow* part : {static_cast<vqWindow*>(e->getCaption()),
                               static_cast<vqWindow*>(e->getEditField()),
                               static_cast<vqWindow*>(e->getSpinButton())})
            EXPECT_EQ(part->getParent(), panel.get());
        EXPECT_EQ(rectOf(e).width(), 0);
        EXPECT_EQ(e->getId(), kCapEdId);

        e->moveTo(200, 80);
        EXPECT_EQ(rectOf(e->getCaption()), c.movedCaption);
        EXPECT_EQ(rectOf(e->getEditField()), vqRect(200, 80, 250, 97));
        EXPECT_EQ(rectOf(e->getSpinButton()), vqRect(250, 80, 264, 97));
        e->placeAt(100, 40);
        EXPECT_EQ(rectOf(e->getEditField()), c.field);
        made.clear();
    }
}

TEST_F(CapEdTest, TheFieldAndSpinButtonAreMadeForNumbersAndTheTabOrder) {
    vqCapEd* e = capEd();
    vqEditField* f = e->getEditField();
    EXPECT_EQ(f->getWindowId(), kCapEdId);
    EXPECT_TRUE(f->isDigitsOnly());
    EXPECT_TRUE(f->getPassSpaceToParent());
    EXPECT_EQ(fieldText(e), "5");
    ASSERT_EQ(panel->controlCount(), 1);
    EXPECT_EQ(panel->controlAt(0), f);
    vqScrollButton* s = e->getSpinButton();
    EXPECT_EQ(s->getId(), kCapEdId + 10000);
    EXPECT_EQ(s->getBuddy(), f);
    ASSERT_NE(s->getNormalPicture(), nullptr);
    EXPECT_EQ(s->getNormalPicture()->getResourceId(), 1087);
    EXPECT_EQ(s->getUpPicture()->getResourceId(), 1088);
    EXPECT_EQ(s->getDownPicture()->getResourceId(), 1089);
    EXPECT_EQ(s->getDisabledPicture()->getResourceId(), 20635);
    // Its art is the spin button's size.
    EXPECT_EQ(s->getNormalPicture()->getWidth(), vqCapEd::kSpinWidth);
    EXPECT_EQ(s->getNormalPicture()->getHeight(), vqCapEd::kFieldHeight);

    // A second one joins the Tab order after it; each leaves it when it goes.
    vqCapEd* second = capEd({.y = 80}, kCapEdId + 1);
    ASSERT_EQ(panel->controlCount(), 2);
    EXPECT_EQ(panel->controlAt(1), second->getEditField());
    made.erase(made.begin());
    ASSERT_EQ(panel->controlCount(), 1);
    EXPECT_EQ(panel->controlAt(0), second->getEditField());
}

TEST_F(CapEdTest, SpinClicksStepByTheFirstStepOrWithShiftTheSecond) {
    struct Case {
        double value;
        int y;  // on the 17-pixel button: the upper half adds, the lower half subtracts
        uint32_t mods;
        const char* after;
    };
    const Case cases[] = {
        {5, 3, 0, "6"},
        {5, 14, 0, "4"},
        {5, 3, platform::Mod::Shift, "15"},
        {5, 14, platform::Mod::Shift, "-5"},
        {0.5, 14, 0, "-0.5"},
        {-1, 3, 0, "0"},
    };
    vqCapEd* e = capEd();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at y " + std::to_string(c.y));
        e->setValue(c.value);
        take();
        test::mouse(e->getSpinButton()->getNativeHandle(), MouseAction::LeftClick, {6, c.y},
                    c.mods);
        test::pumpUntilIdle();
        EXPECT_EQ(fieldText(e), c.after);
        EXPECT_EQ(e->getValue(), std::stod(c.after));
        // As if the value had been typed: the field's text, under the composite's id.
        EXPECT_EQ(take(), (Log{std::string("31:text \"") + c.after + "\""}));
        test::advance(1000);
    }
}

TEST_F(CapEdTest, ATypedValueIsCommittedFromTheCompositesId) {
    vqCapEd* e = capEd();
    vqCapEd* next = capEd({.y = 80}, kCapEdId + 1);
    e->setFocus(0);
    test::pumpUntilIdle();  // the field selects its text
    EXPECT_TRUE(e->getEditField()->hasFocus());
    take();
    test::text("12.5x");  // letters are filtered out of a digits-only field
    test::key(Key::Return);
    test::pumpUntilIdle();
    EXPECT_EQ(take(), (Log{"31:text \"12.5\""}));
    EXPECT_EQ(e->getValue(), 12.5);
    // Tab commits and moves on to the next field of the panel.
    e->setFocus(0);
    test::pumpUntilIdle();
    take();
    test::text("7");
    test::key(Key::Tab);
    test::pumpUntilIdle();
    EXPECT_EQ(take(), (Log{"31:text \"7\"", "31:tab"}));
    EXPECT_EQ(e->getValue(), 7);
    EXPECT_TRUE(next->getEditField()->hasFocus());
    EXPECT_FALSE(e->getEditField()->hasFocus());
    EXPECT_FALSE(next->takeTabFocus());  // it has the focus already
    EXPECT_TRUE(e->takeBackTabFocus());
}

TEST_F(CapEdTest, SettingsPassToTheParts) {
    vqCapEd* e = capEd();
    vqWindow* parts[] = {e->getCaption(), e->getEditField(), e->getSpinButton()};

    e->disable();
    EXPECT_FALSE(e->isDisabled());  // only the parts are
    EXPECT_TRUE(e->getCaption()->isDisabled());
    EXPECT_TRUE(e->getSpinButton()->isDisabled());
    EXPECT_FALSE(platform::isEnabled(e->getEditField()->getNativeHandle()));
    test::mouse(e->getSpinButton()->getNativeHandle(), MouseAction::LeftClick, {6, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(fieldText(e), "5");
    e->enable();
    EXPECT_FALSE(e->getSpinButton()->isDisabled());
    EXPECT_TRUE(platform::isEnabled(e->getEditField()->getNativeHandle()));

    e->setToolTip("How deep", true);
    EXPECT_STREQ(e->getToolTip(), "");
    for (vqWindow* p : parts)
        EXPECT_STREQ(p->getToolTip(), "How deep");
    e->setPartsHelpText("Extrusion depth in points");
    EXPECT_STREQ(e->getHelpText(), "");
    for (vqWindow* p : parts)
        EXPECT_STREQ(p->getHelpText(), "Extrusion depth in points");

    const vqColor blue(0, 0, 0xFFFF, vqColor::kRGB);
    e->setBackgroundColor(blue, true);
    ASSERT_NE(e->getBackgroundColor(), nullptr);
    for (vqWindow* p : parts) {
        ASSERT_NE(p->getBackgroundColor(), nullptr);
        EXPECT_EQ(*p->getBackgroundColor(), blue);
    }

    e->getEditField()->setNeedsRedraw(false);
    e->redraw();
    EXPECT_TRUE(e->getEditField()->needsRedraw());

    EXPECT_FALSE(e->isHidden());
    e->getEditField()->hide();
    EXPECT_TRUE(e->isHidden());

    // Its own commands go to the parent unchanged.
    take();
    vqEvent command;
    command.id = 77;
    command.data = vqCommandData{3};
    EXPECT_TRUE(e->onCommand(command));  // the panel's answer
    EXPECT_EQ(take(), Log{"command 77:3"});
}

TEST_F(CapEdTest, ValuesThatAreNoFiniteNumbersLeaveTheFieldAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fieldText(capEd({.value = nan})), "0");
    EXPECT_EQ(fieldText(capEd({.value = -inf}, kCapEdId + 1)), "0");
    vqCapEd* e = capEd({.value = 2.5}, kCapEdId + 2);
    for (double bad : {nan, inf, -inf}) {
        e->setValue(bad);
        EXPECT_EQ(fieldText(e), "2.5");
    }
    // The range is the owner's: kept on the field, never held against the value.
    e->setRange(0, 10);
    EXPECT_EQ(e->getEditField()->getMinimum(), 0);
    EXPECT_EQ(e->getEditField()->getMaximum(), 10);
    e->setValue(1e6);
    EXPECT_EQ(fieldText(e), "1e+06");
    EXPECT_EQ(e->getValue(), 1e6);
    e->setValue(-0.0);
    EXPECT_EQ(fieldText(e), "0");
    e->setRange(nan, nan);
    e->setValue(-3);
    EXPECT_EQ(e->getValue(), -3);
}

}  // namespace
}  // namespace tktest
