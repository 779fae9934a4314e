// The document's announcements in the running program: a command's notices wait for the loop's
// next turn and reach each listener there once, together.

#include "app/loop_change_delivery.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/test_input.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

class RecordingListener : public ChangeListener {
  public:
    void onChanges(const ChangeSet& changes) override {
        std::vector<ChangeKind> kinds;
        for (const ChangeNotice& notice : changes)
            kinds.push_back(notice.kind);
        deliveries.push_back(kinds);
    }
    std::vector<std::vector<ChangeKind>> deliveries;
};

class LoopChangeDeliveryTest : public tktest::ToolkitTest {};

TEST_F(LoopChangeDeliveryTest, ACommandsNoticesArriveTogetherAtTheLoopsNextTurn) {
    LoopChangeDelivery delivery;
    ChangeAnnouncer announcer;
    announcer.setDeliveryRequest(&delivery);
    RecordingListener first, second;
    announcer.subscribe(first);
    announcer.subscribe(second);

    // One command: a selection, a move, the same selection again.
    announcer.announce(ChangeKind::selection);
    announcer.announce(ChangeKind::transform);
    announcer.announce(ChangeKind::selection);
    EXPECT_TRUE(delivery.isScheduled());
    EXPECT_TRUE(first.deliveries.empty());

    platform::test::advance(1);
    const std::vector<ChangeKind> expected{ChangeKind::selection, ChangeKind::transform};
    ASSERT_EQ(first.deliveries.size(), 1u);
    EXPECT_EQ(first.deliveries[0], expected);
    EXPECT_EQ(second.deliveries, first.deliveries);
    EXPECT_FALSE(delivery.isScheduled());

    // The next command is delivered at the turn after it, and a quiet turn delivers nothing.
    announcer.announce(ChangeKind::currentFrame);
    platform::test::advance(1);
    platform::test::advance(1);
    ASSERT_EQ(first.deliveries.size(), 2u);
    EXPECT_EQ(first.deliveries[1], std::vector<ChangeKind>{ChangeKind::currentFrame});
}

// Input that already waits when a command announces (the user clicks on, the program is busy)
// meets listeners that have caught up with the command: the delivery comes first.
TEST_F(LoopChangeDeliveryTest, TheDeliveryComesBeforeInputThatWasAlreadyWaiting) {
    tktest::RecWindow& window = *top("w");
    platform::test::pumpUntilIdle();
    LoopChangeDelivery delivery;
    ChangeAnnouncer announcer;
    announcer.setDeliveryRequest(&delivery);
    RecordingListener listener;
    announcer.subscribe(listener);
    size_t deliveriesAtClick = 99;
    window.hooks["onMouseDown"] = [&](vqEvent&) -> std::optional<bool> {
        deliveriesAtClick = listener.deliveries.size();
        return true;
    };

    platform::test::mouse(window.getNativeHandle(), platform::test::MouseAction::LeftClick,
                          {20, 20});
    announcer.announce(ChangeKind::tracks);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(deliveriesAtClick, 1u);
    EXPECT_EQ(listener.deliveries.size(), 1u);
}

TEST_F(LoopChangeDeliveryTest, AHoldGathersTheNoticesOfEveryTurnUntilItEnds) {
    LoopChangeDelivery delivery;
    ChangeAnnouncer announcer;
    announcer.setDeliveryRequest(&delivery);
    RecordingListener listener;
    announcer.subscribe(listener);

    // Held while a delivery is already scheduled, and while later notices come: nothing arrives.
    announcer.announce(ChangeKind::selection);
    delivery.hold(true);
    platform::test::advance(1);
    announcer.announce(ChangeKind::currentFrame);
    platform::test::advance(1);
    EXPECT_TRUE(listener.deliveries.empty());
    EXPECT_FALSE(delivery.isScheduled());

    // Let go: everything at the next turn, once.
    delivery.hold(false);
    EXPECT_TRUE(listener.deliveries.empty());
    platform::test::advance(1);
    platform::test::advance(1);
    ASSERT_EQ(listener.deliveries.size(), 1u);
    EXPECT_EQ(listener.deliveries[0],
              (std::vector<ChangeKind>{ChangeKind::selection, ChangeKind::currentFrame}));

    // A hold with nothing waiting delivers nothing when it ends.
    delivery.hold(true);
    delivery.hold(false);
    EXPECT_FALSE(delivery.isScheduled());
}

TEST_F(LoopChangeDeliveryTest, AnAnnouncerGoneBeforeItsTurnIsNotReached) {
    RecordingListener listener;
    {
        LoopChangeDelivery delivery;
        ChangeAnnouncer announcer;
        announcer.setDeliveryRequest(&delivery);
        announcer.subscribe(listener);
        announcer.announce(ChangeKind::selection);
        EXPECT_TRUE(delivery.isScheduled());
    }
    platform::test::advance(1);
    EXPECT_TRUE(listener.deliveries.empty());
}

}  // namespace
