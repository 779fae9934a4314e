// The timeline and the tracks kept in step with the scene: the rows of a freshly loaded scene
// made from its tracks (rebuildTimeline) and brought in line after edits (syncTimelineRows),
// loose objects given a track (addTracksForLooseObjects), one object moved onto a track by scene
// index (moveObjectToTrack), and the nodes' present placement, origin or group type written into
// their tracks' element records (storeCurrentPlacementInPoses, recenterSelectedObjects,
// updateGroupTypeInTrack).

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/bounds3d.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

constexpr const char* kLooseObjectsTrackName = "Object Track.1";

// The list less its null entries (names that resolve to nothing).
void dropNulls(PtrArray<DAGNode*>& nodes) {
    for (int i = nodes.count() - 1; i >= 0; --i)
        if (!nodes[i]) nodes.remove(i);
}

// The object track's nodes (its track node first) lead the scene's object array from index
// `next` on, in the track's order; `next` moves past them.
void orderObjectsAfterTrack(SceneX& scene, const PtrArray<DAGNode*>& nodes, int& next) {
    for (DAGNode* node : nodes) {
        // Only members of the object array have a place in it.
        if (!node || node->getMemberType() != kMemberTypeObject) continue;
        if (scene.indexOfMember(node, kMemberTypeObject) != next) {
            scene.removeMember(node, kMemberTypeObject);
            scene.insertMember(node, kMemberTypeObject, next - 1);
        }
        ++next;
    }
}

// The elements of each segment of the object track in the order of the track's nodes (on a
// per_segment track, of its nodes at the segment's start); missing group nodes made again.
void orderSegmentElements(AnimTrack& track, const PtrArray<DAGNode*>& trackNodes) {
    PtrArray<DAGNode*> segmentNodes{0, 10};
    for (AnimTrackSegment* segment : track.getSegments()) {
        if (track.getTrackType() == AnimTrack::kObjectTrack) {
            const PtrArray<DAGNode*>* order = &trackNodes;
            if (track.isPerSegment()) {
                track.collectElements(segmentNodes, segment->getFrameStart());
                dropNulls(segmentNodes);
                order = &segmentNodes;
            }
            for (int j = 0; j < order->count(); ++j)
                if (segment->findCacheOfObject((*order)[j]))
                    segment->moveElementOfNode((*order)[j], j);
        }
        segment->ensureGroupNodes();
    }
}

// The row showing the track, null when none.
OrvikTrackControl* rowOfTrack(const OrvikTrackManager& tracks, const AnimTrack* track) {
    for (int r = 0; r < tracks.getRowCount(); ++r)
        if (tracks.getTrackControl(r)->getTrack() == track) return tracks.getTrackControl(r);
    return nullptr;
}

// A null of a text block keeps its own origin: it is the block's anchor.
bool isTextBlockNull(const SceneMember* member) {
    const auto* object = dynamic_cast<const ObjectP*>(member);
    return object &&
           (object->getPrimitiveType() == kPrimitiveNull ||
            object->getPrimitiveType() == kPrimitiveGroupNull) &&
           object->getNullType() == ObjectP::kNullTextBlock;
}

}  // namespace

// ---------------------------------------------------------------- the rows from the tracks

int OrvikTrackManager::rebuildTimeline() {
    timelinePlayback().stop();
    SceneX* scene = getScene();
    if (!timeline_ || !scene) return -1;
    // A camera track moves to the front as its row is made: the tracks are taken in their order
    // before that.
    PtrArray<AnimTrack*> tracks{0, 10};
    collectSceneTracks(tracks);
    int next = 0;
    for (AnimTrack* track : tracks) {
        PtrArray<DAGNode*> nodes{0, 10};
        if (track->getTrackType() == AnimTrack::kObjectTrack) {
            track->collectElements(nodes, -1.0);
            orderObjectsAfterTrack(*scene, nodes, next);
        } else if (track->getTrackType() == AnimTrack::kCameraTrack) {
            if (DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
                nodes.append(camera);
        }
        dropNulls(nodes);
        createTrack(track->getName(), nodes, track->getTrackType(), false, false, false, false, -1,
                    false);
        orderSegmentElements(*track, nodes);
        // The row's bars show the segments with the marks they were saved with.
        if (OrvikTrackControl* row = rowOfTrack(*this, track)) row->rebuildSegmentControls();
    }
    announceAnimationChange(ChangeKind::tracks);
    recomputeTracks(nullptr);
    return 0;
}

bool OrvikTrackManager::syncTimelineRows() {
    SceneX* scene = getScene();
    if (!timeline_ || !scene) return false;
    // The rows stand as they should when row i shows track i with one bar per segment.
    bool inStep = getRowCount() == getTrackCount(scene);
    for (int i = 0; inStep && i < getRowCount(); ++i) {
        const OrvikTrackControl* row = getTrackControl(i);
        inStep = row->showsTrack(getTrack(scene, i)) &&
                 row->getSegmentControlCount() == getTrack(scene, i)->getSegmentCount();
    }
    if (inStep) return false;
    // A row may still point at a track that is gone: rows are let go of without their tracks,
    // then made anew in the scene's order (the marks live in the segments and stay).
    timeline_->removeAllRows(false);
    for (int i = 0; i < getTrackCount(scene); ++i) {
        AnimTrack* track = getTrack(scene, i);
        OrvikTrackControl* row = timeline_->addTrackRow(track, -1, false);
        // A camera row goes first whatever the scene's order: the rows follow the scene.
        if (getTrackControl(i) != row) timeline_->moveTrackRow(getRowIndex(row), i, true, false);
    }
    announceAnimationChange(ChangeKind::tracks);
    refreshTimeline(nullptr);
    return true;
}

// ---------------------------------------------------------------- objects onto tracks

int OrvikTrackManager::addTracksForLooseObjects() {
    SceneX* scene = getScene();
    if (!scene) return 0;
    PtrArray<DAGNode*> loose{0, 10};
    AnimationServices& services = animationServices();
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
        auto* object = Object::fromMember(scene->getMember(kMemberTypeObject, i));
        if (!object || !object->hasStateFlag(Object::kStateStandalone)) continue;
        if (services.objectListHasLayerFor(object) || findTrackOfNode(object)) continue;
        loose.append(object);
    }
    if (loose.count() > 0)
        createTrack(kLooseObjectsTrackName, loose, AnimTrack::kObjectTrack, true, true, true, true,
                    -1, true);
    return 0;
}

int OrvikTrackManager::moveObjectToTrack(DAGNode* object, int indexA, int trackIndex, int indexB,
                                         bool afterSubtree) {
    SceneX* scene = getScene();
    if (!scene || !object) return 0;
    auto objectAt = [&](int index) {
        return index < 0 ? nullptr : DAGNode::fromMember(scene->getMember(kMemberTypeObject, index));
    };
    const DAGNode* a = objectAt(indexA);
    DAGNode* b = objectAt(indexB);
    const int count = scene->getMemberCount(kMemberTypeObject);
    if (count > 0 && !b) {
        b = objectAt(count - 1);
        afterSubtree = true;
    }
    PtrArray<DAGNode*> nodes{0, 1};
    nodes.append(object);
    if (!a && indexB < 0) return moveNodesToTrack(trackIndex, nodes, nullptr, true, false);
    return moveNodesToTrack(trackIndex, nodes, b, afterSubtree, false);
}

// ---------------------------------------------------------------- placements into the tracks

int OrvikTrackManager::storeCurrentPlacementInPoses() {
    const int frame = truncateToInt32(getSceneCurrentFrame());
    PtrArray<AnimTrack*> tracks{0, 10};
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        AnimTrackSegment* segment = track->getSegmentCovering(frame);
        if (!segment && track->getSegmentCount() > 0) {
            segment = track->findSegmentAtFrame(frame, true);
            if (!segment) segment = track->findSegmentAtFrame(frame, false);
        }
        if (!segment || segment->isTransition()) continue;
        segment->adoptNodeTransforms();
        segment->setNeedsUpdate(true);
    }
    recomputeTracks(nullptr);
    goToTime(getSceneCurrentFrame(), true, false, true);
    return 0;
}

int OrvikTrackManager::recenterSelectedObjects() {
    SceneX* scene = getScene();
    if (!scene) return 0;
    // A copy: the origin edits may touch the selection's members.
    const PtrArray<SceneMember*> selected = scene->getSelectionList();
    for (SceneMember* member : selected) {
        auto* object = Object::fromMember(member);
        if (!object || isTextBlockNull(member)) continue;
        Vector3 origin = boxCenter(object->getBounds(2));
        setNodeOriginInTrack(object, origin, nullptr, false);
    }
    return recomputeTracks(nullptr);
}

void OrvikTrackManager::updateGroupTypeInTrack(DAGNode* node) {
    OrvikTrackControl* row = findTrackControlForNode(node, nullptr);
    if (!row || !row->getTrack()) return;
    row->getTrack()->setElementGroupTypeAtTime(node, getSceneCurrentFrame());
    recomputeTracks(row);
}
