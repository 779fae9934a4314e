// The animation data of a freshly read project brought into today's form: the animation groups
// of object-track segments become null objects carrying their members (convertGroupsToNulls),
// tracks written without a track node are given one (addMissingTrackNodes), and the start and
// tweak placements the segments keep for text-block nulls are reset (resetTextBlockNullCaches).
// The project's post-load pass runs them after every open, whatever the file's version.

#include <algorithm>
#include <cstdio>
#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/a_string.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr const char* kConvertedGroupPrefix = "Updated ";
constexpr const char* kOldTrackSuffix = "_AnimTrack";
// A converted group's null is named in a buffer of this many bytes (its terminator included).
constexpr size_t kConvertedNameSize = 256;

// The node moves in the scene's object array to stand just before the anchor (at the front
// without one); the anchor's place is read once the node is out.
void placeBefore(SceneX& scene, DAGNode* node, const DAGNode* anchor) {
    scene.removeMember(node, kMemberTypeObject);
    const int index = anchor ? std::max(0, scene.indexOfMember(anchor, kMemberTypeObject)) : 0;
    scene.insertMember(node, kMemberTypeObject, index - 1);
}

// The null standing for a converted group: the one already made for a group node of the same
// name (a second group reuses it), else a new one.
DAGNode* nullForGroupNode(SceneX& scene, const DAGNode& groupNode) {
    char name[kConvertedNameSize];
    std::snprintf(name, sizeof name, "%s%s", kConvertedGroupPrefix, groupNode.getName());
    if (auto* existing = DAGNode::fromMember(scene.findMember(kMemberTypeObject, name)))
        return existing;
    return ObjectP::createNullObject(&scene, name, 0);
}

// One group of the segment becomes the null: the cache that stood for the group stands for the
// null, the null goes on the track after `reference` and takes the group's members as children.
// The first member is the new reference; without members the null is left where it was made.
void convertGroupCache(SceneX& scene, AnimTrack& track, AnimTrackSegment& segment,
                       AnimElementCache& cache, DAGNode& groupNode, DAGNode*& reference) {
    AnimGroup* group = AnimTrackSegment::findGroupByNode(segment.getGroups(), &groupNode);
    DAGNode* null = nullForGroupNode(scene, groupNode);
    PtrArray<DAGNode*> members{0, 10};
    if (group) group->getMembers(members);
    DAGNode* first = members.count() > 0 ? members[0] : nullptr;
    if (first) {
        reference = first;
        placeBefore(scene, null, first);
    }
    cache.setObject(null);
    cache.setGroup(nullptr);
    cache.setParent(nullptr);
    const bool hard = group && group->getGroupType() == 1;
    cache.setGroupType(hard ? AnimElementCache::kGroupHard : AnimElementCache::kGroupSoft);
    PtrArray<DAGNode*> added{0, 1};
    added.append(null);
    track.addAssociatedObjects(added, reference, false);
    for (DAGNode* member : members) {
        if (!member) continue;
        if (AnimElementCache* memberCache =
                AnimTrackSegment::findCacheByObject(segment.getElementCaches(), member)) {
            memberCache->setParent(null);
            member->setParentByName(null->getName());
        }
    }
}

// Whether two neighbouring segments of a per_track track hold the same objects in the same
// order, compared up to the first element of the earlier one that no longer resolves.
bool sameElementsAs(const AnimTrackSegment& segment, const AnimTrackSegment& previous) {
    const auto& caches = segment.getElementCaches();
    const auto& before = previous.getElementCaches();
    if (caches.count() != before.count()) return false;
    for (int i = 0; i < caches.count(); ++i) {
        DAGNode* earlier = before[i]->getObject();
        if (!earlier) return true;
        if (caches[i]->getObject() != earlier) return false;
    }
    return true;
}

void convertTrackGroups(SceneX& scene, AnimTrack& track) {
    int animType = track.getAnimType();
    const AnimTrackSegment* previous = nullptr;
    for (AnimTrackSegment* segment : track.getSegments()) {
        DAGNode* reference = track.getTrackNode();
        const auto& caches = segment->getElementCaches();
        for (int c = 0; c < caches.count(); ++c) {
            AnimElementCache& cache = *caches[c];
            if (DAGNode* groupNode = cache.getGroupNode()) {
                convertGroupCache(scene, track, *segment, cache, *groupNode, reference);
            } else if (DAGNode* object = cache.getObject()) {
                reference = object;
            }
        }
        PtrArray<AnimGroup*>& groups = segment->getGroups();
        for (int g = groups.count() - 1; g >= 0; --g)
            delete groups[g];
        groups.setCount(0);
        if (animType == AnimTrack::kPerTrack && previous && !sameElementsAs(*segment, *previous))
            animType = AnimTrack::kPerSegment;
        previous = segment;
    }
    track.setAnimType(animType);
}

// The null that becomes a track's node takes the track's states.
void takeTrackStates(DAGNode& null, const AnimTrack& track) {
    null.setVisible(track.getVisState() == 0);
    null.setSolo(track.getSoloState() == 0);
    null.setSoloGhost(track.getSoloState() == 2);
    null.setLocked(track.getLockState() == 0);
}

}  // namespace

int OrvikTrackManager::convertGroupsToNulls() {
    SceneX* scene = getScene();
    if (!scene) return 0;
    for (int t = 0; t < getTrackCount(scene); ++t) {
        AnimTrack* track = getTrack(scene, t);
        if (track && track->getTrackType() == AnimTrack::kObjectTrack)
            convertTrackGroups(*scene, *track);
    }
    return 0;
}

int OrvikTrackManager::resetTextBlockNullCaches() {
    SceneX* scene = getScene();
    if (!scene) return 0;
    Transform identity;
    identity.setTransformOrder("trs");
    identity.setRotateOrder("xyz");
    for (int t = 0; t < getTrackCount(scene); ++t) {
        AnimTrack* track = getTrack(scene, t);
        if (!track) continue;
        for (AnimTrackSegment* segment : track->getSegments()) {
            for (AnimElementCache* cache : segment->getElementCaches()) {
                const DAGNode* object = cache->getObject();
                if (!object || !object->isTextBlockNull()) continue;
                cache->setStartTransform(identity);
                cache->setTweakTransform(identity);
            }
        }
    }
    return 0;
}

int OrvikTrackManager::addMissingTrackNodes() {
    SceneX* scene = getScene();
    if (!scene) return 0;
    const AnimGlobals* globals = getAnimGlobals(scene);
    const double now = globals ? globals->getCurrFrame() : 0.0;
    for (int t = 0; t < getTrackCount(scene); ++t) {
        AnimTrack* track = getTrack(scene, t);
        if (!track) continue;
        if (!track->getTrackNode()) {
            PtrArray<DAGNode*> elements{0, 10};
            track->collectElements(elements, now, true);
            DAGNode* first = elements.count() > 0 ? elements[0] : nullptr;
            const AString oldName(track->getName());
            track->setName((std::string(oldName.c_str()) + kOldTrackSuffix).c_str());
            DAGNode* null = ObjectP::createNullObject(scene, oldName.c_str(), 0);
            takeTrackStates(*null, *track);
            placeBefore(*scene, null, first);
            track->setTrackNode(null);
            null->setOpenHierarchy(true);
            track->keepTrackNodeFirst();
            PtrArray<DAGNode*> nodes{0, 1};
            nodes.append(null);
            moveNodesToTrack(t, nodes, first, false, true);
        }
        // Top-level elements hang under the track's node.
        DAGNode* trackNode = track->getTrackNode();
        if (!trackNode) continue;
        for (AnimTrackSegment* segment : track->getSegments()) {
            for (AnimElementCache* cache : segment->getElementCaches()) {
                DAGNode* parent = cache->getParentNode();
                if (parent && !parent->isRoot()) continue;
                DAGNode* object = cache->getObject();
                if (!object || object == trackNode) continue;
                object->setParentByName(trackNode->getName());
                cache->setParent(trackNode);
            }
        }
    }
    return 0;
}
