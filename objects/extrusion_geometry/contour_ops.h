#pragma once
// Small operations on one face loop that the side walls, the bevel rings and the lathe end caps
// share: 2D vertex normals, texture u by arc length, and the cut of a ring to the angular wedge
// of a partial revolution.
//
// A ring being cut is five parallel arrays (ContourRing) that always keep one length: the loop
// points, the offset loop, the u values, and the 3D normals and tangents. Every operation that
// inserts or removes an entry does so in all five.

#include "core/arrays.h"
#include "core/vectors.h"

struct ContourRing {
    Vector2Array points;
    Vector2Array offsetPoints;
    DoubleArray u;
    Vector3Array normals3;
    Vector3Array tangents3;

    int count() const { return points.count(); }
    void clear();
    // Appends entry i of other to every array.
    void appendFrom(const ContourRing& other, int i);
};

// The loop is taken as closed. For each point the right-hand normal (s.y, -s.x) of the averaged
// direction s of its incoming and outgoing edges (each made unit when longer than 0.001). A
// point whose two edges cancel (a two-point loop) gets a zero normal. Resizes normals.
void computeContourNormals(const Vector2Array& points, Vector2Array& normals);

// u[i] = arc length from the first point to point i, divided by the total length (the closing
// edge counted when closed), so u reaches 1 only on an open loop. total, when given, receives the
// length. -1 (u left as cumulative lengths) when the length is not positive; else 0.
int computeArcParameters(const Vector2Array& points, DoubleArray& u, bool closed,
                         double* total = nullptr);

// Inserts into the ring the point where the ray from centre at the angle (degrees clockwise from
// +y, as PolyShape2::pointAngle measures) crosses the first suitable edge, searched from the
// edge ending at the last point backwards; the other four arrays take the same linear mix. An
// edge qualifies when it is at least 0.0001 long and crossed strictly between 0.001 and 0.999 of
// its length. Always 0 (no crossing, no change).
int splitContourAtAngle(double angle, const Vector2& centre, ContourRing& ring);

// Cuts the ring to the wedge from startAngle to endAngle about the centre of the points' box
// (the kept arc runs the way of increasing angles when startAngle < endAngle) and adds two cut
// entries at each end: for an open bevel contour (closedBevel false) the centre and a copy of
// the end point, for a closed one two copies of the end point, each with the flat cut frame as
// its normal and tangent. Equal angles empty the ring (0). -1 when a cut point cannot be found
// (the ring then holds the split points); else 0.
int cutContourToWedge(bool closedBevel, double startAngle, double endAngle, ContourRing& ring);
