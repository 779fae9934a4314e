#include "animation/element_cache_index.h"

#include "animation/anim_element_cache.h"

ElementCacheIndex::ElementCacheIndex(const PtrArray<AnimElementCache*>& caches)
    : objects_(caches.count()) {
    firstOfObject_.reserve(size_t(caches.count()));
    for (AnimElementCache* cache : caches) {
        bool fresh = false;
        objects_.number(cache->getObject(), &fresh);
        if (fresh) firstOfObject_.push_back(cache);
    }
}

AnimElementCache* ElementCacheIndex::find(const DAGNode* node) const {
    // Caches of groups name no object: a null node never matches them.
    if (!node) return nullptr;
    const int number = objects_.find(node);
    return number >= 0 ? firstOfObject_[size_t(number)] : nullptr;
}
