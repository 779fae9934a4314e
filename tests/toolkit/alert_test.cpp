// The alert and the input dialogs on the product's templates, answered by responders as a user
// would; and the tool tips and help pop-up of toolkit windows.

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/beep.h"
#include "platform/draw/font.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_input_dialog.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/window/vq_tool_tip_window.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace T = platform::test;
namespace Key = platform::Key;
using platform::Win;

// What an answered dialog showed.
struct Shown {
    std::string title;
    std::string message;
    std::vector<std::string> visibleButtons;  // in the order 1, 2, 10
    platform::Rect rect;
};

Shown look(Win* d) {
    Shown s{platform::winText(d), platform::dialogItemText(d, kAlertMessageItem), {},
            platform::windowRect(d)};
    for (int id : {kAlertButton1, kAlertButton2, kAlertButton3}) {
        Win* b = platform::dialogItem(d, id);
        if (platform::isVisible(b)) s.visibleButtons.push_back(platform::winText(b));
    }
    return s;
}

class AlertTest : public ToolkitTest {};

TEST_F(AlertTest, EveryButtonLayoutAndItsAnswers) {
    struct Case {
        const char* b1;
        const char* b2;
        const char* b3;
        int key;          // 0: click a button instead
        int clickId;
        int expected;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"Yes", "No", nullptr, Key::Return, 0, 1, {"Yes", "No"}},
        {"Yes", "No", nullptr, Key::Escape, 0, 2, {"Yes", "No"}},
        {"OK", nullptr, nullptr, Key::Escape, 0, 2, {"OK"}},  // Escape even without button 2
        {"Replace old", "Rename new", "Ignore new", 0, kAlertButton3, 3,
         {"Replace old", "Rename new", "Ignore new"}},
        {"Save", "Don't Save", "Cancel", 0, kAlertButton2, 2, {"Save", "Don't Save", "Cancel"}},
    };
    for (const Case& c : cases) {
        Shown shown;
        T::respond([&](const T::ModalRequest& r) {
            EXPECT_EQ(r.dialogId, kAlertDialogId);
            EXPECT_TRUE(vqIsAlertShowing());
            shown = look(r.dialog);
            if (c.key) {
                T::key(c.key);
            } else {
                T::mouse(platform::dialogItem(r.dialog, c.clickId), T::MouseAction::LeftClick,
                         {5, 5});
            }
        });
        int beeps = platform::beepCount();
        EXPECT_EQ(vqAlert(nullptr, "\rReplace it?", c.b1, c.b2, c.b3, 1, ""), c.expected)
            << c.b1;
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_EQ(shown.visibleButtons, c.buttons);
        EXPECT_EQ(shown.message, "\rReplace it?");
        EXPECT_FALSE(vqIsAlertShowing());
    }
}

TEST_F(AlertTest, TitleCentringAndTheOneAtATimeRule) {
    Shown shown;
    int nested = 0;
    T::respond([&](const T::ModalRequest& r) {
        shown = look(r.dialog);
        nested = vqAlert(nullptr, "again", "OK", nullptr, nullptr, 1, "");
        platform::endDialog(r.dialog, 1);
    });
    EXPECT_EQ(vqAlert(nullptr, "m", "OK", nullptr, nullptr, 3, "Convert"), 1);
    EXPECT_EQ(nested, -1);  // refused, not queued
    EXPECT_EQ(shown.title, "Convert");
    platform::Size screen = platform::screenSize();
    EXPECT_EQ(shown.rect.left, (screen.width - shown.rect.width()) / 2);
    EXPECT_EQ(shown.rect.top, (screen.height - shown.rect.height()) / 2);

    T::respond([&](const T::ModalRequest& r) {
        shown = look(r.dialog);
        platform::endDialog(r.dialog, 2);
    });
    EXPECT_EQ(vqAlert(nullptr, "m", "OK", "Cancel", nullptr, 4, ""), 2);
    EXPECT_EQ(shown.title, "Tolbrent");  // an empty title keeps the template's

    // While a message box is up, an alert is refused at once.
    vqSetAlertShowing(true);
    EXPECT_EQ(vqAlert(nullptr, "m", "OK", nullptr, nullptr, 1, ""), -1);
    vqSetAlertShowing(false);
}

TEST_F(AlertTest, AnExceptionInsideTheDialogPassesOnAndCleansUp) {
    // Only the top of the run and the render paths catch: the alert lets the exception pass,
    // with the dialog gone and the owner usable again.
    RecWindow* owner = top("owner");
    T::respond([](const T::ModalRequest&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(vqAlert(owner, "m", "OK", nullptr, nullptr, 1, ""), std::runtime_error);
    EXPECT_FALSE(vqIsAlertShowing());
    EXPECT_TRUE(platform::isEnabled(owner->getNativeHandle()));
    EXPECT_EQ(platform::currentDialog(), nullptr);
}

// A shell whose workspace frame owns the dialogs that name no owner.
struct FrameOwnsDialogs : vqShellServices {
    Win* frame = nullptr;
    Win* defaultDialogOwner() override { return frame; }
};

TEST_F(AlertTest, TheShellsDefaultOwnerOwnsAlertsThatNameNone) {
    RecWindow* frame = top("frame");
    FrameOwnsDialogs shell;
    shell.frame = frame->getNativeHandle();
    ScopedService<vqShellServices> installed(shell);
    Win* owner = nullptr;
    T::respond([&](const T::ModalRequest& r) {
        owner = platform::ownerOf(r.dialog);
        platform::endDialog(r.dialog, 1);
    });
    vqAlert(nullptr, "m", "OK", nullptr, nullptr, 1, "");
    EXPECT_EQ(owner, frame->getNativeHandle());
    EXPECT_EQ(vqGetDefaultOwnerWindow(), frame->getNativeHandle());
    // A frame that is gone owns nothing.
    destroy(frame);
    EXPECT_EQ(vqGetDefaultOwnerWindow(), nullptr);
}

TEST_F(AlertTest, InputDialogsReturnTextOrAnIntegerAndCancelLeavesTheOutputAlone) {
    struct Case {
        int dialogId;
        const char* typed;  // replaces the selected initial text
        int key;
        int result;
        int value;  // runForInt's output (-5: untouched)
    };
    const Case cases[] = {
        {172, "42abc", Key::Return, 0, 42},
        {1084, "-7", Key::Return, 0, -7},
        {1083, "x", Key::Escape, -1, -5},
        {172, "abc", Key::Return, -1, -5},  // no number: no value
        // Numbers beyond int are held at its limits.
        {172, "99999999999", Key::Return, 0, INT_MAX},
        {172, "-99999999999", Key::Return, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        vqInputDialog input(c.dialogId, nullptr, "Count:", vqInputDialog::kPromptItem,
                            vqInputDialog::kEditItem, "12", "Number");
        std::string prompt, title;
        T::respond([&](const T::ModalRequest& r) {
            prompt = platform::dialogItemText(r.dialog, vqInputDialog::kPromptItem);
            title = platform::winText(r.dialog);
            // Without an owner the template places it: (400, 200) dialog units.
            EXPECT_EQ(platform::windowRect(r.dialog).left, 600);
            EXPECT_EQ(platform::windowRect(r.dialog).top, 325);
            T::text(c.typed);
            T::key(c.key);
        });
        int value = -5;
        EXPECT_EQ(input.runForInt(&value), c.result) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_EQ(prompt, "Count:");
        EXPECT_EQ(title, "Number");
    }
}

TEST_F(AlertTest, InputDialogTextCentringLimitsAndReset) {
    RecWindow* owner = top("owner", {200, 100, 900, 600});
    std::string longText(300, 'q');
    vqInputDialog input(172, owner, nullptr, vqInputDialog::kPromptItem, vqInputDialog::kEditItem,
                        longText.c_str(), "Name");
    platform::Rect placed;
    T::respond([&](const T::ModalRequest& r) {
        placed = platform::windowRect(r.dialog);
        T::key(Key::Return);  // the initial text as it is
    });
    char out[256] = "untouched";
    EXPECT_EQ(input.runForText(out, 0), 0);
    EXPECT_EQ(std::string(out), std::string(255, 'q'));
    platform::Rect o = platform::windowRect(owner->getNativeHandle());
    EXPECT_EQ(placed.left, o.left + o.width() / 2 - placed.width() / 2);
    EXPECT_EQ(placed.top, o.top + o.height() / 2 - placed.height() / 2);

    input.reset();
    EXPECT_EQ(input.runForText(out, 0), -1);  // no dialog id: nothing shown
    vqInputDialog missing(4242, nullptr, "p", 1004, 1003, "", "t");
    EXPECT_EQ(missing.runForText(out, 0), -1);  // a template that does not exist
}

class ToolTipTest : public ToolkitTest {
  protected:
    void TearDown() override {
        vqSetShowToolTips(true);
        ToolkitTest::TearDown();
    }
};

TEST_F(ToolTipTest, TheSwitchForceLengthAndHelpTextShapeTheTip) {
    RecWindow* w = top("w");
    vqSetShowToolTips(false);
    w->setToolTip("A", false);
    EXPECT_EQ(w->getToolTipControl(), nullptr);
    EXPECT_STREQ(w->getToolTip(), "");
    w->setToolTip("A", true);
    ASSERT_NE(w->getToolTipControl(), nullptr);
    EXPECT_EQ(platform::tooltipText(w->getToolTipControl()), "A");
    vqSetShowToolTips(true);

    int made = vqWindow::createdWindowCount();
    Win* control = w->getToolTipControl();
    w->setToolTip("A", false);  // the same tip keeps its control
    EXPECT_EQ(w->getToolTipControl(), control);
    EXPECT_EQ(vqWindow::createdWindowCount(), made);

    w->setHelpText("B", false);
    const std::string rule(25, '_');
    EXPECT_EQ(std::string(w->getToolTip()), "A\r" + rule + "\r\rB");
    w->setHelpText("Line 1\rLine 2", false);  // a second help text replaces the first
    EXPECT_EQ(std::string(w->getToolTip()), "A\r" + rule + "\r\rLine 1\nLine 2");
    w->setHelpText("", false);
    w->setToolTip(std::string(300, 't').c_str(), false);
    EXPECT_EQ(std::string(w->getToolTip()).size(), 254u);
    int destroyed = vqWindow::destroyedWindowCount();
    w->setToolTip("", false);
    EXPECT_EQ(w->getToolTipControl(), nullptr);
    EXPECT_EQ(vqWindow::destroyedWindowCount(), destroyed + 1);
}

TEST_F(ToolTipTest, TheTipShowsOnlyInTheTopLeftCornerOfALargeWindow) {
    RecWindow* w = top("w", {50, 50, 850, 650});
    platform::setActive(w->getNativeHandle());
    w->setToolTip("Tip", false);
    Win* tip = w->getToolTipControl();
    struct Case {
        platform::Point at;
        bool shown;
    };
    for (const Case& c : {Case{{10, 30}, false}, Case{{600, 10}, false}, Case{{499, 19}, true}}) {
        T::mouse(w->getNativeHandle(), T::MouseAction::Move, {c.at.x, c.at.y + 200});
        T::pumpUntilIdle();
        T::mouse(w->getNativeHandle(), T::MouseAction::Move, c.at);
        T::pumpUntilIdle();
        T::advance(600);
        EXPECT_EQ(platform::isVisible(tip), c.shown) << c.at.x << "," << c.at.y;
    }
    T::advance(30000);  // the tip stays thirty seconds
    EXPECT_FALSE(platform::isVisible(tip));
}

TEST_F(ToolTipTest, TheHelpPopUpIsPlacedSizedAndExpanded) {
    RecWindow* owner = top("owner", {100, 100, 400, 300});
    {
        vqToolTipWindow popup(vqRect(0, 0, 10, 10), owner);
        EXPECT_EQ(vqGetCurrentHelpPopup(), &popup);
        popup.popUp(owner, "Tip", "", 200, 150, false);
        int x = 0, y = 0;
        popup.getScreenPosition(&x, &y);
        EXPECT_EQ(x, 212);
        EXPECT_EQ(y, 166);
        EXPECT_FALSE(popup.isExpanded());
        // Near the bottom-right corner it ends 5 pixels inside the screen.
        platform::Size screen = platform::screenSize();
        popup.popUp(owner, "A longer tip", "", screen.width - 20, screen.height - 20, false);
        vqRect r;
        popup.getScreenRect(r);
        EXPECT_EQ(r.right(), screen.width - 5);
        EXPECT_EQ(r.bottom(), screen.height - 5);
        // With help: the marker column, and a click expands to the help text.
        popup.popUp(owner, "Tip", "More about it", 150, 150, false);
        vqRect collapsed;
        popup.getClientRect(collapsed);
        platform::Font popupFont;  // the pop-up's whole-pixel 11-pixel Arial
        popupFont.face = "Arial";
        popupFont.px = 11;
        int tipWidth = platform::textExtent(popupFont, "Tip").width;
        EXPECT_EQ(collapsed.width(), tipWidth + 10 + vqToolTipWindow::kMarkerWidth);
        T::mouse(popup.getNativeHandle(), T::MouseAction::Move, {3, 3});
        T::pumpUntilIdle();
        EXPECT_TRUE(popup.isOverMarker());
        T::mouse(popup.getNativeHandle(), T::MouseAction::LeftClick, {3, 3});
        T::pumpUntilIdle();
        EXPECT_TRUE(popup.isExpanded());
        EXPECT_STREQ(popup.getHelpText(), "More about it");
    }
    EXPECT_EQ(vqGetCurrentHelpPopup(), nullptr);
}

}  // namespace
}  // namespace tktest
