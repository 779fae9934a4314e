#pragma once
// The full mesh of an extruded object: a copy of its caps, then the side walls, bevels and lathe
// end caps, then (when asked) the outline's bounds as two loose vertices. This binds the object,
// its style and the geometry port's inputs to buildExtrusionSides.

#include "objects/extrusion_geometry/extrusion_sides.h"

// The side walls' offsetting: the contour offset with the settings' fold repair.
ContourOffsetter sideWallOffsetter(const ObjectX::GeometrySettings& settings);

// The side builder's inputs taken from the object's style: the two flattened bevels, the
// outlines, the material intervals, the offsetting and the parts' image sizes. A side whose
// profile the style does not name (or names a profile the scene lacks) has flat sides.
ExtrusionSideInputs makeExtrusionSideInputs(ObjectX& object, const ObjectXGeometryInputs& inputs,
                                            ContourOffsetter offset);

// Tells the user, once, that the object's walls keep less than the whole bevel where they would
// collide: one note naming the object and the share kept, when a build first narrows it; a
// build keeping the whole bevel lets the next narrowing be told again.
void noteNarrowedBevel(ObjectX& object, const BevelKept& kept);

// Builds the object's full mesh into out (emptied first), noting a narrowed bevel. False, with an
// empty mesh, when the face or the caps are missing.
bool buildObjectXGeometry(ObjectX& object, const ObjectX::GeometrySettings& settings,
                          const ObjectXGeometryInputs& inputs, const ContourOffsetter& offset,
                          PackedObjDB& out);

// Appends the outline's box (anchor points) as two vertices with no texture or normal, widened by
// 2 on both axes when flat in either; nothing for an empty box.
void addOutlineBoundsVertices(const Bounds2D& box, PackedObjDB& mesh);
