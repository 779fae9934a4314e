#include "geometry/unified_vertex.h"

#include <algorithm>
#include <cstring>

namespace {

int floatBits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are one position
    int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

UnifiedVertex positionKey(float x, float y, float z) {
    return {floatBits(x), floatBits(y), floatBits(z)};
}

uint64_t UnifiedVertexTable::hash(const UnifiedVertex& key) {
    // A multiply-xorshift mix of the three indices; neighbouring indices land far apart.
    uint64_t h = uint32_t(key.vertex) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(key.texCoord)) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (uint64_t(uint32_t(key.normal)) + 0x165667B19E3779F9ull) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

void UnifiedVertexTable::grow(std::size_t slots) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slots, Slot());
    const std::size_t mask = slots - 1;
    for (const Slot& s : old) {
        if (s.value < 0) continue;
        std::size_t i = hash(s.key) & mask;
        while (slots_[i].value >= 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void UnifiedVertexTable::reserve(int n) {
    std::size_t slots = 16;
    while (slots < std::size_t(n) * 2)
        slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

int UnifiedVertexTable::findOrInsert(const UnifiedVertex& key, int newIndex) {
    if (std::size_t(count_ + 1) * 2 > slots_.size()) grow(slots_.empty() ? 64 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash(key) & mask;
    while (slots_[i].value >= 0) {
        if (slots_[i].key == key) return slots_[i].value;
        i = (i + 1) & mask;
    }
    slots_[i].key = key;
    slots_[i].value = newIndex;
    ++count_;
    return -1;
}

int UnifiedVertexTable::find(const UnifiedVertex& key) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash(key) & mask;
    while (slots_[i].value >= 0) {
        if (slots_[i].key == key) return slots_[i].value;
        i = (i + 1) & mask;
    }
    return -1;
}

void UnifiedVertexTable::clear() {
    std::vector<Slot>().swap(slots_);
    count_ = 0;
}

int CornerMergeTable::findOrInsert(const UnifiedVertex& key, int newIndex) {
    const std::size_t v = std::size_t(key.vertex);
    if (v < head_.size()) {
        for (int n = head_[v]; n >= 0; n = nodes_[n].next) {
            if (nodes_[n].texCoord == key.texCoord && nodes_[n].normal == key.normal) {
                return nodes_[n].value;
            }
        }
    }
    // A triple recorded while the chains did not reach its index is in the hash table, even
    // after the chains have grown past it.
    if (far_.count() > 0) {
        const int found = far_.find(key);
        if (found >= 0) return found;
    }
    const std::size_t reach = std::max<std::size_t>(65536, 4 * (nodes_.size() + far_.count()));
    if (v >= head_.size()) {
        if (v >= reach) return far_.findOrInsert(key, newIndex);
        head_.resize(std::min(std::max(v + 1, head_.size() * 2), reach), -1);
    }
    nodes_.push_back({key.texCoord, key.normal, newIndex, head_[v]});
    head_[v] = int(nodes_.size()) - 1;
    return -1;
}

void CornerMergeTable::clear() {
    std::vector<int>().swap(head_);
    std::vector<Node>().swap(nodes_);
    far_.clear();
}
