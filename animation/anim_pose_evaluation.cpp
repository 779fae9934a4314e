// A pose at a time: each element node put at the pose's arrangement, moved by the path action
// within its window, with the hand adjustment laid on and the visibility ramp set on its objects.

#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/animation_services.h"
#include "animation/element_placement.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/base/object.h"

namespace {

// The place of u in a window given in percent: 0 before it, 1 after it, linear inside. A window
// that is empty or not a number is a step at its start.
double windowPosition(double u, double startPercent, double endPercent) {
    const double a = startPercent / 100.0, b = endPercent / 100.0;
    if (!(u > a)) return 0.0;
    if (!(u < b)) return 1.0;
    return (u - a) / (b - a);
}

bool isTitleMotion(int32_t type) {
    return type == AnimPathAction::kPoseTitleRollUp || type == AnimPathAction::kPoseTitleRollDown ||
           type == AnimPathAction::kPoseTitleCrawlRight ||
           type == AnimPathAction::kPoseTitleCrawlLeft;
}

}  // namespace

double AnimPose::progressAt(double time) const {
    if (duration_ == 0) return 0.0;
    const double u = (time - double(frameStart_)) / double(duration_ - 1);
    if (std::isnan(u)) return 1.0;  // a pose of one frame at its own frame
    return std::clamp(u, 0.0, 1.0);
}

// The nodes an element's handles name, looked up once for a whole evaluation: every use of a
// handle costs a name-table entry and a type check.
struct PoseElementNodes {
    DAGNode* object = nullptr;
    Object* asObject = nullptr;
    DAGNode* camera = nullptr;
    DAGNode* group = nullptr;
    DAGNode* parent = nullptr;

    explicit PoseElementNodes(const AnimElementCache& cache)
        : object(cache.getObject()),
          asObject(Object::fromNode(object)),
          camera(cache.getCamera()),
          group(cache.getGroupNode()),
          parent(cache.getParentNode()) {}
    // The node the element moves (AnimElementCache::getElementNode).
    DAGNode* elementNode() const { return object ? object : camera ? camera : group; }
    // AnimElementCache::isTopLevelElement(false).
    bool isTopLevel() const { return asObject && asObject->isTopLevelElement(false); }
};

namespace {

// The settings AnimElementCache::applyToNode pushes onto the element's object, over nodes looked
// up before.
void pushElementSettings(const AnimElementCache& cache, const PoseElementNodes& nodes) {
    DAGNode* node = nodes.object;
    if (!node) return;
    const bool textBlock =
        node->isTextBlockNull() &&
        animationServices().setTextBlockAnimateBy(cache.getScene(), node->getName(),
                                                  cache.getAnimateBy());
    Object* object = nodes.asObject;
    if (!textBlock && object) {
        object->setStateFlag(Object::kStateAnimateFragments,
                             cache.getAnimateFragmentsBy() == AnimElementCache::kFragmentsByFragment);
        object->setGroupType(cache.getGroupType());
    }
    if (object) object->setStateFlag(Object::kStateAnimated, cache.getIsAnimated());
}

// AnimTrackSegment::applyElementParents over nodes looked up before.
void applyElementNodeParents(const std::vector<PoseElementNodes>& nodes, DAGNode* root) {
    for (const PoseElementNodes& n : nodes) {
        if (!n.object) continue;
        DAGNode* parent = n.parent ? n.parent : root;
        if (!parent || n.object->getParent() == parent) continue;
        // In the node's own scene the parent's handle is the entry its name files under there:
        // shared, rather than found again by the text for every element of every frame.
        const NameRef& handle = parent->getNameRef();
        Scene* scene = n.object->getScene();
        if (scene && !handle.isEmpty() && handle.getTable() == scene->getNameTable()) {
            n.object->setParent(handle);
        } else {
            n.object->setParentByName(parent->getName());
        }
    }
}

}  // namespace

void AnimPose::evaluateElement(Transform& out, double time, AnimElementCache& cache, int index,
                               bool startOnly, bool withTweak, bool withVis) {
    // AnimElementCache::applyToNode(0) first, as evaluateAt does for all its elements at once.
    const PoseElementNodes nodes(cache);
    pushElementSettings(cache, nodes);
    evaluateResolved(out, time, cache, index, nodes, startOnly, withTweak, withVis);
}

void AnimPose::evaluateResolved(Transform& out, double time, AnimElementCache& cache, int index,
                                const PoseElementNodes& nodes, bool startOnly, bool withTweak,
                                bool withVis) {
    // The cache's own transform: nothing below changes it while out is worked on.
    const Transform& S = cache.segmentTransform(0);
    if (DAGNode* camera = nodes.camera) {
        const CameraView& view =
            cache.getTweakCameraCacheUsed() ? cache.getTweakCameraCache() : cache.getCameraCache();
        animationServices().setCameraView(camera, view);
        out = camera->getTransform();
        return;
    }
    const double u = progressAt(time);
    if (withVis) {
        if (DAGNode* object = nodes.object) {
            const double v = windowPosition(u, vis_.getStartTime(), vis_.getEndTime());
            setElementVisibility(object, vis_.valueAt(v));
        }
    }
    if (startOnly) {
        out = cache.getStartTransform();
        if (withTweak) cache.applyTweak(out);
        return;
    }
    out = S;
    DAGNode* object = nodes.object;
    const bool grouped = object && findGroupContaining(groups_, object);
    const bool active =
        cache.getIsAnimated() && nodes.isTopLevel() && (nodes.group || !grouped);
    if (active) {
        const double s = windowPosition(u, pathAction_.startTime, pathAction_.endTime);
        double parameter = s;
        if (isTitleMotion(pathAction_.actionType)) {
            const AnimGlobals* globals = getAnimGlobals(dynamic_cast<const SceneX*>(scene_));
            const double fps = globals ? double(globals->getFramesPerSecond()) : 30.0;
            parameter = fps > 0.0 ? double(duration_) / fps * s : 0.0;
        }
        int mode = 0;
        AnimPathAction::Inputs in;
        in.scene = scene_;
        in.U = parameter;
        in.A = parameter;
        in.elementIndex = index;
        in.centreMode = true;
        in.reference = &S;
        in.source = &out;
        in.startTransform = &S;
        Transform D;
        if (versionMajor_ <= 3) {
            pathAction_.evaluateLegacy(D, in);
        } else {
            in.result = &mode;
            pathAction_.evaluate(D, in);
        }
        if (mode == 0) {
            const Vector3 t = out.getTranslate(), dt = D.getTranslate();
            const Vector3 r = out.getRotate(), dr = D.getRotate();
            out.setTranslate({t[0] + dt[0], t[1] + dt[1], t[2] + dt[2]});
            out.setRotate({r[0] + dr[0], r[1] + dr[1], r[2] + dr[2]});
        } else {
            const Vector3 o = out.getOrigin();
            const Vector3 t = out.getTranslate(), dt = D.getTranslate();
            Transform turned = Transform::fromMatrix(multiplyMatrices(out.getMatrix(), D.getMatrix()),
                                                     {0.0, 0.0, 0.0}, "trs", "xyz");
            turned.setOrigin(o);
            turned.setTranslate({t[0] + dt[0], t[1] + dt[1], t[2] + dt[2]});
            out = turned;
        }
    }
    cache.applyTweak(out);
}

int AnimPose::evaluateAt(double time, bool startOnly, bool withTweak) {
    if (duration_ < 1) return 0;
    // Nothing below renames, creates or deletes members (a text block's animate-by unit is a
    // setting): the handles name the same nodes throughout, and are looked up once.
    std::vector<PoseElementNodes> nodes;
    nodes.reserve(size_t(elementCaches_.count()));
    for (AnimElementCache* cache : elementCaches_) {
        nodes.emplace_back(*cache);
        pushElementSettings(*cache, nodes.back());
    }
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    applyElementNodeParents(nodes, root);
    // Every path of the evaluation writes the whole result, so the node's own transform is not
    // read first, and one transform serves every element.
    Transform result;
    for (int i = 0; i < elementCaches_.count(); ++i) {
        AnimElementCache* cache = elementCaches_[i];
        const PoseElementNodes& n = nodes[size_t(i)];
        DAGNode* node = n.elementNode();
        if (!node) continue;  // nothing to move
        Object* object = n.asObject;
        if (n.object && !n.object->isVisibleInTree()) continue;
        // The top-level test walks the ancestry: asked only of an object with fragments.
        if (object && object->hasStateFlag(Object::kStateHasFragments) && !n.isTopLevel() &&
            !object->isShownGivenFragments()) {
            object->getTransform() = Transform("trs", "xyz");
            continue;
        }
        evaluateResolved(result, time, *cache, i, n, startOnly, withTweak, true);
        // Settings that are not numbers must not carry the node off: it keeps its place.
        if (isFiniteTransform(result)) node->getTransform() = result;
    }
    applyElementNodeParents(nodes, root);
    return 0;
}
