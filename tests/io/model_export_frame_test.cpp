// The model export frame through real scene objects: polygons counted by part and the sections
// they give (order, names, counts that follow, matrices, colour and material), an extruded object
// on an animated profile cycle written once per frame with the cycle frame put back, the quality
// that chooses the geometry, working copies cut into small polygons, progress, and the table of
// model formats.

#include "io/model_export_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "io/model_file_formats.h"
#include "io/obj_export.h"
#include "io/obj_import.h"
#include "materials/material_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/primitives/object_p.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_m.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/busy_cursor_recorder.h"
#include "tests/support/test_folders.h"

namespace model_export_frame_test {

// A mesh of one polygon (or other element) per entry, each of its own three corners.
PackedObjDB meshOfParts(const std::vector<std::pair<int, int>>& kindAndPart, int corners = 3) {
    PackedObjDB mesh;
    for (const auto& [kind, part] : kindAndPart) {
        std::vector<int> indices;
        for (int c = 0; c < corners; ++c)
            indices.push_back(mesh.addPackedVertex(float(c), float(c % 2), 0, 0, 0, 0, 0, 1));
        const int i = mesh.addElement(corners, indices.data(), part, 0, -1);
        mesh.elements[i].kind = uint16_t(kind);
    }
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

// What a walk handed over, one entry per object-frame.
struct Visit {
    std::string object;
    int frame;
    double width;  // the x extent of the mesh handed over
    int vertices;
    std::vector<int> sections;
};

class ModelExportFrameTest : public ::testing::Test {
  protected:
    ModelExportFrameTest() { registerObjectPClass(); }
    ~ModelExportFrameTest() override {
        setAnimatedProfileFrameCount(30);
        setAnimatedProfileFrame(nullptr, 0);
    }

    ObjectP* mesh(const char* name, const PackedObjDB& m) {
        return new ObjectP(&fixture.scene, name, m);
    }

    static std::vector<Visit> walk(ModelExportFrame& frame, const PtrArray<Object*>& list) {
        std::vector<Visit> visits;
        frame.walk(list, [&visits](ExportedMesh& m) {
            Bounds3D box;
            for (const PackedVertex& v : m.mesh->vertices)
                box.extend({v.x, v.y, v.z});
            visits.push_back({m.object->getName(), m.frame, box.maxX - box.minX,
                              m.mesh->getVertexCount(), m.parts.sectionParts()});
            return 0;
        });
        return visits;
    }

    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed{builders};
    ExtrudedScene fixture;
};

TEST(ExportPartCountsTest, SectionsComeFromPolygonsByPart) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> elements;
        std::vector<int> sections;
        int total;
    };
    const Case cases[] = {
        {"one part", {{0, 0}, {0, 0}}, {0}, 2},
        {"parts out of order", {{0, 3}, {0, 0}, {0, 5}}, {0, 3, 5}, 3},
        {"no part left out beside parts", {{0, -1}, {0, 2}}, {2}, 2},
        {"only no part", {{0, -1}, {1, 0}}, {kExportNoPart}, 1},
        {"lines and points are no polygons", {{1, 0}, {2, 1}}, {}, 0},
        {"parts beyond 5 never count", {{0, 6}, {0, 40}}, {}, 0},
        {"empty", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExportPartCounts counts(meshOfParts(c.elements));
        EXPECT_EQ(counts.sectionParts(), c.sections);
        EXPECT_EQ(counts.total(), c.total);
    }
}

TEST_F(ModelExportFrameTest, SectionsCarryNamesFollowingCountsAndMatrices) {
    ObjectP* box = mesh("Box", meshOfParts({{0, 3}, {0, -1}, {0, 0}}));
    box->getTransform().setTranslate({5, 6, 7});
    ObjectP* loose = mesh("Loose", meshOfParts({{0, -1}}));
    PtrArray<Object*> list;
    list.append(box);
    list.append(loose);
    ModelExportFrame frame(kQualityRender, 0);
    std::vector<std::vector<ExportSection>> sections;
    std::vector<ExportSection> dxf;
    frame.walk(list, [&](ExportedMesh& m) {
        sections.push_back(m.sections());
        if (m.object == box) dxf = m.sections("-Sec %d");
        return 0;
    });
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0].size(), 2u);
    const ExportSection& first = sections[0][0];
    EXPECT_EQ(first.name, "Box-Section 1");
    EXPECT_EQ(first.part, 0);
    EXPECT_EQ(first.following, 1);
    EXPECT_EQ(sections[0][1].name, "Box-Section 4");
    EXPECT_EQ(sections[0][1].following, 0);
    EXPECT_EQ(dxf[1].name, "Box-Sec 4");
    EXPECT_EQ(first.world, box->getWorldMatrix());
    EXPECT_EQ(first.local, box->getTransform().getMatrix());
    EXPECT_EQ(first.world.at(3, 1), 6.0);
    EXPECT_TRUE(first.transform == box->getTransform());
    // An imported mesh is grey without material; so is the no-part section.
    EXPECT_EQ(first.colour, kExportGrey);
    EXPECT_EQ(first.material, nullptr);
    ASSERT_EQ(sections[1].size(), 1u);
    EXPECT_EQ(sections[1][0].name, kExportNoPartSectionName);
    EXPECT_EQ(sections[1][0].following, 0);
    EXPECT_EQ(sections[1][0].colour, kExportGrey);
}

TEST_F(ModelExportFrameTest, ExtrudedPartTakesItsFirstMaterialsColour) {
    auto* red = new MaterialX(&fixture.scene, "Red");
    const float rgba[4] = {1.0f, 0.25f, 0.0f, 1.0f};
    red->setColor(rgba);
    makeRectProfile(fixture.scene, "Rect", 10, 5);
    auto* logo = new ObjectX(&fixture.scene, "Logo");
    logo->setFace("Rect");
    logo->setStyle(ObjectXStyle::kDefaultStyleName);
    for (int part = 0; part < kExportPartCount; ++part)
        logo->setPartMaterial(part, "Red", Object::kFront);
    ObjectP* imported = mesh("Imported", meshOfParts({{0, 0}}));
    imported->setPartMaterial(0, "Red", Object::kFront);
    PtrArray<Object*> list;
    list.append(logo);
    list.append(imported);
    ModelExportFrame frame(kQualityRender, 0);
    std::vector<ExportSection> logoSections, importedSections;
    frame.walk(list, [&](ExportedMesh& m) {
        (m.object == logo ? logoSections : importedSections) = m.sections();
        return 0;
    });
    ASSERT_FALSE(logoSections.empty());
    for (const ExportSection& s : logoSections) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.colour, (std::array<float, 4>{1.0f, 0.25f, 0.0f, 1.0f}));
        EXPECT_EQ(s.material, red);
    }
    ASSERT_EQ(importedSections.size(), 1u);
    EXPECT_EQ(importedSections[0].colour, kExportGrey);
    EXPECT_EQ(importedSections[0].material, nullptr);
}

TEST_F(ModelExportFrameTest, AnimatedCycleIsWrittenPerFrameAndTheFrameComesBack) {
    auto* cycle = new ProfileM(&fixture.scene, "Cycle");
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Step " + std::to_string(i);
        cycle->addProfile(makeRectProfile(fixture.scene, name.c_str(), 10.0 * (i + 1), 5));
    }
    setAnimatedProfileFrameCount(3);
    setAnimatedProfileFrame(&fixture.scene, 1);
    auto* logo = new ObjectX(&fixture.scene, "Logo");
    logo->setFace("Cycle");
    logo->setStyle(ObjectXStyle::kDefaultStyleName);
    PtrArray<Object*> list;
    list.append(logo);
    list.append(mesh("Imported", meshOfParts({{0, 0}})));

    ModelExportFrame frame(kQualityRender, 0);
    const std::vector<Visit> visits = walk(frame, list);
    ASSERT_EQ(visits.size(), 4u);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(visits[size_t(f)].object, "Logo");
        EXPECT_EQ(visits[size_t(f)].frame, f);
        // Each frame's geometry is that of the profile the cycle selects for it.
        EXPECT_NEAR(visits[size_t(f)].width, 10.0 * (f + 1), 0.5);
    }
    EXPECT_EQ(visits[3].object, "Imported");
    EXPECT_EQ(visits[3].frame, -1);
    EXPECT_EQ(getAnimatedProfileFrame(), 1);

    // Names carry the frame; a walk that stops early still puts the frame back.
    std::vector<std::string> names;
    const int stopped = frame.walk(list, [&names](ExportedMesh& m) {
        names.push_back(m.sections().front().name);
        return m.frame == 1 ? 7 : 0;
    });
    EXPECT_EQ(stopped, 7);
    EXPECT_EQ(names, (std::vector<std::string>{"Logo-Frm1-Section 1", "Logo-Frm2-Section 1"}));
    EXPECT_EQ(getAnimatedProfileFrame(), 1);
}

TEST_F(ModelExportFrameTest, QualityChoosesTheGeometryAndCuttingMakesACopy) {
    ObjectP* sphere = ObjectP::createSphereObject(&fixture.scene, "Ball", 10);
    sphere->setSmoothnessPreview(2);
    sphere->setSmoothnessRender(12);
    ObjectP* quads = mesh("Quads", meshOfParts({{0, 0}, {0, 1}}, 4));
    PtrArray<Object*> list;
    list.append(sphere);
    for (int quality : {kQualityPreview, kQualityRender}) {
        SCOPED_TRACE(quality);
        ModelExportFrame frame(quality, 0);
        const std::vector<Visit> visits = walk(frame, list);
        ASSERT_EQ(visits.size(), 1u);
        EXPECT_EQ(visits[0].vertices,
                  sphere->getDynamicGeometry(quality, nullptr)->getVertexCount());
    }
    ModelExportFrame preview(kQualityPreview, 0), render(kQualityRender, 0);
    EXPECT_LT(walk(preview, list)[0].vertices, walk(render, list)[0].vertices);

    list.removeAll();
    list.append(quads);
    ModelExportFrame cutting(kQualityRender, 3);
    int triangles = 0;
    cutting.walk(list, [&triangles](ExportedMesh& m) {
        for (const PackedElement& e : m.mesh->elements)
            triangles += e.count == 3 ? 1 : 0;
        EXPECT_EQ(m.parts.sectionParts(), (std::vector<int>{0, 1}));
        return 0;
    });
    EXPECT_EQ(triangles, 4);
    EXPECT_EQ(quads->getDynamicGeometry(kQualityRender, nullptr)->getElement(0).count, 4);
}

TEST_F(ModelExportFrameTest, BusyCursorShowsOnceAndStepsEvery5000Polygons) {
    BusyCursorRecorder recorder;
    {
        ModelExportFrame frame(kQualityRender, 0);
        EXPECT_EQ(recorder.shown.size(), 1u);
        frame.countInspected(4999);
        EXPECT_EQ(recorder.shown.size(), 1u);
        frame.countInspected(1);
        frame.countInspected(10000);
        EXPECT_EQ(recorder.shown.size(), 4u);
    }
}

TEST(ModelFileFormatsTest, FormatsAreFoundByExtensionAndFeedTheDialogs) {
    struct Case {
        const char* path;
        const char* extension;  // null: no format
    };
    const Case cases[] = {{"/m/ship.obj", ".obj"},
                          {"SHIP.OBJ", ".obj"},
                          {"a.b/ship.Obj", ".obj"},
                          {"ship.obj.txt", nullptr},
                          {"/m.obj/ship", nullptr},
                          {"obj", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ModelFileFormat* format = findModelFileFormat(c.path);
        EXPECT_EQ(format ? format->extension : nullptr,
                  c.extension ? findModelFileFormat(c.extension)->extension : nullptr);
    }
    ASSERT_NE(findModelFileFormatByType(ObjectP::kFileObj), nullptr);
    EXPECT_EQ(findModelFileFormatByType(ObjectP::kFileObj)->importer, &importOBJFile);
    EXPECT_EQ(findModelFileFormatByType(ObjectP::kFileUnknown), nullptr);
    // Every format listed is served; the import list leads with all of them together.
    const std::vector<ModelFileFilter> reading = modelFileFilters(false);
    ASSERT_EQ(reading.size(), modelFileFormats().size() + 1);
    std::string all;
    for (const ModelFileFormat& format : modelFileFormats())
        all += (all.empty() ? "*" : ";*") + std::string(format.extension);
    EXPECT_EQ(reading[0], (ModelFileFilter{"All formats", all}));
    EXPECT_NE(all.find("*.obj"), std::string::npos);
    EXPECT_EQ(reading[1], (ModelFileFilter{"Maya/Wavefront Models (*.obj)", "*.obj"}));
    EXPECT_EQ(modelFileFilters(true).size(), modelFileFormats().size());
}

TEST_F(ModelExportFrameTest, ModelFilesGoThroughTheFormatOfTheirName) {
    TestFolders folders;
    PtrArray<Object*> list;
    list.append(mesh("Box", meshOfParts({{0, 0}})));
    DiagnosticsRecorder said;
    EXPECT_EQ(exportModelFile(folders.path("box.xyz").c_str(), list, ModelExportOptions{}), -1);
    EXPECT_FALSE(TestFolders::exists(folders.path("box.xyz")));
    const std::string path = folders.path("box.OBJ");
    ASSERT_EQ(exportModelFile(path.c_str(), list, ModelExportOptions{}), 0);
    EXPECT_NE(TestFolders::readFile(path).find("g Box-Section_1\r\n"), std::string::npos);
    PtrArray<Object*> created;
    ASSERT_EQ(importModelFile(path.c_str(), fixture.scene.getRoot(), created), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_STREQ(created[0]->getName(), "Box-Section_1");
    EXPECT_EQ(importModelFile(folders.path("box.xyz").c_str(), fixture.scene.getRoot(), created),
              -1);
    EXPECT_EQ(said.text().find("No model writer for '"), 0u);
}

}  // namespace model_export_frame_test
