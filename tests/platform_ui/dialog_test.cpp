// Dialogs from templates: their items, the dialog keys, modality, and the test responders.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/resource_tables.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window_focus.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

namespace T = platform::test;
using K = DialogItemKind;

// A question with a text field, a check box, OK (default) and Cancel; and one placed by its
// template.
const DialogItem kAskItems[] = {
    {10, K::Static, "Name:", 7, 7, 100, 10, 0},
    {11, K::Edit, "initial", 7, 20, 120, 12, DialogItemFlag::Border | DialogItemFlag::AutoHScroll},
    {12, K::Check, "Remember", 7, 36, 80, 10, 0},
    {1, K::DefPush, "OK", 60, 52, 50, 14, 0},
    {2, K::Push, "Cancel", 116, 52, 50, 14, 0},
};
const DialogItem kNoteItems[] = {
    {1, K::DefPush, "OK", 10, 10, 50, 14, 0},
    {20, K::Edit, "", 10, 30, 80, 40, DialogItemFlag::Multiline},
};
const DialogResource kDialogs[] = {
    {500, "Ask", 180, 72, "MS Sans Serif", 8, kAskItems, 5, false, 0, 0},
    {501, "Note", 100, 80, "MS Sans Serif", 8, kNoteItems, 2, true, 400, 200},
};
const ResourceTables& tables() {
    static const ResourceTables t = [] {
        ResourceTables made{};
        made.dialogs = kDialogs;
        return made;
    }();
    return t;
}

// Records the commands a dialog receives; answers them as told.
class Handler : public DialogHandler {
  public:
    bool onInit(Win* dialog) override {
        inits.push_back(dialog);
        if (initHook) initHook(dialog);
        return focusFirst;
    }
    bool onCommand(Win* dialog, int id, int code) override {
        commands.push_back(id);
        if (commandHook) return commandHook(dialog, id, code);
        return false;
    }
    std::vector<Win*> inits;
    std::vector<int> commands;
    bool focusFirst = true;
    std::function<void(Win*)> initHook;
    std::function<bool(Win*, int, int)> commandHook;
};

class DialogTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        previous_ = Resources::install(&tables());
        T::onUnanswered([this](const std::string& what) { unanswered.push_back(what); });
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "a dialog the test expected did not come";
        Resources::install(previous_);
        UiTest::TearDown();
    }
    // Queues a responder that presses keys once the dialog shows.
    void answerWithKeys(std::vector<std::pair<int, uint32_t>> keys, std::string typed = {}) {
        T::respond([keys, typed, this](const T::ModalRequest& r) {
            seen.push_back(r);
            if (!typed.empty()) T::text(typed);
            for (auto [k, mods] : keys)
                T::key(k, mods);
        });
    }

    std::vector<std::string> unanswered;
    std::vector<T::ModalRequest> seen;

  private:
    const ResourceTables* previous_ = nullptr;
};

TEST_F(DialogTest, ItemsAreMadeFromTheTemplateInDialogUnits) {
    Handler h;
    T::respond([&](const T::ModalRequest& r) {
        Win* d = r.dialog;
        EXPECT_EQ(r.dialogId, 500);
        EXPECT_EQ(currentDialog(), d);
        EXPECT_EQ(dialogTemplateId(d), 500);
        EXPECT_EQ(winText(d), "Ask");
        EXPECT_EQ(clientRect(d).width(), 270);   // 180 x 1.5
        EXPECT_EQ(clientRect(d).height(), 117);  // 72 x 1.625
        Win* ok = dialogItem(d, 1);
        EXPECT_EQ(winClassName(ok), kButtonClass);
        EXPECT_EQ(winRect(ok), dialogUnitsToPixels(60, 52, 50, 14));
        EXPECT_EQ(winClassName(dialogItem(d, 11)), kEditClass);
        EXPECT_TRUE(winControlStyles(dialogItem(d, 11)) & ControlStyle::ClientEdge);
        EXPECT_EQ(dialogItemText(d, 10), "Name:");
        // The first item that takes the focus has it, its text selected.
        EXPECT_EQ(focusWin(), dialogItem(d, 11));
        EXPECT_EQ(editSelection(dialogItem(d, 11)).end, 7);
        endDialog(d, 42);
    });
    EXPECT_EQ(runDialog(500, nullptr, &h), 42);
    EXPECT_EQ(h.inits.size(), 1u);
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_FALSE(isWin(h.inits[0]));  // gone once it ended
    EXPECT_EQ(dialogUnitsToPixels(400, 200, 10, 16), (Rect{600, 325, 615, 351}));
}

TEST_F(DialogTest, ReturnEscapeAndTabAreTheDialogs) {
    struct Case {
        std::vector<std::pair<int, uint32_t>> keys;
        int result;
        const char* what;
    };
    const Case cases[] = {
        {{{Key::Return, 0}}, 1, "Return presses the default button"},
        {{{Key::Escape, 0}}, 2, "Escape cancels"},
        {{{Key::Tab, 0}, {Key::Tab, 0}, {Key::Tab, 0}, {Key::Return, 0}}, 2,
         "Tab to Cancel, Return presses the focused button"},
        {{{Key::Tab, 0}, {Key::Space, 0}, {Key::Tab, Mod::Shift}, {Key::Tab, Mod::Shift},
          {Key::Escape, 0}},
         2, "Space checks the focused box; Shift+Tab goes back"},
    };
    for (const Case& c : cases) {
        Handler h;
        answerWithKeys(c.keys);
        EXPECT_EQ(runDialog(500, nullptr, &h), c.result) << c.what;
        EXPECT_EQ(h.commands.back(), c.result) << c.what;
    }
    // The check box was clicked once on the way (its command came too).
    Handler h;
    answerWithKeys({{Key::Tab, 0}, {Key::Space, 0}, {Key::Return, 0}});
    EXPECT_EQ(runDialog(500, nullptr, &h), 1);
    EXPECT_EQ(h.commands, (std::vector<int>{12, 1}));
}

TEST_F(DialogTest, TypedTextReachesTheFocusedFieldAndMultilineFieldsKeepReturn) {
    Handler h;
    std::string entered;
    h.commandHook = [&](Win* d, int id, int) {
        if (id == 1) entered = dialogItemText(d, 11);
        return false;
    };
    answerWithKeys({{Key::Return, 0}}, "typed");
    EXPECT_EQ(runDialog(500, nullptr, &h), 1);
    EXPECT_EQ(entered, "typed");  // the selected initial text was replaced

    Handler note;
    note.initHook = [](Win* d) { setFocus(dialogItem(d, 20)); };
    note.focusFirst = false;
    std::string text;
    note.commandHook = [&](Win* d, int, int) {
        text = dialogItemText(d, 20);
        return false;
    };
    T::respond([](const T::ModalRequest& r) {
        T::text("a");
        T::key(Key::Return);
        T::text("b");
        T::mouse(dialogItem(r.dialog, 1), T::MouseAction::LeftClick, {5, 5});
    });
    EXPECT_EQ(runDialog(501, nullptr, &note), 1);
    EXPECT_EQ(text, "a\r\nb");
}

TEST_F(DialogTest, OtherWindowsAreDisabledWhileTimersAndPaintsGoOn) {
    Win* a = top("a");
    Win* b = top("b", {600, 100, 800, 300});
    enableWin(b, false);  // stays disabled afterwards
    Win* focused = child("focused", a, {10, 10, 100, 30});
    setFocus(focused);
    int ticks = 0;
    EventLoop::setTimer(nullptr, 0, 40, [&](Win*, int, uint32_t) { ++ticks; });
    Handler h;
    T::respond([&](const T::ModalRequest& r) {
        EXPECT_FALSE(isEnabled(a));
        EXPECT_TRUE(isEnabled(r.dialog));
        EXPECT_EQ(ownerOf(r.dialog), a);
        // The dialog stands centred over its owner.
        Rect o = windowRect(a), d = windowRect(r.dialog);
        EXPECT_EQ(d.left + d.width() / 2, o.left + o.width() / 2);
        invalidate(a);
        // Answered later, from a timer of the loop, while the dialog's loop waits.
        EventLoop::setTimer(nullptr, 0, 200, [d = r.dialog](Win*, int id, uint32_t) {
            EventLoop::killTimer(nullptr, id);
            endDialog(d, 7);
        });
    });
    rec.only = {MsgKind::Paint};
    T::whenIdle([] { return false; });
    EXPECT_EQ(runDialog(500, a, &h), 7);
    EXPECT_GE(ticks, 4);
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "a:Paint"), rec.log.end());
    EXPECT_TRUE(isEnabled(a));
    EXPECT_FALSE(isEnabled(b));
    EXPECT_EQ(activeWin(), a);
    EXPECT_EQ(focusWin(), focused);  // back where it was before the dialog
}

TEST_F(DialogTest, ADialogWithoutAnswerFailsInsteadOfWaiting) {
    Handler h;
    EXPECT_EQ(runDialog(500, nullptr, &h), -1);
    ASSERT_EQ(unanswered.size(), 1u);
    EXPECT_NE(unanswered[0].find("dialog 500"), std::string::npos);
    EXPECT_EQ(liveWindowCount(), 0);
    // A template that does not exist makes nothing.
    EXPECT_EQ(runDialog(999, nullptr, &h), -1);
    EXPECT_EQ(h.inits.size(), 1u);
    // A responder that leaves the dialog waiting with nothing to come ends it too.
    T::respond([](const T::ModalRequest&) {});
    EXPECT_EQ(runDialog(500, nullptr, &h), -1);
    EXPECT_EQ(unanswered.size(), 2u);
}

TEST_F(DialogTest, ClosingAQuitAndAnExceptionAllEndTheDialogCleanly) {
    Win* owner = top("owner");
    Handler h;
    T::respond([](const T::ModalRequest& r) { EventLoop::post(r.dialog, MsgKind::Close); });
    EXPECT_EQ(runDialog(500, owner, &h), 2);

    T::respond([](const T::ModalRequest&) { EventLoop::postQuit(5); });
    EXPECT_EQ(runDialog(500, owner, &h), -1);
    Msg m;
    ASSERT_TRUE(EventLoop::peek(m, true));  // the quit waits for the enclosing loop
    EXPECT_EQ(m.kind, MsgKind::Quit);
    EXPECT_EQ(m.value, 5);

    T::respond([](const T::ModalRequest&) { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(runDialog(500, owner, &h), std::runtime_error);
    EXPECT_TRUE(isEnabled(owner));
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_EQ(liveWindowCount(), 1);
}

TEST_F(DialogTest, WithoutOwnerTheTemplatePlacesTheDialog) {
    Handler h;
    T::respond([](const T::ModalRequest& r) {
        EXPECT_EQ(windowRect(r.dialog).left, 600);
        EXPECT_EQ(windowRect(r.dialog).top, 325);
        endDialog(r.dialog, 0);
    });
    EXPECT_EQ(runDialog(501, nullptr, &h), 0);
}

}  // namespace
}  // namespace uitest
