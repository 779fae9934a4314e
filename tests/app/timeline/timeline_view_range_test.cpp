// The horizontal scroll steps of the timeline over a 100-frame view: lines and pages within 0
// and the limit two seconds past the last frame in use, the thumb anywhere, the width kept.

#include "app/timeline/timeline_view_range.h"

#include <gtest/gtest.h>

#include <string>

namespace timeline_view_range_test {

using Kind = TimelineScrollKind;
using Range = TimelineVisibleRange;

TEST(TimelineViewRange, TheLimitIsTwoSecondsPastTheLastFrameInUse) {
    EXPECT_EQ(timelineScrollLimit(300, 30), 360);
    EXPECT_EQ(timelineScrollLimit(300, 29.97), 360);  // 359.94 rounds up
    EXPECT_EQ(timelineScrollLimit(90, 25), 140);
    EXPECT_EQ(timelineScrollLimit(0, 24), 48);
}

TEST(TimelineViewRange, StepsStayWithinZeroAndTheLimit) {
    struct Case {
        const char* what;
        Range from;
        Kind kind;
        int thumb;
        Range to;
    };
    const int limit = 360;
    const Case cases[] = {
        {"a page forward stops on the limit", {250, 350}, Kind::pageForward, 0, {260, 360}},
        {"a line forward at the limit stays", {260, 360}, Kind::lineForward, 0, {260, 360}},
        {"a line forward", {10, 110}, Kind::lineForward, 0, {11, 111}},
        {"a whole page forward", {0, 100}, Kind::pageForward, 0, {100, 200}},
        {"a page back stops at 0", {5, 105}, Kind::pageBack, 0, {0, 100}},
        {"a whole page back", {200, 300}, Kind::pageBack, 0, {100, 200}},
        {"a line back at 0 stays", {0, 100}, Kind::lineBack, 0, {0, 100}},
        {"a line back", {7, 107}, Kind::lineBack, 0, {6, 106}},
        {"the thumb", {0, 100}, Kind::thumb, 40, {40, 140}},
        {"a range past the limit pages nowhere", {300, 400}, Kind::pageForward, 0, {300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scrollTimelineRange(c.from, c.kind, c.thumb, limit), c.to);
    }
}

}  // namespace timeline_view_range_test
