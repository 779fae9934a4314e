#pragma once
// The record edits the timeline's model and controller share: a pose placed on a track and a
// track settled after an edit. They change the records only; the caller selects, records undo
// and announces.

class AnimTrack;
class OrvikTrackManager;

// Whether a pose may go over first..last: frames from 0 on, free or inside one transition that
// covers them whole.
bool canPlaceTimelinePose(const AnimTrack& track, int first, int last);

// A pose over first..last holding the track's elements at the current frame (and, on a camera
// track, the scene's camera): in free frames, or inside a transition that covers it whole (which
// it splits), with the track's warp (a warp track) and the groups of the segments before it. The
// new segment's index; -1 when the frames are taken or make no pose.
int placeTimelinePose(AnimTrack& track, int first, int last);

// The last frame of a pose placed at the frame: one second of frames at the frame rate (the
// frame alone on a camera track, whose poses are single views).
int timelinePoseLastFrame(const AnimTrack& track, int frame, double framesPerSecond);

// The track's segments prepared again, its dependants' parent matrices recomputed and the scene
// shown at the current frame (by the track manager, when there is one).
void settleTimelineTrack(AnimTrack& track, OrvikTrackManager* tracks);
