#pragma once
// The side walls and bevels of an extruded object: every outer loop (perimeter) and every hole of
// the face swept along the contours of the style's perimeter or hole bevel profile, for the three
// extrusion kinds (bevelled extrusion, noodle, lathe), and for lathes the head and tail caps.
//
// The builder reads its profiles through ExtrusionSideInputs so that it does not depend on how
// they were fetched; extrusion_mesh.h binds an ObjectX and its style to it.

#include <functional>

#include "geometry/packed_obj_db.h"
#include "geometry/poly_shape2.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion_geometry/bevel_reach.h"
#include "objects/extrusion_geometry/bevel_rings.h"

class InputProfile2;
class ProfileGeometry;
struct ProfilePropertyPart;

// One side's bevel profile (the lathe path for lathes).
struct SideProfileInput {
    // The profile flattened for the mesh; null when the style has none (the pass builds nothing).
    const ProfileGeometry* flattened = nullptr;
    // The profile's outline: its composites are the sweep's contours; null takes every contour of
    // the flattened profile.
    const InputProfile2* outline = nullptr;
    // The material intervals of a contour and the interval joined with the next (-1 none).
    std::function<const ProfilePropertyPart*(int contour)> property;
    std::function<int(int contour)> mergeIndex;
};

struct ExtrusionSideInputs {
    int kind = 0;  // an ObjectXStyle::Kind
    SideProfileInput perimeter;
    SideProfileInput hole;
    ContourOffsetter offset;
    PartImageSize imageSize;  // may be empty
};

// Appends the side walls (and a lathe's head and tail caps) to the mesh. Prints "bad hole path."
// and stops, keeping what was built, when a hole contour's sweep fails. The sideways offsets of
// an extrusion's bevels are narrowed only at the points where its walls would collide, each
// point keeping the share of its offset that fits (bevel_reach.h); a lathe's walls wind outward
// whichever way its path runs. Returns what the walls keep of the chosen bevel (all of it for
// lathes and noodles).
BevelKept buildExtrusionSides(const ObjectX::GeometrySettings& settings,
                              const ExtrusionSideInputs& inputs, const PolyShape2Array& faces,
                              PackedObjDB& mesh);

// The turn of a lathe to its build axis: (0, 90, 0) degrees for X, (-90, 0, 0) for Y, none for Z.
Matrix4 latheAxisMatrix(int buildAxis);
