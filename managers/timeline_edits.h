#pragma once
// The record edits the timeline's model and controller share: a pose's frames and a track
// settled after an edit (the pose itself is placed by placePose, animation/track_pose_placing.h).
// They change the records only; the caller selects, records undo and announces.

class AnimTrack;
class OrvikTrackManager;

// The last frame of a pose placed at the frame: one second of frames at the frame rate (the
// frame alone on a camera track, whose poses are single views).
int timelinePoseLastFrame(const AnimTrack& track, int frame, double framesPerSecond);

// The track's segments prepared again, its dependants' parent matrices recomputed and the scene
// shown at the current frame (by the track manager, when there is one).
void settleTimelineTrack(AnimTrack& track, OrvikTrackManager* tracks);
