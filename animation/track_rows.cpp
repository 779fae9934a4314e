#include "animation/track_rows.h"

#include <cstdint>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"

bool isTrackActive(const AnimTrack& track) {
    return track.isSelected() || firstSelectedSegment(track) >= 0;
}

void setTrackActive(AnimTrack& track, bool on) {
    track.setSelected(on);
    if (on) return;
    for (AnimTrackSegment* segment : track.getSegments())
        if (segment->isSelected()) segment->setSelected(false);
}

int firstSelectedSegment(const AnimTrack& track) {
    for (int i = 0; i < track.getSegmentCount(); ++i)
        if (track.getSegment(i)->isSelected()) return i;
    return -1;
}

int lastSelectedSegment(const AnimTrack& track) {
    for (int i = track.getSegmentCount() - 1; i >= 0; --i)
        if (track.getSegment(i)->isSelected()) return i;
    return -1;
}

AnimTrackSegment* firstCurrentSegment(const AnimTrack& track) {
    for (AnimTrackSegment* segment : track.getSegments())
        if (segment->isSelected() && segment->isCurrent()) return segment;
    return nullptr;
}

void collectSelectedSegments(const AnimTrack& track, PtrArray<AnimTrackSegment*>& out) {
    for (AnimTrackSegment* segment : track.getSegments())
        if (segment->isSelected()) out.append(segment);
}

void selectSegmentRun(AnimTrack& track, AnimTrackSegment* segment, bool select, bool extend) {
    const int k = track.indexOfSegment(segment);
    if (k < 0) return;
    if (!select) {
        segment->setSelected(false);
        return;
    }
    int first = k, last = k;
    if (extend) {
        const int firstSelected = firstSelectedSegment(track);
        if (firstSelected >= 0) {
            // The run reaches from the selection's near end to the clicked segment.
            if (k >= firstSelected) {
                first = firstSelected;
            } else {
                last = lastSelectedSegment(track);
            }
        }
    }
    for (int i = 0; i < track.getSegmentCount(); ++i) {
        const bool on = i >= first && i <= last;
        if (track.getSegment(i)->isSelected() != on) track.getSegment(i)->setSelected(on);
    }
}

void removeSegmentsInRange(AnimTrack& track, int first, int last) {
    for (int i = track.getSegmentCount() - 1; i >= 0; --i) {
        const AnimTrackSegment* segment = track.getSegment(i);
        const int64_t start = segment->getFrameStart();
        const int64_t end = start + segment->getDuration() - 1;
        if (start <= last && end >= first) track.removeSegmentAt(i);
    }
}

void copySegmentKeepingPlace(AnimTrackSegment& segment, int trackType,
                             const AnimTrackSegment& source) {
    if (&segment == &source) return;
    // The copy lands where the segment is, not where the source is, and it does not take the
    // source's selected and current marks (one segment is current).
    const int start = segment.getFrameStart(), duration = segment.getDuration();
    const bool selected = segment.isSelected(), current = segment.isCurrent();
    segment.setupFrom(trackType, source);
    segment.setFrameStart(start);
    segment.setDuration(duration);
    segment.setSelected(selected);
    segment.setCurrent(current);
}
