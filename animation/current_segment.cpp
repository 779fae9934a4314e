// The segment the Animation Controls panel edits, and a track recomputed after it changed.

#include "animation/current_segment.h"

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"

OrvikTrackSegmentControl* getSelectedSegmentControl(const OrvikTrackManager& tracks) {
    if (!tracks.getTimeline()) return nullptr;
    // The user's last click decides while its bar stays selected; a selection made otherwise
    // (a whole row, the scene's selection) may have no current bar.
    if (OrvikTrackSegmentControl* current = tracks.findCurrentSegment()) return current;
    return tracks.findFirstSelectedSegment(nullptr, nullptr);
}

OrvikTrackControl* findCurrentSegmentRow(const OrvikTrackManager& tracks, int* outIndex) {
    int row = -1, segment = -1;
    if (!tracks.getTimeline() || !tracks.findFirstCurrentSegmentIndex(&row, &segment)) {
        if (outIndex) *outIndex = -1;
        return nullptr;
    }
    if (outIndex) *outIndex = segment;
    return tracks.getTrackControl(row);
}

OrvikTrackControl* getSelectedRow(const OrvikTrackManager& tracks) {
    return tracks.findFirstActiveRow();
}

int recomputeFromSegment(OrvikTrackManager& tracks, OrvikTrackControl* row, int index) {
    AnimTrack* track = row ? row->getTrack() : nullptr;
    AnimTrackSegment* segment = track ? track->getSegment(index) : nullptr;
    if (!segment) return -1;
    segment->setNeedsUpdate(true);
    // The whole-track pass, not the one segment's: a changed pose marks the transitions on
    // either side, which move from and to it.
    track->updateSegments(-1);
    tracks.recomputeParentMatrices(track, index);
    return 0;
}
