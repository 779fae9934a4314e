#include "core/progress.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/user_messages_recorder.h"

namespace progress_test {

// What a callback saw: its calls with their arguments, and whether it raises the cancel state.
struct Recorder {
    struct Call {
        void* argument;
        int done;
        int total;
    };
    std::vector<Call> calls;
    bool raiseCancel = false;

    static void callback(void* argument, int done, int total) {
        auto* self = static_cast<Recorder*>(argument);
        self->calls.push_back({argument, done, total});
        if (self->raiseCancel) setCancelState(true, kCancelByUser);
    }
};

// Every test starts and ends with the state a program starts with.
class Progress : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        setProgressCallback(nullptr, nullptr);
        setCancelState(false, 0);
    }
};

TEST_F(Progress, ReportCallsTheCallbackOnceAndAnswersTheFlagAsItStandsAfterwards) {
    // No callback: only the flag.
    EXPECT_FALSE(reportProgress(3, 10));
    setCancelState(true, kCancelByUser);
    EXPECT_TRUE(reportProgress(0, 0));
    setCancelState(false, 0);

    Recorder recorder;
    setProgressCallback(&Recorder::callback, &recorder);
    EXPECT_FALSE(reportProgress(4, 9));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].argument, &recorder);
    EXPECT_EQ(recorder.calls[0].done, 4);
    EXPECT_EQ(recorder.calls[0].total, 9);

    // A callback that cancels is heard by the very call that ran it.
    recorder.raiseCancel = true;
    EXPECT_TRUE(reportProgress(5, 9));
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_TRUE(isCancelRequested());
    // Nothing clears the flag on its own.
    recorder.raiseCancel = false;
    EXPECT_TRUE(reportProgress(0, 0));
}

TEST_F(Progress, CancelCodesAndClearing) {
    setCancelState(true, kCancelRenderWindowClosed);
    EXPECT_EQ(getCancelCode(), -10000);
    EXPECT_TRUE(isCancelRequested());
    setCancelState(false, 0);
    EXPECT_EQ(getCancelCode(), 0);
    EXPECT_FALSE(isCancelRequested());
}

TEST_F(Progress, ANewCallbackReplacesTheOldOneAndItsArgument) {
    Recorder first, second;
    setProgressCallback(&Recorder::callback, &first);
    setProgressCallback(&Recorder::callback, &second);
    reportProgress(1, 2);
    EXPECT_TRUE(first.calls.empty());
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].argument, &second);

    setProgressCallback(nullptr, nullptr);
    reportProgress(1, 2);
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(getProgressCallback(), nullptr);
}

TEST_F(Progress, ASessionClearsAtBothEndsAndGivesBackTheOuterCallback) {
    Recorder outer, inner;
    setCancelState(true, kCancelRenderWindowClosed);  // left over from an earlier operation
    {
        ProgressSession outerSession(&Recorder::callback, &outer);
        EXPECT_FALSE(isCancelRequested());
        EXPECT_EQ(getCancelCode(), 0);
        {
            ProgressSession innerSession(&Recorder::callback, &inner);
            inner.raiseCancel = true;
            EXPECT_TRUE(reportProgress(1, 1));
        }
        // The inner operation's cancel ended with it; the outer callback is back.
        EXPECT_FALSE(isCancelRequested());
        EXPECT_EQ(getProgressArgument(), &outer);
        reportProgress(2, 3);
        ASSERT_EQ(outer.calls.size(), 1u);
        EXPECT_EQ(outer.calls[0].done, 2);
        setCancelState(true, kCancelByUser);
    }
    EXPECT_FALSE(isCancelRequested());
    EXPECT_EQ(getProgressCallback(), nullptr);
    EXPECT_EQ(getProgressArgument(), nullptr);
}

TEST_F(Progress, EscapeCancelsOnlyWhenReadOnTheThreadThatWatchesIt) {
    UserMessagesRecorder keyboard;
    keyboard.escapeAfter = 0;  // Escape held from the start
    EscapeKeyProgress escape;
    ProgressSession session(&EscapeKeyProgress::callback, &escape);

    // A worker thread's report never reads the keyboard.
    bool workerSaw = true;
    std::thread worker([&] { workerSaw = reportProgress(5, 10); });
    worker.join();
    EXPECT_FALSE(workerSaw);
    EXPECT_EQ(keyboard.escapePolls, 0);

    EXPECT_TRUE(reportProgress(0, 0));
    EXPECT_EQ(getCancelCode(), kCancelByUser);
    EXPECT_EQ(keyboard.escapePolls, 1);
}

}  // namespace progress_test
