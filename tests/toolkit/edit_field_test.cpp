// The edit field: the texts it reports on commit, revert and focus loss, Tab moves, the
// character filter, and the text and number accessors, with keys and text through the layer as
// typed.

#include <memory>
#include <string>

#include "platform/ui/clipboard.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/key.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace T = platform::test;
namespace Key = platform::Key;
namespace Mod = platform::Mod;

struct FieldOptions {
    bool digitsOnly = false;
    bool multiLine = false;
    bool upperCase = false;
    bool allowEmpty = false;
    bool keepFocus = false;
};

class EditFieldTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = std::make_unique<LoggingPanel>(log, vqRect(100, 100, 600, 400), true);
        platform::setActive(panel->getNativeHandle());
    }
    void TearDown() override {
        fields.clear();
        panel.reset();
        ToolkitTest::TearDown();
    }
    vqEditField* field(int id, FieldOptions o = {}, vqRect r = {10, 10, 200, 32}) {
        fields.push_back(
            std::make_unique<vqEditField>(r, panel.get(), id,
                                          vqEditFieldOptions{.digitsOnly = o.digitsOnly,
                                                             .multiLine = o.multiLine,
                                                             .upperCase = o.upperCase,
                                                             .allowEmpty = o.allowEmpty,
                                                             .keepFocusAfterCommit = o.keepFocus}));
        panel->addControl(fields.back().get());
        return fields.back().get();
    }
    static void type(std::string_view text) {
        T::text(text);
        T::pumpUntilIdle();
    }
    static void press(int key, uint32_t mods = 0) {
        T::key(key, mods);
        T::pumpUntilIdle();
    }
    static std::string text(vqEditField* f) { return platform::winText(f->getNativeHandle()); }
    void focus(vqEditField* f) {
        f->setFocus(0);
        T::pumpUntilIdle();  // the select-all the field posts itself
        take();
    }

    std::unique_ptr<LoggingPanel> panel;
    std::vector<std::unique_ptr<vqEditField>> fields;
};

TEST_F(EditFieldTest, AnEmptyEntryIsReplacedByTheCommittedTextOnReturn) {
    vqEditField* f = field(5);
    f->setText("12");
    focus(f);
    press(Key::Back);  // the whole text was selected
    EXPECT_EQ(text(f), "");
    press(Key::Return);
    EXPECT_EQ(take(), (Log{"5:text \"12\""}));
    EXPECT_EQ(text(f), "12");
    EXPECT_STREQ(f->committedText(), "12");
    EXPECT_FALSE(f->hasFocus());  // Return hands the focus to the field's host
    focus(f);
    type("9");
    press(Key::Escape);
    EXPECT_EQ(take(), (Log{"5:text \"12\""}));  // the committed text back
    EXPECT_EQ(text(f), "12");
}

TEST_F(EditFieldTest, ReturnCommitsAndEscapeRevertsToTheCommittedText) {
    vqEditField* f = field(5);
    f->setText("old");
    focus(f);
    type("new");
    press(Key::Return);
    EXPECT_EQ(take(), (Log{"5:text \"new\""}));
    EXPECT_STREQ(f->committedText(), "new");
    EXPECT_STREQ(f->currentText(), "new");
    focus(f);
    press(Key::Escape);  // nothing typed: still reported
    EXPECT_EQ(take(), (Log{"5:text \"new\""}));
    EXPECT_EQ(text(f), "new");
    // An empty entry in a field that allows it is committed.
    vqEditField* empty = field(6, {.allowEmpty = true}, {10, 40, 200, 62});
    empty->setText("x");
    focus(empty);
    press(Key::Back);
    press(Key::Return);
    EXPECT_STREQ(empty->committedText(), "");
}

TEST_F(EditFieldTest, TabCommitsThenMovesTheFocusAlongTheTabbedParent) {
    vqEditField* a = field(5);
    vqEditField* b = field(6, {}, {10, 40, 200, 62});
    vqEditField* c = field(7, {}, {10, 70, 200, 92});
    c->disable();  // the native window only: Tab still reaches it
    EXPECT_FALSE(c->isDisabled());
    EXPECT_FALSE(platform::isEnabled(c->getNativeHandle()));
    focus(a);
    type("1");
    press(Key::Tab);
    EXPECT_EQ(take(), (Log{"5:text \"1\"", "5:tab"}));
    EXPECT_TRUE(b->hasFocus());
    press(Key::Tab, Mod::Shift);
    EXPECT_EQ(take(), (Log{"6:text \"\"", "6:back tab"}));
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(EditFieldTest, FocusLossReportsOnlyChangesUnlessAskedToReportAlways) {
    vqEditField* f = field(5);
    f->setText("same");
    struct Case {
        bool commitOnFocusLoss;
        const char* typed;  // null: nothing
        Log expected;
    };
    const Case cases[] = {
        {false, nullptr, {}},
        {true, nullptr, {"5:text \"same\""}},
        {false, "changed", {"5:text \"changed\""}},
    };
    for (const Case& c : cases) {
        f->setText("same");
        f->setCommitOnFocusLoss(c.commitOnFocusLoss);
        focus(f);
        if (c.typed) type(c.typed);
        platform::setFocus(panel->getNativeHandle());
        T::pumpUntilIdle();
        EXPECT_EQ(take(), c.expected) << c.commitOnFocusLoss << (c.typed ? c.typed : "");
        EXPECT_STREQ(f->committedText(), "same");  // the committed text stays
        EXPECT_EQ(platform::editSelection(f->getNativeHandle()).start,
                  platform::editSelection(f->getNativeHandle()).end);
    }
}

TEST_F(EditFieldTest, TheCharacterFilterShapesWhatIsTyped) {
    vqEditField* digits = field(5, {.digitsOnly = true});
    focus(digits);
    type("-12.5e+ ");
    EXPECT_EQ(text(digits), "-12.5");
    press(Key::Back);
    EXPECT_EQ(text(digits), "-12.");
    platform::setClipboardText("abc");
    press(Key::letter('V'), Mod::Ctrl);  // pasting is not filtered
    EXPECT_EQ(text(digits), "-12.abc");

    vqEditField* upper = field(6, {.upperCase = true}, {10, 40, 200, 62});
    focus(upper);
    type("Mixed 1z");
    press(Key::letter('Q'));  // typed lower case
    EXPECT_EQ(text(upper), "MIXED 1ZQ");
}

TEST_F(EditFieldTest, SpaceCanGoToTheParentAndCtrlClickIsAClick) {
    vqEditField* f = field(5);
    f->setPassSpaceToParent(true);
    focus(f);
    type("a ");
    EXPECT_EQ(text(f), "a");
    // The focus went to the parent first (the changed text reported on the way), then the space.
    EXPECT_EQ(take(), (Log{"5:text \"a\"", "key:32"}));
    EXPECT_EQ(platform::focusWin(), panel->getNativeHandle());

    f->setText("x");
    T::mouse(f->getNativeHandle(), T::MouseAction::LeftClick, {5, 5}, Mod::Ctrl);
    T::pumpUntilIdle();
    EXPECT_EQ(take(), (Log{"5:click"}));
    EXPECT_TRUE(f->hasFocus());
}

TEST_F(EditFieldTest, KeepingTheFocusAfterACommitSendsNothing) {
    vqEditField* f = field(5, {.keepFocus = true});
    focus(f);
    type("7");
    f->commit();
    T::pumpUntilIdle();
    // No commit reported: only the change the focus's hop through the host finds.
    EXPECT_EQ(take(), (Log{"5:text \"7\""}));
    EXPECT_STREQ(f->committedText(), "7");
    EXPECT_TRUE(f->hasFocus());
    auto sel = platform::editSelection(f->getNativeHandle());
    EXPECT_EQ(sel.end - sel.start, 1);  // selected again
}

TEST_F(EditFieldTest, TheTagLimitsLineBreaksOfAMultilineField) {
    vqEditField* f = field(5, {.multiLine = true}, {10, 10, 200, 100});
    f->setTag(2);
    focus(f);
    type("a");
    press(Key::Return);
    type("b");
    press(Key::Return);
    type("c");
    press(Key::Return);  // a third line break passes the limit
    EXPECT_EQ(text(f), "a\r\nb\r\nc");
    EXPECT_TRUE(take().empty());  // Return in a multi-line field is a line break, not a commit
    // The keypad's Enter commits it instead, line breaks and all.
    press(Key::Return, Mod::Keypad);
    EXPECT_EQ(take(), (Log{"5:text \"a\r\nb\r\nc\""}));
    EXPECT_STREQ(f->committedText(), "a\r\nb\r\nc");
    EXPECT_EQ(text(f), "a\r\nb\r\nc");
}

TEST_F(EditFieldTest, TextAndNumbersGoInAndComeOut) {
    vqEditField* f = field(5);
    struct FloatCase {
        double value;
        const char* shown;
    };
    for (const FloatCase& c : {FloatCase{0.0, "0"}, FloatCase{-0.0, "0"}, FloatCase{0.25, "0.25"},
                               FloatCase{-1e-7, "-1e-07"}}) {
        f->setFloat(c.value);
        EXPECT_EQ(text(f), c.shown) << c.value;
    }
    f->setInt(-42);
    EXPECT_EQ(text(f), "-42");
    struct ReadCase {
        const char* text;
        int asInt;
        double asFloat;
    };
    const ReadCase reads[] = {
        {"42abc", 42, 42.0}, {"  -7.5e1x", -7, -75.0}, {"abc", 0, 0.0},
        {"+.5", 0, 0.5},     {"1e", 1, 1.0},          {"99999999999", 2147483647, 99999999999.0},
    };
    for (const ReadCase& r : reads) {
        f->setText(r.text);
        EXPECT_EQ(f->getInt(), r.asInt) << r.text;
        EXPECT_DOUBLE_EQ(f->getFloat(), r.asFloat) << r.text;
    }
    // Stored texts hold 255 bytes; reads take 63.
    f->setText(std::string(300, 'k').c_str());
    EXPECT_EQ(std::string(f->committedText()).size(), 255u);
    char out[64];
    f->getText(out);
    EXPECT_EQ(std::string(out).size(), 63u);
    // A megabyte pasted keeps the field in a valid state.
    platform::setClipboardText(std::string(1 << 20, '5') + "\xFF");
    focus(f);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(text(f).size(), size_t(platform::kDefaultEditLimit));
    EXPECT_EQ(f->getInt(), 2147483647);

    f->setRange(-1, 1);
    f->setStepValues(0.1, 0.5, 2);
    f->initialize();
    EXPECT_DOUBLE_EQ(f->getStepValue(2), 10.0);
    EXPECT_EQ(f->getMinimum(), -1.0);  // the range is the owner's, kept
    EXPECT_EQ(f->getTag(), 0);
    f->setTag(3);
    EXPECT_EQ(f->getTag(), 3);
    char type[260];
    f->getTypeName(type);
    EXPECT_STREQ(type, "vqEditField");
    EXPECT_EQ(f->getId(), 0);
    EXPECT_EQ(f->getWindowId(), 5);
}

}  // namespace
}  // namespace tktest
