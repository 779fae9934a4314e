// The timeline's pose and transition edits at a frame, on the scene's tracks: the one Add Pose
// the panel's command and the timeline's controller run.

#include "managers/timeline_pose_commands.h"

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "managers/timeline_edits.h"

namespace {

bool isTimelinePose(const AnimTrackSegment* segment) {
    return segment && !segment->isTransition();
}

bool holdsSelectedSegment(const AnimTrack& track) {
    return std::any_of(track.getSegments().begin(), track.getSegments().end(),
                       [](const AnimTrackSegment* s) { return s && s->isSelected(); });
}

// The new segment alone selected and current over every track, as a click on its bar leaves it.
void selectTimelineSegmentAlone(AnimTrackSegment& chosen) {
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks)) {
        for (AnimTrackSegment* segment : track->getSegments()) {
            segment->setSelected(segment == &chosen);
            segment->setCurrent(segment == &chosen);
        }
    }
    announceAnimationChange(ChangeKind::timelineSelection);
}

// The edited track prepared and shown: the views hear of it and draw the current frame again.
void finishTimelineSegmentEdit(AnimTrack& track, OrvikTrackManager* tracks) {
    settleTimelineTrack(track, tracks);
    announceAnimationChange(ChangeKind::tracks, &track);
}

}  // namespace

AnimTrack* findSelectedTimelineTrack(const OrvikTrackManager& tracks) {
    // The rows show the scene's tracks in its order, a row selected with its track or with a
    // segment of it: the first such track is the first selected row.
    PtrArray<AnimTrack*> sceneTracks;
    OrvikTrackManager::collectSceneTracks(sceneTracks);
    for (AnimTrack* track : sceneTracks)
        if (track->isSelected() || holdsSelectedSegment(*track)) return track;
    // A selected object selects the row of its track.
    SceneX* scene = OrvikTrackManager::getScene();
    for (int i = 0; scene && i < scene->getSelectionCount(); ++i)
        if (AnimTrack* track = tracks.findTrackOfNode(DAGNode::fromMember(scene->getSelected(i))))
            return track;
    return nullptr;
}

bool timelinePoseRange(const AnimTrack& track, int frame, double framesPerSecond, int& first,
                       int& last) {
    if (frame < 0) return false;
    const AnimTrackSegment* covering = track.getSegmentCovering(frame);
    if (covering && !covering->isTransition()) return false;
    first = frame;
    const int type = track.getTrackType();
    if (covering) {
        // A pose in a transition splits it: the transition's rest keeps a frame after the pose
        // (when there is one) so that the pose still moves on to the next one.
        const bool singleFrame =
            type == AnimTrack::kCameraTrack || type == AnimTrack::kWarpTrack;
        last = singleFrame ? frame : timelinePoseLastFrame(track, frame, framesPerSecond);
        last = std::max(frame, std::min(last, covering->getFrameEnd() - 1));
        return true;
    }
    last = timelinePoseLastFrame(track, frame, framesPerSecond);
    // In free frames the pose ends before the next segment.
    const AnimTrackSegment* next = track.findSegmentAtFrame(frame, false);
    if (next && next->getFrameStart() > frame) last = std::min(last, next->getFrameStart() - 1);
    return last >= first;
}

int addTimelinePoseAt(AnimTrack& track, int frame, double framesPerSecond, bool select,
                      OrvikTrackManager* tracks) {
    int first = 0, last = -1;
    if (!timelinePoseRange(track, frame, framesPerSecond, first, last)) return -1;
    AnimTrackSegment* pose = track.getSegment(placeTimelinePose(track, first, last));
    if (!pose) return -1;
    fillTimelinePoseGaps(track);
    if (select) selectTimelineSegmentAlone(*pose);
    finishTimelineSegmentEdit(track, tracks);
    return track.indexOfSegment(pose);
}

namespace {

// A transition over first..last after the pose at poseIndex, set up as the track's kind wants.
AnimTrackSegment* insertTimelineTransition(AnimTrack& track, int first, int last) {
    const PtrArray<DAGNode*> none{0, 1};
    const int index = track.insertSegment(none, none, AnimTrack::kTransitionKind, first, last);
    AnimTrackSegment* added = track.getSegment(index);
    const int type = track.getTrackType();
    // Camera and warp moves are smoothed through their poses.
    if (added && (type == AnimTrack::kCameraTrack || type == AnimTrack::kWarpTrack))
        static_cast<AnimTransition*>(added)->setDoAutoSmooth(true);
    return added;
}

}  // namespace

int fillTimelinePoseGaps(AnimTrack& track) {
    int filled = 0;
    for (int i = 0; i + 1 < track.getSegmentCount(); ++i) {
        const AnimTrackSegment* pose = track.getSegment(i);
        const AnimTrackSegment* next = track.getSegment(i + 1);
        if (!isTimelinePose(pose) || !isTimelinePose(next)) continue;
        if (next->getFrameStart() <= pose->getFrameEnd() + 1) continue;
        if (insertTimelineTransition(track, pose->getFrameEnd() + 1, next->getFrameStart() - 1))
            ++filled;
    }
    return filled;
}

bool timelineTransitionGap(const AnimTrack& track, int frame, int& first, int& last) {
    // The nearest segment that ends before the frame and the next one after it: a frame before
    // the first segment finds that segment both ways, a frame inside a segment finds it too.
    const AnimTrackSegment* before = track.findSegmentAtFrame(frame - 1, true);
    const AnimTrackSegment* after = track.findSegmentAtFrame(frame, false);
    if (!isTimelinePose(before) || !isTimelinePose(after) || before == after) return false;
    first = before->getFrameEnd() + 1;
    last = after->getFrameStart() - 1;
    return frame >= first && frame <= last;
}

int addTimelineTransitionAt(AnimTrack& track, int frame, OrvikTrackManager* tracks) {
    int first = 0, last = -1;
    if (!timelineTransitionGap(track, frame, first, last)) return -1;
    AnimTrackSegment* added = insertTimelineTransition(track, first, last);
    if (!added) return -1;
    finishTimelineSegmentEdit(track, tracks);
    return track.indexOfSegment(added);
}
