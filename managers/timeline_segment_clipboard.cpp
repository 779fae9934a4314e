// The timeline's segment Copy and Paste over the scene's tracks and the clipboard.

#include "managers/timeline_segment_clipboard.h"

#include <memory>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/object_scrap.h"

namespace {

// The selected segments, row by row from the top and left to right in a row.
std::vector<AnimTrackSegment*> selectedTimelineSegments() {
    std::vector<AnimTrackSegment*> selected;
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks))
        for (AnimTrackSegment* segment : track->getSegments())
            if (segment && segment->isSelected()) selected.push_back(segment);
    return selected;
}

// A copy of the segment in the clipboard's own scene, unselected.
std::unique_ptr<AnimTrackSegment> clipboardCopyOf(AnimTrackSegment& segment, SceneX& into) {
    if (segment.isTransition()) {
        auto copy = std::make_unique<AnimTransition>(&into, segment.getTrackType());
        copy->copyFrom(static_cast<const AnimTransition&>(segment));
        copy->setSelected(false);
        copy->setCurrent(false);
        return copy;
    }
    auto copy = std::make_unique<AnimPose>(&into, segment.getTrackType());
    copy->copyFromScene(static_cast<const AnimPose&>(segment));
    copy->setSelected(false);
    copy->setCurrent(false);
    return copy;
}

// The source's content onto the target, the target's frames kept; false when they do not fit.
bool pasteSegmentContent(AnimTrackSegment& target, AnimTrackSegment& source) {
    if (target.getTrackType() != source.getTrackType()) return false;
    if (target.isTransition() != source.isTransition()) return false;
    const int start = target.getFrameStart();
    const int end = start + target.getDuration();
    if (target.isTransition()) {
        static_cast<AnimTransition&>(target).pasteFrom(static_cast<const AnimTransition&>(source));
    } else {
        if ((target.getAttachedBlock() != nullptr) != (source.getAttachedBlock() != nullptr))
            return false;
        static_cast<AnimPose&>(target).pasteFrom(static_cast<const AnimPose&>(source));
    }
    target.setFrameStart(start);
    target.setDuration(end - start);
    return true;
}

}  // namespace

bool canCopyTimelineSegments() {
    return !selectedTimelineSegments().empty();
}

bool copyTimelineSegments(ObjectScrap& clipboard) {
    const std::vector<AnimTrackSegment*> selected = selectedTimelineSegments();
    if (selected.empty()) return false;
    SceneX& into = clipboard.getSegmentScene();
    std::vector<std::unique_ptr<AnimTrackSegment>> copies;
    for (AnimTrackSegment* segment : selected) copies.push_back(clipboardCopyOf(*segment, into));
    clipboard.setSegments(std::move(copies));
    return true;
}

SegmentPaste pasteTimelineSegments(OrvikTrackManager& tracks, const ObjectScrap& clipboard) {
    const auto& sources = clipboard.getSegments();
    if (sources.empty()) return SegmentPaste::nothingToPaste;
    const std::vector<AnimTrackSegment*> targets = selectedTimelineSegments();
    if (targets.empty()) return SegmentPaste::noTarget;
    bool matched = targets.size() == sources.size();
    for (size_t i = 0; i < targets.size() && i < sources.size(); ++i) {
        if (!pasteSegmentContent(*targets[i], *sources[i])) {
            matched = false;
            break;
        }
    }
    if (!matched) showMessage(kSegmentsMismatchMessage);
    tracks.recomputeTracks(nullptr);
    announceAnimationChange(ChangeKind::tracks);
    return matched ? SegmentPaste::pasted : SegmentPaste::mismatched;
}
