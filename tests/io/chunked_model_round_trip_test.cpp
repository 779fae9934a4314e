// Export and import again, through the table of model formats, for a table of scenes in the
// 3DS and LWO formats: the faces come back at the same world positions (to a float's precision),
// with their texture coordinates, their materials' colours and each object's pivot at the centre
// of its box. Neither format keeps a hierarchy: a group's members come back as objects of their
// own at the places the group put them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "io/model_export_frame.h"
#include "io/model_file_formats.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/primitives/object_p.h"
#include "tests/io/model_bytes_fixture.h"
#include "tests/objects/extruded_fixtures.h"

namespace chunked_model_round_trip_test {

using obj_files_fixture::ObjScene;

MaterialX* colouredMaterial(Scene& scene, const char* name, float r, float g, float b) {
    auto* material = new MaterialX(&scene, name);
    const float rgba[4] = {r, g, b, 1.0f};
    material->setColor(rgba);
    return material;
}

// A surface of revolution about the y axis: `rings` bands of `segments` quads, with texture
// coordinates around and along.
PackedObjDB latheMesh(int segments, int rings) {
    PackedObjDB mesh;
    const double radius[5] = {1.0, 2.0, 2.5, 1.5, 0.5};
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const double a = 2 * M_PI * s / segments;
            mesh.addPackedVertex(float(radius[r % 5] * std::cos(a)), float(r),
                                 float(radius[r % 5] * std::sin(a)), float(s) / float(segments),
                                 float(r) / float(rings), 0, 1, 0);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int next = (s + 1) % segments;
            const int quad[4] = {r * segments + s, (r + 1) * segments + s,
                                 (r + 1) * segments + next, r * segments + next};
            mesh.addElement(4, quad, r % 2, 0, -1);
        }
    }
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

// The box mesh with texture coordinates from its x and y.
PackedObjDB mappedBox(const Vector3& lo, const Vector3& hi, int part) {
    PackedObjDB mesh = boxMesh(lo, hi, part);
    for (PackedVertex& v : mesh.vertices) {
        v.u = float(v.x - lo[0] == 0 ? 0.0 : 1.0);
        v.v = float(v.y - lo[1] == 0 ? 0.25 : 0.75);
    }
    return mesh;
}

class RoundTripScene {
  public:
    RoundTripScene() { colouredMaterial(fixture.scene, "Red", 1.0f, 0.0f, 0.0f); }

    ObjectP* mesh(const char* name, const PackedObjDB& m, const char* material) {
        auto* object = new ObjectP(&fixture.scene, name, m);
        for (int part = 0; part < kExportPartCount; ++part)
            object->setPartMaterial(part, material, Object::kFront);
        exported.append(object);
        return object;
    }

    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed{builders};
    ExtrudedScene fixture;
    PtrArray<Object*> exported;
};

struct SceneCase {
    const char* what;
    std::function<void(RoundTripScene&)> build;
};

const SceneCase kScenes[] = {
    {"cube",
     [](RoundTripScene& s) {
         ObjectP* cube = s.mesh("Cube", mappedBox({-1, -1, -1}, {1, 1, 1}, 0), "Red");
         cube->getTransform().setTranslate({4, 0.5, -2});
     }},
    {"extruded title",
     [](RoundTripScene& s) {
         colouredMaterial(s.fixture.scene, "Gold", 1.0f, 0.75f, 0.0f);
         makeRectProfile(s.fixture.scene, "Title", 8, 2);
         auto* title = new ObjectX(&s.fixture.scene, "Title3D");
         title->setFace("Title");
         title->setStyle(ObjectXStyle::kDefaultStyleName);
         for (int part = 0; part < kExportPartCount; ++part)
             title->setPartMaterial(part, part == 0 ? "Gold" : "Red", Object::kFront);
         s.exported.append(title);
     }},
    {"lathe",
     [](RoundTripScene& s) {
         colouredMaterial(s.fixture.scene, "Blue", 0.0f, 0.25f, 1.0f);
         ObjectP* vase = s.mesh("Vase", latheMesh(8, 4), "Red");
         vase->setPartMaterial(1, "Blue", Object::kFront);
     }},
    {"group hierarchy with materials and texture coordinates",
     [](RoundTripScene& s) {
         colouredMaterial(s.fixture.scene, "Green", 0.0f, 1.0f, 0.0f);
         ObjectP* body = s.mesh("Body", mappedBox({0, 0, 0}, {2, 1, 1}, 0), "Red");
         body->getTransform().setTranslate({1, 2, 3});
         body->getTransform().setScale({2, 2, 2});
         ObjectP* arm = s.mesh("Arm", mappedBox({0, 0, 0}, {1, 0.5, 0.5}, 0), "Green");
         arm->setParentByName("Body");
         arm->getTransform().setTranslate({2, 0, 0});
     }},
};

struct FormatCase {
    const char* extension;
    bool triangles;  // the format keeps triangles only
    double colourTolerance;
};

const FormatCase kFormats[] = {{".3ds", true, 1.0 / 255}, {".lwo", false, 1e-6}};

std::set<std::string> colours(const PtrArray<Object*>& objects, bool allParts, double tolerance) {
    std::set<std::string> found;
    for (Object* object : objects) {
        for (int part = 0; part < (allParts ? kExportPartCount : 1); ++part) {
            MaterialStack* stack = object->getMaterialStack(part, Object::kFront);
            auto* m = stack ? dynamic_cast<MaterialX*>(stack->getFirstMaterial()) : nullptr;
            PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
            bool used = !allParts;
            for (int e = 0; mesh && e < mesh->elements.count() && !used; ++e)
                used = mesh->elements[e].part == part;
            if (!m || !used) continue;
            float rgba[4];
            m->getColor(rgba);
            char text[64];
            auto q = [tolerance](float c) { return std::round(c / (tolerance * 4)) * tolerance * 4; };
            std::snprintf(text, sizeof text, "%.3f %.3f %.3f", q(rgba[0]), q(rgba[1]), q(rgba[2]));
            found.insert(text);
        }
    }
    return found;
}

TEST(ChunkedModelRoundTripTest, ScenesComeBackFromEveryBinaryFormat) {
    for (const FormatCase& format : kFormats) {
        for (const SceneCase& scene : kScenes) {
            SCOPED_TRACE(std::string(format.extension) + " " + scene.what);
            RoundTripScene source;
            scene.build(source);
            ObjScene target;
            const std::string path = target.folders.path(std::string("scene") + format.extension);
            ASSERT_EQ(exportModelFile(path.c_str(), source.exported, ModelExportOptions{}), 0);
            PtrArray<Object*> created;
            ASSERT_EQ(importModelFile(path.c_str(), target.scene.getRoot(), created), 0);
            ASSERT_GT(created.count(), 0);

            const auto before = model_bytes_fixture::describeAll(
                source.exported, kQualityRender, 1e-3, true, format.triangles);
            const auto after = model_bytes_fixture::describeAll(created, kQualityRender, 1e-3,
                                                                true, format.triangles);
            EXPECT_EQ(after, before);
            EXPECT_EQ(colours(created, false, format.colourTolerance),
                      colours(source.exported, true, format.colourTolerance));
            for (Object* object : created) {
                Bounds3D box;
                object->getWorldBoundsAt(box, kQualityRender);
                const Vector3 pivot =
                    transformPoint(object->getWorldMatrix(), object->getTransform().getOrigin());
                EXPECT_NEAR(pivot[0], (box.minX + box.maxX) / 2, 1e-4) << object->getName();
                EXPECT_NEAR(pivot[1], (box.minY + box.maxY) / 2, 1e-4) << object->getName();
                EXPECT_NEAR(pivot[2], (box.minZ + box.maxZ) / 2, 1e-4) << object->getName();
            }
        }
    }
}

}  // namespace chunked_model_round_trip_test
