// Building a KdTree: the surface-area split search over per-axis sorted event lists.
//
// Every object has, per axis, a start and an end event at its box's extent, or one flat event
// when the box has no extent there. The three lists of a node are kept sorted (by position, then
// end before flat before start, then object), so the best split on an axis is found by one sweep.
// A node's children reuse its storage: the side with fewer objects gets new lists placed after
// the node's, the other side is rebuilt in place, and the first side's subtree is built before
// the other overwrites that space. The storage beyond the root's lists is a budget of
// storageMultiplier events per object and axis.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/kd_tree.h"

namespace {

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

void sortEvents(KdEvent* events, size_t count) {
    std::sort(events, events + count, eventBefore);
}

// One axis' events of a node.
struct EventList {
    size_t offset = 0;
    size_t pairs = 0;
    size_t flats = 0;
    size_t length() const { return flats + 2 * pairs; }
    size_t objectCount() const { return flats + pairs; }
    size_t end() const { return offset + length(); }
};
using EventLists = std::array<EventList, 3>;

// Side flags of the objects while a node is split.
constexpr uint8_t kLeftSide = 1;
constexpr uint8_t kRightSide = 2;

// The best split found: axis 3 is none.
struct SplitChoice {
    int axis = 3;
    double position = 0;
    double cost = 0;
    size_t eventsBefore = 0;
    size_t leftCount = 0;
    size_t rightCount = 0;
    double leftCost = 0;
    double rightCost = 0;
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

}  // namespace

// The build of one tree, with its working storage; freed when the build ends.
class KdTreeBuilder {
  public:
    KdTreeBuilder(KdTree& tree, KdTree::BoundsCallback bounds,
                  KdTree::ClippedBoundsCallback clippedBounds)
        : tree_(tree), bounds_(bounds), clippedBounds_(clippedBounds) {}

    void build(int n);

  private:
    // Renumbers the nodes so that a walk mostly steps to nodes nearby in memory.
    void layOutInClusters();
    int callerIndex(uint32_t object) const {
        return tree_.indexTable_.empty() ? static_cast<int>(object)
                                         : tree_.indexTable_[object];
    }
    double objectCost(uint32_t object) const {
        return tree_.fixedCost_ ? tree_.fixedObjectCost_ : costs_[object];
    }
    KdEvent* axisEvents(int axis) { return events_.get() + axis * perAxis_; }

    uint32_t appendNode(uint32_t parent);
    void makeLeaf(uint32_t node, const EventList& xList);
    void buildNode(int depth, uint32_t node, const KdBox& box, double cost,
                   const EventLists& lists, long budget, int maxDepth);
    SplitChoice findBestSplit(const KdBox& box, double cost, const EventLists& lists);
    void findBestSplitOnAxis(int axis, double lo, double hi, double e1, double e2, double cost,
                             const EventList& list, size_t objectCount, SplitChoice& best);
    double splitCost(double t, double cross, double side, double area, double nodeCost,
                     double leftCost, double rightCost) const;
    // Replaces the stored box of every object of the side by its box clipped to the side's box;
    // an object left with nothing, or with no extent on two axes, leaves the side. The number
    // that left.
    size_t clipObjectsToBox(uint8_t side, const KdBox& box, const EventList& xList);
    // The events of the side's objects, moved to their clipped boxes, written sorted at
    // destination (which may be the source's own place).
    EventList rebuildEventList(uint8_t side, int axis, const EventList& source,
                               size_t destination);
    // The cost of the objects of a list.
    double sumObjectCosts(const EventList& xList);

    KdTree& tree_;
    KdTree::BoundsCallback bounds_;
    KdTree::ClippedBoundsCallback clippedBounds_;
    std::vector<KdBox> boxes_;
    std::vector<double> costs_;
    std::unique_ptr<KdEvent[]> events_;
    size_t perAxis_ = 0;
    std::vector<uint8_t> sides_;
    std::vector<KdEvent> moved_;
};

void KdTree::build(int n, BoundsCallback bounds, ClippedBoundsCallback clippedBounds) {
    nodes_.clear();
    leafObjects_.clear();
    if (!indexTable_.empty()) n = std::min(n, static_cast<int>(indexTable_.size()));
    try {
        KdTreeBuilder(*this, bounds, clippedBounds).build(n);
    } catch (...) {
        // A tree half built must not be walked: it finds nothing until built again.
        nodes_.clear();
        leafObjects_.clear();
        throw;
    }
}

void KdTreeBuilder::build(int n) {
    KdTree& t = tree_;
    t.objectCount_ = std::max(0, n);
    n = t.objectCount_;

    // Per-object boxes and costs; objects that cannot be hit are left out.
    boxes_.assign(n, KdBox{});
    if (!t.fixedCost_) costs_.assign(n, 0.0);
    std::vector<uint32_t> usable;
    usable.reserve(n);
    t.totalCost_ = 0;
    for (int i = 0; i < n; ++i) {
        int index = callerIndex(i);
        bounds_(t.context_, index, boxes_[i]);
        if (!boxIsUsable(boxes_[i])) continue;
        usable.push_back(i);
        if (!t.fixedCost_) costs_[i] = t.costCallback_ ? t.costCallback_(t.context_, index) : 0.0;
        t.totalCost_ += objectCost(i);
    }
    if (usable.empty()) {
        t.rootBox_ = {1, 1, 1, -1, -1, -1};  // inverted: every ray misses it
        t.rootSurfaceArea_ = 0;
        makeLeaf(appendNode(KdNode::kNone), EventList{});
        return;
    }
    t.rootBox_ = boxes_[usable[0]];
    for (uint32_t i : usable)
        boxUnion(t.rootBox_, boxes_[i], t.rootBox_);
    t.rootSurfaceArea_ = boxSurfaceArea(t.rootBox_);

    // Event storage: per axis the root's 2 m events and the budget's multiplier x m.
    size_t m = usable.size();
    perAxis_ = (2 + static_cast<size_t>(t.storageMultiplier_)) * m;
    events_.reset(new KdEvent[3 * perAxis_]);
    sides_.assign(n, 0);

    EventLists lists;
    for (int axis = 0; axis < 3; ++axis) {
        KdEvent* events = axisEvents(axis);
        size_t count = 0;
        EventList& list = lists[axis];
        for (uint32_t i : usable) {
            double lo = boxes_[i][axis];
            double hi = boxes_[i][axis + 3];
            if (lo == hi) {
                events[count++] = {lo, i, KdEvent::kFlat};
                ++list.flats;
            } else {
                events[count++] = {lo, i, KdEvent::kStart};
                events[count++] = {hi, i, KdEvent::kEnd};
                ++list.pairs;
            }
        }
        sortEvents(events, count);
    }

    // Room for what a tree over meshes usually needs, so that the arrays rarely move while they
    // grow (room never written costs no memory).
    t.nodes_.reserve(std::max(t.nodes_.capacity(), 16 * m));
    t.leafObjects_.reserve(std::max(t.leafObjects_.capacity(), 12 * m));
    uint32_t root = appendNode(KdNode::kNone);
    long budget = static_cast<long>(t.storageMultiplier_) * static_cast<long>(m);
    buildNode(0, root, t.rootBox_, t.totalCost_, lists, budget, KdTree::kMaxDepth);
    layOutInClusters();
}

void KdTreeBuilder::layOutInClusters() {
    const std::vector<KdNode>& old = tree_.nodes_;
    // The order: clusters of a node and its descendants over kClusterLevels levels, placed
    // breadth first within the cluster (so a cluster is one run of at most kClusterSize nodes that
    // a walk fetches at once), the clusters below it following depth first.
    constexpr int kClusterLevels = KdTree::kClusterLevels;
    std::vector<uint32_t> order;
    order.reserve(old.size());
    std::vector<uint32_t> clusters = {0u};
    std::vector<uint32_t> level, next, frontier;
    while (!clusters.empty()) {
        level.assign(1, clusters.back());
        clusters.pop_back();
        frontier.clear();
        for (int depth = 0; depth < kClusterLevels && !level.empty(); ++depth) {
            next.clear();
            for (uint32_t index : level) {
                order.push_back(index);
                const KdNode& node = old[index];
                if (node.kind == KdNode::kLeaf) continue;
                for (uint32_t child : {node.left, node.right})
                    if (child != KdNode::kNone)
                        (depth + 1 < kClusterLevels ? next : frontier).push_back(child);
            }
            level.swap(next);
        }
        clusters.insert(clusters.end(), frontier.rbegin(), frontier.rend());
    }

    std::vector<uint32_t> placeOf(old.size());
    for (size_t i = 0; i < order.size(); ++i)
        placeOf[order[i]] = static_cast<uint32_t>(i);
    auto remap = [&](uint32_t index) {
        return index == KdNode::kNone ? KdNode::kNone : placeOf[index];
    };
    std::vector<KdNode> nodes(order.size());
    std::vector<int> objects;
    objects.reserve(tree_.leafObjects_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        KdNode node = old[order[i]];
        node.parent = remap(node.parent);
        if (node.kind == KdNode::kLeaf) {
            const int* first = tree_.leafObjects_.data() + node.left;
            node.left = static_cast<uint32_t>(objects.size());
            objects.insert(objects.end(), first, first + node.right);
        } else {
            node.left = remap(node.left);
            node.right = remap(node.right);
        }
        nodes[i] = node;
    }
    tree_.nodes_.swap(nodes);
    tree_.leafObjects_.swap(objects);
}

uint32_t KdTreeBuilder::appendNode(uint32_t parent) {
    std::vector<KdNode>& nodes = tree_.nodes_;
    if (nodes.size() == nodes.capacity()) nodes.reserve(2 * nodes.capacity() + 1);
    nodes.push_back({KdNode::kLeaf, parent, 0, 0, 0.0});
    return static_cast<uint32_t>(nodes.size() - 1);
}

void KdTreeBuilder::makeLeaf(uint32_t node, const EventList& xList) {
    std::vector<int>& objects = tree_.leafObjects_;
    size_t first = objects.size();
    const KdEvent* events = axisEvents(0) + xList.offset;
    for (size_t i = 0; i < xList.length(); ++i)
        if (events[i].kind != KdEvent::kEnd) objects.push_back(callerIndex(events[i].object));
    KdNode& n = tree_.nodes_[node];
    n.kind = KdNode::kLeaf;
    n.left = static_cast<uint32_t>(first);
    n.right = static_cast<uint32_t>(objects.size() - first);
}

void KdTreeBuilder::buildNode(int depth, uint32_t node, const KdBox& box, double cost,
                              const EventLists& lists, long budget, int maxDepth) {
    SplitChoice split = findBestSplit(box, cost, lists);
    if (depth >= maxDepth || split.axis == 3) {
        makeLeaf(node, lists[0]);
        return;
    }
    const int axis = split.axis;

    if (split.leftCount == 0 || split.rightCount == 0) {
        // Everything lies on one side: cut the empty space off and go on with the same lists.
        uint32_t child = appendNode(node);
        KdBox childBox = box;
        KdNode& n = tree_.nodes_[node];
        n.kind = static_cast<uint32_t>(axis);
        n.split = split.position;
        if (split.eventsBefore == 0) {
            n.left = KdNode::kNone;
            n.right = child;
            childBox[axis] = split.position;
        } else {
            n.left = child;
            n.right = KdNode::kNone;
            childBox[axis + 3] = split.position;
        }
        buildNode(depth + 1, child, childBox, cost, lists, budget, maxDepth);
        return;
    }

    // The smaller side is built first, into new storage: when the budget cannot hold it the node
    // stays a leaf (a slower tree rather than no tree).
    const uint8_t first = split.leftCount < split.rightCount ? kLeftSide : kRightSide;
    const uint8_t second = first == kLeftSide ? kRightSide : kLeftSide;
    size_t firstCount = first == kLeftSide ? split.leftCount : split.rightCount;
    long firstBudget = budget - 2 * static_cast<long>(firstCount);
    if (firstBudget < 0) {
        makeLeaf(node, lists[0]);
        return;
    }

    // Side flags from the chosen axis: objects with an event before the split lie left; a later
    // start or flat event puts an object right only, a later end makes it straddle.
    const KdEvent* events = axisEvents(axis) + lists[axis].offset;
    for (size_t i = 0; i < split.eventsBefore; ++i)
        sides_[events[i].object] = kLeftSide;
    for (size_t i = split.eventsBefore; i < lists[axis].length(); ++i) {
        if (events[i].kind == KdEvent::kEnd)
            sides_[events[i].object] |= kRightSide;
        else
            sides_[events[i].object] = kRightSide;
    }

    KdBox leftBox = box;
    KdBox rightBox = box;
    leftBox[axis + 3] = split.position;
    rightBox[axis] = split.position;
    uint32_t left = appendNode(node);
    uint32_t right = appendNode(node);
    KdNode& n = tree_.nodes_[node];
    n.kind = static_cast<uint32_t>(axis);
    n.split = split.position;
    n.left = left;
    n.right = right;

    auto sideBox = [&](uint8_t side) -> const KdBox& {
        return side == kLeftSide ? leftBox : rightBox;
    };
    auto sideCost = [&](uint8_t side) {
        return side == kLeftSide ? split.leftCost : split.rightCost;
    };

    EventLists firstLists;
    size_t dropped = clipObjectsToBox(first, sideBox(first), lists[0]);
    for (int a = 0; a < 3; ++a)
        firstLists[a] = rebuildEventList(first, a, lists[a], lists[a].end());
    double firstCost = dropped ? sumObjectCosts(firstLists[0]) : sideCost(first);

    EventLists secondLists;
    dropped = clipObjectsToBox(second, sideBox(second), lists[0]);
    for (int a = 0; a < 3; ++a)
        secondLists[a] = rebuildEventList(second, a, lists[a], lists[a].offset);
    double secondCost = dropped ? sumObjectCosts(secondLists[0]) : sideCost(second);

    uint32_t firstNode = first == kLeftSide ? left : right;
    uint32_t secondNode = first == kLeftSide ? right : left;
    buildNode(depth + 1, firstNode, sideBox(first), firstCost, firstLists, firstBudget, maxDepth);
    buildNode(depth + 1, secondNode, sideBox(second), secondCost, secondLists, budget, maxDepth);
}

SplitChoice KdTreeBuilder::findBestSplit(const KdBox& box, double cost, const EventLists& lists) {
    SplitChoice best;
    double threshold =
        cost - tree_.traversalCostFactor_ * tree_.rootSurfaceArea_ / boxSurfaceArea(box);
    if (!(threshold > 1.0000001)) return best;
    best.cost = threshold;
    double dx = box[3] - box[0];
    double dy = box[4] - box[1];
    double dz = box[5] - box[2];
    size_t count = lists[0].objectCount();
    findBestSplitOnAxis(0, box[0], box[3], dy, dz, cost, lists[0], count, best);
    findBestSplitOnAxis(1, box[1], box[4], dx, dz, cost, lists[1], count, best);
    findBestSplitOnAxis(2, box[2], box[5], dx, dy, cost, lists[2], count, best);
    return best;
}

void KdTreeBuilder::findBestSplitOnAxis(int axis, double lo, double hi, double e1, double e2,
                                        double cost, const EventList& list, size_t objectCount,
                                        SplitChoice& best) {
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
    const KdEvent* events = axisEvents(axis) + list.offset;
    const size_t length = list.length();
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
        size_t applied = firstHalf ? i : flatBegin;

        double splitValue = splitCost((p - lo) * inverseLength, cross, side, area, cost,
                                      leftCost, rightCost);
        if (splitValue < best.cost) {
            best.axis = axis;
            best.position = p;
            best.cost = splitValue;
            best.eventsBefore = applied;
            best.leftCount = leftCount;
            best.rightCount = rightCount;
            best.leftCost = leftCost;
            best.rightCost = rightCost;
        }

        if (!firstHalf) moveFlatsLeft();
        while (i < length && events[i].position == p && events[i].kind == KdEvent::kStart) {
            ++leftCount;
            leftCost += objectCost(events[i].object);
            ++i;
        }
    }
}

double KdTreeBuilder::splitCost(double t, double cross, double side, double area,
                                double nodeCost, double leftCost, double rightCost) const {
    const double leftArea = 2.0 * cross + t * side;
    const double rightArea = 2.0 * cross + (1.0 - t) * side;
    const double surfaceAreaCost = 1.0 + (leftArea * leftCost + rightArea * rightCost) / area;
    const int model = tree_.costModel_;
    if (model == KdTree::kCostSurfaceArea) return surfaceAreaCost;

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

size_t KdTreeBuilder::clipObjectsToBox(uint8_t side, const KdBox& box, const EventList& xList) {
    const KdEvent* events = axisEvents(0) + xList.offset;
    // Each object once: the left side from its start or flat event, the right from its end or
    // flat event.
    const uint32_t skipped = side == kLeftSide ? KdEvent::kEnd : KdEvent::kStart;
    size_t dropped = 0;
    for (size_t i = 0; i < xList.length(); ++i) {
        const KdEvent& e = events[i];
        if (e.kind == skipped || !(sides_[e.object] & side)) continue;
        KdBox clipped;
        if (!clippedBounds_(tree_.context_, callerIndex(e.object), box, clipped) ||
            boxFlatAxisCount(clipped) >= 2 || !boxIsUsable(clipped)) {
            sides_[e.object] &= static_cast<uint8_t>(~side);
            ++dropped;
            continue;
        }
        boxes_[e.object] = clipped;
    }
    return dropped;
}

EventList KdTreeBuilder::rebuildEventList(uint8_t side, int axis, const EventList& source,
                                          size_t destination) {
    KdEvent* events = axisEvents(axis);
    EventList out;
    out.offset = destination;
    // Events whose place does not change keep their sorted order; the few that move (clipped at
    // the new box's faces) are sorted on their own and merged in.
    moved_.clear();
    size_t kept = destination;
    for (size_t i = source.offset; i < source.end(); ++i) {
        KdEvent e = events[i];
        if (!(sides_[e.object] & side)) continue;
        const KdBox& box = boxes_[e.object];
        double lo = box[axis];
        double hi = box[axis + 3];
        KdEvent updated = e;
        if (e.kind == KdEvent::kEnd) {
            if (hi <= lo) continue;
            updated.position = hi;
        } else if (e.kind == KdEvent::kStart) {
            updated.position = lo;
            if (hi <= lo) updated.kind = KdEvent::kFlat;
        }
        if (updated.kind == KdEvent::kStart) ++out.pairs;
        if (updated.kind == KdEvent::kFlat) ++out.flats;
        if (updated.position == e.position && updated.kind == e.kind)
            events[kept++] = updated;
        else
            moved_.push_back(updated);
    }
    // Merge from the back: the kept events slide up into their places as the moved ones fill
    // the gaps, so nothing is copied twice and nothing is allocated.
    sortEvents(moved_.data(), moved_.size());
    size_t write = kept + moved_.size();
    size_t keptLeft = kept;
    size_t movedLeft = moved_.size();
    while (movedLeft > 0) {
        if (keptLeft > destination && eventBefore(moved_[movedLeft - 1], events[keptLeft - 1]))
            events[--write] = events[--keptLeft];
        else
            events[--write] = moved_[--movedLeft];
    }
    return out;
}

double KdTreeBuilder::sumObjectCosts(const EventList& xList) {
    const KdEvent* events = axisEvents(0) + xList.offset;
    double sum = 0;
    for (size_t i = 0; i < xList.length(); ++i)
        if (events[i].kind != KdEvent::kEnd) sum += objectCost(events[i].object);
    return sum;
}
