#include "app/anim_controls/anim_command_steps.h"

#include <vector>

#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"

namespace animcommands {

OrvikAnimTimelinePanel* timelinePanel() {
    TolbrentApp* app = getApp();
    OrvikFrameManager* frames = app ? app->frameManager() : nullptr;
    return frames ? dynamic_cast<OrvikAnimTimelinePanel*>(
                        frames->getPanel(OrvikAnimTimelinePanel::kPanelId))
                  : nullptr;
}

void syncMarkerToSegment() {
    if (OrvikAnimTimelinePanel* timeline = timelinePanel()) timeline->syncMarkerToSegment();
}

void recordTracksUndo(const UndoAction& action) {
    PtrArray<SceneMember*> tracks;
    OrvikTrackManager::listTracksAndNodes(tracks, false);
    recordUndo(std::vector<SceneMember*>(tracks.begin(), tracks.end()), false, action);
}

void goToFrame(OrvikTrackManager& tracks, double frame) {
    tracks.goToTime(frame, true, false, true);
}

void announceTracksChanged() {
    announceAnimationChange(ChangeKind::tracks);
}

}  // namespace animcommands
