#pragma once
// The head and tail caps that close a lathe at the ends of its path: the face's shape stepped
// along a small cap profile (bevelled, pointed, rounded, domed, notched), sized by the cap's
// scale and offset, placed at the path's end and stitched ring to ring like the side walls.

#include "core/matrix4.h"
#include "core/transform.h"
#include "geometry/packed_obj_db.h"
#include "geometry/poly_shape2.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion_geometry/sweep_profile.h"

class ProfileGeometry;

// Where the lathe's face stands: its box centre and the turn to the build axis.
struct EndCapPlacementFrame {
    bool lathe = false;
    Vector2 latheCentre = {0.0, 0.0};
    Matrix4 axisMatrix;
};

// The cap profile of a cap type (x the height fraction, y the scale of the face, params the
// texture v; every part 0) for the cap scale in percent. False, with an empty record, for the
// types that build nothing here (Flat, None and unknown values).
bool makeCapProfile(int capType, double capScale, SweepRecord& out);

// Builds one cap of the face: the head (isHead, needing the back part and taking the head
// settings and frontMtlidx) or the tail (the front part, the tail settings and backMtlidx), placed
// by the transform. Nothing without a placement, with the part bit off or for a type that builds
// no cap.
void buildEndCap(const ObjectX::GeometrySettings& settings, const EndCapPlacementFrame& frame,
                 const PolyShape2& face, bool isHead, const Transform* placement,
                 PackedObjDB& mesh);

// The caps of every open contour of the lathe path: the head at its lower end, the tail at its
// upper end, each placed at (centre, end height) and scaled by the end's distance from the axis.
void buildLatheEndCaps(const ObjectX::GeometrySettings& settings, const ProfileGeometry* lathePath,
                       const PolyShape2& face, const EndCapPlacementFrame& frame,
                       PackedObjDB& mesh);
