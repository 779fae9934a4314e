// The draggable control base: drops and the distance they need, targets entered and left, the
// program's drag kind, row sweeps, double clicks and the feedback rectangle.

#include "toolkit/controls/vq_drag_ctl.h"

#include <memory>
#include <string>

#include "platform/ui/paint.h"
#include "platform/ui/window_geometry.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kSourceId = 7;
constexpr int kDragPayload = 42;

// A draggable control with the kind and the drag permission a test gives it.
class SourceCtl : public vqDragCtl {
  public:
    SourceCtl(const vqRect& r, vqWindow* parent, int dragData) : vqDragCtl(r, parent, "", kSourceId, dragData) {
        create();
    }
    int getDragKind() override { return kind; }
    bool canStartDrag() override { return mayStart; }
    int kind = 0;
    bool mayStart = true;
    int kindSeenAtMove = -1;
    bool onMouseMove(vqEvent& e) override {
        kindSeenAtMove = currentDragKind();
        return vqDragCtl::onMouseMove(e);
    }
};

// A window that logs the drop protocol as "tag:operation(x,y)", accepting sources of one payload.
class DropTargetWindow : public vqWindow {
  public:
    DropTargetWindow(Log& log, std::string tag, const vqRect& r, vqWindow* parent)
        : vqWindow(r, parent, tag.c_str()), log_(log), tag_(std::move(tag)) {
        create();
    }
    bool canAcceptDrop(vqDragCtl* source, vqEvent& e) override {
        record("accept", e);
        return accepts && source->getDragData() == kDragPayload;
    }
    bool onDragOver(vqDragCtl*, vqEvent& e, bool* showFeedback) override {
        if (logOver) record("over", e);
        if (hideFeedback) *showFeedback = false;
        return true;
    }
    bool onDragLeave(vqDragCtl*, vqEvent& e) override {
        record("leave", e);
        return true;
    }
    bool onDrop(vqDragCtl*, vqEvent& e) override {
        record("drop", e);
        return true;
    }
    bool accepts = true;
    bool hideFeedback = false;
    bool logOver = false;

  private:
    void record(const char* op, const vqEvent& e) {
        log_.push_back(tag_ + ":" + op + "(" + std::to_string(e.point.x) + "," +
                       std::to_string(e.point.y) + ")");
    }
    Log& log_;
    std::string tag_;
};

class DragCtlTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        // The source, 40 x 20, with one target right beside it and two further away.
        source = std::make_unique<SourceCtl>(vqRect(20, 20, 60, 40), parent, kDragPayload);
        beside = std::make_unique<DropTargetWindow>(log, "beside", vqRect(60, 20, 100, 40), parent);
        first = std::make_unique<DropTargetWindow>(log, "first", vqRect(150, 20, 250, 120), parent);
        second = std::make_unique<DropTargetWindow>(log, "second", vqRect(150, 130, 250, 190), parent);
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        source.reset();
        beside.reset();
        first.reset();
        second.reset();
        ControlHostTest::TearDown();
    }
    // A point of w's client area in the source's client coordinates.
    platform::Point at(vqWindow* w, platform::Point p) {
        return platform::mapPoint(w->getNativeHandle(), source->getNativeHandle(), p);
    }
    void mouse(MouseAction a, platform::Point p, uint32_t mods = 0) {
        test::mouse(source->getNativeHandle(), a, p, mods);
        test::pumpUntilIdle();
    }
    // The log lines of the targets and the source's changes, leaving out the rest.
    Log dropLog() {
        Log out;
        const Log lines = take();
        for (const std::string& line : lines) {
            bool target = line.rfind("beside:", 0) == 0 || line.rfind("first:", 0) == 0 ||
                          line.rfind("second:", 0) == 0;
            if (target) out.push_back(line);
        }
        for (const std::string& change : changesHeard(lines, "parent", kSourceId))
            out.push_back("notified(" + change + ")");
        return out;
    }

    void paintParent() {
        test::pumpUntilIdle();
        parent->redrawMarked(true);
        test::pumpUntilIdle();
    }
    int64_t pixel(int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(parent->getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    }

    std::unique_ptr<SourceCtl> source;
    std::unique_ptr<DropTargetWindow> beside, first, second;
    int64_t background = -1;
};

TEST_F(DragCtlTest, DropsNeedDistanceAnAcceptingTargetAndEndWithoutAClick) {
    EXPECT_EQ(source->getPressPoint().x, -1);
    EXPECT_EQ(source->getPressPoint().y, -1);
    const std::string click = "notified(click)";
    struct Step {
        const char* target;  // null: the source itself
        platform::Point p;
    };
    struct Case {
        const char* name;
        std::vector<Step> moves;  // the release happens at the last one
        Log expected;
    };
    const Case cases[] = {
        {"3 pixels onto the window beside: no drop, and no click outside",
         {{"beside", {1, 10}}},
         {"beside:accept(1,10)", "beside:leave(1,10)"}},
        {"20 pixels onto a target: one drop at its point, no click",
         {{"first", {10, 10}}, {"first", {10, 12}}},
         {"first:accept(10,10)", "first:drop(10,12)"}},
        {"from one target to another: the first left once",
         {{"first", {10, 10}}, {"first", {20, 10}}, {"second", {5, 5}}},
         {"first:accept(10,10)", "first:leave(5,115)", "second:accept(5,5)", "second:drop(5,5)"}},
        {"away and back: the plain click",
         {{"first", {10, 10}}, {nullptr, {20, 10}}},
         {"first:accept(10,10)", "first:leave(-110,10)", click}},
        {"a move that stays put starts nothing", {{nullptr, {38, 10}}}, {click}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse(MouseAction::LeftDown, {38, 10});
        platform::Point last{38, 10};
        for (const Step& s : c.moves) {
            vqWindow* w = nullptr;
            if (s.target) w = std::string(s.target) == "beside" ? static_cast<vqWindow*>(beside.get())
                              : std::string(s.target) == "first" ? first.get() : second.get();
            last = w ? at(w, s.p) : s.p;
            mouse(MouseAction::Move, last);
        }
        mouse(MouseAction::LeftUp, last);
        EXPECT_EQ(dropLog(), c.expected);
        EXPECT_EQ(source->getDropTarget(), nullptr);
        EXPECT_FALSE(source->isDragStarted());
        EXPECT_FALSE(source->isMouseDown());
        test::advance(1000);
    }
}

TEST_F(DragCtlTest, ATargetThatRefusesGetsNoDropAndNoLeave) {
    first->accepts = false;
    mouse(MouseAction::LeftDown, {10, 10});
    mouse(MouseAction::Move, at(first.get(), {10, 10}));
    EXPECT_TRUE(source->isFeedbackShown());  // a refusing window never hides the feedback
    mouse(MouseAction::LeftUp, at(first.get(), {10, 10}));
    EXPECT_EQ(dropLog(), Log{"first:accept(10,10)"});
    // Without drag data the control never drags.
    test::advance(1000);  // the next press is no double click
    source->setDragData(0);
    first->accepts = true;
    mouse(MouseAction::LeftDown, {10, 10});
    mouse(MouseAction::Move, at(first.get(), {10, 10}));
    EXPECT_FALSE(source->isDragStarted());
    mouse(MouseAction::LeftUp, at(first.get(), {10, 10}));
    EXPECT_TRUE(dropLog().empty());
}

TEST_F(DragCtlTest, TheDragKindIsPublishedFromPressToReleaseAndLetsAControlDrag) {
    struct Case {
        int kind;
        bool mayStart;
        bool drags;
    };
    for (Case c : {Case{0, true, true}, Case{0, false, false}, Case{3, false, true}}) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.mayStart ? " may start" : " may not start"));
        source->kind = c.kind;
        source->mayStart = c.mayStart;
        mouse(MouseAction::LeftDown, {10, 10}, platform::Mod::Alt);
        EXPECT_TRUE(source->wasAltAtPress());
        mouse(MouseAction::Move, at(first.get(), {10, 10}));
        EXPECT_EQ(source->kindSeenAtMove, c.kind);
        EXPECT_EQ(source->isDragStarted(), c.drags);
        mouse(MouseAction::LeftUp, at(first.get(), {10, 10}));
        EXPECT_EQ(vqDragCtl::currentDragKind(), 0);
        EXPECT_EQ(dropLog().size(), c.drags ? 2u : 0u);
        test::advance(1000);
    }
    // A drag begun from another handler publishes the kind itself.
    source->kind = 9;
    source->publishDragKind();
    EXPECT_EQ(vqDragCtl::currentDragKind(), 9);
    mouse(MouseAction::LeftClick, {10, 10});
    EXPECT_EQ(vqDragCtl::currentDragKind(), 0);
    EXPECT_FALSE(source->wasAltAtPress());
}

TEST_F(DragCtlTest, RowSweepsReportEachNewRowButTheControlsOwn) {
    // Rows of the control's height (20) counted from its top, while it tracks moves when idle.
    source->setDragData(0);
    source->setTrackWhileIdle(true);
    mouse(MouseAction::LeftDown, {10, 5});
    for (int y : {25, 30, 45, 65, 30, 5, 19, -1, -20, -21, 5})
        mouse(MouseAction::Move, {10, y});
    mouse(MouseAction::LeftUp, {10, 5});
    EXPECT_EQ(changesHeard(take(), "parent", kSourceId),
              (std::vector<std::string>{"rows 1", "rows 2", "rows 3", "rows 1", "rows -1",
                                        "rows -2", "click"}));

    // Without the flag, or without the button down, nothing is swept.
    test::advance(1000);
    source->setTrackWhileIdle(false);
    mouse(MouseAction::LeftDown, {10, 5});
    mouse(MouseAction::Move, {10, 45});
    mouse(MouseAction::LeftUp, {10, 5});
    source->setTrackWhileIdle(true);
    mouse(MouseAction::Move, {10, 45});
    EXPECT_EQ(changesHeard(take(), "parent", kSourceId), (std::vector<std::string>{"click"}));
}

TEST_F(DragCtlTest, ADoubleClickTellsItselfAndItsReleaseNoClick) {
    mouse(MouseAction::LeftDoubleClick, {10, 10});
    EXPECT_EQ(changesHeard(take(), "parent", kSourceId),
              (std::vector<std::string>{"click", "double click"}));
    // Clicks resume with the next press.
    test::advance(1000);
    mouse(MouseAction::LeftClick, {10, 10});
    EXPECT_EQ(changesHeard(take(), "parent", kSourceId), (std::vector<std::string>{"click"}));
}

TEST_F(DragCtlTest, TheFeedbackRectangleFollowsThePointerUnlessTheTargetHidesIt) {
    // Over an empty part of the parent, a dotted frame of the source's size centred on the
    // pointer; gone after the release.
    paintParent();
    const platform::Point centre{100, 150};
    auto changedOnFrame = [&] {
        int changed = 0;
        for (int x = centre.x - 20; x < centre.x + 20; ++x) {
            if (pixel(x, centre.y - 10) != background) ++changed;
        }
        return changed;
    };
    background = pixel(centre.x, centre.y - 10);
    mouse(MouseAction::LeftDown, {10, 10});
    mouse(MouseAction::Move, at(parent, {centre.x, centre.y}));
    EXPECT_TRUE(source->isFeedbackShown());
    EXPECT_EQ(source->getLastDragPoint().y, at(parent, {centre.x, centre.y}).y);
    EXPECT_GE(changedOnFrame(), 15);
    EXPECT_EQ(pixel(centre.x, centre.y), background);  // a frame, not a fill
    const platform::Point next{60, 110};
    mouse(MouseAction::Move, at(parent, next));
    EXPECT_EQ(changedOnFrame(), 0);  // moved along with the pointer
    mouse(MouseAction::LeftUp, at(parent, next));
    EXPECT_FALSE(source->isFeedbackShown());
    for (int x = next.x - 20; x < next.x + 20; ++x)
        EXPECT_EQ(pixel(x, next.y - 10), background) << x;

    // An accepting target may hide it; one that does not accept never can.
    test::advance(1000);
    first->hideFeedback = true;
    mouse(MouseAction::LeftDown, {10, 10});
    mouse(MouseAction::Move, at(first.get(), {10, 10}));
    EXPECT_FALSE(source->isFeedbackShown());
    mouse(MouseAction::LeftUp, at(first.get(), {10, 10}));
}

}  // namespace
}  // namespace tktest
