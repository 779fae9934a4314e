// A pose applied to the scene: its elements shuffled and laid out by its settings, the result
// kept as each element's arranged transform; and hand edits of the nodes recorded into the pose
// as new starts or as tweaks over its own result.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "animation/anim_pose.h"
#include "animation/animation_services.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/seeded_random.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"

namespace {

using CacheList = PtrArray<AnimElementCache*>;

bool isShownObject(const DAGNode* object) {
    return object && object->isVisibleInTree();
}

// The caches of L whose elements take part in the shuffle: animated, with a shown object.
PtrArray<int> animatedOrder(const CacheList& L) {
    PtrArray<int> order(0, 10);
    for (int k = 0; k < L.count(); ++k) {
        if (L[k]->getIsAnimated() && isShownObject(L[k]->getObject())) order.append(k);
    }
    return order;
}

// Shuffles each run of runLength consecutive entries among themselves (a negative length: the
// whole list as one run), drawing from the stream restarted with seed + 1.
void shuffleRuns(PtrArray<int>& order, int32_t runLength, int32_t seed) {
    seededRandom(int32_t(uint32_t(seed) + 1u));
    int j = 0;
    for (int i = 0; i < order.count(); ++i) {
        if (runLength >= 1 && j == runLength) {
            j = 0;
        } else if (j > 0) {
            const int k = int(double(seededRandom(0)) * (j + 1));
            if (k != 0 && k <= i) std::swap(order[i], order[i - k]);
        }
        ++j;
    }
}

// A scale that does not divide: every component at least 1e-6 in size.
bool dividesBy(const Vector3& s) {
    return std::fabs(s[0]) >= 1e-6 && std::fabs(s[1]) >= 1e-6 && std::fabs(s[2]) >= 1e-6;
}

}  // namespace

int AnimPose::applyToScene(const PtrArray<AnimTrackSegment*>&, int, int) {
    if (!needsUpdate_ || duration_ < 1) return 0;
    clearMotionPaths();
    clearElementWarps();
    evaluateAt(double(frameStart_), true, false);

    // A camera pose keeps its camera where it stands; nothing is laid out.
    if (elementCaches_.count() > 0 && elementCaches_[0]->getCamera()) {
        for (AnimElementCache* cache : elementCaches_) {
            if (!cache->getElementNode()) continue;
            cache->clearPoseTransforms();
            cache->appendPoseTransform(cache->getNodeTransform());
        }
        needsUpdate_ = false;
        return 0;
    }

    // The top-level elements whose objects are shown (or that have none).
    CacheList L(0, 10);
    getTopLevelCaches(L);
    for (int i = L.count() - 1; i >= 0; --i) {
        DAGNode* object = L[i]->getObject();
        if (object && !object->isVisibleInTree()) L.remove(i);
    }

    PtrArray<int> O = animatedOrder(L);
    if (poseSettings_.shuffleType != 0) {
        shuffleRuns(O, poseSettings_.shuffleType, poseSettings_.shuffleSeed);
    }
    applyElementParents(elementCaches_);

    // The animated elements take each other's places in the shuffled order: each lands with its
    // pivot on the pivot the element before it in element order had.
    TransformArray P(0, 10);
    for (AnimElementCache* cache : L)
        P.append(cache->getNodeTransform());
    int c = 0;
    for (int i = 0; i < L.count(); ++i) {
        AnimElementCache* partner = L[i];
        if (L[i]->getIsAnimated() && L[i]->getObject() && c < O.count()) partner = L[O[c++]];
        if (partner == L[i]) continue;
        Transform& N = partner->getNodeTransform();
        const Vector3 pivot = addVectors3(P[i].getTranslate(), P[i].getOrigin());
        N.setTranslate(subtractVectors3(pivot, N.getOrigin()));
    }

    // The layout order: each animated element's slot taken by its partner.
    PtrArray<DAGNode*> nodes(0, 10);
    CacheList arranged(0, 10);
    c = 0;
    for (int i = 0; i < L.count(); ++i) {
        if (!isShownObject(L[i]->getObject())) continue;
        AnimElementCache* entry = L[i];
        if (L[i]->getIsAnimated() && c < O.count()) entry = L[O[c++]];
        nodes.append(entry->getObject());
        arranged.append(entry);
    }
    arrangeElements(nodes);
    applyElementParents(elementCaches_);

    for (AnimElementCache* cache : arranged) {
        cache->clearPoseTransforms();
        cache->appendPoseTransform(cache->getNodeTransform());
    }
    // The scene shows the arrangement with the hand adjustments.
    for (AnimElementCache* cache : arranged)
        cache->applyTweak(cache->getNodeTransform());
    needsUpdate_ = false;
    return 0;
}

int AnimPose::recordTransforms(int frame, const PtrArray<DAGNode*>& nodes,
                               const TransformArray* transforms, bool asTweaks) {
    frame = std::clamp(frame, frameStart_, std::max(frameStart_, getFrameEnd()));

    // A camera pose records the camera's view as its hand adjustment.
    if (elementCaches_.count() > 0) {
        AnimElementCache* first = elementCaches_[0];
        if (DAGNode* camera = first->getCamera()) {
            CameraView view = first->getTweakCameraCache();
            animationServices().getCameraView(camera, view);
            first->setTweakCameraCache(view);
            first->setTweakCameraCacheUsed(true);
            return 0;
        }
    }

    for (int i = 0; i < nodes.count(); ++i) {
        DAGNode* node = nodes[i];
        if (!node || node->getMemberType() != kMemberTypeObject || node->isTextBlockNull()) {
            continue;
        }
        int index = -1;
        AnimElementCache* C = findCacheByObject(elementCaches_, node, &index);
        Transform T = Transform();
        if (transforms && i < transforms->count()) {
            T = (*transforms)[i];
        } else if (C) {
            T = node->getTransform();
        }
        // The transform recorded under a text block includes the block's own.
        DAGNode* parent = node->getParent();
        if (parent && parent->isTextBlockNull()) {
            T = Transform::fromMatrix(
                multiplyMatrices(T.getMatrix(), parent->getTransform().getMatrix()), {0, 0, 0},
                "trs", "xyz");
        }
        if (auto* object = Object::fromNode(node)) {
            if (object->hasStateFlag(Object::kStateHasFragments) &&
                !object->hasStateFlag(Object::kStateIsFragment) &&
                !object->isShownGivenFragments()) {
                if (C) C->setTweakTransform(Transform());
                continue;
            }
        }
        if (!C) continue;
        if (!asTweaks) {
            C->setStartTransform(T);
            continue;
        }
        // The tweak is what separates the pose's own result (without its present tweak) from
        // the transform given. The element is evaluated at its own place in the list, so that its
        // path action draws the values it draws when the pose is shown.
        Transform E = Transform();
        evaluateElement(E, double(frame), *C, index, false, false, false);
        E.setRotateOrder(C->getStartTransform().getRotateOrder());
        C->removeTweak(E);
        E.setOrigin(subtractVectors3(T.getOrigin(), E.getOrigin()));
        E.setTranslate(subtractVectors3(T.getTranslate(), E.getTranslate()));
        E.setRotate(subtractVectors3(T.getRotate(), E.getRotate()));
        const Vector3 ts = T.getScale(), es = E.getScale();
        E.setScale(dividesBy(es) ? Vector3{ts[0] / es[0], ts[1] / es[1], ts[2] / es[2]} : ts);
        C->setTweakTransform(E);
    }
    applyElementParents(elementCaches_);
    return 0;
}

int AnimPose::setupFrom(int mode, const AnimTrackSegment& source) {
    const auto* pose = dynamic_cast<const AnimPose*>(&source);
    return pose ? setupFrom(mode, *pose) : -1;
}

int AnimPose::rebuildElementCaches(const AnimTrackSegment& source) {
    const auto* pose = dynamic_cast<const AnimPose*>(&source);
    return pose ? rebuildElementCaches(*pose) : -1;
}
