#include "core/change_notices.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"

namespace {

// Keeps every delivery it is given, and runs an optional action inside its call.
class RecordingListener : public ChangeListener {
  public:
    void onChanges(const ChangeSet& changes) override {
        deliveries.emplace_back(changes.begin(), changes.end());
        if (duringDelivery) duringDelivery();
    }
    std::vector<std::vector<ChangeNotice>> deliveries;
    std::function<void()> duringDelivery;
};

class CountingRequest : public ChangeAnnouncer::DeliveryRequest {
  public:
    void requestDelivery(ChangeAnnouncer&) override { ++requests; }
    int requests = 0;
};

const SceneMember* fakeMember(int n) {
    return reinterpret_cast<const SceneMember*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

TEST(ChangeAnnouncer, CoalescesEqualNoticesInAnnouncementOrder) {
    ChangeAnnouncer announcer;
    RecordingListener listener;
    announcer.subscribe(listener);
    announcer.subscribe(listener);  // a second subscription adds nothing

    announcer.announce(ChangeKind::transform, fakeMember(1));
    announcer.announce(ChangeKind::selection);
    announcer.announce(ChangeKind::transform, fakeMember(1));
    announcer.announce(ChangeKind::transform, fakeMember(2));
    announcer.announce(ChangeKind::selection);
    announcer.deliver();

    ASSERT_EQ(listener.deliveries.size(), 1u);
    const std::vector<ChangeNotice> expected = {{ChangeKind::transform, fakeMember(1), nullptr},
                                                {ChangeKind::selection, nullptr, nullptr},
                                                {ChangeKind::transform, fakeMember(2), nullptr}};
    EXPECT_EQ(listener.deliveries[0], expected);

    // Delivered notices are gone; a delivery with nothing waiting calls nobody.
    announcer.deliver();
    EXPECT_EQ(listener.deliveries.size(), 1u);
    // The same change after a delivery is a new notice.
    announcer.announce(ChangeKind::transform, fakeMember(1));
    announcer.deliver();
    EXPECT_EQ(listener.deliveries.size(), 2u);
}

// A load swaps scenes in and out, and may bring one back before it settles: the last
// replacement delivered must name the scene that stays, never one deleted on the way.
TEST(ChangeAnnouncer, OnlyTheLatestSceneReplacementWaits) {
    const Scene* first = reinterpret_cast<const Scene*>(uintptr_t(0x2000));
    const Scene* second = reinterpret_cast<const Scene*>(uintptr_t(0x3000));
    struct Case {
        const char* what;
        std::vector<const Scene*> replacements;
    };
    const Case cases[] = {
        {"a scene, then none, then the first back", {first, nullptr, second, nullptr, second, first,
                                                      nullptr, second}},
        {"the same scene twice", {first, first}},
        {"back to the first after another", {first, second, first}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeAnnouncer announcer;
        RecordingListener listener;
        announcer.subscribe(listener);
        announcer.announce(ChangeKind::transform, fakeMember(1));
        for (const Scene* scene : c.replacements)
            announcer.announce(ChangeKind::sceneReplaced, nullptr, scene);
        announcer.announce(ChangeKind::transform, fakeMember(2));
        announcer.deliver();
        ASSERT_EQ(listener.deliveries.size(), 1u);
        const std::vector<ChangeNotice> expected = {
            {ChangeKind::transform, fakeMember(1), nullptr},
            {ChangeKind::sceneReplaced, nullptr, c.replacements.back()},
            {ChangeKind::transform, fakeMember(2), nullptr}};
        EXPECT_EQ(listener.deliveries[0], expected);
    }
}

TEST(ChangeAnnouncer, EachListenerOnceInSubscriptionOrder) {
    ChangeAnnouncer announcer;
    std::vector<int> calls;
    RecordingListener a, b;
    a.duringDelivery = [&] { calls.push_back(1); };
    b.duringDelivery = [&] { calls.push_back(2); };
    announcer.subscribe(b);
    announcer.subscribe(a);
    announcer.announce(ChangeKind::currentFrame);
    announcer.announce(ChangeKind::tracks);
    announcer.deliver();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

TEST(ChangeAnnouncer, ListenerRemovedDuringDeliveryIsNotCalled) {
    ChangeAnnouncer announcer;
    RecordingListener first, second, third;
    // The first unsubscribes the second before its turn, and itself.
    first.duringDelivery = [&] {
        announcer.unsubscribe(second);
        announcer.unsubscribe(first);
    };
    announcer.subscribe(first);
    announcer.subscribe(second);
    announcer.subscribe(third);
    announcer.announce(ChangeKind::appearance, fakeMember(3));
    announcer.deliver();
    EXPECT_EQ(first.deliveries.size(), 1u);
    EXPECT_TRUE(second.deliveries.empty());
    EXPECT_EQ(third.deliveries.size(), 1u);
    EXPECT_FALSE(announcer.isSubscribed(first));
    EXPECT_FALSE(announcer.isSubscribed(second));

    announcer.announce(ChangeKind::appearance, fakeMember(3));
    announcer.deliver();
    EXPECT_EQ(first.deliveries.size(), 1u);
    EXPECT_EQ(third.deliveries.size(), 2u);
}

TEST(ChangeAnnouncer, AnnouncementsOfListenersComeInALaterRound) {
    ChangeAnnouncer announcer;
    RecordingListener reacting, watching;
    // A panel that refills a list when the selection changes and announces the timeline's
    // selection it keeps in step.
    reacting.duringDelivery = [&] {
        if (reacting.deliveries.size() == 1) announcer.announce(ChangeKind::timelineSelection);
    };
    announcer.subscribe(reacting);
    announcer.subscribe(watching);
    announcer.announce(ChangeKind::selection);
    announcer.deliver();
    ASSERT_EQ(watching.deliveries.size(), 2u);
    EXPECT_EQ(watching.deliveries[0][0].kind, ChangeKind::selection);
    EXPECT_EQ(watching.deliveries[1][0].kind, ChangeKind::timelineSelection);
    EXPECT_FALSE(announcer.hasPending());
}

TEST(ChangeAnnouncer, EndlessAnnouncingStopsAfterTheLastRoundAndWaits) {
    ChangeAnnouncer announcer;
    CountingRequest request;
    announcer.setDeliveryRequest(&request);
    RecordingListener restless;
    restless.duringDelivery = [&] { announcer.announce(ChangeKind::appearance); };
    announcer.subscribe(restless);
    announcer.announce(ChangeKind::appearance);
    EXPECT_EQ(request.requests, 1);
    announcer.deliver();
    EXPECT_EQ(restless.deliveries.size(), size_t(ChangeAnnouncer::kMaxRounds));
    EXPECT_TRUE(announcer.hasPending());
    // The rest is asked to be delivered at the next turn, not delivered now.
    EXPECT_EQ(request.requests, 2);
}

TEST(ChangeAnnouncer, AsksForDeliveryOnceForTheFirstWaitingNotice) {
    ChangeAnnouncer announcer;
    CountingRequest request;
    announcer.setDeliveryRequest(&request);
    announcer.announce(ChangeKind::selection);
    announcer.announce(ChangeKind::currentFrame);
    EXPECT_EQ(request.requests, 1);
    announcer.deliver();
    announcer.announce(ChangeKind::selection);
    EXPECT_EQ(request.requests, 2);
    announcer.discardPending();
    EXPECT_FALSE(announcer.hasPending());
}

TEST(ChangeAnnouncer, ScopedSubscriptionEndsWithItsOwner) {
    ChangeAnnouncer announcer;
    RecordingListener listener;
    {
        ScopedChangeSubscription subscription(announcer, listener);
        EXPECT_TRUE(announcer.isSubscribed(listener));
    }
    EXPECT_FALSE(announcer.isSubscribed(listener));
}

TEST(ChangeSetQueries, HasAndConcerns) {
    const std::vector<ChangeNotice> notices = {{ChangeKind::transform, fakeMember(1), nullptr},
                                               {ChangeKind::visibility, nullptr, nullptr}};
    const ChangeSet changes(notices);
    EXPECT_TRUE(changes.has(ChangeKind::transform));
    EXPECT_FALSE(changes.has(ChangeKind::selection));
    EXPECT_TRUE(changes.hasAny({ChangeKind::selection, ChangeKind::visibility}));
    EXPECT_TRUE(changes.concerns(ChangeKind::transform, fakeMember(1)));
    EXPECT_FALSE(changes.concerns(ChangeKind::transform, fakeMember(2)));
    // A change of several members may include any of them.
    EXPECT_TRUE(changes.concerns(ChangeKind::visibility, fakeMember(2)));
}

TEST(SceneAnnouncements, AttachedSceneAnnouncesAndPrivateSceneDoesNot) {
    registerTestMemberClasses();
    ChangeAnnouncer announcer;
    RecordingListener listener;
    announcer.subscribe(listener);

    SceneX document("Document");
    SceneX snapshot("Snapshot");
    document.attachAnnouncer(&announcer);
    document.getRoot()->announceChange(ChangeKind::transform);
    snapshot.getRoot()->announceChange(ChangeKind::transform);
    document.announce(ChangeKind::selection);
    announcer.deliver();

    ASSERT_EQ(listener.deliveries.size(), 1u);
    const std::vector<ChangeNotice> expected = {
        {ChangeKind::transform, document.getRoot(), &document},
        {ChangeKind::selection, nullptr, &document}};
    EXPECT_EQ(listener.deliveries[0], expected);
}

// A member coming into an attached scene is announced by the scene; one that came and went before
// the delivery is not delivered as added (a listener reads the members added), and the withdrawal
// leaves the other waiting notices in their order.
TEST(SceneAnnouncements, AMemberAddedIsAnnouncedUnlessItWentBeforeTheDelivery) {
    registerTestMemberClasses();
    ChangeAnnouncer announcer;
    RecordingListener listener;
    announcer.subscribe(listener);
    SceneX document("Document");
    document.attachAnnouncer(&announcer);

    auto* kept = new TestMaterial(&document, "Kept");
    auto* gone = new TestMaterial(&document, "Gone");
    auto* last = new TestMaterial(&document, "Last");
    delete gone;
    announcer.deliver();

    ASSERT_EQ(listener.deliveries.size(), 1u);
    const std::vector<ChangeNotice> expected = {{ChangeKind::memberAdded, kept, &document},
                                                {ChangeKind::memberAdded, last, &document}};
    EXPECT_EQ(listener.deliveries[0], expected);
}

// A node's own setters announce it: a rename, a written flag, a move in the hierarchy (the node
// and the parents it leaves and joins), each only when something changed; the hiding a solo gives
// is worked out again by whoever shows it and is not announced.
TEST(SceneAnnouncements, ANodesSettersAnnounceWhatChangedAndNothingElse) {
    registerTestMemberClasses();
    ChangeAnnouncer announcer;
    SceneX document("Document");
    document.attachAnnouncer(&announcer);
    auto* left = new TestNode(&document, "Left");
    auto* right = new TestNode(&document, "Right");
    auto* node = new TestNode(&document, "Node");
    ASSERT_TRUE(node->linkParent(left));

    struct Case {
        const char* name;
        std::function<void()> edit;
        std::vector<ChangeNotice> announced;
    };
    const Case cases[] = {
        {"renamed", [&] { node->setName("Moved"); }, {{ChangeKind::renamed, node, &document}}},
        {"the same name", [&] { node->setName("Moved"); }, {}},
        {"hidden", [&] { node->setVisible(false); }, {{ChangeKind::visibility, node, &document}}},
        {"hidden again", [&] { node->setVisible(false); }, {}},
        {"locked", [&] { node->setLocked(true); }, {{ChangeKind::visibility, node, &document}}},
        {"hidden by a solo", [&] { node->setFlag(DAGNode::kHiddenBySolo, true); }, {}},
        {"moved to another parent",
         [&] { node->setParent(right->getNameRef()); },
         {{ChangeKind::hierarchy, node, &document},
          {ChangeKind::hierarchy, left, &document},
          {ChangeKind::hierarchy, right, &document}}},
        {"the same parent", [&] { node->setParent(right->getNameRef()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announcer.discardPending();
        c.edit();
        const std::vector<ChangeNotice> waiting(announcer.pending().begin(),
                                                announcer.pending().end());
        EXPECT_EQ(waiting, c.announced);
    }
}

}  // namespace
