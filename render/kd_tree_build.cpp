// Building a KdTree: a surface-area split search, binned over large nodes and exact over small
// ones.
//
// Each node holds references to its objects, each with the object's box clipped to the node's
// box. A node with many references chooses among kBins - 1 evenly spaced planes per axis and the
// planes that close the gaps beside them, counted in one pass over the references (so a level of
// the tree costs time linear in its references, and the whole build n log n); a node with few
// references sorts their events per axis (by position, then end before flat before start) and
// sweeps them, trying every plane where an object's box begins or ends. Either search scores a
// plane with the tree's cost model, and a node splits only where that beats keeping it a leaf.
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
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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
            lo = static_cast<double>(f) <= lo ? f : std::nextafter(f, -HUGE_VALF);
        }
        if (std::fabs(hi) < std::numeric_limits<float>::max()) {
            const float f = static_cast<float>(hi);
            hi = static_cast<double>(f) >= hi ? f : std::nextafter(f, HUGE_VALF);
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
        return tree_.indexTable_.empty() ? static_cast<int>(object)
                                         : tree_.indexTable_[object];
    }
    double objectCost(uint32_t object) const {
        return tree_.fixedCost_ ? tree_.fixedObjectCost_ : costs_[object];
    }

    uint32_t appendNode(uint32_t parent);
    // The node's references [begin, end) become its objects, in the order of their boxes' lower
    // x (flat before not, then by object).
    void makeLeaf(uint32_t node, size_t begin, size_t end);
    void buildNode(int depth, uint32_t node, const KdBox& box, double cost, size_t begin,
                   size_t end, long budget);
    // The best split of the references [begin, end), or none when no plane beats a leaf.
    SplitChoice findBestSplit(const KdBox& box, double cost, size_t begin, size_t end);
    void findBinnedSplit(const KdBox& box, double cost, size_t begin, size_t end,
                         SplitChoice& best);
    void findExactSplit(const KdBox& box, double cost, size_t begin, size_t end,
                        SplitChoice& best);
    void findExactSplitOnAxis(int axis, double lo, double hi, double e1, double e2, double cost,
                              const KdEvent* events, size_t length, size_t objectCount,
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
    double appendSide(uint8_t side, const KdBox& sideBox, size_t begin, size_t end);

    KdTree& tree_;
    KdTree::BoundsCallback bounds_;
    KdTree::ClippedBoundsCallback clippedBounds_;
    std::vector<double> costs_;
    std::vector<KdReference> references_;
    std::vector<uint8_t> sides_;  // per reference of the node being split
    std::vector<KdEvent> events_;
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
    buildNode(0, root, t.rootBox_, t.totalCost_, 0, m, budget);
    layOutForWalk();
}

void KdTreeBuilder::layOutForWalk() {
    const std::vector<KdNode>& nodes = tree_.nodes_;
    std::vector<KdWalkNode>& walk = tree_.walkNodes_;
    // The root, a slot left unused so that every pair starts on an even index (a 16-byte
    // boundary), then the pairs depth first.
    walk.clear();
    // A walk node has 30 bits for a child's place: a tree beyond that cannot be written.
    if (nodes.size() >= (size_t(1) << 29)) throw std::bad_alloc();
    reserveLarge(walk, nodes.size() + nodes.size() / 2 + 2);
    walk.resize(2, KdWalkNode{0, KdWalkNode::kLeafTag});
    struct Pending {
        uint32_t node;  // in nodes, or KdNode::kNone for a missing child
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
        walk[p.place] = {std::bit_cast<uint32_t>(static_cast<float>(n.split)), (pair << 2) | n.kind};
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

void KdTreeBuilder::buildNode(int depth, uint32_t node, const KdBox& box, double cost,
                              size_t begin, size_t end, long budget) {
    SplitChoice split = findBestSplit(box, cost, begin, end);
    if (depth >= KdTree::kMaxDepth || split.axis == 3 ||
        !placeOnFloat(split.position, box[split.axis], box[split.axis + 3])) {
        makeLeaf(node, begin, end);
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
        // Everything lies on one side: cut the empty space off and go on with the same objects.
        uint32_t child = appendNode(node);
        KdNode& n = tree_.nodes_[node];
        n.kind = static_cast<uint32_t>(axis);
        n.split = p;
        n.left = leftCount ? child : KdNode::kNone;
        n.right = leftCount ? KdNode::kNone : child;
        buildNode(depth + 1, child, leftCount ? leftBox : rightBox, cost, begin, end, budget);
        return;
    }

    // The smaller side is charged to the budget: when the budget cannot hold it the node stays a
    // leaf (a slower tree rather than no tree).
    const uint8_t first = leftCount < rightCount ? kLeftSide : kRightSide;
    const uint8_t second = first == kLeftSide ? kRightSide : kLeftSide;
    long firstBudget = budget - 2 * static_cast<long>(std::min(leftCount, rightCount));
    if (firstBudget < 0) {
        makeLeaf(node, begin, end);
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
    const size_t firstBegin = references_.size();
    const double firstCost = appendSide(first, sideBox(first), begin, end);
    const size_t secondBegin = references_.size();
    const double secondCost = appendSide(second, sideBox(second), begin, end);
    const size_t secondEnd = references_.size();

    uint32_t firstNode = first == kLeftSide ? left : right;
    uint32_t secondNode = first == kLeftSide ? right : left;
    buildNode(depth + 1, firstNode, sideBox(first), firstCost, firstBegin, secondBegin,
              firstBudget);
    buildNode(depth + 1, secondNode, sideBox(second), secondCost, secondBegin, secondEnd,
              budget);
    references_.resize(firstBegin);
}

double KdTreeBuilder::appendSide(uint8_t side, const KdBox& sideBox, size_t begin, size_t end) {
    double cost = 0;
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
        references_.push_back(reference);
        cost += objectCost(reference.object);
    }
    return cost;
}

SplitChoice KdTreeBuilder::findBestSplit(const KdBox& box, double cost, size_t begin,
                                         size_t end) {
    SplitChoice best;
    double threshold =
        cost - tree_.traversalCostFactor_ * tree_.rootSurfaceArea_ / boxSurfaceArea(box);
    if (!(threshold > 1.0000001)) return best;
    best.cost = threshold;
    if (end - begin > kExactSearchLimit)
        findBinnedSplit(box, cost, begin, end, best);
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
            int last = r.box[axis] == r.box[axis + 3] ? first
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
            for (double position : {bins[axis][b - 1].highestEnd, boundary,
                                    bins[axis][b].lowestStart}) {
                if (!(position > box[axis] && position < box[axis + 3])) continue;
                const double t = (position - box[axis]) / length;
                double value = splitCost(t, cross, side, area, cost, leftCost, rightCost);
                if (value < best.cost) {
                    best.axis = axis;
                    best.position = position;
                    best.cost = value;
                    best.flatsLeft = 2 * t <= 1;
                }
            }
        }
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

void KdTreeBuilder::findExactSplitOnAxis(int axis, double lo, double hi, double e1, double e2,
                                         double cost, const KdEvent* events, size_t length,
                                         size_t objectCount, SplitChoice& best) {
    if (!(lo < hi)) return;
    const double cross = e1 * e2;
    const double side = (hi - lo) * 2.0 * (e1 + e2);
    const double area = 2.0 * cross + side;
    const double inverseLength = 1.0 / (hi - lo);
    const double mid = (lo + hi) / 2.0;

    size_t leftCount = 0;
    size_t rightCount = objectCount;
    double leftCost = 0;
    double rightCost = cost;
    bool firstHalf = true;
    size_t i = 0;
    while (i < length) {
        const double p = events[i].position;
        if (p > mid) firstHalf = false;

        // Objects ending here leave the right side; objects flat here join the left before the
        // evaluation in the lower half of the interval, after it in the upper half.
        while (i < length && events[i].position == p && events[i].kind == KdEvent::kEnd) {
            --rightCount;
            rightCost -= objectCost(events[i].object);
            ++i;
        }
        size_t flatBegin = i;
        double flatCost = 0;
        while (i < length && events[i].position == p && events[i].kind == KdEvent::kFlat) {
            flatCost += objectCost(events[i].object);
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

        double splitValue = splitCost((p - lo) * inverseLength, cross, side, area, cost,
                                      leftCost, rightCost);
        if (splitValue < best.cost) {
            best.axis = axis;
            best.position = p;
            best.cost = splitValue;
            best.flatsLeft = firstHalf;
        }

        if (!firstHalf) moveFlatsLeft();
        while (i < length && events[i].position == p && events[i].kind == KdEvent::kStart) {
            ++leftCount;
            leftCost += objectCost(events[i].object);
            ++i;
        }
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
    if (!(nodeCost > 0) ||
        !solveCostExponent(a, leftCost / nodeCost, b, rightCost / nodeCost, x))
        x = 1.0;
    double powerCost = 1.0 + a * std::pow(std::max(leftCost, 0.0), x) +
                       b * std::pow(std::max(rightCost, 0.0), x);
    if (model == KdTree::kCostPower) return powerCost;
    return (1.0 - k) * powerCost + k * blendedCost();
}
