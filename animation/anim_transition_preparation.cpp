// A transition prepared from the poses around it: the scene put into the previous pose's last
// frame and the next pose's first, and from them, for every element, its start and end, its
// launch window, its path and its place in the order; the run-time state the evaluation reads.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_transition.h"
#include "animation/anim_vectors.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "objects/base/object.h"

namespace {

Transform defaultTransform() {
    return Transform("trs", "xyz");
}

// The objects a pose holds elements for.
std::unordered_set<const DAGNode*> objectsOf(const AnimTrackSegment& pose) {
    std::unordered_set<const DAGNode*> out;
    for (const AnimElementCache* cache : pose.getElementCaches()) {
        if (const DAGNode* object = cache->getObject()) out.insert(object);
    }
    return out;
}

// The centre of the object's own visible hierarchy, in its own frame; none for an empty box.
bool subtreeCentre(Object* object, Vector3& centre) {
    Bounds3D box;
    object->computeLocalSubtreeBounds(box, kQualityPreview, false, nullptr);
    if (box.isEmpty()) return false;
    centre = {(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5,
              (box.minZ + box.maxZ) * 0.5};
    return animvec::isFinite(centre);
}

// The transform an element stands at in a pose's arrangement: a shown fragment's includes its
// object's placement, a fragmented object hidden by its fragments stands at the default.
Transform standingTransform(AnimElementCache& cache) {
    Object* object = animlookup::asObject(cache.getObject());
    Transform t = cache.getNodeTransform();
    if (!object) return t;
    if (object->hasStateFlag(Object::kStateIsFragment) && object->isShownGivenFragments()) {
        if (DAGNode* parent = object->getParent()) {
            t.setMatrix(multiplyMatrices(t.getMatrix(), parent->getTransform().getMatrix()));
        }
        return t;
    }
    if (object->hasStateFlag(Object::kStateHasFragments) && !object->isShownGivenFragments()) {
        return defaultTransform();
    }
    return t;
}

// A rotation that turns x and z by a half turn each is the same as a turn about y alone.
void simplifyHalfTurns(Transform& t) {
    const Vector3 r = t.getRotate();
    if (std::fabs(r[0] + 180.0) <= 0.001 && std::fabs(r[2] + 180.0) <= 0.001) {
        t.setRotate({0.0, -wrapAngle360(r[1] + 180.0), 0.0});
    }
}

// Each angle of a moved by whole turns until it is within half a turn of b's.
Vector3 withinHalfTurn(const Vector3& a, const Vector3& b) {
    Vector3 out = a;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(out[i]) || !std::isfinite(b[i])) continue;
        out[i] -= 360.0 * std::round((out[i] - b[i]) / 360.0);
    }
    return out;
}

bool isFacingAction(int32_t type) {
    return type == AnimPathAction::kFollow2D || type == AnimPathAction::kFollow3D ||
           type == AnimPathAction::kFollow3DTwirl || type == AnimPathAction::kFaceCamera;
}

}  // namespace

bool AnimTransition::movesWithAncestor(const AnimElementCache& cache) {
    if (cache.isTopLevelElement(false)) return false;
    int guard = 0;
    for (DAGNode* node = cache.getParentNode();
         node && !node->isRoot() && guard < DAGNode::kMaxDepth; node = node->getParent(), ++guard) {
        const Object* object = dynamic_cast<const Object*>(node);
        if (object && object->isTopLevelElement(false) &&
            object->getGroupType() != AnimElementCache::kGroupSoft) {
            return true;
        }
    }
    return false;
}

int AnimTransition::applyToScene(const PtrArray<AnimTrackSegment*>& segments, int index, int) {
    if (!needsUpdate_ || duration_ < 1) return 0;
    clearMotionPaths();
    clearElementWarps();
    if (index <= 0 || index >= segments.count() - 1) return -1;
    AnimTrackSegment* previous = segments[index - 1];
    AnimTrackSegment* next = segments[index + 1];
    if (!previous || !next || previous->isTransition() || next->isTransition()) return -1;

    if (doAutoSmooth_) {
        // A warp track's transition moves the warp's settings instead of elements.
        if (previous->getAttachedBlock()) return prepareWarp(segments, index);
        computeAutoSmoothing(segments, index);
    } else {
        smoothingPaths_.setCount(0);
        smoothingPaths_.setCount(elementCaches_.count());
    }
    resizeRunState();
    buildEaseCurve();
    takeStartTransforms(*previous);
    takeEndTransforms(*next);
    computeOrders();
    pathTangentWeight_ = 1.0;
    double clumpLeader = 0.0;
    int clumpCount = -1;
    for (int slot = 0; slot < evaluationOrder_.count(); ++slot) {
        const int e = evaluationOrder_[slot];
        prepareElement(slot, e);
        AnimElementCache& cache = *elementCaches_[e];
        if (cache.getIsAnimated() &&
            (cache.isTopLevelElement(false) || !movesWithAncestor(cache))) {
            applyGapsAndClumps(slot, e, clumpLeader, clumpCount);
            prepareFacingStores(e);
        }
    }
    // The path action's settling values are taken now, before any frame is asked for.
    primeElements();
    needsUpdate_ = false;
    return 0;
}

void AnimTransition::resizeRunState() {
    // Every entry starts afresh, so nothing of an earlier preparation survives into this one.
    const int n = elementCaches_.count();
    runs_.setCount(0);
    runs_.setCount(n);
    for (ElementRun& run : runs_)
        run = ElementRun();
    elementPaths_.setCount(0);
    elementPaths_.setCount(n);
    evaluationOrder_.setCount(0);
}

void AnimTransition::takeStartTransforms(AnimTrackSegment& previous) {
    const double last = double(previous.getFrameEnd());
    previous.evaluateAt(last, false, false);
    computeLaunchOrder();
    previous.evaluateAt(last, false, false);

    // Elements that the previous pose does not hold come from their own place.
    const std::unordered_set<const DAGNode*> before = objectsOf(previous);
    PtrArray<uint8_t> arriving(0, 10);
    for (AnimElementCache* cache : elementCaches_) {
        DAGNode* object = cache->getObject();
        const bool arrives = object && before.count(object) == 0;
        arriving.append(arrives ? 1 : 0);
        if (arrives) object->getTransform() = defaultTransform();
    }
    applyElementParents(elementCaches_);
    for (int e = 0; e < elementCaches_.count(); ++e) {
        AnimElementCache& cache = *elementCaches_[e];
        Vector3 centre;
        Object* object = animlookup::asObject(cache.getObject());
        if (arriving[e] && object && subtreeCentre(object, centre)) {
            object->getTransform().setOrigin(centre);
        }
        if (cache.getObject()) {
            cache.setStartTransform(standingTransform(cache));
        } else if (cache.getElementNode()) {
            // A camera or a group node starts where the previous pose put it.
            cache.setStartTransform(cache.getNodeTransform());
        }
    }
}

void AnimTransition::takeEndTransforms(AnimTrackSegment& next) {
    next.evaluateAt(double(next.getFrameStart()), false, false);
    const std::unordered_set<const DAGNode*> after = objectsOf(next);
    for (AnimElementCache* cache : elementCaches_) {
        DAGNode* object = cache->getObject();
        if (object && after.count(object) == 0) object->getTransform() = defaultTransform();
    }
    applyElementParents(elementCaches_);

    for (int e = 0; e < elementCaches_.count(); ++e) {
        AnimElementCache& cache = *elementCaches_[e];
        Transform& end = runs_[e].endTransform;
        Object* object = animlookup::asObject(cache.getObject());
        if (!cache.getObject()) {
            end = cache.getNodeTransform();
        } else if (after.count(cache.getObject()) != 0) {
            end = movesWithAncestor(cache) ? cache.getStartTransform() : standingTransform(cache);
        } else if (object) {
            // The element leaves: it ends about its own centre, from its start's pivot. Its
            // children stand aside meanwhile, so that the centre is the object's own.
            PtrArray<DAGNode*> children(0, 10);
            for (int i = 0; i < object->countChildren(false); ++i)
                children.append(object->getChild(i));
            DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
            for (DAGNode* child : children)
                child->linkParent(root);
            const Vector3 origin = cache.getStartTransform().getOrigin();
            Vector3 centre = origin;
            subtreeCentre(object, centre);
            object->getTransform().setOrigin(origin);
            object->getTransform().setTranslate(subtractVectors3(centre, origin));
            end = object->getTransform();
            for (DAGNode* child : children)
                child->linkParent(object);
        } else {
            end = cache.getNodeTransform();
        }
    }
    applyElementParents(elementCaches_);
}

void AnimTransition::computeOrders() {
    const int n = elementCaches_.count();
    ownPathCount_ = 0;
    for (int e = 0; e < n; ++e) {
        const AnimElementCache& cache = *elementCaches_[e];
        runs_[e].ownPath =
            cache.getIsAnimated() && (!cache.getObject() || cache.isTopLevelElement(false));
        ownPathCount_ += runs_[e].ownPath ? 1 : 0;
    }

    // Top-level elements are taken in launch order, the others keep their places. An order read
    // from a damaged file (indexes out of range or repeated) cannot take an element twice.
    PtrArray<uint8_t> used(0, 10);
    used.setCount(n);
    std::fill(used.begin(), used.end(), uint8_t(0));
    int cursor = 0;
    for (int i = 0; i < n; ++i) {
        int k = i;
        if (launchOrder_.count() > 0 && elementCaches_[i]->isTopLevelElement(false)) {
            while (cursor < launchOrder_.count() &&
                   (launchOrder_[cursor] < 0 || launchOrder_[cursor] >= n ||
                    used[launchOrder_[cursor]])) {
                ++cursor;
            }
            if (cursor < launchOrder_.count()) k = launchOrder_[cursor++];
        }
        if (used[k]) k = int(std::find(used.begin(), used.end(), uint8_t(0)) - used.begin());
        used[k] = 1;
        evaluationOrder_.append(k);
    }

    // With fragments timed apart, a fragmented object goes directly before its first fragment.
    if (sequencing_.fragOverlapCheck && fragmentationParams_.Enabled) {
        for (int i = 0; i < evaluationOrder_.count(); ++i) {
            const Object* object = animlookup::asObject(elementCaches_[evaluationOrder_[i]]->getObject());
            if (!object || !object->hasStateFlag(Object::kStateHasFragments)) continue;
            for (int j = 0; j < evaluationOrder_.count(); ++j) {
                if (j == i || j == i + 1) continue;
                const DAGNode* other = elementCaches_[evaluationOrder_[j]]->getObject();
                if (!other || other->getParent() != object) continue;
                const int32_t moved = evaluationOrder_[i];
                evaluationOrder_.remove(i);
                evaluationOrder_.insertAfter(moved, (i < j ? j - 1 : j) - 1);
                break;
            }
        }
    }

    int counter = -1;
    for (int32_t e : evaluationOrder_) {
        runs_[e].pathIndex =
            elementCaches_[e]->getIsAnimated() && runs_[e].ownPath ? ++counter : -1;
    }
    movingCount_ = counter + 1;
    path_.prepareForElement(0, movingCount_);
}

void AnimTransition::prepareElement(int slot, int e) {
    ElementRun& run = runs_[e];
    AnimElementCache& cache = *elementCaches_[e];
    run.startTransform = cache.getStartTransform();
    if (doAutoSmooth_ && e < smoothingPaths_.count() && smoothingPaths_[e].count() == 4) {
        run.startTransform = transformFromSmoothingPaths(smoothingPaths_[e], true);
        run.endTransform = transformFromSmoothingPaths(smoothingPaths_[e], false);
    }
    Transform& start = run.startTransform;
    Transform& end = run.endTransform;
    simplifyHalfTurns(start);
    simplifyHalfTurns(end);
    const bool carried = movesWithAncestor(cache);
    if (carried) end.setOrigin(start.getOrigin());
    if (sequencing_.minimizeRotations) {
        const Vector3 a = wrapAngles360(start.getRotate());
        Vector3 b = wrapAngles360(end.getRotate());
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(b[i] - a[i]) >= 180.0) b[i] += a[i] <= b[i] ? -360.0 : 360.0;
        }
        start.setRotate(a);
        end.setRotate(b);
    }
    start.lookAt(run.pathFrame, end, false, true);
    start.lookAt(run.pathRotation, end, false, false);
    cache.clearPoseTransforms();

    computeLaunchWindow(slot, e);
    const bool takesPart = cache.getIsAnimated() && (cache.isTopLevelElement(false) || !carried);
    if (!takesPart) {
        // It has no motion of its own; its visibility follows the frame.
        run.action.settleTaken = true;
        return;
    }
    int rank = run.pathIndex;
    for (int k = e - 1; rank < 0 && k >= 0; --k)
        rank = runs_[k].pathIndex;
    if (rank < 0 && runs_.count() > 0) rank = runs_[0].pathIndex;
    elementPaths_[e] = path_;
    elementPaths_[e].prepareForElement(std::max(rank, 0), movingCount_);
    run.action = AnimPathAction::ElementState();
}

void AnimTransition::prepareFacingStores(int e) {
    if (!isFacingAction(pathAction_.actionType)) return;
    ElementRun& run = runs_[e];
    AnimElementCache& cache = *elementCaches_[e];
    const double s = animvec::finiteOr(pathAction_.startTime, 0.0) / 100.0;
    const double t = animvec::finiteOr(pathAction_.endTime, 100.0) / 100.0;
    const double b = std::min(animvec::finiteOr(sequencing_.blendingRange, 0.25), 0.49);
    pathTangentWeight_ = animvec::finiteOr(pathAction_.amount2, 0.0) / 100.0;
    const double rollRate =
        pathAction_.actionType == AnimPathAction::kFollow3DTwirl ? pathAction_.amount1 : 0.0;
    const Vector3 S = run.startTransform.getTranslate();
    // The element's own arch flag gives the side of the bow here.
    const bool arch = cache.getReverseArch();

    // The facing rotation of the element at a progress of its journey and of the action.
    auto facingAt = [&](double progress, double actionProgress) {
        Transform placement;
        run.startTransform.interpolate(placement, run.endTransform, progress, false);
        placement.setRotate({0, 0, 0});
        Vector3 dirA{0, 1, 0}, dirB{0, 0, 1};
        const Vector3 Q = pathPoint(e, progress, dirA, dirB,
                                    pathAction_.actionType == AnimPathAction::kFollow2D, arch);
        placement.setTranslate(
            doAutoSmooth_ ? Q : addVectors3(S, transformPoint(run.pathFrame.getMatrix(), Q)));
        if (pathAction_.actionType == AnimPathAction::kFaceCamera) {
            Vector3 r = placement.getRotate();
            if (DAGNode* camera = animlookup::getCamera(scene_, 0)) {
                Transform facing;
                Transform eye = camera->getTransform();
                eye.lookAt(facing, placement, true, true);
                r = facing.getRotate();
            }
            return r;
        }
        return pathAction_.computeFacingRotation(placement, run.pathRotation, dirA, dirB,
                                                 actionProgress, rollRate);
    };

    const Vector3 startRotation = wrapAngles360(run.startTransform.getRotate());
    run.action.followStart =
        turnAnglesToward(wrapAngles360(facingAt(s + (t - s) * b, b)), startRotation);
    run.action.settleTo = facingAt(s + (t - s) * (1.0 - b), 1.0 - b);
    run.endTransform.setRotate(withinHalfTurn(run.endTransform.getRotate(), run.action.settleTo));
}
