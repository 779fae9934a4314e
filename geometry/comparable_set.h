#pragma once
// Comparable and ComparableSet: sorting keys of any kind into their distinct values, as the model
// writers do with the (vertex, texture, normal) keys of face corners.

#include "core/arrays.h"
#include "core/ptr_array.h"

class Comparable {
  public:
    virtual ~Comparable() = default;
    // Negative, 0 or positive as this key sorts before, with or after other.
    virtual int compare(const Comparable& other) const = 0;
};

class ComparableSet {
  public:
    // Takes the entries and owns them (they are deleted with the set); null entries are not
    // allowed. Sorts them with compare, keeps one per distinct key in sorted order and maps every
    // input entry to the index of its distinct key.
    explicit ComparableSet(PtrArray<Comparable*> entries);
    ~ComparableSet();
    ComparableSet(const ComparableSet&) = delete;
    ComparableSet& operator=(const ComparableSet&) = delete;

    int getDistinctCount() const { return distinct_.count(); }
    // The first input entry of each distinct key, in sorted order.
    const Comparable* getDistinct(int i) const { return distinct_[i]; }
    // For input entry i, the index of its distinct key.
    int getIndex(int i) const { return indexMap_[i]; }
    const IntArray& indexMap() const { return indexMap_; }

  private:
    PtrArray<Comparable*> entries_;
    PtrArray<const Comparable*> distinct_;
    IntArray indexMap_;
};
