#pragma once
// fitCubicBeziers: turns a drawn stroke (a polyline of many close points) into a few cubic Bezier
// pieces.
//
// The stroke is first cut at its corners into runs; each run is fitted by least squares with
// chord-length parameters refined by Newton steps, and a run that still misses a point by more
// than the tolerance is split at its worst point and both halves fitted again, sharing the
// tangent there so that the pieces of one run join smoothly. Pieces of different runs meet at
// corners.

#include "core/arrays.h"
#include "geometry/bezier_segment2.h"

// tolerance: the largest distance allowed between a stroke point and the fitted curve (values
// below 1e-3 count as 1e-3). cornerness in [0, 1] (clamped): 0 finds no corners, so the whole
// stroke is one smooth run; higher values cut at ever gentler turns (at 1, turns sharper than 30
// degrees). Consecutive points closer than 1e-6 count once. The result holds one list of pieces
// per run, each piece its four control points; it is empty when the stroke has fewer than two
// distinct points.
[[nodiscard]] FittedSegmentArray fitCubicBeziers(const Vector2Array& points, double tolerance,
                                                 double cornerness);
