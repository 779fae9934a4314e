// The segment the Animation Controls panel edits: the timeline's selected bar, the row of the
// current bar, and a track brought up to date after one of its segments was edited.

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"

OrvikTrackSegmentControl* OrvikTrackManager::getSelectedSegmentControl() const {
    if (!timeline_) return nullptr;
    // The user's last click decides while its bar stays selected; a selection made otherwise
    // (a whole row, the scene's selection) may have no current bar.
    if (OrvikTrackSegmentControl* current = findCurrentSegment()) return current;
    return findFirstSelectedSegment(nullptr, nullptr);
}

OrvikTrackControl* OrvikTrackManager::findCurrentSegmentRow(int* outIndex) const {
    int row = -1, segment = -1;
    if (!timeline_ || !findFirstCurrentSegmentIndex(&row, &segment)) {
        if (outIndex) *outIndex = -1;
        return nullptr;
    }
    if (outIndex) *outIndex = segment;
    return getTrackControl(row);
}

int OrvikTrackManager::recomputeFromSegment(OrvikTrackControl* row, int index) {
    AnimTrack* track = row ? row->getTrack() : nullptr;
    AnimTrackSegment* segment = track ? track->getSegment(index) : nullptr;
    if (!segment) return -1;
    segment->setNeedsUpdate(true);
    // The whole-track pass, not the one segment's: a changed pose marks the transitions on
    // either side, which move from and to it.
    track->updateSegments(-1);
    recomputeParentMatrices(track, index);
    return 0;
}
