#pragma once
// Clipping a convex polygon in place: against a half-space, a slab between two parallel planes
// and an axis-aligned box. The corners are in cyclic order in an array with room for the corners
// a clip adds: one more than the count for a half-space, two more for a slab, six for a box. A
// corner on a plane counts as inside; degenerate polygons give what the arithmetic gives.

#include "numeric/vectors.h"

namespace numeric {

// a + t (b - a) for t at most 0.5, else b + (1 - t)(a - b): measured from the nearer end, so a
// point at t = 0 or 1 is exactly that end.
inline Vector3D lerpFromNearerEnd(const Vector3D& a, const Vector3D& b, double t) {
    return t <= 0.5 ? a + t * (b - a) : b + (1 - t) * (a - b);
}

// Replaces the run of outside corners that begins at index `leave` and ends before `enter`
// (cyclically) by the leaving point then the entering point, each where it was made; updates
// the count.
void insertClipPoints(Vector3D* corners, int& count, int leave, int enter, bool hasLeaving,
                      const Vector3D& leaving, bool hasEntering, const Vector3D& entering);

// Keeps n . x <= d. True when the polygon changed or vanished; `added` is the number of points
// made (0 to 2), or -1 when the polygon vanished.
bool clipPolygonToHalfSpace(int& count, Vector3D* corners, const Vector3D& n, double d, int& added);
// Keeps d1 <= n . x <= d2. True when the polygon changed or vanished.
bool clipPolygonToSlab(int& count, Vector3D* corners, const Vector3D& n, double d1, double d2);
// The corners left inside the box [boxMin, boxMax], 0 when fewer than three: the slabs are cut in
// an order led by the polygon's normal (its dominant axis last).
int clipPolygonToBox(int count, Vector3D* corners, const Vector3D& normal, const Vector3D& boxMin,
                     const Vector3D& boxMax);
// The same with the slabs of x, y and z in that order.
int clipPolygonToBoxInAxisOrder(int count, Vector3D* corners, const Vector3D& boxMin,
                                const Vector3D& boxMax);

}  // namespace numeric
