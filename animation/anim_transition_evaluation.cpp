// A prepared transition at a frame: each element's progress along its own launch window, eased,
// placed on its path (the shaped path, or its smoothing path), its rotation, scale and pivot
// blended, the path action laid over it and its visibility ramped.
//
// Every frame is a function of the prepared state and the frame alone. The one state the path
// action keeps per element, its settling values, is taken once at a fixed progress (the priming
// point), when the transition is prepared or, failing that, before the element's first frame, so
// the frames agree however they are reached.

#include <algorithm>
#include <cmath>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_transition.h"
#include "animation/anim_vectors.h"
#include "animation/animation_services.h"
#include "animation/element_placement.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "objects/base/object.h"

namespace {

using PA = AnimPathAction;

// Progress at which an element counts as arrived: its end transform is taken as it stands.
constexpr double kArrived = 0.999999;

// The place of u in a window given in percent: 0 before it, 1 after it, linear inside; a window
// narrower than 1e-5 is a step at its start.
double windowPosition(double u, double startPercent, double endPercent) {
    const double a = animvec::finiteOr(startPercent, 0.0) * 0.01;
    const double b = animvec::finiteOr(endPercent, 100.0) * 0.01;
    if (u <= a) return 0.0;
    if (u >= b) return 1.0;
    if (b - a < 1e-5) return 0.0;
    return (u - a) / (b - a);
}

// A hidden element moves only while it is selected.
bool movesInTheFrame(DAGNode* object) {
    return !object || object->isVisibleInTree() || object->isSelected();
}

bool isTurningType(int32_t type) {
    return type == PA::kPitch || type == PA::kSpin || type == PA::kTwirl || type == PA::kFreeTumble;
}

// The arch of a path bows one way when the end lies ahead (in z, then x, then y) of the start.
bool archDirection(const Transform& start, const Transform& end, bool reversed) {
    const Vector3 S = start.getTranslate(), E = end.getTranslate();
    const bool ahead =
        E[2] > S[2] || (E[2] == S[2] && (E[0] > S[0] || (E[0] == S[0] && E[1] > S[1])));
    return ahead != reversed;
}

}  // namespace

// ---------------------------------------------------------------- timing and path

void AnimTransition::computeElementTiming(double frame, int e, Progress& p,
                                          bool fromProgress) const {
    const bool eased = usesEaseCurve() && easeCurve_.getSegmentCount() > 0;
    const double s = e >= 0 && e < runs_.count() ? runs_[e].launchStart : 0.0;
    const double t = e >= 0 && e < runs_.count() ? runs_[e].launchEnd : 1.0;
    if (fromProgress) {
        if (eased) p.U = easeCurve_.getXAtY(p.U);
        p.T = s + (t - s) * p.U;
    } else {
        p.T = (frame - frameStart_ + 1.0) / (double(duration_) + 1.0);
    }
    if (!std::isfinite(p.T) || p.T <= s) {
        p.U = p.A = p.V = 0.0;
        return;
    }
    if (p.T >= t) {
        p.U = p.A = p.V = 1.0;
        return;
    }
    p.U = t - s >= 1e-5 ? (p.T - s) / (t - s) : 0.0;
    if (eased) {
        Vector2 point{p.U, p.U};
        if (easeCurve_.getPointAtX(point, p.U)) p.U = point[1];
    }
    p.A = windowPosition(p.U, pathAction_.startTime, pathAction_.endTime);
    p.V = windowPosition(p.U, vis_.getStartTime(), vis_.getEndTime());
}

Transform AnimTransition::computePathTransform(int e, double U, Vector3& dirA, Vector3& dirB,
                                               bool plainDirections, bool reversed) const {
    Transform out("trs", "xyz");
    out.setTranslate(pathPoint(e, U, dirA, dirB, plainDirections, reversed));
    return out;
}

Vector3 AnimTransition::pathPoint(int e, double U, Vector3& dirA, Vector3& dirB,
                                  bool plainDirections, bool reversed) const {
    if (doAutoSmooth_ && e < smoothingPaths_.count() && smoothingPaths_[e].count() >= 2) {
        Vector3 point;
        smoothingPaths_[e][1].pointAtFraction(point, U, &dirA, &dirB);
        return point;
    }
    Vector3 p{U, 0.0, 0.0};
    dirA = {0.0, 1.0, 0.0};
    dirB = {0.0, 0.0, 1.0};
    const ElementRun& run = runs_[e];
    if (run.ownPath && e < elementPaths_.count()) {
        p = elementPaths_[e].evaluate(double(float(U)), run.pathIndex, movingCount_, &dirA, &dirB,
                                      plainDirections, pathTangentWeight_, reversed, 1.0);
    }
    // The path's axis from (0, 0, 0) to (1, 0, 0) runs along -z, which the path frame turns onto
    // the line from the start to the end.
    auto turn = [](const Vector3& v) { return Vector3{v[2], v[1], -v[0]}; };
    dirA = turn(dirA);
    dirB = turn(dirB);
    return turn(p);
}

// ---------------------------------------------------------------- one element

double AnimTransition::primingPoint() const {
    // Where the sequencing starts to settle, and never before the action itself settles, so the
    // action's values are always taken there.
    const double sequenced =
        1.0 - std::min(animvec::finiteOr(sequencing_.blendingRange, 0.25), 0.49);
    const double acting = 1.0 - std::min(animvec::finiteOr(pathAction_.blendingRange, 0.25), 0.49);
    return std::max(sequenced, acting);
}

AnimTransition::Progress AnimTransition::primingProgress(int e) const {
    const double P = primingPoint();
    Progress p;
    if (versionMajor_ <= 3) {
        p.A = P;
        return p;
    }
    p.T = p.U = P;
    computeElementTiming(0.0, e, p, true);
    p.U = P;
    return p;
}

AnimTransition::ElementNodes AnimTransition::resolveNodes(const AnimElementCache& cache) const {
    ElementNodes nodes;
    nodes.object = cache.getObject();
    nodes.camera = nodes.object ? nullptr : cache.getCamera();
    const Object* object = animlookup::asObject(nodes.object);
    nodes.topLevel = object && object->isTopLevelElement(false);
    nodes.carried = !nodes.topLevel && movesWithAncestor(cache);
    return nodes;
}

Transform AnimTransition::elementAt(int e, AnimElementCache& cache, const ElementNodes& nodes,
                                    const Progress& p) {
    ElementRun& run = runs_[e];
    Transform R;
    if (p.U >= kArrived) {
        R = run.endTransform;
    } else {
        run.startTransform.interpolate(R, run.endTransform, p.U, !nodes.topLevel);
        Vector3 dirA, dirB;
        const bool arch =
            archDirection(run.startTransform, run.endTransform, cache.getReverseArch());
        const Vector3 Q =
            pathPoint(e, p.U, dirA, dirB, pathAction_.actionType == PA::kFollow2D, arch);
        const bool smoothed = doAutoSmooth_ && e < smoothingPaths_.count();
        DAGNode* camera = nodes.camera;
        if (!smoothed) {
            R.setTranslate(addVectors3(run.startTransform.getTranslate(),
                                       transformPoint(run.pathFrame.getMatrix(), Q)));
        } else if (camera && smoothingPaths_[e].count() >= 6) {
            const SmoothingPathList& paths = smoothingPaths_[e];
            CameraView view;
            Vector3 x;
            paths[0].pointAtFraction(view.eye, p.U, &dirA, &dirB);
            paths[1].pointAtFraction(view.target, p.U, nullptr, nullptr);
            view.distance = paths[2].pointAtFraction(x, p.U, nullptr, nullptr)[0];
            view.tumbleLeftRight = paths[3].pointAtFraction(x, p.U, nullptr, nullptr)[0];
            view.tumbleUpDown = paths[4].pointAtFraction(x, p.U, nullptr, nullptr)[0];
            view.roll = paths[5].pointAtFraction(x, p.U, nullptr, nullptr)[0];
            animationServices().setCameraView(camera, view);
            R = camera->getTransform();
        } else {
            const SmoothingPathList& paths = smoothingPaths_[e];
            transformFromSmoothingPaths(paths, true)
                .interpolate(R, transformFromSmoothingPaths(paths, false), p.U, false);
            R.setTranslate(Q);
        }
        if (run.ownPath) {
            runPathAction(R, e, e, p, false, &dirA, &dirB);
        } else {
            run.action.settleTaken = true;
        }
    }
    // The pivot moves with the action's progress.
    R.setOrigin(addVectors3(animvec::mul(run.startTransform.getOrigin(), 1.0 - p.A),
                            animvec::mul(run.endTransform.getOrigin(), p.A)));
    return R;
}

void AnimTransition::evaluateElement(Transform& out, double frame, AnimElementCache& cache, int e,
                                     bool startOnly, bool withTweak, bool withVis) {
    if (e < 0 || e >= runs_.count() || runs_.count() != elementCaches_.count()) return;
    evaluateResolved(out, frame, cache, e, resolveNodes(cache), startOnly, withTweak, withVis);
}

void AnimTransition::evaluateResolved(Transform& out, double frame, AnimElementCache& cache, int e,
                                      const ElementNodes& nodes, bool startOnly, bool withTweak,
                                      bool withVis) {
    ElementRun& run = runs_[e];
    const bool moves = !startOnly && cache.getIsAnimated() && !nodes.carried;
    if (moves && !run.primed) primeElement(e);

    Progress p;
    computeElementTiming(frame, e, p, false);
    if (withVis && nodes.topLevel && nodes.object) {
        setElementVisibility(nodes.object, vis_.valueAt(p.V));
    }
    if (!moves) {
        out = run.startTransform;
        if (withTweak) cache.applyTweak(out);
        return;
    }
    out = elementAt(e, cache, nodes, p);
}

// ---------------------------------------------------------------- priming

bool AnimTransition::forcesFragmentCentres() const {
    const int32_t type = pathAction_.actionType;
    return sequencing_.fragOverlapCheck && sequencing_.fragOverlap == 0.0 &&
           fragmentationParams_.Enabled != 0 &&
           (isTurningType(type) || type == PA::kPathWander || type == PA::kPathFreeWander);
}

bool AnimTransition::runsCommonCentrePass(bool centreOn, bool forced) const {
    return centreOn && (isTurningType(pathAction_.actionType) || forced);
}

void AnimTransition::runPathAction(Transform& R, int e, int actionIndex, const Progress& p,
                                   bool centreMode, const Vector3* dirA, const Vector3* dirB) {
    ElementRun& run = runs_[e];
    PA::Inputs in;
    in.scene = scene_;
    // The older rules take the action's progress for both.
    in.U = versionMajor_ <= 3 ? p.A : p.U;
    in.A = p.A;
    in.elementIndex = actionIndex;
    in.centreMode = centreMode;
    const Transform source = R;
    in.reference = &source;
    in.source = &source;
    in.startTransform = &run.startTransform;
    in.endTransform = &run.endTransform;
    in.frameTransform = &run.pathRotation;
    in.dirA = dirA;
    in.dirB = dirB;
    in.state = &run.action;
    if (versionMajor_ <= 3) {
        pathAction_.evaluateLegacy(R, in);
    } else {
        pathAction_.evaluate(R, in);
    }
}

void AnimTransition::applyCommonCentre(Transform& N, int e, int actionIndex, const Progress& p) {
    if (runs_[e].ownPath) runPathAction(N, e, actionIndex, p, true, nullptr, nullptr);
}

void AnimTransition::primeElement(int e) {
    ElementRun& run = runs_[e];
    AnimElementCache& cache = *elementCaches_[e];
    run.primed = true;
    const double P = primingPoint();
    if (!(P > 0.0 && P < 1.0)) return;
    // The action runs as the evaluation runs it: with the common centre switched on when the
    // fragments force it, and about the centre in a pass of its own where that applies.
    const bool centreWasOn = pathAction_.useCommonCenter;
    const bool forced = !centreWasOn && forcesFragmentCentres();
    pathAction_.useCommonCenter = centreWasOn || forced;
    const Progress p = primingProgress(e);
    Transform primed = elementAt(e, cache, resolveNodes(cache), p);
    if (runsCommonCentrePass(pathAction_.useCommonCenter, forced) && !run.action.settleTaken) {
        int index = e;
        const Object* object = animlookup::asObject(cache.getObject());
        if (forced && object && object->hasStateFlag(Object::kStateIsFragment)) {
            pathAction_.useCommonCenter = isTurningType(pathAction_.actionType);
        }
        applyCommonCentre(primed, e, index, p);
    }
    pathAction_.useCommonCenter = centreWasOn;
}

void AnimTransition::primeElements() {
    for (int32_t e : evaluationOrder_) {
        if (e < 0 || e >= elementCaches_.count() || runs_[e].primed) continue;
        AnimElementCache& cache = *elementCaches_[e];
        const bool carried = !cache.isTopLevelElement(false) && movesWithAncestor(cache);
        if (cache.getIsAnimated() && !carried && !runs_[e].primed) primeElement(e);
    }
}

// ---------------------------------------------------------------- the frame

int AnimTransition::evaluateAt(double frame, bool startOnly, bool withTweak) {
    if (duration_ < 1) return 0;
    // A warp track's transition moves the warp's settings instead of elements.
    if (fromWarp_) return evaluateWarp(frame);
    if (!isPrepared() || runs_.count() != elementCaches_.count()) return 0;

    prepareFrameNodes();
    if (!startOnly) primeElements();
    const bool centreWasOn = pathAction_.useCommonCenter;
    const bool forced = !centreWasOn && forcesFragmentCentres();
    if (forced) pathAction_.useCommonCenter = true;
    moveElements(frame, startOnly, withTweak);
    if (runsCommonCentrePass(pathAction_.useCommonCenter, forced) && !startOnly)
        turnAboutCommonCentres(frame, forced);
    pathAction_.useCommonCenter = centreWasOn;
    return 0;
}

void AnimTransition::prepareFrameNodes() {
    // Every element's settings go onto its object first, so that no element is evaluated with
    // the settings of an earlier frame on another.
    const int n = elementCaches_.count();
    for (AnimElementCache* cache : elementCaches_)
        cache->applyToNode(-1);
    applyElementParents(elementCaches_);
    frameNodes_.setCount(n);
    for (int e = 0; e < n; ++e) {
        frameNodes_[e] = resolveNodes(*elementCaches_[e]);
        // Only a top-level element keeps its arranged transforms.
        if (!frameNodes_[e].topLevel) elementCaches_[e]->clearPoseTransforms();
    }
}

void AnimTransition::moveElements(double frame, bool startOnly, bool withTweak) {
    // The elements move in launch order; a hidden element moves only while selected.
    const int n = elementCaches_.count();
    for (int i = 0; i < n && i < evaluationOrder_.count(); ++i) {
        const int k = evaluationOrder_[i];
        if (k < 0 || k >= n) continue;
        AnimElementCache& moved = *elementCaches_[k];
        const ElementNodes& nodes = frameNodes_[k];
        if (!movesInTheFrame(nodes.object)) continue;
        Transform result;
        evaluateResolved(result, frame, moved, k, nodes, startOnly, withTweak, true);
        placeNode(nodes.object ? nodes.object->getTransform() : moved.getNodeTransform(), result);
    }
}

void AnimTransition::findFragmentCentres(PtrArray<Vector3>& centres, PtrArray<int32_t>& indexes) {
    // A fragment turns about the centre of its object's pieces, with the values of its object's
    // element (of its own for the turns in place).
    const int32_t type = pathAction_.actionType;
    for (int j = 0; j < elementCaches_.count(); ++j) {
        Object* object = animlookup::asObject(elementCaches_[j]->getObject());
        if (!object || !object->hasStateFlag(Object::kStateIsFragment)) continue;
        DAGNode* parent = object->getParent();
        PtrArray<DAGNode*> pieces(0, 10);
        if (parent) {
            NameRefArray below;
            collectDescendantNodes(parent, below);
            for (const NameRef& ref : below) {
                if (DAGNode* node = DAGNode::fromMember(ref.getValueAs<SceneMember>())) {
                    pieces.append(node);
                }
            }
        }
        centres[j] = computeCenter(scene_, pieces, nullptr, nullptr);
        int parentIndex = 0;
        if (type != PA::kPitch && type != PA::kSpin && type != PA::kTwirl) {
            if (!findCacheByObject(elementCaches_, parent, &parentIndex)) parentIndex = 0;
        } else {
            parentIndex = j;
        }
        indexes[j] = parentIndex;
    }
}

void AnimTransition::turnAboutCommonCentres(double frame, bool forced) {
    // The fragments of one object turn about their object's pieces and share its values.
    const int n = elementCaches_.count();
    PtrArray<Vector3> fragmentCentres(0, 10);
    PtrArray<int32_t> fragmentIndexes(0, 10);
    fragmentCentres.setCount(n);
    fragmentIndexes.setCount(n);
    if (forced) findFragmentCentres(fragmentCentres, fragmentIndexes);
    // The centre of every animated, shown top-level element.
    PtrArray<DAGNode*> movers(0, 10);
    for (int e = 0; e < n; ++e) {
        DAGNode* object = frameNodes_[e].object;
        if (elementCaches_[e]->getIsAnimated() && frameNodes_[e].topLevel && object &&
            object->isVisible(true)) {
            movers.append(object);
        }
    }
    const Vector3 allCentre = computeCenter(scene_, movers, nullptr, nullptr);
    for (int i = 0; i < evaluationOrder_.count() && i < n; ++i) {
        const int k = evaluationOrder_[i];
        if (k < 0 || k >= n) continue;
        AnimElementCache& cache = *elementCaches_[k];
        if (!cache.getIsAnimated() || !movesInTheFrame(frameNodes_[k].object)) continue;
        // Each element turns about the centre of all, a fragment about its object's pieces.
        pathAction_.actionCenter = allCentre;
        pathAction_.useCommonCenter = true;
        int index = k;
        const Object* object = animlookup::asObject(frameNodes_[k].object);
        if (forced && object && object->hasStateFlag(Object::kStateIsFragment)) {
            pathAction_.actionCenter = fragmentCentres[k];
            pathAction_.useCommonCenter = isTurningType(pathAction_.actionType);
            index = fragmentIndexes[k];
        }
        Progress p;
        computeElementTiming(frame, k, p, false);
        Transform& N = cache.getNodeTransform();
        Transform result = N;
        applyCommonCentre(result, k, index, p);
        placeNode(N, result);
    }
}
