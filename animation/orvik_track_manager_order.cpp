// The order of the scene's tracks as a whole: what the Object List's rows ask for after rows were
// dragged or grouped. The timeline's rows follow the scene's list.

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_order.h"
#include "core/change_notices.h"
#include "core/member_types.h"
#include "core/scene_x.h"

bool orderSceneTracks(Scene& scene, const std::vector<AnimTrack*>& order) {
    int place = 0;
    bool moved = false;
    std::vector<const AnimTrack*> placed;
    for (AnimTrack* track : order) {
        if (!track || std::find(placed.begin(), placed.end(), track) != placed.end()) continue;
        const int index = scene.indexOfMember(track, kMemberTypeTrack);
        if (index < 0) continue;
        placed.push_back(track);
        if (index != place) {
            scene.removeMember(track, kMemberTypeTrack);
            // After the track at place - 1 (-1: at the front).
            scene.insertMember(track, kMemberTypeTrack, place - 1);
            moved = true;
        }
        ++place;
    }
    return moved;
}

bool OrvikTrackManager::orderTracks(const std::vector<AnimTrack*>& order) {
    SceneX* scene = getScene();
    if (!scene || !orderSceneTracks(*scene, order)) return false;
    scene->announce(ChangeKind::tracks, nullptr);
    return true;
}
