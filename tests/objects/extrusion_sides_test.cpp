// The side walls of extruded objects built on faces made directly as polygon sets: enclosed
// volumes of flat and bevelled walls, hole and island passes, the part flags, the hole sweep's
// failure, and input that must give a valid mesh.

#include "objects/extrusion_geometry/extrusion_sides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/diagnostics.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "profiles/profile_property.h"
#include "tests/objects/side_wall_fixtures.h"

using namespace sidewalls;

namespace {

// Flat sides through the depth.
const ProfileGeometry kFlat = profileOf({{{0, 0}, {0, 100}}});
// A chamfer out to 10 % of the depth and back.
const ProfileGeometry kChamfer = profileOf({{{0, 0}, {10, 10}, {10, 90}, {0, 100}}});

struct Shape {
    const char* name;
    PolyShape2 face;
};

std::vector<Shape> plainShapes() {
    return {
        {"rectangle", faceOf({rectangle(0, 0, 30, 20)})},
        {"square with a square hole", faceOf({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)})},
        {"L shape", faceOf({{{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 25}, {0, 25}}})},
        {"hole with an island",
         faceOf({rectangle(0, 0, 30, 30), rectangle(5, 5, 25, 25), rectangle(10, 10, 20, 20)})},
    };
}

// The volume under a chamfer profile of a rectangle w x h: mitred offsets o(z) linear between
// profile points, so each segment's cross-section area is quadratic and Simpson's rule is exact.
double chamferedBoxVolume(double w, double h, double depth, const std::vector<Vector2>& profile) {
    double volume = 0.0;
    auto area = [&](double o) { return (w + 2 * o) * (h + 2 * o); };
    for (size_t i = 1; i < profile.size(); ++i) {
        const double o0 = profile[i - 1][0] * 0.01 * depth, o1 = profile[i][0] * 0.01 * depth;
        const double dz = (profile[i][1] - profile[i - 1][1]) * 0.01 * depth;
        volume += dz / 6.0 * (area(o0) + 4 * area((o0 + o1) / 2) + area(o1));
    }
    return volume;
}

}  // namespace

TEST(ExtrusionSides, FlatWallsEncloseFaceAreaTimesDepth) {
    for (Shape& shape : plainShapes()) {
        SCOPED_TRACE(shape.name);
        const double area = shape.face.getArea();
        const PackedObjDB mesh = buildSides(renderSettings(8.0), inputsOf(&kFlat), shape.face);
        ASSERT_GT(mesh.elements.count(), 0);
        EXPECT_TRUE(allFinite(mesh));
        EXPECT_EQ(nonUnitNormals(mesh), 0);
        EXPECT_EQ(facesAgainstNormals(mesh), 0);
        // The caps are horizontal, so the walls alone carry the flux of (x, 0, 0) and (0, y, 0).
        EXPECT_NEAR(flux(mesh, 0), area * 8.0, 1e-6 * area * 8.0);
        EXPECT_NEAR(flux(mesh, 1), area * 8.0, 1e-6 * area * 8.0);
        // Every wall vertex lies on the front or the back plane.
        for (const PackedVertex& v : mesh.vertices)
            EXPECT_TRUE(v.z == 4.0f || v.z == -4.0f);
    }
}

TEST(ExtrusionSides, ChamferedBoxHasTheAnalyticVolume) {
    const std::vector<Vector2> profile = {{0, 0}, {10, 10}, {10, 90}, {0, 100}};
    for (int mitre : {ObjectXStyle::kMitreFast, ObjectXStyle::kMitreComplex}) {
        SCOPED_TRACE(mitre);
        ObjectX::GeometrySettings s = renderSettings(10.0);
        s.mitreMethod = mitre;
        const PackedObjDB mesh =
            buildSides(s, inputsOf(&kChamfer), faceOf({rectangle(0, 0, 40, 20)}));
        const double expected = chamferedBoxVolume(40, 20, 10, profile);
        EXPECT_NEAR(flux(mesh, 0), expected, 1e-6 * expected);
        EXPECT_NEAR(flux(mesh, 1), expected, 1e-6 * expected);
        EXPECT_EQ(nonUnitNormals(mesh), 0);
        EXPECT_EQ(facesAgainstNormals(mesh), 0);
        // The widest ring stands 1 unit out from the face.
        const Bounds3D box = PackedObjDB(mesh).computeBounds();
        EXPECT_NEAR(box.minX, -1.0, 1e-5);
        EXPECT_NEAR(box.maxY, 21.0, 1e-5);
    }
}

TEST(ExtrusionSides, HolesAndIslandsTakeTheHoleProfile) {
    // A hole profile pushing 10 % of the depth to the right of each loop: holes shrink, and the
    // island, swept with the hole profile too, grows.
    const ProfileGeometry holeOut = profileOf({{{10, 0}, {10, 100}}});
    PolyShape2 face =
        faceOf({rectangle(0, 0, 30, 30), rectangle(5, 5, 25, 25), rectangle(10, 10, 20, 20)});
    const PackedObjDB mesh = buildSides(renderSettings(10.0), inputsOf(&kFlat, &holeOut), face);
    const double outer = 30 * 30, hole = 18 * 18, island = 12 * 12;
    EXPECT_NEAR(flux(mesh, 0), (outer - hole + island) * 10.0, 1e-6 * outer * 10.0);
}

TEST(ExtrusionSides, PartFlagsChooseThePasses) {
    PolyShape2 face = faceOf({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)});
    struct Case {
        int flags;
        double volume;
    } cases[] = {
        {15, (100 - 16) * 5.0},
        {ObjectXStyle::kPerimPart, 100 * 5.0},
        {ObjectXStyle::kHolePart, -16 * 5.0},
        {ObjectXStyle::kFrontPart | ObjectXStyle::kBackPart, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ObjectX::GeometrySettings s = renderSettings(5.0);
        s.partFlags = c.flags;
        const PackedObjDB mesh = buildSides(s, inputsOf(&kFlat), face);
        EXPECT_NEAR(flux(mesh, 0), c.volume, 1e-9);
        if (c.volume == 0.0) {
            EXPECT_EQ(mesh.vertices.count(), 0);
        }
    }
}

TEST(ExtrusionSides, FailingHoleSweepStopsAfterThePerimeter) {
    // Intervals ending at 40 % fail the hole sweep; the perimeter has no intervals.
    MtlIntervalArray shortList;
    shortList.append(MtlInterval(0.0, 0.4, 1));
    ProfilePropertyPart shortPart(0, shortList);
    ExtrusionSideInputs in = inputsOf(&kFlat);
    in.hole.property = [&](int) { return &shortPart; };
    PolyShape2 face = faceOf({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)});
    for (int flags : {15, int(ObjectXStyle::kPerimPart)}) {
        ObjectX::GeometrySettings s = renderSettings(5.0);
        s.partFlags = flags;
        DiagnosticsRecorder said;
        const PackedObjDB mesh = buildSides(s, in, face);
        EXPECT_EQ(said.text(), "bad hole path.\n");
        EXPECT_NEAR(flux(mesh, 0), 100 * 5.0, 1e-9);
    }
}

TEST(ExtrusionSides, MaterialsAndTextureAlongTheWall) {
    MtlIntervalArray split;
    split.append(MtlInterval(0.0, 0.5, 1));
    split.append(MtlInterval(0.5, 1.0, 2));
    ProfilePropertyPart part(0, split);
    ExtrusionSideInputs in = inputsOf(&kFlat);
    in.perimeter.property = [&](int) { return &part; };
    const PackedObjDB mesh = buildSides(renderSettings(4.0), in, faceOf({rectangle(0, 0, 2, 1)}));
    // Three rings (front, split, back): the strips above the split take part 1, below part 2.
    ASSERT_EQ(mesh.elements.count(), 8);
    for (int e = 0; e < 8; ++e)
        EXPECT_EQ(mesh.elements[e].part, e < 4 ? 1 : 2);
    // u runs around the loop from 0 to 1 (the repeated first point closing the seam), v from 1 at
    // the front to 0 at the back.
    const int ring = 5;
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].u, 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[ring - 1].u, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[ring].v, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[2 * ring].v, 0.0f);

    // An image twice as wide as high on a loop twice as long as the depth keeps u and v.
    in.imageSize = [](int, int& w, int& h) {
        w = 200;
        h = 100;
        return true;
    };
    ObjectX::GeometrySettings s = renderSettings(3.0);
    const PackedObjDB same = buildSides(s, in, faceOf({rectangle(0, 0, 2, 1)}));
    EXPECT_FLOAT_EQ(same.vertices[1].u, 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(same.vertices[0].v, 1.0f);
    // Depth 1.5: R = 4 / 2 = 2, so v is squeezed about 0.5.
    const PackedObjDB squeezed = buildSides(renderSettings(1.5), in, faceOf({rectangle(0, 0, 2, 1)}));
    EXPECT_FLOAT_EQ(squeezed.vertices[0].v, 0.75f);
    // Depth 6: R = 1 / 2, so u is squeezed about 0.5 instead.
    const PackedObjDB narrow = buildSides(renderSettings(6.0), in, faceOf({rectangle(0, 0, 2, 1)}));
    EXPECT_FLOAT_EQ(narrow.vertices[1].u, float(0.5 + (2.0 / 6.0 - 0.5) * 0.5));
    EXPECT_FLOAT_EQ(narrow.vertices[0].v, 1.0f);
}

TEST(ExtrusionSides, SmoothlyClosedProfilesShareTheirSeam) {
    // A closed profile around a circle-like cross-section returns smoothly: the last strip joins
    // the first ring; a square cross-section meets itself at a corner and keeps two rings there.
    std::vector<Vector2> round;
    for (int i = 0; i <= 72; ++i) {
        const double a = 2 * M_PI * i / 72;
        round.push_back({10 + 10 * std::sin(a), 50 - 50 * std::cos(a)});
    }
    round.back() = round.front();
    ProfileGeometry smooth;
    {
        std::vector<Vector2> normals(round.size());
        smooth.addContourWithPoints(kContourClosed, 1, int(round.size()), round.data(),
                                    normals.data(), normals.data());
    }
    const ProfileGeometry square = profileOf({{{0, 0}, {10, 0}, {10, 100}, {0, 100}}},
                                             kContourClosed);
    PolyShape2 face = faceOf({rectangle(0, 0, 10, 10)});
    const int ringSize = 5;
    const PackedObjDB shared = buildSides(renderSettings(4.0), inputsOf(&smooth), face);
    EXPECT_EQ(shared.vertices.count(), (int(round.size()) - 1) * ringSize);
    const PackedObjDB corner = buildSides(renderSettings(4.0), inputsOf(&square), face);
    EXPECT_EQ(corner.vertices.count(), 5 * ringSize);
    EXPECT_EQ(nonUnitNormals(shared), 0);
}

TEST(ExtrusionSides, BadInputGivesAValidMesh) {
    std::vector<Vector2> big;
    for (int i = 0; i < 4097; ++i) {
        const double a = 2 * M_PI * i / 4097;
        big.push_back({50 * std::cos(a), 50 * std::sin(a)});
    }
    PolyShape2 bigFace = faceOf({big});
    const ProfileGeometry backward = profileOf({{{0, 0}, {5, 30}, {5, 10}, {-3, 60}, {0, 40},
                                                 {0, 100}}});
    const ProfileGeometry wide = profileOf({{{0, 0}, {-400, 50}, {0, 100}}});
    const ProfileGeometry outward = profileOf({{{0, 0}, {400, 50}, {0, 100}}});
    const ProfileGeometry notANumber = profileOf({{{0, 0}, {NAN, 50}, {0, 100}}});
    const ProfileGeometry onePoint = profileOf({{{0, 0}}});
    const ProfileGeometry horizontal = profileOf({{{0, 0}, {10, 0}, {10, 0}, {0, 0}}});
    struct Case {
        const char* name;
        const ProfileGeometry* profile;
        PolyShape2 face;
        double depth = 10.0;
        double xScale = 1.0;
    };
    std::vector<Case> cases = {
        {"backward steps", &backward, faceOf({rectangle(0, 0, 10, 10)})},
        {"offset larger than the shape", &wide, faceOf({rectangle(0, 0, 10, 10)})},
        {"outward offset closing a hole", &outward,
         faceOf({rectangle(0, 0, 100, 100), rectangle(40, 40, 60, 60)})},
        {"NaN in the profile", &notANumber, faceOf({rectangle(0, 0, 10, 10)})},
        {"one-point profile", &onePoint, faceOf({rectangle(0, 0, 10, 10)})},
        {"profile without depth", &horizontal, faceOf({rectangle(0, 0, 10, 10)}), 10.0, 0.0},
        {"NaN depth", &kChamfer, faceOf({rectangle(0, 0, 10, 10)}), NAN},
        {"infinite scale", &kChamfer, faceOf({rectangle(0, 0, 10, 10)}), 10.0, INFINITY},
        {"4097-point loop", &kChamfer, bigFace},
        {"duplicate points", &kChamfer, faceOf({{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}})},
        {"zero-area loop", &kChamfer, faceOf({{{0, 0}, {10, 0}, {20, 0}}})},
        {"self-intersecting loop", &kChamfer, faceOf({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}})},
        {"one-point loop", &kChamfer, faceOf({{{3, 3}}})},
        {"NaN face point", &kChamfer, faceOf({{{0, 0}, {NAN, 0}, {10, 10}, {0, 10}}})},
        {"empty face", &kChamfer, PolyShape2()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int mitre : {ObjectXStyle::kMitreFast, ObjectXStyle::kMitreComplex}) {
            ObjectX::GeometrySettings s = renderSettings(c.depth);
            s.perimXScale = s.holeXScale = c.xScale;
            s.mitreMethod = mitre;
            const PackedObjDB mesh = buildSides(s, inputsOf(c.profile), c.face);
            EXPECT_TRUE(allFinite(mesh));
            EXPECT_EQ(nonUnitNormals(mesh), 0);
            for (const PackedElement& e : mesh.elements) {
                ASSERT_GE(e.count, 3);
                ASSERT_LE(int(e.first + e.count), mesh.corners.count());
            }
            for (int corner : mesh.corners)
                ASSERT_LT(corner, mesh.vertices.count());
        }
    }
    // The long loop is built from its first 4096 points.
    const PackedObjDB mesh = buildSides(renderSettings(10.0), inputsOf(&kFlat), bigFace);
    EXPECT_EQ(mesh.vertices.count(), 2 * 4097);
}

TEST(ExtrusionSides, HalfRevolutionOfABevelledBoxIsClosedByCapsAndCutFaces) {
    // Build angles 0 to 180 keep the half of the face right of its centre's vertical line; with
    // the caps clipped the same way, the chamfered half box closes.
    const std::vector<Vector2> profile = {{0, 0}, {10, 10}, {10, 90}, {0, 100}};
    PolyShape2Array faces;
    faces.append(faceOf({rectangle(-20, -10, 20, 10)}));
    ObjectX::FrontBackGeometrySettings capSettings;
    capSettings.depth = 10.0;
    capSettings.hasDepth = 1;
    capSettings.buildAngleStart = 0.0;
    capSettings.buildAngleEnd = 180.0;
    PackedObjDB mesh;
    ASSERT_TRUE(buildCapMesh(capSettings, {}, faces, mesh));
    const int capFaces = mesh.elements.count();
    ObjectX::GeometrySettings s = renderSettings(10.0);
    s.buildAngleStart = 0.0;
    s.buildAngleEnd = 180.0;
    buildExtrusionSides(s, inputsOf(&kChamfer), faces, mesh);
    ASSERT_GT(mesh.elements.count(), capFaces);
    EXPECT_TRUE(allFinite(mesh));
    EXPECT_EQ(nonUnitNormals(mesh), 0);
    const double half = chamferedBoxVolume(40, 20, 10, profile) / 2;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(flux(mesh, axis), half, 1e-6 * half) << axis;
    for (const PackedVertex& v : mesh.vertices)
        EXPECT_GE(v.x, -1e-5f);
}
