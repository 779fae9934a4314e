// What the Animation Controls panel and its controls ask of the timeline: while one of them is
// pressed, the marker brought to the segment the control edits; the rows its parent menus list.

#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_timeline.h"

void OrvikAnimTimelinePanel::onUiNotice(const UiNotice& notice) {
    switch (notice.kind) {
        case UiNotice::Kind::controlDragBegins:
            beginControlDrag();
            return;
        case UiNotice::Kind::controlDragEnds:
            endControlDrag();
            return;
        case UiNotice::Kind::segmentEditStarts:
            syncMarkerToSegment();
            return;
        case UiNotice::Kind::trackRowsWanted:
            if (notice.rows) *notice.rows = trackNames_.get();
            return;
        case UiNotice::Kind::warpRefitted:
            // Set Warp Target: the selected warp track's warp goes with the track above it.
            sendCommand(kSetWarpTargetId, 0);
            return;
        default:
            return;
    }
}

void OrvikAnimTimelinePanel::syncMarkerToSegment() {
    const OrvikSceneManager* scenes = sceneManagerServices().sceneManager();
    if (scenes && !scenes->switches.timelineSync) return;
    const AnimTrackSegment* current = tracks_ ? tracks_->findCurrentSegment() : nullptr;
    const AnimTrackSegment* segment = current;
    if (!segment) return;
    const int start = segment->getFrameStart();
    if (ruler_->getCurrentFrame() == start) return;
    setTime(start, true);
}
