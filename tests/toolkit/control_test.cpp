// The control base: clicks, double clicks, hover tracking, hit testing, the changes it reports
// and the order of a drag's phases, the Tab order of tabbed windows, and the shared picture cache.

#include "toolkit/controls/vq_control.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;

// A windowed or windowless control that logs focus arriving by Tab and can refuse it.
class TestControl : public vqControl {
  public:
    TestControl(Log& log, std::string tag, const vqRect& r, vqWindow* parent, int id,
                bool windowless = false)
        : vqControl(r, parent, tag.c_str(), id), log_(log), tag_(std::move(tag)) {
        if (windowless) setWindowless(true);
        create();
    }
    using vqControl::notifyDragBegins;
    using vqControl::notifyDragContinues;
    using vqControl::notifyDragEnds;

    bool takeTabFocus() override {
        log_.push_back(tag_ + ":tab");
        return accepts && vqControl::takeTabFocus();
    }
    bool takeBackTabFocus() override {
        log_.push_back(tag_ + ":backtab");
        return accepts && vqControl::takeBackTabFocus();
    }
    void onMouseEnter(const vqPoint& p) override {
        log_.push_back(tag_ + ":enter");
        vqControl::onMouseEnter(p);
    }
    void onMouseLeave(const vqPoint& p) override {
        log_.push_back(tag_ + ":leave");
        vqControl::onMouseLeave(p);
    }
    bool accepts = true;

  private:
    Log& log_;
    std::string tag_;
};

class ControlTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = top("parent", {100, 100, 400, 300});
        parent->logMoves = false;
        parent->logOther = false;
        platform::test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        controls.clear();
        ToolkitTest::TearDown();
    }
    TestControl* control(const std::string& tag, const vqRect& r, int id, vqWindow* in = nullptr,
                         bool windowless = false) {
        controls.push_back(
            std::make_unique<TestControl>(log, tag, r, in ? in : parent, id, windowless));
        return controls.back().get();
    }
    // The changes the parent heard since the last call.
    Log notes() {
        Log out;
        for (const std::string& line : take()) {
            if (line.rfind("parent:onControlChange", 0) == 0) out.push_back(line);
        }
        return out;
    }

    RecWindow* parent = nullptr;
    std::vector<std::unique_ptr<TestControl>> controls;
};

TEST_F(ControlTest, AClickNotifiesOnlyWhenReleasedInside) {
    TestControl* c = control("c", {10, 10, 60, 40}, 7);
    platform::Win* w = c->getNativeHandle();
    using platform::test::mouse;
    mouse(w, MouseAction::LeftClick, {5, 5});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(notes(), Log{"parent:onControlChange(7:click)"});
    EXPECT_FALSE(c->isMouseDown());
    EXPECT_EQ(platform::captureWin(), nullptr);

    // Pressed, dragged out and released outside: nothing. (Each press comes later than a
    // double click would.)
    platform::test::advance(1000);
    mouse(w, MouseAction::LeftDown, {5, 5});
    mouse(w, MouseAction::Move, {100, 5});
    platform::test::pumpUntilIdle();
    EXPECT_TRUE(c->isMouseDown());
    EXPECT_FALSE(c->isPressed());
    mouse(w, MouseAction::LeftUp, {100, 5});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(notes(), Log{});

    // Out and back in before the release: one click.
    platform::test::advance(1000);
    mouse(w, MouseAction::LeftDown, {5, 5});
    mouse(w, MouseAction::Move, {100, 5});
    mouse(w, MouseAction::Move, {6, 6});
    mouse(w, MouseAction::LeftUp, {6, 6});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(notes(), Log{"parent:onControlChange(7:click)"});

    // Disabled: the press is handled, the parent hears nothing.
    c->disable();
    EXPECT_TRUE(c->isDisabled());
    platform::test::advance(1000);
    mouse(w, MouseAction::LeftClick, {5, 5});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(notes(), Log{});
    c->enable();
    EXPECT_FALSE(c->isDisabled());
}

TEST_F(ControlTest, ADoubleClickReportsItselfAndAClickOnlyWhenThePointerIsInside) {
    TestControl* c = control("c", {10, 10, 60, 40}, 8);
    vqEvent e;
    // Without a move over the control since the release, the double click alone.
    c->onDoubleClick(e);
    EXPECT_EQ(notes(), Log{"parent:onControlChange(8:double click)"});
    // With the pointer inside, the release that follows is a click as well.
    platform::test::mouse(c->getNativeHandle(), MouseAction::Move, {5, 5});
    platform::test::pumpUntilIdle();
    take();
    EXPECT_TRUE(c->isMouseInside());
    c->onDoubleClick(e);
    EXPECT_EQ(notes(),
              (Log{"parent:onControlChange(8:double click)", "parent:onControlChange(8:click)"}));
}

TEST_F(ControlTest, ADragsPhasesReachTheParentInOrderWhateverTheControlReports) {
    TestControl* c = control("c", {10, 10, 60, 40}, 6);
    struct Step {
        const char* what;
        std::function<void()> report;
        Log heard;
    };
    const Step steps[] = {
        {"the end of no drag: nothing", [&] { c->notifyDragEnds(1.0); }, {}},
        {"a step of no drag begins one",
         [&] { c->notifyDragContinues(2.0); },
         {"parent:onControlChange(6:begins double 2)"}},
        {"a second beginning continues it",
         [&] { c->notifyDragBegins(3.0); },
         {"parent:onControlChange(6:continues double 3)"}},
        {"disabled: no steps",
         [&] {
             c->disable();
             c->notifyDragContinues(4.0);
         },
         {}},
        {"but the end the parent waits for",
         [&] { c->notifyDragEnds(5.0); },
         {"parent:onControlChange(6:ends double 5)"}},
        {"and only once", [&] { c->notifyDragEnds(6.0); }, {}},
        {"disabled: no beginning either", [&] { c->notifyDragBegins(7.0); }, {}},
        {"enabled again: a drag",
         [&] {
             c->enable();
             c->notifyDragBegins(8.0);
             c->notifyDragEnds(9.0);
         },
         {"parent:onControlChange(6:begins double 8)", "parent:onControlChange(6:ends double 9)"}},
    };
    take();
    for (const Step& s : steps) {
        s.report();
        EXPECT_EQ(notes(), s.heard) << s.what;
    }
    EXPECT_FALSE(c->isDragReported());
}

TEST_F(ControlTest, HoverTrackingReportsEnteringAndLeavingWithTheCaptureHeld) {
    TestControl* c = control("c", {10, 10, 60, 40}, 9);
    c->setStatusText(std::string(300, 's').c_str());
    EXPECT_EQ(std::strlen(c->getStatusText()), 255u);
    EXPECT_TRUE(c->isHoverTracking());
    platform::Win* w = c->getNativeHandle();
    platform::test::mouse(w, MouseAction::Move, {5, 5});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(notes(), Log{"parent:onControlChange(9:hover in)"});
    EXPECT_TRUE(c->getHoverState());
    EXPECT_EQ(platform::captureWin(), w);
    // No enter for the move that began the hover: it set the inside flag already.
    platform::test::mouse(w, MouseAction::Move, {200, 5});
    platform::test::pumpUntilIdle();
    Log all = take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "parent:onControlChange(9:hover out)"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "c:enter"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "c:leave"), 1);
    EXPECT_FALSE(c->getHoverState());
    EXPECT_EQ(platform::captureWin(), nullptr);
}

TEST_F(ControlTest, HitTestsCountEdgesAndNativeChildrenAndWindowlessOverlap) {
    TestControl* c = control("c", {10, 10, 60, 40}, 1);
    EXPECT_TRUE(c->hitTest({0, 0}));
    EXPECT_TRUE(c->hitTest({49, 29}));
    EXPECT_FALSE(c->hitTest({-1, 5}));
    EXPECT_FALSE(c->hitTest({51, 5}));
    // A shown, enabled native child over the point takes it.
    TestControl* inner = control("inner", {20, 0, 30, 10}, 2, c);
    EXPECT_FALSE(c->hitTest({25, 5}));
    inner->hide();
    EXPECT_TRUE(c->hitTest({25, 5}));

    // Windowless: the rectangle in host coordinates, edges included on every side.
    TestControl* a = control("a", {100, 100, 140, 130}, 3, nullptr, true);
    TestControl* b = control("b", {120, 110, 160, 140}, 4, nullptr, true);
    take();
    EXPECT_TRUE(a->hitTest({100, 100}));
    EXPECT_TRUE(a->hitTest({140, 130}));
    EXPECT_FALSE(a->hitTest({141, 130}));
    // Where they overlap only the one the host reports counts the pointer as over it.
    vqWindow* shown = a;  // the first in the host's child list
    TestControl* hidden = shown == a ? b : a;
    vqEvent e;
    e.point = vqPoint(125, 115);
    hidden->onMouseMove(e);
    shown->onMouseMove(e);
    Log l = take();
    EXPECT_EQ(std::count(l.begin(), l.end(), std::string(shown == a ? "a" : "b") + ":enter"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), std::string(shown == a ? "b" : "a") + ":enter"), 0);
}

TEST_F(ControlTest, TabMovesAlongTheListSkippingWhatCannotTakeTheFocus) {
    auto* panel = new vqTabbedWindow({0, 0, 300, 200}, parent, "panel");
    panel->create();
    TestControl* a = control("a", {0, 0, 10, 10}, 1, panel);
    TestControl* b = control("b", {20, 0, 30, 10}, 2, panel);
    TestControl* c = control("c", {40, 0, 50, 10}, 3, panel);
    TestControl* d = control("d", {60, 0, 70, 10}, 4, panel);
    for (TestControl* t : {a, b, c, d})
        EXPECT_EQ(panel->addControl(t), 0);
    EXPECT_EQ(panel->addControl(a), -1);
    EXPECT_EQ(panel->addControl(nullptr), -1);
    TestControl twin(log, "twin", {0, 0, 5, 5}, parent, 2);  // same ids as b
    EXPECT_EQ(panel->addControl(&twin), -1);
    EXPECT_EQ(panel->controlCount(), 4);
    take();

    // Tab typed in the control of the id; anything else is no Tab.
    auto tab = [&](int id, bool isTab, bool backwards) {
        vqControlChange change{vqTabOut{backwards}, vqChangePhase::single, id};
        if (!isTab) change.value = vqClick{1};
        return panel->onControlChange(*a, change);
    };
    struct Case {
        int from;
        bool shift;
        Log asked;
    };
    a->accepts = false;  // the sender refusing passes the focus on
    c->hide();
    const Case cases[] = {
        {1, false, {"a:tab", "b:tab"}},           // from a, forwards
        {4, false, {"d:tab"}},                    // d itself takes it
        {2, true, {"b:backtab"}},                 // b backwards: b itself
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(tab(k.from, true, k.shift));
        EXPECT_EQ(take(), k.asked) << k.from;
    }
    b->accepts = false;
    d->accepts = false;
    // Round the whole list and back to the sender: each available control asked once.
    EXPECT_TRUE(tab(2, true, true));
    EXPECT_EQ(take(), (Log{"b:backtab", "a:backtab", "d:backtab"}));
    EXPECT_FALSE(tab(2, false, false));  // not a Tab
    EXPECT_FALSE(tab(3, true, false));   // c is hidden
    b->disable();
    EXPECT_FALSE(tab(2, true, false));  // b is disabled
    EXPECT_FALSE(tab(99, true, false));
    EXPECT_EQ(take(), Log{});

    panel->removeControl(b);
    EXPECT_EQ(panel->controlCount(), 3);
    EXPECT_EQ(panel->controlAt(1), c);
    panel->removeAllControls();
    EXPECT_EQ(panel->controlCount(), 0);
    controls.clear();
    delete panel;
}

TEST_F(ControlTest, TheControlBaseNamesAndDefaults) {
    TestControl* c = control("c", {0, 0, 10, 10}, 42);
    char name[260];
    c->getTypeName(name);
    EXPECT_STREQ(name, "vqControl");
    EXPECT_EQ(c->getId(), 42);
    c->setWindowId(5);
    EXPECT_EQ(c->getWindowId(), 5);
    EXPECT_EQ(c->getId(), 42);
    c->setId(43);
    EXPECT_EQ(c->getId(), 43);
    EXPECT_FALSE(c->isHoverHighlightEnabled());
    c->enableHoverHighlight();
    EXPECT_TRUE(c->isHoverHighlightEnabled());
    EXPECT_EQ(c->getReportedId(), 43);
    c->initialize();
    EXPECT_EQ(c->getId(), 0);
    EXPECT_FALSE(c->isHoverHighlightEnabled());
}

TEST(PictureCache, OnePictureAnIdAndTheArrayGrowsWithEmptyEntries) {
    freePictureCache();
    EXPECT_EQ(pictureCacheCount(), 0);
    vqPicture* p = getCachedPicture(30);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(getCachedPicture(30), p);
    EXPECT_EQ(pictureCacheCount(), 31);
    vqPicture* small = getCachedPicture(3);  // below the count: made, the count stays
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(pictureCacheCount(), 31);
    EXPECT_EQ(getCachedPicture(-1), nullptr);
    freePictureCache();
    EXPECT_EQ(pictureCacheCount(), 0);
}

}  // namespace
}  // namespace tktest
