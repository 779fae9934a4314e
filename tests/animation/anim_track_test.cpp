// The track record: the segment lookups by frame (forward, backward, with a segment excluded),
// the pose in force, inserting segments into gaps, clipping them and splitting segments, the
// keyword block written and read back, the display states on the node, rename, copies into
// another scene and the group nodes a track takes with it.

#include "animation/anim_track.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animation/anim_group.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_transition.h"
#include "tests/animation/track_fixture.h"

namespace {

class AnimTrackTest : public TrackSceneTest {
  protected:
    // Segments [0, 9] and [20, 29].
    AnimTrack* twoPoses() {
        AnimTrack* t = track("T");
        first = addSegment(*t, 0, 9);
        second = addSegment(*t, 20, 29);
        return t;
    }
    AnimTrackSegment* first = nullptr;
    AnimTrackSegment* second = nullptr;
};

TEST_F(AnimTrackTest, FindSegmentAtFrameForwardBackwardAndExcluded) {
    AnimTrack* t = twoPoses();
    struct Case {
        int frame;
        bool backward;
        bool excludeFirst;
        int index;  // -1: null
    };
    const Case cases[] = {
        {15, true, false, 0},   {15, false, false, 1}, {35, true, false, 1},
        {35, false, false, -1}, {-5, true, false, 0},  {-5, false, false, 0},
        {5, true, true, -1},    {5, false, true, 1},   {9, false, false, 0},
        {10, false, false, 1},  {29, true, false, 1},  {-5, true, true, 0},
    };
    for (const Case& c : cases) {
        int index = 99;
        AnimTrackSegment* s =
            t->findSegmentAtFrame(c.frame, c.backward, &index, c.excludeFirst ? first : nullptr);
        EXPECT_EQ(index, c.index) << c.frame << (c.backward ? " backward" : " forward");
        EXPECT_EQ(s, t->getSegment(c.index)) << c.frame;
    }
    int index = 99;
    EXPECT_EQ(t->getSegmentCovering(15, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(t->getSegmentCovering(25, &index), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(t->getSegment(-1), nullptr);
    EXPECT_EQ(t->getSegment(2), nullptr);
}

TEST_F(AnimTrackTest, PoseInForceIsThePoseBeforeATransition) {
    AnimTrack* t = track("T");
    EXPECT_EQ(t->getPoseAtFrame(0), nullptr);
    AnimTrackSegment* a = addSegment(*t, 0, 9);
    addSegment(*t, 10, 19, true);
    AnimTrackSegment* b = addSegment(*t, 20, 29);
    EXPECT_EQ(t->getPoseAtFrame(-3), a);
    EXPECT_EQ(t->getPoseAtFrame(5), a);
    EXPECT_EQ(t->getPoseAtFrame(15), a);
    EXPECT_EQ(t->getPoseAtFrame(25), b);
    EXPECT_EQ(t->getPoseAtFrame(100), b);
}

TEST_F(AnimTrackTest, InsertedPosesFillGapsAndStopAtTheNextSegment) {
    TestMeshObject* o = placedObject("O", 1.0);
    struct Case {
        int start, end;
        int index, frameStart, duration;
    };
    const Case cases[] = {{12, 15, 1, 12, 4}, {12, 25, 1, 12, 8}, {40, 45, 2, 40, 6}};
    for (const Case& c : cases) {
        AnimTrack* t = twoPoses();
        AnimTrackSegment* split = first;
        int splitIndex = 7;
        const int index =
            t->insertSegment(nodeList({o}), {}, AnimTrack::kPoseKind, c.start, c.end, &split,
                             &splitIndex);
        ASSERT_EQ(index, c.index) << c.start;
        EXPECT_EQ(t->getSegmentCount(), 3);
        const AnimTrackSegment* s = t->getSegment(index);
        EXPECT_FALSE(s->isTransition());
        EXPECT_EQ(s->getFrameStart(), c.frameStart);
        EXPECT_EQ(s->getDuration(), c.duration);
        EXPECT_TRUE(s->getNeedsUpdate());
        EXPECT_EQ(split, nullptr);
        EXPECT_EQ(splitIndex, -1);
        deleteSceneMember(t);
    }
    EXPECT_EQ(twoPoses()->insertSegment({}, {}, 2, 12, 15), -1);
}

TEST_F(AnimTrackTest, APoseInsideATransitionSplitsIt) {
    AnimTrack* t = track("T");
    AnimTrackSegment* transition = addSegment(*t, 0, 9, true);
    AnimTrackSegment* split = nullptr;
    int splitIndex = -1;
    const int index =
        t->insertSegment({}, {}, AnimTrack::kPoseKind, 5, 7, &split, &splitIndex);
    ASSERT_EQ(index, 1);
    ASSERT_EQ(t->getSegmentCount(), 3);
    EXPECT_EQ(t->getSegment(0), transition);
    EXPECT_EQ(transition->getFrameStart(), 0);
    EXPECT_EQ(transition->getDuration(), 5);
    EXPECT_FALSE(t->getSegment(1)->isTransition());
    EXPECT_EQ(t->getSegment(1)->getFrameStart(), 5);
    EXPECT_EQ(t->getSegment(1)->getDuration(), 3);
    EXPECT_EQ(t->getSegment(2), split);
    EXPECT_EQ(splitIndex, 1);
    EXPECT_TRUE(split->isTransition());
    // The rest keeps the transition's former last frame.
    EXPECT_EQ(split->getFrameStart(), 8);
    EXPECT_EQ(split->getDuration(), 2);
}

TEST_F(AnimTrackTest, RangesAtASegmentsEndsShortenIt) {
    struct Case {
        int start, end;
        int restStart, restDuration;  // the old segment afterwards
        int newIndex, newDuration;
    };
    // Segment [10, 19]: the same start moves it behind the range, the same end shortens it, the
    // same frames leave it and give an empty segment in front of it.
    const Case cases[] = {{10, 13, 14, 6, 0, 4}, {15, 19, 10, 5, 1, 5}, {10, 19, 10, 10, 0, 0}};
    for (const Case& c : cases) {
        AnimTrack* t = track("T");
        AnimTrackSegment* old = addSegment(*t, 10, 19);
        int splitIndex = 9;
        const int index = t->insertSegment({}, {}, AnimTrack::kPoseKind, c.start, c.end, nullptr,
                                           &splitIndex);
        EXPECT_EQ(old->getFrameStart(), c.restStart) << c.start << ".." << c.end;
        EXPECT_EQ(old->getDuration(), c.restDuration) << c.start << ".." << c.end;
        ASSERT_EQ(index, c.newIndex);
        EXPECT_EQ(t->getSegment(index)->getDuration(), c.newDuration);
        EXPECT_EQ(splitIndex, c.newDuration == 0 ? 0 : -1);
        deleteSceneMember(t);
    }
}

TEST_F(AnimTrackTest, ARangeReachingIntoASegmentNeverGetsANegativeLength) {
    AnimTrack* t = track("T");
    addSegment(*t, 0, 9);
    addSegment(*t, 20, 29);
    // Starts inside the first segment and reaches past it: clipped at the covering segment.
    const int index = t->insertSegment({}, {}, AnimTrack::kPoseKind, 5, 15);
    ASSERT_GE(index, 0);
    EXPECT_EQ(t->getSegment(index)->getDuration(), 0);
    EXPECT_EQ(t->getSegmentCount(), 3);
}

TEST_F(AnimTrackTest, TheBlockWritesStatesByName) {
    TestMeshObject* a = placedObject("A", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    t->setVisState(AnimTrack::kStateOff);
    t->setSoloState(AnimTrack::kStateGhost);
    t->setLockState(AnimTrack::kStateOn);
    t->setAnimType(AnimTrack::kPerSegment);
    t->setTrackType(AnimTrack::kCameraTrack);
    addSegment(*t, 0, 9);
    const std::string text = blockText(*t);
    const char* const lines[] = {
        "name \"Title_AnimTrack\"", "trackType \"camera\"", "vis \"off\"",
        "solo \"ghost\"",           "lock \"on\"",          "animType \"per_segment\"",
        "trackNode \"Title\"",      "associatedObject \"Title\"", "associatedObject \"A\"",
        "begin AnimPose",           "end AnimTrack",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found;
    }
    // A value without a name writes no line.
    t->setSoloState(7);
    EXPECT_EQ(blockText(*t).find("solo "), std::string::npos);
}

TEST_F(AnimTrackTest, TheBlockReadsBackToTheSameBytes) {
    TestMeshObject* a = placedObject("A", 0.0);
    TestMeshObject* b = placedObject("B", 2.0);
    AnimTrack* t = trackWithNode("Title", {a, b});
    t->setSoloState(AnimTrack::kStateOn);
    AnimTrackSegment* pose = settled(addSegment(*t, 0, 9));
    pose->setObjectElements(nodeList({a, b}));
    pose->setDescription("first pose");
    settled(addSegment(*t, 30, 39));
    const std::string text = blockText(*t);

    AnimTrack* copy = track("Copy");
    const LoadResult read = readBlockInto(text, *copy);
    EXPECT_EQ(read.failures, 0) << read.errors;
    EXPECT_EQ(read.finalDepth, 1);
    EXPECT_EQ(copy->getSegmentCount(), 2);
    EXPECT_EQ(copy->getTrackNode(), t->getTrackNode());
    EXPECT_EQ(blockText(*copy), text);
}

TEST_F(AnimTrackTest, ReadingKeepsNodeEffectsForAResolvedNodeAndOldSegmentVersions) {
    TestMeshObject* node = placedObject("N", 0.0);
    AnimTrack* t = track("T");
    const LoadResult read = readBlockInto(
        "begin AnimTrack\n"
        "vis \"off\"\n"
        "trackNode \"N\"\n"
        "associatedObject \"Missing\"\n"
        "lock \"on\"\n"
        "solo \"sideways\"\n"
        "trackType \"warp\"\n"
        "animType \"whatever\"\n"
        "begin AnimPose\n"
        "frameStart 0.0\nframeEnd 4.0\n"
        "end AnimPose\n"
        "end AnimTrack\n",
        *t);
    EXPECT_EQ(read.failures, 0) << read.errors;
    EXPECT_EQ(t->getTrackNode(), node);
    // "vis" came before the node resolved: only the stored value; "lock" after it: the node too.
    EXPECT_EQ(t->getStoredVis(), AnimTrack::kStateOff);
    EXPECT_TRUE(node->isVisible(false));
    EXPECT_TRUE(node->isLocked(false));
    EXPECT_EQ(t->getStoredSolo(), AnimTrack::kStateOn);
    EXPECT_EQ(t->getTrackType(), AnimTrack::kWarpTrack);
    EXPECT_EQ(t->getAnimType(), AnimTrack::kPerTrack);
    // The missing element is left out.
    EXPECT_EQ(t->getAssociatedObjects().count(), 0);
    ASSERT_EQ(t->getSegmentCount(), 1);
    EXPECT_EQ(t->getVersionMajor(), 3);
    EXPECT_EQ(t->getVersionMinor(), 0);
    EXPECT_EQ(t->getSegment(0)->getDuration(), 5);
}

TEST_F(AnimTrackTest, DamagedBlocksFailTheirLinesAndLoseNothingElse) {
    AnimTrack* t = track("T");
    const LoadResult read = readBlockInto(
        "begin AnimTrack\n"
        "begin AnimSomething\n"
        "trackType \"camera\"\n"
        "begin AnimPose\nframeStart 5.0\nframeEnd 9.0\nend AnimPose\n"
        "end NotATrack\n"
        "end AnimTrack\n",
        *t);
    EXPECT_EQ(read.failures, 2) << read.errors;
    EXPECT_EQ(t->getTrackType(), AnimTrack::kCameraTrack);
    EXPECT_EQ(t->getSegmentCount(), 1);
    EXPECT_EQ(read.finalDepth, 1);
}

TEST_F(AnimTrackTest, PresetStreamsMakePlaceholdersForMissingElements) {
    AnimTrack* t = track("T");
    EXPECT_EQ(readPresetBlockInto("begin AnimTrack\nassociatedObject \"Ghost\"\nend AnimTrack\n",
                                  *t),
              0);
    ASSERT_EQ(t->getAssociatedObjects().count(), 1);
    EXPECT_NE(animlookup::findObject(&scene, "Ghost"), nullptr);
}

TEST_F(AnimTrackTest, DisplayStatesFollowTheNodeAndItsAncestors) {
    TestMeshObject* parent = placedObject("P", 0.0);
    TestMeshObject* node = placedObject("N", 0.0, parent);
    AnimTrack* t = track("T");
    t->setSoloState(AnimTrack::kStateGhost);
    EXPECT_EQ(t->getSoloState(), AnimTrack::kStateGhost);  // stored, no node yet
    t->setTrackNode(node);
    EXPECT_EQ(t->getSoloState(), AnimTrack::kStateOff);  // the node's flags now
    parent->setVisible(false);
    EXPECT_EQ(t->getVisState(), AnimTrack::kStateOff);
    parent->setVisible(true);
    parent->setLocked(true);
    EXPECT_EQ(t->getLockState(), AnimTrack::kStateOn);
    t->setSoloState(AnimTrack::kStateGhost);
    EXPECT_TRUE(node->isSoloGhost(false));
    EXPECT_FALSE(node->isSolo(false));
    t->setSoloState(AnimTrack::kStateOn);
    EXPECT_EQ(t->getSoloState(), AnimTrack::kStateOn);
}

TEST_F(AnimTrackTest, RenameNamesTheNodeAndTheTrackAfterIt) {
    AnimTrack* loose = track("Loose");
    loose->rename("Free");
    EXPECT_STREQ(loose->getName(), "Free");
    EXPECT_STREQ(loose->getDisplayName(), "Free");
    AnimTrack* t = trackWithNode("Title", {});
    t->rename("Heading");
    EXPECT_STREQ(t->getTrackNode()->getName(), "Heading");
    EXPECT_STREQ(t->getName(), "Heading_AnimTrack");
    EXPECT_STREQ(t->getDisplayName(), "Heading");
}

// What the timeline draws of a track changes through the track's own operations: each announces
// the track, a display state set to what it is announces nothing.
TEST_F(AnimTrackTest, TheSegmentListAndTheStatesAnnounceTheTrack) {
    AnimTrack* t = twoPoses();
    TestMeshObject* node = placedObject("N", 0.0);
    PtrArray<DAGNode*> none;
    struct Case {
        const char* name;
        std::function<void()> edit;
        int announced;
    };
    const Case cases[] = {
        {"a pose appended", [&] { t->appendPose(); }, 1},
        {"a transition inserted", [&] { t->insertSegment(none, none, 1, 10, 19); }, 1},
        {"a segment removed", [&] { t->removeSegmentAt(t->getSegmentCount() - 1); }, 1},
        {"a segment taken out and put back",
         [&] { t->insertSegmentAt(t->takeSegmentAt(0), 1); },
         1},
        {"its node", [&] { t->setTrackNode(node); }, 1},
        {"the same node", [&] { t->setTrackNode(node); }, 0},
        {"locked", [&] { t->setLockState(AnimTrack::kStateOn); }, 1},
        {"locked again", [&] { t->setLockState(AnimTrack::kStateOn); }, 0},
        {"a kind of segment no track has", [&] { t->insertSegment(none, none, 5, 40, 49); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.discardPending();
        c.edit();
        EXPECT_EQ(announced(ChangeKind::tracks, t), c.announced);
    }
}

TEST_F(AnimTrackTest, CopiesNameTheNodesOfTheirOwnScene) {
    TestMeshObject* a = placedObject("A", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    t->setLockState(AnimTrack::kStateOn);
    t->setWarpInstance(std::make_unique<WarpInstance>());
    t->getWarpInstance()->amount = 12.0;
    settled(addSegment(*t, 0, 9))->setObjectElements(nodeList({a}));
    addSegment(*t, 10, 19, true);

    TestMeshObject* otherA = object("A", &other);
    object("Title", &other);
    auto* copy = new AnimTrack(&other, "Copy", *t);
    EXPECT_EQ(copy->getScene(), &other);
    EXPECT_STREQ(copy->getTrackNode()->getName(), "Title");
    EXPECT_EQ(copy->getTrackNode()->getScene(), &other);
    ASSERT_EQ(copy->getSegmentCount(), 2);
    EXPECT_TRUE(copy->getSegment(1)->isTransition());
    EXPECT_EQ(copy->getSegment(0)->getElementCaches()[0]->getObject(), otherA);
    EXPECT_EQ(copy->getStoredLock(), AnimTrack::kStateOn);
    ASSERT_NE(copy->getWarpInstance(), nullptr);
    EXPECT_EQ(copy->getWarpInstance()->amount, 12.0);

    // Assignment replaces the contents and keeps the own name.
    AnimTrack* target = track("Target");
    *target = *t;
    EXPECT_STREQ(target->getName(), "Target");
    EXPECT_EQ(target->getSegmentCount(), 2);
    EXPECT_EQ(blockText(*target).substr(blockText(*target).find('\n', 20)),
              blockText(*t).substr(blockText(*t).find('\n', 20)));
}

TEST_F(AnimTrackTest, DeletingATrackDeletesItsGroupNodesAndFreesTheMembers) {
    TestMeshObject* a = placedObject("A", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    AnimTrackSegment* one = addSegment(*t, 0, 9);
    AnimTrackSegment* two = addSegment(*t, 10, 19);
    AnimGroup* g1 = one->addGroup("Gang");
    two->addGroup("Gang");
    ASSERT_NE(g1->getGroupNode(), nullptr);
    g1->addMember(a);
    a->setParent(g1->getGroupNode()->getNameRef());
    ASSERT_EQ(a->getParent(), g1->getGroupNode());
    deleteSceneMember(t);
    EXPECT_EQ(animlookup::findGroup(&scene, "Gang"), nullptr);
    EXPECT_EQ(a->getParent(), scene.getRoot());
    EXPECT_EQ(scene.getMemberCount(kMemberTypeTrack), 0);
}

}  // namespace
