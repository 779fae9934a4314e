// What the track manager announces: each kind of change it makes, about the member it concerns,
// once per command however often the command touched it, and delivered once to each listener of
// the scene's announcer. Through the real manager, timeline rows and tracks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "animation/current_scene_animation.h"
#include "animation/track_change_notices.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace track_change_notices_test {

using timeline_scene_fixture::TimelineSceneTest;

// Each delivery it received, as the notices of that delivery.
class DeliveryLog : public ChangeListener {
  public:
    void onChanges(const ChangeSet& changes) override {
        deliveries.emplace_back(changes.begin(), changes.end());
    }
    std::vector<std::vector<ChangeNotice>> deliveries;
};

class TrackChangeNoticesTest : public TimelineSceneTest {
  protected:
    TrackChangeNoticesTest() {
        a1 = placedObject("a1", 0.0);
        b1 = placedObject("b1", 0.0);
        trackA = posedTrack("A", {a1}, "ptp", {{0, 9}, {10, 19}, {20, 29}});
        trackB = posedTrack("B", {b1}, "pp", {{0, 9}, {20, 29}});
        timeline();
        setSceneCurrentFrame(5.0);
        changes.discardPending();
    }

    ChangeNotice notice(ChangeKind kind, const SceneMember* member = nullptr) {
        return {kind, member, &scene};
    }

    TestMeshObject* a1 = nullptr;
    TestMeshObject* b1 = nullptr;
    AnimTrack* trackA = nullptr;
    AnimTrack* trackB = nullptr;
};

TEST_F(TrackChangeNoticesTest, EachCommandAnnouncesWhatItChangedOnceToEachListener) {
    struct Case {
        const char* command;
        std::function<void()> run;
        // The notices the command must have made, each exactly once.
        std::function<std::vector<ChangeNotice>()> expected;
    };
    const AnimTrack* goneTrack = nullptr;
    const DAGNode* goneNode = nullptr;
    const Case cases[] = {
        {"time", [this] { manager.goToTime(12.0, false, false, true); },
         [this] { return std::vector{notice(ChangeKind::currentFrame)}; }},
        {"row click with its nodes",
         [this] { manager.selectTimelineRow(timeline().getRow(1), false, true); },
         [this] {
             return std::vector{notice(ChangeKind::selection),
                                notice(ChangeKind::timelineSelection)};
         }},
        {"hand edit at a pose",
         [this] {
             manager.goToTime(5.0, false, false, true);  // on the first pose
             select({a1});
             a1->getTransform().setTranslate({3.0, 0.0, 0.0});
             manager.recordTweaks(false, true, false, nullptr, nullptr, true);
         },
         [this] { return std::vector{notice(ChangeKind::tracks, trackA)}; }},
        {"new track",
         [this] {
             manager.createTrack("New", nodeList({placedObject("n1", 0.0)}),
                                 AnimTrack::kObjectTrack, true, false, true, true, -1, false);
         },
         [this] {
             AnimTrack* made = getSceneTrack(getSceneTrackCount() - 1);
             return std::vector{notice(ChangeKind::memberAdded, made),
                                notice(ChangeKind::memberAdded, made->getTrackNode()),
                                notice(ChangeKind::tracks, made)};
         }},
        {"track deleted",
         [&, this] {
             goneTrack = trackB;
             goneNode = trackB->getTrackNode();
             manager.deleteTracks(timeline().getRow(1), true, false);
         },
         [&, this] {
             return std::vector{notice(ChangeKind::memberRemoved, goneTrack),
                                notice(ChangeKind::memberRemoved, goneNode),
                                notice(ChangeKind::hierarchy, scene.getRoot())};
         }},
    };
    DeliveryLog first, second;
    ScopedChangeSubscription firstSubscription(changes, first), secondSubscription(changes, second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        first.deliveries.clear();
        second.deliveries.clear();
        c.run();
        const std::vector<ChangeNotice> expected = c.expected();
        const std::vector<ChangeNotice> waiting(changes.pending().begin(), changes.pending().end());
        changes.deliver();
        ASSERT_EQ(first.deliveries.size(), 1u);
        ASSERT_EQ(second.deliveries.size(), 1u);
        EXPECT_EQ(first.deliveries[0], waiting);
        EXPECT_EQ(second.deliveries[0], waiting);
        for (const ChangeNotice& n : expected)
            EXPECT_EQ(std::count(waiting.begin(), waiting.end(), n), 1) << int(n.kind);
    }
}

TEST_F(TrackChangeNoticesTest, AMemberDeletedWithChildrenTellsItsParentsListChanged) {
    TestMeshObject* parent = placedObject("p", 0.0);
    TestMeshObject* child = placedObject("c", 0.0, parent);
    deleteSceneMemberAnnounced(parent);
    EXPECT_EQ(announced(ChangeKind::memberRemoved, parent), 1);
    EXPECT_EQ(announced(ChangeKind::hierarchy, scene.getRoot()), 1);
    EXPECT_EQ(child->getParent(), scene.getRoot());
    // A member of a scene that announces nothing is deleted all the same.
    scene.attachAnnouncer(nullptr);
    changes.discardPending();
    deleteSceneMemberAnnounced(child);
    EXPECT_FALSE(changes.hasPending());
    EXPECT_EQ(scene.findMemberByName("c"), nullptr);
    deleteSceneMemberAnnounced(nullptr);
}

}  // namespace track_change_notices_test
