#include "app/timeline/timeline_view_range.h"

#include <cmath>

int timelineScrollLimit(int lastUsedFrame, double framesPerSecond) {
    return int(std::trunc(lastUsedFrame + 2.0 * framesPerSecond + 0.5));
}

TimelineVisibleRange scrollTimelineRange(TimelineVisibleRange range, TimelineScrollKind kind,
                                         int thumb, int limit) {
    const int width = range.end - range.start;
    int shift = 0;
    switch (kind) {
        case TimelineScrollKind::lineForward:
            if (range.end < limit) shift = 1;
            break;
        case TimelineScrollKind::lineBack:
            if (range.start > 0) shift = -1;
            break;
        case TimelineScrollKind::pageForward:
            // The last page ends on the limit; a range already past it stays.
            shift = range.end + width > limit ? limit - range.end : width;
            if (shift < 0) shift = 0;
            break;
        case TimelineScrollKind::pageBack:
            shift = range.start - width < 0 ? -range.start : -width;
            break;
        case TimelineScrollKind::thumb:
            shift = thumb - range.start;
            break;
    }
    return {range.start + shift, range.end + shift};
}
