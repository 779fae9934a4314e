#pragma once
// A pose placed on a track's records: the one placement every way of adding a pose goes through
// (the timeline's Add Pose, a row given its pose again, the track manager's placing of a pose
// copied from another), and the insertion it shares with a transition placed on a row. They
// change the records only; the callers prepare the track again, select, record undo and
// announce.

class AnimTrack;

// Whether a pose may go over first..last: frames from 0 on, starting in free frames (a pose that
// runs into the next segment ends before it) or inside one transition that covers them whole.
bool canPlacePose(const AnimTrack& track, int first, int last);

// A pose over first..last holding the track's elements at the current frame and its cameras (on
// a camera track without any, the scene's first camera): in free frames, or inside a transition
// that covers it whole (which it splits, or replaces when the frames are exactly the
// transition's), with the track's warp (a warp track) and the groups of the segments before it.
// The new segment's index; -1 when the frames are taken or make no pose.
int placePose(AnimTrack& track, int first, int last);

// A segment of the kind (AnimTrack::SegmentKind) over first..last holding the track's elements at
// the current frame and its cameras (on a camera track without any, the scene's first camera),
// as AnimTrack::insertSegment places it; frames that are exactly a segment's replace that
// segment. The later segments take over the groups of the segments before it. The new segment's
// index; -1 when the track refused it.
int insertTrackSegment(AnimTrack& track, int kind, int first, int last);
