// Changes made outside the timeline that reach every segment of every track: the order of a
// track's elements, a placement every pose starts from, the records of fragment pieces, and the
// groups no longer used.

#include "animation/anim_element_cache.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"

namespace {

// The object's fragment pieces: its children marked as fragments whose parent it is.
PtrArray<DAGNode*> fragmentPieces(DAGNode* object) {
    PtrArray<DAGNode*> pieces;
    for (int i = 0; i < object->countChildren(false); ++i) {
        auto* child = dynamic_cast<Object*>(object->getChild(i));
        if (child && child->hasStateFlag(Object::kStateIsFragment) && child->getParent() == object)
            pieces.append(child);
    }
    return pieces;
}

}  // namespace

int OrvikTrackManager::moveTrackElement(int trackIndex, int from, int to) {
    AnimTrack* track = getSceneTrack(trackIndex);
    if (!track) return -1;
    const double now = getSceneCurrentFrame();
    PtrArray<DAGNode*> elements;
    track->collectElements(elements, now);
    if (from < 0 || from >= elements.count()) return -1;
    DAGNode* moved = elements[from];
    elements.remove(from);
    elements.insertAfter(moved, to - 1);
    const AnimTrackSegment* atMarker = track->findSegmentAtTime(now, true);
    for (AnimTrackSegment* segment : track->getSegments()) {
        if (!track->isPerSegment() || segment == atMarker) segment->moveElementCache(from, to);
    }
    track->setAssociatedObjects(elements);
    announceAnimationChange(ChangeKind::tracks, track);
    return 0;
}

int OrvikTrackManager::setNodeTransformInPoses(DAGNode* node, const Transform& transform,
                                               bool asStart, bool markGroup, bool asTweak,
                                               bool resetTweak) {
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        for (AnimTrackSegment* segment : track->getSegments()) {
            if (segment->isTransition()) continue;
            static_cast<AnimPose*>(segment)->setElementTransform(node, transform, asStart,
                                                                 markGroup, asTweak, resetTweak);
            announceAnimationChange(ChangeKind::tracks, track);
        }
    }
    return 0;
}

void OrvikTrackManager::rebuildFragmentCaches(DAGNode* object, bool copyTweak) {
    AnimTrack* track = findTrackOfNode(object);
    if (!track) return;
    const PtrArray<DAGNode*> pieces = fragmentPieces(object);
    for (AnimTrackSegment* pose : track->getSegments()) {
        if (pose->isTransition()) continue;
        const auto& caches = pose->getElementCaches();
        AnimElementCache* cache = AnimTrackSegment::findCacheByObject(caches, object);
        if (!cache) continue;
        if (copyTweak) {
            // The object takes the tweak the pieces were given, from its first child's record.
            int counted = 0;
            for (DAGNode* piece : pieces) {
                if (AnimTrackSegment::findCacheByObject(caches, piece)) ++counted;
            }
            if (counted == 0) continue;
            const AnimElementCache* first =
                AnimTrackSegment::findCacheByObject(caches, object->getChild(0));
            if (first) cache->setTweakTransform(first->getTweakTransform());
            continue;
        }
        if (object->countChildren(false) == 0) continue;
        // Each piece starts where it sits inside the object, with the object's rotation and
        // scale: the object's placement carried to the piece's own origin.
        Transform placed = cache->getStartTransform();
        cache->applyTweak(placed);
        const Matrix4 matrix = placed.getMatrix();
        for (DAGNode* piece : pieces) {
            AnimElementCache* pieceCache = AnimTrackSegment::findCacheByObject(caches, piece);
            if (!pieceCache) continue;
            const Vector3 o = pieceCache->getStartTransform().getOrigin();
            const Vector3 p = transformPoint(matrix, o);
            Transform start = placed;
            start.setOrigin(o);
            start.setTranslate(subtractVectors3(p, o));
            pieceCache->setStartTransform(start);
        }
    }
}

void OrvikTrackManager::rebuildFragmentCachesOfList(const PtrArray<DAGNode*>& objects,
                                                    bool copyTweak) {
    for (DAGNode* node : objects) {
        const auto* object = dynamic_cast<const Object*>(node);
        if (object && object->hasStateFlag(Object::kStateHasFragments) &&
            object->hasStateFlag(Object::kStateAnimateFragments)) {
            rebuildFragmentCaches(node, copyTweak);
        }
    }
}

int OrvikTrackManager::syncAllTrackGroups() {
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks))
        track->removeEmptyGroups();
    return 0;
}
