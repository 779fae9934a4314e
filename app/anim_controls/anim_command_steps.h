#pragma once
// The steps the Animation Controls panel's command handlers share, pose and transition alike:
// the time marker brought to the current segment before a command, one undo step holding every
// track before a change, the walk over the selected segments of a kind, the scene evaluated again
// at a frame, and the announcement that the tracks changed, from which the views, the timeline and
// the panel itself redraw.

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"

struct UndoAction;
class UiNotices;

namespace animcommands {

// The panels hear that the current segment is about to be edited: the timeline's marker goes to
// its start when its preference says so. Nothing without notices (a test, no panels).
void syncMarkerToSegment(UiNotices* notices);
// One undo step holding every track of the scene (not the nodes they move): the tracks a restore
// gives back announce themselves.
void recordTracksUndo(const UndoAction& action);
// Each selected segment of the kind (AnimPose, AnimTransition) of each row, rows from the top,
// segments in order: visit(row, track, index, segment).
template <typename Segment, typename Visit>
void forEachSelectedSegment(OrvikTrackManager& tracks, Visit visit) {
    for (int r = 0; r < tracks.getRowCount(); ++r) {
        AnimTrack* row = tracks.getRowTrack(r);
        AnimTrack* track = row;
        for (int i = 0; track && i < track->getSegmentCount(); ++i) {
            auto* segment = dynamic_cast<Segment*>(track->getSegment(i));
            if (segment && segment->isSelected()) visit(*row, *track, i, *segment);
        }
    }
}
// Every track evaluated at the frame and the result put on the nodes, also at an unchanged frame.
void goToFrame(OrvikTrackManager& tracks, double frame);
// The views draw the tracks' new state.
void announceTracksChanged();

}  // namespace animcommands
