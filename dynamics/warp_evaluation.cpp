// The warp evaluation's frame work: the warp space, the sample points, the per-vertex step and the
// dispatch to the style routines (warp_styles.cpp, warp_waves.cpp).

#include "dynamics/warp_evaluation.h"

#include <cfloat>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/transform.h"
#include "dynamics/warp_styles.h"
#include "geometry/packed_obj_db.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The numbers a style computes with; one that is not finite would spread NaN over the mesh.
bool settingsAreFinite(const WarpUnit& layer, const WarpInstance& w) {
    return allFinite({w.amount, w.limits, w.smoothing, w.waveLength, w.propagation, w.center[0],
                      w.center[1], w.center[2], w.direction, w.rotation, w.extentLeft,
                      w.extentRight, w.extentTop, w.extentBottom, w.spherifyCustomWidth,
                      w.spherifyCustomHeight, layer.SizeLeft, layer.SizeRight, layer.SizeTop,
                      layer.SizeBottom, layer.SpherifyCustomWidth, layer.SpherifyCustomHeight});
}

bool matrixIsFinite(const Matrix4& m) {
    for (double v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

// Within what a single-precision vertex can hold.
bool storable(const Vector3& p) {
    for (double v : p)
        if (!(std::fabs(v) <= double(FLT_MAX))) return false;
    return true;
}

// The turn of the warp space: identity without direction and rotation, else the Euler rotation
// that puts the warp axis where the direction and rotation point it.
Matrix4 warpOrientation(const WarpInstance& warp) {
    if (warp.direction == 0.0 && warp.rotation == 0.0) return makeIdentityMatrix();
    switch (warp.axis) {
        case kWarpAxisX: return makeEulerRotationMatrix(warp.direction, 0.0, warp.rotation);
        case kWarpAxisY: return makeEulerRotationMatrix(0.0, warp.direction, warp.rotation);
        default: return makeEulerRotationMatrix(warp.rotation, 0.0, warp.direction);
    }
}

// Below this many vertices a thread team costs more than the loop it would share.
constexpr int kParallelReset = 16384;

void resetElementMatrices(Matrix4Array& elements, int count) {
    elements.setCount(count);
    Matrix4* data = elements.data();
    forEachChunk(count, ChunkPlan{4096, kParallelReset - 1, 0}, [&](int64_t first, int64_t last) {
        for (int64_t i = first; i < last; ++i)
            data[i] = makeIdentityMatrix();
    });
}

void dispatchStyle(const WarpPass& pass) {
    switch (pass.warp.style) {
        case kWarpBendFromCenter:
        case kWarpBendOneSide: bendWarp(pass, BendPassParams{}); break;
        case kWarpFoldFromCenter:
        case kWarpFoldOneSide: foldWarp(pass); break;
        case kWarpTwistFromCenter:
        case kWarpTwistOneSide: twistWarp(pass); break;
        case kWarpBulge:
        case kWarpHump: bulgeWarp(pass); break;
        case kWarpFlatten:
        case kWarpTaper: flattenWarp(pass); break;
        case kWarpLinearWave: linearWaveWarp(pass); break;
        case kWarpRadialWave: radialWaveWarp(pass); break;
        case kWarpSpherify:
        case kWarpSpherify800x600:
        case kWarpSpherifyCustom: spherifyWarp(pass); break;
        case kWarpAdventure: adventureWarp(pass); break;
        default: break;
    }
}

}  // namespace

// ---------------------------------------------------------------- layer values

WarpExtents warpExtents(const WarpUnit& layer, const WarpInstance& warp) {
    WarpExtents e{layer.SizeLeft, layer.SizeRight, layer.SizeTop, layer.SizeBottom};
    if (warp.extentLeft != 0.0 || warp.extentRight != 0.0) {
        e.left = warp.extentLeft;
        e.right = warp.extentRight;
    }
    if (warp.extentTop != 0.0 || warp.extentBottom != 0.0) {
        e.top = warp.extentTop;
        e.bottom = warp.extentBottom;
    }
    return e;
}

bool warpIsLocal(const WarpUnit& layer, const WarpInstance& warp) {
    if (warp.overrideWarpUnitValues) return warp.globLoc == kWarpLocal;
    return warp.globLoc == kWarpLocal || (warp.globLoc == kWarpAsLayer && layer.GlobLoc == 1);
}

WarpRipple warpRipple(const WarpUnit& layer, const WarpInstance& warp) {
    if (warp.overrideWarpUnitValues)
        return {warp.useRippleControls != 0, warp.numWaves, warp.fadeWaves};
    return {layer.UseRippleControls != 0, layer.NumWaves, layer.FadeWaves};
}

Vector2 warpSpherifyCustomSize(const WarpUnit& layer, const WarpInstance& warp) {
    if (warp.overrideWarpUnitValues) return {warp.spherifyCustomWidth, warp.spherifyCustomHeight};
    return {layer.SpherifyCustomWidth, layer.SpherifyCustomHeight};
}

WarpWeightCurve::WarpWeightCurve(const Vector2& p0, const Vector2& p1, const Vector2& p2,
                                 const Vector2& p3) {
    for (const Vector2& p : {p0, p1, p2, p3})
        curve_.addPoint(p[0], p[1]);
}

double WarpWeightCurve::at(double x) const {
    Vector2 point{x, x};
    return curve_.getPointAtX(point, x) ? point[1] : x;
}

Matrix4 rotationAboutAxis(int axis, double degrees) {
    switch (axis) {
        case kWarpAxisX: return makeEulerRotationMatrix(degrees, 0.0, 0.0);
        case kWarpAxisY: return makeEulerRotationMatrix(0.0, degrees, 0.0);
        default: return makeEulerRotationMatrix(0.0, 0.0, degrees);
    }
}

Matrix4 translation(const Vector3& d) {
    return makeTranslationMatrix(d[0], d[1], d[2]);
}

// ---------------------------------------------------------------- per vertex

Vector3 warpSamplePoint(const WarpPass& pass, int i, bool useOutput) {
    Vector3 p;
    if (pass.warp.whatToWarp != kWarpGeo && pass.nodePosition) {
        p = *pass.nodePosition;
    } else if (pass.local && !useOutput) {
        p = pass.input.getVertex(i);
    } else {
        p = pass.output.getVertex(i);
    }
    return transformPoint(pass.toWarp, p);
}

namespace {

// The vertex transform reduced as WhatToWarp asks: Pos keeps only where the node position goes,
// PosRot also the turn, never a scale.
Matrix4 reduceToWhatToWarp(const WarpPass& pass, const Matrix4& M) {
    if (!pass.nodePosition) return M;
    const int what = pass.warp.whatToWarp;
    if (what != kWarpPos && what != kWarpPosRot) return M;
    Transform t = Transform::fromMatrix(M, Vector3{0.0, 0.0, 0.0}, "trs", "xyz");
    if (what == kWarpPos) {
        const Vector3& p = *pass.nodePosition;
        const Vector3 moved = transformPoint(M, p);
        t.setTranslate({moved[0] - p[0], moved[1] - p[1], moved[2] - p[2]});
        t.setRotate({0.0, 0.0, 0.0});
    }
    t.setScale({1.0, 1.0, 1.0});
    return t.getMatrix();
}

Matrix4 vertexMatrix(const WarpPass& pass, int i, const Matrix4& W) {
    Matrix4 M = multiplyMatrices(multiplyMatrices(pass.toWarp, W), pass.fromWarp);
    if (pass.local) M = multiplyMatrices(pass.elements[i], M);
    // A transform out of range is not decomposed; the caller falls back to no change.
    if (!matrixIsFinite(M)) return M;
    return reduceToWhatToWarp(pass, M);
}

}  // namespace

void applyVertexWarp(const WarpPass& pass, int i, const Matrix4& W, bool useOutput) {
    const Vector3 source =
        pass.local && !useOutput ? pass.input.getVertex(i) : pass.output.getVertex(i);
    Matrix4 M = vertexMatrix(pass, i, W);
    Vector3 p = transformPoint(M, source);
    // A strength out of range moves nothing rather than sending the vertex to infinity.
    if (!matrixIsFinite(M) || !storable(p)) {
        M = vertexMatrix(pass, i, makeIdentityMatrix());
        p = transformPoint(M, source);
        if (!matrixIsFinite(M) || !storable(p)) return;
    }
    if (pass.local) pass.elements[i] = M;
    pass.output.setVertexPosition(i, p);
}

void rotateWarpSpace(const Vector3& degrees, const WarpPass& pass) {
    const Matrix4 turn = multiplyMatrices(
        multiplyMatrices(pass.toWarp, makeEulerRotationMatrix(degrees[0], degrees[1], degrees[2])),
        pass.fromWarp);
    if (!matrixIsFinite(turn)) return;
    for (int i = 0; i < pass.output.getVertexCount(); ++i) {
        const Vector3 p = transformPoint(turn, pass.output.getVertex(i));
        if (storable(p)) pass.output.setVertexPosition(i, p);
    }
}

// ---------------------------------------------------------------- one warp

int applyWarp(const WarpUnit& layer, const WarpInstance& warp, PackedObjDB& output,
              const PackedObjDB& input, Matrix4Array& elementMatrices,
              const Matrix4& referenceFrame, const Matrix4& nodeFrame,
              const Vector3* nodePosition) {
    if (warp.style == kWarpNone || warp.amount == 0.0) return 0;
    if (warp.style < kWarpBendFromCenter || warp.style > kWarpAdventure) return 0;
    if (warp.axis < kWarpAxisX || warp.axis > kWarpAxisZ) return 0;
    if (!settingsAreFinite(layer, warp)) return 0;
    const bool local = warpIsLocal(layer, warp);

    // The warp space: the node frame (relative to where a local warp was placed), moved so that
    // the centre is the origin and turned by the direction and rotation.
    // A frame without an inverse has no warp space to come back from: the warp does nothing.
    int singular = 0;
    Matrix4 base = nodeFrame;
    if (local) base = multiplyMatrices(nodeFrame, invertMatrix(referenceFrame, &singular));
    const Vector3& c = warp.center;
    const Matrix4 toWarp = multiplyMatrices(
        multiplyMatrices(base, makeTranslationMatrix(-c[0], -c[1], -c[2])), warpOrientation(warp));
    int singularWarp = 0;
    const Matrix4 fromWarp = invertMatrix(toWarp, &singularWarp);
    if (singular != 0 || singularWarp != 0 || !matrixIsFinite(toWarp)) return 0;

    if (elementMatrices.count() == 0) resetElementMatrices(elementMatrices, input.getVertexCount());
    int count = output.getVertexCount();
    if (local) {
        count = std::min({count, input.getVertexCount(), elementMatrices.count()});
    }
    const WarpPass pass{layer, warp,  toWarp,       fromWarp, elementMatrices,
                        output, input, nodePosition, local,    count};
    dispatchStyle(pass);
    return 0;
}

bool WarpEvaluationDeformer::deform(const WarpUnit& layer, const WarpInstance& warp,
                                    PackedObjDB& target, const PackedObjDB& reference,
                                    Matrix4Array& elementMatrices, const Matrix4& warpMatrix,
                                    const Matrix4& worldMatrix, const Matrix4&,
                                    const Vector3& pivot) {
    applyWarp(layer, warp, target, reference, elementMatrices, warpMatrix, worldMatrix, &pivot);
    return true;
}

double blendLinear(double a, double b, double t) {
    return a + (b - a) * t;
}

double blendSmooth(double a, double b, double t) {
    return blendLinear(a, b, t * t * (3.0 - 2.0 * t));
}

double blendQuadratic(double a, double b, double t) {
    return blendLinear(a, b, t * t);
}
