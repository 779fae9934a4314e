#include "geometry/interval_sweep.h"

#include <algorithm>
#include <numeric>

void IntervalSweep::build(const Vector2Array& intervals) {
    intervals_.assign(intervals.begin(), intervals.end());
    order_.resize(intervals_.size());
    std::iota(order_.begin(), order_.end(), 0);
#pragma omp critical
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int a, int b) { return intervals_[a][0] < intervals_[b][0]; });
    i_ = 0;
    j_ = 1;
}

bool IntervalSweep::nextOverlappingPair(int& a, int& b) {
    const int n = int(order_.size());
    while (i_ < n) {
        // Sorted by low end: the intervals after i that start before i ends overlap it.
        if (j_ < n && intervals_[order_[j_]][0] <= intervals_[order_[i_]][1]) {
            a = order_[i_];
            b = order_[j_];
            ++j_;
            return true;
        }
        ++i_;
        j_ = i_ + 1;
    }
    return false;
}
