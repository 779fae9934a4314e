// The timeline's model and controller in frames, headless: rows taken from the document's tracks
// and taken again when the scene announces changed tracks or a new scene; selections, drags,
// added and deleted segments changing the real tracks, each undone in one step by the document's
// history.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "core/change_notices.h"
#include "core/scene_x.h"
#include "document/undo_snapshots.h"
#include "managers/timeline_controller.h"
#include "managers/timeline_model.h"
#include "tests/managers/manager_fixture.h"

namespace timeline_model_test {

using Target = TimelineController::DragTarget;

class TimelineModelTest : public manager_fixture::ManagerTest {
  protected:
    TimelineModelTest() {
        registerAnimTrackClass();
        setSceneUndoDepth(scene(), 20);
        scene().attachAnnouncer(&changes);
        // Row 0: p0-9 t10-19 p20-29; row 1: p0-9 and p40-49 with a gap between.
        a = addPrimitive("a");
        b = addPrimitive("b");
        trackA = posedTrack("A", a, {{0, 9, false}, {10, 19, true}, {20, 29, false}});
        trackB = posedTrack("B", b, {{0, 9, false}, {40, 49, false}});
        model.bindScene(&scene());
        changes.discardPending();
    }
    ~TimelineModelTest() override {
        model.bindScene(nullptr);
        scene().attachAnnouncer(nullptr);
    }

    struct Range {
        int first;
        int last;
        bool transition;
    };
    AnimTrack* posedTrack(const char* name, DAGNode* node, std::initializer_list<Range> ranges) {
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

    // The row as the model shows it: "p0-9 t10-19 p20-29", a selected segment in capitals.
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
    int notices(ChangeKind kind) const {
        int n = 0;
        for (const ChangeNotice& notice : changes.pending())
            n += notice.kind == kind ? 1 : 0;
        return n;
    }

    ChangeAnnouncer changes;
    ObjectP* a = nullptr;
    ObjectP* b = nullptr;
    AnimTrack* trackA = nullptr;
    AnimTrack* trackB = nullptr;
    TimelineModel model;
    TimelineController controller{model, trackManager};
};

// ------------------------------------------------------------------------ rows

// Following the document's announcer, the model is bound to each scene it says replaced the
// last, and a close (no scene) does not leave it deaf to the next document.
TEST_F(TimelineModelTest, AFollowingModelTakesUpTheNextDocumentAfterAClose) {
    model.followAnnouncer(&changes);
    changes.announce(ChangeKind::sceneReplaced, nullptr, nullptr);
    changes.deliver();
    EXPECT_EQ(model.scene(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // A document opened and replaced within one turn: the first is deleted by the delivery, so
    // only the last one named may be looked at.
    auto gone = std::make_unique<SceneX>();
    changes.announce(ChangeKind::sceneReplaced, nullptr, gone.get());
    gone.reset();
    changes.announce(ChangeKind::sceneReplaced, nullptr, &scene());
    changes.deliver();
    EXPECT_EQ(model.scene(), &scene());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(layout(0), "p0-9 t10-19 p20-29");
    model.followAnnouncer(nullptr);
}

TEST_F(TimelineModelTest, RowsFollowTheScenesTracksAsTheSceneAnnouncesThem) {
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.trackOfRow(1), trackB);
    EXPECT_EQ(model.rowOfTrack(trackA), 0);
    EXPECT_EQ(layout(0), "p0-9 t10-19 p20-29");
    EXPECT_EQ(layout(1), "p0-9 p40-49");
    EXPECT_EQ(model.trackOfRow(2), nullptr);
    EXPECT_EQ(model.segmentAt(5, 0), TimelineSegment{});

    // A track made without a word keeps the rows as they were; its announcement brings it in.
    AnimTrack* trackC = posedTrack("C", addPrimitive("c"), {{5, 9, false}});
    EXPECT_EQ(model.rowCount(), 2);
    scene().announce(ChangeKind::tracks, trackC);
    changes.deliver();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(layout(2), "p5-9");

    // Another announcement (a selection) rebuilds nothing: a track gone unannounced stays a row.
    scene().removeMember(trackC, kMemberTypeTrack);
    scene().announce(ChangeKind::selection);
    changes.deliver();
    EXPECT_EQ(model.rowCount(), 3);
    scene().announce(ChangeKind::memberRemoved, trackC);
    changes.deliver();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowOfTrack(trackC), -1);
    delete trackC;
}

TEST_F(TimelineModelTest, ANewSceneIsBoundWhenTheDocumentSaysSoAndTheOldOneIsLeft) {
    std::unique_ptr<SceneX> other(buildDefaultScene("Other", nullptr));
    other->attachAnnouncer(&changes);
    changes.announce(ChangeKind::sceneReplaced, nullptr, other.get());
    changes.deliver();
    EXPECT_EQ(model.scene(), other.get());
    EXPECT_EQ(model.rowCount(), 0);  // a new document has no tracks
    // Unbound, the model hears nothing and shows nothing.
    model.bindScene(nullptr);
    EXPECT_FALSE(changes.isSubscribed(model));
    EXPECT_EQ(model.rowCount(), 0);
    other->attachAnnouncer(nullptr);
}

// ------------------------------------------------------------------------ selection

TEST_F(TimelineModelTest, ClicksSelectOneSegmentOrExtendTheRowsRunAndAreAnnouncedOnce) {
    struct Click {
        int row;
        int index;
        bool extend;
        const char* row0;
        const char* row1;
    };
    const Click clicks[] = {
        {0, 1, false, "p0-9 T10-19 p20-29", "p0-9 p40-49"},
        {0, 2, true, "p0-9 T10-19 P20-29", "p0-9 p40-49"},
        // Extending before the first selected: the run reaches back from the last.
        {0, 0, true, "P0-9 T10-19 P20-29", "p0-9 p40-49"},
        // A plain click elsewhere clears every row.
        {1, 1, false, "p0-9 t10-19 p20-29", "p0-9 P40-49"},
        // Extending in a row without a selection selects the one segment alone.
        {0, 2, true, "p0-9 t10-19 P20-29", "p0-9 P40-49"},
    };
    // The segments marked current, as "row:index".
    const auto current = [&] {
        std::string out;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int i = 0; i < model.segmentCount(r); ++i)
                if (model.segmentAt(r, i).segment->isCurrent())
                    out += (out.empty() ? "" : " ") + std::to_string(r) + ":" + std::to_string(i);
        return out;
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.index));
        changes.discardPending();
        EXPECT_TRUE(controller.selectSegment(c.row, c.index, c.extend));
        EXPECT_EQ(layout(0), c.row0);
        EXPECT_EQ(layout(1), c.row1);
        // The last bar clicked is the one the Animation Controls edit.
        EXPECT_EQ(current(), std::to_string(c.row) + ":" + std::to_string(c.index));
        ASSERT_EQ(changes.pending().size(), 1u);
        EXPECT_EQ(changes.pending()[0],
                  (ChangeNotice{ChangeKind::timelineSelection, nullptr, &scene()}));
    }
    EXPECT_FALSE(controller.selectSegment(1, 2, false));
    // The selection lives in the records: a rebuilt model shows it.
    model.rebuild();
    EXPECT_EQ(layout(1), "p0-9 P40-49");
    controller.clearSelection();
    EXPECT_EQ(layout(0) + " | " + layout(1), "p0-9 t10-19 p20-29 | p0-9 p40-49");
    EXPECT_EQ(current(), "");
}

// ------------------------------------------------------------------------ drags

TEST_F(TimelineModelTest, ADragMovesInFramesWithinItsRangeAndUndoesInOneStep) {
    controller.selectSegment(1, 0, false);
    EXPECT_EQ(controller.drag(Target::selectedRun, 1, 0, 5, vqChangePhase::begins), 5);
    EXPECT_TRUE(controller.isDragging());
    EXPECT_EQ(layout(1), "P5-14 p40-49");
    // Offsets count from where the drag began, and stop at the next pose.
    EXPECT_EQ(controller.drag(Target::selectedRun, 1, 0, 12, vqChangePhase::continues), 12);
    // Into the pose after: the run stops against it (free frames beyond it would take a jump).
    EXPECT_EQ(controller.drag(Target::selectedRun, 1, 0, 35, vqChangePhase::continues), 30);
    EXPECT_EQ(layout(1), "P30-39 p40-49");
    // A step for another target while this drag runs is refused.
    EXPECT_EQ(controller.drag(Target::end, 1, 1, 3, vqChangePhase::continues), 0);
    EXPECT_EQ(controller.drag(Target::selectedRun, 1, 0, 20, vqChangePhase::ends), 20);
    EXPECT_FALSE(controller.isDragging());
    EXPECT_EQ(layout(1), "P20-29 p40-49");
    EXPECT_GE(notices(ChangeKind::tracks), 1);
    // A step without a drag changes nothing.
    EXPECT_EQ(controller.drag(Target::selectedRun, 1, 0, 3, vqChangePhase::continues), 0);
    EXPECT_EQ(layout(1), "P20-29 p40-49");

    // The four steps made one undo state: one undo gives the frames before the drag.
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    changes.deliver();  // the restore made the tracks anew and said so
    EXPECT_EQ(layout(1), "P0-9 p40-49");
    EXPECT_FALSE(applyUndoSnapshot(scene()));
    ASSERT_TRUE(applyRedoSnapshot(scene()));
    changes.deliver();
    EXPECT_EQ(layout(1), "P20-29 p40-49");
}

TEST_F(TimelineModelTest, EdgeDragsStretchOneSegmentAndEachDragThatChangesIsOneUndoState) {
    // The gap's side of the first pose: its end reaches to frame 39 at most.
    EXPECT_EQ(controller.drag(Target::end, 1, 0, 6, vqChangePhase::begins), 6);
    EXPECT_EQ(controller.drag(Target::end, 1, 0, 99, vqChangePhase::ends), 30);
    EXPECT_EQ(layout(1), "p0-39 p40-49");
    // The transition's start back into the first pose changes nothing and records nothing; its
    // end shrinks it to nothing.
    EXPECT_EQ(controller.drag(Target::start, 0, 1, -4, vqChangePhase::single), 0);
    EXPECT_EQ(controller.drag(Target::end, 0, 1, -50, vqChangePhase::single), -10);
    EXPECT_EQ(layout(0), "p0-9 t10-9 p20-29");

    ASSERT_TRUE(applyUndoSnapshot(scene()));
    changes.deliver();
    EXPECT_EQ(layout(0), "p0-9 t10-19 p20-29");
    EXPECT_EQ(layout(1), "p0-39 p40-49");
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    changes.deliver();
    EXPECT_EQ(layout(1), "p0-9 p40-49");
    EXPECT_FALSE(applyUndoSnapshot(scene()));
}

// ------------------------------------------------------------------------ edits

TEST_F(TimelineModelTest, PosesGoIntoFreeFramesOrATransitionAndSelectedSegmentsAreDeleted) {
    setSceneFramesPerSecond(10);
    struct Case {
        int row, frame;
        int index;  // -1: refused
        const char* after;
    };
    const Case cases[] = {
        // In the gap: a second's frames; the gaps it leaves on both sides joined.
        {1, 15, 2, "p0-9 t10-14 P15-24 t25-39 p40-49"},
        // In a transition: it splits it, whose rest keeps a frame before the next pose.
        {1, 30, 4, "p0-9 t10-14 p15-24 t25-29 P30-38 t39-39 p40-49"},
        {1, 5, -1, "p0-9 t10-14 p15-24 t25-29 P30-38 t39-39 p40-49"},   // on a pose
        {1, -1, -1, "p0-9 t10-14 p15-24 t25-29 P30-38 t39-39 p40-49"},  // below 0
        {0, 12, 2, "p0-9 t10-11 P12-18 t19-19 p20-29"},
        {7, 60, -1, ""},  // no such row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.frame));
        EXPECT_EQ(controller.addPose(c.row, c.frame), c.index);
        if (c.row < model.rowCount()) {
            EXPECT_EQ(layout(c.row), c.after);
        }
    }
    // The added pose holds the track's element.
    EXPECT_NE(AnimTrackSegment::findCacheByObject(trackA->getSegment(2)->getElementCaches(), a),
              nullptr);

    controller.selectSegment(1, 4, false);
    controller.selectSegment(1, 6, true);
    EXPECT_EQ(controller.deleteSelected(), 3);
    EXPECT_EQ(layout(1), "p0-9 t10-14 p15-24 t25-29");
    EXPECT_EQ(controller.deleteSelected(), 0);  // nothing selected any more

    // Four states: the deletion and the three poses, undone one by one.
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    changes.deliver();
    EXPECT_EQ(layout(1), "p0-9 t10-14 p15-24 t25-29 P30-38 T39-39 P40-49");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(applyUndoSnapshot(scene()));
    changes.deliver();
    EXPECT_EQ(layout(0), "p0-9 t10-19 p20-29");
    EXPECT_EQ(layout(1), "p0-9 p40-49");
    EXPECT_FALSE(applyUndoSnapshot(scene()));
}

// The track manager empties a row and says so; the model, hearing it at the delivery, gives the
// track a pose of one second from the current frame, selected alone. Nothing is refilled before
// the delivery, and a track that has segments again by then is left as it is.
TEST_F(TimelineModelTest, AnEmptiedRowIsRefilledByTheModelWhenTheTrackManagerAnnouncesIt) {
    OrvikMultiTrackControl timeline(trackManager);
    trackManager.setTimeline(&timeline);
    for (AnimTrack* track : {trackA, trackB})
        timeline.addTrackRow(track, -1, false);
    model.setTrackManager(&trackManager);
    setSceneCurrentFrame(12.0);
    for (int i = 0; i < 3; ++i)
        timeline.getRow(0)->getSegmentControlAt(i)->setSelected(true);

    EXPECT_EQ(trackManager.deleteSelectedSegments(), 0);
    EXPECT_EQ(trackA->getSegmentCount(), 0);
    EXPECT_EQ(notices(ChangeKind::trackEmptied), 1);
    changes.deliver();
    // At 30 frames per second: 12 to 41. Row B only had its gap closed by the repair.
    EXPECT_EQ(layout(0), "P12-41");
    EXPECT_EQ(layout(1), "p0-9 t10-40 p40-49");
    EXPECT_NE(AnimTrackSegment::findCacheByObject(trackA->getSegment(0)->getElementCaches(), a),
              nullptr);
    EXPECT_FALSE(changes.hasPending());

    // Told again about a track that has its segment: nothing changes.
    changes.announce(ChangeKind::trackEmptied, trackA, &scene());
    changes.deliver();
    EXPECT_EQ(layout(0), "P12-41");
    trackManager.setTimeline(nullptr);
}

}  // namespace timeline_model_test
