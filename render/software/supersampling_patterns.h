#pragma once
// The sub-pixel sample patterns the ray tracer spends on a pixel whose corners disagree, by
// anti-alias level: positions in pixel units from the pixel's first corner and weights summing
// to 1. Levels 2 to 5 are fixed patterns whose samples gather near the pixel's middle (the
// weights, not the spacing, make up for it); the one sample at (0, 0) is the corner already
// traced. A level above 5 takes a level x level grid of cell centres of equal weight.

#include <vector>

struct SupersampleTap {
    double x;
    double y;
    double weight;
};

// The pattern of a level from 2 on (an empty one below 2).
std::vector<SupersampleTap> supersamplingPattern(int level);
