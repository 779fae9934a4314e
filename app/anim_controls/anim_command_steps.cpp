#include "app/anim_controls/anim_command_steps.h"

#include <vector>

#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "app/commands/ui_notices.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"

namespace animcommands {

void syncMarkerToSegment(UiNotices* notices) {
    if (notices) notices->announce(UiNotice{.kind = UiNotice::Kind::segmentEditStarts});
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
