#pragma once
// The timeline's pose and transition edits at a frame: a pose placed on the selected track at the
// current frame, and a transition joining the two poses around the current frame. They work on
// the scene's tracks (the timeline's rows are the scene's tracks in the scene's order), so they
// need no row widgets: the panel's commands call them with the track the timeline has selected.
//
// Each edit changes the records only when it can be made whole; it then prepares the track again,
// lets the track manager show the scene at the current frame and announces the tracks' change,
// so that the 3D Preview shows the new segment at once. Undo and the user's messages are the
// caller's: it records before it calls, and shows the message of a refusal.

class AnimTrack;
class OrvikTrackManager;

// The texts of the refusals.
inline constexpr const char* kTimelineNoTrackMessage =
    "\rFirst select a track, then use this command.";
inline constexpr const char* kTimelinePoseRefusedMessage = "\rYou cannot place a pose here.";

// The track the timeline's segment commands act on, in the current scene: the first row's track
// that is selected or holds a selected segment; without one, the first track that animates a
// member of the scene's selection (the row the timeline selects for a selected object). Null
// when none.
AnimTrack* findSelectedTimelineTrack(const OrvikTrackManager& tracks);

// The frames a pose placed at the frame takes: one second of frames at the rate (the frame alone
// on a camera track), ended before the next segment when it starts in free frames. Inside a
// transition it splits the transition, takes one frame alone on camera and warp tracks, and
// leaves the transition's rest a frame at least. False when the frame is on a pose or below 0:
// no pose goes there.
bool timelinePoseRange(const AnimTrack& track, int frame, double framesPerSecond, int& first,
                       int& last);

// A pose at the frame (timelinePoseRange) holding the track's elements as they stand at the
// current frame, the gaps it leaves between poses joined with transitions; with select it becomes
// the one selected and current segment of the scene. Its index; -1 when no pose goes there.
int addTimelinePoseAt(AnimTrack& track, int frame, double framesPerSecond, bool select,
                      OrvikTrackManager* tracks);

// The free frames around the frame that lie between the pose before it and the pose after it,
// nothing else between them: what a transition at the frame would take. False when the frame is
// not in such a gap.
bool timelineTransitionGap(const AnimTrack& track, int frame, int& first, int& last);

// A transition over the gap at the frame (timelineTransitionGap). Its index; -1 without a gap.
int addTimelineTransitionAt(AnimTrack& track, int frame, OrvikTrackManager* tracks);

// Every gap between two poses of the track joined by a transition over its frames. The number of
// transitions added.
int fillTimelinePoseGaps(AnimTrack& track);
