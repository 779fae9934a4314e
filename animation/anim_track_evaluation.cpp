// A track at a time: its segment in force moves the track's elements (the per-track step of
// go-to-time), its segments are brought up to date after edits, its warp reaches its segments,
// and the pivot of its elements is measured.

#include "animation/anim_element_cache.h"
#include "animation/anim_pose.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/segment_parent_lookup.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "objects/base/object.h"
#include "objects/warps/warp_instance.h"

int AnimTrack::evaluateAtTime(double time, bool startOnly, bool withTweak, bool parentPass) {
    AnimTrackSegment* segment = findSegmentAtTime(time, true);
    if (!segment) segment = getSegment(0);
    if (!segment) return 0;
    DAGNode* node = getTrackNode();
    if (!node || !node->isVisible(true)) return 0;

    if (parentPass) {
        // The track's node follows the segment's parent: the parent's motion since the segment
        // stored its matrix is laid onto the node.
        DAGNode* parent = animlookup::parentNodeOf(segment);
        if (!parent) return 0;
        Matrix4 follow;
        if (!(double(segments_[0]->getFrameStart()) > time))
            follow = multiplyMatrices(invertMatrix(segment->getParentMatrix()),
                                      parent->getWorldMatrix());
        node->getTransform().setMatrix(multiplyMatrices(node->getWorldMatrix(), follow));
        return 0;
    }

    // The elements stand under the track's node while they are evaluated.
    PtrArray<DAGNode*> elements;
    collectElements(elements, -1.0);
    for (DAGNode* element : elements) {
        if (element) element->setParent(node->getNameRef());
    }
    segment->evaluateAt(time, startOnly, withTweak);
    if (WarpInstance* warp = segment->getAttachedBlock()) {
        if (!warpInstance_) warpInstance_ = std::make_unique<WarpInstance>();
        if (warpInstance_.get() != warp) *warpInstance_ = *warp;
    }
    return 0;
}

int AnimTrack::updateSegments(int index) {
    const int n = segments_.count();
    if (index == -1) {
        // Poses first (a changed pose marks the transition after it), then every segment, so
        // each transition is prepared between poses that are up to date.
        for (int i = 0; i < n; ++i) {
            AnimTrackSegment* segment = segments_[i];
            AnimTrackSegment* next = getSegment(i + 1);
            if (!segment->isTransition()) {
                if (segment->getNeedsUpdate() && next && next->isTransition())
                    next->setNeedsUpdate(true);
                segment->applyToScene(segments_, i, 0);
            } else if (next && !next->isTransition() && next->getNeedsUpdate()) {
                segment->setNeedsUpdate(true);
            }
        }
        for (int i = 0; i < n; ++i)
            segments_[i]->applyToScene(segments_, i, 0);
    } else if (index >= 0 && index < n) {
        segments_[index]->setNeedsUpdate(true);
        segments_[index]->applyToScene(segments_, index, 1);
    }
    return 0;
}

void AnimTrack::applyWarpInstance(const WarpInstance& warp, bool keepShared) {
    // The track is meant to own a warp already; one is made rather than the warp lost.
    if (!warpInstance_) warpInstance_ = std::make_unique<WarpInstance>();
    if (warpInstance_.get() != &warp) *warpInstance_ = warp;
    for (AnimTrackSegment* segment : segments_) {
        if (!segment->isTransition()) static_cast<AnimPose*>(segment)->setWarpSettings(warp, keepShared);
    }
    for (int i = 0; i < segments_.count(); ++i) {
        if (segments_[i]->isTransition()) segments_[i]->applyToScene(segments_, i, 1);
    }
}

Matrix4& AnimTrack::computeElementsPivot(Matrix4& out, double time) {
    evaluateAtTime(time, false, false, false);
    PtrArray<DAGNode*> elements;
    collectElements(elements, time);
    Transform mean("trs", "xyz");
    Bounds3D box;
    int n = 0;
    for (DAGNode* node : elements) {
        auto* object = Object::fromNode(node);
        if (!object) continue;
        object->clearWarpInstances();
        object->updateAfterWarps();
        if (!object->isTopLevelElement(false)) continue;
        NameRefArray descendants;
        collectDescendantNodes(object, descendants);
        for (const NameRef& name : descendants) {
            if (auto* below = Object::fromMember(name.getValueAs<SceneMember>())) {
                Bounds3D b;
                below->getWorldBoundsAt(b, kQualityPreview);
                extendBox(box, b);
            }
        }
        if (!object->isNullObject()) {
            Bounds3D b;
            object->getWorldBoundsAt(b, kQualityPreview);
            extendBox(box, b);
        }
        const Transform world(object->getWorldMatrix(), {0.0, 0.0, 0.0}, "trs", "xyz");
        const Vector3 r = mean.getRotate(), dr = world.getRotate();
        const Vector3 s = mean.getScale(), ds = world.getScale();
        mean.setRotate({r[0] + dr[0], r[1] + dr[1], r[2] + dr[2]});
        mean.setScale({s[0] + ds[0], s[1] + ds[1], s[2] + ds[2]});
        ++n;
    }
    if (n > 0) {
        const Vector3 r = mean.getRotate(), s = mean.getScale();
        mean.setRotate({r[0] / n, r[1] / n, r[2] / n});
        // The scale started at 1, so taking that 1 out before dividing gives the mean.
        mean.setScale({(s[0] - 1.0) / n, (s[1] - 1.0) / n, (s[2] - 1.0) / n});
    }
    mean.setTranslate(box.isEmpty() ? Vector3{0.0, 0.0, 0.0} : boxCenter(box));
    out = mean.getMatrix();
    return out;
}
