// Go-to-time: the current scene moved to one time through evaluateSceneAt, with the manager's
// switches and the preview's warp guides. Also the parent matrices of a track's segments and the
// transform snapshot of the multipass renderer.

#include "animation/anim_globals.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/scene_evaluation.h"
#include "animation/segment_parent_lookup.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_cluster.h"

// ------------------------------------------------------------------------ go to time

int OrvikTrackManager::goToTime(double time, bool force, bool startOnly, bool applyWarps) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    SceneEvaluationOptions options = evaluationOptions();
    options.force = force;
    options.startOnly = startOnly;
    options.applyWarps = applyWarps;
    // The preview's warp guides follow the tracks, before the cloth moves.
    options.afterTracks = [this](double at) { buildWarpGuides(at); };
    evaluateSceneAt(*scene, time, options);
    return 0;
}

double OrvikTrackManager::getSceneTimeSeconds() const {
    const AnimGlobals* globals = getAnimGlobals(getScene());
    return globals ? globals->getCurrFrame() / globals->conversionRate() : 0.0;
}

SceneEvaluationOptions OrvikTrackManager::evaluationOptions() const {
    SceneEvaluationOptions options;
    options.frameClamp = frameClamp_;
    options.simulationOn = simulationOn_;
    return options;
}

// ------------------------------------------------------------------------ parent matrices

int OrvikTrackManager::recomputeParentMatrices(AnimTrack* track, int changedIndex) {
    if (!track) return -1;
    // A track that depends on itself, or a ring of tracks, is recomputed once per ring.
    if (recomputing_.indexOf(track) >= 0) return 0;
    recomputing_.append(track);
    // Recomputed because its segments changed: the timeline and the preview show it again.
    announceAnimationChange(ChangeKind::tracks, track);

    PtrArray<AnimTrack*> tracks, dependents;
    for (AnimTrack* other : collectSceneTracks(tracks)) {
        if (other != track && other->dependsOnTrack(*track)) dependents.append(other);
    }
    const double remembered = getSceneCurrentFrame();

    const PtrArray<AnimTrackSegment*>& segments = track->getSegments();
    Matrix4 M;
    for (int i = 0; i < segments.count(); ++i) {
        AnimTrackSegment* S = segments[i];
        if (i == 0) M = S->getParentMatrix();
        DAGNode* parent = animlookup::parentNodeOf(S);
        // A zero matrix was never set: it starts from where the parent stands now.
        if (M[0] == 0.0) {
            if (parent) {
                if (AnimTrack* parentTrack = findTrackOfNode(parent)) {
                    parentTrack->updateSegments(-1);
                    parentTrack->evaluateAtTime(segments[0]->getFrameStart(), false, false, false);
                }
                M = parent->getWorldMatrix();
            } else {
                M = Matrix4();
            }
        }
        const AnimTrackSegment* previous = i > 0 ? segments[i - 1] : nullptr;
        DAGNode* previousParent = animlookup::parentNodeOf(previous);
        if (previous && parent != previousParent) {
            // The parent changes here: the motion the node made under the previous parent is
            // carried over to the new one.
            Matrix4 A, B;
            if (parent) {
                if (previousParent) {
                    goToTime(previous->getFrameEnd(), true, false, true);
                    A = multiplyMatrices(invertMatrix(previousParent->getWorldMatrix()),
                                         previous->getParentMatrix());
                }
                goToTime(S->getFrameStart(), true, false, true);
                B = multiplyMatrices(parent->getWorldMatrix(), A);
            }
            M = B;
        }
        S->setParent(&S->getParentNode(), M, S->getParentFlag());
        const auto* transition = dynamic_cast<const AnimTransition*>(S);
        if (i == changedIndex || (transition && transition->getDoAutoSmooth()))
            S->setNeedsUpdate(true);
    }

    if (simulationOn_) track->markElementsDirty();
    if (AnimTrackSegment* changed = track->getSegment(changedIndex)) changed->setNeedsUpdate(true);
    track->updateSegments(-1);
    for (AnimTrack* dependent : dependents)
        recomputeParentMatrices(dependent, -1);
    goToTime(remembered, true, false, true);
    recomputing_.removeElement(track);
    return 0;
}

// ------------------------------------------------------------------------ transform snapshot

void OrvikTrackManager::resetSnapshot() {
    snapshot_.setCount(0);
    snapshotChanged_ = true;
}

void OrvikTrackManager::snapshotSceneTransforms() {
    SceneX* scene = getScene();
    if (!scene) return;
    const int objects = scene->getMemberCount(kMemberTypeObject);
    DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0));
    auto transformAt = [&](int i) -> Transform {
        if (i == 0) return camera ? camera->getTransform() : Transform("trs", "xyz");
        const DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i - 1));
        return node ? const_cast<DAGNode*>(node)->getTransform() : Transform("trs", "xyz");
    };

    // Warped objects and flags change without their transforms changing.
    bool still = snapshot_.count() > 0 && snapshot_.count() == objects + 1;
    for (int i = 0; still && i < objects; ++i) {
        auto* object = dynamic_cast<Object*>(scene->getMember(kMemberTypeObject, i));
        if (object && (!object->getWarpInstances().isEmpty() || dynamic_cast<FlagCluster*>(object)))
            still = false;
    }
    for (int i = 0; still && i <= objects; ++i) {
        if (!transformAt(i).isNear(snapshot_[i], true, 0.1)) still = false;
    }
    snapshotChanged_ = !still;

    snapshot_.setCount(objects + 1);
    // Each entry is written by its own iteration and the scene is only read.
    forEachChunk(objects + 1, ChunkPlan{64, 255, 0}, [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i)
            snapshot_[i] = transformAt(i);
    });
    snapshotFrame_ = getSceneCurrentFrame();
}
