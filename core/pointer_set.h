#pragma once
// PointerSet: a set of non-null pointers, for the indexes kept beside long member lists (whether a
// member is in a scene, whether it is leaving its array). Open addressing with linear probing over
// a power-of-two table kept at most half full, so that a look-up reads one cache line of one
// allocation, where a node-based set reads a bucket and then a node of its own allocation: with a
// hundred thousand members that is the difference between one cache miss and two or three.
//
// Erasing shifts the following entries of the probe run back into the hole (no tombstones), so a
// set that takes and loses many pointers keeps its probes as short as a fresh one. The null
// pointer marks an empty slot: it is never a member.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The slot of a pointer in a table of 2^(64 - shift) slots. Fibonacci hashing: the multiply
// spreads the aligned low bits of addresses over the top bits, which pick the slot.
inline size_t pointerSlot(const void* key, int shift) {
    const uint64_t mixed = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return size_t(mixed >> shift);
}

// The table size that holds `expected` entries at most half full (16 at least).
inline size_t pointerTableSlots(size_t expected) {
    size_t slots = 16;
    while (slots < 2 * expected)
        slots *= 2;
    return slots;
}

// The shift that makes pointerSlot address a table of `slots` (a power of two) slots.
inline int pointerTableShift(size_t slots) {
    int shift = 64;
    for (size_t s = slots; s > 1; s >>= 1)
        --shift;
    return shift;
}

class PointerSet {
  public:
    // Room for `expected` pointers without growing; none is allocated before the first insert
    // when nothing is expected (a scene keeps one set per member kind, most of them empty).
    explicit PointerSet(size_t expected = 0) {
        if (expected > 0) makeEmptyTable(pointerTableSlots(expected));
    }

    // Adds the pointer; true when it was not there. Null is not added.
    bool insert(const void* key) {
        if (!key) return false;
        if (2 * (count_ + 1) > keys_.size()) grow();
        size_t at = pointerSlot(key, shift_);
        for (; keys_[at]; at = (at + 1) & mask_) {
            if (keys_[at] == key) return false;
        }
        keys_[at] = key;
        ++count_;
        return true;
    }

    // Takes the pointer out; true when it was there.
    bool erase(const void* key) {
        if (!key || count_ == 0) return false;
        size_t hole = pointerSlot(key, shift_);
        for (; keys_[hole] != key; hole = (hole + 1) & mask_) {
            if (!keys_[hole]) return false;
        }
        // Each later entry of the run whose own slot does not lie after the hole moves into it.
        for (size_t next = (hole + 1) & mask_; keys_[next]; next = (next + 1) & mask_) {
            const size_t home = pointerSlot(keys_[next], shift_);
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                keys_[hole] = keys_[next];
                hole = next;
            }
        }
        keys_[hole] = nullptr;
        --count_;
        return true;
    }

    [[nodiscard]] bool contains(const void* key) const {
        if (!key || count_ == 0) return false;
        for (size_t at = pointerSlot(key, shift_); keys_[at]; at = (at + 1) & mask_) {
            if (keys_[at] == key) return true;
        }
        return false;
    }

    // Empties the set. A table grown large for a passing crowd (a bulk deletion) is given back,
    // so that emptying a set that is emptied often stays cheap.
    void clear() {
        if (count_ == 0) return;
        count_ = 0;
        if (keys_.size() > kKeptSlots) {
            makeEmptyTable(pointerTableSlots(0));
        } else {
            std::fill(keys_.begin(), keys_.end(), nullptr);
        }
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    // Tables up to this size are kept when the set is emptied.
    static constexpr size_t kKeptSlots = 1024;

    void makeEmptyTable(size_t slots) {
        keys_.assign(slots, nullptr);
        mask_ = slots - 1;
        shift_ = pointerTableShift(slots);
    }

    void grow() {
        std::vector<const void*> old;
        old.swap(keys_);
        makeEmptyTable(old.empty() ? pointerTableSlots(0) : 2 * old.size());
        for (const void* key : old) {
            if (!key) continue;
            size_t at = pointerSlot(key, shift_);
            while (keys_[at])
                at = (at + 1) & mask_;
            keys_[at] = key;
        }
    }

    std::vector<const void*> keys_;
    size_t mask_ = 0;
    int shift_ = 64;
    size_t count_ = 0;
};
