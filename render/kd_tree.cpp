#include "render/kd_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ------------------------------------------------------------------------------ KdStack

KdStack::KdStack() : entries_(new KdStackEntry[10]), capacity_(10) {}

void KdStack::grow() {
    int capacity = 2 * capacity_ + 1;
    std::unique_ptr<KdStackEntry[]> entries(new KdStackEntry[capacity]);
    std::copy(entries_.get(), entries_.get() + count_, entries.get());
    entries_ = std::move(entries);
    capacity_ = capacity;
}

// ------------------------------------------------------------------------------ KdRayStats

void KdRayStats::takeTreeCounters(const KdStack& stack) {
    nodesTraversed = stack.nodesTraversed;
    leavesTraversed = stack.leavesTraversed;
    objectsTested = stack.objectsTested;
}

void KdRayStats::print(FILE* stream) const {
    // Per-ray figures of a run without rays are 0 rather than a division by zero.
    double rays = raysTraced > 0 ? static_cast<double>(raysTraced) : HUGE_VAL;
    double perLeaf =
        leavesTraversed > 0 ? static_cast<double>(objectsTested) / leavesTraversed : 0.0;
    std::fprintf(stream, "Run time statistics:\n");
    std::fprintf(stream, "  Number of rays traced = %ld.\n", raysTraced);
    std::fprintf(stream, "  Number of shadow feelers = %ld.\n", shadowFeelers);
    std::fprintf(stream, "  KdTree: Nodes traversed, %ld.  Non-empty leaves traversed, %ld.\n",
                 nodesTraversed, leavesTraversed);
    std::fprintf(stream, "          Objects tested, %ld.  Mean number per leaf, %0.6lf.\n",
                 objectsTested, perLeaf);
    std::fprintf(stream, "  Kd per ray: Nodes, %0.6lf. Leaves, %0.6lf. Objects, %lf.\n",
                 nodesTraversed / rays, leavesTraversed / rays, objectsTested / rays);
}

// ------------------------------------------------------------------------------ KdTree

KdTree::KdTree() {
    nodes_.reserve(10);
}

KdTree::~KdTree() = default;

void KdTree::setObjects(void* context, const int* table, int count) {
    context_ = context;
    indexTable_.clear();
    indexTable_.shrink_to_fit();
    if (table && count > 0) indexTable_.assign(table, table + count);
}

void KdTree::setFixedCost(double cost) {
    fixedCost_ = true;
    fixedObjectCost_ = cost;
}

void KdTree::setCostCallback(CostCallback callback) {
    fixedCost_ = false;
    costCallback_ = callback;
}

void KdTree::setCostModel(int model) {
    costModel_ = model >= kCostSurfaceArea && model <= kCostPowerBlended ? model : 0;
}

void KdTree::setStorageMultiplier(int multiplier) {
    storageMultiplier_ = std::max(0, multiplier);
}

void KdTree::clear() {
    indexTable_ = std::vector<int>();
    nodes_ = std::vector<KdNode>();
    walkNodes_ = std::vector<KdWalkNode>();
    leafObjects_ = std::vector<int>();
}

bool KdTree::traverseObjects(void* argument, KdStack& stack, const Vector3& origin,
                             const Vector3& direction, ObjectCallback callback, double limit,
                             bool limitGiven, bool stopAtFirstHit) const {
    return traverse(stack, origin, direction, limit, limitGiven, stopAtFirstHit,
                    [&](const int* indices, int count, double& nearest) {
                        bool hit = false;
                        for (int i = 0; i < count; ++i) {
                            double distance = nearest;
                            if (callback(context_, argument, indices[i], distance)) {
                                nearest = distance;
                                hit = true;
                                if (stopAtFirstHit) break;
                            }
                        }
                        return hit;
                    });
}

bool KdTree::traverseLeaves(void* argument, KdStack& stack, const Vector3& origin,
                            const Vector3& direction, LeafCallback callback, double limit,
                            bool limitGiven, bool stopAtFirstHit) const {
    return traverse(stack, origin, direction, limit, limitGiven, stopAtFirstHit,
                    [&](const int* indices, int count, double& nearest) {
                        return callback(context_, argument, count, indices, nearest);
                    });
}

KdTreeStatistics KdTree::getStatistics() const {
    KdTreeStatistics stats;
    stats.objects = objectCount_;
    if (nodes_.empty()) return stats;
    double depthSum = 0;
    double leafDepthSum = 0;
    std::vector<std::pair<uint32_t, long>> pending = {{0u, 0L}};
    while (!pending.empty()) {
        auto [index, depth] = pending.back();
        pending.pop_back();
        const KdNode& node = nodes_[index];
        ++stats.nodes;
        depthSum += depth;
        stats.depth = std::max(stats.depth, depth);
        if (node.kind == KdNode::kLeaf) {
            ++stats.leaves;
            leafDepthSum += depth;
            stats.objectsAtLeaves += node.right;
            continue;
        }
        for (uint32_t child : {node.left, node.right}) {
            if (child == KdNode::kNone)
                ++stats.emptyLeaves;
            else
                pending.push_back({child, depth + 1});
        }
    }
    stats.meanDepthAllNodes = depthSum / stats.nodes;
    stats.meanDepthLeaves = stats.leaves > 0 ? leafDepthSum / stats.leaves : 0.0;
    return stats;
}

void KdTree::printStatistics(FILE* stream) const {
    KdTreeStatistics stats = getStatistics();
    double perLeaf =
        stats.leaves > 0 ? static_cast<double>(stats.objectsAtLeaves) / stats.leaves : 0.0;
    std::fprintf(stream, "KdTree statistics:\n");
    std::fprintf(stream, "       Number of objects: %ld.\n", stats.objects);
    std::fprintf(stream, "       Number of nodes: %ld.\n", stats.nodes);
    std::fprintf(stream, "       Number of leaves: %ld.\n", stats.leaves);
    std::fprintf(stream, "       Number of empty leaves: %ld.\n", stats.emptyLeaves);
    std::fprintf(stream, "       Objects at leaves:  Total number is %ld.  Average per leaf: %.5lf.\n",
                 stats.objectsAtLeaves, perLeaf);
    std::fprintf(stream, "       Depth: %ld.\n", stats.depth);
    std::fprintf(stream, "       Mean depths: All nodes, %.5lf.  Leaf nodes, %.5lf.\n",
                 stats.meanDepthAllNodes, stats.meanDepthLeaves);
}
