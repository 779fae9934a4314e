#include "app/services/app_undo_services.h"

#include "animation/orvik_track_manager.h"
#include "managers/orvik_object_manager.h"

void AppUndoServices::layOutTextBlocks() {
    if (OrvikObjectManager* objects = managers_.objectManager) objects->rebuildAllTextBlocks(false);
}

void AppUndoServices::evaluateTracksAtCurrentFrame() {
    OrvikTrackManager* tracks = managers_.trackManager;
    if (!tracks) return;
    // The restored copies of the tracks carry none of their segments' prepared state: each is
    // prepared again before the scene is evaluated (forced: the frame is the one shown, the
    // tracks under it are not).
    tracks->recomputeTracks(nullptr);
    tracks->goToTime(-1, true, false, true);
}
