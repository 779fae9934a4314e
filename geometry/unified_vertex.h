#pragma once
// UnifiedVertex: the (position, texture-coordinate, normal) index triple of one face corner;
// UnifiedVertexTable, the hash table that gives every distinct triple one number (any three ints);
// and CornerMergeTable, the same for triples whose first index is a small non-negative position
// index, kept as one chain per position. The packed mesh merges the corners of the faces it is
// given through the chains (faces name nearby positions, so the look-ups stay in cache), and
// copyWithUnifiedVertices makes one vertex per distinct triple.

#include <cstddef>
#include <cstdint>
#include <vector>

struct UnifiedVertex {
    bool operator==(const UnifiedVertex&) const = default;
    int vertex = -1;
    int texCoord = -1;
    int normal = -1;
};

// The key of a single-precision position by the bits of its coordinates, -0 counted as +0, so
// that a UnifiedVertexTable numbers the distinct positions of a mesh.
[[nodiscard]] UnifiedVertex positionKey(float x, float y, float z);

// Open addressing with linear probing over a power-of-two table kept at most half full, so a
// look-up touches one or two slots and a build of n corners allocates O(log n) times.
class UnifiedVertexTable {
  public:
    // The number already given to the triple, or -1 after recording it with newIndex.
    int findOrInsert(const UnifiedVertex& key, int newIndex);
    // The number of the triple, or -1.
    [[nodiscard]] int find(const UnifiedVertex& key) const;
    int count() const { return count_; }
    // Frees the table.
    void clear();
    // Makes room for n triples without growing.
    void reserve(int n);

  private:
    struct Slot {
        UnifiedVertex key;
        int value = -1;  // -1 marks an empty slot
    };
    static uint64_t hash(const UnifiedVertex& key);
    void grow(std::size_t slots);

    std::vector<Slot> slots_;
    int count_ = 0;
};

// One chain of (texture coordinate, normal, number) entries per position index. The chain heads
// are sized by the indices the faces name, so an index far beyond the triples recorded so far (a
// damaged file may name one near INT_MAX) goes to a hash table instead: the memory stays in
// proportion to the corners.
class CornerMergeTable {
  public:
    // The number already given to the triple, or -1 after recording it with newIndex. The
    // vertex index must not be negative.
    int findOrInsert(const UnifiedVertex& key, int newIndex);
    int count() const { return int(nodes_.size()) + far_.count(); }
    // Frees the chains.
    void clear();

  private:
    struct Node {
        int texCoord;
        int normal;
        int value;
        int next;
    };
    std::vector<int> head_;  // first node of each position's chain, -1 when none
    std::vector<Node> nodes_;
    UnifiedVertexTable far_;  // the triples whose position index the chains do not reach
};
