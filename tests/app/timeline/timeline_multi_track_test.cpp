// The multi-track timeline in the Animation Timeline panel, on the headless window layer over a
// document with real tracks, a real track manager and the document's undo history: bars under
// the ruler's pixel of each of their frames at several zoom levels, the parts of a bar a press
// takes hold of, clicks, drags and stretches through the pointer (each one undo step), drags
// stopped at neighbours and frame 0, a transition stretched to nothing, a selected track deleted,
// and the rows and the name column scrolling together.

#include "app/timeline/timeline_multi_track.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "app/loop_change_delivery.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/services/app_shell_services.h"
#include "app/timeline/timeline_bar_geometry.h"
#include "app/timeline/timeline_segment_bar.h"
#include "app/timeline/timeline_track_row.h"
#include "document/undo_snapshots.h"
#include "managers/timeline_model.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "resources/product_resources.h"
#include "tests/managers/manager_fixture.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/graphics/vq_picture.h"

namespace timeline_multi_track_test {

using platform::test::MouseAction;
namespace test = platform::test;

// ---------------------------------------------------------------------------- bar parts

// Ends are grabbed within 5 pixels, or a third of a bar narrower than 15; outside the bar nothing.
TEST(TimelineBarGeometry, APressTakesTheEdgeZonesOrTheBody) {
    using Part = TimelineBarPart;
    struct Case {
        int left, right, x;
        Part part;
    } const cases[] = {
        {100, 140, 99, Part::none},       {100, 140, 100, Part::startEdge},
        {100, 140, 104, Part::startEdge}, {100, 140, 105, Part::body},
        {100, 140, 134, Part::body},      {100, 140, 135, Part::endEdge},
        {100, 140, 139, Part::endEdge},   {100, 140, 140, Part::none},
        // 12 pixels: 4-pixel zones.
        {0, 12, 3, Part::startEdge},      {0, 12, 4, Part::body},
        {0, 12, 7, Part::body},           {0, 12, 8, Part::endEdge},
        // 2 pixels: no zones, all body; no width: nothing to take.
        {50, 52, 50, Part::body},         {50, 52, 51, Part::body},
        {50, 50, 50, Part::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timelineBarPartAt(vqRect(c.left, 1, c.right, 19), c.x), c.part)
            << c.left << ".." << c.right << " at " << c.x;
    }
}

// ---------------------------------------------------------------------------- the panel

class TimelineMultiTrackTest : public manager_fixture::ManagerTest {
  protected:
    struct Range {
        int first;
        int last;
        bool transition;
    };

    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        platform::Resources::install(&productResources());
        installedShell_.emplace(shell_);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top_ = std::make_unique<vqWindow>(vqRect(0, 0, 1200, 400), nullptr, "top", topOptions);
        top_->create();

        registerAnimTrackClass();
        setSceneUndoDepth(scene(), 20);
        // Row 0: p0-9 t10-19 p20-29; row 1: p0-9 and p40-49 with a gap between.
        trackA = posedTrack("A", {{0, 9, false}, {10, 19, true}, {20, 29, false}});
        trackB = posedTrack("B", {{0, 9, false}, {40, 49, false}});
        getSceneAnimGlobals()->setFrameEnd(300);
        setVisible(0, 100);
        model.bindScene(&scene());
        model.setTrackManager(&trackManager);

        panel = std::make_unique<OrvikAnimTimelinePanel>(top_.get(), &trackManager);
        panel->setRect(vqRect(0, 0, 1200, 300));
        panel->showTracks(model, &sceneManager.changes());
        panel->updatePanel();
        panel->show();
        timeline = panel->getTracks();
        ASSERT_NE(timeline, nullptr);
        deliver();
    }
    void TearDown() override {
        panel.reset();
        model.bindScene(nullptr);
        top_.reset();
        installedShell_.reset();
        freePictureCache();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }

    AnimTrack* posedTrack(const char* name, std::initializer_list<Range> ranges) {
        ObjectP* node = addPrimitive(name);
        auto* track = new AnimTrack(&scene(), (std::string(name) + "_AnimTrack").c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements, cameras;
        elements.append(node);
        track->setAssociatedObjects(elements);
        for (const Range& r : ranges)
            track->insertSegment(elements, cameras,
                                 r.transition ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind,
                                 r.first, r.last);
        track->updateSegments(-1);
        return track;
    }
    static void setVisible(int start, int end) {
        setSceneVisibleFrameStart(start);
        setSceneVisibleFrameEnd(end);
    }
    void deliver() {
        sceneManager.changes().deliver();
        test::pumpUntilIdle();
    }

    // The row as the track holds it: "p0-9 t10-19 p20-29", a selected segment in capitals.
    std::string layout(int row) const {
        std::string out;
        for (int i = 0; i < model.segmentCount(row); ++i) {
            const TimelineSegment s = model.segmentAt(row, i);
            const char kind = s.transition ? 't' : 'p';
            out += std::string(out.empty() ? "" : " ") + char(s.selected ? kind - 32 : kind) +
                   std::to_string(s.first) + "-" + std::to_string(s.last);
        }
        return out;
    }

    // The x in the timeline's client coordinates of the ruler's pixel for the frame, from the
    // ruler itself: where the ruler sits in the panel, its inner left edge and its offset.
    int rulerX(int frame) const {
        vqTimeline& ruler = *panel->getRuler();
        vqRect rulerPlace, rulerInside, place;
        ruler.getRect(rulerPlace);
        ruler.getRulerRect(rulerInside);
        timeline->getRect(place);
        return rulerPlace.left() + rulerInside.left() + ruler.frameToOffset(frame) - place.left();
    }
    // The middle of the frame's pixels on the row, in client coordinates.
    int middleOf(int frame) const { return (rulerX(frame) + rulerX(frame + 1)) / 2; }
    int rowMiddleY(int row) const {
        const vqRect r = timeline->rowRect(row);
        return (r.top() + r.bottom()) / 2;
    }
    void mouse(MouseAction action, int x, int y, uint32_t mods = 0) {
        test::mouse(timeline->getNativeHandle(), action, {x, y}, mods);
        test::pumpUntilIdle();
    }
    // A press at x on the row, moves to each of the xs, and the release at the last.
    void dragOnRow(int row, int x, std::initializer_list<int> to) {
        const int y = rowMiddleY(row);
        mouse(MouseAction::LeftDown, x, y);
        int last = x;
        for (int next : to) {
            mouse(MouseAction::Move, next, y);
            last = next;
        }
        mouse(MouseAction::LeftUp, last, y);
        deliver();
    }
    bool undo() {
        const bool undone = applyUndoSnapshot(scene()).what != UndoRestored::nothing;
        deliver();
        return undone;
    }

    TimelineModel model;
    std::unique_ptr<OrvikAnimTimelinePanel> panel;
    TimelineMultiTrack* timeline = nullptr;
    AnimTrack* trackA = nullptr;
    AnimTrack* trackB = nullptr;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    std::unique_ptr<vqWindow> top_;
};

// The control draws one row per track with one bar per segment, and while it stands the track
// manager's rows are switched on.
TEST_F(TimelineMultiTrackTest, TheRowsShowTheScenesTracksWhileTheManagersRowsAreOn) {
    EXPECT_TRUE(trackManager.showsRows());
    ASSERT_EQ(timeline->getRowCount(), 2);
    EXPECT_EQ(timeline->getTrackRow(0)->getTrack(), trackA);
    EXPECT_EQ(timeline->getTrackRow(1)->getTrack(), trackB);
    EXPECT_EQ(timeline->getTrackRow(0)->getBarCount(), 3);
    EXPECT_EQ(timeline->getTrackRow(1)->getBarCount(), 2);
    // A track added to the scene and announced gets its row.
    AnimTrack* c = posedTrack("C", {{5, 14, false}});
    scene().announce(ChangeKind::memberAdded, c);
    deliver();
    ASSERT_EQ(timeline->getRowCount(), 3);
    EXPECT_EQ(timeline->getTrackRow(2)->getTrack(), c);
    panel.reset();
    EXPECT_FALSE(trackManager.showsRows());
}

// Every bar stands from its first frame's ruler pixel to the pixel of the frame after its last,
// whatever the zoom; the rows' mapping gives every visible frame the ruler's pixel.
TEST_F(TimelineMultiTrackTest, BarsStandAtTheRulersPixelOfTheirFramesAtEveryZoom) {
    struct Zoom {
        int start, end;
    } const zooms[] = {{0, 100}, {0, 300}, {7, 47}, {13, 29}, {25, 125}, {0, 1}};
    for (const Zoom& zoom : zooms) {
        SCOPED_TRACE(std::to_string(zoom.start) + ".." + std::to_string(zoom.end));
        setVisible(zoom.start, zoom.end);
        panel->updatePanel();
        vqTimeline& ruler = *panel->getRuler();
        ASSERT_EQ(ruler.getVisibleStart(), zoom.start);
        ASSERT_EQ(ruler.getVisibleEnd(), zoom.end);
        for (int frame = zoom.start; frame <= zoom.end; ++frame)
            ASSERT_EQ(timeline->pixels().xOfFrame(frame), ruler.frameToOffset(frame)) << frame;
        for (int row = 0; row < timeline->getRowCount(); ++row) {
            const AnimTrack& track = *timeline->getTrackRow(row)->getTrack();
            for (int i = 0; i < track.getSegmentCount(); ++i) {
                const AnimTrackSegment& s = *track.getSegment(i);
                const int first = s.getFrameStart(), last = first + s.getDuration() - 1;
                const vqRect bar = timeline->barRect(row, i);
                const vqRect place = timeline->rowRect(row);
                EXPECT_EQ(bar.left(), rulerX(first)) << row << " " << i;
                EXPECT_EQ(bar.right(), rulerX(last + 1)) << row << " " << i;
                EXPECT_EQ(bar.top(), place.top() + 1);
                EXPECT_EQ(bar.bottom(), place.bottom() - 1);
            }
        }
    }
}

// A click selects a bar alone, Shift-click extends the row's run, a click in an empty part of a
// row selects the row instead and one below the rows selects nothing; a press that never moves a frame changes no frame and records no
// undo state.
TEST_F(TimelineMultiTrackTest, ClicksSelectBarsAndRecordNothing) {
    const int y0 = rowMiddleY(0);
    mouse(MouseAction::LeftClick, middleOf(4), y0);
    EXPECT_EQ(layout(0), "P0-9 t10-19 p20-29");
    mouse(MouseAction::LeftClick, middleOf(25), y0, platform::Mod::Shift);
    EXPECT_EQ(layout(0), "P0-9 T10-19 P20-29");
    mouse(MouseAction::LeftClick, middleOf(15), y0);
    EXPECT_EQ(layout(0), "p0-9 T10-19 p20-29");
    // Between the bars of row 1: the row is selected instead of a segment.
    mouse(MouseAction::LeftClick, middleOf(60), rowMiddleY(1));
    EXPECT_EQ(layout(0), "p0-9 t10-19 p20-29");
    EXPECT_EQ(layout(1), "p0-9 p40-49");
    EXPECT_TRUE(trackB->isSelected());
    EXPECT_FALSE(trackA->isSelected());
    // Below the rows: nothing stays selected.
    test::advance(1000);
    mouse(MouseAction::LeftClick, middleOf(60), rowMiddleY(1) + 3 * TimelineTrackRow::kRowHeight);
    EXPECT_FALSE(trackB->isSelected());
    deliver();
    EXPECT_FALSE(undo());
}

// A press on a control of the Animation Controls panel brings the marker to the first frame of
// the current segment (selected and marked current) while the "TimelineSync" preference is on;
// it stays with the preference off or without a current segment.
TEST_F(TimelineMultiTrackTest, AControlPressBringsTheMarkerToTheCurrentSegment) {
    panel->setTime(50, false);
    panel->syncMarkerToSegment();
    EXPECT_EQ(panel->getRuler()->getCurrentFrame(), 50) << "no current segment";
    // The pose 20-29 selected and current, as a click on its bar leaves it.
    trackA->getSegment(2)->setSelected(true);
    trackA->getSegment(2)->setCurrent(true);
    struct Case {
        bool sync;
        int frame;
    } cases[] = {{false, 50}, {true, 20}};
    for (const Case& c : cases) {
        panel->setTime(50, false);
        sceneManager.switches.timelineSync = c.sync;
        panel->syncMarkerToSegment();
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.frame) << c.sync;
        EXPECT_EQ(getSceneCurrentFrame(), c.frame) << c.sync;
    }
}

// Dragging a pose's body moves it by the frames under the pointer and stops at the next pose it
// would overlap;
// dragging a transition's end stretches it, down to no frames at all; each drag is one undo
// step that gives back the frames from before it.
TEST_F(TimelineMultiTrackTest, DragsAndStretchesThroughTheBarsUndoInOneStepEach) {
    // The first pose of row 1 moved 12 frames right over several steps.
    dragOnRow(1, middleOf(4), {middleOf(6), middleOf(10), middleOf(16)});
    EXPECT_EQ(layout(1), "P12-21 p40-49");
    EXPECT_EQ(timeline->barRect(1, 0).left(), rulerX(12));
    // Into the next pose it stops against it (beyond it, free frames would take a jump).
    dragOnRow(1, middleOf(16), {middleOf(44)});
    EXPECT_EQ(layout(1), "P30-39 p40-49");
    // Row 0's transition stretched by its end: 3 frames shorter, then past its start.
    const vqRect transition = timeline->barRect(0, 1);
    dragOnRow(0, transition.right() - 2, {transition.right() - 2 + rulerX(7) - rulerX(10)});
    EXPECT_EQ(layout(0), "p0-9 T10-16 p20-29");
    const vqRect shorter = timeline->barRect(0, 1);
    dragOnRow(0, shorter.right() - 2, {middleOf(2)});
    EXPECT_EQ(layout(0), "p0-9 T10-9 p20-29");
    EXPECT_EQ(timeline->barRect(0, 1).width(), 0);

    // Four drags, four undo steps, newest first (each state holds the selection the press made).
    ASSERT_TRUE(undo());
    EXPECT_EQ(layout(0), "p0-9 T10-16 p20-29");
    ASSERT_TRUE(undo());
    EXPECT_EQ(layout(0), "p0-9 T10-19 p20-29");
    ASSERT_TRUE(undo());
    EXPECT_EQ(layout(1), "P12-21 p40-49");
    ASSERT_TRUE(undo());
    EXPECT_EQ(layout(1), "P0-9 p40-49");
    // The rows follow the restored tracks and their bars the restored frames.
    EXPECT_EQ(timeline->getTrackRow(1)->getTrack(), model.trackOfRow(1));
    EXPECT_EQ(timeline->barRect(1, 0).left(), rulerX(0));
}

// A start edge dragged before frame 0 stops at 0; a pose's end dragged onto the next pose stops
// a frame before it; a pose's end dragged before its start keeps one frame.
TEST_F(TimelineMultiTrackTest, EdgeDragsStopAtFrameZeroNeighboursAndOneFrame) {
    dragOnRow(1, timeline->barRect(1, 1).left() + 1, {middleOf(44)});
    EXPECT_EQ(layout(1), "p0-9 P44-49");
    dragOnRow(1, timeline->barRect(1, 1).left() + 1, {rulerX(0) - 40});
    EXPECT_EQ(layout(1), "p0-9 P10-49");
    dragOnRow(1, timeline->barRect(1, 0).right() - 2, {middleOf(70)});
    EXPECT_EQ(layout(1), "P0-9 p10-49");
    // The transition after it stays where it was.
    dragOnRow(0, timeline->barRect(0, 0).right() - 2, {rulerX(0) - 40});
    EXPECT_EQ(layout(0), "P0-0 t10-19 p20-29");
}

// A dragged end edge goes to the frame under the pointer; with Shift it snaps to another row's
// segment's first frame within a fiftieth of the view (2 frames of 100); a pointer within 5 pixels of the
// time marker puts the edge on it, Shift or not. Each case is undone before the next.
TEST_F(TimelineMultiTrackTest, EdgesSnapWithShiftAndStopOnTheTimeMarker) {
    struct Case {
        int pointerFrame;  // the frame after the pose's new last frame, under the pointer
        bool shift;
        int marker;
        const char* row;
    } const cases[] = {
        {31, false, 80, "P0-30 p40-49"},
        {21, false, 80, "P0-20 p40-49"},
        {21, true, 80, "P0-19 p40-49"},   // snapped to row 0's second pose's first frame
        {23, true, 80, "P0-22 p40-49"},   // 3 frames off: no snap
        // The pointer a pixel short of frame 25 (last 24) but within 5 pixels of the marker at
        // 25: the marker's frame is the last.
        {25, false, 25, "P0-25 p40-49"},
        {25, true, 25, "P0-25 p40-49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointerFrame) + (c.shift ? " shift" : ""));
        setSceneCurrentFrame(c.marker);
        panel->updatePanel();
        const int y = rowMiddleY(1);
        const int pressX = timeline->barRect(1, 0).right() - 2;
        mouse(MouseAction::LeftDown, pressX, y);
        // The pointer from the press (in frame 9) to the frame asked for.
        const int to = pressX + rulerX(c.pointerFrame) - rulerX(10) + 1;
        mouse(MouseAction::Move, to, y, c.shift ? platform::Mod::Shift : 0);
        mouse(MouseAction::LeftUp, to, y, c.shift ? platform::Mod::Shift : 0);
        deliver();
        EXPECT_EQ(layout(1), c.row);
        ASSERT_TRUE(undo());
        ASSERT_EQ(layout(1), "P0-9 p40-49");
        // The next press at the same place is not a double click.
        test::advance(1000);
    }
}

// An undo replaces the tracks, and the timeline may be painted before the loop's next turn: the
// program's delivery gives it the undo's announcement first, so the rows are made again from the
// live tracks and never read from the deleted ones (the sanitizers see a read of a deleted track
// or segment).
TEST_F(TimelineMultiTrackTest, APaintOrPressBeforeTheLoopsTurnAfterAnUndoReadsOnlyLiveTracks) {
    LoopChangeDelivery delivery;
    sceneManager.changes().setDeliveryRequest(&delivery);
    struct Unset {
        ChangeAnnouncer& changes;
        ~Unset() { changes.setDeliveryRequest(nullptr); }
    } unset{sceneManager.changes()};
    dragOnRow(1, middleOf(4), {middleOf(16)});
    ASSERT_EQ(layout(1), "P12-21 p40-49");
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    timeline->markForRedraw();
    timeline->redrawMarked(false);
    EXPECT_TRUE(timeline->rowsInStep());
    EXPECT_EQ(timeline->barRect(1, 0).left(), rulerX(0));
    // The press selects in the restored tracks.
    mouse(MouseAction::LeftClick, middleOf(45), rowMiddleY(1));
    deliver();
    EXPECT_EQ(layout(1), "p0-9 P40-49");
}

// A track deleted while its bar is selected takes its row with it; the timeline paints and takes
// presses afterwards as before.
TEST_F(TimelineMultiTrackTest, ASelectedTrackDeletedTakesItsRowAlong) {
    mouse(MouseAction::LeftClick, middleOf(45), rowMiddleY(1));
    ASSERT_EQ(layout(1), "p0-9 P40-49");
    trackManager.deleteTracks(timeline->getTrackRow(1)->getTrack(), true, false);
    deliver();
    ASSERT_EQ(timeline->getRowCount(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(timeline->rowRect(1).width(), 0);
    // Where the row was nothing answers; row 0 still drags.
    mouse(MouseAction::LeftClick, middleOf(45), 30);
    timeline->redraw();
    test::pumpUntilIdle();
    dragOnRow(0, middleOf(22), {middleOf(27)});
    EXPECT_EQ(layout(0), "p0-9 t10-19 P25-34");
}

// The wheel and the scroll bars scroll the rows and the time axis: the name column is told the
// first row shown, and the ruler and the scene the visible frames.
TEST_F(TimelineMultiTrackTest, ScrollingKeepsTheNameColumnAndTheRulerInStep) {
    for (int i = 0; i < 30; ++i) posedTrack(("R" + std::to_string(i)).c_str(), {{i, i + 9, false}});
    scene().announce(ChangeKind::tracks);
    deliver();
    ASSERT_EQ(timeline->getRowCount(), 32);
    vqWindow column(vqRect(0, 0, 10, 10), timeline, "names", vqWindowOptions{});
    std::vector<int> told;
    timeline->setNameColumn(&column, [&told](int first) { told.push_back(first); });
    const int shown = timeline->countVisibleRows();
    ASSERT_GT(shown, 0);
    EXPECT_EQ(timeline->getRowScrollRange(), 32 - shown);

    timeline->onMouseWheel(0, 3);
    EXPECT_EQ(timeline->getFirstVisibleRow(), 3);
    EXPECT_EQ(told.back(), 3);
    EXPECT_EQ(timeline->rowRect(3).top(), 0);
    EXPECT_EQ(timeline->rowRect(2).width(), 0);
    // Far past the end: the last page.
    timeline->onMouseWheel(0, 100);
    EXPECT_EQ(timeline->getFirstVisibleRow(), 32 - shown);
    EXPECT_EQ(told.back(), 32 - shown);

    // Zooming in around the current frame (0) halves the visible frames; the wheel then moves
    // them along; the bars follow the ruler.
    const int row = 32 - shown, first = row - 2;  // track R<first> starts at frame first
    timeline->zoomIn();
    EXPECT_EQ(getSceneVisibleFrameStart(), 0);
    EXPECT_EQ(getSceneVisibleFrameEnd(), 50);
    EXPECT_EQ(timeline->barRect(row, 0).left(), rulerX(first));
    timeline->onMouseWheel(20, 0);
    EXPECT_EQ(panel->getRuler()->getVisibleStart(), 20);
    EXPECT_EQ(panel->getRuler()->getVisibleEnd(), 70);
    EXPECT_EQ(getSceneVisibleFrameStart(), 20);
    EXPECT_EQ(getSceneVisibleFrameEnd(), 70);
    EXPECT_EQ(timeline->getHorizontalScrollBar()->getValue(), 20);
    EXPECT_EQ(timeline->barRect(row, 0).left(), rulerX(first));
}

// The view commands as the panel receives them: Fit shows the frames the segments cover (to one
// past the last), or with Shift or without segments the whole range; each zoom and each scroll
// step is one undo step of the visible range, and one that moved nothing leaves none.
TEST_F(TimelineMultiTrackTest, ViewCommandsFitZoomAndScrollOneUndoStepEach) {
    vqTimeline& ruler = *panel->getRuler();
    const auto visible = [&ruler] { return std::to_string(ruler.getVisibleStart()) + ".." +
                                           std::to_string(ruler.getVisibleEnd()); };
    const auto undos = [this] {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    };
    // Every segment 12 frames later, row B's last pose at 131-140.
    for (AnimTrack* track : {trackA, trackB})
        for (AnimTrackSegment* segment : track->getSegments())
            segment->setFrameStart(segment->getFrameStart() + 12);
    trackB->getSegment(1)->setFrameStart(131);
    const auto send = [this](int id, int value, bool shift) {
        return panel->onTimelineCommand(TimelineCommand{id, value, shift});
    };
    ASSERT_TRUE(send(TimelineMultiTrack::kFitId, 0, false));
    EXPECT_EQ(visible(), "12..141");
    EXPECT_EQ(getSceneVisibleFrameStart(), 12);
    EXPECT_EQ(getSceneVisibleFrameEnd(), 141);
    ASSERT_TRUE(send(TimelineMultiTrack::kFitId, 0, true));
    EXPECT_EQ(visible(), "0..300");

    // Zoomed in around the current frame (0), a step each, until the ruler zooms no further:
    // the press that moves nothing leaves no step.
    int width = ruler.getVisibleEnd() - ruler.getVisibleStart();
    for (int i = 0; i < 12; ++i) {
        const int undosBefore = undos();
        ASSERT_TRUE(send(TimelineMultiTrack::kZoomInId, 0, false));
        const int now = ruler.getVisibleEnd() - ruler.getVisibleStart();
        EXPECT_EQ(undos(), undosBefore + (now != width ? 1 : 0)) << "width " << width;
        width = now;
    }
    EXPECT_LE(width, 11);
    EXPECT_EQ(getSceneVisibleFrameEnd() - getSceneVisibleFrameStart(), width);
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    EXPECT_GT(getSceneVisibleFrameEnd() - getSceneVisibleFrameStart(), width);

    // Paging forward stops two seconds (at 30 frames a second) past the last frame in use.
    setVisible(250, 350);
    panel->refreshPanel();
    const int before = undos();
    ASSERT_TRUE(send(TimelineMultiTrack::kHorizontalScrollBarId, 16, false));
    EXPECT_EQ(visible(), "260..360");
    ASSERT_TRUE(send(TimelineMultiTrack::kHorizontalScrollBarId, 14, false));
    EXPECT_EQ(visible(), "260..360");
    EXPECT_EQ(undos(), before + 1);
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    EXPECT_EQ(getSceneVisibleFrameStart(), 250);
    EXPECT_EQ(getSceneVisibleFrameEnd(), 350);
}

}  // namespace timeline_multi_track_test
