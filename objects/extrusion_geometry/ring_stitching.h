#pragma once
// The strip of faces between two rings of packed vertices made from one loop, as the side walls,
// bevels and lathe end caps are built: ring A and ring B each hold one packed vertex per loop
// point, in loop order, starting at their first index.

#include "core/arrays.h"
#include "geometry/packed_obj_db.h"

// Appends the quads between ring A (from index ringA) and ring B (from ringB): one per loop edge,
// n - 1 when the loop is open (first and last points at least 1e-6 apart in x or y), n when it is
// closed (the last quad joining point n - 1 to point 0). Each quad runs B[i-1], B[i], A[i], A[i-1]
// with a corner at the position of the corner before it (or, last, of the first) left out, so a
// collapsed ring gives triangles; fewer than three corners give no face. Faces take the part as
// part and second group number and extra -1. 0.
int emitRingQuads(const Vector2Array& loop, int part, int ringA, int ringB, PackedObjDB& mesh);
