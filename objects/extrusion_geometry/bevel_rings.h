#pragma once
// The rings of a side wall: for one prepared face loop and one swept bevel contour, one ring of
// packed vertices per profile point (the loop offset sideways and placed at the point's depth,
// or for a lathe scaled and lifted), each stitched to the one before. Ordinary extrusions and
// lathes share the steps; the lathe's differences are stated where they act.

#include <functional>

#include "core/matrix4.h"
#include "geometry/packed_obj_db.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion_geometry/contour_ops.h"
#include "objects/extrusion_geometry/sweep_profile.h"

// Moves a closed loop sideways by a distance (positive to the right of its direction of travel)
// into out, point for point.
using ContourOffsetter =
    std::function<void(const Vector2Array& loop, double distance, Vector2Array& out)>;
// The width and height of the image of a part's first UV-mapped material layer; false when the
// part has none.
using PartImageSize = std::function<bool(int part, int& width, int& height)>;

// One face loop made ready for the rings: its points (with the first repeated at the end when the
// face is closed), and per point the u value, the 3D normal (nx, ny, 0) and tangent (-ny, nx, 0);
// ring.offsetPoints is filled per ring. length is the loop's arc length. shares, when not empty,
// holds per point (the closing copy's the first's) the share of its sideways offset the point
// keeps where the walls would collide (bevel_reach.h): its ring points lie that share of the way
// from the loop to the full offset. Empty keeps the full bevel everywhere.
struct PreparedLoop {
    ContourRing ring;
    DoubleArray shares;
    double length = 0.0;
    int nesting = 0;
};

// What the rings of one side read.
struct BevelRingContext {
    const ObjectX::GeometrySettings* settings = nullptr;
    double xScale = 1.0;
    bool lathe = false;
    // The lathe face's centre, added back to every ring point, and the turn to the build axis.
    Vector2 latheCentre = {0.0, 0.0};
    Matrix4 axisMatrix;
    ContourOffsetter offset;
    PartImageSize imageSize;  // may be empty
};

// Whether the settings ask for less than a full revolution.
bool isPartialRevolution(const ObjectX::GeometrySettings& settings);

// The unit bisector of a profile point's incoming and outgoing directions (each made unit when
// longer than 0.001, missing at the ends), the x differences scaled by xFactor; zero when they
// cancel.
Vector2 profileBisector(const Vector2Array& points, int j, double xFactor = 1.0);

// The normal of a wall vertex: the loop tangent crossed with the profile's bisector laid into the
// loop's normal plane (x scaled by the side's scale), made unit; the loop normal where that
// vanishes.
Vector3 sideNormal(const Vector3& n3, const Vector3& t3, const Vector2& bisector, double xScale);

// Builds and stitches the rings of the loop along the contour into the mesh. False when a ring
// came out empty (the wedge of equal build angles): the whole side build stops, keeping what was
// built.
bool buildBevelRings(const PreparedLoop& loop, const SweepRecord& sweep,
                     const BevelRingContext& context, PackedObjDB& mesh);

// Stitches a new ring (first vertex `ring`, its points `points`) to the previous one; at the last
// profile point, a ring that lands on the first ring where the profile comes back smoothly is
// replaced by the first ring (its vertices dropped), so the seam shares its vertices. With
// reversed the strip's faces wind the other way (the rings given to emitRingQuads swapped).
void stitchRing(const Vector2Array& points, int part, int previous, int ring, int firstRing,
                int secondRing, bool lastPoint, PackedObjDB& mesh, bool reversed = false);

// Whether a lathe path's rings, stitched in order, wind their faces towards the axis: the path
// (x the scale, y the height), closed through the axis when it is open, runs counter-clockwise.
// Such walls are stitched reversed and their normals negated, so that a lathe is wound and faces
// outward whichever way its path runs.
bool latheWindsInward(const Vector2Array& path);
