#pragma once
// UnifiedVertex: the (position, texture-coordinate, normal) index triple of one face corner, and
// UnifiedVertexTable, the hash table that gives every distinct triple one number. The packed mesh
// merges the corners of the faces it is given through it, and copyWithUnifiedVertices makes one
// vertex per distinct triple.

#include <cstddef>
#include <cstdint>
#include <vector>

struct UnifiedVertex {
    bool operator==(const UnifiedVertex&) const = default;
    int vertex = -1;
    int texCoord = -1;
    int normal = -1;
};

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
