// The document's announcements in the running program: a command's notices wait for the loop's
// next turn and reach each listener there once, together, unless a paint comes first: then they
// reach the listeners before anything draws.

#include "app/loop_change_delivery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/paint.h"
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

// A render's hold and the start's wait for the workspace stop the deliveries each on its own:
// the end of one while the other stands delivers nothing, not even before a paint.
TEST_F(LoopChangeDeliveryTest, AHoldAndTheWaitForTheWorkspaceEachKeepTheNoticesBack) {
    tktest::RecWindow& window = *top("w");
    platform::test::pumpUntilIdle();
    LoopChangeDelivery delivery;
    ChangeAnnouncer announcer;
    announcer.setDeliveryRequest(&delivery);
    RecordingListener listener;
    announcer.subscribe(listener);
    const auto paintAndTurn = [&] {
        platform::invalidate(window.getNativeHandle());
        platform::updateNow(window.getNativeHandle());
        platform::test::advance(1);
    };

    delivery.waitForWorkspace(true);
    announcer.announce(ChangeKind::sceneReplaced);
    paintAndTurn();
    delivery.hold(true);
    delivery.waitForWorkspace(false);
    paintAndTurn();
    EXPECT_TRUE(listener.deliveries.empty()) << "the hold still stands";
    delivery.waitForWorkspace(true);
    delivery.hold(false);
    paintAndTurn();
    EXPECT_TRUE(listener.deliveries.empty()) << "the wait still stands";

    delivery.waitForWorkspace(false);
    EXPECT_TRUE(delivery.isScheduled());
    platform::test::advance(1);
    ASSERT_EQ(listener.deliveries.size(), 1u);
    EXPECT_EQ(listener.deliveries[0], (std::vector<ChangeKind>{ChangeKind::sceneReplaced}));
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

// A window painted before the loop's turn (a command paints it at once, or the redraw pass draws
// a windowless child) draws from caught-up listeners: the waiting notices are delivered first, once,
// and the loop's turn then has nothing left to deliver.
TEST_F(LoopChangeDeliveryTest, APaintBeforeTheLoopsTurnDrawsFromDeliveredNotices) {
    struct Route {
        const char* name;
        bool windowless;
        std::function<void(tktest::RecWindow& painted)> paint;
    };
    const Route routes[] = {
        {"a window painted at once", false,
         [](tktest::RecWindow& w) {
             platform::invalidate(w.getNativeHandle());
             platform::updateNow(w.getNativeHandle());
         }},
        {"the redraw pass over a windowless child", true,
         [](tktest::RecWindow& w) {
             w.markForRedraw();
             w.getParent()->redrawMarked(false);
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        tktest::RecWindow& host = *top(std::string("host ") + route.name);
        tktest::RecWindow::Options options;
        options.windowless = route.windowless;
        tktest::RecWindow& painted = *make("painted", {10, 10, 100, 80}, &host, options);
        platform::test::pumpUntilIdle();
        LoopChangeDelivery delivery;
        ChangeAnnouncer announcer;
        announcer.setDeliveryRequest(&delivery);
        RecordingListener listener;
        announcer.subscribe(listener);
        std::vector<size_t> deliveriesAtDraw;
        painted.drawHook = [&](vqEvent&) { deliveriesAtDraw.push_back(listener.deliveries.size()); };

        announcer.announce(ChangeKind::appearance);
        announcer.announce(ChangeKind::transform);
        route.paint(painted);
        ASSERT_FALSE(deliveriesAtDraw.empty());
        EXPECT_EQ(deliveriesAtDraw.front(), 1u);
        EXPECT_FALSE(delivery.isScheduled());
        platform::test::advance(1);
        ASSERT_EQ(listener.deliveries.size(), 1u);
        EXPECT_EQ(listener.deliveries[0],
                  (std::vector<ChangeKind>{ChangeKind::appearance, ChangeKind::transform}));
        destroy(&painted);
        destroy(&host);
    }
}

// While held (a render steps the document through its frames) a paint delivers nothing either; a
// delivery that is gone hands the paint back to what came before it.
TEST_F(LoopChangeDeliveryTest, AHeldOrEndedDeliveryLeavesPaintsAlone) {
    tktest::RecWindow& window = *top("w");
    platform::test::pumpUntilIdle();
    int earlierCalls = 0;
    const std::function<void()> before = platform::setBeforePaint([&] { ++earlierCalls; });
    RecordingListener listener;
    {
        LoopChangeDelivery delivery;
        ChangeAnnouncer announcer;
        announcer.setDeliveryRequest(&delivery);
        announcer.subscribe(listener);
        delivery.hold(true);
        announcer.announce(ChangeKind::currentFrame);
        platform::invalidate(window.getNativeHandle());
        platform::updateNow(window.getNativeHandle());
        EXPECT_TRUE(listener.deliveries.empty());
        delivery.hold(false);
        platform::invalidate(window.getNativeHandle());
        platform::updateNow(window.getNativeHandle());
        EXPECT_EQ(listener.deliveries.size(), 1u);
        EXPECT_EQ(earlierCalls, 0);
    }
    platform::invalidate(window.getNativeHandle());
    platform::updateNow(window.getNativeHandle());
    EXPECT_EQ(earlierCalls, 1);
    platform::setBeforePaint(before);
}

}  // namespace
