// The collapsible pane: its two styles' layout, opening and closing (by call and by the twirl) and
// what the parent hears, the stored heights, where commands from its controls go, drawing, and
// the builders, free and the pane's own: rectangles, constructor arguments and the pane's
// background on every control it adds.

#include "app/panes/vq_twirly_pane.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/panes/vq_control_builders.h"
#include "platform/ui/paint.h"
#include "platform/ui/window_focus.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_transform.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

using platform::test::MouseAction;
using tktest::changesHeard;
namespace test = platform::test;

constexpr int kPaneId = 1;

// A pane that counts the times its contents let it draw.
class CountingPane : public vqTwirlyPane {
  public:
    using vqTwirlyPane::vqTwirlyPane;
    void drawContents(vqDevice&) override { ++drawn; }
    int drawn = 0;
};

class TwirlyPaneTest : public tktest::ControlHostTest {
  protected:
    void TearDown() override {
        pane.reset();
        freePictureCache();  // the twirls' pictures
        ControlHostTest::TearDown();
    }
    CountingPane* make(bool open, bool boxed, vqRect r = vqRect(10, 0, 260, 180),
                       int boxedTitleHeight = 24) {
        pane.reset();
        pane = std::make_unique<CountingPane>(
            r, parent, kPaneId,
            vqTwirlyPaneOptions{.title = "Info",
                                .open = open,
                                .boxed = boxed,
                                .boxedTitleHeight = boxedTitleHeight});
        pane->show();
        test::pumpUntilIdle();
        take();
        return pane.get();
    }
    std::vector<std::string> heard(int id = kPaneId) { return changesHeard(take(), "parent", id); }
    void clickTwirl() {
        test::advance(1000);  // no double click with the last press
        platform::Win* w = pane->getTwirl()->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {5, 5});
        test::mouse(w, MouseAction::LeftUp, {5, 5});
        test::pumpUntilIdle();
    }
    int64_t panePixel(int x, int y) {
        std::optional<platform::Rgb> c = platform::windowPixel(pane->getNativeHandle(), {x, y});
        return c ? int64_t(c->r << 16 | c->g << 8 | c->b) : -1;
    }

    std::unique_ptr<CountingPane> pane;
};

TEST_F(TwirlyPaneTest, EachStyleLaysOutItsTitleTwirlAndContents) {
    struct Case {
        bool boxed;
        vqRect contents, twirl;
        bool twirlInContents, caption;
        int titleHeight;
    } cases[] = {
        {false, vqRect(5, 15, 245, 179), vqRect(0, 0, 10, 10), false, true, 15},
        {true, vqRect(1, 1, 249, 179), vqRect(1, 3, 11, 13), true, false, 24},
    };
    for (const Case& c : cases) {
        make(true, c.boxed);
        EXPECT_EQ(tktest::placeInParent(pane->getContents()), c.contents) << c.boxed;
        EXPECT_EQ(tktest::placeInParent(pane->getTwirl()), c.twirl) << c.boxed;
        vqWindow* twirlParent =
            c.twirlInContents ? static_cast<vqWindow*>(pane->getContents()) : pane.get();
        EXPECT_EQ(pane->getTwirl()->getParent(), twirlParent) << c.boxed;
        EXPECT_EQ(pane->getTwirl()->getId(), vqTwirlyPane::kTwirlId);
        EXPECT_EQ(pane->getTwirl()->getButtonType(), 5);
        EXPECT_EQ(pane->getTitleHeight(), c.titleHeight) << c.boxed;
        EXPECT_EQ(pane->getOpenHeight(), -1);
        ASSERT_NE(pane->getContents()->getBackgroundColor(), nullptr);
        EXPECT_EQ(*pane->getContents()->getBackgroundColor(), vqTwirlyPane::background());
        EXPECT_EQ(pane->getTitleCaption() != nullptr, c.caption) << c.boxed;
        if (c.caption) {
            EXPECT_EQ(tktest::placeInParent(pane->getTitleCaption()), vqRect(15, 0, 255, 14));
            EXPECT_STREQ(pane->getTitleCaption()->getName(), "Info");
            EXPECT_TRUE(pane->getTitleCaption()->isFillOn());
        }
        // Made open, without a word to the parent.
        EXPECT_TRUE(pane->isOpen());
        EXPECT_TRUE(heard().empty());
    }
}

TEST_F(TwirlyPaneTest, OpeningAndClosingChangeTheHeightAndTellTheParent) {
    // A plain pane 180 high, made closed, is the title row high; open, its full height again.
    make(false, false);
    EXPECT_FALSE(pane->isOpen());
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(10, 0, 260, 15));
    EXPECT_TRUE(heard().empty());
    pane->open(true);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(10, 0, 260, 180));
    EXPECT_EQ(heard(), (std::vector<std::string>{"bool true"}));
    pane->close(true);
    EXPECT_FALSE(pane->isOpen());
    EXPECT_FALSE(pane->getTwirl()->isOn());
    EXPECT_EQ(heard(), (std::vector<std::string>{"bool false"}));
    pane->open(false);
    EXPECT_TRUE(heard().empty());

    // The open height waits for the next opening.
    pane->close(false);
    pane->setOpenHeight(80);
    EXPECT_EQ(tktest::placeInParent(pane.get()).height(), 15);
    pane->open(false);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(10, 0, 260, 80));

    // A boxed pane's contents follows: the rectangle inside a one-pixel frame.
    make(true, true, vqRect(0, 10, 200, 110), 30);
    pane->close(false);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(0, 10, 200, 40));
    EXPECT_EQ(tktest::placeInParent(pane->getContents()), vqRect(1, 1, 199, 29));
    pane->open(false);
    EXPECT_EQ(tktest::placeInParent(pane->getContents()), vqRect(1, 1, 199, 99));
}

TEST_F(TwirlyPaneTest, TheTwirlTogglesThePaneAndShowsItsState) {
    for (bool boxed : {false, true}) {
        make(true, boxed);
        int openPicture = boxed ? vqTwirlyPane::kBoxedTwirlOpen : vqTwirlyPane::kPlainTwirlOpen;
        EXPECT_GT(pane->getTwirl()->getOnPicture()->getWidth(), 0) << openPicture;
        EXPECT_EQ(pane->getTwirl()->getOnPicture()->getWidth(), 10);
        EXPECT_EQ(pane->getTwirl()->choosePicture(), pane->getTwirl()->getOnPicture());
        clickTwirl();
        EXPECT_FALSE(pane->isOpen()) << boxed;
        EXPECT_EQ(pane->getTwirl()->choosePicture(), pane->getTwirl()->getNormalPicture());
        EXPECT_EQ(heard(), (std::vector<std::string>{"bool false"})) << boxed;
        EXPECT_EQ(tktest::placeInParent(pane.get()).height(), boxed ? 24 : 15);
        clickTwirl();
        EXPECT_TRUE(pane->isOpen()) << boxed;
        EXPECT_EQ(heard(), (std::vector<std::string>{"bool true"})) << boxed;
        EXPECT_EQ(tktest::placeInParent(pane.get()).height(), 180);
    }
}

TEST_F(TwirlyPaneTest, HidingAndShowingTheTwirlMayCloseAndOpen) {
    make(true, false);
    pane->hideTwirl(false);
    EXPECT_TRUE(pane->getTwirl()->isHidden());
    EXPECT_TRUE(pane->isOpen());
    EXPECT_TRUE(heard().empty());
    pane->showTwirl(false);
    EXPECT_FALSE(pane->getTwirl()->isHidden());
    pane->hideTwirl(true);
    EXPECT_TRUE(pane->getTwirl()->isHidden());
    EXPECT_FALSE(pane->isOpen());
    EXPECT_EQ(heard(), (std::vector<std::string>{"bool false"}));
    pane->showTwirl(true);
    EXPECT_FALSE(pane->getTwirl()->isHidden());
    EXPECT_TRUE(pane->isOpen());
    EXPECT_EQ(heard(), (std::vector<std::string>{"bool true"}));
}

TEST_F(TwirlyPaneTest, StoredRectanglesFollowSetRectMovesAndTitleHeights) {
    make(true, false);
    pane->setOpenHeight(120);
    pane->setRect(vqRect(0, 20, 200, 220));
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(0, 20, 200, 220));
    EXPECT_EQ(pane->getOpenRect(), vqRect(0, 20, 200, 140));  // cut to the open height
    EXPECT_EQ(pane->getClosedRect(), vqRect(0, 20, 200, 35));
    EXPECT_EQ(tktest::placeInParent(pane->getContents()), vqRect(5, 15, 195, 199));
    pane->moveTopTo(50);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(0, 50, 200, 170));
    pane->close(false);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(0, 50, 200, 65));
    pane->setTitleHeight(22);
    EXPECT_EQ(tktest::placeInParent(pane.get()).height(), 15);  // not until the next close
    EXPECT_EQ(pane->getClosedHeight(), 22);
    pane->close(false);
    EXPECT_EQ(tktest::placeInParent(pane.get()), vqRect(0, 50, 200, 72));
    // Closed, setRect leaves the open rectangle alone.
    pane->setRect(vqRect(0, 0, 100, 100));
    EXPECT_EQ(pane->getOpenRect(), vqRect(0, 50, 200, 170));

    pane->setTitle("Lathe Settings");
    EXPECT_STREQ(pane->getTitleCaption()->getName(), "Lathe Settings");
    pane->setTitleToolTip("Shows the lathe's settings");
    EXPECT_STREQ(pane->getTitleCaption()->getToolTip(), "Shows the lathe's settings");
    make(true, true);
    pane->setTitle("ignored");  // no caption on a boxed pane
    pane->setTitleHelpText("ignored");
    EXPECT_EQ(pane->getTitleCaption(), nullptr);
}

TEST_F(TwirlyPaneTest, ChangesFromInsideReachTheParentOnlyFromAPlainPane) {
    for (bool boxed : {false, true}) {
        make(true, boxed);
        vqButton* button = pane->addButton(20, 20, 23, "Reset", false);
        platform::Win* w = button->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {5, 5});
        test::mouse(w, MouseAction::LeftUp, {5, 5});
        test::pumpUntilIdle();
        EXPECT_EQ(heard(23), boxed ? std::vector<std::string>{} : std::vector<std::string>{"click"})
            << boxed;
        EXPECT_TRUE(pane->isOpen());
    }
}

TEST_F(TwirlyPaneTest, FindControlTakesAnEditFieldByItsWindowId) {
    make(true, false);
    vqButton* button = pane->addButton(10, 10, 23, "Reset", false);
    vqEditField* field = pane->addEditField(10, 40, 19, "40", 38);
    EXPECT_EQ(field->getId(), 0);
    EXPECT_EQ(pane->findControl(19), field);
    EXPECT_EQ(pane->getControl(23), button);
    EXPECT_EQ(pane->findControl(99), nullptr);
    EXPECT_EQ(pane->builtControlCount(), 2);
    EXPECT_EQ(pane->builtControlAt(0), button);
}

TEST_F(TwirlyPaneTest, TheFrameAndTheContentsAreDrawnAsTheStyleAndStateSay) {
    const int64_t dark = 102 << 16 | 102 << 8 | 102;
    const int64_t light = 153 << 16 | 153 << 8 | 153;
    make(true, true, vqRect(0, 0, 100, 60));
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_EQ(panePixel(0, 30), dark);
    EXPECT_EQ(panePixel(50, 0), dark);
    EXPECT_EQ(panePixel(99, 30), light);
    EXPECT_EQ(panePixel(50, 59), light);
    EXPECT_GT(pane->drawn, 0);
    pane->close(false);
    pane->drawn = 0;
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_EQ(panePixel(0, 10), dark);  // the boxed frame stays while closed
    EXPECT_EQ(pane->drawn, 0);          // the contents draws nothing of the pane's

    make(true, false, vqRect(0, 0, 100, 60));
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_EQ(panePixel(4, 30), dark);
    EXPECT_EQ(panePixel(95, 30), light);
    pane->close(false);
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_NE(panePixel(4, 10), dark);  // a closed plain pane has no frame
}

TEST_F(TwirlyPaneTest, PanesWithoutRoomStayHarmless) {
    // Smaller than the insets and title rows: empty contents and frames, drawn without harm.
    for (bool boxed : {false, true}) {
        for (vqRect r : {vqRect(0, 0, 0, 0), vqRect(0, 0, 6, 8)}) {
            make(true, boxed, r, -5);
            pane->addButton(0, 0, 23, "Reset", false);
            pane->close(true);
            EXPECT_EQ(tktest::placeInParent(pane.get()).height(),
                      boxed ? 0 : 15);  // no negative title row
            pane->setOpenHeight(-1);    // none: the open rectangle stays
            pane->open(true);
            parent->redrawMarked(true);
            test::pumpUntilIdle();
            EXPECT_TRUE(pane->isOpen());
            EXPECT_EQ(tktest::placeInParent(pane.get()), r);
        }
    }
}

// ---- The builders ----

class ControlBuildersTest : public TwirlyPaneTest {};

TEST_F(ControlBuildersTest, FreeBuildersMakeTheirKindAtItsStandardSize) {
    std::vector<std::unique_ptr<vqWindow>> made;
    auto keep = [&](auto* control) {
        made.emplace_back(control);
        return control;
    };
    vqWindow* p = parent;
    vqPictureButton* pictureButton = keep(vqMakePictureButton(p, 5, 6, 30, 20, 40));
    EXPECT_EQ(tktest::placeInParent(pictureButton), vqRect(5, 6, 35, 26));
    EXPECT_EQ(pictureButton->getId(), 40);

    vqCaption* label = keep(vqMakeLabel(p, 5, 6, 80, 30, "Depth"));
    EXPECT_EQ(tktest::placeInParent(label), vqRect(5, 6, 85, 36));
    EXPECT_EQ(label->alignment(), kCaptionLeft);
    EXPECT_FALSE(label->isFillOn());
    EXPECT_EQ(label->fontStyle(), 0);

    vqEditField* numeric = keep(vqMakeEditField(p, 5, 6, 50, 41, "12", true));
    EXPECT_EQ(tktest::placeInParent(numeric), vqRect(5, 6, 55, 22));
    EXPECT_TRUE(numeric->isDigitsOnly());
    EXPECT_EQ(numeric->getWindowId(), 41);
    EXPECT_STREQ(numeric->committedText(), "12");
    vqEditField* plain = keep(vqMakeEditField(p, 5, 6, 50, 42, nullptr, false));
    EXPECT_FALSE(plain->isDigitsOnly());
    EXPECT_STREQ(plain->committedText(), "");

    vqMenu* menu = keep(vqMakeMenu(p, 5, 6, 90, 43));
    EXPECT_EQ(tktest::placeInParent(menu), vqRect(5, 6, 95, 22));
    EXPECT_EQ(menu->getId(), 43);

    vqSlider* slider = keep(vqMakeSlider(p, 5, 6, 142, 44, "Sides", 0, 50, 12, 2.9));
    EXPECT_EQ(tktest::placeInParent(slider), vqRect(5, 6, 147, 34));
    EXPECT_EQ(slider->getDecimals(), 2);
    EXPECT_EQ(slider->getLabelStyle(), 1);
    EXPECT_NE(slider->getFirstField(), nullptr);
    EXPECT_FALSE(slider->isDoubleSlider());
    EXPECT_FALSE(slider->isKneeScale());
    EXPECT_EQ(slider->getValue(), 12);
    EXPECT_EQ(slider->getMaximum(), 50);
    EXPECT_EQ(keep(vqMakeSlider(p, 5, 6, 142, 45, "", 0, 1, 0, std::nan("")))->getDecimals(), 0);

    vqCheckbox* box = keep(vqMakeCheckbox(p, 5, 6, 40, 46, "Smooth", true));
    EXPECT_EQ(tktest::placeInParent(box), vqRect(5, 6, 65, 22));
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isRadioStyle());
    EXPECT_STREQ(box->getLabel(), "Smooth");
    vqCheckbox* tall = keep(vqMakeTallCheckbox(p, 5, 6, 40, 47, "Two\nlines", false));
    EXPECT_EQ(tktest::placeInParent(tall), vqRect(5, 6, 65, 38));
    EXPECT_FALSE(tall->isChecked());

    vqButton* button = keep(vqMakeButton(p, 5, 6, 62, 48, "Reset"));
    EXPECT_EQ(tktest::placeInParent(button), vqRect(5, 6, 67, 22));
    EXPECT_STREQ(button->getName(), "Reset");
    EXPECT_FALSE(button->hasLargeLabel());
    EXPECT_EQ(button->faceColor(), nullptr);

    vqDirectionKnob* knob = keep(vqMakeDirectionKnob(p, 5, 6, 49, "Angle", 30, 60, true));
    EXPECT_EQ(tktest::placeInParent(knob), vqRect(5, 6, 140, 46));
    EXPECT_TRUE(knob->hasTwoValues());
    EXPECT_NE(knob->getFirstField(), nullptr);
    EXPECT_NE(knob->getSecondField(), nullptr);
    EXPECT_EQ(knob->getValue2(), 60);
    EXPECT_STREQ(knob->getName(), "Angle");
    EXPECT_GT(knob->getDialPicture()->getWidth(), 0);  // the alternate set

    vqPictureFrame* frame = keep(vqMakePictureFrame(p, 5, 6, 64, 48, 50));
    EXPECT_EQ(tktest::placeInParent(frame), vqRect(5, 6, 69, 54));
    EXPECT_EQ(frame->getId(), 50);
    EXPECT_EQ(tktest::placeInParent(keep(vqMakeTransform(p, 5, 6, 240, 51, true, false))),
              vqRect(5, 6, 245, 111));
    EXPECT_EQ(tktest::placeInParent(keep(vqMakeTransform(p, 5, 6, 240, 52, false, true))),
              vqRect(5, 6, 245, 91));

    vqCapEd* number = keep(vqMakeCapEd(p, 40, 6, 12, 48, 53, "X", 2.5, 10, 50));
    EXPECT_EQ(tktest::placeInParent(number->getEditField()), vqRect(40, 6, 88, 23));
    EXPECT_EQ(number->getCaptionWidth(), 12);
    EXPECT_FALSE(number->isCaptionAbove());
    EXPECT_TRUE(number->getEditField()->isDigitsOnly());
    EXPECT_EQ(number->getValue(), 2.5);

    vqDivider* vertical = keep(vqMakeVerticalDivider(p, 5, 6, 40));
    EXPECT_EQ(tktest::placeInParent(vertical), vqRect(5, 6, 7, 46));
    vqDivider* horizontal = keep(vqMakeHorizontalDivider(p, 5, 6, 40));
    EXPECT_EQ(tktest::placeInParent(horizontal), vqRect(5, 6, 45, 8));
    vqFill* fill = keep(vqMakeFill(p, 5, 6, 30, 20));
    EXPECT_EQ(tktest::placeInParent(fill), vqRect(5, 6, 35, 26));
    for (const vqColor* c : {vertical->getColor(), horizontal->getColor(), fill->getColor()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(*c, vqDividerColor);
    }
    EXPECT_TRUE(vertical->isDarker());
    EXPECT_TRUE(fill->isOutline());

    EXPECT_EQ(vqDividerColor, vqColor(0x6666, 0x6666, 0x6666, vqColor::kRGB));
    EXPECT_EQ(vqDividerColor.getRed() / 257, 102);
    for (const auto& w : made)
        EXPECT_EQ(w->getParent(), parent);
    // Children before the parent: the knob owns nothing of the others.
    while (!made.empty())
        made.pop_back();
}

TEST_F(ControlBuildersTest, ThePanesBuildersPlaceSizeColourAndKeepTheirControls) {
    make(true, false);
    vqWindow* contents = pane->getContents();
    const int labelWidth = contents->measureTextWidth("Smooth", true);
    ASSERT_GT(labelWidth, 0);
    struct Case {
        const char* what;
        vqControl* control;
        vqRect rect;
    } cases[] = {
        {"edit field, width 0", pane->addEditField(240, 5, 19, "40", 0), vqRect(240, 5, 273, 21)},
        {"edit field, width 38", pane->addEditField(240, 25, 24, "40", 38),
         vqRect(240, 25, 278, 41)},
        {"button", pane->addButton(5, 5, 23, "Reset", false), vqRect(5, 5, 67, 21)},
        {"wide button", pane->addButton(5, 25, 25, "Reset All", true), vqRect(5, 25, 140, 41)},
        {"check box", pane->addCheckbox(5, 45, 26, "Smooth", true),
         vqRect(5, 45, 5 + labelWidth + 20, 61)},
        {"tall check box", pane->addTallCheckbox(5, 65, 27, "Smooth", false),
         vqRect(5, 65, 5 + labelWidth + 20, 97)},
        {"caption", pane->addCaption(137, 5, "Smooth"), vqRect(137, 5, 137 + labelWidth, 20)},
        {"label", pane->addLabel(5, 100, 70, 30, "Pivot"), vqRect(5, 100, 75, 130)},
        {"menu", pane->addMenu(80, 100, 90, 28), vqRect(80, 100, 170, 116)},
        {"slider", pane->addSlider(5, 120, 29, "Sides", 0, 50, 12, 0), vqRect(5, 120, 147, 148)},
        {"picture button", pane->addPictureButton(150, 120, 20, 20, 30),
         vqRect(150, 120, 170, 140)},
        {"direction knob", pane->addDirectionKnob(5, 135, 31, "Angle", 0, 0, false),
         vqRect(5, 135, 140, 175)},
        {"picture frame", pane->addPictureFrame(150, 150, 64, 48, 32), vqRect(150, 150, 214, 198)},
        {"transform", pane->addTransform(5, 180, 240, 33, false, false), vqRect(5, 180, 245, 285)},
        {"compact transform", pane->addTransform(5, 290, 240, 34, true, true),
         vqRect(5, 290, 245, 375)},
        {"vertical divider", pane->addVerticalDivider(250, 5, 60), vqRect(250, 5, 252, 65)},
        {"horizontal divider", pane->addHorizontalDivider(5, 380, 200), vqRect(5, 380, 205, 382)},
        {"fill", pane->addFill(210, 380, 20, 10), vqRect(210, 380, 230, 390)},
    };
    // The labelled number fields: the field at the place, 33 or 48 wide.
    vqCapEd* narrow = pane->addCapEd(60, 400, 12, 20, "X", 0, 10, 50);
    vqCapEd* wide = pane->addWideCapEd(60, 420, 12, 21, "Y", 0, 10, 50);
    EXPECT_EQ(tktest::placeInParent(narrow->getEditField()), vqRect(60, 400, 93, 417));
    EXPECT_EQ(tktest::placeInParent(wide->getEditField()), vqRect(60, 420, 108, 437));
    for (vqCapEd* number : {narrow, wide}) {
        EXPECT_EQ(number->getParent(), contents);
        ASSERT_NE(number->getBackgroundColor(), nullptr);
        EXPECT_EQ(*number->getBackgroundColor(), vqTwirlyPane::background());
    }
    ASSERT_EQ(pane->builtControlCount(), int(std::size(cases)) + 2);
    EXPECT_EQ(pane->builtControlAt(int(std::size(cases))), narrow);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(tktest::placeInParent(c.control), c.rect) << c.what;
        EXPECT_EQ(c.control->getParent(), contents) << c.what;
        EXPECT_EQ(pane->builtControlAt(i), c.control) << c.what;
        ASSERT_NE(c.control->getBackgroundColor(), nullptr) << c.what;
        EXPECT_EQ(*c.control->getBackgroundColor(), vqTwirlyPane::background()) << c.what;
    }
    auto* field = dynamic_cast<vqEditField*>(cases[0].control);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isDigitsOnly());
    EXPECT_STREQ(field->committedText(), "40");
    EXPECT_TRUE(dynamic_cast<vqCheckbox*>(cases[4].control)->isChecked());
    EXPECT_EQ(tktest::placeInParent(cases[4].control).width() - 20, labelWidth);
    // The pane deletes them all with itself (the sanitizers would see a leak or a second delete).
    pane.reset();
}

}  // namespace
