#pragma once
// Copying and converting meshes through GeometryInterface, for the model readers and writers.

#include "geometry/geometry_interface.h"
#include "geometry/packed_obj_db.h"

// Copies the source's elements with their vertices, normals and texture coordinates into the
// target. Faces that are strictly convex in their own plane pass unchanged; every other face is
// split into triangles (ear clipping in its plane). Lines and point sets pass unchanged.
void copyMeshTessellated(const GeometryInterface& source, PackedObjDB& target);

// Copies the elements whose part equals part (-1: the elements without a part, that is any
// negative part), adding to the target each vertex, texture coordinate and normal they use once,
// in order of first use, and remapping the corner indices.
void copyPartFaces(const GeometryInterface& source, GeometryInterface& target, int part);

// Each distinct (position, normal, texture-coordinate) triple of the source's corners becomes one
// target vertex carrying all three (a missing normal or texture coordinate becomes (0, 0, 0)); the
// elements are added again with that one index in all three lists, so the target has as many
// texture coordinates and normals as vertices.
void copyWithUnifiedVertices(const GeometryInterface& source, GeometryInterface& target);

// Prints "quadrangulating to %d sides.\n", copies the vertices, texture coordinates and normals as
// they are, and adds each face split as a fan into pieces of at most n corners (pieces of fewer
// than 3 corners are dropped). Lines and point sets pass unchanged.
void quadrangulateMesh(const GeometryInterface& source, GeometryInterface& target, int n);
