#pragma once
// Triangulation of a plane polygon with holes by ear clipping, holes first joined to the outer
// loop by bridges. Used to split non-convex faces and to close the cut faces of a split mesh.

#include <array>
#include <vector>

#include "core/vectors.h"

// points: the 2D positions; outer: the outer loop's point indices; holes: the hole loops. Loops
// may run either way. Appends triangles (point indices) counter-clockwise in the plane of the
// points to out. False when the polygon has fewer than three points or no area; a polygon that
// ear clipping cannot finish (self-crossing) is closed by a fan of what remains. Triangles that
// turn the wrong way or have no area (collinear corners, corners a rounding step out of line)
// are left out, unless watertight is set: then every corner clipped gives its triangle, so the
// triangles always cover each edge of the loops exactly once and a surface closed by them has no
// gap; their signed areas still add up to the polygon's.
bool triangulatePolygon2D(const std::vector<Vector2>& points, const std::vector<int>& outer,
                          const std::vector<std::vector<int>>& holes,
                          std::vector<std::array<int, 3>>& out, bool watertight = false);

// Twice the signed area of a loop (positive counter-clockwise).
[[nodiscard]] double loopArea2(const std::vector<Vector2>& points, const std::vector<int>& loop);

// Whether p lies inside the loop (even-odd rule).
[[nodiscard]] bool pointInLoop(const std::vector<Vector2>& points, const std::vector<int>& loop,
                               const Vector2& p);
