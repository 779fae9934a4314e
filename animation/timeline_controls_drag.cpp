// What the timeline's rows and bars do for segment drags and for placing segments: the bars'
// drag state, inserting and sorting bars with their segments, the free-range test and the
// relocation of a transition left at an end.

#include <algorithm>
#include <cstdint>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/timeline_controls.h"

// ------------------------------------------------------------------------ bars

void OrvikTrackSegmentControl::resetDragRange() {
    if (!segment_) return;
    drag_.start = drag_.shownFirst = segment_->getFrameStart();
    drag_.end = drag_.shownLast = segment_->getFrameStart() + segment_->getDuration() - 1;
}

void OrvikTrackSegmentControl::setDescription(const char* text) {
    if (segment_) segment_->setDescription(text ? text : "");
    redraw();
}

void OrvikTrackSegmentControl::copySegmentFrom(int trackType,
                                               const OrvikTrackSegmentControl& source) {
    drag_ = DragState{};
    isPose_ = source.isPose_;
    if (segment_ && source.segment_ && segment_ != source.segment_) {
        // The copy lands where this bar's segment is, not where the source is, and it does
        // not take the source's selected and current marks (one bar is current).
        const int start = segment_->getFrameStart(), duration = segment_->getDuration();
        const bool selected = segment_->isSelected(), current = segment_->isCurrent();
        segment_->setupFrom(trackType, *source.segment_);
        segment_->setFrameStart(start);
        segment_->setDuration(duration);
        segment_->setSelected(selected);
        segment_->setCurrent(current);
    }
    redraw();
}

// ------------------------------------------------------------------------ rows

OrvikTrackSegmentControl* OrvikTrackControl::insertSegmentControl(AnimTrackSegment* segment,
                                                                  bool isPose, int afterIndex) {
    OrvikTrackSegmentControl* control = makeSegmentControl(segment).release();
    control->setPose(isPose);
    controls_.insertAfter(control, std::clamp(afterIndex, -1, controls_.count() - 1));
    return control;
}

void OrvikTrackControl::moveControl(int from, int to) {
    OrvikTrackSegmentControl* control = controls_[from];
    controls_.remove(from);
    if (to > from) --to;
    controls_.insertAfter(control, to - 1);
}

void OrvikTrackControl::sortSegmentControls() {
    // Insertion sort: stable, so bars on one frame (zero-length transitions) keep their order.
    for (int i = 1; i < controls_.count(); ++i) {
        int j = i;
        const AnimTrackSegment* s = controls_[i]->getSegment();
        const int start = s ? s->getFrameStart() : 0;
        while (j > 0 && controls_[j - 1]->getSegment() &&
               controls_[j - 1]->getSegment()->getFrameStart() > start)
            --j;
        if (j != i) moveControl(i, j);
    }
    if (!track_) return;
    // The track's list follows the bars; segments without a bar keep their places after them.
    int next = 0;
    for (OrvikTrackSegmentControl* control : controls_) {
        const int at = track_->indexOfSegment(control->getSegment());
        if (at < 0) continue;
        if (at != next) track_->insertSegmentAt(track_->takeSegmentAt(at), next);
        ++next;
    }
}

bool OrvikTrackControl::isRangeFree(int first, int last,
                                    const PtrArray<OrvikTrackSegmentControl*>& skipped,
                                    const PtrArray<OrvikTrackSegmentControl*>& atDragRange) const {
    for (OrvikTrackSegmentControl* control : controls_) {
        const AnimTrackSegment* segment = control->getSegment();
        if (!segment || skipped.indexOf(control) >= 0) continue;
        int64_t start = segment->getFrameStart(), end = segment->getFrameEnd();
        if (atDragRange.indexOf(control) >= 0) {
            start = control->drag().start;
            end = control->drag().end;
        }
        if (start <= last && end >= first) return false;
    }
    return true;
}

void OrvikTrackControl::relocateEndTransitions() {
    auto isPoseAt = [&](int i) {
        const AnimTrackSegment* s = controls_[i]->getSegment();
        return s && !s->isTransition();
    };
    auto relocate = [&](int from) {
        const int count = controls_.count();
        const AnimTrackSegment* moved = controls_[from]->getSegment();
        if (count < 3 || !moved || !moved->isTransition() || !controls_[from]->isSelected()) return;
        for (int i = 0; i + 1 < count; ++i) {
            if (i == from || i + 1 == from || !isPoseAt(i) || !isPoseAt(i + 1)) continue;
            AnimTrackSegment* segment = controls_[from]->getSegment();
            const AnimTrackSegment* before = controls_[i]->getSegment();
            const AnimTrackSegment* after = controls_[i + 1]->getSegment();
            segment->setFrameStart(int(before->getFrameEnd()));
            segment->setDuration(std::max(0, after->getFrameStart() - segment->getFrameStart()));
            moveControl(from, i + 1);
            if (track_) {
                const int at = track_->indexOfSegment(segment);
                const int target = track_->indexOfSegment(after);
                if (at >= 0 && target >= 0)
                    track_->insertSegmentAt(track_->takeSegmentAt(at),
                                            at < target ? target - 1 : target);
            }
            return;
        }
    };
    if (controls_.count() >= 3) relocate(0);
    if (controls_.count() >= 3) relocate(controls_.count() - 1);
}
