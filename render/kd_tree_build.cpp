// Building a KdTree: a surface-area split search, binned over large nodes and exact over small
// ones.
//
// Each node holds references to its objects, each with the object's box clipped to the node's
// box. A node with many references chooses among kBins - 1 evenly spaced planes per axis and the
// planes that close the gaps beside them, counted in one pass over the references (so a level of
// the tree costs time linear in its references, and the whole build n log n); a node with few
// references sorts their events per axis (by position, then end before flat before start) and
// sweeps them, trying every plane where an object's box begins or ends. When every object costs
// the same the events are packed into integers and sorted once, where the exact search begins;
// each child keeps its share of its parent's sorted events and sorts only those of the
// references the split cut. Either search scores a plane with the tree's cost model, and a node
// splits only where that beats keeping it a leaf.
// A leaf lists its objects in the order of their boxes' lower x (flat before not, then by object).
//
// Every box is widened to the floats around it and every plane placed on a float, as the walk
// keeps planes as floats; a node whose plane finds no float strictly inside it stays a leaf.
//
// The references of a node's children are appended after the node's own in one working array and
// dropped again once both subtrees are built. The storage budget counts as it would for the
// events of the smaller side of every split: storageMultiplier x n beyond the root's, a side that
// would exceed it leaving the node a leaf.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "core/errors.h"
#include "render/kd_tree.h"

namespace {

// Asks for the room of a large array to be provided in huge pages as it is first written: a big
// tree's build otherwise spends much of its time having pages provided one by one.
void preferHugePages(const void* data, size_t bytes) {
    constexpr size_t kLargeArray = size_t(4) << 20;
    if (!data || bytes < kLargeArray) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

template <class T>
void reserveLarge(std::vector<T>& array, size_t count) {
    if (array.capacity() >= count) return;
    array.reserve(count);
    preferHugePages(array.data(), array.capacity() * sizeof(T));
}

struct KdEvent {
    enum Kind : uint32_t { kEnd = 0, kFlat = 1, kStart = 2 };
    double position;
    uint32_t object;
    uint32_t kind;
};

bool eventBefore(const KdEvent& a, const KdEvent& b) {
    if (a.position != b.position) return a.position < b.position;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.object < b.object;
}

// An event packed into one integer, for the exact search of a tree whose objects all cost the
// same and whose boxes lie on floats, as the widened boxes do: the float's bits turned so that the
// integers sort as the numbers do, then the kind, then the reference's index within its node.
// Integers sort far faster than events compared field by field, and a node's sorted events are
// carried to its children, which then sort only the events of the references the split cut.
using KdPackedEvent = uint64_t;

constexpr int kPackedKindShift = 30;
constexpr uint64_t kPackedIndexMask = (uint64_t(1) << kPackedKindShift) - 1;

// False when the position is not a float (a value beyond the floats' range).
[[gnu::always_inline]] inline bool packKdEvent(double position, uint32_t kind, uint32_t index,
                                               KdPackedEvent& out) {
    if (!(std::fabs(position) <= std::numeric_limits<float>::max())) return false;
    const float f = static_cast<float>(position);
    if (static_cast<double>(f) != position) return false;
    // -0 and +0 are one place.
    uint32_t bits = std::bit_cast<uint32_t>(f == 0.0f ? 0.0f : f);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    out = (static_cast<uint64_t>(bits) << 32) | (static_cast<uint64_t>(kind) << kPackedKindShift) |
          index;
    return true;
}

// Packs the events of one box on one axis: a flat box's one event, or its start and end.
template <class Out>
[[gnu::always_inline]] inline bool packKdBoxEvents(const KdBox& box, int axis, uint32_t index,
                                                   Out& out) {
    const double lo = box[axis];
    const double hi = box[axis + 3];
    KdPackedEvent first, second;
    if (lo == hi) {
        if (!packKdEvent(lo, KdEvent::kFlat, index, first)) return false;
        out.push_back(first);
        return true;
    }
    if (!packKdEvent(lo, KdEvent::kStart, index, first) ||
        !packKdEvent(hi, KdEvent::kEnd, index, second))
        return false;
    out.push_back(first);
    out.push_back(second);
    return true;
}

// Place and kind: what orders the events for the sweep.
bool packedEventBefore(KdPackedEvent a, KdPackedEvent b) {
    return (a >> kPackedKindShift) < (b >> kPackedKindShift);
}

double kdEventPosition(const KdEvent& e) {
    return e.position;
}
double kdEventPosition(KdPackedEvent e) {
    uint32_t bits = static_cast<uint32_t>(e >> 32);
    bits = (bits & 0x80000000u) ? (bits & 0x7FFFFFFFu) : ~bits;
    return static_cast<double>(std::bit_cast<float>(bits));
}
// What tells the events of one place from those of another, compared for equality.
double kdEventPlace(const KdEvent& e) {
    return e.position;
}
uint64_t kdEventPlace(KdPackedEvent e) {
    return e >> 32;
}
uint32_t kdEventKind(const KdEvent& e) {
    return e.kind;
}
uint32_t kdEventKind(KdPackedEvent e) {
    return static_cast<uint32_t>(e >> kPackedKindShift) & 3u;
}
// A packed event's object is not kept: its tree gives every object the same cost.
uint32_t kdEventObject(const KdEvent& e) {
    return e.object;
}
uint32_t kdEventObject(KdPackedEvent) {
    return 0;
}

// A node's sorted packed events in the builder's event array, per axis: [begin, ends[0]),
// [ends[0], ends[1]) and [ends[1], ends[2]).
struct KdNodeEvents {
    size_t begin = 0;
    size_t ends[3] = {0, 0, 0};
    size_t axisBegin(int axis) const { return axis == 0 ? begin : ends[axis - 1]; }
};

// An object as a node holds it: its box clipped to the node's box.
struct KdReference {
    KdBox box;
    uint32_t object;
};

// Side flags of a reference while a node is split.
constexpr uint8_t kLeftSide = 1;
constexpr uint8_t kRightSide = 2;

// Nodes with more references than this choose their plane among binned candidates.
constexpr size_t kExactSearchLimit = 64;
// Candidate planes per axis of a binned search, plus one.
constexpr int kBins = 64;

// The best split found: axis 3 is none.
struct SplitChoice {
    int axis = 3;
    double position = 0;
    double cost = 0;
    // Objects flat in the split plane go left (the plane lies in the lower half of the node).
    bool flatsLeft = true;
};

// The constants of one axis' sweep over a node's box, of extent e1 x e2 across the axis.
struct SweepAxis {
    SweepAxis(double lo, double hi, double e1, double e2)
        : lo(lo),
          cross(e1 * e2),
          side((hi - lo) * 2.0 * (e1 + e2)),
          area(2.0 * cross + side),
          inverseLength(1.0 / (hi - lo)),
          mid((lo + hi) / 2.0) {}
    double lo, cross, side, area, inverseLength, mid;
};

// Takes the plane when it costs less than the best so far.
void offerSplit(SplitChoice& best, int axis, double position, double value, bool flatsLeft) {
    if (value < best.cost) {
        best.axis = axis;
        best.position = position;
        best.cost = value;
        best.flatsLeft = flatsLeft;
    }
}

// The root x of a p^x + b q^x = 1 by Newton steps from 1, until a step is below 1e-12 (at most
// 100 steps); false when there is no positive root (the left side does not fall below 1).
bool solveCostExponent(double a, double p, double b, double q, double& x) {
    auto term = [](double weight, double share, double exponent, double& derivative) {
        if (share <= 0.0) {
            derivative = 0.0;
            return 0.0;
        }
        double value = weight * std::pow(share, exponent);
        derivative = value * std::log(share);
        return value;
    };
    x = 1.0;
    for (int step = 0; step < 100; ++step) {
        double da, db;
        double f = term(a, p, x, da) + term(b, q, x, db) - 1.0;
        double slope = da + db;
        if (!(slope < 0.0)) return false;  // flat: no share below 1, no root
        double next = x - f / slope;
        if (!std::isfinite(next)) return false;
        if (next <= 0.0) next = x / 2;
        double change = std::fabs(next - x);
        x = next;
        if (change < 1e-12) return true;
    }
    return std::isfinite(x) && x > 0.0;
}

// The float next to a finite f upwards or downwards, as std::nextafter gives it, without the
// library call: boxes are widened this way for every reference the build clips.
float adjacentFloat(float f, bool up) {
    if (f == 0.0f)
        return up ? std::numeric_limits<float>::denorm_min()
                  : -std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    // Away from zero the magnitude's bits grow by one, towards zero they shrink by one.
    return std::bit_cast<float>((f > 0.0f) == up ? bits + 1 : bits - 1);
}

// Moves the plane to the nearest float (the walk reads planes as floats), kept strictly between
// the node's sides; false when no float lies between them.
bool placeOnFloat(double& position, double lo, double hi) {
    if (!(std::fabs(position) < std::numeric_limits<float>::max())) return false;
    float placed = static_cast<float>(position);
    if (static_cast<double>(placed) <= lo) placed = std::nextafter(placed, HUGE_VALF);
    if (static_cast<double>(placed) >= hi) placed = std::nextafter(placed, -HUGE_VALF);
    position = placed;
    return position > lo && position < hi;
}

// Widens the box to the nearest floats outside it, so that the planes where boxes begin and end,
// the ones a split most often chooses, lie on floats as the walk keeps them. An axis on which the
// box is flat stays flat (a face touching a cell only along its side must stay out of it), and a
// value beyond the floats' range stays as it is (no plane will be placed there).
void roundOutToFloats(KdBox& box) {
    for (int axis = 0; axis < 3; ++axis) {
        double& lo = box[axis];
        double& hi = box[axis + 3];
        if (lo == hi) continue;
        if (std::fabs(lo) < std::numeric_limits<float>::max()) {
            const float f = static_cast<float>(lo);
            lo = static_cast<double>(f) <= lo ? f : adjacentFloat(f, false);
        }
        if (std::fabs(hi) < std::numeric_limits<float>::max()) {
            const float f = static_cast<float>(hi);
            hi = static_cast<double>(f) >= hi ? f : adjacentFloat(f, true);
        }
    }
}

}  // namespace

// The build of one tree, with its working storage; freed when the build ends.
class KdTreeBuilder {
  public:
    KdTreeBuilder(KdTree& tree, KdTree::BoundsCallback bounds,
                  KdTree::ClippedBoundsCallback clippedBounds)
        : tree_(tree), bounds_(bounds), clippedBounds_(clippedBounds) {}

    void build(int n);

  private:
    // Writes the nodes as the walk reads them (KdWalkNode).
    void layOutForWalk();
    int callerIndex(uint32_t object) const {
        return tree_.indexTable_.empty() ? static_cast<int>(object) : tree_.indexTable_[object];
    }
    double objectCost(uint32_t object) const {
        return tree_.fixedCost_ ? tree_.fixedObjectCost_ : costs_[object];
    }

    uint32_t appendNode(uint32_t parent);
    // The node's references [begin, end) become its objects, in the order of their boxes' lower
    // x (flat before not, then by object).
    void makeLeaf(uint32_t node, size_t begin, size_t end);
    // Builds the subtree of the references [begin, end); events, when given, are their sorted
    // packed events, carried from the parent.
    void buildNode(int depth, uint32_t node, const KdBox& box, double cost, size_t begin,
                   size_t end, long budget, const KdNodeEvents* events);
    // The best split of the references [begin, end), or none when no plane beats a leaf. A node
    // small enough for the exact search gets its sorted packed events when it has none (in own,
    // events then pointing there), unless they cannot be packed.
    SplitChoice findBestSplit(const KdBox& box, double cost, size_t begin, size_t end,
                              const KdNodeEvents*& events, KdNodeEvents& own);
    void findBinnedSplit(const KdBox& box, double cost, size_t begin, size_t end,
                         SplitChoice& best);
    void findExactSplit(const KdBox& box, double cost, size_t begin, size_t end, SplitChoice& best);
    // Appends the sorted packed events of the references [begin, end); false (nothing appended)
    // when the tree's objects do not all cost the same or some box does not lie on floats.
    bool packNodeEvents(size_t begin, size_t end, KdNodeEvents& out);
    void findPackedSplit(const KdBox& box, double cost, const KdNodeEvents& events, size_t count,
                         SplitChoice& best);
    // The sweep of findExactSplitOnAxis over packed events when every sum of object costs is
    // exact (countsAreExact_): the events of a place are counted without a branch per event and
    // the costs moved by count x cost, the very sums the one-by-one sweep adds up.
    void findPackedSplitOnAxis(int axis, double lo, double hi, double e1, double e2, double cost,
                               const KdPackedEvent* events, size_t length, SplitChoice& best);
    // Appends the sorted packed events of one side's references [childBegin, ...), made from the
    // parent's (of parentCount references, their sides in sides_): the events of references on
    // that side only are kept in their order, those of the references the plane cut are made
    // from their clipped boxes, sorted and merged in. childIndex maps a parent's reference to
    // the side's, kNone where the side dropped it. False when a clipped box cannot be packed.
    bool carryEvents(const KdNodeEvents& from, size_t parentCount, uint8_t side, size_t childBegin,
                     const std::vector<uint32_t>& childIndex, KdNodeEvents& out);
    template <class Event>
    void findExactSplitOnAxis(int axis, double lo, double hi, double e1, double e2, double cost,
                              const Event* events, size_t length, size_t objectCount,
                              SplitChoice& best);
    // The cost of the split at t (0 to 1 across the node): the surface-area cost inline, as the
    // searches evaluate it for every candidate, the other models through otherModelCost.
    double splitCost(double t, double cross, double side, double area, double nodeCost,
                     double leftCost, double rightCost) const {
        if (tree_.costModel_ != KdTree::kCostSurfaceArea)
            return otherModelCost(t, cross, side, area, nodeCost, leftCost, rightCost);
        const double leftArea = 2.0 * cross + t * side;
        const double rightArea = 2.0 * cross + (1.0 - t) * side;
        return 1.0 + (leftArea * leftCost + rightArea * rightCost) / area;
    }
    double otherModelCost(double t, double cross, double side, double area, double nodeCost,
                          double leftCost, double rightCost) const;
    // Appends the references of one side of the split, each clipped to the side's box: a
    // reference left with nothing there, or with no extent on two axes, is dropped. Returns the
    // side's total cost.
    // childIndex, when given, gets per reference of the node its index among the side's
    // references, or KdNode::kNone.
    double appendSide(uint8_t side, const KdBox& sideBox, size_t begin, size_t end,
                      std::vector<uint32_t>* childIndex);

    KdTree& tree_;
    KdTree::BoundsCallback bounds_;
    KdTree::ClippedBoundsCallback clippedBounds_;
    std::vector<double> costs_;
    std::vector<KdReference> references_;
    std::vector<uint8_t> sides_;  // per reference of the node being split
    std::vector<KdEvent> events_;
    // The sorted packed events of the nodes on the path being built, and scratch for carrying
    // them to children.
    std::vector<KdPackedEvent> packedEvents_;
    std::vector<KdPackedEvent> keptEvents_;
    std::vector<KdPackedEvent> cutEvents_;
    std::vector<uint32_t> childIndex_[2];
    std::vector<uint32_t> keptIndex_;
    // Every object costs the same power of two: any count of objects times the cost is exact,
    // whatever order the costs are added in.
    bool countsAreExact_ = false;
    std::vector<uint32_t> cutIndex_;
};

void KdTree::build(int n, BoundsCallback bounds, ClippedBoundsCallback clippedBounds) {
    nodes_.clear();
    walkNodes_.clear();
    leafObjects_.clear();
    if (!indexTable_.empty()) n = std::min(n, static_cast<int>(indexTable_.size()));
    try {
        KdTreeBuilder(*this, bounds, clippedBounds).build(n);
    } catch (...) {
        // A tree half built must not be walked: it finds nothing until built again.
        nodes_.clear();
        walkNodes_.clear();
        leafObjects_.clear();
        throw;
    }
}

void KdTreeBuilder::build(int n) {
    KdTree& t = tree_;
    t.objectCount_ = std::max(0, n);
    n = t.objectCount_;

    // The root's references and object costs; objects that cannot be hit are left out.
    if (!t.fixedCost_) costs_.assign(n, 0.0);
    int exponent = 0;
    countsAreExact_ = t.fixedCost_ && t.fixedObjectCost_ > 0 &&
                      std::frexp(t.fixedObjectCost_, &exponent) == 0.5 &&
                      std::isnormal(std::ldexp(t.fixedObjectCost_, 40));
    references_.clear();
    reserveLarge(references_, 4 * static_cast<size_t>(n));
    t.totalCost_ = 0;
    for (int i = 0; i < n; ++i) {
        int index = callerIndex(i);
        KdReference reference;
        reference.object = static_cast<uint32_t>(i);
        bounds_(t.context_, index, reference.box);
        if (!boxIsUsable(reference.box)) continue;
        roundOutToFloats(reference.box);
        references_.push_back(reference);
        if (!t.fixedCost_) costs_[i] = t.costCallback_ ? t.costCallback_(t.context_, index) : 0.0;
        t.totalCost_ += objectCost(i);
    }
    if (references_.empty()) {
        t.rootBox_ = {1, 1, 1, -1, -1, -1};  // inverted: every ray misses it
        t.rootSurfaceArea_ = 0;
        makeLeaf(appendNode(KdNode::kNone), 0, 0);
        layOutForWalk();
        return;
    }
    t.rootBox_ = references_[0].box;
    for (const KdReference& r : references_)
        boxUnion(t.rootBox_, r.box, t.rootBox_);
    t.rootSurfaceArea_ = boxSurfaceArea(t.rootBox_);

    size_t m = references_.size();
    // Room for what a tree over meshes usually needs, so that the arrays rarely move while they
    // grow (room never written costs no memory).
    reserveLarge(t.nodes_, 16 * m);
    reserveLarge(t.leafObjects_, 12 * m);
    uint32_t root = appendNode(KdNode::kNone);
    long budget = static_cast<long>(t.storageMultiplier_) * static_cast<long>(m);
    buildNode(0, root, t.rootBox_, t.totalCost_, 0, m, budget, nullptr);
    layOutForWalk();
}

void KdTreeBuilder::layOutForWalk() {
    const std::vector<KdNode>& nodes = tree_.nodes_;
    std::vector<KdWalkNode>& walk = tree_.walkNodes_;
    // The root, a slot left unused so that every pair starts on an even index (a 16-byte
    // boundary), then the pairs depth first.
    walk.clear();
    // A walk node has 30 bits for a child's place: a tree beyond that cannot be written.
    if (nodes.size() >= (size_t(1) << 29)) throwAllocationFailure();
    reserveLarge(walk, nodes.size() + nodes.size() / 2 + 2);
    walk.resize(2, KdWalkNode{0, KdWalkNode::kLeafTag});
    struct Pending {
        uint32_t node;   // in nodes, or KdNode::kNone for a missing child
        uint32_t place;  // in walk
    };
    std::vector<Pending> pending = {{0u, 0u}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        if (p.node == KdNode::kNone) {
            walk[p.place] = {0, KdWalkNode::kLeafTag};
            continue;
        }
        const KdNode& n = nodes[p.node];
        if (n.kind == KdNode::kLeaf) {
            walk[p.place] = {n.left, (n.right << 2) | KdWalkNode::kLeafTag};
            continue;
        }
        const uint32_t pair = static_cast<uint32_t>(walk.size());
        walk.resize(walk.size() + 2);
        walk[p.place] = {std::bit_cast<uint32_t>(static_cast<float>(n.split)),
                         (pair << 2) | n.kind};
        // The child below first: its pair follows this one.
        pending.push_back({n.right, pair + 1});
        pending.push_back({n.left, pair});
    }
}

uint32_t KdTreeBuilder::appendNode(uint32_t parent) {
    tree_.nodes_.push_back({KdNode::kLeaf, parent, 0, 0, 0.0});
    return static_cast<uint32_t>(tree_.nodes_.size() - 1);
}

void KdTreeBuilder::makeLeaf(uint32_t node, size_t begin, size_t end) {
    KdReference* first = references_.data() + begin;
    KdReference* last = references_.data() + end;
    auto key = [](const KdReference& r) {
        return KdEvent{r.box[0], r.object, r.box[0] == r.box[3] ? KdEvent::kFlat : KdEvent::kStart};
    };
    std::sort(first, last, [&](const KdReference& a, const KdReference& b) {
        return eventBefore(key(a), key(b));
    });
    std::vector<int>& objects = tree_.leafObjects_;
    size_t start = objects.size();
    for (const KdReference* r = first; r != last; ++r)
        objects.push_back(callerIndex(r->object));
    KdNode& n = tree_.nodes_[node];
    n.kind = KdNode::kLeaf;
    n.left = static_cast<uint32_t>(start);
    n.right = static_cast<uint32_t>(objects.size() - start);
}

void KdTreeBuilder::buildNode(int depth, uint32_t node, const KdBox& box, double cost, size_t begin,
                              size_t end, long budget, const KdNodeEvents* events) {
    // The events this node and its children append are dropped again as it returns.
    const size_t eventsMark = packedEvents_.size();
    auto leaf = [&] {
        makeLeaf(node, begin, end);
        packedEvents_.resize(eventsMark);
    };
    KdNodeEvents ownEvents;
    SplitChoice split = findBestSplit(box, cost, begin, end, events, ownEvents);
    if (depth >= KdTree::kMaxDepth || split.axis == 3 ||
        !placeOnFloat(split.position, box[split.axis], box[split.axis + 3])) {
        leaf();
        return;
    }
    const int axis = split.axis;
    const double p = split.position;

    // Sides: a box reaching below the plane lies left, one reaching above it right (both when it
    // straddles); a box flat in the plane goes to the side the split chose for such boxes.
    sides_.resize(end - begin);
    size_t leftCount = 0, rightCount = 0;
    for (size_t i = begin; i < end; ++i) {
        const double lo = references_[i].box[axis];
        const double hi = references_[i].box[axis + 3];
        uint8_t side;
        if (lo == hi)
            side = lo < p || (lo == p && split.flatsLeft) ? kLeftSide : kRightSide;
        else
            side = static_cast<uint8_t>((lo < p ? kLeftSide : 0) | (hi > p ? kRightSide : 0));
        sides_[i - begin] = side;
        leftCount += side & kLeftSide ? 1 : 0;
        rightCount += side & kRightSide ? 1 : 0;
    }

    KdBox leftBox = box;
    KdBox rightBox = box;
    leftBox[axis + 3] = p;
    rightBox[axis] = p;
    if (leftCount == 0 || rightCount == 0) {
        // Everything lies on one side: cut the empty space off and go on with the same objects
        // (and the same events).
        uint32_t child = appendNode(node);
        KdNode& n = tree_.nodes_[node];
        n.kind = static_cast<uint32_t>(axis);
        n.split = p;
        n.left = leftCount ? child : KdNode::kNone;
        n.right = leftCount ? KdNode::kNone : child;
        buildNode(depth + 1, child, leftCount ? leftBox : rightBox, cost, begin, end, budget,
                  events);
        packedEvents_.resize(eventsMark);
        return;
    }

    // The smaller side is charged to the budget: when the budget cannot hold it the node stays a
    // leaf (a slower tree rather than no tree).
    const uint8_t first = leftCount < rightCount ? kLeftSide : kRightSide;
    const uint8_t second = first == kLeftSide ? kRightSide : kLeftSide;
    long firstBudget = budget - 2 * static_cast<long>(std::min(leftCount, rightCount));
    if (firstBudget < 0) {
        leaf();
        return;
    }

    uint32_t left = appendNode(node);
    uint32_t right = appendNode(node);
    KdNode& n = tree_.nodes_[node];
    n.kind = static_cast<uint32_t>(axis);
    n.split = p;
    n.left = left;
    n.right = right;

    auto sideBox = [&](uint8_t side) -> const KdBox& {
        return side == kLeftSide ? leftBox : rightBox;
    };
    std::vector<uint32_t>* firstIndex = events ? &childIndex_[0] : nullptr;
    std::vector<uint32_t>* secondIndex = events ? &childIndex_[1] : nullptr;
    const size_t firstBegin = references_.size();
    const double firstCost = appendSide(first, sideBox(first), begin, end, firstIndex);
    const size_t secondBegin = references_.size();
    const double secondCost = appendSide(second, sideBox(second), begin, end, secondIndex);
    const size_t secondEnd = references_.size();

    // The children's events are made before either is built: building reuses the sides and the
    // index maps.
    KdNodeEvents firstEvents, secondEvents;
    const bool carried =
        events && carryEvents(*events, end - begin, first, firstBegin, *firstIndex, firstEvents) &&
        carryEvents(*events, end - begin, second, secondBegin, *secondIndex, secondEvents);
    if (events && !carried) packedEvents_.resize(eventsMark);

    uint32_t firstNode = first == kLeftSide ? left : right;
    uint32_t secondNode = first == kLeftSide ? right : left;
    buildNode(depth + 1, firstNode, sideBox(first), firstCost, firstBegin, secondBegin, firstBudget,
              carried ? &firstEvents : nullptr);
    buildNode(depth + 1, secondNode, sideBox(second), secondCost, secondBegin, secondEnd, budget,
              carried ? &secondEvents : nullptr);
    references_.resize(firstBegin);
    packedEvents_.resize(eventsMark);
}

bool KdTreeBuilder::carryEvents(const KdNodeEvents& from, size_t parentCount, uint8_t side,
                                size_t childBegin, const std::vector<uint32_t>& childIndex,
                                KdNodeEvents& out) {
    // Per reference of the parent: its index on this side when its events are kept as they
    // are; and the side's indices of the references the plane cut.
    keptIndex_.resize(parentCount);
    cutIndex_.clear();
    for (size_t j = 0; j < parentCount; ++j) {
        const bool cut = sides_[j] == (kLeftSide | kRightSide);
        keptIndex_[j] = sides_[j] == side ? childIndex[j] : KdNode::kNone;
        if (cut && childIndex[j] != KdNode::kNone) cutIndex_.push_back(childIndex[j]);
    }
    out.begin = packedEvents_.size();
    for (int axis = 0; axis < 3; ++axis) {
        cutEvents_.clear();
        for (uint32_t index : cutIndex_)
            if (!packKdBoxEvents(references_[childBegin + index].box, axis, index, cutEvents_))
                return false;
        std::sort(cutEvents_.begin(), cutEvents_.end());

        const size_t fromBegin = from.axisBegin(axis);
        const size_t fromCount = from.ends[axis] - fromBegin;
        keptEvents_.resize(fromCount);
        KdPackedEvent* kept = keptEvents_.data();
        size_t keptCount = 0;
        const KdPackedEvent* events = packedEvents_.data() + fromBegin;
        for (size_t e = 0; e < fromCount; ++e) {
            const KdPackedEvent event = events[e];
            const uint32_t index = keptIndex_[static_cast<size_t>(event & kPackedIndexMask)];
            kept[keptCount] = (event & ~kPackedIndexMask) | index;
            keptCount += index != KdNode::kNone ? 1 : 0;
        }

        const size_t outBegin = packedEvents_.size();
        packedEvents_.resize(outBegin + keptCount + cutEvents_.size());
        std::merge(kept, kept + keptCount, cutEvents_.begin(), cutEvents_.end(),
                   packedEvents_.begin() + static_cast<std::ptrdiff_t>(outBegin),
                   packedEventBefore);
        out.ends[axis] = packedEvents_.size();
    }
    return true;
}

double KdTreeBuilder::appendSide(uint8_t side, const KdBox& sideBox, size_t begin, size_t end,
                                 std::vector<uint32_t>* childIndex) {
    double cost = 0;
    const size_t sideBegin = references_.size();
    if (childIndex) childIndex->assign(end - begin, KdNode::kNone);
    for (size_t i = begin; i < end; ++i) {
        const uint8_t sides = sides_[i - begin];
        if (!(sides & side)) continue;
        KdReference reference = references_[i];  // a copy: appending may move the array
        // A box on one side only already lies within that side's box; a straddling one is
        // clipped by the caller, who may know better than the box where the object lies.
        if (sides == (kLeftSide | kRightSide)) {
            KdBox clipped;
            if (!clippedBounds_(tree_.context_, callerIndex(reference.object), sideBox, clipped) ||
                !boxIsUsable(clipped))
                continue;
            roundOutToFloats(clipped);
            if (!boxIntersect(clipped, sideBox, reference.box)) continue;
        }
        if (boxFlatAxisCount(reference.box) >= 2) continue;
        if (childIndex)
            (*childIndex)[i - begin] = static_cast<uint32_t>(references_.size() - sideBegin);
        references_.push_back(reference);
        cost += objectCost(reference.object);
    }
    return cost;
}

SplitChoice KdTreeBuilder::findBestSplit(const KdBox& box, double cost, size_t begin, size_t end,
                                         const KdNodeEvents*& events, KdNodeEvents& own) {
    SplitChoice best;
    double threshold =
        cost - tree_.traversalCostFactor_ * tree_.rootSurfaceArea_ / boxSurfaceArea(box);
    if (!(threshold > 1.0000001)) return best;
    best.cost = threshold;
    if (end - begin > kExactSearchLimit) {
        findBinnedSplit(box, cost, begin, end, best);
        return best;
    }
    if (!events && packNodeEvents(begin, end, own)) events = &own;
    if (events)
        findPackedSplit(box, cost, *events, end - begin, best);
    else
        findExactSplit(box, cost, begin, end, best);
    return best;
}

void KdTreeBuilder::findBinnedSplit(const KdBox& box, double cost, size_t begin, size_t end,
                                    SplitChoice& best) {
    // Per axis and bin: the references whose box begins there and those whose box ends there,
    // with their costs. A box flat on the axis begins and ends in one bin.
    struct Bin {
        double startCost = 0, endCost = 0;
        double lowestStart = std::numeric_limits<double>::infinity();
        double highestEnd = -std::numeric_limits<double>::infinity();
    };
    Bin bins[3][kBins];
    double scale[3];
    for (int axis = 0; axis < 3; ++axis) {
        double length = box[axis + 3] - box[axis];
        scale[axis] = length > 0 ? kBins / length : 0.0;
    }
    auto binOf = [](double offset, double s) {
        double b = offset * s;
        return b <= 0 ? 0 : b >= kBins - 1 ? kBins - 1 : static_cast<int>(b);
    };
    for (size_t i = begin; i < end; ++i) {
        const KdReference& r = references_[i];
        const double c = objectCost(r.object);
        for (int axis = 0; axis < 3; ++axis) {
            if (scale[axis] == 0.0) continue;
            const double lo = (r.box[axis] - box[axis]) * scale[axis];
            const double hi = (r.box[axis + 3] - box[axis]) * scale[axis];
            int first = binOf(lo, 1.0);
            // The bin whose upper boundary is the first at or above the end: a box ending on a
            // boundary does not reach beyond it.
            int last = r.box[axis] == r.box[axis + 3]
                           ? first
                           : std::max(first, binOf(std::ceil(hi) - 1, 1.0));
            Bin& a = bins[axis][first];
            a.startCost += c;
            a.lowestStart = std::min(a.lowestStart, r.box[axis]);
            Bin& b = bins[axis][last];
            b.endCost += c;
            b.highestEnd = std::max(b.highestEnd, r.box[axis + 3]);
        }
    }

    const double dx = box[3] - box[0];
    const double dy = box[4] - box[1];
    const double dz = box[5] - box[2];
    const double edges[3][2] = {{dy, dz}, {dx, dz}, {dx, dy}};
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] == 0.0) continue;
        const double length = box[axis + 3] - box[axis];
        const double cross = edges[axis][0] * edges[axis][1];
        const double side = length * 2.0 * (edges[axis][0] + edges[axis][1]);
        const double area = 2.0 * cross + side;
        double leftCost = 0, rightCost = cost;
        for (int b = 1; b < kBins; ++b) {
            // The plane between bins b - 1 and b: boxes begun below it reach left, boxes that
            // ended below it no longer reach right.
            leftCost += bins[axis][b - 1].startCost;
            rightCost -= bins[axis][b - 1].endCost;
            // Besides the boundary itself, the planes that close the gap around it: where the
            // boxes ending below it end, and where those beginning above it begin. The counts
            // are the boundary's, which such a plane can only overstate; they find the empty
            // space between parts (the characters of a title) that the boundaries cut through.
            const double boundary = box[axis] + length * (static_cast<double>(b) / kBins);
            for (double position :
                 {bins[axis][b - 1].highestEnd, boundary, bins[axis][b].lowestStart}) {
                if (!(position > box[axis] && position < box[axis + 3])) continue;
                const double t = (position - box[axis]) / length;
                offerSplit(best, axis, position,
                           splitCost(t, cross, side, area, cost, leftCost, rightCost), 2 * t <= 1);
            }
        }
    }
}

bool KdTreeBuilder::packNodeEvents(size_t begin, size_t end, KdNodeEvents& out) {
    if (!tree_.fixedCost_ || end - begin > kPackedIndexMask) return false;
    out.begin = packedEvents_.size();
    for (int axis = 0; axis < 3; ++axis) {
        const size_t axisBegin = packedEvents_.size();
        for (size_t i = begin; i < end; ++i) {
            if (!packKdBoxEvents(references_[i].box, axis, static_cast<uint32_t>(i - begin),
                                 packedEvents_)) {
                packedEvents_.resize(out.begin);
                return false;
            }
        }
        std::sort(packedEvents_.begin() + static_cast<std::ptrdiff_t>(axisBegin),
                  packedEvents_.end());
        out.ends[axis] = packedEvents_.size();
    }
    return true;
}

void KdTreeBuilder::findPackedSplit(const KdBox& box, double cost, const KdNodeEvents& events,
                                    size_t count, SplitChoice& best) {
    const double dx = box[3] - box[0];
    const double dy = box[4] - box[1];
    const double dz = box[5] - box[2];
    const double edges[3][2] = {{dy, dz}, {dx, dz}, {dx, dy}};
    for (int axis = 0; axis < 3; ++axis) {
        const size_t first = events.axisBegin(axis);
        const KdPackedEvent* axisEvents = packedEvents_.data() + first;
        const size_t length = events.ends[axis] - first;
        if (countsAreExact_)
            findPackedSplitOnAxis(axis, box[axis], box[axis + 3], edges[axis][0], edges[axis][1],
                                  cost, axisEvents, length, best);
        else
            findExactSplitOnAxis(axis, box[axis], box[axis + 3], edges[axis][0], edges[axis][1],
                                 cost, axisEvents, length, count, best);
    }
}

void KdTreeBuilder::findExactSplit(const KdBox& box, double cost, size_t begin, size_t end,
                                   SplitChoice& best) {
    const double dx = box[3] - box[0];
    const double dy = box[4] - box[1];
    const double dz = box[5] - box[2];
    const double edges[3][2] = {{dy, dz}, {dx, dz}, {dx, dy}};
    for (int axis = 0; axis < 3; ++axis) {
        events_.clear();
        for (size_t i = begin; i < end; ++i) {
            const KdReference& r = references_[i];
            const double lo = r.box[axis];
            const double hi = r.box[axis + 3];
            if (lo == hi) {
                events_.push_back({lo, r.object, KdEvent::kFlat});
            } else {
                events_.push_back({lo, r.object, KdEvent::kStart});
                events_.push_back({hi, r.object, KdEvent::kEnd});
            }
        }
        // The sweep takes the events of one place and kind together, in any order.
        std::sort(events_.begin(), events_.end(), [](const KdEvent& a, const KdEvent& b) {
            return a.position < b.position || (a.position == b.position && a.kind < b.kind);
        });
        findExactSplitOnAxis(axis, box[axis], box[axis + 3], edges[axis][0], edges[axis][1], cost,
                             events_.data(), events_.size(), end - begin, best);
    }
}

template <class Event>
void KdTreeBuilder::findExactSplitOnAxis(int axis, double lo, double hi, double e1, double e2,
                                         double cost, const Event* events, size_t length,
                                         size_t objectCount, SplitChoice& best) {
    if (!(lo < hi)) return;
    const SweepAxis a(lo, hi, e1, e2);

    size_t leftCount = 0;
    size_t rightCount = objectCount;
    double leftCost = 0;
    double rightCost = cost;
    bool firstHalf = true;
    size_t i = 0;
    while (i < length) {
        const double p = kdEventPosition(events[i]);
        const auto place = kdEventPlace(events[i]);
        if (p > a.mid) firstHalf = false;

        // Objects ending here leave the right side; objects flat here join the left before the
        // evaluation in the lower half of the interval, after it in the upper half.
        while (i < length && kdEventPlace(events[i]) == place &&
               kdEventKind(events[i]) == KdEvent::kEnd) {
            --rightCount;
            rightCost -= objectCost(kdEventObject(events[i]));
            ++i;
        }
        size_t flatBegin = i;
        double flatCost = 0;
        while (i < length && kdEventPlace(events[i]) == place &&
               kdEventKind(events[i]) == KdEvent::kFlat) {
            flatCost += objectCost(kdEventObject(events[i]));
            ++i;
        }
        size_t flatCount = i - flatBegin;
        auto moveFlatsLeft = [&] {
            rightCount -= flatCount;
            rightCost -= flatCost;
            leftCount += flatCount;
            leftCost += flatCost;
        };
        if (firstHalf) moveFlatsLeft();

        offerSplit(best, axis, p,
                   splitCost((p - lo) * a.inverseLength, a.cross, a.side, a.area, cost, leftCost,
                             rightCost),
                   firstHalf);

        if (!firstHalf) moveFlatsLeft();
        while (i < length && kdEventPlace(events[i]) == place &&
               kdEventKind(events[i]) == KdEvent::kStart) {
            ++leftCount;
            leftCost += objectCost(kdEventObject(events[i]));
            ++i;
        }
    }
}

void KdTreeBuilder::findPackedSplitOnAxis(int axis, double lo, double hi, double e1, double e2,
                                          double cost, const KdPackedEvent* events, size_t length,
                                          SplitChoice& best) {
    if (!(lo < hi)) return;
    const SweepAxis a(lo, hi, e1, e2);
    const double objectCost = tree_.fixedObjectCost_;
    const bool surfaceArea = tree_.costModel_ == KdTree::kCostSurfaceArea;
    const double inverseArea = 1.0 / a.area;

    double leftCost = 0;
    double rightCost = cost;
    bool firstHalf = true;
    size_t i = 0;
    while (i < length) {
        // The events of one place counted by kind, 21 bits each: ends, flats, starts.
        const uint64_t place = kdEventPlace(events[i]);
        uint64_t counts = 0;
        size_t next = i;
        do {
            counts += uint64_t(1) << (21 * kdEventKind(events[next]));
            ++next;
        } while (next < length && kdEventPlace(events[next]) == place);
        constexpr uint64_t kCountMask = (uint64_t(1) << 21) - 1;
        static_assert(2 * kExactSearchLimit < kCountMask, "a place's events overflow a count");
        const double ends = static_cast<double>(counts & kCountMask);
        const double flats = static_cast<double>((counts >> 21) & kCountMask);
        const double starts = static_cast<double>(counts >> 42);

        const double p = kdEventPosition(events[i]);
        if (p > a.mid) firstHalf = false;
        rightCost -= ends * objectCost;
        const double flatCost = flats * objectCost;
        if (firstHalf) {
            rightCost -= flatCost;
            leftCost += flatCost;
        }
        const double t = (p - lo) * a.inverseLength;
        // The surface-area cost estimated with a product first: the quotient lies within a few
        // units in its last place of the estimate, so a plane estimated clearly above the best
        // cannot beat it, and the division (the sweep's slowest step) is left out.
        const double leftArea = 2.0 * a.cross + t * a.side;
        const double rightArea = 2.0 * a.cross + (1.0 - t) * a.side;
        if (!surfaceArea || 1.0 + (leftArea * leftCost + rightArea * rightCost) * inverseArea <=
                                best.cost * (1.0 + 1e-9))
            offerSplit(best, axis, p,
                       splitCost(t, a.cross, a.side, a.area, cost, leftCost, rightCost), firstHalf);
        if (!firstHalf) {
            rightCost -= flatCost;
            leftCost += flatCost;
        }
        leftCost += starts * objectCost;
        i = next;
    }
}

double KdTreeBuilder::otherModelCost(double t, double cross, double side, double area,
                                     double nodeCost, double leftCost, double rightCost) const {
    const double leftArea = 2.0 * cross + t * side;
    const double rightArea = 2.0 * cross + (1.0 - t) * side;
    const int model = tree_.costModel_;

    // Model 1: a ray that enters a child through its cross-section tends to stay in it.
    const double k = tree_.totalCost_ > 0 ? nodeCost / tree_.totalCost_ : 0.0;
    auto blendedCost = [&] {
        double sum = leftCost + rightCost;
        double wl = sum > 0 ? leftCost / sum : 0.5;
        double wr = 1.0 - wl;
        double crossLeft = leftArea > 0 ? cross / leftArea : 0.0;
        double crossRight = rightArea > 0 ? cross / rightArea : 0.0;
        return 1.0 + (1.0 - k) * (rightArea * rightCost + leftArea * leftCost) / area +
               k * (rightCost * (wl * crossLeft + wr) + leftCost * (wr * crossRight + wl));
    };
    if (model == KdTree::kCostBlended) return blendedCost();

    // Models 2 and 3: the expected cost of a subtree grows as a power x of its cost, where x
    // makes the split's proportions self-similar: a (cL / c)^x + b (cR / c)^x = 1 with the
    // children's area shares a and b. The split costs 1 + a cL^x + b cR^x; without a positive
    // root (one side empty, or no cross-section to separate them) x is 1, the surface-area cost.
    const double crossShare = std::fabs(cross) < 1e-14 * area ? 0.0 : cross;
    const double a = (2.0 * crossShare + t * side) / area;
    const double b = (2.0 * crossShare + (1.0 - t) * side) / area;
    double x = 1.0;
    if (!(nodeCost > 0) || !solveCostExponent(a, leftCost / nodeCost, b, rightCost / nodeCost, x))
        x = 1.0;
    double powerCost =
        1.0 + a * std::pow(std::max(leftCost, 0.0), x) + b * std::pow(std::max(rightCost, 0.0), x);
    if (model == KdTree::kCostPower) return powerCost;
    return (1.0 - k) * powerCost + k * blendedCost();
}
