// The timeline panel's track commands: a duplicated track has objects of its own and the
// original's segments, stands below the original and moves its objects as the original moves
// its own; tracks that cannot be duplicated are refused; a reset row loses every segment; a flip
// reverses the selected run and lays it out again, or changes no row at all.

#include <gtest/gtest.h>

#include "animation/anim_globals.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace track_duplication_test {

using timeline_scene_fixture::TimelineSceneTest;

class TrackDuplicationTest : public TimelineSceneTest {
  protected:
    TrackDuplicationTest() {
        a1 = placedObject("a1", 0.0);
        b1 = placedObject("b1", 0.0);
        posedTrack("A", {a1}, "ptp", {{0, 9}, {10, 19}, {20, 29}});
        posedTrack("B", {b1}, "p", {{0, 29}});
        timeline();
        manager.recomputeTracks(nullptr);
    }
    std::string rows() {
        std::string out;
        for (int r = 0; r < timeline().getRowCount(); ++r)
            out += std::string(out.empty() ? "" : " ") + timeline().getRow(r)->getName();
        return out;
    }

    TestMeshObject *a1, *b1;
};

TEST_F(TrackDuplicationTest, ADuplicateHasItsOwnObjectsAndMovesThemAsTheOriginal) {
    manager.selectRowAt(0);
    EXPECT_EQ(manager.duplicateSelectedTrack(), 0);
    EXPECT_EQ(timelineServices.undoRecords, 1);
    ASSERT_EQ(timeline().getRowCount(), 3);
    EXPECT_EQ(rows(), "A_AnimTrack A.1_AnimTrack B_AnimTrack");
    AnimTrack* original = getSceneTrack(0);
    AnimTrack* copy = getSceneTrack(1);
    EXPECT_EQ(copy, timeline().getRow(1));
    EXPECT_EQ(layout(*copy), layout(*original));
    EXPECT_EQ(timeline().getRow(1)->getSegmentCount(), 3);

    auto* a1Copy = dynamic_cast<DAGNode*>(scene.findMemberByName("a1 copy"));
    ASSERT_NE(a1Copy, nullptr);
    EXPECT_TRUE(copy->containsNode(a1Copy, nullptr, -1.0));
    EXPECT_FALSE(copy->containsNode(a1, nullptr, -1.0));
    for (AnimTrackSegment* s : copy->getSegments()) {
        EXPECT_EQ(s->findCacheOfObject(a1), nullptr);
        EXPECT_NE(s->findCacheOfObject(a1Copy), nullptr);
    }
    // Evaluated at frames in each pose and inside the transition, the copy is where a1 is.
    for (double frame : {3.0, 12.0, 17.0, 25.0}) {
        manager.goToTime(frame, true, false, true);
        EXPECT_EQ(a1Copy->getTransform().getTranslate(), a1->getTransform().getTranslate())
            << frame;
    }
    manager.goToTime(3.0, true, false, true);
    const double atFirstPose = a1->getTransform().getTranslate()[0];
    manager.goToTime(25.0, true, false, true);
    EXPECT_NE(a1->getTransform().getTranslate()[0], atFirstPose);
    // The copy track came and changed; its objects are the object manager's to announce.
    EXPECT_EQ(announced(ChangeKind::memberAdded, copy), 1);
    EXPECT_EQ(announced(ChangeKind::tracks, copy), 1);
}

TEST_F(TrackDuplicationTest, TracksThatCannotBeDuplicatedAreRefused) {
    // Two top-level nodes selected: refused before anything is recorded.
    select({getSceneTrack(0)->getTrackNode(), getSceneTrack(1)->getTrackNode()});
    EXPECT_EQ(manager.duplicateSelectedTrack(), -1);
    EXPECT_EQ(timelineServices.undoRecords, 0);
    ASSERT_EQ(timelineServices.messages.size(), 1u);
    EXPECT_EQ(timelineServices.messages[0], OrvikTrackManager::kOneTrackAtATimeAlert);

    // A camera row is skipped with its alert.
    AnimTrack* cameraTrack = track("Camera_AnimTrack", AnimTrack::kCameraTrack);
    scene.clearSelection(false);
    manager.clearRowSelection(nullptr);
    cameraTrack->setSelected(true);
    EXPECT_EQ(manager.duplicateSelectedTrack(), 0);
    EXPECT_EQ(timeline().getRowCount(), 3);
    ASSERT_EQ(timelineServices.messages.size(), 2u);
    EXPECT_EQ(timelineServices.messages[1], OrvikTrackManager::kDuplicableTracksAlert);

    // Without a timeline: -1, nothing recorded.
    manager.setRowsShown(false);
    EXPECT_EQ(manager.duplicateSelectedTrack(), -1);
    EXPECT_EQ(timelineServices.undoRecords, 1);
    manager.setRowsShown(true);
}

TEST_F(TrackDuplicationTest, FlippingReversesTheSelectedRunOrRefusesForEveryRow) {
    AnimTrack* c = posedTrack("C", {placedObject("c1", 0.0)}, "ptp", {{0, 9}, {10, 14}, {15, 34}});
    for (int s = 0; s < 3; ++s)
        timeline().getRow(2)->getSegment(s)->setSelected(true);
    // A row with a single selected segment refuses the flip for all rows.
    control(1, 0)->setSelected(true);
    EXPECT_EQ(manager.flipSelectedSegments(), -1);
    ASSERT_EQ(timelineServices.messages.size(), 1u);
    EXPECT_EQ(timelineServices.messages[0], OrvikTrackManager::kFlipRefusedAlert);
    EXPECT_EQ(layout(*c), "p0-9 t10-14 p15-34");

    control(1, 0)->setSelected(false);
    EXPECT_EQ(manager.flipSelectedSegments(), 0);
    EXPECT_EQ(layout(*c), "p0-19 t20-24 p25-34");
    EXPECT_EQ(timeline().getRow(2)->getSegment(0), c->getSegment(0));
    EXPECT_EQ(layout(*getSceneTrack(0)), "p0-9 t10-19 p20-29");

    // A run that starts with a pose and ends with a transition cannot be flipped.
    timeline().getRow(2)->getSegment(2)->setSelected(false);
    EXPECT_EQ(manager.flipSelectedSegments(), -1);
}

TEST_F(TrackDuplicationTest, ResetEmptiesTheChosenRowsOnly) {
    manager.selectRowAt(0);
    manager.resetTracks(nullptr);
    EXPECT_EQ(getSceneTrack(0)->getSegmentCount(), 0);
    EXPECT_EQ(timeline().getRow(0)->getSegmentCount(), 0);
    EXPECT_EQ(layout(*getSceneTrack(1)), "p0-29");
    ASSERT_EQ(timelineServices.rebuilt.size(), 1u);
    EXPECT_EQ(timelineServices.rebuilt[0], "A a1");

    manager.resetTracks(timeline().getRow(1));
    EXPECT_EQ(getSceneTrack(1)->getSegmentCount(), 0);
}

}  // namespace track_duplication_test
