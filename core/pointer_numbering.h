#pragma once
// PointerNumbering: numbers distinct pointers 0, 1, 2 ... in the order they are first given, for
// passes that group many items by the object they belong to. Open addressing with linear probing
// over a power-of-two table kept at most half full: one allocation for a table sized ahead, and
// no allocation per pointer as a node-based map would make. The null pointer is a key like any
// other.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pointer_set.h"

class PointerNumbering {
  public:
    // Room for `expected` pointers without growing.
    explicit PointerNumbering(int expected = 0) {
        rehash(pointerTableSlots(size_t(expected > 0 ? expected : 0)));
    }

    // The pointer's number; a new pointer takes the next one, and `fresh` (when given) says so.
    int number(const void* key, bool* fresh = nullptr) {
        if (2 * (count_ + 1) > int(keys_.size())) rehash(2 * keys_.size());
        size_t at = slotOf(key);
        for (; numbers_[at] >= 0; at = (at + 1) & mask_) {
            if (keys_[at] == key) {
                if (fresh) *fresh = false;
                return numbers_[at];
            }
        }
        keys_[at] = key;
        numbers_[at] = count_;
        if (fresh) *fresh = true;
        return count_++;
    }

    // The pointer's number, or -1 when it was never given.
    [[nodiscard]] int find(const void* key) const {
        for (size_t at = slotOf(key); numbers_[at] >= 0; at = (at + 1) & mask_) {
            if (keys_[at] == key) return numbers_[at];
        }
        return -1;
    }

    // As a set: adds the pointer, true when it is new; whether it was added.
    bool insert(const void* key) {
        bool fresh = false;
        number(key, &fresh);
        return fresh;
    }
    [[nodiscard]] bool contains(const void* key) const { return find(key) >= 0; }

    // How many distinct pointers were given.
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    size_t slotOf(const void* key) const { return pointerSlot(key, shift_); }

    void rehash(size_t slots) {
        std::vector<const void*> keys(slots, nullptr);
        std::vector<int> numbers(slots, -1);
        keys.swap(keys_);
        numbers.swap(numbers_);
        mask_ = slots - 1;
        shift_ = pointerTableShift(slots);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (numbers[i] < 0) continue;
            size_t at = slotOf(keys[i]);
            while (numbers_[at] >= 0)
                at = (at + 1) & mask_;
            keys_[at] = keys[i];
            numbers_[at] = numbers[i];
        }
    }

    std::vector<const void*> keys_;
    std::vector<int> numbers_;  // -1 marks an empty slot
    size_t mask_ = 0;
    int shift_ = 64;
    int count_ = 0;
};
