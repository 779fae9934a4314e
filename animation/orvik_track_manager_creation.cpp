// The track manager's making of tracks (createTrack), its moving of nodes onto a track
// (moveNodesToTrack) and the tracks of objects just created or imported (addTrackForNewObjects).
//
// A new track is named from a base name made unique in the scene; the track takes the base name
// followed by "_AnimTrack" and its track node, a null object directly under the root, the base
// name itself. Undo is the callers' business: they record the scene before they call.
//
// Without a timeline these operations work on the model alone: the track's element list, its
// cameras or its selected flag take what the timeline's row would have given it, and the first
// pose is inserted directly over the scene's first second.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/name_hash_table.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "objects/warps/warp_instance.h"
#include "text/text_block.h"

namespace {

constexpr const char* kNewObjectTrackName = "Object Track.1";

// The base name of a new track, which its node takes, and the track's own name, the base followed
// by "_AnimTrack": the name cut to fit, made unique by the scene when a live member holds exactly
// that name, and numbered on while a live member holds the track's name. A track whose node was
// deleted keeps its name; a new track given that name would share its name entry, and the older
// track would be lost to every look-up by name (an undo's write-back among them).
struct TrackBaseName {
    char text[Scene::kNameBufferSize] = {};
    std::string trackName;
    TrackBaseName(SceneX& scene, const char* name) {
        std::snprintf(text, sizeof text, "%s", name ? name : "");
        if (scene.getNameTable()->contains(text, NameCase::exact, NullValues::skip))
            scene.makeUniqueName(text);
        nameTrack();
        if (!scene.isNameHeld(trackName.c_str())) return;
        // The scene numbers the base from the lowest number whose base is free; the numbers
        // after it are tried for both names.
        const char* dot = std::strrchr(text, '.');
        const std::string stem(text, dot ? size_t(dot - text) : std::strlen(text));
        long number = dot ? std::strtol(dot + 1, nullptr, 10) : 0;
        do {
            char suffix[24];
            const int suffixLength = std::snprintf(suffix, sizeof suffix, ".%ld", ++number);
            std::snprintf(text, sizeof text, "%.*s%s", Scene::kNameBufferSize - 1 - suffixLength,
                          stem.c_str(), suffix);
            nameTrack();
        } while (scene.isNameHeld(text) || scene.isNameHeld(trackName.c_str()));
    }

  private:
    void nameTrack() { trackName = std::string(text) + AnimTrack::kNameSuffix; }
};

// A null object of primitive type NULL or GROUP_NULL, of any null type.
bool isNullObject(const DAGNode& node) {
    const auto* object = dynamic_cast<const ObjectP*>(&node);
    return object && (object->getPrimitiveType() == kPrimitiveNull ||
                      object->getPrimitiveType() == kPrimitiveGroupNull);
}

// A null that is not a text block's: it joins a per_segment track only at the time marker.
bool isPlainNull(const DAGNode& node) {
    return isNullObject(node) &&
           static_cast<const ObjectP&>(node).getNullType() != ObjectP::kNullTextBlock;
}

// Both nodes are characters of one text block.
bool isSameText(DAGNode* node, DAGNode* reference) {
    TextBlock* first = nullptr;
    TextBlock* second = nullptr;
    return reference && isTextObject(node, &first) && isTextObject(reference, &second) &&
           first == second;
}

// The names of the nodes, in the scene's table (null entries left out).
NameRefArray namesOf(SceneX& scene, const PtrArray<DAGNode*>& nodes) {
    NameRefArray names{0, 10};
    for (DAGNode* node : nodes)
        if (node) names.appendName(scene.getNameTable(), node->getName());
    return names;
}

// An object track's nodes: a group stands for its direct children; the track's node leads.
PtrArray<DAGNode*> objectTrackNodes(const PtrArray<DAGNode*>& nodes, DAGNode* trackNode) {
    PtrArray<DAGNode*> list{0, 10};
    const bool trackNodeFirst = nodes.count() > 0 && nodes[0] == trackNode;
    if (trackNode && !trackNodeFirst) list.append(trackNode);
    for (DAGNode* node : nodes) {
        if (!node) continue;
        if (node->getMemberType() != kMemberTypeGroup) {
            // Listed once: the track's node stays at the front.
            if (node != trackNode || trackNodeFirst) list.append(node);
            continue;
        }
        for (int i = 0; i < node->countChildren(false); ++i)
            if (DAGNode* child = node->getChild(i)) list.append(child);
    }
    return list;
}

// The nodes become the track's objects, as the timeline row does it: with replace, elements that
// are not among them leave every segment and each joins every segment (a per_segment track's
// segments keep their own choice); without, each joins every segment after the one before it.
void setTrackObjects(AnimTrack& track, const PtrArray<DAGNode*>& nodes, bool replace) {
    if (replace) {
        PtrArray<DAGNode*> current{0, 10}, dropped{0, 10};
        for (DAGNode* node : track.collectElements(current, -1, true))
            if (node && nodes.indexOf(node) < 0) dropped.append(node);
        if (dropped.count() > 0)
            for (AnimTrackSegment* segment : track.getSegments())
                segment->removeElements(dropped);
    }
    if (!replace || !track.isPerSegment()) {
        for (AnimTrackSegment* segment : track.getSegments())
            for (int i = 0; i < nodes.count(); ++i)
                segment->addElement(nodes[i], i > 0 ? nodes[i - 1] : nullptr, true, false);
    }
    track.setAssociatedObjects(nodes);
}

// The first frame after one second of frames from the scene's first frame, clipped to its last.
void firstPoseFrames(int& start, int& last) {
    start = getSceneFrameStart();
    const int end = getSceneFrameEnd();
    last = int(start + getSceneFramesPerSecond() + 0.5 - 1);
    if (last >= end) last = end;
}

void giveObjectTrackItsNodes(OrvikTrackManager& tracks, AnimTrack& track,
                             const PtrArray<DAGNode*>& given, const PtrArray<DAGNode*>& list,
                             bool selectRow, bool removeFromOtherTracks, bool refresh) {
    if (removeFromOtherTracks) {
        SceneX* scene = OrvikTrackManager::getScene();
        tracks.removeNodesFromTracks(namesOf(*scene, given));
    }
    if (refresh) tracks.recomputeTracks(nullptr);
    if (!tracks.showsRows()) {
        track.setAssociatedObjects(list);
        return;
    }
    setTrackObjects(track, list, removeFromOtherTracks);
    if (selectRow) tracks.selectTimelineRow(&track, false, true);
}

void giveCameraTrackItsCamera(OrvikTrackManager& tracks, AnimTrack& track,
                              const PtrArray<DAGNode*>& cameras, bool selectRow) {
    // The camera track leads the scene's tracks.
    SceneX* scene = OrvikTrackManager::getScene();
    scene->removeMember(&track, kMemberTypeTrack);
    scene->insertMember(&track, kMemberTypeTrack, -1);
    track.setCameras(cameras);
    if (tracks.showsRows() && selectRow) tracks.selectTimelineRow(&track, false, true);
}

void placeWarpTrack(OrvikTrackManager& tracks, AnimTrack& track, int position, bool selectRow) {
    // A warp track stands right after the track it warps.
    if (position >= 0) {
        SceneX* scene = OrvikTrackManager::getScene();
        scene->removeMember(&track, kMemberTypeTrack);
        scene->insertMember(&track, kMemberTypeTrack, position);
    }
    track.setWarpInstance(std::make_unique<WarpInstance>());
    if (!tracks.showsRows()) {
        track.setSelected(true);
        return;
    }
    if (selectRow) tracks.selectTimelineRow(&track, false, true);
}

void insertFirstPose(AnimTrack& track, const PtrArray<DAGNode*>& nodes,
                     const PtrArray<DAGNode*>& cameras) {
    int start = 0, last = 0;
    firstPoseFrames(start, last);
    const int index = track.insertSegment(nodes, cameras, AnimTrack::kPoseKind, start, last);
    if (track.getTrackType() == AnimTrack::kWarpTrack)
        if (AnimTrackSegment* pose = track.getSegment(index)) pose->ensureWarp(WarpInstance());
}

// The node is the node of some track of the current scene.
bool isTrackNode(const DAGNode& node) {
    PtrArray<AnimTrack*> tracks{0, 10};
    for (const AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks))
        if (track->getTrackNode() == &node) return true;
    return false;
}

// Where the node hangs on the track (see moveNodesToTrack) and the parent its elements record;
// null when it is the track's own node.
DAGNode* placeNodeForTrack(DAGNode& node, DAGNode* trackNode, DAGNode* reference,
                           bool keepHierarchy) {
    DAGNode* root = node.getScene()->getRoot();
    DAGNode* parent = node.getParent();
    // A node inside a group below the top level stays in that group.
    DAGNode* target = trackNode;
    if (parent && parent != root && parent->getParent() != root) target = parent;
    if (target == &node) return nullptr;
    // A node kept where it is records its parent; one directly under another track's node
    // records this track's node, as it changes tracks. An object of the top level that is no
    // track's node stays its parent (the next evaluation puts elements under their records).
    if (keepHierarchy && reference && parent != root)
        return parent && parent->getParent() == root && isTrackNode(*parent) ? target : parent;
    DAGNode* referenceParent = reference ? reference->getParent() : nullptr;
    if (referenceParent && referenceParent != root &&
        referenceParent->getMemberType() == kMemberTypeObject) {
        node.setParentByName(referenceParent->getName());
        return referenceParent;
    }
    if (target && parent != target) {
        node.setParentByName(target->getName());
    }
    return target;
}

// The nodes join every segment of the track one after another, the first after afterNode.
void insertNodesIntoTrack(AnimTrack& track, const PtrArray<DAGNode*>& nodes, DAGNode* afterNode,
                          bool afterSubtree, bool keepHierarchy) {
    DAGNode* trackNode = track.getTrackNode();
    DAGNode* reference = afterNode;
    bool insertAfter = afterSubtree;
    bool subtree = afterSubtree;
    bool trackNodeMoved = false;
    for (DAGNode* node : nodes) {
        if (!node) continue;
        DAGNode* recorded = placeNodeForTrack(*node, trackNode, reference, keepHierarchy);
        const bool plainNull = isPlainNull(*node);
        auto* object = dynamic_cast<Object*>(node);
        const bool markFragments =
            object && !isNullObject(*node) && !object->hasStateFlag(Object::kStateIsFragment);
        const bool sameText = isSameText(node, reference);
        if (node == trackNode) {
            reference = nullptr;
            subtree = false;
            trackNodeMoved = true;
        }
        int current = -1;
        track.findSegmentAtFrame(int(getSceneCurrentFrame()), true, &current);
        for (int s = 0; s < track.getSegmentCount(); ++s) {
            if (plainNull && track.isPerSegment() && s != current) continue;
            if (markFragments) object->setUpdateFlag(Object::kUpdateTrackMembership);
            AnimTrackSegment* segment = track.getSegment(s);
            // The segment's own answer gives the parent only where none was recorded: the
            // parent the node hangs under is the one its element must keep, or the next
            // evaluation would move the node out of its group.
            DAGNode* parent = recorded;
            DAGNode* anchor = segment->resolveElementAndParent(reference, parent, !subtree);
            if (recorded) parent = recorded;
            const int index = segment->addElement(node, anchor, insertAfter, sameText);
            if (parent) segment->setElementParent(index, parent);
        }
        reference = node;
        insertAfter = true;
    }
    track.addAssociatedObjects(nodes, afterNode, afterSubtree && !trackNodeMoved);
}

}  // namespace

// ---------------------------------------------------------------- createTrack

int OrvikTrackManager::createTrack(const char* name, const PtrArray<DAGNode*>& nodes, int trackType,
                                   bool createNew, bool selectRow, bool addFirstPose,
                                   bool removeFromOtherTracks, int position, bool refresh) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    AnimTrack* track = nullptr;
    if (createNew) {
        const TrackBaseName base(*scene, name);
        // Made under its own name at once: a rename from the base name would take along every
        // link that names the base (a deleted node's track), which then named this track.
        track = new AnimTrack(scene, base.trackName.c_str(), trackType);
        ObjectP* node = ObjectP::createNullObject(scene, base.text, ObjectP::kNull3D);
        node->setParentByName(scene->getRoot()->getName());
        node->setOpenHierarchy(true);
        track->setTrackNode(node);
    } else {
        // The rows of a loaded scene's tracks: the track must be there; a name that names none
        // leaves everything as it is.
        track = asTrack(scene->findMember(kMemberTypeTrack, name));
        if (!track) return 0;
    }

    PtrArray<DAGNode*> poseNodes{0, 10}, poseCameras{0, 10};
    switch (trackType) {
        case AnimTrack::kObjectTrack:
            poseNodes = objectTrackNodes(nodes, track->getTrackNode());
            giveObjectTrackItsNodes(*this, *track, nodes, poseNodes, selectRow,
                                    removeFromOtherTracks, refresh);
            break;
        case AnimTrack::kCameraTrack:
            if (auto* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
                poseCameras.append(camera);
            giveCameraTrackItsCamera(*this, *track, poseCameras, selectRow);
            break;
        case AnimTrack::kWarpTrack:
            placeWarpTrack(*this, *track, position, selectRow);
            break;
        default:
            break;
    }
    if (addFirstPose) insertFirstPose(*track, poseNodes, poseCameras);
    announceAnimationChange(ChangeKind::tracks, track);
    return 0;
}

// ---------------------------------------------------------------- moveNodesToTrack

int OrvikTrackManager::moveNodesToTrack(int trackIndex, const PtrArray<DAGNode*>& nodes,
                                        DAGNode* afterNode, bool afterSubtree, bool keepHierarchy) {
    SceneX* scene = getScene();
    if (!scene || nodes.count() == 0) return 0;
    const NameRefArray names = namesOf(*scene, nodes);
    if (trackIndex < 0) {
        // A new track has its row on the timeline; without one nothing is made.
        if (!rowsShown_) return 0;
        PtrArray<DAGNode*> parents{0, 10};
        for (DAGNode* node : nodes)
            parents.append(node ? node->getParent() : nullptr);
        createTrack(kNewObjectTrackName, nodes, AnimTrack::kObjectTrack, true, true, true, true, -1,
                    true);
        trackIndex = getTrackCount(scene) - 1;
        for (int i = 0; i < nodes.count(); ++i)
            if (nodes[i] && parents[i]) nodes[i]->setParentByName(parents[i]->getName());
    }
    AnimTrack* track = getTrack(scene, trackIndex);
    if (!track) return 0;
    if (!(keepHierarchy && afterNode)) {
        removeNodesFromTracks(names);
        syncAllTrackGroups();
    }
    insertNodesIntoTrack(*track, nodes, afterNode, afterSubtree, keepHierarchy);
    if (AnimTrack* row = getRowTrack(trackIndex)) row->setSelected(true);
    return 0;
}

// ---------------------------------------------------------------- addTrackForNewObjects

int OrvikTrackManager::addTrackForNewObjects(int firstIndex, bool oneTrackEach) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    const int count = scene->getMemberCount(kMemberTypeObject);
    if (firstIndex < 0) firstIndex = 0;
    if (firstIndex >= count) return 0;
    PtrArray<DAGNode*> objects{0, 10};
    for (int i = firstIndex; i < count; ++i)
        if (DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i)))
            objects.append(node);
    const int rowsBefore = getRowCount();
    if (oneTrackEach) {
        for (DAGNode* object : objects) {
            PtrArray<DAGNode*> one{0, 1};
            one.append(object);
            createTrack(kNewObjectTrackName, one, AnimTrack::kObjectTrack, true, true, true, true,
                        -1, true);
        }
    } else {
        createTrack(kNewObjectTrackName, objects, AnimTrack::kObjectTrack, true, true, true, true,
                    -1, true);
    }
    if (rowsShown_)
        for (int row = std::max(rowsBefore, 0); row < getRowCount(); ++row)
            recomputeTracks(getRowTrack(row));
    goToTime(getSceneCurrentFrame(), true, false, true);
    return 0;
}
