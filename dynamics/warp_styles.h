#pragma once
// The pieces of the warp evaluation (dynamics/warp_evaluation.h) shared by its files: the pass
// that one style routine works on, the common last step for one vertex, and the style routines.
// Only the warp evaluation includes this header.

#include "core/matrix4.h"
#include "core/vectors.h"
#include "profiles/curve2.h"

class PackedObjDB;
class WarpInstance;
class WarpUnit;

// What one style routine reads and writes. Adventure runs several passes with copies of the
// layer and the warp but the warp space of the warp itself.
struct WarpPass {
    const WarpUnit& layer;
    const WarpInstance& warp;
    const Matrix4& toWarp;
    const Matrix4& fromWarp;
    Matrix4Array& elements;
    PackedObjDB& output;
    const PackedObjDB& input;
    const Vector3* nodePosition;  // null: every vertex is warped by its own transform
    bool local;
    int vertexCount;  // the vertices the pass may touch (see warp_evaluation.h)
};

// The layer values a warp uses: its own extents when either of a pair is non-zero, else the
// layer's size; its own ripple and custom spherify values when it overrides the layer's.
struct WarpExtents {
    double left, right, top, bottom;
};
WarpExtents warpExtents(const WarpUnit& layer, const WarpInstance& warp);
bool warpIsLocal(const WarpUnit& layer, const WarpInstance& warp);
struct WarpRipple {
    bool useRippleControls;
    int numWaves;
    int fadeWaves;
};
WarpRipple warpRipple(const WarpUnit& layer, const WarpInstance& warp);
Vector2 warpSpherifyCustomSize(const WarpUnit& layer, const WarpInstance& warp);

// A function-like weight curve through four control points, x from 0 to 1.
class WarpWeightCurve {
  public:
    WarpWeightCurve(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3);
    // The curve's y at x (clamped to [0, 1]).
    double at(double x) const;

  private:
    Curve2 curve_{Curve2::Bezier};
};

// The warp-space point at which vertex i is evaluated (see warp_evaluation.h).
Vector3 warpSamplePoint(const WarpPass& pass, int i, bool useOutput);
// The common last step of every style for one vertex: M = (E_i x) toWarp x W x fromWarp, reduced
// to a translation (Pos) or rotation and translation (PosRot), then written to the output.
void applyVertexWarp(const WarpPass& pass, int i, const Matrix4& W, bool useOutput);

// Euler rotations (degrees) about one warp axis (1 x, 2 y, 3 z).
Matrix4 rotationAboutAxis(int axis, double degrees);
Matrix4 translation(const Vector3& d);

// The optional pass parameters of bendWarp (Spherify and Adventure).
struct BendPassParams {
    const double* amount = nullptr;  // replaces Amount x 0.01, and the warp axis by passAxis
    const double* blend = nullptr;
    int passAxis = 1;
    double s0 = 1.0, s1 = 1.0, s2 = 1.0;
    const Vector3* offset = nullptr;
    bool useOutput = false;
};

void bendWarp(const WarpPass& pass, const BendPassParams& params);
void foldWarp(const WarpPass& pass);
void twistWarp(const WarpPass& pass);
void bulgeWarp(const WarpPass& pass);
void flattenWarp(const WarpPass& pass);
void linearWaveWarp(const WarpPass& pass);
void radialWaveWarp(const WarpPass& pass);
void spherifyWarp(const WarpPass& pass);
void adventureWarp(const WarpPass& pass);
// Turns every output vertex by the Euler rotation of the angles (degrees) in warp space.
void rotateWarpSpace(const Vector3& degrees, const WarpPass& pass);
