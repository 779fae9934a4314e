// Dragging segments on the timeline in frames, headless, through the timeline's controller on
// real tracks and the track manager, the rows read back through the timeline's model: snapping,
// the edges of one segment against their neighbours, the time marker and the scene's ends,
// scaling a selected run by either edge, moving a run (bounded, linked, jumping into free space),
// rows of a multi-row drag moving by the one offset they all allow, the frame-rate rescale, the
// Animation Controls' frame setters, copies left behind, and the end of a drag re-evaluating the
// scene only when something changed. The pointer's pixels are the panel's
// (tests/app/timeline/timeline_pixels_test.cpp).

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_member.h"
#include "managers/timeline_controller.h"
#include "managers/timeline_drag_rules.h"
#include "managers/timeline_model.h"
#include "tests/animation/track_fixture.h"

namespace timeline_controller_drags_test {

using Target = TimelineController::DragTarget;

class ControllerDragTest : public TrackSceneTest {
  protected:
    ControllerDragTest() : previewService_(preview) { preview.scene = &scene; }
    ~ControllerDragTest() override { model.bindScene(nullptr); }

    // A track per layout text ("0-9 10-19t 20-29": frames, t for a transition), its row shown.
    AnimTrack* addRow(const char* name, const std::string& layout) {
        AnimTrack* t = trackWithNode(name, {});
        size_t at = 0;
        while (at < layout.size()) {
            size_t end = layout.find(' ', at);
            if (end == std::string::npos) end = layout.size();
            const std::string item = layout.substr(at, end - at);
            const size_t dash = item.find('-', 1);
            addSegment(*t, std::stoi(item.substr(0, dash)), std::stoi(item.substr(dash + 1)),
                       item.back() == 't');
            at = end + 1;
        }
        model.bindScene(&scene);
        return t;
    }
    // The rows' tracks deleted, for the next case of a table.
    void clearRows() {
        while (getSceneTrackCount() > 0)
            deleteSceneMember(getSceneTrack(0));
        model.rebuild();
    }
    // The row as the model shows it: "0-9 10-19t".
    std::string layout(int r) {
        model.rebuild();
        std::string out;
        for (int i = 0; i < model.segmentCount(r); ++i) {
            const TimelineSegment s = model.segmentAt(r, i);
            if (!out.empty()) out += ' ';
            out += std::to_string(s.first) + "-" + std::to_string(s.last);
            if (s.transition) out += 't';
        }
        return out;
    }
    void select(int r, std::initializer_list<int> indices) {
        for (int i : indices)
            model.setSelected(r, i, true);
    }
    // A whole drag of one step.
    int dragBy(Target target, int r, int index, int frames) {
        return controller.drag(target, r, index, frames, vqChangePhase::single, choices);
    }
    AnimTrackSegment* segmentAt(int r, int i) { return model.segmentAt(r, i).segment; }

    TrackServices preview;
    ScopedService<AnimationServices> previewService_;
    OrvikTrackManager manager;
    TimelineModel model;
    TimelineController controller{model, manager};
    // The marker catches an edge on the frame under the pointer and the one before.
    TimelineDragChoices choices{.markerBefore = -1, .markerAfter = 0};
};

// ------------------------------------------------------------------------ snapping

TEST_F(ControllerDragTest, SnapFramesListTheRowsEdgesAndSnapWithinTheTolerance) {
    addRow("A", "10-19 20-29t 30-39");
    addRow("B", "5-14 15-24t");
    AnimGlobals* g = getSceneAnimGlobals();
    g->setFrameEnd(90);
    g->setWorkFrameStart(2);
    g->setWorkFrameEnd(80);

    EXPECT_EQ(timelineSnapFrames(model, 7, true, false, nullptr),
              (std::vector<int>{7, 0, 90, 10, 20, 30, 40, 5, 15, 25}));
    // Without the frame the work area; the selected segments (and the ones after them) and the
    // excluded one give nothing.
    select(0, {1});
    const std::vector<int> frames = timelineSnapFrames(model, 7, false, true, segmentAt(1, 0));
    EXPECT_EQ(frames, (std::vector<int>{2, 80, 0, 90, 10, 40, 15, 25}));

    TimelineDragScene snapping;
    snapping.snapFrames = frames;
    struct Case {
        int frame, tolerance, snapped;
    };
    // The nearest value closer than the tolerance; a tie keeps the first; the tolerance itself
    // is not close enough; no tolerance snaps nothing.
    for (const Case c : {Case{12, 6, 10}, Case{16, 6, 15}, Case{21, 6, 25}, Case{45, 6, 40},
                         Case{46, 6, 46}, Case{-3, 6, 0}, Case{84, 6, 80}, Case{10, 6, 10},
                         Case{11, 0, 11}}) {
        EXPECT_EQ(snapping.snapFrame(c.frame, c.tolerance), c.snapped) << c.frame;
    }
}

TEST_F(ControllerDragTest, ADraggedEdgeSnapsToAnotherRowsEnd) {
    addRow("A", "10-19 20-29t 30-39 50-59");
    addRow("B", "0-46");
    choices.snapTolerance = 6;
    for (bool snap : {false, true}) {
        SCOPED_TRACE(snap);
        choices.snap = snap;
        // The right edge let go at frame 45, two frames before B's end.
        dragBy(Target::end, 0, 2, 5);
        EXPECT_EQ(layout(0), snap ? "10-19 20-29t 30-46 50-59" : "10-19 20-29t 30-44 50-59");
        dragBy(Target::end, 0, 2, 0);  // a drag that lets go where it began changes nothing
        EXPECT_EQ(layout(0), snap ? "10-19 20-29t 30-46 50-59" : "10-19 20-29t 30-44 50-59");
        segmentAt(0, 2)->setDuration(10);
    }
}

// ------------------------------------------------------------------------ one segment's edges

TEST_F(ControllerDragTest, EdgeDragsStopAtNeighboursTheMarkerAndTheSceneEnds) {
    struct Case {
        const char* what;
        int index;  // of the row "10-19 20-29t 30-39 50-59"
        Target edge;
        int frames;
        bool link;
        bool clamp;
        int current;  // the current frame (the time marker)
        const char* layout;
        int applied;
        // The frames around the one under the pointer that the marker catches: the pointer on
        // a frame's left edge (before its middle), or past its middle.
        int markerBefore = -1;
        int markerAfter = 0;
    };
    const Target start = Target::start, end = Target::end;
    const Case cases[] = {
        {"transition shrinks to nothing, not less", 1, end, -20, false, false, 0,
         "10-19 20-19t 30-39 50-59", -10},
        {"pose keeps one frame", 2, start, 40, false, false, 0, "10-19 20-29t 39-39 50-59", 9},
        {"unlinked neighbour stops the edge", 1, start, -5, false, false, 0,
         "10-19 20-29t 30-39 50-59", 0},
        {"linked neighbour follows", 1, start, -5, true, false, 0, "10-14 15-29t 30-39 50-59",
         -5},
        {"linked pose keeps one frame", 1, start, -90, true, false, 0,
         "10-10 11-29t 30-39 50-59", -9},
        {"linked transition may empty", 0, end, 30, true, false, 0, "10-29 30-29t 30-39 50-59",
         10},
        {"gap is taken up to the next segment", 2, end, 50, false, false, 0,
         "10-19 20-29t 30-49 50-59", 10},
        {"before the scene's start", 0, start, -90, false, false, 0, "0-19 20-29t 30-39 50-59",
         -10},
        {"past the scene's end with the clamp", 3, end, 900, false, true, 0,
         "10-19 20-29t 30-39 50-69", 10},
        {"past the end without the clamp", 3, end, 90, false, false, 0,
         "10-19 20-29t 30-39 50-149", 90},
        {"right edge lands on the marker", 1, end, -7, false, false, 23,
         "10-19 20-23t 30-39 50-59", -6},
        {"right edge away from the marker", 1, end, -7, false, false, 40,
         "10-19 20-22t 30-39 50-59", -7},
        {"left edge lands on the marker", 3, start, -7, false, false, 44,
         "10-19 20-29t 30-39 44-59", -6, 0, 1},
        {"left edge out of the marker's reach", 3, start, -7, false, false, 42,
         "10-19 20-29t 30-39 43-59", -7, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("Edges", "10-19 20-29t 30-39 50-59");
        getSceneAnimGlobals()->setFrameEnd(70);
        getSceneAnimGlobals()->setCurrFrame(c.current);
        manager.setFrameClamp(c.clamp);
        choices.linkPrevious = choices.linkNext = c.link;
        choices.markerBefore = c.markerBefore;
        choices.markerAfter = c.markerAfter;
        EXPECT_EQ(dragBy(c.edge, 0, c.index, c.frames), c.applied);
        EXPECT_EQ(layout(0), c.layout);
        clearRows();
    }
}

TEST_F(ControllerDragTest, TheFrameSettersTakeAnExplicitFrameAndPushTheNeighbours) {
    addRow("A", "10-19 20-29t 30-39");
    // The start set into the pose before: pushed back, keeping one frame.
    EXPECT_EQ(controller.setSegmentStart(0, 1, 5), 11);
    EXPECT_EQ(layout(0), "10-10 11-29t 30-39");
    // The end set past the start of the pose after: it is pushed.
    EXPECT_EQ(controller.setSegmentEnd(0, 1, 33), 33);
    EXPECT_EQ(layout(0), "10-10 11-33t 34-39");
    // No such segment changes nothing.
    EXPECT_EQ(controller.setSegmentStart(0, 3, 5), -1);
    EXPECT_EQ(controller.setSegmentEnd(1, 0, 5), -1);
    EXPECT_EQ(layout(0), "10-10 11-33t 34-39");
}

TEST_F(ControllerDragTest, AnEmptyTransitionOpensAgainAndDragsOfNoSegmentChangeNothing) {
    addRow("A", "10-19 20-19t 20-29");
    choices.linkPrevious = choices.linkNext = true;
    dragBy(Target::end, 0, 1, 5);
    EXPECT_EQ(layout(0), "10-19 20-24t 25-29");
    // Back to nothing, then no further.
    dragBy(Target::end, 0, 1, -20);
    EXPECT_EQ(layout(0), "10-19 20-19t 20-29");

    for (Target t : {Target::start, Target::end, Target::selectedRun}) {
        EXPECT_EQ(dragBy(t, 0, 3, 5), 0);
        EXPECT_EQ(dragBy(t, 2, 0, 5), 0);
        EXPECT_FALSE(controller.isDragging());
    }
    EXPECT_EQ(layout(0), "10-19 20-19t 20-29");
}

// ------------------------------------------------------------------------ scaling a run

TEST_F(ControllerDragTest, ScalingARunKeepsItsSegmentsTouchingAndMovesTheNeighbours) {
    struct Case {
        const char* what;
        Target edge;
        int frames;
        const char* layout;
    };
    const Case cases[] = {
        // Left edge to frame 0, raised to the pose before + 1: scale 39/30.
        {"left edge", Target::start, -10, "0-0 1-13 14-26t 27-39 50-59"},
        // Right edge to frame 54: scale 45/30; the pose after (not touching) loses the frames
        // the run took and keeps its last frame.
        {"right edge", Target::end, 15, "0-9 10-23 24-38t 39-53 54-59"},
        // The run shrunk to the least it may: one frame per segment and one more.
        {"right edge inward", Target::end, -90, "0-9 10-11 12-12t 13-13 50-59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("Run", "0-9 10-19 20-29t 30-39 50-59");
        select(0, {1, 2, 3});
        choices.scaleRun = true;
        dragBy(c.edge, 0, c.edge == Target::start ? 1 : 3, c.frames);
        EXPECT_EQ(layout(0), c.layout);
        clearRows();
    }
}

TEST_F(ControllerDragTest, AScaleAskedForIsReportedWithoutChangingAndAGivenOneApplied) {
    AnimTrack* t = addRow("Run", "0-9 10-19 20-29t 30-39 50-59");
    select(0, {1, 2, 3});
    TimelineRowDrag row(*t);
    const TimelineDragScene frames;
    choices.scaleRun = true;
    int value = TimelineRowDrag::kNoValue;
    EXPECT_EQ(row.moveEnd(3, 15, choices, frames, &value), 0);
    EXPECT_EQ(value, 150000);
    EXPECT_EQ(layout(0), "0-9 10-19 20-29t 30-39 50-59");
    // A scale handed over is applied, but never beyond what this row allows (here 49/30 of
    // the 2 asked): the pose after keeps a frame.
    value = 200000;
    row.moveEnd(3, 15, choices, frames, &value);
    EXPECT_EQ(layout(0), "0-9 10-24 25-41t 42-57 58-59");
    // Each step starts from the frames the drag began with.
    row.restore();
    value = 150000;
    row.moveEnd(3, 15, choices, frames, &value);
    EXPECT_EQ(layout(0), "0-9 10-23 24-38t 39-53 54-59");
}

// ------------------------------------------------------------------------ moving a run

TEST_F(ControllerDragTest, MovingARunIsBoundedByItsNeighboursUnlessItJumpsIntoFreeSpace) {
    struct Case {
        const char* what;
        int frames;
        bool link;
        const char* layout;
    };
    // The run is segments 1 and 2 of "0-9 10-19 20-29t 40-49 70-79".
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
        choices.linkPrevious = choices.linkNext = c.link;
        dragBy(Target::selectedRun, 0, 1, c.frames);
        EXPECT_EQ(layout(0), c.layout);
        clearRows();
    }
}

TEST_F(ControllerDragTest, ARunStaysInsideTheScene) {
    addRow("A", "5-9 10-14t 40-49");
    getSceneAnimGlobals()->setFrameStart(2);
    getSceneAnimGlobals()->setFrameEnd(60);
    select(0, {0, 1});
    manager.setFrameClamp(false);
    EXPECT_EQ(dragBy(Target::selectedRun, 0, 0, -90), -5);
    EXPECT_EQ(layout(0), "0-4 5-9t 40-49");
    manager.setFrameClamp(true);
    EXPECT_EQ(dragBy(Target::selectedRun, 0, 0, -90), 2);
    EXPECT_EQ(layout(0), "2-6 7-11t 40-49");
    // The last pose against the scene's end.
    model.clearSelection();
    select(0, {2});
    EXPECT_EQ(dragBy(Target::selectedRun, 0, 2, 90), 10);
    EXPECT_EQ(layout(0), "2-6 7-11t 50-59");
}

TEST_F(ControllerDragTest, AFreeMoveMarksAnOverlapInsteadOfStopping) {
    addRow("A", "0-9 10-19 30-39");
    select(0, {1});
    choices.freeMove = true;
    controller.drag(Target::selectedRun, 0, 1, 15, vqChangePhase::begins, choices);
    EXPECT_EQ(layout(0), "0-9 25-34 30-39");
    EXPECT_TRUE(controller.dragOverlaps());
    controller.drag(Target::selectedRun, 0, 1, 5, vqChangePhase::continues, choices);
    EXPECT_EQ(layout(0), "0-9 15-24 30-39");
    EXPECT_FALSE(controller.dragOverlaps());
    controller.drag(Target::selectedRun, 0, 1, 5, vqChangePhase::ends, choices);
    EXPECT_EQ(layout(0), "0-9 15-24 30-39");
}

TEST_F(ControllerDragTest, RowsOfAMultiRowDragMoveByTheOffsetEveryRowAllows) {
    // Each row's selected pose may go 3 and 1 frames left before its neighbour.
    addRow("A", "0-6 10-19 30-39");
    addRow("B", "0-8 10-19 30-39");
    addRow("C", "0-4 10-19");  // not selected: stays
    select(0, {1});
    select(1, {1});
    EXPECT_EQ(dragBy(Target::selectedRun, 0, 1, -10), -1);
    EXPECT_EQ(layout(0), "0-6 9-18 30-39");
    EXPECT_EQ(layout(1), "0-8 9-18 30-39");
    EXPECT_EQ(layout(2), "0-4 10-19");
    // To the right the one nearer its neighbour decides too.
    addRow("D", "10-19 25-29");
    select(3, {0});
    EXPECT_EQ(dragBy(Target::selectedRun, 0, 1, 10), 5);
    EXPECT_EQ(layout(0), "0-6 14-23 30-39");
    EXPECT_EQ(layout(1), "0-8 14-23 30-39");
    EXPECT_EQ(layout(3), "15-24 25-29");
    // An unselected segment dragged goes alone.
    EXPECT_EQ(dragBy(Target::selectedRun, 2, 0, 3), 3);
    EXPECT_EQ(layout(2), "3-7 10-19");
    EXPECT_EQ(layout(0), "0-6 14-23 30-39");
}

TEST_F(ControllerDragTest, ScalingSeveralRowsTakesTheLeastScaleAndALoneEdgeGoesItsOwnWay) {
    addRow("A", "10-19 20-29 60-69");
    addRow("B", "10-19 20-29 32-35");
    select(0, {0, 1});
    select(1, {0, 1});
    choices.multiRow = true;
    choices.scaleRun = true;
    // A could take its run to frame 39 (scale 1.5), B only to 34, one frame before the last of
    // the pose after it (scale 1.25): B's scale holds for both.
    dragBy(Target::end, 0, 1, 10);
    EXPECT_EQ(layout(0), "10-21 22-33 60-69");
    EXPECT_EQ(layout(1), "10-21 22-33 34-35");
    // Without scaling each row's first selected segment takes the edge as far as it may.
    choices.scaleRun = false;
    dragBy(Target::start, 0, 0, -20);
    EXPECT_EQ(layout(0), "0-21 22-33 60-69");
    EXPECT_EQ(layout(1), "0-21 22-33 34-35");
}

// ------------------------------------------------------------------------ frame rate

TEST_F(ControllerDragTest, ScalingTimesForANewFrameRateRoundsEachEnd) {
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

TEST_F(ControllerDragTest, ACopyingMoveLeavesACopyWhereTheSegmentWas) {
    struct Case {
        const char* what;
        int frames;
        const char* layout;
        int copyAt;  // -1: no copy
    };
    const Case cases[] = {
        {"into free frames", 25, "0-9 10-19t 20-29 45-54", 2},
        // Moved onto part of its own frames: no room for the copy.
        {"onto its own frames", 4, "0-9 10-19t 24-33", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("A", "0-9 10-19t 20-29");
        auto* dragged = static_cast<AnimPose*>(segmentAt(0, 2));
        dragged->setDescription("Finale");
        dragged->getPoseSettings().spread = 12.0;
        select(0, {2});
        choices.copy = true;
        controller.drag(Target::selectedRun, 0, 2, c.frames, vqChangePhase::begins, choices);
        // The segment moves while the drag goes on; the copy comes at the drop.
        controller.drag(Target::selectedRun, 0, 2, c.frames, vqChangePhase::ends, choices);
        EXPECT_EQ(layout(0), c.layout);
        const int draggedAt = c.copyAt < 0 ? 2 : 3;
        EXPECT_EQ(segmentAt(0, draggedAt), dragged);
        if (c.copyAt >= 0) {
            auto* copy = static_cast<AnimPose*>(segmentAt(0, c.copyAt));
            ASSERT_NE(copy, dragged);
            EXPECT_EQ(copy->getPoseSettings().spread, 12.0);
            EXPECT_STREQ(copy->getDescription(), "Finale");
            EXPECT_FALSE(copy->isSelected());
        }
        clearRows();
    }
}

// ------------------------------------------------------------------------ the end of a drag

TEST_F(ControllerDragTest, TheEndOfADragReevaluatesTheSceneOnlyAfterAChange) {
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
    manager.goToTime(12.0, true, false, true);
    const double midway = node->getTransform().getTranslate()[0];
    EXPECT_GT(midway, 1.0);
    EXPECT_LT(midway, 11.0);

    // A drag that changes nothing evaluates nothing and tells of no track.
    node->getTransform().setTranslate({-5.0, 0.0, 0.0});
    changes.discardPending();
    dragBy(Target::end, 0, 1, 0);
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
    EXPECT_EQ(node->getTransform().getTranslate()[0], -5.0);
    EXPECT_EQ(announced(ChangeKind::tracks, t), 0);

    // The last pose starts at 15 now: at the current frame the shorter transition is further
    // along, and frame 15 shows the pose.
    choices.linkNext = true;
    dragBy(Target::end, 0, 1, -5);
    EXPECT_EQ(layout(0), "0-9 10-14t 15-29");
    EXPECT_GT(node->getTransform().getTranslate()[0], midway);
    EXPECT_LT(node->getTransform().getTranslate()[0], 11.0);
    EXPECT_GE(announced(ChangeKind::tracks, t), 1);
    manager.goToTime(15.0, true, false, true);
    EXPECT_EQ(node->getTransform().getTranslate()[0], 11.0);
}

TEST_F(ControllerDragTest, AMoveDropRelocatesAnEndTransitionAndSortsTheRows) {
    addRow("A", "0-9 10-19 20-29t");
    addRow("B", "0-9 30-39");
    // The trailing transition of A goes between its two poses when the drop ends.
    select(0, {2});
    select(1, {1});
    dragBy(Target::selectedRun, 0, 2, 0);
    EXPECT_EQ(layout(0), "0-9 9-9t 10-19");
    EXPECT_EQ(layout(1), "0-9 30-39");
}

}  // namespace timeline_controller_drags_test
