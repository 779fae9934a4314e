#pragma once
// The timeline's visible frames moved by its horizontal scroll bar: a line or a page forward or
// back, or to the thumb's frame, within 0 and the scroll limit, two seconds past the last frame
// in use, which a page forward stops on and a line forward does not pass. The width stays.

// What the scroll bar asked for.
enum class TimelineScrollKind { lineForward, lineBack, pageForward, pageBack, thumb };

struct TimelineVisibleRange {
    int start = 0, end = 0;
    bool operator==(const TimelineVisibleRange&) const = default;
};

// Two seconds of frames past the last frame in use, rounded.
int timelineScrollLimit(int lastUsedFrame, double framesPerSecond);

// The range after the step; thumb is the frame the thumb stands on (thumb kind only).
TimelineVisibleRange scrollTimelineRange(TimelineVisibleRange range, TimelineScrollKind kind,
                                         int thumb, int limit);
