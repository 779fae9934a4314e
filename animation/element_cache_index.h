#pragma once
// ElementCacheIndex: the first element cache of each object in a list, found by hashing. For
// passes that look up many objects in one list which does not change meanwhile: a search of the
// list per object makes such a pass quadratic in its length (every character of a long text
// looked up in its pose). The index holds pointers into the list; it is stale once the list
// gains or loses a cache.

#include <vector>

#include "core/pointer_numbering.h"
#include "core/ptr_array.h"

class AnimElementCache;
class DAGNode;

class ElementCacheIndex {
  public:
    explicit ElementCacheIndex(const PtrArray<AnimElementCache*>& caches);

    // The first cache of the list whose object is the node, as AnimTrackSegment::findCacheByObject
    // finds it; null for a null node or one the list does not hold.
    [[nodiscard]] AnimElementCache* find(const DAGNode* node) const;

  private:
    PointerNumbering objects_;
    std::vector<AnimElementCache*> firstOfObject_;  // by the object's number
};
