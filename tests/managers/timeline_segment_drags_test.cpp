// Dragging segments on the timeline in frames, headless, through real rows, bars, the track
// manager and the timeline's drags, the rows read back through the timeline's model: snapping, the edges of one segment against their neighbours, the
// time marker and the scene's ends, scaling a selected run by either edge, moving a run (bounded,
// linked, jumping into free space), rows of a multi-row drag moving by the one offset they all
// allow, the frame-rate rescale, and the end of a drag re-evaluating the scene only when
// something changed, copies left behind, and one undo taking back a whole drag. The pointer's
// pixels are the panel's (timeline_pixels_test.cpp).

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "managers/timeline_model.h"
#include "managers/timeline_pixels.h"
#include "managers/timeline_segment_drags.h"
#include "tests/animation/segment_timeline_fixture.h"

namespace timeline_segment_drags_test {

using segment_timeline_fixture::SegmentTimelineTest;
using Args = TimelineSegmentDrags::Args;
using Drags = TimelineSegmentDrags;

// The choices of a drag, as the panel reads them from the modifier keys, and the marker's
// catching range of a pointer that stands on a frame's left edge (the frame before and the frame
// itself).
struct DragChoices {
    bool snap = false;
    int snapTolerance = 0;
    bool link = false;
    bool scaleRun = false;
    int markerBefore = -1;
    int markerAfter = 0;

    Args args(int frames) const {
        Args out;
        out.offset = frames;
        out.snap = snap;
        out.snapTolerance = snapTolerance;
        out.linkPrevious = out.linkNext = link;
        out.scaleRun = scaleRun;
        out.markerBefore = markerBefore;
        out.markerAfter = markerAfter;
        return out;
    }
};

class SegmentDragTest : public SegmentTimelineTest {
  protected:
    // The drag's beginning on the bar with its kind, a step of the given frames from there, and
    // its end.
    void press(OrvikTrackSegmentControl* c, int kind, bool multiRow = false) {
        drags.beginSegmentDrag(c, kind, multiRow);
    }
    void moveBy(OrvikTrackSegmentControl* c, int frames, bool multiRow = false) {
        drags.dragSegments(c, choices.args(frames), multiRow);
    }
    void release(OrvikTrackSegmentControl* c, bool multiRow = false) {
        drags.finishSegmentDrag(c, multiRow);
    }
    void dragBy(OrvikTrackSegmentControl* c, int kind, int frames, bool multiRow = false) {
        press(c, kind, multiRow);
        moveBy(c, frames, multiRow);
        release(c, multiRow);
    }
    // The row as the timeline's model shows it, in the fixture's layout text; the bars must
    // agree (a '!' or "(bars differ)" otherwise).
    std::string layout(int r) {
        model.bindScene(&scene);
        model.rebuild();
        std::string out;
        for (int i = 0; i < model.segmentCount(r); ++i) {
            const TimelineSegment s = model.segmentAt(r, i);
            if (!out.empty()) out += ' ';
            out += std::to_string(s.first) + "-" + std::to_string(s.last);
            if (s.transition) out += 't';
        }
        const std::string rows = SegmentTimelineTest::layout(r);
        return rows == out ? out : out + " (rows: " + rows + ")";
    }

    AnimTrackSegment* segmentAt(int i) { return row(0)->getTrack()->getSegment(i); }

    Drags drags{manager};
    DragChoices choices;
    TimelineModel model;
    TimelinePixels pixels{model};
};

// ------------------------------------------------------------------------ snapping

TEST_F(SegmentDragTest, SnapFramesListTheRowsEdgesAndSnapWithinTheRulersFiftieth) {
    addRow("A", "10-19 20-29t 30-39");
    addRow("B", "5-14 15-24t");
    AnimGlobals* g = getSceneAnimGlobals();
    g->setFrameEnd(90);
    g->setWorkFrameStart(2);
    g->setWorkFrameEnd(80);
    pixels.setVisibleFrames(0, 299);  // tolerance 6 frames
    const int tolerance = pixels.snapTolerance();

    drags.buildSnapFrames(7, true, false, nullptr);
    EXPECT_EQ(std::vector<int>(drags.getSnapFrames().begin(), drags.getSnapFrames().end()),
              (std::vector<int>{7, 0, 90, 10, 20, 30, 40, 5, 15, 25}));
    // Without the frame the work area; the selected bars (and the bars after them) and the
    // excluded bar give nothing.
    select(0, {1});
    drags.buildSnapFrames(7, false, true, bar(1, 0));
    EXPECT_EQ(std::vector<int>(drags.getSnapFrames().begin(), drags.getSnapFrames().end()),
              (std::vector<int>{2, 80, 0, 90, 10, 40, 15, 25}));

    struct Case {
        int frame;
        int snapped;
    };
    // The nearest value closer than 6; a tie keeps the first; 6 away is not close enough.
    for (const Case c : {Case{12, 10}, Case{16, 15}, Case{21, 25}, Case{45, 40}, Case{46, 46},
                         Case{-3, 0}, Case{84, 80}, Case{10, 10}}) {
        EXPECT_EQ(drags.snapFrame(c.frame, tolerance), c.snapped) << c.frame;
    }
    // Rows showing fewer than 50 frames snap nothing.
    pixels.setVisibleFrames(0, 48);
    EXPECT_EQ(drags.snapFrame(12, pixels.snapTolerance()), 12);
    EXPECT_EQ(drags.snapFrame(10, pixels.snapTolerance()), 10);
}

TEST_F(SegmentDragTest, ADraggedEdgeSnapsToAnotherRowsEnd) {
    addRow("A", "10-19 20-29t 30-39 50-59");
    addRow("B", "0-46");
    pixels.setVisibleFrames(0, 299);
    choices.snapTolerance = pixels.snapTolerance();
    for (bool snap : {false, true}) {
        SCOPED_TRACE(snap);
        choices.snap = snap;
        drags.buildSnapFrames(0, true, false, bar(0, 2));
        // The right edge let go at frame 45, two frames before B's end.
        dragBy(bar(0, 2), 2, 5);
        EXPECT_EQ(layout(0), snap ? "10-19 20-29t 30-46 50-59" : "10-19 20-29t 30-44 50-59");
        dragBy(bar(0, 2), 2, 0);  // a drag that lets go where it began changes nothing
        EXPECT_EQ(layout(0), snap ? "10-19 20-29t 30-46 50-59" : "10-19 20-29t 30-44 50-59");
        bar(0, 2)->getSegment()->setDuration(10);
    }
}

// ------------------------------------------------------------------------ one segment's edges

TEST_F(SegmentDragTest, EdgeDragsStopAtNeighboursTheMarkerAndTheSceneEnds) {
    struct Case {
        const char* what;
        int bar;   // of the row "10-19 20-29t 30-39 50-59"
        int kind;  // 1 left edge, 2 right edge
        int frames;
        bool link;
        bool clamp;
        int current;  // the current frame (the time marker)
        const char* layout;
        // The frames around the one under the pointer that the marker catches: the pointer on
        // a frame's left edge (before its middle), or past its middle.
        int markerBefore = -1;
        int markerAfter = 0;
    };
    const Case cases[] = {
        {"transition shrinks to nothing, not less", 1, 2, -20, false, false, 0,
         "10-19 20-19t 30-39 50-59"},
        {"pose keeps one frame", 2, 1, 40, false, false, 0, "10-19 20-29t 39-39 50-59"},
        {"unlinked neighbour stops the edge", 1, 1, -5, false, false, 0,
         "10-19 20-29t 30-39 50-59"},
        {"linked neighbour follows", 1, 1, -5, true, false, 0, "10-14 15-29t 30-39 50-59"},
        {"linked pose keeps one frame", 1, 1, -90, true, false, 0, "10-10 11-29t 30-39 50-59"},
        {"linked transition may empty", 0, 2, 30, true, false, 0, "10-29 30-29t 30-39 50-59"},
        {"gap is taken up to the next segment", 2, 2, 50, false, false, 0,
         "10-19 20-29t 30-49 50-59"},
        {"before the scene's start", 0, 1, -90, false, false, 0, "0-19 20-29t 30-39 50-59"},
        {"past the scene's end with the clamp", 3, 2, 900, false, true, 0,
         "10-19 20-29t 30-39 50-69"},
        {"past the end without the clamp", 3, 2, 90, false, false, 0, "10-19 20-29t 30-39 50-149"},
        {"right edge lands on the marker", 1, 2, -7, false, false, 23, "10-19 20-23t 30-39 50-59"},
        {"right edge away from the marker", 1, 2, -7, false, false, 40,
         "10-19 20-22t 30-39 50-59"},
        {"left edge lands on the marker", 3, 1, -7, false, false, 44, "10-19 20-29t 30-39 44-59",
         0, 1},
        {"left edge out of the marker's reach", 3, 1, -7, false, false, 42,
         "10-19 20-29t 30-39 43-59", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("Edges", "10-19 20-29t 30-39 50-59");
        getSceneAnimGlobals()->setFrameEnd(70);
        getSceneAnimGlobals()->setCurrFrame(c.current);
        manager.setFrameClamp(c.clamp);
        choices.link = c.link;
        choices.markerBefore = c.markerBefore;
        choices.markerAfter = c.markerAfter;
        dragBy(bar(0, c.bar), c.kind, c.frames);
        EXPECT_EQ(layout(0), c.layout);
        timeline.reset();
        manager.setTimeline(nullptr);
        deleteSceneMember(getSceneTrack(0));
    }
}

TEST_F(SegmentDragTest, RowSettersTakeAnExplicitFrameAndPushTheNeighbours) {
    addRow("A", "10-19 20-29t 30-39");
    OrvikTrackSegmentControl* b = bar(0, 1);
    Args set;
    set.hasFrame = true;
    set.linkPrevious = set.linkNext = set.push = true;
    // The start set into the pose before: pushed back, keeping one frame.
    set.frame = 5;
    EXPECT_EQ(drags.moveSegmentStart(b, 20, 29, set, false), 0);
    EXPECT_EQ(layout(0), "10-10 11-29t 30-39");
    // The end set past the start of the pose after: it is pushed.
    set.frame = 33;
    EXPECT_EQ(drags.moveSegmentEnd(b, 11, 29, set, false), 0);
    EXPECT_EQ(layout(0), "10-10 11-33t 34-39");
    // A bar of no row changes nothing.
    OrvikTrackSegmentControl loose(row(0)->getTrack()->getSegment(0));
    EXPECT_EQ(drags.moveSegmentStart(&loose, 0, 5, set, false), -1);
    EXPECT_EQ(drags.moveSegmentEnd(&loose, 0, 5, set, false), -1);
    EXPECT_EQ(drags.moveSegments(&loose, set), -1);
    EXPECT_EQ(layout(0), "10-10 11-33t 34-39");
}

TEST_F(SegmentDragTest, AnEmptyTransitionOpensAgainAndDragsWithoutABarChangeNothing) {
    addRow("A", "10-19 20-19t 20-29");
    choices.link = true;
    dragBy(bar(0, 1), 2, 5);
    EXPECT_EQ(layout(0), "10-19 20-24t 25-29");
    // Back to nothing, then no further.
    dragBy(bar(0, 1), 2, -20);
    EXPECT_EQ(layout(0), "10-19 20-19t 20-29");

    EXPECT_EQ(drags.beginSegmentDrag(nullptr, 3, true), 0);
    EXPECT_EQ(drags.dragSegments(nullptr, choices.args(5), true), 0);
    EXPECT_EQ(drags.finishSegmentDrag(nullptr, true), 0);
    EXPECT_EQ(layout(0), "10-19 20-19t 20-29");
    // Without a timeline a bar is on no row.
    manager.setTimeline(nullptr);
    OrvikTrackSegmentControl* empty = timeline->getRow(0)->getSegmentControlAt(1);
    EXPECT_EQ(drags.moveSegments(empty, {}), -1);
    EXPECT_EQ(drags.finishSegmentDrag(empty, false), 0);
    manager.setTimeline(timeline.get());
    EXPECT_EQ(layout(0), "10-19 20-19t 20-29");
}

// ------------------------------------------------------------------------ scaling a run

TEST_F(SegmentDragTest, ScalingARunKeepsItsSegmentsTouchingAndMovesTheNeighbours) {
    struct Case {
        const char* what;
        int kind;
        int frames;
        const char* layout;
    };
    const Case cases[] = {
        // Left edge to frame 0, raised to the pose before + 1: scale 39/30.
        {"left edge", 1, -10, "0-0 1-13 14-26t 27-39 50-59"},
        // Right edge to frame 54: scale 45/30; the pose after (not touching) loses the frames
        // the run took and keeps its last frame.
        {"right edge", 2, 15, "0-9 10-23 24-38t 39-53 54-59"},
        // The run shrunk to the least it may: one frame per segment and one more.
        {"right edge inward", 2, -90, "0-9 10-11 12-12t 13-13 50-59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("Run", "0-9 10-19 20-29t 30-39 50-59");
        select(0, {1, 2, 3});
        choices.scaleRun = true;
        dragBy(bar(0, c.kind == 1 ? 1 : 3), c.kind, c.frames);
        EXPECT_EQ(layout(0), c.layout);
        timeline.reset();
        manager.setTimeline(nullptr);
        deleteSceneMember(getSceneTrack(0));
    }
}

TEST_F(SegmentDragTest, AScaleAskedForIsReportedWithoutChangingAndAGivenOneApplied) {
    addRow("Run", "0-9 10-19 20-29t 30-39 50-59");
    select(0, {1, 2, 3});
    press(bar(0, 3), 2);
    Args ask;
    ask.offset = 15;
    int value = Args::kNoValue;
    ask.value = &value;
    EXPECT_EQ(drags.moveSegmentEnd(bar(0, 3), 30, 39, ask, true), 0);
    EXPECT_EQ(value, 150000);
    EXPECT_EQ(layout(0), "0-9 10-19 20-29t 30-39 50-59");
    // A scale handed over is applied, but never beyond what this row allows (here 49/30 of
    // the 2 asked): the pose after keeps a frame.
    value = 200000;
    EXPECT_EQ(drags.moveSegmentEnd(bar(0, 3), 30, 39, ask, true), 0);
    EXPECT_EQ(layout(0), "0-9 10-24 25-41t 42-57 58-59");
    value = 150000;
    EXPECT_EQ(drags.moveSegmentEnd(bar(0, 3), 30, 39, ask, true), 0);
    EXPECT_EQ(layout(0), "0-9 10-23 24-38t 39-53 54-59");
}

// ------------------------------------------------------------------------ moving a run

TEST_F(SegmentDragTest, MovingARunIsBoundedByItsNeighboursUnlessItJumpsIntoFreeSpace) {
    struct Case {
        const char* what;
        int frames;
        bool link;
        const char* layout;
    };
    // The run is bars 1 and 2 of "0-9 10-19 20-29t 40-49 70-79".
    const Case cases[] = {
        {"bounded by the pose after", 15, false, "0-9 20-29 30-39t 40-49 70-79"},
        {"bounded by the pose before", -5, false, "0-9 10-19 20-29t 40-49 70-79"},
        {"linked pose before squeezed to one frame", -15, true, "0-0 1-10 11-20t 40-49 70-79"},
        {"linked pose before follows a move away", 5, true, "0-14 15-24 25-34t 40-49 70-79"},
        {"jump over the pose after into the gap", 40, false, "0-9 40-49 50-59 60-69t 70-79"},
        {"no jump into an occupied range", 60, false, "0-9 20-29 30-39t 40-49 70-79"},
        // The transition left last at the drop goes between the first two poses.
        {"jump past the row's last segment", 90, false, "0-9 9-39t 40-49 70-79 100-109"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("Move", "0-9 10-19 20-29t 40-49 70-79");
        select(0, {1, 2});
        choices.link = c.link;
        dragBy(bar(0, 1), 3, c.frames);
        EXPECT_EQ(layout(0), c.layout);
        timeline.reset();
        manager.setTimeline(nullptr);
        deleteSceneMember(getSceneTrack(0));
    }
}

TEST_F(SegmentDragTest, ARunStaysInsideTheScene) {
    addRow("A", "5-9 10-14t 40-49");
    getSceneAnimGlobals()->setFrameStart(2);
    getSceneAnimGlobals()->setFrameEnd(60);
    select(0, {0, 1});
    dragBy(bar(0, 0), 3, -90);
    EXPECT_EQ(layout(0), "0-4 5-9t 40-49");
    manager.setFrameClamp(true);
    dragBy(bar(0, 0), 3, -90);
    EXPECT_EQ(layout(0), "2-6 7-11t 40-49");
    // The last pose against the scene's end.
    bar(0, 0)->setSelected(false);
    bar(0, 1)->setSelected(false);
    select(0, {2});
    dragBy(bar(0, 2), 3, 90);
    EXPECT_EQ(layout(0), "2-6 7-11t 50-59");
}

TEST_F(SegmentDragTest, FreeMoveMarksAnOverlapInsteadOfStopping) {
    addRow("A", "0-9 10-19 30-39");
    select(0, {1});
    press(bar(0, 1), 3);
    bar(0, 1)->drag().freeMove = true;
    moveBy(bar(0, 1), 15);
    EXPECT_EQ(layout(0), "0-9 25-34 30-39");
    EXPECT_TRUE(bar(0, 1)->drag().overlap);
    moveBy(bar(0, 1), 5);
    EXPECT_EQ(layout(0), "0-9 15-24 30-39");
    EXPECT_FALSE(bar(0, 1)->drag().overlap);
}

TEST_F(SegmentDragTest, RowsOfAMultiRowDragMoveByTheOffsetEveryRowAllows) {
    // Each row's selected pose may go 3 and 1 frames left before its neighbour.
    addRow("A", "0-6 10-19 30-39");
    addRow("B", "0-8 10-19 30-39");
    addRow("C", "0-4 10-19");  // not selected: stays
    select(0, {1});
    select(1, {1});
    dragBy(bar(0, 1), 3, -10, true);
    EXPECT_EQ(layout(0), "0-6 9-18 30-39");
    EXPECT_EQ(layout(1), "0-8 9-18 30-39");
    EXPECT_EQ(layout(2), "0-4 10-19");
    // To the right the one nearer its neighbour decides too.
    addRow("D", "10-19 25-29");
    select(3, {0});
    dragBy(bar(0, 1), 3, 10, true);
    EXPECT_EQ(layout(0), "0-6 14-23 30-39");
    EXPECT_EQ(layout(1), "0-8 14-23 30-39");
    EXPECT_EQ(layout(3), "15-24 25-29");
}

TEST_F(SegmentDragTest, ScalingSeveralRowsTakesTheLeastScale) {
    addRow("A", "10-19 20-29 60-69");
    addRow("B", "10-19 20-29 32-35");
    select(0, {0, 1});
    select(1, {0, 1});
    choices.scaleRun = true;
    // A could take its run to frame 39 (scale 1.5), B only to 34, one frame before the last of
    // the pose after it (scale 1.25): B's scale holds for both.
    dragBy(bar(0, 1), 2, 10, true);
    EXPECT_EQ(layout(0), "10-21 22-33 60-69");
    EXPECT_EQ(layout(1), "10-21 22-33 34-35");
}

// ------------------------------------------------------------------------ frame rate

TEST_F(SegmentDragTest, ScalingTimesForANewFrameRateRoundsEachEnd) {
    addRow("A", "0-29 30-59t 60-60 61-60t");
    EXPECT_EQ(manager.scaleSegmentTimes(25.0 / 30.0), 0);
    EXPECT_EQ(layout(0), "0-24 25-49t 50-50 51-50t");
    // Up again: an empty transition stays empty rather than turning negative.
    EXPECT_EQ(manager.scaleSegmentTimes(2.0), 0);
    EXPECT_EQ(layout(0), "0-48 50-98t 100-100 102-101t");
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(manager.scaleSegmentTimes(bad), 0);
        EXPECT_EQ(layout(0), "0-48 50-98t 100-100 102-101t");
    }
}

// ------------------------------------------------------------------------ copies

TEST_F(SegmentDragTest, CommittingACopyLeavesTheCopyWhereTheSegmentWas) {
    for (bool keepDescription : {true, false}) {
        SCOPED_TRACE(keepDescription);
        addRow("A", "0-9 10-19t 20-29");
        auto* dragged = static_cast<AnimPose*>(segmentAt(2));
        dragged->setDescription("Finale");
        dragged->getPoseSettings().spread = 12.0;
        OrvikTrackSegmentControl* b = bar(0, 2);
        b->resetDragRange();
        b->drag().shownFirst = 40;
        b->drag().shownLast = 49;
        EXPECT_EQ(drags.commitSegmentCopy(row(0), b, keepDescription), 0);
        EXPECT_EQ(layout(0), "0-9 10-19t 20-29 40-49");
        EXPECT_EQ(b->getSegment(), dragged);
        auto* copy = static_cast<AnimPose*>(segmentAt(2));
        EXPECT_NE(copy, dragged);
        EXPECT_EQ(copy->getPoseSettings().spread, 12.0);
        EXPECT_STREQ(copy->getDescription(), keepDescription ? "Finale" : "");
        timeline.reset();
        manager.setTimeline(nullptr);
        deleteSceneMember(getSceneTrack(0));
    }
}

TEST_F(SegmentDragTest, ADragWithTheCopyFlagMovesTheBarAndLeavesACopyAtItsEnd) {
    addRow("A", "0-9 10-19t 20-29");
    select(0, {2});
    press(bar(0, 2), 3);
    bar(0, 2)->drag().copy = true;
    AnimTrackSegment* dragged = segmentAt(2);
    moveBy(bar(0, 2), 25);
    // Only the bar moved while the drag goes on.
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
    EXPECT_EQ(bar(0, 2)->drag().shownFirst, 45);
    release(bar(0, 2));
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29 45-54");
    EXPECT_EQ(segmentAt(3), dragged);
    // One copy only, and the bar let go of its copy flag.
    EXPECT_FALSE(bar(0, 3)->drag().copy);
}

// ------------------------------------------------------------------------ the end of a drag

TEST_F(SegmentDragTest, TheEndOfADragReevaluatesTheSceneOnlyAfterAChange) {
    AnimTrack* t = addRow("A", "0-9");
    DAGNode* node = t->getTrackNode();
    const PtrArray<DAGNode*> nodes = nodeList({node});
    // Pose at x 1, transition, pose at x 11.
    node->getTransform().setTranslate({1.0, 0.0, 0.0});
    t->getSegment(0)->setObjectElements(nodes);
    addSegment(*t, 10, 19, true)->setObjectElements(nodes);
    node->getTransform().setTranslate({11.0, 0.0, 0.0});
    addSegment(*t, 20, 29)->setObjectElements(nodes);
    t->updateSegments(-1);
    row(0)->rebuildSegmentControls();
    manager.goToTime(12.0, true, false, true);
    const double midway = node->getTransform().getTranslate()[0];
    EXPECT_GT(midway, 1.0);
    EXPECT_LT(midway, 11.0);

    // A drag that changes nothing evaluates nothing and recomputes no track; its bars were let
    // go, which is told once.
    node->getTransform().setTranslate({-5.0, 0.0, 0.0});
    changes.discardPending();
    dragBy(bar(0, 1), 2, 0);
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
    EXPECT_EQ(node->getTransform().getTranslate()[0], -5.0);
    EXPECT_EQ(announced(ChangeKind::tracks), 1);
    EXPECT_EQ(announced(ChangeKind::tracks, t), 0);

    // The last pose starts at 15 now: at the current frame the shorter transition is further
    // along, and frame 15 shows the pose.
    changes.discardPending();
    choices.link = true;
    dragBy(bar(0, 1), 2, -5);
    EXPECT_EQ(layout(0), "0-9 10-14t 15-29");
    EXPECT_GT(node->getTransform().getTranslate()[0], midway);
    EXPECT_LT(node->getTransform().getTranslate()[0], 11.0);
    EXPECT_EQ(announced(ChangeKind::tracks, t), 1);  // recomputed
    manager.goToTime(15.0, true, false, true);
    EXPECT_EQ(node->getTransform().getTranslate()[0], 11.0);
}

TEST_F(SegmentDragTest, AMultiRowDropRelocatesAnEndTransitionAndSortsTheRows) {
    addRow("A", "0-9 10-19 20-29t");
    addRow("B", "0-9 30-39");
    // The trailing transition of A goes between its two poses when the drop ends.
    select(0, {2});
    select(1, {1});
    dragBy(bar(0, 2), 3, 0, true);
    EXPECT_EQ(layout(0), "0-9 9-9t 10-19");
    EXPECT_EQ(layout(1), "0-9 30-39");
}

}  // namespace timeline_segment_drags_test
