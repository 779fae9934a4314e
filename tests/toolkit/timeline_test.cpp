// The time ruler: frames and pixels, timecode, label steps and ticks at frame rates and zooms, the
// range setters and zooming, scrubbing and dragging the work area with what the parent hears and
// the timeline's scrubbing flag, bad frame rates, and a disabled ruler.

#include "toolkit/controls/vq_timeline.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/paint.h"
#include "tests/support/fonts_config.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kRulerId = 10016;

// The shell's scrubbing flag as the timeline panel would hold it.
class ScrubFlagShell : public FakeShell {
  public:
    void setTimelineScrubbing(bool on) override {
        scrubbing = on;
        ++changes;
    }
    bool scrubbing = false;
    int changes = 0;
};

// The ruler's frames, in the order of the constructor.
struct Frames {
    int32_t current = 0, start = 0, end = 300, workStart = 0, workEnd = 300, visibleStart = 0,
            visibleEnd = 300;
};

struct View {
    int32_t start, end;
    bool operator==(const View&) const = default;
};

std::ostream& operator<<(std::ostream& out, const View& v) {
    return out << v.start << ".." << v.end;
}

class TimelineTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        host = top("host", {20, 20, 720, 120});
        host->logMoves = false;
        host->logOther = false;
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        ruler.reset();
        ToolkitTest::TearDown();
    }
    // A client area 612 wide: the ruler proper is 600 pixels from client x 5, and 25 high from
    // client y 3.
    vqTimeline* make(const Frames& f, bool constrain = false, bool frameNumbers = true,
                     double rate = 30.0) {
        ruler.reset();
        ruler = std::make_unique<vqTimeline>(vqRect(10, 10, 622, 40), host, kRulerId,
                                             vqTimelineOptions{.label = "Time",
                                                               .currentFrame = f.current,
                                                               .startFrame = f.start,
                                                               .endFrame = f.end,
                                                               .workStart = f.workStart,
                                                               .workEnd = f.workEnd,
                                                               .visibleStart = f.visibleStart,
                                                               .visibleEnd = f.visibleEnd,
                                                               .showFrameNumbers = frameNumbers,
                                                               .frameRate = rate,
                                                               .constrain = constrain});
        test::pumpUntilIdle();
        take();
        return ruler.get();
    }
    View view() const { return {ruler->getVisibleStart(), ruler->getVisibleEnd()}; }
    std::vector<std::string> notified() { return changesHeard(take(), "host", kRulerId); }
    void mouse(MouseAction a, int x) {
        test::mouse(ruler->getNativeHandle(), a, {x, 10});
        test::pumpUntilIdle();
    }
    void paint() {
        test::pumpUntilIdle();
        host->redrawMarked(true);
        test::pumpUntilIdle();
    }
    std::optional<platform::Rgb> pixel(int x, int y) {
        return platform::windowPixel(ruler->getNativeHandle(), {x, y});
    }

    ScrubFlagShell scrubShell;
    ScopedService<vqShellServices> scrubShellInstalled_{scrubShell};
    RecWindow* host = nullptr;
    std::unique_ptr<vqTimeline> ruler;
};

TEST_F(TimelineTest, FramesAndPixelsLineUp) {
    vqTimeline* t = make({});
    vqRect r;
    t->getRulerRect(r);
    EXPECT_EQ(r, vqRect(5, 3, 605, 28));
    struct Case {
        View visible;
        int32_t frame;
        int offset;  // frameToOffset(frame)
        int x;
        int32_t frameAtX;  // the nearest frame under client x
    };
    const Case cases[] = {
        {{0, 300}, 150, 300, 305, 150}, {{0, 300}, 0, 0, 5, 0},
        {{0, 300}, 300, 600, 605, 300}, {{0, 300}, 1, 2, 6, 1},  // half a frame rounds up
        {{0, 300}, -10, -20, 4, 0},  // left of the ruler: truncated toward zero
        {{100, 200}, 150, 300, 8, 101}, {{0, 600}, 7, 7, 12, 7},
        {{0, 7}, 3, 257, 100, 1},    // 600 / 7 pixels a frame, truncated
        {{50, 50}, 51, 600, 5, 50},  // no width: taken as one frame wide
        {{60, 50}, 61, 600, 605, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visible << " frame " << c.frame << " x " << c.x);
        t->setVisibleRange(c.visible.start, c.visible.end);
        EXPECT_EQ(t->frameToOffset(c.frame), c.offset);
        EXPECT_EQ(t->frameAtX(c.x), c.frameAtX);
        EXPECT_EQ(t->frameAtOffset(c.x - 5), c.frameAtX);
    }
    // Frames far off the view are kept within reach of the integers.
    t->setVisibleRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(t->frameToOffset(0), 300);
    EXPECT_EQ(t->frameAtX(605), std::numeric_limits<int32_t>::max());
    t->setVisibleRange(0, 1);
    EXPECT_EQ(t->frameToOffset(std::numeric_limits<int32_t>::max()), vqTimeline::kOffsetLimit);
    EXPECT_EQ(t->frameToOffset(std::numeric_limits<int32_t>::min()), -vqTimeline::kOffsetLimit);
}

TEST_F(TimelineTest, TimecodeAtFrameRates) {
    vqTimeline* t = make({}, false, false);
    struct Case {
        double rate;
        int32_t frame;
        bool full;
        const char* text;
    };
    const Case cases[] = {
        {30, 45, false, "01:15"},
        {30, 1845, false, "01:01:15"},
        {30, 108000, false, "1:00:00:00"},
        {30, 45, true, "0:00:01:15"},
        {30, 0, false, "00:00"},
        {30, 29, false, "00:29"},
        {25, 1500, false, "01:00:00"},
        {24, 86400 + 24 * 61 + 3, false, "1:01:01:03"},
        {29.97, 60, false, "02:00"},
        {29.97, 1800, false, "01:00:01"},  // 1798.2 frames to the minute
        {1, 3661, false, "1:01:01:00"},
        {0.5, 2, false, "04:00"},
        {120, std::numeric_limits<int32_t>::max(), false, "4971:01:37:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " fps, frame " << c.frame);
        t->setFrameRate(c.rate);
        char text[vqTimeline::kTimecodeTextSize];
        t->formatTimecode(c.frame, text, c.full);
        EXPECT_STREQ(text, c.text);
        if (!c.full) {
            EXPECT_EQ(t->labelText(c.frame), c.text);
        }
    }
    t->setShowFrameNumbers(true);
    EXPECT_EQ(t->labelText(1845), "1845");
}

TEST_F(TimelineTest, LabelStepsGrowWithTheFramesPerLabel) {
    vqTimeline* t = make({});
    struct Case {
        bool frameNumbers;
        double rate;
        int64_t q;
        int64_t step;
    };
    const Case cases[] = {
        {true, 30, 0, 1},
        {true, 30, 1, 2},
        {true, 30, 2, 2},
        {true, 30, 3, 5},
        {true, 30, 10, 10},
        {true, 30, 11, 25},
        {true, 30, 26, 50},
        {true, 30, 100, 100},
        {true, 30, 101, 200},
        {true, 30, 200, 500},
        {true, 30, 999, 1000},
        {true, 30, 1000, 5000},
        {true, 30, 5000, 10000},
        {true, 30, 1 << 30, 10000},
        // Timecode: frames up to 10, then whole seconds.
        {false, 30, 0, 1},
        {false, 30, 2, 2},
        {false, 30, 5, 5},
        {false, 30, 10, 10},
        {false, 30, 11, 30},
        {false, 30, 30, 30},
        {false, 30, 31, 60},
        {false, 30, 61, 150},
        {false, 30, 3000, 3600},
        {false, 30, 108000 * 30, 108000 * 30},
        {false, 30, int64_t(1) << 40, 108000 * 30},
        {false, 25, 11, 25},
        {false, 25, 26, 50},
        {false, 24, 11, 24},
        {false, 29.97, 11, 30},
        {false, 29.97, 31, 60},
        {false, 60, 11, 60},
        {false, 0.1, 11, 12},
        {false, 1e-7, 11, 1},  // a step of no frames is made one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.frameNumbers ? "numbers " : "timecode ") << c.rate << " fps, q " << c.q);
        t->setShowFrameNumbers(c.frameNumbers);
        t->setFrameRate(c.rate);
        EXPECT_EQ(t->labelStep(c.q), c.step);
    }
}

TEST_F(TimelineTest, TicksFallOnLabelStepsAfterTheVisibleStart) {
    vqTimeline* t = make({});
    // Labels 50 wide: 600 / 55 = 10 fit.
    struct Case {
        bool frameNumbers;
        double rate;
        View visible;
        int labelWidth;
        std::vector<int32_t> ticks;
    };
    const Case cases[] = {
        {true, 30, {0, 300}, 50, {50, 100, 150, 200, 250}},
        {true, 30, {0, 100}, 50, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {true, 30, {37, 137}, 50, {40, 50, 60, 70, 80, 90, 100, 110, 120, 130}},
        {true, 30, {0, 20}, 50, {2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {true, 30, {0, 300}, 20, {25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275}},
        {false, 30, {0, 300}, 50, {30, 60, 90, 120, 150, 180, 210, 240, 270}},
        {false, 30, {0, 1000}, 50, {150, 300, 450, 600, 750, 900}},
        {false, 25, {0, 300}, 50, {50, 100, 150, 200, 250}},
        {true, 30, {100, 100}, 50, {}},  // nothing visible
        {true, 30, {0, 300}, 0, {}},     // no label font
        {true, 30, {0, 300}, 546, {}},   // not even one label fits
        {true, 30, {0, 300}, 545, {}},   // one fits: the step passes the visible end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visible << " labels " << c.labelWidth);
        t->setShowFrameNumbers(c.frameNumbers);
        t->setFrameRate(c.rate);
        t->setVisibleRange(c.visible.start, c.visible.end);
        EXPECT_EQ(t->tickFrames(c.labelWidth), c.ticks);
    }
    // Past the coarsest timecode step the ticks would be denser than the pixels: at most one a
    // pixel is drawn.
    t->setShowFrameNumbers(false);
    t->setFrameRate(1);
    t->setVisibleRange(0, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(t->tickFrames(50).size(), 601u);
}

TEST_F(TimelineTest, ConstrainedCurrentFrameKeepsTheViewOnIt) {
    struct Step {
        int32_t frame;
        int32_t current;
        View visible;
    };
    // Range 0 to 300.
    const std::vector<Step> steps = {
        {150, 150, {150, 250}}, {290, 290, {200, 300}}, {250, 250, {200, 300}},
        {-40, 0, {0, 100}},     {400, 300, {200, 300}},
    };
    vqTimeline* t = make({0, 0, 300, 0, 300, 0, 100}, true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        t->setCurrentFrame(s.frame);
        EXPECT_EQ(t->getCurrentFrame(), s.current);
        EXPECT_EQ(view(), s.visible);
    }
    // Within 5 frames of the end the view ends at the end frame, narrower than before.
    t->setVisibleRange(100, 200);
    t->setCurrentFrame(203);
    EXPECT_EQ(view(), (View{203, 300}));
    // Unconstrained, the frame is taken as it is and the view stays.
    t = make({0, 0, 300, 0, 300, 0, 100});
    t->setCurrentFrame(-40);
    EXPECT_EQ(t->getCurrentFrame(), -40);
    t->setCurrentFrame(5000);
    EXPECT_EQ(t->getCurrentFrame(), 5000);
    EXPECT_EQ(view(), (View{0, 100}));
}

TEST_F(TimelineTest, RangeSettersPullTheOtherFramesAlong) {
    // Each case starts from current 120, range 0..300, work area 50..250, view 20..220.
    struct Case {
        const char* name;
        void (*apply)(vqTimeline&);
        Frames after;
    };
    const Case cases[] = {
        {"start moves up past the work start and the view",
         [](vqTimeline& t) { t.setStartFrame(60); },
         {120, 60, 300, 60, 250, 60, 260}},
        {"start past everything",
         [](vqTimeline& t) { t.setStartFrame(280); },
         {280, 280, 300, 280, 280, 280, 300}},
        {"start moves down: nothing else",
         [](vqTimeline& t) { t.setStartFrame(-10); },
         {120, -10, 300, 50, 250, 20, 220}},
        {"end moves down past the work end and the view",
         [](vqTimeline& t) { t.setEndFrame(200); },
         {120, 0, 200, 50, 200, 20, 200}},
        {"end below the view start: widened to 5 frames where it can",
         [](vqTimeline& t) { t.setEndFrame(22); },
         {22, 0, 22, 22, 22, 20, 22}},
        {"end before the view start",
         [](vqTimeline& t) { t.setEndFrame(10); },
         {10, 0, 10, 10, 10, 20, 10}},
        {"work start below the range start",
         [](vqTimeline& t) { t.setWorkStart(-5); },
         {120, 0, 300, 0, 250, 20, 220}},
        {"work start past the work end is kept",
         [](vqTimeline& t) { t.setWorkStart(270); },
         {120, 0, 300, 270, 250, 20, 220}},
        {"work end past the range end",
         [](vqTimeline& t) { t.setWorkEnd(900); },
         {120, 0, 300, 50, 300, 20, 220}},
        {"the whole range shown",
         [](vqTimeline& t) { t.setVisibleRange(-1, 5); },
         {120, 0, 300, 50, 250, 0, 300}},
        {"a view pulls the current frame in",
         [](vqTimeline& t) { t.setVisibleRange(130, 180); },
         {130, 0, 300, 50, 250, 130, 180}},
        {"from the other side",
         [](vqTimeline& t) { t.setVisibleRange(10, 100); },
         {100, 0, 300, 50, 250, 10, 100}},
        {"visible ends as given",
         [](vqTimeline& t) {
             t.setVisibleStart(500);
             t.setVisibleEnd(-3);
         },
         {120, 0, 300, 50, 250, 500, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqTimeline* t = make({120, 0, 300, 50, 250, 20, 220});
        c.apply(*t);
        const Frames& a = c.after;
        EXPECT_EQ(t->getCurrentFrame(), a.current);
        EXPECT_EQ(t->getStartFrame(), a.start);
        EXPECT_EQ(t->getEndFrame(), a.end);
        EXPECT_EQ(t->getWorkStart(), a.workStart);
        EXPECT_EQ(t->getWorkEnd(), a.workEnd);
        EXPECT_EQ(view(), (View{a.visibleStart, a.visibleEnd}));
    }
}

TEST_F(TimelineTest, ZoomingAroundAFrame) {
    struct Case {
        const char* name;
        bool constrain;
        View from;
        bool in;
        int32_t frame;
        View to;
    };
    // Range 0..300, current frame 40.
    // clang-format off
    const Case cases[] = {
        {"out around a visible frame", false, {100, 200}, false, 150, {50, 250}},
        {"and back in", false, {50, 250}, true, 150, {100, 200}},
        {"in on 10 frames: nothing", false, {100, 110}, true, 105, {100, 110}},
        {"in on 11 frames", false, {100, 111}, true, 100, {100, 105}},
        {"in around the current frame at the view start", false, {40, 140}, true, -1, {40, 90}},
        {"in around a frame outside: centred", false, {0, 100}, true, 500, {475, 525}},
        {"out around a frame outside: centred", false, {0, 100}, false, 500, {400, 600}},
        {"in: never before frame 0 unconstrained", false, {40, 140}, true, 10, {0, 35}},
        {"in: a view ending before 0 falls back", false, {0, 100}, true, -200, {0, 10}},
        {"out: the fallback then grows to the target", false, {0, 100}, false, -300, {0, 200}},
        {"out past the range end unconstrained", false, {200, 300}, false, 250, {150, 350}},
        {"out at the range end constrained grows at the start", true, {200, 300}, false, 290,
         {100, 300}},
        {"out at the range start constrained grows at the end", true, {0, 100}, false, 10,
         {0, 200}},
        {"out on the whole range constrained", true, {0, 300}, false, 150, {0, 300}},
        {"in constrained near the end", true, {200, 300}, true, 290, {245, 295}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqTimeline* t = make({40, 0, 300, 0, 300, c.from.start, c.from.end}, c.constrain);
        c.in ? t->zoomIn(c.frame) : t->zoomOut(c.frame);
        EXPECT_EQ(view(), c.to);
        EXPECT_EQ(t->getCurrentFrame(), 40);
    }
}

TEST_F(TimelineTest, PressesAndDragsSetTheFramesAndScrollTheView) {
    struct Case {
        const char* name;
        Frames frames;
        bool constrain;
        int32_t contentEnd;
        int press;  // client x
        int part;
        std::vector<int> moves;
        std::vector<int32_t> dragged;  // the dragged frame after the press and each move
        View visible;                  // at the end
        int scrolls;                   // the drag steps that scrolled the view
    };
    // View 0..300 on 600 pixels: frame f at client x 5 + 2f.
    constexpr int kCur = vqTimeline::kDragCurrentFrame;
    constexpr int kWs = vqTimeline::kDragWorkStart;
    constexpr int kWe = vqTimeline::kDragWorkEnd;
    // clang-format off
    const Case cases[] = {
        {"a press away from the markers jumps there",
         {0, 0, 300, 0, 300, 0, 300}, false, 0, 305, kCur, {}, {150}, {0, 300}, 0},
        {"the current marker is taken off centre and keeps its grab",
         {100, 0, 300, 0, 300, 0, 300}, false, 0, 210, kCur, {250, 190}, {100, 120, 90},
         {0, 300}, 0},
        {"unconstrained, a scrub left of the view scrolls it but not before 0",
         {20, 0, 300, 0, 300, 10, 310}, false, 0, 25, kCur, {5, -200}, {20, 10, 0}, {0, 300},
         1},
        {"constrained, the scrub stops at the range start",
         {20, 0, 300, 0, 300, 10, 310}, true, 0, 25, kCur, {5, -200}, {20, 10, 0}, {0, 300},
         1},
        {"constrained, it stops at the range end",
         {100, 0, 300, 0, 300, 0, 300}, true, 0, 205, kCur, {800}, {100, 300}, {0, 300},
         0},
        {"unconstrained past the view end while it is within reach: the view moves along",
         {100, 0, 300, 0, 300, 0, 300}, false, 300, 205, kCur, {611}, {100, 303}, {203, 503},
         1},
        {"once the view end is past the reach the frame stops there",
         {100, 0, 300, 0, 300, 0, 300}, false, 200, 205, kCur, {700, 705}, {100, 300, 300},
         {0, 300}, 0},
        {"the work start follows and stops at the work end",
         {0, 0, 300, 100, 200, 0, 300}, false, 0, 207, kWs, {257, 505}, {100, 125, 200},
         {0, 300}, 0},
        {"the work start stops at the range start and scrolls the view",
         {0, 20, 300, 100, 200, 50, 350}, false, 0, 105, kWs, {-300}, {100, 20}, {-30, 270},
         1},
        {"the work end stops at the range end",
         {0, 0, 300, 100, 200, 0, 300}, false, 0, 402, kWe, {700}, {200, 300}, {0, 300},
         0},
        {"the work end stops at the work start",
         {0, 0, 300, 100, 200, 0, 300}, false, 0, 401, kWe, {10}, {200, 100}, {0, 300},
         0},
        {"an empty work area at the view start: a press on its markers drags its end",
         {150, 0, 300, 0, 0, 0, 300}, false, 0, 9, kWe, {29}, {0, 10}, {0, 300}, 0},
        {"an empty work area at the view end opens to the left",
         {0, 0, 300, 300, 300, 0, 300}, false, 0, 603, kWs, {583}, {300, 290}, {0, 300},
         0},
        {"a new document's empty work area at frame 0: a press away from it jumps the time",
         {0, 0, 300, 0, 0, 0, 300}, false, 0, 505, kCur, {}, {250}, {0, 300}, 0},
        {"with the time away from it too",
         {150, 0, 300, 0, 0, 0, 300}, false, 0, 105, kCur, {125}, {50, 60}, {0, 300}, 0},
        {"the current marker wins over the work start",
         {100, 0, 300, 100, 200, 0, 300}, false, 0, 206, kCur, {}, {100}, {0, 300}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqTimeline* t = make(c.frames, c.constrain);
        t->setContentEnd(c.contentEnd);
        auto dragged = [&] {
            switch (t->getDragPart()) {
                case vqTimeline::kDragWorkStart:
                    return t->getWorkStart();
                case vqTimeline::kDragWorkEnd:
                    return t->getWorkEnd();
                default:
                    return t->getCurrentFrame();
            }
        };
        mouse(MouseAction::LeftDown, c.press);
        EXPECT_EQ(t->getDragPart(), c.part);
        EXPECT_TRUE(t->isDragging());
        EXPECT_TRUE(scrubShell.scrubbing);
        EXPECT_EQ(dragged(), c.dragged[0]);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            mouse(MouseAction::Move, c.moves[i]);
            EXPECT_EQ(dragged(), c.dragged[i + 1]) << "move to " << c.moves[i];
        }
        mouse(MouseAction::LeftUp, c.moves.empty() ? c.press : c.moves.back());
        EXPECT_EQ(t->getDragPart(), vqTimeline::kDragNothing);
        EXPECT_FALSE(t->isDragging());
        EXPECT_FALSE(scrubShell.scrubbing);
        EXPECT_EQ(view(), c.visible);
        // The dragged frame from the press (its own drag step included) to the release, and the
        // view after each step that scrolled it.
        const std::string part = "part " + std::to_string(c.part) + ": int ";
        std::vector<std::string> frames = {"begins " + part + std::to_string(c.dragged[0])};
        for (int32_t f : c.dragged)
            frames.push_back("continues " + part + std::to_string(f));
        frames.push_back("ends " + part + std::to_string(c.dragged.back()));
        std::vector<std::string> heard = notified(), ranges;
        std::erase_if(heard, [&](const std::string& line) {
            if (line.rfind("part 4: pair ", 0) != 0) return false;
            ranges.push_back(line);
            return true;
        });
        EXPECT_EQ(heard, frames);
        EXPECT_EQ(int(ranges.size()), c.scrolls);
        if (c.scrolls > 0) {
            EXPECT_EQ(ranges.back(), "part 4: pair " + std::to_string(c.visible.start) + " " +
                                         std::to_string(c.visible.end));
        }
        test::advance(1000);
    }
}

TEST_F(TimelineTest, FrameRatesThatAreNoNumbersAreNotTaken) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -24.0, nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        vqTimeline* t = make({}, false, false, bad);
        EXPECT_EQ(t->getFrameRate(), 30.0);
        t->setFrameRate(25);
        t->setFrameRate(bad);
        EXPECT_EQ(t->getFrameRate(), 25.0);
        EXPECT_EQ(t->labelText(1525), "01:01:00");
        EXPECT_EQ(t->labelStep(11), 25);
        paint();  // the labels draw
    }
}

TEST_F(TimelineTest, TheLookShowsTheRangeWorkAreaTicksAndMarkers) {
    REQUIRE_TEST_FONTS();
    vqTimeline* t = make({150, 20, 280, 100, 200, 0, 300});
    paint();
    auto grey = [&](int x, int y) {
        std::optional<platform::Rgb> p = pixel(x, y);
        return p && p->r == p->g && p->g == p->b ? p->r : -1;
    };
    const std::optional<platform::Rgb> outside = pixel(20, 20);  // frame 7: before the range
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->r, 128);
    EXPECT_EQ(outside->g, 100);
    EXPECT_EQ(grey(60, 20), 221);   // frame 27: in the range
    EXPECT_EQ(grey(255, 26), 200);  // frame 125: the work area
    EXPECT_EQ(grey(105, 4), 0);     // the tick at frame 50
    EXPECT_EQ(grey(106, 4), 221);
    const std::optional<platform::Rgb> marker = pixel(305, 5);  // the current frame's marker
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->r, 255);
    EXPECT_EQ(marker->g, 255);
    EXPECT_EQ(marker->b, 0);
    vqOffscreenDevice measure(t);
    EXPECT_GT(t->measureLabelWidth(measure), 0);
}

TEST_F(TimelineTest, ADisabledRulerIgnoresTheMouseAndLeavesTheScreenAlone) {
    vqTimeline* t = make({150, 0, 300, 100, 200, 0, 300});
    paint();
    const std::optional<platform::Rgb> before = pixel(305, 5);
    ASSERT_TRUE(before);
    t->disable();
    t->setCurrentFrame(20);
    paint();
    const std::optional<platform::Rgb> after = pixel(305, 5);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->r, before->r);
    EXPECT_EQ(after->b, before->b);
    mouse(MouseAction::LeftDown, 405);
    mouse(MouseAction::Move, 505);
    mouse(MouseAction::LeftUp, 505);
    EXPECT_EQ(t->getCurrentFrame(), 20);
    EXPECT_EQ(t->getDragPart(), vqTimeline::kDragNothing);
    EXPECT_EQ(scrubShell.changes, 0);
    EXPECT_TRUE(notified().empty());
}

TEST_F(TimelineTest, ACommandOfValueOneReportsTheCurrentFrame) {
    vqTimeline* t = make({.current = 42});
    t->sendCommand(0, 1);
    t->sendCommand(0, 2);
    EXPECT_EQ(notified(), std::vector<std::string>{"part 1: int 42"});
}

TEST_F(TimelineTest, ARulerGoneWhileHeldClearsTheScrubbingFlag) {
    make({});
    mouse(MouseAction::LeftDown, 305);
    EXPECT_TRUE(scrubShell.scrubbing);
    ruler.reset();
    EXPECT_FALSE(scrubShell.scrubbing);
    test::pumpUntilIdle();
    // Deleted by the parent on the release's change.
    make({});
    host->changeHook = [this](vqControl&, const vqControlChange& change) {
        if (change.id == kRulerId && change.phase == vqChangePhase::ends) ruler.reset();
    };
    mouse(MouseAction::LeftDown, 305);
    EXPECT_TRUE(scrubShell.scrubbing);
    mouse(MouseAction::LeftUp, 305);
    EXPECT_EQ(ruler, nullptr);
    EXPECT_FALSE(scrubShell.scrubbing);
}

}  // namespace
}  // namespace tktest
