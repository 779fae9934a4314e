#pragma once
// IntervalSweep: every overlapping pair among a set of [low, high] intervals, found by sorting the
// intervals by their low ends and sweeping, instead of testing all pairs. The outline edge set
// uses it to find coincident vertices.

#include <vector>

#include "core/arrays.h"

class IntervalSweep {
  public:
    // Takes the intervals (low, high). The sort runs inside the program's common unnamed OpenMP
    // critical section, which the mesh containers and the font sort share.
    void build(const Vector2Array& intervals);
    // The next pair (a, b) of input indices whose intervals overlap (ends included); each pair
    // comes once. False when there are no more.
    bool nextOverlappingPair(int& a, int& b);

  private:
    std::vector<Vector2> intervals_;
    std::vector<int> order_;
    int i_ = 0;
    int j_ = 1;
};
