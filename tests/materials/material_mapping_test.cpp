// Texture coordinates of material layers: every mapping style at chosen points of a cube of side
// 100 and a sphere of radius 50 centred on the origin, against the mapping formulas; tiling with
// and without wrapping; the centre, spread and negative planar styles; the projection extents of
// a box; and the quick angle functions the wrapping styles use.

#include "materials/material_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/matrix_ops.h"
#include "materials/fast_angles.h"
#include "materials/material_stack.h"

namespace {

struct Footprint {
    double u, v;
};

// The footprint's first corner for the layer at the point (normal and mesh coordinates given).
Footprint mapAt(const MaterialStackItem& layer, const Vector3& position, bool wrap = false,
                const Vector3& normal = {0, 0, 1}, const Vector3& meshUV = {0, 0, 0}) {
    MappingPoint point;
    copyLayerPlacement(layer, point);
    point.position = position;
    point.normal = normal;
    point.meshUVMin = point.meshUVMax = meshUV;
    computeMappingCoordinate(layer, point, wrap);
    EXPECT_EQ(point.uvMin[0], point.uvMax[0]);
    EXPECT_EQ(point.uvMin[1], point.uvMax[1]);
    return {point.uvMin[0], point.uvMin[1]};
}

MaterialStackItem layerOf(int style, int tiling = kTilingNone, double size = 100.0) {
    MaterialStackItem layer;
    layer.mappingStyle = style;
    layer.tilingStyle = tiling;
    layer.applyWidth = layer.applyHeight = size;
    return layer;
}

// fastAtan2 is within about 0.07 radians of the exact angle: a turn fraction within 0.012.
constexpr double kAngleTolerance = 0.012;

}  // namespace

TEST(MaterialMapping, EveryStyleOnTheCubeAndTheSphereFollowsItsFormula) {
    struct Case {
        const char* label;
        int style;
        Vector3 position;
        Vector3 normal;
        double u, v;
        double tolerance;
    } cases[] = {
        // Planar projections of cube points (side 100, so a face runs from -50 to 50).
        {"planar z, corner", kMappingPlanarZ, {50, -50, 50}, {0, 0, 1}, 1.0, 0.0, 1e-12},
        {"planar z, centre", kMappingPlanarZ, {0, 0, 50}, {0, 0, 1}, 0.5, 0.5, 1e-12},
        {"planar x", kMappingPlanarX, {50, 25, 25}, {1, 0, 0}, 0.25, 0.75, 1e-12},
        {"planar y", kMappingPlanarY, {10, 50, -20}, {0, 1, 0}, 0.6, 0.7, 1e-12},
        {"planar -x mirrors u", kMappingPlanarNX, {-50, 25, 25}, {-1, 0, 0}, -0.25, 0.75, 1e-12},
        {"planar -y mirrors u", kMappingPlanarNY, {10, -50, -20}, {0, -1, 0}, -0.6, 0.7, 1e-12},
        {"planar -z mirrors u", kMappingPlanarNZ, {20, 10, -50}, {0, 0, -1}, -0.7, 0.6, 1e-12},
        {"drawing", kMappingDrawing, {-25, 25, 50}, {0, 0, 1}, 0.25, 0.75, 1e-12},
        // Cubic picks the dominant axis of the normal, X first on ties.
        {"cubic, tie goes to x", kMappingCubic, {50, 10, 20}, {1, 1, 0}, 0.3, 0.6, 1e-12},
        {"cubic, back of x negates u", kMappingCubic, {-50, 10, 20}, {-1, 0, 0}, -0.3, 0.6, 1e-12},
        {"cubic, y", kMappingCubic, {10, 50, -20}, {0, 1, 0}, 0.6, 0.7, 1e-12},
        {"cubic, under y negates v", kMappingCubic, {10, -50, 20}, {0, -1, 0}, 0.6, -0.3, 1e-12},
        {"cubic, z", kMappingCubic, {20, 10, 50}, {0, 0.5, 1}, 0.7, 0.6, 1e-12},
        // Cylinders about each axis (height by the layer's height).
        {"cylinder y at -x",
         kMappingCylindricalY,
         {-50, 10, 0},
         {-1, 0, 0},
         0.25,
         0.6,
         kAngleTolerance},
        {"cylinder y at -z",
         kMappingCylindricalY,
         {0, -20, -50},
         {0, 0, -1},
         0.0,
         0.3,
         kAngleTolerance},
        {"cylinder y at +z",
         kMappingCylindricalY,
         {0, 0, 50},
         {0, 0, 1},
         0.5,
         0.5,
         kAngleTolerance},
        {"cylinder z at -y",
         kMappingCylindricalZ,
         {0, -50, 20},
         {0, -1, 0},
         0.0,
         0.7,
         kAngleTolerance},
        {"cylinder x at +z",
         kMappingCylindricalX,
         {30, 0, 50},
         {0, 0, 1},
         0.5,
         0.8,
         kAngleTolerance},
        {"cylinder x at +y",
         kMappingCylindricalX,
         {-10, 50, 0},
         {0, 1, 0},
         0.75,
         0.4,
         kAngleTolerance},
        // The sphere of radius 50: poles, equator, and a point at 45 degrees of latitude.
        {"sphere north pole", kMappingSpherical, {0, 50, 0}, {0, 1, 0}, 0.0, 1.0, 1e-12},
        {"sphere south pole", kMappingSpherical, {0, -50, 0}, {0, -1, 0}, 0.0, 0.0, 1e-12},
        {"sphere at -z", kMappingSpherical, {0, 0, -50}, {0, 0, -1}, 0.0, 0.5, kAngleTolerance},
        {"sphere at -x", kMappingSpherical, {-50, 0, 0}, {-1, 0, 0}, 0.25, 0.5, kAngleTolerance},
        {"sphere at +z", kMappingSpherical, {0, 0, 50}, {0, 0, 1}, 0.5, 0.5, kAngleTolerance},
        {"sphere at 45 degrees",
         kMappingSpherical,
         {0, 50 * std::sqrt(0.5), -50 * std::sqrt(0.5)},
         {0, 0, 1},
         0.0,
         0.75,
         2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Footprint f = mapAt(layerOf(c.style), c.position, false, c.normal);
        EXPECT_NEAR(f.u, c.u, c.tolerance);
        EXPECT_NEAR(f.v, c.v, c.tolerance);
    }
}

TEST(MaterialMapping, MeshCoordinatesCameraCentreAndSpread) {
    // UV and UVP take the mesh's own footprint.
    for (int style : {kMappingUV, kMappingUVP}) {
        const Footprint f = mapAt(layerOf(style), {9, 9, 9}, false, {0, 0, 1}, {0.3, 0.4, 0});
        EXPECT_EQ(f.u, 0.3);
        EXPECT_EQ(f.v, 0.4);
    }
    // Camera: (scale, vertical factor, perspective flag) in the centre.
    MaterialStackItem camera = layerOf(kMappingCamera);
    camera.applyCenter = {2.0, 1.0, 1.0};
    Footprint f = mapAt(camera, {10, 5, 20});
    EXPECT_DOUBLE_EQ(f.u, -0.5);
    EXPECT_DOUBLE_EQ(f.v, 0.0);
    f = mapAt(camera, {10, 5, 0});
    EXPECT_EQ(f.u, 0.0);
    EXPECT_EQ(f.v, 0.0);
    camera.applyCenter = {0.01, 2.0, 0.0};
    f = mapAt(camera, {10, 5, 20});
    EXPECT_DOUBLE_EQ(f.u, 0.6);
    EXPECT_DOUBLE_EQ(f.v, 0.6);

    // The centre is taken off for the projections 3 to 13, not for Drawing.
    MaterialStackItem planar = layerOf(kMappingPlanarZ);
    planar.applyCenter = {10, 0, 0};
    EXPECT_DOUBLE_EQ(mapAt(planar, {10, 0, 0}).u, 0.5);
    MaterialStackItem drawing = layerOf(kMappingDrawing);
    drawing.applyCenter = {10, 0, 0};
    EXPECT_DOUBLE_EQ(mapAt(drawing, {10, 0, 0}).u, 0.6);

    // A spread layer first carries the point by its object matrix.
    MaterialStackItem spread = layerOf(kMappingPlanarZ);
    spread.applySpread = 1;
    spread.applyObjectMatrix = makeTranslationMatrix(10, 0, 0);
    EXPECT_DOUBLE_EQ(mapAt(spread, {0, 0, 0}).u, 0.6);

    // A width of 0 counts as 1.
    EXPECT_DOUBLE_EQ(mapAt(layerOf(kMappingPlanarZ, kTilingNone, 0.0), {0.25, 0, 0}).u, 0.75);
}

TEST(MaterialMapping, TilingScalesWrapsMirrorsAndClamps) {
    struct Case {
        const char* label;
        int tiling;
        double tilingX;
        double x;  // planar z, width 100: u = x / 100 + 0.5
        bool wrap;
        double u;
    } cases[] = {
        {"repeat keeps exactly 1", kTilingRepeat, 1.0, 50, false, 1.0},
        {"repeat wraps 1.1", kTilingRepeat, 1.0, 60, false, 0.1},
        {"repeat wraps negatives", kTilingRepeat, 1.0, -75, false, 0.75},
        {"repeat scales then wraps", kTilingRepeat, 2.0, 10, false, 0.2},
        {"mirror with wrap", kTilingMirror, 1.0, 75, true, 0.75},
        {"mirror without wrap only wraps", kTilingMirror, 1.0, 75, false, 0.25},
        {"mirror of a negative", kTilingMirror, 1.0, -75, true, 0.25},
        {"none clamps with wrap", kTilingNone, 1.0, 80, true, 1.0},
        {"none leaves it without wrap", kTilingNone, 1.0, 80, false, 1.3},
        {"none-clip scales, never wraps", kTilingNoneClip, 3.0, 10, true, 1.8},
        {"unknown tiling wraps", 9, 1.0, 60, false, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MaterialStackItem layer = layerOf(kMappingPlanarZ, c.tiling);
        layer.tilingX = c.tilingX;
        EXPECT_NEAR(mapAt(layer, {c.x, 0, 0}, c.wrap).u, c.u, 1e-12);
    }
    // Values far out or not numbers are brought in at once.
    EXPECT_EQ(wrapUnit(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(wrapUnit(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(wrapUnit(-3.0), 0.0);
    EXPECT_EQ(wrapUnit(3.0), 1.0);
    EXPECT_DOUBLE_EQ(wrapUnit(-2.25), 0.75);
}

TEST(MaterialMapping, TextureTransformAndCornerOrder) {
    MaterialStackItem layer = layerOf(kMappingPlanarZ);
    Transform t;
    t.setScale({2.0, 2.0, 1.0});
    layer.setTextureTransform(t);
    ASSERT_TRUE(layer.hasTextureTransform());
    MappingPoint point;
    copyLayerPlacement(layer, point);
    point.position = {25, 0, 0};
    computeMappingCoordinate(layer, point, false);
    const Vector3 expected = transformPoint(layer.getTextureMatrix(), Vector3{0.75, 0.5, 0.0});
    EXPECT_NEAR(point.uvMin[0], expected[0], 1e-12);
    EXPECT_NEAR(point.uvMin[1], expected[1], 1e-12);
    // The mesh's footprint comes back with its corners in order.
    MaterialStackItem uv = layerOf(kMappingUV);
    MappingPoint p;
    p.meshUVMin = {0.8, 0.9, 0};
    p.meshUVMax = {0.2, 0.1, 0};
    computeMappingCoordinate(uv, p, false);
    EXPECT_EQ(p.uvMin[0], 0.2);
    EXPECT_EQ(p.uvMax[0], 0.8);
    EXPECT_EQ(p.uvMin[1], 0.1);
    EXPECT_EQ(p.uvMax[1], 0.9);
}

TEST(MaterialMapping, ExtentsOfABoxPerStyle) {
    const double box[6] = {0, 40.7, -10, 10, 0, 6};
    struct Case {
        int style;
        int w, h;
    } cases[] = {
        {kMappingPlanarX, 6, 20},      {kMappingPlanarNX, 6, 20},      {kMappingPlanarY, 40, 6},
        {kMappingPlanarNY, 40, 6},     {kMappingCylindricalZ, 40, 6},  {kMappingPlanarZ, 40, 20},
        {kMappingPlanarNZ, 40, 20},    {kMappingCylindricalY, 40, 20}, {kMappingCubic, 40, 20},
        {kMappingCylindricalX, 6, 40}, {kMappingSpherical, 0, 0},      {kMappingUV, 0, 0},
        {kMappingDrawing, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        getMappingExtent(c.style, box, w, h);
        EXPECT_EQ(w, c.w) << c.style;
        EXPECT_EQ(h, c.h) << c.style;
    }
    // The empty box gives no size rather than an overflow.
    const double empty[6] = {1e20, -1e20, 1e20, -1e20, 1e20, -1e20};
    int w = -1, h = -1;
    getMappingExtent(kMappingPlanarZ, empty, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(MaterialMapping, QuickAngles) {
    EXPECT_NEAR(fastAtan2(0, 1), 0.0, 1e-9);
    // The quarter turn is taken to the digits 0.785398175.
    EXPECT_NEAR(fastAtan2(1, 0), M_PI / 2, 1e-7);
    EXPECT_NEAR(fastAtan2(0, -1), M_PI, 1e-6);
    EXPECT_NEAR(fastAtan2(-1, 1), -M_PI / 4, 1e-7);
    for (double a = -3.1; a < 3.1; a += 0.05)
        EXPECT_NEAR(fastAtan2(std::sin(a), std::cos(a)), a, 0.075) << a;
    EXPECT_EQ(tableAsin(1.0), 1.57079635);
    EXPECT_EQ(tableAsin(-1.0), -1.57079635);
    EXPECT_EQ(tableAsin(0.0), 0.0);
    EXPECT_NEAR(tableAsin(-0.5), -0.5236, 1e-4);
    EXPECT_NEAR(tableAsin(0.0005), 0.5 * std::asin(0.001), 1e-12);
    double u = -1, v = -1;
    sphereCoordinates({0, 1, 0}, u, v);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(v, 1.0);
}
