#pragma once
// The sample patterns of glossy reflection and transparency, soft shadows and ambient occlusion:
// k x k unit directions with k the integer part of the square root of the count (so 1, 4, 16, 36,
// 64, 144 and 256 give exactly that many).
//
// Disk mode: points of the disk of radius 0.5 in the xy plane, from a grid over [-1, 1]^2 through
// the concentric square-to-disk mapping; with a spread s > 0 (times 0.001) x and y are scaled by it
// and the vector normalised. Hemisphere mode: rings around +y; with a spread, a narrow cone around
// +y. Vectors come row by row, column by column.

#include "core/arrays.h"

// Empties `out` and appends the pattern.
void makeRayDirections(Vector3Array& out, int count, bool hemisphere, double spread);
