#pragma once
// generateFragments: breaks the packed mesh of one object into fragments by cutting it with
// planes, as a FragmentationParams says. Its first chop cuts the mesh into slices, each slice is
// cut by the second chop, each of those pieces by the third. Cuts are parallel planes (Linear),
// planes turning about an axis through the centre (Radial: n planes give 2n wedges, which the
// second and third chops then cut with parallel planes in frames turned to each wedge's middle
// angle), or randomly oriented planes (Random). Cuts can be shifted, tilted and left out by
// seeded draws of the program's one random stream (core/seeded_random.h), restarted from seeds
// built from the settings, the slice and object numbers and the number of fragments already made:
// the same inputs always give the same fragments.
//
// With ShellSolid Solid every cut is closed by faces of material SolidMtlIdx - 1, so a closed
// mesh gives closed fragments whose volumes add up to the object's. Closed means closed by
// position: before the first chop, vertices that lie a rounding apart (the two sides of a
// primitive's seam, edges an object's builders or an importer computed twice) are welded onto
// one position (texture coordinates and normals stay), and a vertex within the rounding of its
// coordinates of a cut plane counts as lying in it.
//
// Pieces that the chops do not cut (a disabled chop, no cuts, no extent along the cutting axis)
// go on whole. A plane that misses a piece, or only touches it along a face or at vertices,
// leaves the piece whole on the side where it lies: no flat sheet is ever split off as a
// fragment. Empty parts make no fragment. Nothing is reported; allocation failure raises the
// program's allocation exception.
//
// The call writes the chop frames (chopFrame, chopFrameInverse) of the settings' chops. The
// random stream is shared, so two fragmentations must not run at the same time.

#include "animation/fragmentation_params.h"
#include "core/bounds3d.h"
#include "core/vectors.h"
#include "geometry/packed_obj_db.h"

// The arguments of one call below the top level: which chop cuts the piece, the piece's slice
// index in the cut that made it, the 1-based number of the object in the fragmentation command,
// and (for radial pieces) the angular range of the piece in degrees.
struct FragmentLevel {
    int chopIndex = 0;
    int sliceIndex = 0;
    int objectOrdinal = 1;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    // The distance within which a vertex counts as lying in a cut plane: set by the top-level
    // call from the mesh's size (single-precision positions are only so exact).
    double onPlane = 0.0;
};

// Appends the fragments of the mesh to output. centre and bounds are the object's: with GlobLoc
// Local its own bounds in its own space, with Global the world-space bounds of the whole
// selection (and then settings.objectFrame/objectFrameInverse hold the object's world matrix and
// its inverse); the centre is the middle of those bounds. The top-level call passes the object's
// ordinal and chop 0, slice 0, range 0..0.
void generateFragments(FragmentationParams& settings, const PackedObjDB& mesh,
                       PackedObjDBArray& output, const Vector3& centre, const Bounds3D& bounds,
                       const FragmentLevel& level);

// The top-level call for one object.
inline void generateFragments(FragmentationParams& settings, const PackedObjDB& mesh,
                              PackedObjDBArray& output, const Vector3& centre,
                              const Bounds3D& bounds, int objectOrdinal) {
    FragmentLevel level;
    level.objectOrdinal = objectOrdinal;
    generateFragments(settings, mesh, output, centre, bounds, level);
}
