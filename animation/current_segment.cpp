// The segment the Animation Controls panel edits, and a track recomputed after it changed.

#include "animation/current_segment.h"

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"

AnimTrackSegment* getSelectedSegment(const OrvikTrackManager& tracks) {
    if (!tracks.showsRows()) return nullptr;
    // The user's last click decides while its bar stays selected; a selection made otherwise
    // (a whole row, the scene's selection) may have no current bar.
    if (AnimTrackSegment* current = tracks.findCurrentSegment()) return current;
    return tracks.findFirstSelectedSegment(nullptr, nullptr);
}

AnimTrack* findCurrentSegmentRow(const OrvikTrackManager& tracks, int* outIndex) {
    int row = -1, segment = -1;
    if (!tracks.showsRows() || !tracks.findFirstCurrentSegmentIndex(&row, &segment)) {
        if (outIndex) *outIndex = -1;
        return nullptr;
    }
    if (outIndex) *outIndex = segment;
    return tracks.getRowTrack(row);
}

AnimTrack* getSelectedRow(const OrvikTrackManager& tracks) {
    return tracks.findFirstActiveRow();
}

int recomputeFromSegment(OrvikTrackManager& tracks, AnimTrack* row, int index) {
    AnimTrack* track = row;
    AnimTrackSegment* segment = track ? track->getSegment(index) : nullptr;
    if (!segment) return -1;
    segment->setNeedsUpdate(true);
    // The whole-track pass, not the one segment's: a changed pose marks the transitions on
    // either side, which move from and to it.
    track->updateSegments(-1);
    tracks.recomputeParentMatrices(track, index);
    return 0;
}
