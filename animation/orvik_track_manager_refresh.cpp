// Keeping the tracks in step with nodes that were edited outside the timeline: segments marked and
// recomputed, element records re-based on a node's new transform, the origins of a text block's
// characters taken from their new shapes, fragments rebuilt for changed objects, and tracks of the
// older format converted once the user agrees.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "text/text_block.h"

namespace {

// Every segment of the track marked for its run-time state to be rebuilt.
void markSegmentsChanged(const AnimTrack& track) {
    for (AnimTrackSegment* segment : track.getSegments())
        segment->setNeedsUpdate(true);
}

// The main camera of the scene (its first camera), or null.
Camera* mainCamera(const SceneX& scene) {
    return dynamic_cast<Camera*>(scene.getMember(kMemberTypeCamera, 0));
}

// The record's start transform moved by the node's change: what the pose added to the previous
// transform it now adds to the current one (origin, translation and rotation by difference, scale
// by ratio).
Transform rebasedStart(const Transform& start, const Transform& previous,
                       const Transform& current) {
    Transform change = current;
    subtractTransform(change, previous);
    const Vector3 s = start.getScale(), dS = change.getScale();
    Transform out = start;
    out.setOrigin(addVectors3(start.getOrigin(), change.getOrigin()));
    out.setTranslate(addVectors3(start.getTranslate(), change.getTranslate()));
    out.setRotate(addVectors3(start.getRotate(), change.getRotate()));
    out.setScale({s[0] * dS[0], s[1] * dS[1], s[2] * dS[2]});
    return out;
}

// The mid-point of the object's bounds on each axis (the final quality's bounds).
Vector3 boundsCentre(Object& object) {
    const Bounds3D box = object.getBounds(2);
    return {(box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0};
}

}  // namespace

int OrvikTrackManager::recomputeTracks(AnimTrack* row) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    const PtrArray<SceneMember*> selection = scene->getSelectionList();
    // While the camera is held the recomputation must not move it: its view is put back after.
    Camera* camera = animationServices().isCameraHeld() ? mainCamera(*scene) : nullptr;
    CameraCache held;
    if (camera) held.capture(*camera);
    if (row) {
        if (AnimTrack* track = row) {
            markSegmentsChanged(*track);
            recomputeParentMatrices(track, -1);
        }
    } else {
        PtrArray<AnimTrack*> tracks;
        for (AnimTrack* track : collectSceneTracks(tracks)) {
            markSegmentsChanged(*track);
            track->updateSegments(-1);
            recomputeParentMatrices(track, -1);
        }
    }
    if (camera) held.apply(*camera);
    scene->getSelectionList() = selection;
    return 0;
}

void OrvikTrackManager::updateNodeInSegments(DAGNode* node, const Transform& previous) {
    if (!node) return;
    const Transform current = node->getTransform();
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        for (AnimTrackSegment* segment : track->getSegments()) {
            AnimElementCache* cache = segment->findCacheOfObject(node);
            if (!cache) continue;
            cache->setStartTransform(rebasedStart(cache->getStartTransform(), previous, current));
            segment->setNeedsUpdate(true);
        }
    }
}

int OrvikTrackManager::setNodeOriginInTrack(DAGNode* node, Vector3& origin,
                                            const NameRefArray* children, bool recompute) {
    AnimTrack* row = findRowTrackOfNode(node, nullptr);
    AnimTrack* track = row;
    if (!track) return 0;
    const int result = track->setElementOrigin(node, origin, children, getSceneCurrentFrame());
    return recompute ? recomputeTracks(row) : result;
}

void OrvikTrackManager::recenterTextBlockObjects(TextBlock* block) {
    SceneX* scene = getScene();
    if (!block || !scene) return;
    const AString name = block->getOfficialName(false);
    DAGNode* blockNode = DAGNode::fromMember(scene->findMember(kMemberTypeObject, name.c_str()));
    AnimTrack* blockRow = findRowTrackOfNode(blockNode, nullptr);
    if (!blockRow) return;
    SceneMemberList objects;
    block->collectObjects(objects);
    for (SceneMember* member : objects) {
        auto* object = dynamic_cast<Object*>(member);
        if (!object) continue;
        Vector3 origin = boundsCentre(*object);
        setNodeOriginInTrack(object, origin, nullptr, true);
    }
    recomputeTracks(blockRow);
}

namespace {

// The selected and current marks of every segment of every track, to be put back after work that
// rebuilds the segments' run-time state (the timeline's selection lives in them).
struct SegmentMarks {
    int trackCount = 0;
    std::vector<std::pair<AnimTrackSegment*, std::pair<bool, bool>>> marks;

    static SegmentMarks remember() {
        SegmentMarks out;
        PtrArray<AnimTrack*> tracks;
        OrvikTrackManager::collectSceneTracks(tracks);
        out.trackCount = tracks.count();
        for (const AnimTrack* track : tracks) {
            for (AnimTrackSegment* segment : track->getSegments())
                out.marks.push_back({segment, {segment->isSelected(), segment->isCurrent()}});
        }
        return out;
    }
    // Only while the tracks are the same ones: a segment deleted meanwhile is not touched.
    void restore() const {
        PtrArray<AnimTrack*> tracks;
        OrvikTrackManager::collectSceneTracks(tracks);
        if (tracks.count() != trackCount) return;
        for (const AnimTrack* track : tracks) {
            for (AnimTrackSegment* segment : track->getSegments()) {
                for (const auto& [known, states] : marks) {
                    if (known != segment) continue;
                    segment->setSelected(states.first);
                    segment->setCurrent(states.second);
                }
            }
        }
    }
};

// Object tracks of the older format keep part of an extruded element's position in its start
// origin; a track without segments has nothing to convert.
bool needsConversion(const AnimTrack& track) {
    return track.getTrackType() == AnimTrack::kObjectTrack && track.getSegmentCount() > 0 &&
           track.getVersionMajor() <= 3;
}

}  // namespace

void OrvikTrackManager::updateTracksForObjects(const PtrArray<Object*>& objects) {
    const SegmentMarks marks = SegmentMarks::remember();
    for (Object* object : objects) {
        if (object) object->clearUpdateFlag(Object::kUpdateTrackMembership);
    }
    // The fragmented objects grouped by the track that holds them, tracks in order of first
    // appearance.
    PtrArray<AnimTrack*> tracks;
    std::vector<PtrArray<Object*>> groups;
    for (Object* object : objects) {
        if (!object || !object->hasStateFlag(Object::kStateHasFragments)) continue;
        AnimTrack* track = findTrackOfNode(object);
        int k = tracks.indexOf(track);
        if (k < 0) {
            k = tracks.append(track);
            groups.emplace_back();
        }
        groups[k].append(object);
    }
    for (const PtrArray<Object*>& group : groups) {
        animationServices().rebuildFragments(group);
        AnimTrack* row = findRowTrackOfNode(group[0], nullptr);
        recomputeTracks(row);
    }
    marks.restore();
    refreshTimeline(nullptr);
}

int OrvikTrackManager::convertTracks(AnimTrack* track) {
    if (!rowsShown_) return 0;
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* row = getRowTrack(i);
        if (track && row != track) continue;
        for (int k = 0; k < row->getSegmentCount(); ++k) {
            if (AnimTrackSegment* segment = row->getSegment(k)) segment->convertOldOrigins();
        }
    }
    recordTweaks(false, true, false, nullptr, nullptr, true);
    recomputeTracks(nullptr);
    return 0;
}

bool OrvikTrackManager::confirmTrackConversion(int trackIndex) {
    AnimTrack* row = nullptr;
    if (trackIndex >= 0) {
        row = getRowTrack(trackIndex);
    } else {
        row = getRowCount() == 1 ? getRowTrack(0) : findFirstActiveRow();
    }
    AnimTrack* track = row;
    if (!track || !needsConversion(*track)) return true;
    char question[600];
    std::snprintf(question, sizeof question, kTrackConversionQuestion, track->getName());
    if (userMessages().askQuestion(question, "Convert", "Cancel", nullptr) != 1) return false;
    convertTracks(track);
    return true;
}
