// Export and import again, per format and fixture scene: the objects come back one per section
// with the world positions of every corner (within what the format keeps), the same surface
// area, the faces the format keeps whole, and the colour of the materials it stores. Writers that
// cannot create or finish their file, or meet an object without polygons, fail and leave the
// destination as it was.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "io/c4d_export.h"
#include "io/c4d_import.h"
#include "io/dxf_colors.h"
#include "io/dxf_export.h"
#include "io/dxf_import.h"
#include "io/fact_export.h"
#include "io/fact_import.h"
#include "io/model_export_frame.h"
#include "io/model_file_formats.h"
#include "tests/io/model_scenes_fixture.h"
#include "core/diagnostics.h"

namespace model_round_trip_test {

using namespace model_scenes_fixture;

struct Format {
    const char* extension;
    int (*write)(const char* path, PtrArray<Object*> objects);
    int (*read)(const char* path, DAGNode* parent, PtrArray<Object*>& created);
    double tolerance;      // of a world position
    bool quadsStayWhole;   // a quadrangle comes back as one face
};

int writeC4D(const char* path, PtrArray<Object*> objects) {
    return exportC4DFile(path, std::move(objects), 40.0, kQualityRender);
}
int writeDXF(const char* path, PtrArray<Object*> objects) {
    return exportDXFFile(path, std::move(objects), true, kQualityRender, "\r\n");
}

int writeFact(const char* path, PtrArray<Object*> objects) {
    return writeFactFile(path, std::move(objects), kQualityRender);
}

const Format kFormats[] = {
    {".fac", &writeFact, &importFactFile, 1e-4, true},
    {".c4d", &writeC4D, &importC4DFile, 1e-4, true},
    {".dxf", &writeDXF, &importDXFFile, 4e-5, true},
};

class ModelRoundTripTest : public ModelScenes {};

TEST_F(ModelRoundTripTest, EveryFormatGivesBackEveryScene) {
    for (const Format& format : kFormats) {
        for (const FixtureScene& scene : kScenes) {
            SCOPED_TRACE(std::string(format.extension) + " " + scene.name);
            ExtrudedScene from, to;
            PtrArray<Object*> objects = scene.make(from);
            MeshSummary before;
            int sections = 0;
            ModelExportFrame frame(kQualityRender, 4);
            frame.walk(objects, [&](ExportedMesh& m) {
                sections += int(m.parts.sectionParts().size());
                return 0;
            });
            ASSERT_GT(sections, 0);
            for (Object* object : objects)
                summarize(*object, before);
            ASSERT_GT(before.faces, 0);

            const std::string path = folders.path(std::string(scene.name) + format.extension);
            ASSERT_EQ(format.write(path.c_str(), objects), 0);
            PtrArray<Object*> created;
            ASSERT_EQ(format.read(path.c_str(), to.scene.getRoot(), created), 0);
            ASSERT_EQ(created.count(), sections);
            MeshSummary after;
            for (Object* object : created)
                summarize(*object, after);

            EXPECT_NEAR(after.area, before.area, 1e-4 * before.area);
            EXPECT_TRUE(coveredBy(before.positions, after.positions, format.tolerance));
            EXPECT_TRUE(coveredBy(after.positions, before.positions, format.tolerance));
            if (format.quadsStayWhole && std::string(scene.name) != "extruded") {
                EXPECT_EQ(after.faces, before.faces);
            }
            if (std::string(scene.name) == "extruded") {
                const std::array<float, 4> red{1, 0, 0, 1};
                for (Object* object : created)
                    EXPECT_EQ(partColour(*object), red) << object->getName();
            }
        }
    }
}

TEST_F(ModelRoundTripTest, TheFormatTableServesEachFormatByItsExtension) {
    struct Case {
        const char* name;
        int fileTypeCode;
    };
    const Case cases[] = {{"scene.FAC", ObjectP::kFileFact},
                          {"scene.c4d", ObjectP::kFileC4D},
                          {"scene.Dxf", ObjectP::kFileDxf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrudedScene from, to;
        const std::string path = folders.path(c.name);
        ASSERT_EQ(exportModelFile(path.c_str(), cubeScene(from), ModelExportOptions{}), 0);
        PtrArray<Object*> created;
        ASSERT_EQ(importModelFile(path.c_str(), to.scene.getRoot(), created), 0);
        ASSERT_EQ(created.count(), 1);
        EXPECT_EQ(static_cast<ObjectP*>(created[0])->getFileTypeCode(), c.fileTypeCode);
        EXPECT_EQ(findModelFileFormat(c.name)->fileTypeCode, c.fileTypeCode);
    }
}

// The files in the folder other than the destinations (a temporary file left behind).
int otherFiles(const std::string& folder) {
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries += entry.path().stem() == "kept" ? 0 : entry.is_regular_file() ? 1 : 0;
    return entries;
}

TEST_F(ModelRoundTripTest, FailedWritesLeaveTheDestinationAsItWas) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.extension);
        ExtrudedScene from;
        const std::string missing = folders.path(std::string("no/such/out") + format.extension);
        {
            DiagnosticsRecorder said;
            EXPECT_EQ(format.write(missing.c_str(), latheScene(from)), -1);
            EXPECT_EQ(said.text(), "Cannot open '" + missing + "'.\n");
        }
        const std::string name = std::string("kept") + format.extension;
        const std::string path = folders.path(name);
        TestFolders::writeFile(path, "what was there");
        // A file size limit stands for a full disk: writes past it fail.
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 4096;
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        PtrArray<Object*> big;
        big.append(new ObjectP(&from.scene, "Big", latheMesh(200, 40)));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        DiagnosticsRecorder said;
        const int result = format.write(path.c_str(), big);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        EXPECT_EQ(result, -1);
        EXPECT_NE(said.text().find("Cannot write '" + path + "'."), std::string::npos);
        EXPECT_EQ(TestFolders::readFile(path), "what was there");
        EXPECT_EQ(otherFiles(folders.root()), 0);

        // An object whose faces are all lines has no section to write.
        PackedObjDB lines = fanMesh(3);
        for (PackedElement& e : lines.elements)
            e.kind = kElementPolyline;
        PtrArray<Object*> noPolygons;
        noPolygons.append(new ObjectP(&from.scene, "Lines", lines));
        EXPECT_EQ(format.write(path.c_str(), noPolygons), -1);
        EXPECT_EQ(TestFolders::readFile(path), "what was there");
        EXPECT_EQ(otherFiles(folders.root()), 0);
    }
}

}  // namespace model_round_trip_test
