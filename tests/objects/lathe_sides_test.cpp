// Lathes: a face revolved along its path (a shell of analytic volume, a partial revolution closed
// by fans at its cuts), and the head and tail caps at the ends of an open path.

#include <gtest/gtest.h>

#include <cmath>

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/extrusion_sides.h"
#include "objects/extrusion_geometry/lathe_end_caps.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/objects/solid_checks.h"

using namespace sidewalls;

namespace {

constexpr int kSides = 64;

// The area of the regular kSides-gon of circumradius r.
double polygonArea(double r) {
    return 0.5 * kSides * r * r * std::sin(2 * M_PI / kSides);
}

ObjectX::GeometrySettings latheSettings() {
    ObjectX::GeometrySettings s = renderSettings(0.0);
    s.buildAxis = ObjectXStyle::kAxisZ;
    return s;
}

PackedObjDB lathe(const ObjectX::GeometrySettings& s, const ProfileGeometry& path,
                  const PolyShape2& face) {
    return buildSides(s, inputsOf(&path, nullptr, ObjectXStyle::kLathe), face);
}

}  // namespace

TEST(LatheSides, RectangularPathMakesACylinderShell) {
    // Radii 20 to 30, heights 0 to 40; the face a circle (any size: it is brought to radius 100
    // and scaled by the path's x in percent).
    const ProfileGeometry path =
        profileOf({{{20, 0}, {30, 0}, {30, 40}, {20, 40}}}, kContourClosed);
    const PolyShape2 face = faceOf({circle(3, 4, 7, kSides)});
    const PackedObjDB mesh = lathe(latheSettings(), path, face);
    ASSERT_GT(mesh.elements.count(), 0);
    EXPECT_TRUE(allFinite(mesh));
    EXPECT_EQ(nonUnitNormals(mesh), 0);
    EXPECT_EQ(facesAgainstNormals(mesh), 0);
    const double exact = (polygonArea(30) - polygonArea(20)) * 40;
    const double volume = std::fabs(flux(mesh, 0));
    EXPECT_NEAR(volume, exact, 1e-6 * exact);
    EXPECT_NEAR(std::fabs(flux(mesh, 1)), exact, 1e-6 * exact);
    // Against the true cylinder shell, within the polygon's area deficit.
    const double shell = M_PI * (30 * 30 - 20 * 20) * 40;
    const double bound = 1.0 - kSides / (2 * M_PI) * std::sin(2 * M_PI / kSides);
    EXPECT_NEAR(volume, shell, bound * shell * 1.0001);
    // Centred on the face's centre.
    const Bounds3D box = PackedObjDB(mesh).computeBounds();
    EXPECT_NEAR((box.minX + box.maxX) / 2, 3.0, 1e-4);
    EXPECT_NEAR((box.minY + box.maxY) / 2, 4.0, 1e-4);
    EXPECT_NEAR(box.minZ, 0.0, 1e-6);
    EXPECT_NEAR(box.maxZ, 40.0, 1e-5);
}

TEST(LatheSides, BuildAxisTurnsTheLathe) {
    const ProfileGeometry path =
        profileOf({{{20, 0}, {30, 0}, {30, 40}, {20, 40}}}, kContourClosed);
    const PolyShape2 face = faceOf({circle(0, 0, 7, kSides)});
    for (int axis : {int(ObjectXStyle::kAxisX), int(ObjectXStyle::kAxisY)}) {
        SCOPED_TRACE(axis);
        ObjectX::GeometrySettings s = latheSettings();
        s.buildAxis = axis;
        const PackedObjDB mesh = lathe(s, path, face);
        EXPECT_EQ(nonUnitNormals(mesh), 0);
        const Bounds3D box = PackedObjDB(mesh).computeBounds();
        // The 40 units of height now run along the axis.
        const double along = axis == ObjectXStyle::kAxisX ? box.maxX - box.minX
                                                          : box.maxY - box.minY;
        EXPECT_NEAR(along, 40.0, 1e-4);
        EXPECT_NEAR(box.maxZ - box.minZ, 60.0, 1e-3);
        const double exact = (polygonArea(30) - polygonArea(20)) * 40;
        EXPECT_NEAR(std::fabs(flux(mesh, 0)), exact, 1e-6 * exact);
    }
}

TEST(LatheSides, PartialRevolutionIsClosedAtItsCuts) {
    const ProfileGeometry path =
        profileOf({{{20, 0}, {30, 0}, {30, 40}, {20, 40}}}, kContourClosed);
    const PolyShape2 face = faceOf({circle(0, 0, 7, kSides)});
    ObjectX::GeometrySettings s = latheSettings();
    s.buildAngleStart = 0.0;
    s.buildAngleEnd = 90.0;
    const PackedObjDB quarter = lathe(s, path, face);
    EXPECT_TRUE(allFinite(quarter));
    EXPECT_EQ(nonUnitNormals(quarter), 0);
    const double exact = (polygonArea(30) - polygonArea(20)) * 40 / 4;
    EXPECT_NEAR(std::fabs(flux(quarter, 0)), exact, 1e-5 * exact);
    EXPECT_NEAR(std::fabs(flux(quarter, 1)), exact, 1e-5 * exact);
    // Nothing lies outside the quarter (x and y of the face both at least 0).
    for (const PackedVertex& v : quarter.vertices) {
        EXPECT_GE(v.x, -1e-4f);
        EXPECT_GE(v.y, -1e-4f);
    }
    // 0 to 359.9 is cut too; 0 to 360 is the full shell; equal angles build nothing.
    s.buildAngleEnd = 359.9;
    EXPECT_LT(std::fabs(flux(lathe(s, path, face), 0)),
              (polygonArea(30) - polygonArea(20)) * 40);
    s.buildAngleEnd = 0.0;
    EXPECT_EQ(lathe(s, path, face).vertices.count(), 0);
}

TEST(LatheCaps, CapProfiles) {
    struct Case {
        int type;
        double scale;
        int count;
        Vector2 last;
    } cases[] = {
        {ObjectXStyle::kCapBeveled, 100, 2, {1, 0}},
        {ObjectXStyle::kCapBeveled, 30, 4, {0.3, 0}},
        {ObjectXStyle::kCapBeveled, 250, 2, {1, 0}},
        {ObjectXStyle::kCapPointed, 50, 2, {1, 0}},
        {ObjectXStyle::kCapNotchedHead, 50, 2, {1, 0}},
        {ObjectXStyle::kCapRounded, 40, 24, {0.4, 0}},
        {ObjectXStyle::kCapRounded, 100, 22, {1, 0}},
        {ObjectXStyle::kCapDomed, 40, 22, {1, 0}},
        {ObjectXStyle::kCapNotchedTail, 50, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.scale);
        SweepRecord r;
        ASSERT_TRUE(makeCapProfile(c.type, c.scale, r));
        ASSERT_EQ(r.count(), c.count);
        EXPECT_EQ(r.points[0], (Vector2{0, 1}));
        EXPECT_EQ(r.params[0], 0.0);
        EXPECT_NEAR(r.points[c.count - 1][0], c.last[0], 1e-12);
        EXPECT_NEAR(r.points[c.count - 1][1], c.last[1], 1e-12);
        EXPECT_NEAR(r.params[c.count - 1], 1.0, 1e-12);
        for (int i = 1; i < r.count(); ++i)
            EXPECT_GE(r.params[i], r.params[i - 1]);
    }
    SweepRecord r;
    for (int type : {0, int(ObjectXStyle::kCapNone), int(ObjectXStyle::kCapFlat), 9}) {
        EXPECT_FALSE(makeCapProfile(type, 50, r));
        EXPECT_EQ(r.count(), 0);
    }
}

TEST(LatheCaps, PointedCapsCloseATube) {
    // An open path straight up at radius 20 makes a tube; pointed caps at 100 % close it with
    // cones as high as the face's radius (20).
    const ProfileGeometry path = profileOf({{{20, 0}, {20, 40}}});
    const PolyShape2 face = faceOf({circle(0, 0, 20, kSides)});
    ObjectX::GeometrySettings s = latheSettings();
    s.buildCaps = 1;
    s.headCapType = s.tailCapType = ObjectXStyle::kCapPointed;
    s.headCapScale = s.tailCapScale = 100.0;
    s.frontMtlidx = 1;
    s.backMtlidx = 2;
    const PackedObjDB mesh = lathe(s, path, face);
    EXPECT_TRUE(allFinite(mesh));
    EXPECT_EQ(nonUnitNormals(mesh), 0);
    const Bounds3D box = PackedObjDB(mesh).computeBounds();
    EXPECT_NEAR(box.minZ, -20.0, 1e-4);
    EXPECT_NEAR(box.maxZ, 60.0, 1e-4);
    int head = 0, tail = 0;
    for (const PackedElement& e : mesh.elements) {
        head += e.part == 1;
        tail += e.part == 2;
    }
    EXPECT_EQ(head, kSides);
    EXPECT_EQ(tail, kSides);
    // The tube and the two cones each enclose their share.
    const double base = polygonArea(20);
    int firstCap = 0;
    while (firstCap < mesh.elements.count() && mesh.elements[firstCap].part == 0)
        ++firstCap;
    PackedObjDB walls = mesh;
    walls.elements.setCount(firstCap);
    const double tube = std::fabs(flux(walls, 0));
    const double cones = std::fabs(flux(mesh, 0, firstCap));
    EXPECT_NEAR(tube, base * 40, 1e-6 * base * 40);
    EXPECT_NEAR(cones, 2 * base * 20 / 3, 1e-6 * base * 40);
}

TEST(LatheCaps, TypesAndPartsThatBuildNothing) {
    const ProfileGeometry path = profileOf({{{20, 0}, {20, 40}}});
    const PolyShape2 face = faceOf({circle(0, 0, 20, kSides)});
    ObjectX::GeometrySettings s = latheSettings();
    const int walls = lathe(s, path, face).vertices.count();
    s.buildCaps = 1;
    for (int type : {int(ObjectXStyle::kCapFlat), int(ObjectXStyle::kCapNone)}) {
        s.headCapType = s.tailCapType = type;
        EXPECT_EQ(lathe(s, path, face).vertices.count(), walls);
    }
    // The head needs the back part, the tail the front part.
    s.headCapType = s.tailCapType = ObjectXStyle::kCapPointed;
    s.partFlags = ObjectXStyle::kPerimPart | ObjectXStyle::kFrontPart;
    const PackedObjDB tailOnly = lathe(s, path, face);
    EXPECT_GT(tailOnly.vertices.count(), walls);
    const Bounds3D box = PackedObjDB(tailOnly).computeBounds();
    EXPECT_NEAR(box.minZ, 0.0, 1e-5);
    // No sides at all: the caps alone.
    s.partFlags = ObjectXStyle::kFrontPart | ObjectXStyle::kBackPart;
    const PackedObjDB capsOnly = lathe(s, path, face);
    EXPECT_EQ(capsOnly.elements.count(), 2 * kSides);
    // Nothing at all for a noodle (it has no sections).
    EXPECT_EQ(buildSides(s, inputsOf(&path, nullptr, ObjectXStyle::kNoodle), face)
                  .vertices.count(),
              0);
}

TEST(LatheCaps, ReversedSectionsTurnTheCapsInward) {
    const ProfileGeometry path = profileOf({{{20, 0}, {20, 40}}});
    const PolyShape2 face = faceOf({circle(0, 0, 20, kSides)});
    ObjectX::GeometrySettings s = latheSettings();
    s.buildCaps = 1;
    s.headCapType = s.tailCapType = ObjectXStyle::kCapPointed;
    s.headCapScale = s.tailCapScale = 50.0;
    s.reverseSections = 1;
    const PackedObjDB mesh = lathe(s, path, face);
    EXPECT_TRUE(allFinite(mesh));
    EXPECT_EQ(nonUnitNormals(mesh), 0);
    const Bounds3D box = PackedObjDB(mesh).computeBounds();
    EXPECT_NEAR(box.minZ, 0.0, 1e-5);
    EXPECT_NEAR(box.maxZ, 40.0, 1e-5);
    // The cones reach half the radius into the tube from both ends.
    float lowestTip = 100.0f;
    for (const PackedVertex& v : mesh.vertices)
        if (std::fabs(v.x) < 1e-4f && std::fabs(v.y) < 1e-4f) lowestTip = std::min(lowestTip, v.z);
    EXPECT_NEAR(lowestTip, 10.0f, 1e-4);
}

// Every closed lathe is one consistently wound surface with outward normals, whichever way its
// path runs and whatever caps close it: walls and caps wind alike, the enclosed volume comes out
// positive, and every face's vertex normals agree with its winding.
TEST(LatheCaps, CappedLathesAreWoundOutward) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        int kind;
        int cap;
        bool reverse;
    } cases[] = {
        {"upward path, pointed caps", {{20, 0}, {20, 40}}, kContourOpen, ObjectXStyle::kCapPointed,
         false},
        {"downward path, pointed caps", {{20, 40}, {20, 0}}, kContourOpen,
         ObjectXStyle::kCapPointed, false},
        {"upward path, bevelled caps", {{20, 0}, {25, 20}, {20, 40}}, kContourOpen,
         ObjectXStyle::kCapBeveled, false},
        {"upward path, rounded caps", {{20, 0}, {20, 40}}, kContourOpen, ObjectXStyle::kCapRounded,
         false},
        {"upward path, domed caps", {{20, 0}, {20, 40}}, kContourOpen, ObjectXStyle::kCapDomed,
         false},
        {"upward path, reversed pointed caps", {{20, 0}, {20, 40}}, kContourOpen,
         ObjectXStyle::kCapPointed, true},
        {"closed path counter-clockwise", {{20, 0}, {30, 0}, {30, 40}, {20, 40}}, kContourClosed,
         ObjectXStyle::kCapNone, false},
        {"closed path clockwise", {{20, 40}, {30, 40}, {30, 0}, {20, 0}}, kContourClosed,
         ObjectXStyle::kCapNone, false},
    };
    const PolyShape2 face = faceOf({circle(0, 0, 20, kSides)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileGeometry path;
        std::vector<Vector2> normals(c.path.size());
        path.addContourWithPoints(c.kind, 1, int(c.path.size()), c.path.data(), normals.data(),
                                  normals.data());
        ObjectX::GeometrySettings s = latheSettings();
        s.buildCaps = 1;
        s.headCapType = s.tailCapType = c.cap;
        s.headCapScale = s.tailCapScale = 50.0;
        s.reverseSections = c.reverse;
        const PackedObjDB mesh = lathe(s, path, face);
        ASSERT_GT(mesh.elements.count(), 0);
        const solidchecks::SolidReport r = solidchecks::checkSolid(mesh, 0, 1e-3);
        EXPECT_EQ(r.openEdges, 0);
        EXPECT_EQ(r.nonManifoldEdges, 0);
        EXPECT_EQ(r.misorientedEdges, 0);
        EXPECT_GT(flux(mesh, 0), 0.0);
        EXPECT_NEAR(flux(mesh, 0), flux(mesh, 2), 1e-6 * flux(mesh, 0));
        EXPECT_EQ(facesAgainstNormals(mesh), 0);
    }
}
