#pragma once
// The warp evaluation: deforms the vertices of a packed mesh by one WarpInstance at a time.
//
// Every style works the same way. The mesh is taken into the warp space (the node frame, moved so
// that the warp's centre is the origin and turned by the warp's direction and rotation); each
// vertex gets a small transform W in warp space (a rotation, a translation or a scale, computed
// from where the vertex lies: its sample point); the result is taken back. WhatToWarp decides
// whether every vertex is moved by its own W (Geo) or the whole mesh rigidly by the W of one
// point, the node position (Pos, PosRot, PosRotScale).
//
// The warps of one list are applied one after the other to the same output mesh with one shared
// array of element matrices, empty before the first warp. In local mode every warp works on the
// unwarped input positions through the element matrices, which accumulate the transforms of the
// list; in global mode each warp moves the positions the previous one left.
//
// Bad input: a style outside 2..17 or an axis outside 1..3 changes nothing, and so does a warp
// whose numeric settings are not all finite numbers or whose warp space cannot be inverted. A
// vertex whose transform comes out of range (an extreme strength, a layer of no size) keeps its
// place, so no vertex ever becomes NaN or infinite. The input mesh may be smaller than the output
// mesh: only the vertices both hold (and the element matrices reach) are warped in local mode.

#include "core/matrix4.h"
#include "core/vectors.h"
#include "objects/base/object_services.h"

class PackedObjDB;
class WarpInstance;
class WarpUnit;

// Applies one warp. nodePosition (may be null) is the point at which Pos, PosRot and PosRotScale
// evaluate the warp; without one every warp deforms the geometry (Geo). Always 0.
int applyWarp(const WarpUnit& layer, const WarpInstance& warp, PackedObjDB& output,
              const PackedObjDB& input, Matrix4Array& elementMatrices,
              const Matrix4& referenceFrame, const Matrix4& nodeFrame,
              const Vector3* nodePosition);

// The warp deformer the objects' dynamic geometry calls (objects/base/object_services.h),
// installed by the start-up: the warp matrix as reference frame, the world matrix as node frame,
// the pivot as node position.
class WarpEvaluationDeformer : public WarpDeformer {
  public:
    bool deform(const WarpUnit& layer, const WarpInstance& warp, PackedObjDB& target,
                const PackedObjDB& reference, Matrix4Array& elementMatrices,
                const Matrix4& warpMatrix, const Matrix4& worldMatrix, const Matrix4& localMatrix,
                const Vector3& pivot) override;
};

// Two values interpolated by t: linearly, by the cubic smoothstep 3t^2 - 2t^3, and by t^2.
double blendLinear(double a, double b, double t);
double blendSmooth(double a, double b, double t);
double blendQuadratic(double a, double b, double t);
