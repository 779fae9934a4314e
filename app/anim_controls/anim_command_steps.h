#pragma once
// The steps the Animation Controls panel's command handlers share, pose and transition alike:
// the time marker brought to the current segment before a command, one undo step holding every
// track before a change, the scene evaluated again at a frame, and the announcement that the
// tracks changed, from which the views, the timeline and the panel itself redraw.

struct UndoAction;
class OrvikAnimTimelinePanel;
class OrvikTrackManager;

namespace animcommands {

// The Animation Timeline panel while the program has one; null (a test, no application).
OrvikAnimTimelinePanel* timelinePanel();
// The timeline's marker goes to the current segment's start when its preference says so.
void syncMarkerToSegment();
// One undo step holding every track of the scene (not the nodes they move): the tracks a restore
// gives back announce themselves.
void recordTracksUndo(const UndoAction& action);
// Every track evaluated at the frame and the result put on the nodes, also at an unchanged frame.
void goToFrame(OrvikTrackManager& tracks, double frame);
// The views draw the tracks' new state.
void announceTracksChanged();

}  // namespace animcommands
