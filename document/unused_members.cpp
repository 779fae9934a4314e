#include "document/unused_members.h"

#include <utility>
#include <vector>

#include "core/scene_member.h"
#include "core/scene_x.h"

namespace {

// The purge's kinds that keep what they use: the objects and tracks.
constexpr int kObjectsAndTracksKeep = 1;

}  // namespace

void deleteUnusedMembersAmong(SceneX& scene,
                              const std::function<bool(const SceneMember&)>& mayGo) {
    std::vector<std::pair<SceneMember*, bool>> marks;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            SceneMember* member = scene.getMember(type, i);
            marks.emplace_back(member, member->isInUse());
        }
    scene.purgeUnusedMembers(kObjectsAndTracksKeep, false, mayGo);
    for (const auto& [member, inUse] : marks)
        if (scene.containsMember(member)) member->setInUse(inUse);
}
