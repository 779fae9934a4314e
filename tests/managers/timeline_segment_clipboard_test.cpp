// The timeline's segment Copy and Paste over tracks of poses and transitions: the clipboard's
// poses go one to one onto the selected poses, which keep their frames and take the source's
// settings; a pose does not go onto a transition; more targets than sources, or none at all,
// is said or declined, and what was pasted before a mismatch stays.

#include "managers/timeline_segment_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "document/object_scrap.h"
#include "tests/animation/track_fixture.h"

namespace timeline_segment_clipboard_test {

// Track A: pose 0-9 spread 40, transition 10-19, pose 20-29 spread 60. Track B: poses 0-29,
// 40-49 and 60-69, spread 0.
class TimelineSegmentClipboardTest : public TrackSceneTest {
  protected:
    void SetUp() override {
        a = trackWithNode("A", {});
        b = trackWithNode("B", {});
        settled(addSegment(*a, 0, 9));
        addSegment(*a, 10, 19, true);
        settled(addSegment(*a, 20, 29));
        for (int first : {0, 40, 60}) settled(addSegment(*b, first, first == 0 ? 29 : first + 9));
        spreadOf(*a, 0) = 40.0;
        spreadOf(*a, 2) = 60.0;
    }
    static double& spreadOf(AnimTrack& track, int index) {
        return static_cast<AnimPose*>(track.getSegment(index))->getPoseSettings().spread;
    }
    static void select(AnimTrack& track, std::initializer_list<int> indices, bool on = true) {
        for (int i : indices) track.getSegment(i)->setSelected(on);
    }
    static std::string frames(const AnimTrack& track) {
        std::string text;
        for (const AnimTrackSegment* s : track.getSegments())
            text += std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd()) + " ";
        return text;
    }
    // A's two poses in the clipboard, nothing selected afterwards.
    void copyPosesOfA() {
        select(*a, {0, 2});
        ASSERT_TRUE(copyTimelineSegments(clipboard));
        select(*a, {0, 2}, false);
    }

    OrvikTrackManager manager;
    ObjectScrap clipboard;
    AnimTrack* a = nullptr;
    AnimTrack* b = nullptr;
};

TEST_F(TimelineSegmentClipboardTest, CopyTakesTheSelectedSegmentsInOrder) {
    EXPECT_FALSE(canCopyTimelineSegments());
    EXPECT_FALSE(copyTimelineSegments(clipboard)) << "nothing selected";
    EXPECT_FALSE(clipboard.hasSegments());
    select(*a, {1, 2});
    EXPECT_TRUE(canCopyTimelineSegments());
    ASSERT_TRUE(copyTimelineSegments(clipboard));
    ASSERT_EQ(clipboard.getSegments().size(), 2u);
    EXPECT_TRUE(clipboard.getSegments()[0]->isTransition());
    EXPECT_FALSE(clipboard.getSegments()[1]->isTransition());
    EXPECT_FALSE(clipboard.getSegments()[1]->isSelected());
    // The copies are the clipboard's: the track can change without touching them.
    spreadOf(*a, 2) = 5.0;
    EXPECT_EQ(static_cast<AnimPose&>(*clipboard.getSegments()[1]).getPoseSettings().spread, 60.0);
}

TEST_F(TimelineSegmentClipboardTest, PastePosesOntoPosesKeepingTheirFrames) {
    EXPECT_EQ(pasteTimelineSegments(manager, clipboard), SegmentPaste::nothingToPaste);
    copyPosesOfA();
    EXPECT_EQ(pasteTimelineSegments(manager, clipboard), SegmentPaste::noTarget);
    const std::string bFrames = frames(*b);

    // Two sources onto three poses: the first two take theirs (the 30-frame pose stays 30
    // frames long), the third is left, and the user is told.
    select(*b, {0, 1, 2});
    EXPECT_EQ(pasteTimelineSegments(manager, clipboard), SegmentPaste::mismatched);
    EXPECT_EQ(spreadOf(*b, 0), 40.0);
    EXPECT_EQ(spreadOf(*b, 1), 60.0);
    EXPECT_EQ(spreadOf(*b, 2), 0.0);
    EXPECT_EQ(frames(*b), bFrames);
    EXPECT_EQ(services.messages, std::vector<std::string>{kSegmentsMismatchMessage});

    // The same two onto two: all matched, nothing said.
    services.messages.clear();
    select(*b, {0, 1, 2}, false);
    spreadOf(*b, 0) = spreadOf(*b, 1) = 0.0;
    select(*b, {1, 2});
    EXPECT_EQ(pasteTimelineSegments(manager, clipboard), SegmentPaste::pasted);
    EXPECT_EQ(spreadOf(*b, 1), 40.0);
    EXPECT_EQ(spreadOf(*b, 2), 60.0);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(TimelineSegmentClipboardTest, APoseDoesNotGoOntoATransition) {
    copyPosesOfA();
    // The transition first: the paste stops there, and the pose after it is not reached.
    select(*a, {1, 2});
    spreadOf(*a, 2) = 7.0;
    EXPECT_EQ(pasteTimelineSegments(manager, clipboard), SegmentPaste::mismatched);
    EXPECT_EQ(spreadOf(*a, 2), 7.0);
    EXPECT_EQ(frames(*a), "0-9 10-19 20-29 ");
    EXPECT_EQ(services.messages, std::vector<std::string>{kSegmentsMismatchMessage});
}

}  // namespace timeline_segment_clipboard_test
