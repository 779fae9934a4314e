#include "core/busy_cursor.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/alert_beep.h"
#include "platform/beep.h"
#include "tests/support/busy_cursor_recorder.h"

namespace {

class BusyCursorTest : public ::testing::Test {
protected:
    BusyCursorRecorder display;
};

TEST_F(BusyCursorTest, ProgressStyleShowsFirstFrameAndWrapsBothWays) {
    {
        BusyCursor cursor(true, true);
        ASSERT_EQ(display.shown, std::vector<int>{600});
        for (int i = 0; i < 8; ++i) cursor.advance(1);
        EXPECT_EQ(display.shown.back(), 600);  // eight steps come back to the first frame
        EXPECT_EQ(display.shown[7], 607);
        cursor.advance(-1);
        EXPECT_EQ(display.shown.back(), 607);
        cursor.advance(0);
        EXPECT_EQ(display.shown.back(), 607);
        cursor.advance(INT_MAX);  // INT_MAX = 7 (mod 8): 607 + 7 wraps to 606
        EXPECT_EQ(display.shown.back(), 606);
        cursor.advance(INT_MIN);  // a multiple of 8
        EXPECT_EQ(display.shown.back(), 606);
    }
    EXPECT_EQ(display.arrows, 1);
}

TEST_F(BusyCursorTest, PlainStyleWithoutShowNowShowsNothingUntilAdvanced) {
    BusyCursor cursor;
    EXPECT_TRUE(display.shown.empty());
    cursor.advance();
    EXPECT_EQ(display.shown, std::vector<int>{210});
    EXPECT_EQ(cursor.currentCursorId(), 210);
}

TEST(AlertBeep, SoundsThroughThePlatformBeep) {
    int sounded = 0;
    auto previous = platform::setBeepHandler([&] { ++sounded; });
    int before = platform::beepCount();
    alertBeep();
    EXPECT_EQ(sounded, 1);
    EXPECT_EQ(platform::beepCount(), before + 1);
    platform::setBeepHandler(previous);
}

}  // namespace
