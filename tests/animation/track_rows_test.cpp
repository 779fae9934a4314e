// A track as a timeline row: the row's selection read from and written to the track and its
// segments, a click's run, the frames a removal takes, and a copy that keeps its place.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/track_rows.h"
#include "tests/animation/track_fixture.h"

namespace track_rows_test {

class TrackRowsTest : public TrackSceneTest {
  protected:
    // A track of `count` segments of ten frames each, poses and transitions taking turns.
    AnimTrack& row(int count) {
        AnimTrack* t = track("Row");
        for (int i = 0; i < count; ++i) addSegment(*t, i * 10, i * 10 + 9, i % 2 == 1);
        return *t;
    }
    // 'S' for a selected segment, '-' for one that is not, in the track's order.
    static std::string marks(const AnimTrack& t) {
        std::string out;
        for (const AnimTrackSegment* s : t.getSegments()) out += s->isSelected() ? 'S' : '-';
        return out;
    }
    static void mark(AnimTrack& t, const std::string& marks) {
        for (int i = 0; i < t.getSegmentCount(); ++i) t.getSegment(i)->setSelected(marks[i] == 'S');
    }
    // Each segment as "first-last" (t for a transition), in the track's order.
    static std::string layout(const AnimTrack& t) {
        std::string out;
        for (const AnimTrackSegment* s : t.getSegments()) {
            if (!out.empty()) out += ' ';
            out += std::to_string(s->getFrameStart()) + "-" +
                   std::to_string(s->getFrameStart() + s->getDuration() - 1) +
                   (s->isTransition() ? "t" : "");
        }
        return out;
    }
};

TEST_F(TrackRowsTest, AClickSelectsItsSegmentAloneOrTheRunFromTheSelectionsNearEnd) {
    struct Case {
        const char* name;
        const char* before;
        int clicked;
        bool select, extend;
        const char* after;
    } const cases[] = {
        {"a click", "SS-S-", 2, true, false, "--S--"},
        {"extended after the first selected", "-S---", 3, true, true, "-SSS-"},
        {"extended before the first selected, to the last", "---S-", 1, true, true, "-SSS-"},
        {"extended inside, from the first selected", "-S--S", 2, true, true, "-SS--"},
        {"extended with nothing selected", "-----", 2, true, true, "--S--"},
        {"deselected alone", "-SSS-", 2, false, true, "-S-S-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimTrack& t = row(5);
        mark(t, c.before);
        selectSegmentRun(t, t.getSegment(c.clicked), c.select, c.extend);
        EXPECT_EQ(marks(t), c.after);
        EXPECT_EQ(firstSelectedSegment(t), int(marks(t).find('S')));
        EXPECT_EQ(lastSelectedSegment(t), int(marks(t).rfind('S')));
    }
    // A segment of another track changes nothing.
    AnimTrack& t = row(3);
    AnimTrack& other = row(3);
    mark(t, "S--");
    selectSegmentRun(t, other.getSegment(2), true, false);
    EXPECT_EQ(marks(t), "S--");
    EXPECT_EQ(marks(other), "---");
}

TEST_F(TrackRowsTest, ARowIsActiveByItsTrackOrASegmentAndLettingItGoClearsBoth) {
    AnimTrack& t = row(3);
    EXPECT_FALSE(isTrackActive(t));
    t.getSegment(1)->setSelected(true);
    EXPECT_TRUE(isTrackActive(t)) << "a selected segment";
    EXPECT_FALSE(t.isSelected());
    t.getSegment(1)->setSelected(false);
    setTrackActive(t, true);
    EXPECT_TRUE(isTrackActive(t)) << "the track's flag";
    t.getSegment(2)->setSelected(true);
    t.getSegment(2)->setCurrent(true);
    EXPECT_EQ(firstCurrentSegment(t), t.getSegment(2));
    setTrackActive(t, true);
    EXPECT_EQ(marks(t), "--S") << "switching on leaves the segments alone";
    setTrackActive(t, false);
    EXPECT_FALSE(isTrackActive(t));
    EXPECT_EQ(marks(t), "---");
    EXPECT_EQ(firstCurrentSegment(t), nullptr) << "current alone is not current and selected";
    PtrArray<AnimTrackSegment*> selected;
    collectSelectedSegments(t, selected);
    EXPECT_EQ(selected.count(), 0);
}

TEST_F(TrackRowsTest, ARemovalTakesEverySegmentThatTouchesItsFrames) {
    struct Case {
        int first, last;
        const char* left;
    } const cases[] = {
        {10, 19, "0-9 20-29"},        {5, 5, "10-19t 20-29"},   {9, 20, ""},
        {19, 19, "0-9 20-29"},        {30, 40, "0-9 10-19t 20-29"},
        {-5, -1, "0-9 10-19t 20-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        AnimTrack& t = row(3);
        removeSegmentsInRange(t, c.first, c.last);
        EXPECT_EQ(layout(t), c.left);
    }
}

TEST_F(TrackRowsTest, ACopyTakesTheSourcesSettingsAndKeepsItsFramesAndMarks) {
    AnimTrack& t = row(3);
    AnimTrackSegment& source = *t.getSegment(0);
    AnimTrackSegment& copy = *t.getSegment(2);
    source.setDescription("Opening");
    source.setSelected(true);
    source.setCurrent(true);
    copySegmentKeepingPlace(copy, t.getTrackType(), source);
    EXPECT_STREQ(copy.getDescription(), "Opening");
    EXPECT_EQ(copy.getFrameStart(), 20);
    EXPECT_EQ(copy.getDuration(), 10);
    EXPECT_FALSE(copy.isSelected());
    EXPECT_FALSE(copy.isCurrent());
    copySegmentKeepingPlace(source, t.getTrackType(), source);
    EXPECT_EQ(source.getFrameStart(), 0) << "a segment copied onto itself stays as it is";
}

}  // namespace track_rows_test
