// The window base: creation of the native window, classes, children, windowless hosting,
// geometry, hit testing, capture, focus, and windows going away at awkward moments.

#include <algorithm>

#include "platform/draw/font.h"
#include "platform/ui/input.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/fonts_config.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/window/vq_window_proc.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::Msg;
using platform::MsgKind;

class WindowTest : public ToolkitTest {
  protected:
    RecWindow* windowless(const std::string& tag, const vqRect& r, vqWindow* parent,
                          bool visible = true) {
        RecWindow::Options o;
        o.windowless = true;
        o.visible = visible;
        return make(tag, r, parent, o);
    }
};

bool windowLogContains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(WindowTest, CreationMakesTheNativeWindowOfItsKindAndAttachesTheObject) {
    int made = vqWindow::createdWindowCount();
    RecWindow::Options centred;
    centred.topLevel = true;
    centred.center = true;
    RecWindow* t = make("t", {0, 0, 400, 300}, nullptr, centred);
    platform::Win* win = t->getNativeHandle();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(vqWindowFromNative(win), t);
    EXPECT_EQ(platform::winKind(win), platform::WinKind::TopLevel);
    EXPECT_EQ(platform::winClassName(win), kWindowClassName);
    EXPECT_EQ(platform::winText(win), "t");
    // A 400 by 300 window on a 1280 by 1024 screen: a third of the free height above it.
    EXPECT_EQ(platform::windowRect(win), (platform::Rect{440, 241, 840, 541}));
    EXPECT_EQ(t->getWindowStyle(), kStyleClipSiblings | kStyleClipChildren | kStyleCaption |
                                       kStyleSysMenu | kStyleVisible);
    EXPECT_EQ(t->getExtendedStyle(), kExStyleDialogFrame);

    RecWindow::Options hidden;
    hidden.visible = false;
    RecWindow* c = make("c", {10, 20, 60, 70}, t, hidden);
    c->setWindowId(77);
    EXPECT_EQ(platform::winKind(c->getNativeHandle()), platform::WinKind::Child);
    EXPECT_EQ(platform::parentOf(c->getNativeHandle()), win);
    EXPECT_EQ(platform::winRect(c->getNativeHandle()), (platform::Rect{10, 20, 60, 70}));
    EXPECT_TRUE(c->isHidden());
    EXPECT_EQ(c->getWindowStyle(), kStyleChild | kStyleClipSiblings | kStyleClipChildren);
    EXPECT_EQ(c->getId(), 77);
    EXPECT_EQ(vqWindow::createdWindowCount(), made + 2);

    // A second creation is reported and makes another native window.
    c->create();
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Double create!"}));
    EXPECT_EQ(vqWindow::createdWindowCount(), made + 3);

    // A windowless window makes none, and starts hidden when not visible at creation.
    RecWindow* w = windowless("w", {0, 0, 5, 5}, t, false);
    EXPECT_TRUE(w->isCreated());
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(w->getNativeHandle(), win);  // its host's
    EXPECT_EQ(vqWindow::createdWindowCount(), made + 3);

    // Windows below a windowless window that is its own host are windowless too.
    RecWindow* root = windowless("root", {0, 0, 20, 20}, nullptr);
    EXPECT_EQ(root->getWindowedHost(), root);
    RecWindow* below = make("below", {0, 0, 2, 2}, root);
    EXPECT_TRUE(below->isWindowless());
    EXPECT_FALSE(make("beside", {0, 0, 2, 2}, w)->isWindowless());

    // Without a multiple-document client a tool-tip kind or document window has no place.
    RecWindow::Options doc;
    doc.mdiChild = true;
    EXPECT_EQ(make("doc", {0, 0, 10, 10}, nullptr, doc)->getNativeHandle(), nullptr);
}

TEST_F(WindowTest, ClassesCountTheirUsersAndChildListsKeepOrder) {
    RecWindow::Options later;
    later.create = false;
    RecWindow* w = make("w", {0, 0, 10, 10}, nullptr, later);
    for (int i = 0; i < 3; ++i)
        w->registerClasses();
    EXPECT_EQ(platform::classUsers(kWindowClassName), 3);
    EXPECT_EQ(platform::classUsers(kMDIWindowClassName), 3);
    for (int i = 0; i < 2; ++i)
        w->unregisterClasses();
    EXPECT_EQ(platform::classUsers(kWindowClassName), 1);
    w->unregisterClasses();
    EXPECT_EQ(platform::classUsers(kWindowClassName), 0);

    RecWindow* p = make("p", {0, 0, 100, 100}, nullptr, later);
    RecWindow* a = make("a", {}, p, later);
    RecWindow* b = make("b", {}, p, later);
    RecWindow* c = make("c", {}, p, later);
    p->addChild(a);
    EXPECT_EQ(p->childCount(), 3);
    p->removeChild(a);
    ASSERT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->childAt(0), b);
    EXPECT_EQ(p->childAt(1), c);

    // Colours go to every descendant as copies.
    p->addChild(a);
    RecWindow* grandchild = make("g", {}, b, later);
    p->setBackgroundColor(vqColor(0x1111, 0x2222, 0x3333, vqColor::kRGB), true);
    for (vqWindow* x :
         {static_cast<vqWindow*>(p), static_cast<vqWindow*>(a), static_cast<vqWindow*>(b),
          static_cast<vqWindow*>(c), static_cast<vqWindow*>(grandchild)}) {
        ASSERT_NE(x->getBackgroundColor(), nullptr);
        EXPECT_EQ(x->getBackgroundColor()->getGreen(), 0x2222);
    }
    EXPECT_NE(a->getBackgroundColor(), p->getBackgroundColor());
}

TEST_F(WindowTest, DeletingAParentLeavesTheChildObjectsWithoutNativeWindows) {
    RecWindow* t = top("t");
    RecWindow* c = make("c", {0, 0, 50, 50}, t);
    RecWindow* g = make("g", {0, 0, 10, 10}, c);
    platform::Win* cWin = c->getNativeHandle();
    int destroyedBefore = vqWindow::destroyedWindowCount();
    destroy(t);
    EXPECT_FALSE(platform::isWin(cWin));
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(g->getParent(), c);
    EXPECT_EQ(vqWindow::destroyedWindowCount(), destroyedBefore + 1);
    // The children go later without touching their deleted parent.
    destroy(c);
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_TRUE(g->isHidden());
}

TEST_F(WindowTest, WindowlessWindowsArePlacedAndHitTestedThroughTheirHost) {
    RecWindow* t = top("t", {100, 100, 500, 400});
    RecWindow* group = windowless("group", {20, 30, 220, 130}, t);
    RecWindow* control = windowless("control", {5, 6, 45, 26}, group);
    RecWindow* over = windowless("over", {0, 0, 100, 100}, group);
    RecWindow* hiddenOne = windowless("hidden", {100, 0, 150, 50}, group, false);

    EXPECT_EQ(control->getNativeHandle(), t->getNativeHandle());
    EXPECT_EQ(control->getWindowedHost(), t);

    // In the host's client coordinates: offset by the group, not by the host's own place.
    vqRect r;
    control->rectInHost(r, false);
    EXPECT_EQ(r, vqRect(25, 36, 65, 56));
    t->setHandleAndOrigin(t->getNativeHandle(), 3, 4);
    control->rectInHost(r, true);
    EXPECT_EQ(r, vqRect(28, 40, 68, 60));
    t->setHandleAndOrigin(t->getNativeHandle(), 0, 0);
    vqRect screen;
    control->getScreenRect(screen);
    EXPECT_EQ(screen, vqRect(125, 136, 165, 156));

    // A windowless window in a windowed pane has the pane's topmost windowed ancestor as host.
    RecWindow* pane = make("pane", {250, 100, 350, 200}, t);
    RecWindow* inPane = windowless("inPane", {1, 2, 11, 12}, pane);
    EXPECT_EQ(inPane->getWindowedHost(), t);
    inPane->rectInHost(r, true);
    EXPECT_EQ(r, vqRect(251, 102, 261, 112));

    // A group answers the deepest window first, and the first of overlapping children.
    EXPECT_EQ(group->childAtPoint(30, 40), control);
    EXPECT_EQ(group->childAtPoint(100, 100), over);
    EXPECT_EQ(group->childAtPoint(125, 40), nullptr);  // hidden
    hiddenOne->show();
    EXPECT_EQ(group->childAtPoint(125, 40), hiddenOne);
    // A windowed window answers its native descendants only, (x, y) in its host's coordinates.
    RecWindow* button = make("button", {10, 10, 40, 40}, pane);
    EXPECT_EQ(t->childAtPoint(30, 40), nullptr);
    EXPECT_EQ(t->childAtPoint(265, 115), button);
    EXPECT_EQ(t->childAtPoint(255, 105), pane);
    EXPECT_EQ(t->deepestChildAt(265, 115), button);
    EXPECT_EQ(pane->childAtPoint(265, 115), button);

    // Windowless visibility is a flag; it hides nothing of the host.
    control->hide();
    EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(t->isHidden());
    // Capture belongs to windowed windows.
    control->captureMouse();
    EXPECT_EQ(platform::captureWin(), nullptr);
    pane->captureMouse();
    EXPECT_EQ(platform::captureWin(), pane->getNativeHandle());
    EXPECT_TRUE(pane->isMouseCaptured());
    pane->releaseMouse();
    EXPECT_EQ(platform::captureWin(), nullptr);
}

TEST_F(WindowTest, PlacementOnTheScreenAndBetweenWindows) {
    RecWindow* t = top("t", {100, 100, 500, 400});
    RecWindow* c = make("c", {0, 0, 100, 50}, t);
    c->moveTo(10, 20);
    vqRect r;
    c->getRect(r);
    EXPECT_EQ(r, vqRect(10, 20, 110, 70));
    EXPECT_EQ(platform::winRect(c->getNativeHandle()), (platform::Rect{10, 20, 110, 70}));

    c->setRect({5, 5, 55, 45});
    EXPECT_EQ(platform::winRect(c->getNativeHandle()), (platform::Rect{5, 5, 55, 45}));
    c->getClientRect(r);
    EXPECT_EQ(r, vqRect(0, 0, 50, 40));
    c->setClientSize(70, 30);
    EXPECT_EQ(platform::winRect(c->getNativeHandle()), (platform::Rect{5, 5, 75, 35}));

    RecWindow* low = top("low", {0, 0, 300, 200});
    low->centerOnScreenLow();
    EXPECT_EQ(platform::windowRect(low->getNativeHandle()).topLeft(), (platform::Point{490, 687}));
    low->centerOnScreen();
    EXPECT_EQ(platform::windowRect(low->getNativeHandle()).topLeft(), (platform::Point{490, 412}));
    low->moveToOnScreen(30, 2000);
    EXPECT_EQ(platform::windowRect(low->getNativeHandle()).topLeft(), (platform::Point{30, 824}));

    // Offsets to a window without a parent are 20 pixels less in y.
    vqPoint d;
    c->getOffsetTo(d, t);
    EXPECT_EQ(d, vqPoint(5, 5 - 20));
    RecWindow* sibling = make("sibling", {50, 60, 90, 90}, t);
    sibling->getOffsetTo(d, c);
    EXPECT_EQ(d, vqPoint(45, 55));
    vqPoint p(1, 1);
    sibling->pointToWindow(p, c);
    EXPECT_EQ(p, vqPoint(46, 56));

    // Re-parenting moves the native window along.
    RecWindow* other = make("other", {200, 0, 300, 100}, t);
    EXPECT_EQ(c->setParent(other), t);
    EXPECT_EQ(platform::parentOf(c->getNativeHandle()), other->getNativeHandle());
    EXPECT_EQ(other->childCount(), 1);
    EXPECT_EQ(t->childCount(), 2);
}

TEST_F(WindowTest, KeyboardFocusMovesBetweenToolkitWindows) {
    RecWindow* t = top("t");
    RecWindow* a = make("a", {0, 0, 50, 50}, t);
    RecWindow* b = make("b", {60, 0, 110, 50}, t);
    RecWindow* inside = windowless("inside", {0, 0, 10, 10}, b);
    a->logOther = b->logOther = t->logOther = false;
    a->setKeyboardFocus(nullptr);
    take();
    EXPECT_EQ(vqGetFocusWindow(), a);

    // Already focused: only onFocusGained.
    a->setKeyboardFocus(a);
    EXPECT_EQ(take(), Log{"a:onFocusGained"});

    a->setKeyboardFocus(b);
    EXPECT_EQ(take(), (Log{"a:onFocusLost", "a:onFocusLost", "b:onFocusGained"}));
    EXPECT_EQ(vqGetFocusHost(), t);

    // A windowless window's focus is its host's native focus.
    inside->setKeyboardFocus(nullptr);
    EXPECT_EQ(platform::focusWin(), t->getNativeHandle());
    EXPECT_EQ(take(), (Log{"b:onFocusLost", "b:onFocusLost", "inside:onFocusGained"}));

    // The idle walk: children first, in list order, then the window.
    t->idleTree();
    EXPECT_EQ(take(), (Log{"a:onIdle", "inside:onIdle", "b:onIdle", "t:onIdle"}));
}

TEST_F(WindowTest, WindowsGoingAwayInsideTheirOwnEventsAndMessagesToGoneWindows) {
    RecWindow* t = top("t");
    RecWindow* victim = make("victim", {0, 0, 50, 50}, t);
    platform::Win* victimWin = victim->getNativeHandle();
    platform::test::pumpUntilIdle();
    victim->hooks["onMouseDown"] = [this, victim](vqEvent&) -> std::optional<bool> {
        destroy(victim);
        return false;
    };
    t->logMoves = victim->logMoves = false;
    t->logOther = victim->logOther = false;
    take();
    platform::test::mouse(victimWin, platform::test::MouseAction::LeftClick, {5, 5});
    platform::test::pumpUntilIdle();
    Log got = take();
    EXPECT_TRUE(windowLogContains(got, "victim:onMouseDown(5,5)"));
    EXPECT_TRUE(windowLogContains(got, "t:onMouseUp(5,5)"));  // the release finds the parent
    EXPECT_FALSE(platform::isWin(victimWin));

    // Messages for the gone native window go nowhere.
    Msg msg{.kind = MsgKind::LButtonDown};
    EXPECT_EQ(platform::EventLoop::send(victimWin, msg), 0);
    EXPECT_FALSE(platform::EventLoop::post(victimWin, msg));
    EXPECT_EQ(vqWindowProc(victimWin, msg), 0);
    EXPECT_EQ(vqMDIWindowProc(victimWin, msg), 0);

    // Input queued for a window whose object is deleted before it is taken.
    RecWindow* late = make("late", {0, 0, 50, 50}, t);
    platform::test::mouse(late->getNativeHandle(), platform::test::MouseAction::LeftClick, {5, 5});
    destroy(late);
    take();
    platform::test::pumpUntilIdle();
    for (const std::string& entry : take())
        EXPECT_EQ(entry.rfind("late:", 0), std::string::npos) << entry;

    // A command that sends itself another command, nested: the inner one is handled first.
    RecWindow* r = make("r", {0, 0, 10, 10}, t);
    int depth = 0;
    r->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1 && depth++ < 3) {
            Msg again{.kind = kToolkitCommandMsg, .id = 1, .value = depth};
            platform::EventLoop::send(r->getNativeHandle(), again);
        }
        return false;
    };
    take();
    Msg first{.kind = kToolkitCommandMsg, .id = 1, .value = 0};
    platform::EventLoop::send(r->getNativeHandle(), first);
    EXPECT_EQ(take(), (Log{"r:onCommand(1,0,t6)", "r:onCommand(1,1,t6)", "r:onCommand(1,2,t6)",
                           "r:onCommand(1,3,t6)"}));
}

TEST_F(WindowTest, TextIsMeasuredInTheInterfaceFont) {
    REQUIRE_TEST_FONTS();
    RecWindow* t = top("t");
    int small = t->measureTextWidth("Render Movie", true);
    int large = t->measureTextWidth("Render Movie", false);
    EXPECT_GT(small, 40);
    EXPECT_GT(large, small);
    // As a caption of the small style font draws it, margins included.
    vqDevice device(t, false);
    vqFont styleFont(0);
    styleFont.selectInto(&device);
    EXPECT_EQ(small, device.getTextWidth("Render Movie"));
    styleFont.deselect();
    EXPECT_EQ(t->measureTextWidth("", true), 0);
    EXPECT_EQ(t->measureTextWidth(nullptr, false), 0);
}

}  // namespace
}  // namespace tktest
