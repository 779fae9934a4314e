// Window procedures and event dispatch: which operation each message reaches, what the
// procedure answers, the key rewriting, and the same through simulated input.

#include <algorithm>

#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_window_proc.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::Msg;
using platform::MsgKind;
namespace Key = platform::Key;

class DispatchTest : public ToolkitTest {};

bool contains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(DispatchTest, EveryMessageReachesItsOperationAndTheAnswerDecidesTheDefaultProcedure) {
    RecWindow* w = top("w", {0, 0, 200, 100});
    RecWindow* bar = make("bar", {0, 0, 10, 100}, w);
    bar->setWindowId(31);
    platform::Win* win = w->getNativeHandle();
    platform::Win* barWin = bar->getNativeHandle();
    ASSERT_NE(win, nullptr);

    struct Case {
        Msg msg;
        std::string call;  // the operation expected, "" for none
        intptr_t ifTrue;   // what the procedure answers when the operation answers true
        intptr_t ifFalse;  // ... when it answers false (setting the result 5)
    };
    const Case cases[] = {
        {{.kind = MsgKind::MouseMove, .pt = {9, 10}}, "w:onMouseMove(9,10)", 0, 5},
        {{.kind = MsgKind::LButtonDown, .pt = {7, 8}}, "w:onMouseDown(7,8)", 0, 5},
        {{.kind = MsgKind::LButtonUp, .pt = {5, 6}}, "w:onMouseUp(5,6)", 0, 5},
        // Other messages carry the last pointer position, not their own.
        {{.kind = MsgKind::LButtonDblClk, .pt = {1, 1}}, "w:onDoubleClick(5,6)", 0, 5},
        {{.kind = MsgKind::MouseLeave}, "w:onMouseMove(-100,-100)", 0, 5},
        {{.kind = MsgKind::RButtonDown, .pt = {1, 1}}, "w:onOtherMessage(RButtonDown)", 0, 5},
        {{.kind = MsgKind::Command, .id = 7, .code = 0, .value = 3}, "w:onCommand(7,3,t6)", 0, 5},
        {{.kind = MsgKind::Command, .id = 0, .code = 0, .value = 3}, "", 0, 0},
        {{.kind = MsgKind::Command, .id = 7, .code = 3}, "", 0, 0},
        {{.kind = kToolkitCommandMsg, .id = 9, .value = 42}, "w:onCommand(9,42,t6)", 0, 5},
        {{.kind = MsgKind::Paint}, "w:draw()", 0, 0},
        {{.kind = MsgKind::EraseBkgnd}, "", 1, 1},
        {{.kind = MsgKind::Size, .pt = {200, 100}}, "w:onResize()", 0, 5},
        {{.kind = MsgKind::KeyDown, .key = Key::Left}, "w:onKeyDown(1037)", 0, 5},
        {{.kind = MsgKind::KeyUp, .key = Key::Left}, "w:onKeyUp(37)", 0, 5},
        {{.kind = MsgKind::Char, .ch = U'A'}, "w:onKeyDown(65)", 0, 5},
        {{.kind = MsgKind::KeyDown, .key = Key::digit(5)}, "", 0, 0},
        {{.kind = MsgKind::Char, .ch = U'5'}, "w:onKeyDown(53)", 0, 5},
        {{.kind = MsgKind::Create}, "w:onCreate()", 0, 5},
        {{.kind = MsgKind::HScroll, .code = platform::ScrollCode::LineDown, .source = barWin},
         "w:onCommand(31,-10000,t14)",
         0,
         5},
        {{.kind = MsgKind::VScroll, .code = platform::ScrollCode::PageUp, .source = barWin},
         "w:onCommand(31,-10000,t17)",
         0,
         5},
        {{.kind = MsgKind::VScroll,
          .code = platform::ScrollCode::ThumbPosition,
          .value = 77,
          .source = barWin},
         "w:onCommand(31,77,t18)",
         0,
         5},
        {{.kind = MsgKind::HScroll, .code = platform::ScrollCode::ThumbTrack, .source = barWin},
         "w:onOtherMessage(HScroll)",
         0,
         5},
        {{.kind = MsgKind::HScroll, .code = platform::ScrollCode::LineDown}, "", 0, 0},
        {{.kind = MsgKind::Wheel, .wheel = 120}, "w:onMouseWheel(0,-1)", 0, 1},
        {{.kind = MsgKind::Wheel, .wheel = -240}, "w:onMouseWheel(0,2)", 0, 1},
        {{.kind = MsgKind::KillFocus}, "w:onFocusLost", 1, 1},
        {{.kind = MsgKind::SetFocus}, "w:onOtherMessage(SetFocus)", 0, 5},
        {{.kind = MsgKind::Timer, .id = 3}, "w:onOtherMessage(Timer)", 0, 5},
        // Alt+Space would open a system menu; it ends unanswered.
        {{.kind = MsgKind::SysCommand, .ch = U' ', .code = platform::SysCmd::KeyMenu}, "", 1, 1},
        {{.kind = MsgKind::SysCommand, .ch = U'f', .code = platform::SysCmd::KeyMenu},
         "w:onOtherMessage(SysCommand)",
         0,
         5},
    };

    for (bool answer : {true, false}) {
        for (const char* op :
             {"onMouseUp", "onMouseDown", "onMouseMove", "onDoubleClick", "onCommand", "draw",
              "onResize", "onKeyDown", "onKeyUp", "onCreate", "onMouseWheel", "onOtherMessage"}) {
            w->hooks[op] = [answer](vqEvent& e) -> std::optional<bool> {
                if (!answer) e.setResult(5);
                return answer;
            };
        }
        for (const Case& c : cases) {
            take();
            Msg m = c.msg;
            intptr_t result = platform::EventLoop::send(win, m);
            std::string what =
                platform::msgKindName(c.msg.kind) + " answering " + (answer ? "true" : "false");
            EXPECT_EQ(take(), c.call.empty() ? Log{} : Log{c.call}) << what;
            EXPECT_EQ(result, answer ? c.ifTrue : c.ifFalse) << what;
        }
    }
}

TEST_F(DispatchTest, CreationDestructionAndResizeFollowTheWindowsLife) {
    RecWindow* t = top("t", {0, 0, 200, 100});
    // Sizes during creation come before the window counts as created.
    Log made = take();
    EXPECT_TRUE(contains(made, "t:onCreate()"));
    EXPECT_FALSE(contains(made, "t:onResize()"));
    platform::resizeWin(t->getNativeHandle(), {50, 60});
    EXPECT_EQ(take(), (Log{"t:onResize()"}));

    // An ordinary window's end is not dispatched: the property goes first.
    platform::Win* win = t->getNativeHandle();
    Msg destroy{.kind = MsgKind::Destroy};
    platform::EventLoop::send(win, destroy);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(vqWindowFromNative(win), nullptr);
    platform::setProp(win, kWindowPropertyName, t);

    // A window refusing creation (onCreate answering false with -1) gets no native window.
    RecWindow::Options later;
    later.create = false;
    RecWindow* refused = make("refused", {0, 0, 10, 10}, t, later);
    refused->hooks["onCreate"] = [](vqEvent& e) -> std::optional<bool> {
        e.setResult(-1);
        return false;
    };
    int before = vqWindow::createdWindowCount();
    refused->create();
    EXPECT_EQ(refused->getNativeHandle(), nullptr);
    EXPECT_EQ(vqWindow::createdWindowCount(), before);
    EXPECT_TRUE(refused->isCreated());
}

TEST_F(DispatchTest, KeyRewritingOfOrdinaryAndMultipleDocumentWindows) {
    RecWindow* frame = top("frame", {0, 0, 300, 300});
    RecWindow* client = make("client", {0, 0, 300, 300}, frame);
    vqSetAppWindows(frame->getNativeHandle(), client->getNativeHandle(), nullptr);
    RecWindow::Options mdiOptions;
    mdiOptions.mdiChild = true;
    RecWindow* doc = make("doc", {10, 10, 110, 90}, nullptr, mdiOptions);
    RecWindow* w = make("w", {0, 0, 50, 50}, frame);
    ASSERT_NE(doc->getNativeHandle(), nullptr);
    EXPECT_EQ(platform::parentOf(doc->getNativeHandle()), client->getNativeHandle());

    struct Case {
        RecWindow* target;
        Msg msg;
        bool ctrl;
        std::string call;
    };
    const Case cases[] = {
        {w, {.kind = MsgKind::KeyDown, .key = Key::Tab}, false, "w:onKeyDown(1009)"},
        {w, {.kind = MsgKind::Char, .ch = 9}, false, "w:onKeyDown(9)"},
        {w, {.kind = MsgKind::KeyDown, .key = Key::Delete}, false, "w:onKeyDown(1046)"},
        {w, {.kind = MsgKind::KeyDown, .key = Key::PageUp}, false, "w:onKeyDown(1033)"},
        {w, {.kind = MsgKind::KeyDown, .key = Key::digit(5)}, true, "w:onKeyDown(1053)"},
        {w, {.kind = MsgKind::KeyDown, .key = Key::NumMul}, true, "w:onKeyDown(1106)"},
        {w, {.kind = MsgKind::KeyDown, .key = Key::NumMul}, false, ""},
        {w, {.kind = MsgKind::KeyDown, .key = Key::letter('S')}, true, ""},
        {w, {.kind = MsgKind::Char, .ch = 19}, true, "w:onKeyDown(115)"},
        {w, {.kind = MsgKind::Char, .ch = 19}, false, "w:onKeyDown(19)"},
        {w, {.kind = MsgKind::SysKeyDown, .key = Key::Down}, false, "w:onKeyDown(1040)"},
        {w, {.kind = MsgKind::SysKeyDown, .key = Key::letter('F')}, false, ""},
        {w, {.kind = MsgKind::ImeResult, .ch = 0xE9}, false, "w:onKeyDown(233)"},
        {w, {.kind = MsgKind::ImeResult, .ch = 0x1F600}, false, ""},
        {doc, {.kind = MsgKind::KeyDown, .key = Key::Tab}, false, "doc:onKeyDown(1009)"},
        {doc, {.kind = MsgKind::Char, .ch = 9}, false, "doc:onKeyDown(105)"},
        {doc, {.kind = MsgKind::KeyDown, .key = Key::digit(5)}, false, "doc:onKeyDown(1053)"},
        {doc, {.kind = MsgKind::Char, .ch = 26}, false, "doc:onKeyDown(122)"},
        {doc, {.kind = MsgKind::Char, .ch = 19}, true, "doc:onKeyDown(19)"},
        {doc, {.kind = MsgKind::SysKeyDown, .key = Key::letter('F')}, false, "doc:onKeyDown(70)"},
        {doc, {.kind = MsgKind::KeyDown, .key = Key::NumMul}, true, ""},
    };
    for (const Case& c : cases) {
        c.target->hooks["onKeyDown"] = [](vqEvent&) -> std::optional<bool> { return false; };
        platform::test::setKeyState(Key::Ctrl, c.ctrl);
        take();
        Msg m = c.msg;
        platform::EventLoop::send(c.target->getNativeHandle(), m);
        EXPECT_EQ(take(), c.call.empty() ? Log{} : Log{c.call})
            << c.target->tag() << " " << platform::msgKindName(c.msg.kind) << " " << c.msg.key
            << "/" << uint32_t(c.msg.ch) << (c.ctrl ? " with Ctrl" : "");
    }
    platform::test::setKeyState(Key::Ctrl, false);

    // Keys reach a multiple-document window only while the frame is shown; while a modal loop
    // keeps it disabled, nothing reaches it at all.
    frame->hide();
    take();
    Msg key{.kind = MsgKind::KeyDown, .key = Key::Tab};
    platform::EventLoop::send(doc->getNativeHandle(), key);
    EXPECT_EQ(take(), Log{});
    frame->show();
    platform::enableWin(doc->getNativeHandle(), false);
    take();
    Msg paint{.kind = MsgKind::Paint};
    EXPECT_EQ(platform::EventLoop::send(doc->getNativeHandle(), paint), 1);
    EXPECT_EQ(take(), Log{});

    // Its end reaches onDestroy, as the property stays.
    platform::enableWin(doc->getNativeHandle(), true);
    take();
    Msg destroy{.kind = MsgKind::Destroy};
    platform::EventLoop::send(doc->getNativeHandle(), destroy);
    EXPECT_EQ(take(), (Log{"doc:onDestroy()"}));
}

TEST_F(DispatchTest, SimulatedKeysAndPointerGoThroughRouterQueueAndProcedure) {
    RecWindow* t = top("t", {0, 0, 300, 200});
    RecWindow* a = make("a", {10, 10, 110, 110}, t);
    RecWindow* b = make("b", {150, 10, 250, 110}, t);
    platform::test::pumpUntilIdle();
    t->logOther = a->logOther = b->logOther = false;

    // A click gives the window the keyboard focus (the base press handling). The window losing
    // it hears of it twice: from the toolkit's focus move and from the layer's KillFocus.
    platform::setActive(t->getNativeHandle());
    take();
    platform::test::mouse(a->getNativeHandle(), platform::test::MouseAction::LeftClick, {10, 12});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(take(), (Log{"a:onMouseMove(10,12)", "a:onMouseDown(10,12)", "t:onFocusLost",
                           "t:onFocusLost", "a:onFocusGained", "a:onMouseUp(10,12)"}));
    EXPECT_EQ(vqGetFocusWindow(), a);

    // Keys go to the focused window, rewritten.
    platform::test::key(Key::Left);
    platform::test::key(Key::letter('S'), platform::Mod::Ctrl);
    platform::test::pumpUntilIdle();
    Log keys = take();
    // Keys the window does not use go on to its parent (the base key handling).
    EXPECT_EQ(keys, (Log{"a:onKeyDown(1037)", "t:onKeyDown(1037)", "a:onKeyUp(37)", "t:onKeyUp(37)",
                         "a:onKeyDown(115)", "t:onKeyDown(115)", "a:onKeyUp(83)", "t:onKeyUp(83)",
                         "a:onKeyUp(17)", "t:onKeyUp(17)"}));

    // Alt+Space opens nothing.
    a->logOther = true;
    platform::test::key(Key::Space, platform::Mod::Alt);
    platform::test::pumpUntilIdle();
    Log alt = take();
    EXPECT_TRUE(contains(alt, "a:onOtherMessage(SysChar)"));
    EXPECT_FALSE(contains(alt, "a:onOtherMessage(SysCommand)"));
    a->logOther = false;

    // Leaving a window with no button held is a move to (-100, -100); with a button held it is
    // nothing.
    platform::test::mouse(b->getNativeHandle(), platform::test::MouseAction::Move, {5, 5});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(take(), (Log{"a:onMouseMove(-100,-100)", "b:onMouseMove(5,5)"}));
    platform::test::mouse(b->getNativeHandle(), platform::test::MouseAction::LeftDown, {5, 5});
    platform::test::mouse(a->getNativeHandle(), platform::test::MouseAction::Move, {5, 5});
    platform::test::pumpUntilIdle();
    Log held = take();
    EXPECT_FALSE(contains(held, "b:onMouseMove(-100,-100)"));
    platform::test::mouse(a->getNativeHandle(), platform::test::MouseAction::LeftUp, {5, 5});
    platform::test::pumpUntilIdle();
    take();

    // A double click on a toolkit window (its class takes double clicks).
    platform::test::mouse(b->getNativeHandle(), platform::test::MouseAction::LeftDoubleClick,
                          {20, 30});
    platform::test::pumpUntilIdle();
    Log dbl = take();
    EXPECT_TRUE(contains(dbl, "b:onDoubleClick(20,30)"));

    // A wheel notch towards the user.
    platform::test::wheel(b->getNativeHandle(), {20, 30}, -1);
    platform::test::pumpUntilIdle();
    EXPECT_TRUE(contains(take(), "b:onMouseWheel(0,1)"));
}

// What each event type carries besides the point and the modifiers, built from a message.
TEST_F(DispatchTest, EachEventCarriesTheDataOfItsType) {
    RecWindow* w = top("w", {0, 0, 200, 100});
    RecWindow* bar = make("bar", {0, 0, 10, 100}, w);
    using Kind = std::string;
    // The data as text: its kind and its values.
    auto dataOf = [](const vqEvent& e) -> Kind {
        if (const vqKeyData* k = e.get<vqKeyData>()) return "key " + std::to_string(k->key);
        if (const vqWheelData* wh = e.get<vqWheelData>())
            return "wheel " + changetext::number(wh->dx) + "," + changetext::number(wh->dy);
        if (const vqScrollData* sc = e.get<vqScrollData>())
            return "scroll " + std::to_string(sc->position);
        if (const vqCommandData* c = e.get<vqCommandData>())
            return "command " + std::to_string(c->value);
        if (const vqLayerData* l = e.get<vqLayerData>())
            return std::string("layer ") + platform::msgKindName(l->msg->kind);
        if (e.get<vqDrawData>()) return "device";
        return "none";
    };
    struct Case {
        Msg msg;
        int type;
        Kind data;
    };
    const Case cases[] = {
        {{.kind = MsgKind::LButtonDown, .pt = {7, 8}}, kEventMouseDown, "none"},
        {{.kind = MsgKind::KeyDown, .key = 1037}, kEventKeyDown, "key 1037"},
        {{.kind = MsgKind::KeyUp, .key = 37}, kEventKeyUp, "key 37"},
        {{.kind = MsgKind::Wheel, .wheel = -120}, kEventWheel, "wheel 0,1"},
        {{.kind = MsgKind::Command, .id = 7, .code = 0, .value = 3}, kEventCommand, "command 3"},
        {{.kind = kToolkitCommandMsg, .id = 9, .value = 42}, kEventCommand, "command 42"},
        {{.kind = MsgKind::VScroll,
          .code = platform::ScrollCode::ThumbPosition,
          .value = 77,
          .source = bar->getNativeHandle()},
         kEventScrollToPosition,
         "scroll 77"},
        {{.kind = MsgKind::VScroll,
          .code = platform::ScrollCode::LineUp,
          .source = bar->getNativeHandle()},
         kEventScrollLineUp,
         "scroll -10000"},
        {{.kind = MsgKind::Timer, .id = 3}, kEventOther, "layer Timer"},
        {{.kind = MsgKind::Paint}, kEventPaint, "none"},
    };
    for (const Case& c : cases) {
        vqEvent e(w, c.msg);
        EXPECT_EQ(e.type, c.type) << platform::msgKindName(c.msg.kind);
        EXPECT_EQ(dataOf(e), c.data) << platform::msgKindName(c.msg.kind);
    }
    // The accessors answer for their own type only.
    vqEvent key(w, Msg{.kind = MsgKind::KeyUp, .key = 37});
    EXPECT_EQ(key.keyCode(), 37);
    EXPECT_EQ(key.commandValue(), kEventNoValue);
    EXPECT_EQ(key.layerMessage(), nullptr);
    vqEvent command(w, Msg{.kind = kToolkitCommandMsg, .id = 9, .value = 42});
    EXPECT_EQ(command.keyCode(), 0);
    EXPECT_EQ(command.commandValue(), 42);
}

class ValueMenu : public RecWindow, public vqSelectedValueSource {
  public:
    using RecWindow::RecWindow;
    int getSelectedValue() override { return 33; }
};

intptr_t plainProc(platform::Win* win, Msg& msg) {
    return platform::defProc(win, msg);
}

TEST_F(DispatchTest, CommandsCarryValuesOfMenusAndGiveFocusBackFromNativeButtons) {
    RecWindow* t = top("t", {0, 0, 300, 200});
    RecWindow* w = make("w", {0, 0, 100, 100}, t);
    ValueMenu menu(log, "menu", {100, 0, 150, 20}, t);
    ASSERT_GE(platform::registerClass({.name = "BUTTON", .proc = &plainProc}), 1);
    platform::Win* button = platform::createWin(
        {.className = "BUTTON", .rect = {0, 150, 50, 170}, .parent = t->getNativeHandle()});
    platform::setFocus(button);
    take();

    Msg chosen{.kind = MsgKind::Command, .id = 5, .code = 1, .source = menu.getNativeHandle()};
    platform::EventLoop::send(w->getNativeHandle(), chosen);
    Msg clicked{.kind = MsgKind::Command, .id = 6, .code = 0, .value = 2, .source = button};
    platform::EventLoop::send(w->getNativeHandle(), clicked);
    Msg other{.kind = MsgKind::Command, .id = 8, .code = 2, .value = 2, .source = button};
    platform::EventLoop::send(w->getNativeHandle(), other);
    Log got = take();
    EXPECT_TRUE(contains(got, "w:onCommand(5,33,t6)"));
    EXPECT_TRUE(contains(got, "w:onCommand(6,2,t6)"));
    EXPECT_TRUE(contains(got, "w:onCommand(8,-10000,t6)"));
    // The button's click sent the focus back to the host of the receiving window.
    EXPECT_EQ(platform::focusWin(), t->getNativeHandle());

    // sendCommand reaches onCommand at once, as a command.
    w->sendCommand(12, -12345);
    w->sendCommand(13, 4);
    EXPECT_EQ(take(), (Log{"w:onCommand(12,-12345,t6)", "w:onCommand(13,4,t6)"}));
}

TEST_F(DispatchTest, TheActiveWindowRecordFollowsActivation) {
    RecWindow* a = top("a", {0, 0, 100, 100});
    RecWindow* b = top("b", {200, 0, 300, 100});
    platform::setActive(a->getNativeHandle());
    EXPECT_EQ(vqGetActiveWindow(), a);
    platform::setActive(b->getNativeHandle());
    EXPECT_EQ(vqGetActiveWindow(), b);
    EXPECT_EQ(vqGetActiveWindowAux(), 0);
    // Activation brings the window to the top.
    EXPECT_EQ(platform::children(nullptr).front(), b->getNativeHandle());
    destroy(b);
    EXPECT_NE(vqGetActiveWindow(), b);
}

}  // namespace
}  // namespace tktest
