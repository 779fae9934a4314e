// The timeline panel's pixels: frames to pixels and back at whole and broken pixels a frame, the
// bars of the model's segments, and a drag's pointer turned into frames and the marker's reach.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_track.h"
#include "managers/timeline_model.h"
#include "app/timeline/timeline_pixels.h"
#include "tests/managers/manager_fixture.h"

namespace timeline_pixels_test {

class TimelinePixelsTest : public manager_fixture::ManagerTest {
  protected:
    TimelinePixelsTest() {
        registerAnimTrackClass();
        // One row: a pose over 5-7 and a transition over 8-11.
        ObjectP* node = addPrimitive("a");
        auto* track = new AnimTrack(&scene(), "A_AnimTrack", AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements, cameras;
        elements.append(node);
        track->setAssociatedObjects(elements);
        track->insertSegment(elements, cameras, AnimTrack::kPoseKind, 5, 7);
        track->insertSegment(elements, cameras, AnimTrack::kTransitionKind, 8, 11);
        model.bindScene(&scene());
    }
    ~TimelinePixelsTest() override { model.bindScene(nullptr); }

    TimelineModel model;
    TimelinePixels pixels{model};
};

TEST_F(TimelinePixelsTest, FramesAndPixelsMapBothWaysWithFloorsLeftOfTheRow) {
    struct Case {
        int width, first, last;  // the row's pixels over the visible frames
        long long frame;
        int x;       // the frame's left edge
        int pixel;   // a pixel, and
        int under;   // the frame under it
    };
    const Case cases[] = {
        {1000, 0, 99, 0, 0, 9, 0},        // ten pixels a frame
        {1000, 0, 99, 10, 100, 10, 1},
        {1000, 0, 99, 100, 1000, 999, 99},
        {1000, 0, 99, -1, -10, -1, -1},   // left of the row: the frames before
        {1000, 0, 99, -2, -20, -11, -2},
        {300, 10, 109, 11, 3, 2, 10},     // three pixels a frame from frame 10
        {300, 10, 109, 9, -3, -1, 9},
        {1000, 0, 299, 1, 3, 4, 1},       // 3.33 pixels a frame: edges rounded down
        {1000, 0, 299, 3, 10, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " over " + std::to_string(c.first) + ".." +
                     std::to_string(c.last) + ", frame " + std::to_string(c.frame));
        pixels.setWidth(c.width);
        pixels.setVisibleFrames(c.first, c.last);
        EXPECT_EQ(pixels.xOfFrame(c.frame), c.x);
        EXPECT_EQ(pixels.frameAtX(c.pixel), c.under);
    }
    // A width of nothing is one pixel; far frames stay inside the int range.
    pixels.setWidth(0);
    EXPECT_EQ(pixels.width(), 1);
    pixels.setWidth(1000);
    pixels.setVisibleFrames(0, 99);
    EXPECT_EQ(pixels.xOfFrame(1LL << 40), 1 << 29);
}

TEST_F(TimelinePixelsTest, BarsSpanTheirFramesAsTheModelHasThem) {
    pixels.setWidth(1000);
    pixels.setVisibleFrames(0, 99);
    EXPECT_EQ(pixels.segmentSpan(0, 0), (TimelinePixels::Span{50, 80}));
    EXPECT_EQ(pixels.segmentSpan(0, 1), (TimelinePixels::Span{80, 120}));
    EXPECT_EQ(pixels.segmentSpan(0, 2), TimelinePixels::Span{});
    EXPECT_EQ(pixels.segmentSpan(1, 0), TimelinePixels::Span{});
    // Scrolled: the same segment further left.
    pixels.setVisibleFrames(5, 104);
    EXPECT_EQ(pixels.segmentSpan(0, 0), (TimelinePixels::Span{0, 30}));
}

TEST_F(TimelinePixelsTest, APointerBecomesTheEdgesOffsetTheMarkersReachAndTheSnapInFrames) {
    struct Case {
        int width, first, last;  // the row's pixels over frames first..last
        int edge, dx;
        int offset, before, after;
        int snap;  // the frames a fiftieth of the row shows
        int pressedAt = 0;  // pixels right of the edge where the press came
    };
    const Case cases[] = {
        {1000, 0, 99, 30, -68, -7, -1, 0, 2},  // the pointer before the middle of frame 23
        {1000, 0, 99, 50, -64, -7, 0, 1, 2},   // past the middle of frame 43
        {1000, 0, 99, 40, 50, 5, -1, 0, 2},    // on the left edge of frame 45
        {1000, 0, 99, 10, 5, 0, 0, 1, 2},      // half a frame is no frame yet
        {1000, 0, 99, 10, -1, -1, 0, 1, 2},    // a pixel left is the frame before, near its end
        {1000, 0, 299, 30, 10, 3, -2, 1, 6},   // 3.33 pixels a frame: the marker reaches further
        {500, 0, 299, 30, 5, 3, -3, 3, 6},     // the snap follows the frames, not the pixels
        {1000, 10, 58, 10, 0, 0, -1, 0, 0},     // fewer than fifty frames shown: no snapping
        {1000, 10, 59, 10, 0, 0, -1, 0, 1},     // fifty frames: one
        // A press inside a frame: the edge moves by the frames the pointer crossed since.
        {1000, 0, 99, 30, 5, 1, -1, 0, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edge) + " by " + std::to_string(c.dx));
        pixels.setWidth(c.width);
        pixels.setVisibleFrames(c.first, c.last);
        const int pressX = pixels.xOfFrame(c.edge) + c.pressedAt;
        const TimelinePixels::DragStep step = pixels.dragArgs(c.edge, pressX, pressX + c.dx);
        EXPECT_EQ(step.offset, c.offset);
        EXPECT_EQ(step.choices.markerBefore, c.before);
        EXPECT_EQ(step.choices.markerAfter, c.after);
        EXPECT_EQ(step.choices.snapTolerance, c.snap);
        EXPECT_EQ(pixels.snapTolerance(), c.snap);
    }
}

}  // namespace timeline_pixels_test
