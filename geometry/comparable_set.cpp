#include "geometry/comparable_set.h"

#include <algorithm>
#include <numeric>
#include <vector>

ComparableSet::ComparableSet(PtrArray<Comparable*> entries) : entries_(std::move(entries)) {
    const int n = entries_.count();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that equal keys keep their input order and the first one stands for them.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return entries_[a]->compare(*entries_[b]) < 0; });
    indexMap_.setCount(n);
    for (int k = 0; k < n; ++k) {
        const Comparable* e = entries_[order[k]];
        if (distinct_.isEmpty() || distinct_[distinct_.count() - 1]->compare(*e) != 0) {
            distinct_.append(e);
        }
        indexMap_[order[k]] = distinct_.count() - 1;
    }
}

ComparableSet::~ComparableSet() {
    entries_.deleteAll();
}
