#include "core/node_depths.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

struct KeptNodeDepth {
    int depth;
    uint64_t linkEpoch;  // the hierarchy it holds for
};

struct NodeDepthTable {
    std::mutex lock;
    std::unordered_map<const DAGNode*, KeptNodeDepth> depths;
    // Moves with every change of a parent link.
    uint64_t linkEpoch = 1;
};

// Never destroyed: nodes of scenes that outlive it (statics of other files) still go at exit.
NodeDepthTable& nodeDepthTable() {
    static NodeDepthTable* table = new NodeDepthTable;
    return *table;
}

}  // namespace

void noteNodeLinkChange() {
    NodeDepthTable& table = nodeDepthTable();
    std::lock_guard<std::mutex> guard(table.lock);
    ++table.linkEpoch;
}

int keptNodeDepth(const DAGNode* node) {
    NodeDepthTable& table = nodeDepthTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto it = table.depths.find(node);
    return it != table.depths.end() && it->second.linkEpoch == table.linkEpoch ? it->second.depth
                                                                               : -1;
}

void keepNodeDepth(const DAGNode* node, int depth) {
    NodeDepthTable& table = nodeDepthTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.depths[node] = {depth, table.linkEpoch};
}

void forgetNodeDepth(const DAGNode* node) {
    NodeDepthTable& table = nodeDepthTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.depths.erase(node);
}
