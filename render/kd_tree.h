#pragma once
// KdTree: the ray-query index of the renderers. The scene keeps one over its objects' world boxes
// and every ray-traced object one over its faces' world boxes; a ray walks the scene's tree front
// to back and, in the leaves it reaches, the trees of the objects there (render/scene_ray_query.h).
//
// The tree knows nothing of scenes or faces: it indexes n abstract objects through callbacks
// that give an object's box and its box clipped to a node's box, and answers a ray by calling a
// caller's callback for the objects (or leaves) the ray passes, nearest first, stopping as soon as
// the nearest hit found lies before everything left to visit.
//
// Building chooses at each node the split that minimises a surface-area cost (the cost model,
// 0 unless set otherwise): a node with many objects among evenly spaced candidate planes counted
// in bins, a node with few among every plane where an object's box begins or ends (events sorted
// per axis, one sweep per axis; sorted once and handed down to the children when every object
// costs the same), so the build takes n log n time. Building stops at depth 100 and
// within a fixed budget of storage (the storage multiplier, 6 events per object beyond the
// root's, charged for the smaller side of every split): a node that would exceed the budget stays
// a leaf, so hard input makes a slower tree, never a failure. Allocation failure raises the
// program's allocation exception. Split planes lie on float values (the objects' boxes are widened
// to floats for the build), so that the walk reads each node as eight bytes (KdWalkNode): the
// nodes of a big tree then stay in the caches, where the walk would otherwise spend its time
// waiting for them from memory. The callers' clipped boxes decide how often an object is held:
// the face trees clip the faces themselves (RayTracedObject::getRayFaceClippedBounds).
//
// A built tree is only read: any number of threads may walk it at once, each with its own
// KdStack (which also keeps that thread's traversal counters).

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "core/vectors.h"
#include "render/kd_box.h"

// One node. Node 0 is the root.
struct KdNode {
    static constexpr uint32_t kLeaf = 3;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t kind;    // 0, 1, 2: split along x, y, z; kLeaf: leaf
    uint32_t parent;  // kNone for the root
    // Split node: the child below the split, or kNone when that side is empty.
    // Leaf: the first of its objects in the tree's leaf object list.
    uint32_t left;
    // Split node: the child above the split, or kNone. Leaf: the number of its objects.
    uint32_t right;
    double split;  // position along the split axis (unused in a leaf)
};

// A node as the walk reads it: eight bytes. A split node's two children lie side by side, the
// pair on a 16-byte boundary, so that one fetch brings both; a child missing from the tree is an
// empty leaf here. The walk nodes follow the tree depth first, a node's pair before its
// children's.
struct KdWalkNode {
    static constexpr uint32_t kLeafTag = 3;

    // Split node: the plane, a float's bits. Leaf: the first of its objects in the tree's leaf
    // object list.
    uint32_t word;
    // The low two bits: the split axis, or kLeafTag. Above them: the first of the two children
    // (split node), or the number of objects (leaf).
    uint32_t tagged;

    uint32_t tag() const { return tagged & 3u; }
    uint32_t upper() const { return tagged >> 2; }
    double split() const { return static_cast<double>(std::bit_cast<float>(word)); }
};
static_assert(sizeof(KdWalkNode) == 8);

// One entry of the traversal stack: a node still to visit and its segment of the ray.
struct KdStackEntry {
    uint32_t node;
    double start;
    double end;
};

// The per-thread state of tree walks: the stack of nodes still to visit and the counters of what
// the walks visited. One stack serves any number of walks, one after another.
class KdStack {
  public:
    // Room for 10 entries; more are made as needed (the room grows to 2 x room + 1).
    KdStack();

    void resetCounters() { nodesTraversed = leavesTraversed = objectsTested = 0; }

    // Counters of every walk made with this stack: nodes entered, non-empty leaves reached and
    // objects handed to callbacks.
    long nodesTraversed = 0;
    long leavesTraversed = 0;
    long objectsTested = 0;

  private:
    friend class KdTree;
    void push(uint32_t node, double start, double end) {
        if (count_ == capacity_) grow();
        entries_[count_++] = {node, start, end};
    }
    void grow();

    std::unique_ptr<KdStackEntry[]> entries_;
    int count_ = 0;
    int capacity_ = 0;
};

// What the tree's shape is, as KdTree::printStatistics reports it.
struct KdTreeStatistics {
    long objects = 0;
    long nodes = 0;
    long leaves = 0;
    long emptyLeaves = 0;  // missing children of split nodes
    long objectsAtLeaves = 0;
    long depth = 0;  // of the deepest node, the root at 0
    double meanDepthAllNodes = 0;
    double meanDepthLeaves = 0;
};

// Counters of ray queries over a run.
struct KdRayStats {
    long raysTraced = 0;
    long shadowFeelers = 0;
    long nodesTraversed = 0;
    long leavesTraversed = 0;
    long objectsTested = 0;

    void clear() { *this = KdRayStats(); }
    // Copies the traversal counters kept in a stack.
    void takeTreeCounters(const KdStack& stack);
    void print(FILE* stream) const;
};

class KdTree {
  public:
    // The object's cost (the work of testing it against a ray).
    using CostCallback = double (*)(void* context, int index);
    // The object's box.
    using BoundsCallback = void (*)(void* context, int index, KdBox& box);
    // The object's box intersected with clip; false when nothing of it lies in clip.
    using ClippedBoundsCallback = bool (*)(void* context, int index, const KdBox& clip,
                                           KdBox& box);
    // Per-object traversal: tests the object against the ray. nearest comes in as the nearest hit
    // found so far (or the limit, or the largest double); true when the object was hit nearer,
    // with nearest lowered to that hit.
    using ObjectCallback = bool (*)(void* context, void* argument, int index, double& nearest);
    // Per-leaf traversal: the same for all objects of a leaf at once.
    using LeafCallback = bool (*)(void* context, void* argument, int count, const int* indices,
                                  double& nearest);

    static constexpr int kMaxDepth = 100;
    // The margin, relative to the coordinates' size, by which a walk widens each plane crossing.
    static constexpr double kCrossingSlack = 1e-12;
    static constexpr int kDefaultStorageMultiplier = 6;
    // Cost models of the split search. 0: the surface-area cost; 1: the surface-area cost blended
    // with the chance that a ray starting in a child stays there, by the node's share of the
    // total cost; 2: the cost of a subtree as a power of its share of the node's cost, the power
    // solved from the children's areas and costs; 3: model 2 blended with model 1's terms.
    static constexpr int kCostSurfaceArea = 0;
    static constexpr int kCostBlended = 1;
    static constexpr int kCostPower = 2;
    static constexpr int kCostPowerBlended = 3;

    // An empty tree (no node: every ray misses it), fixed object cost 2.0, cost model 0.
    KdTree();
    ~KdTree();
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;

    // The context handed first to every callback, and the caller's index table: the callbacks
    // receive table[i] for object i of the tree, or i without a table. The table is copied.
    void setObjects(void* context, const int* table, int count);
    // Every object costs the same (sets the fixed-cost flag).
    void setFixedCost(double cost);
    // Each object's cost from the callback (clears the fixed-cost flag).
    void setCostCallback(CostCallback callback);
    // One of the kCost* models; other values are taken as 0.
    void setCostModel(int model);
    // Events per object of build storage beyond the root's lists (at least 0).
    void setStorageMultiplier(int multiplier);

    // Builds the tree over objects 0 to n - 1 (at most the index table's count when there is a
    // table), replacing what was built. An object whose box is not finite or is inverted cannot
    // be hit and is left out. Over no object the tree has one empty leaf and a box that every ray
    // misses. When an allocation fails the tree is left empty and the exception goes on.
    void build(int n, BoundsCallback bounds, ClippedBoundsCallback clippedBounds);
    // Frees the index table, the nodes and the leaves' object lists; the tree finds nothing.
    void clear();

    // Walks the ray origin + t direction (t >= 0) through the tree, calling the callback for
    // every object of every leaf the ray passes, nearest leaves first. With limitGiven the walk
    // ends at t = limit and the callbacks get the limit as the nearest distance until something
    // is hit. With stopAtFirstHit the walk ends at the first hit a callback reports (a shadow
    // query). The result is whether a limit is in force at the end: something was hit, or a limit
    // was given. A ray with a component that is not finite, or with no direction, visits nothing.
    bool traverseObjects(void* argument, KdStack& stack, const Vector3& origin,
                         const Vector3& direction, ObjectCallback callback, double limit,
                         bool limitGiven, bool stopAtFirstHit = false) const;
    // The same with one call per leaf.
    bool traverseLeaves(void* argument, KdStack& stack, const Vector3& origin,
                        const Vector3& direction, LeafCallback callback, double limit,
                        bool limitGiven, bool stopAtFirstHit = false) const;
    // The walk itself, with the leaf visitor a callable
    //   bool visit(const int* indices, int count, double& nearest)
    // that returns true when it lowered nearest; callers in C++ pass a lambda and get it inlined.
    template <class LeafVisitor>
    bool traverse(KdStack& stack, const Vector3& origin, const Vector3& direction, double limit,
                  bool limitGiven, bool stopAtFirstHit, LeafVisitor&& visit) const;

    // Reading the built tree.
    int getObjectCount() const { return objectCount_; }
    void* getContext() const { return context_; }
    int getNodeCount() const { return static_cast<int>(nodes_.size()); }
    const KdNode& getNode(int i) const { return nodes_[i]; }
    // The nodes as the walk reads them (KdWalkNode); 0 is the root.
    const std::vector<KdWalkNode>& getWalkNodes() const { return walkNodes_; }
    // The caller indices (table entries) of a leaf's objects.
    const int* getLeafObjects(const KdNode& leaf) const { return leafObjects_.data() + leaf.left; }
    const KdBox& getRootBox() const { return rootBox_; }
    double getTotalCost() const { return totalCost_; }
    KdTreeStatistics getStatistics() const;
    // Writes the statistics as a report to the stream.
    void printStatistics(FILE* stream) const;

  private:
    friend class KdTreeBuilder;

    // The ray as the walk reads it: its sign, inverse and crossing slack per axis, the child of a
    // node it meets first along each axis, and its segment inside the root box.
    struct WalkRay {
        std::array<int, 3> signs;
        Vector3 inverses;
        Vector3 slack;
        uint32_t nearSide[3];
        double start = 0.0;
        double end = 0.0;
    };
    // Where the walk stands: the node it descends to and the part of the ray inside it, and
    // whether an entry pushed out of front-to-back order (a ray lying in a split plane) may still
    // hold a nearer part of the ray.
    struct WalkPosition {
        uint32_t node = 0;
        double start = 0.0;
        double end = 0.0;
        bool unorderedPushed = false;
        double unorderedEnd = -std::numeric_limits<double>::max();
        // Everything from here on lies beyond the nearest hit so far.
        bool nothingNearer(double best) const {
            return best < start && !(unorderedPushed && unorderedEnd >= start);
        }
    };
    enum class WalkStep { descend, pop, done };

    // The phases of traverse: the ray set up and clipped to the root box (false when it is
    // refused or misses), the step down an interior node that the ray crosses, and the step
    // down one whose split plane the ray runs along.
    bool prepareRay(const Vector3& origin, const Vector3& direction, WalkRay& ray) const;
    bool isEmptyLeaf(uint32_t index) const;
    WalkStep crossSplit(const KdWalkNode& n, int axis, const Vector3& origin, const WalkRay& ray,
                        KdStack& stack, WalkPosition& at, bool inForce, double best) const;
    void followPlane(const KdWalkNode& n, int axis, const Vector3& origin, KdStack& stack,
                     WalkPosition& at) const;

    int objectCount_ = 0;
    double totalCost_ = 0;
    void* context_ = nullptr;
    std::vector<int> indexTable_;
    std::vector<KdNode> nodes_;
    std::vector<KdWalkNode> walkNodes_;
    std::vector<int> leafObjects_;
    KdBox rootBox_;
    int costModel_ = kCostSurfaceArea;
    double traversalCostFactor_ = 4e-6;
    bool fixedCost_ = true;
    double fixedObjectCost_ = 2.0;
    CostCallback costCallback_ = nullptr;
    int storageMultiplier_ = kDefaultStorageMultiplier;
    double rootSurfaceArea_ = 0;
};

// ------------------------------------------------------------------------------ the walk

inline bool KdTree::prepareRay(const Vector3& origin, const Vector3& direction,
                               WalkRay& ray) const {
    // Refuse rays that have no direction or hold a value that is not a number or infinite:
    // no answer about them would mean anything.
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis])) return false;
    rayDirectionSigns(direction, ray.signs, ray.inverses);
    if (ray.signs[0] == 0 && ray.signs[1] == 0 && ray.signs[2] == 0) return false;

    // The parameter where the ray crosses a plane is only known to within rounding, and a ray
    // through an edge or a vertex lying in a split plane must still reach the cells on both
    // sides: every crossing is taken as an interval of that error (with a wide margin), so cells
    // that the ray touches are visited.
    double rootSlack = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        double magnitude = std::max(std::fabs(rootBox_[axis]), std::fabs(rootBox_[axis + 3])) +
                           std::fabs(origin[axis]);
        ray.slack[axis] = kCrossingSlack * magnitude * std::fabs(ray.inverses[axis]);
        rootSlack = std::max(rootSlack, ray.slack[axis]);
        // Which of a node's two children (below, above) the ray meets first along the axis.
        ray.nearSide[axis] = ray.signs[axis] < 0 ? 1u : 0u;
    }

    // Clip the ray to the root box.
    double entry, exit;
    int entryAxis, exitAxis;
    if (!rayBoxInterval(rootBox_, origin, ray.signs, ray.inverses, entry, entryAxis, exit, exitAxis,
                        2.0 * rootSlack) ||
        exit < -rootSlack)
        return false;
    ray.start = std::max(entry - rootSlack, 0.0);
    ray.end = exit + rootSlack;
    return true;
}

inline bool KdTree::isEmptyLeaf(uint32_t index) const {
    return walkNodes_[index].tagged == KdWalkNode::kLeafTag;
}

inline KdTree::WalkStep KdTree::crossSplit(const KdWalkNode& n, int axis, const Vector3& origin,
                                           const WalkRay& ray, KdStack& stack, WalkPosition& at,
                                           bool inForce, double best) const {
    const uint32_t below = n.upper();
    const double t = (n.split() - origin[axis]) * ray.inverses[axis];
    const double tLow = t - ray.slack[axis];
    const double tHigh = t + ray.slack[axis];
    // The near child's part of the segment ends at the crossing, the far child's starts there;
    // a child whose part is empty (the crossing lies before the segment, or after it) is not
    // visited.
    const uint32_t nearChild = below + ray.nearSide[axis];
    const uint32_t farChild = nearChild ^ 1u;
    if (tHigh < at.start) {
        at.node = farChild;
        at.start = std::max(at.start, tLow);
    } else if (isEmptyLeaf(nearChild)) {
        // Nothing lies on the near side (space the tree cut away): the walk goes on with the far
        // child at once, as it would have taken it from the stack.
        if (tLow > at.end) return WalkStep::pop;
        at.start = std::max(at.start, tLow);
        if (inForce && at.nothingNearer(best)) return WalkStep::done;
        at.node = farChild;
    } else {
        if (!(tLow > at.end) && !isEmptyLeaf(farChild)) {
            // The far child waits on the stack: its children are asked for now, so that they
            // have come from memory by the time it is taken.
            const KdWalkNode far = walkNodes_[farChild];
            if (far.tag() != KdWalkNode::kLeafTag)
                __builtin_prefetch(walkNodes_.data() + far.upper());
            stack.push(farChild, std::max(at.start, tLow), at.end);
        }
        at.node = nearChild;
        at.end = std::min(at.end, tHigh);
    }
    return WalkStep::descend;
}

inline void KdTree::followPlane(const KdWalkNode& n, int axis, const Vector3& origin,
                                KdStack& stack, WalkPosition& at) const {
    const uint32_t below = n.upper();
    const double split = n.split();
    if (split > origin[axis]) {
        at.node = below;
    } else if (split < origin[axis]) {
        at.node = below + 1;
    } else if (isEmptyLeaf(below)) {
        at.node = below + 1;
    } else {
        // The ray lies in the split plane: both sides are visited, the one pushed with the same
        // segment, out of front-to-back order.
        if (!isEmptyLeaf(below + 1)) {
            stack.push(below + 1, at.start, at.end);
            at.unorderedPushed = true;
            if (at.end > at.unorderedEnd) at.unorderedEnd = at.end;
        }
        at.node = below;
    }
}

template <class LeafVisitor>
bool KdTree::traverse(KdStack& stack, const Vector3& origin, const Vector3& direction, double limit,
                      bool limitGiven, bool stopAtFirstHit, LeafVisitor&& visit) const {
    if (limitGiven && limit != limit) limitGiven = false;  // a limit that is not a number
    WalkRay ray;
    if (walkNodes_.empty() || !prepareRay(origin, direction, ray)) return limitGiven;
    WalkPosition at;
    at.start = ray.start;
    at.end = ray.end;
    bool inForce = limitGiven;
    double best = limitGiven ? limit : std::numeric_limits<double>::max();
    if (inForce && limit < at.end) {
        if (at.start > limit) return true;
        at.end = limit;
    }

    // Descend front to back; the far sides wait on the stack. A ray lying in a split plane
    // visits both sides, one of them pushed with the same segment: such an entry breaks the
    // front-to-back order of the stack, so the walk may not end early over it.
    const KdWalkNode* nodes = walkNodes_.data();
    const int* leafObjects = leafObjects_.data();
    long nodesVisited = 0, leavesVisited = 0, objectsVisited = 0;
    auto finish = [&](bool result) {
        stack.nodesTraversed += nodesVisited;
        stack.leavesTraversed += leavesVisited;
        stack.objectsTested += objectsVisited;
        return result;
    };
    stack.count_ = 0;
    for (;;) {
        for (;;) {
            const KdWalkNode n = nodes[at.node];
            const uint32_t tag = n.tag();
            if (tag == KdWalkNode::kLeafTag) {
                // An empty leaf stands for a child missing from the tree: nothing was entered.
                if (const uint32_t count = n.upper(); count > 0) {
                    ++nodesVisited;
                    ++leavesVisited;
                    objectsVisited += count;
                    if (visit(leafObjects + n.word, static_cast<int>(count), best)) {
                        inForce = true;
                        if (stopAtFirstHit) return finish(true);
                    }
                }
                break;
            }
            ++nodesVisited;
            const int axis = static_cast<int>(tag);
            if (ray.signs[axis] == 0) {
                followPlane(n, axis, origin, stack, at);
                continue;
            }
            const WalkStep step = crossSplit(n, axis, origin, ray, stack, at, inForce, best);
            if (step == WalkStep::pop) break;
            if (step == WalkStep::done) return finish(true);
        }
        if (stack.count_ == 0) return finish(inForce);
        const KdStackEntry& top = stack.entries_[--stack.count_];
        at.start = top.start;
        at.end = top.end;
        // Everything left starts beyond the nearest hit, unless an unordered entry may still
        // hold a nearer part of the ray (its segment reaches at least this far).
        if (inForce && at.nothingNearer(best)) return finish(true);
        at.node = top.node;
    }
}
