// The full mesh of an extruded object out of its Render geometry port with the builders
// installed: caps and side walls closing the solid, the style's bevel, the outline-bounds
// vertices, and what each kind of object makes of an open path.

#include "objects/extrusion_geometry/extrusion_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/diagnostics.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "tests/profiles/profile_test_util.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/objects/solid_checks.h"

using namespace sidewalls;

namespace {

class ExtrusionMeshTest : public ::testing::Test {
  protected:
    ExtrusionMeshTest() : installed_(builders_) {
        fixture_.defaultStyle->setDepth(6.0);
        makeRectProfile(fixture_.scene, "Rect", 20, 10);
        object_ = new ObjectX(&fixture_.scene, "Box");
        object_->setFace("Rect");
        object_->setStyle(ObjectXStyle::kDefaultStyleName);
    }

    const PackedObjDB* renderMesh() {
        return object_->getGeometryPort(kQualityRender)->getOutputAs<PackedObjDB>();
    }

    ObjectXGeometryBuilderSet builders_;
    ScopedService<ObjectXGeometryBuilders> installed_;
    ExtrudedScene fixture_;
    ObjectX* object_ = nullptr;
};

}  // namespace

TEST_F(ExtrusionMeshTest, StyleWithoutBevelGivesAClosedBox) {
    const PackedObjDB* mesh = renderMesh();
    ASSERT_NE(mesh, nullptr);
    const PolyShape2Array* faces =
        object_->getFacePort(kQualityRender)->getOutputAs<PolyShape2Array>();
    ASSERT_NE(faces, nullptr);
    const double volume = (*faces)[0].getArea() * 6.0;
    // The face builder grows the outline by its smallest offset, 0.03.
    EXPECT_NEAR(volume, 20.06 * 10.06 * 6.0, 1e-6 * volume);
    // Caps and walls together: each coordinate field gives the same volume.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(flux(*mesh, axis), volume, 1e-6 * volume) << axis;
    EXPECT_EQ(mesh->flags, PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals);
    EXPECT_EQ(nonUnitNormals(*mesh), 0);
    EXPECT_EQ(facesAgainstNormals(*mesh), 0);
}

TEST_F(ExtrusionMeshTest, StyleBevelWidensTheWalls) {
    makeBevelProfile(fixture_.scene, "Bevel", 10.0);
    fixture_.defaultStyle->setPerimProfile("Bevel");
    const PackedObjDB* mesh = renderMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(allFinite(*mesh));
    EXPECT_EQ(nonUnitNormals(*mesh), 0);
    // The bevel steps out by 10 % of the depth from the face (grown by 0.03).
    const Bounds3D box = PackedObjDB(*mesh).computeBounds();
    EXPECT_NEAR(box.maxX - box.minX, 20.06 + 2 * 0.6, 1e-4);
    EXPECT_NEAR(box.maxZ - box.minZ, 6.0, 1e-5);
}

// A bevel that does not fit between two strokes is narrowed there, and the user is told so by
// one note naming the object, however often its geometry is built again; a build that keeps the
// whole bevel lets the next narrowing be told again.
TEST_F(ExtrusionMeshTest, NarrowedBevelIsToldOncePerObject) {
    makeBevelProfile(fixture_.scene, "Bevel", 10.0);
    fixture_.defaultStyle->setPerimProfile("Bevel");
    // Two strokes 0.5 apart, each bevel reaching 0.6 out.
    auto* strokes = new ProfileI(&fixture_.scene, "Strokes");
    strokes->getProfilePort()->setOutline(
        outlineOf({polyline({{0, 0}, {4, 0}, {4, 10}, {0, 10}}, true),
                   polyline({{4.5, 0}, {8.5, 0}, {8.5, 10}, {4.5, 10}}, true)}));
    auto notes = [](const DiagnosticsRecorder& recorder) {
        const std::string text = recorder.text();
        const std::string told = "Box: the bevel is narrowed where it does not fit";
        int count = 0;
        for (size_t at = text.find(told); at != std::string::npos; at = text.find(told, at + 1))
            ++count;
        return count;
    };
    DiagnosticsRecorder recorder;
    ASSERT_NE(renderMesh(), nullptr);
    EXPECT_EQ(notes(recorder), 0) << "the rectangle has room for its bevel";
    object_->setFace("Strokes");
    ASSERT_NE(renderMesh(), nullptr);
    EXPECT_EQ(notes(recorder), 1) << recorder.text();
    fixture_.defaultStyle->setDepth(6.5);
    ASSERT_NE(renderMesh(), nullptr);
    EXPECT_EQ(notes(recorder), 1) << "a rebuild says nothing new";
    object_->setFace("Rect");
    ASSERT_NE(renderMesh(), nullptr);
    object_->setFace("Strokes");
    ASSERT_NE(renderMesh(), nullptr);
    EXPECT_EQ(notes(recorder), 2);
}

// A style may hold any number a file carried; the builders take each within what a title can
// use, so the mesh stays finite and of a size a view can hold.
TEST_F(ExtrusionMeshTest, ValuesBeyondAnyTitleAreBoundedWhileBuilding) {
    makeBevelProfile(fixture_.scene, "Bevel", 10.0);
    const double huge = 1e308;
    struct Case {
        const char* label;
        void (*apply)(ObjectXStyle&, double);
    };
    const Case cases[] = {
        {"depth", [](ObjectXStyle& s, double v) { s.setDepth(v); }},
        {"face offset", [](ObjectXStyle& s, double v) { s.setFrontFaceOffset(v); }},
        {"pull-back", [](ObjectXStyle& s, double v) {
             s.setSpikeAngle(30);
             s.setPullBackDistance(v);
         }},
        {"perimeter scale", [](ObjectXStyle& s, double v) { s.setPerimXScale(v); }},
        {"cap offsets", [](ObjectXStyle& s, double v) {
             s.setHeadCapOffset(v);
             s.setTailCapOffset(v);
         }},
        {"cap scales", [](ObjectXStyle& s, double v) {
             s.setHeadCapType(ObjectXStyle::kCapRounded);
             s.setHeadCapScale(v);
         }},
        {"everything at once", [](ObjectXStyle& s, double v) {
             s.setDepth(v);
             s.setFrontFaceOffset(v);
             s.setPerimXScale(v);
             s.setHeadCapOffset(v);
             s.setTailCapOffset(v);
         }},
    };
    for (const Case& c : cases) {
        for (const double value : {-huge, huge}) {
            SCOPED_TRACE(std::string(c.label) + (value < 0 ? " -1e308" : " 1e308"));
            auto* style = new ObjectXStyle(&fixture_.scene, "Wild");
            style->setPerimProfile("Bevel");
            c.apply(*style, value);
            object_->setStyle("Wild");
            const PackedObjDB* mesh = renderMesh();
            if (mesh) {
                EXPECT_TRUE(allFinite(*mesh));
                const Bounds3D box = PackedObjDB(*mesh).computeBounds();
                for (const double bound : {box.minX, box.maxX, box.minY, box.maxY, box.minZ,
                                           box.maxZ})
                    EXPECT_LT(std::fabs(bound), 1e9);
            }
            object_->setStyle(ObjectXStyle::kDefaultStyleName);
            deleteSceneMember(style);
        }
    }
}

TEST_F(ExtrusionMeshTest, LatheStyleRevolvesThePathWithPointedCaps) {
    // An open path straight up at 30 % of the face's half size, 50 units high.
    auto* path = new ProfileI(&fixture_.scene, "Path");
    path->getProfilePort()->setOutline(outlineOf({polyline({{30, 0}, {30, 50}})}));
    ObjectXStyle* style = fixture_.defaultStyle;
    style->setExtrusionStyle(ObjectXStyle::kLathe);
    style->setPerimProfile("Path");
    style->setHeadCapType(ObjectXStyle::kCapPointed);
    style->setTailCapType(ObjectXStyle::kCapPointed);
    style->setHeadCapScale(100.0);
    style->setTailCapScale(100.0);
    const PackedObjDB* mesh = renderMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(allFinite(*mesh));
    EXPECT_EQ(nonUnitNormals(*mesh), 0);
    const Bounds3D box = PackedObjDB(*mesh).computeBounds();
    // The face (20 x 10, centred at (10, 5)) scaled so its larger side is 60.
    EXPECT_NEAR(box.maxX - box.minX, 60.0, 0.5);
    EXPECT_NEAR((box.minX + box.maxX) / 2, 10.0, 0.01);
    // The cones reach the face's half size (about 10) beyond the path's ends.
    EXPECT_NEAR(box.minZ, -10.03, 0.01);
    EXPECT_NEAR(box.maxZ, 60.03, 0.01);
}

TEST_F(ExtrusionMeshTest, OpenPathsAreMeshedAsTheirObjectKindMakesThem) {
    auto* face = new ProfileI(&fixture_.scene, "Drawn");
    object_->setFace("Drawn");
    const auto meshOfFace = [&](const CompositeCurve2& path) {
        face->getProfilePort()->setOutline(outlineOf({path}));
        return PackedObjDB(*renderMesh());
    };
    // A vector object's face closes a path of more than two points across its ends: the open
    // path makes the same solid as the closed one through the same points.
    const PackedObjDB closed = meshOfFace(polyline({{0, 0}, {20, 0}, {20, 10}}, true));
    const PackedObjDB open = meshOfFace(polyline({{0, 0}, {20, 0}, {20, 10}}));
    EXPECT_TRUE(solidchecks::checkSolid(open, 0).closed());
    EXPECT_GT(flux(closed, 2), 590.0);
    EXPECT_NEAR(flux(open, 2), flux(closed, 2), 1e-6 * flux(closed, 2));
    EXPECT_EQ(open.getFaceCount(), closed.getFaceCount());
    // A lone segment encloses nothing: no face, no caps and no walls.
    EXPECT_EQ(meshOfFace(polyline({{0, 0}, {20, 0}})).getFaceCount(), 0);
    // A noodle keeps the open path as its face, and without sections builds nothing along it.
    ObjectXStyle* style = fixture_.defaultStyle;
    style->setExtrusionStyle(ObjectXStyle::kNoodle);
    EXPECT_EQ(meshOfFace(polyline({{0, 0}, {20, 0}, {20, 10}})).getFaceCount(), 0);

    // A lathe revolves its open path into a surface open at both ends when its style gives the
    // ends no caps: walls only, nothing past the path's ends.
    object_->setFace("Rect");
    auto* path = new ProfileI(&fixture_.scene, "Path");
    path->getProfilePort()->setOutline(outlineOf({polyline({{30, 0}, {40, 25}, {30, 50}})}));
    style->setExtrusionStyle(ObjectXStyle::kLathe);
    style->setPerimProfile("Path");
    style->setHeadCapType(ObjectXStyle::kCapNone);
    style->setTailCapType(ObjectXStyle::kCapNone);
    PackedObjDB tube(*renderMesh());
    ASSERT_GT(tube.getFaceCount(), 0);
    const solidchecks::SolidReport report = solidchecks::checkSolid(tube, 0);
    EXPECT_GT(report.openEdges, 0);
    EXPECT_EQ(report.nonManifoldEdges, 0);
    const Bounds3D box = tube.computeBounds();
    EXPECT_NEAR(box.minZ, 0.0, 1e-3);
    EXPECT_NEAR(box.maxZ, 50.0, 1e-3);
    // The same path closed revolves into a ring that encloses its volume.
    path->getProfilePort()->setOutline(
        outlineOf({polyline({{30, 0}, {40, 25}, {30, 50}}, true)}));
    EXPECT_TRUE(solidchecks::checkSolid(PackedObjDB(*renderMesh()), 0).closed());
}

TEST_F(ExtrusionMeshTest, AttachedCageFitsTheRebuiltMesh) {
    struct Cage : AttachedSimulation {
        uint32_t getChangeCounter() const override { return 0; }
        void simulateToFrame(int, int, int, int) override {}
        void computeBounds(PackedObjDB& mesh) override {
            ++fits;
            vertices = mesh.vertices.count();
        }
        void deformVertices(PackedObjDB&) override {}
        int fits = 0;
        int vertices = 0;
    } cage;
    object_->setSpringSystem(&cage);
    const PackedObjDB* mesh = renderMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(cage.fits, 1);
    EXPECT_EQ(cage.vertices, mesh->vertices.count());
    object_->setSpringSystem(nullptr);
}

TEST(OutlineBoundsVertices, BoxOrWidenedFlatBox) {
    PackedObjDB mesh;
    addOutlineBoundsVertices(Bounds2D(1, 5, 2, 3), mesh);
    ASSERT_EQ(mesh.vertices.count(), 2);
    EXPECT_EQ(mesh.vertices[0], (PackedVertex{0, 0, 0, 0, 0, 1, 2, 0}));
    EXPECT_EQ(mesh.vertices[1], (PackedVertex{0, 0, 0, 0, 0, 5, 3, 0}));
    // A horizontal line is flat in y: both corners move out by 2.
    PackedObjDB line;
    addOutlineBoundsVertices(Bounds2D(1, 5, 2, 2), line);
    ASSERT_EQ(line.vertices.count(), 2);
    EXPECT_EQ(line.vertices[0].x, -1.0f);
    EXPECT_EQ(line.vertices[0].y, 0.0f);
    EXPECT_EQ(line.vertices[1].x, 7.0f);
    EXPECT_EQ(line.vertices[1].y, 4.0f);
    EXPECT_EQ(line.elements.count(), 0);
    PackedObjDB none;
    addOutlineBoundsVertices(Bounds2D(), none);
    EXPECT_EQ(none.vertices.count(), 0);
}
