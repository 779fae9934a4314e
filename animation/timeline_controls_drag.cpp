// What the timeline's rows and bars do for placing segments: a bar's segment set up from
// another's, and bars inserted for segments. The drags themselves are the
// timeline's controller's, in frames (managers/timeline_drag_rules.h).

#include <algorithm>
#include <cstdint>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/timeline_controls.h"

// ------------------------------------------------------------------------ bars

void OrvikTrackSegmentControl::setDescription(const char* text) {
    if (segment_) segment_->setDescription(text ? text : "");
    redraw();
}

void OrvikTrackSegmentControl::copySegmentFrom(int trackType,
                                               const OrvikTrackSegmentControl& source) {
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
