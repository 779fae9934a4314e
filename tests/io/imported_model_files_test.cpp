// Model files read, written and read again: the object made of a mesh's second or later material
// shows that material on the part its faces are in, and an export of it keeps it; what the
// program writes reads back to the same faces; and names stay as they are through any number of
// exports and imports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/model_file_formats.h"
#include "materials/material_stack.h"
#include "objects/primitives/object_p.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_scenes_fixture.h"
#include "tests/io/obj_files_fixture.h"
#include "tests/test_folders.h"

namespace imported_model_files_test {

using namespace imported_members_fixture;
using obj_files_fixture::ObjScene;

std::string modelFixture(const std::string& name) {
    return testDataFolder() + "/models/" + name;
}

std::string materialOf(Object& object) {
    const MaterialStack* stack = object.getMaterialStack(0, Object::kFront);
    const SceneMember* material = stack ? stack->getFirstMaterial() : nullptr;
    return material ? material->getName() : "";
}

PtrArray<Object*> importInto(ObjScene& s, const std::string& path) {
    PtrArray<Object*> created;
    EXPECT_EQ(importModelFile(path.c_str(), s.scene.getRoot(), created), 0) << path;
    return created;
}

int faceCount(const PtrArray<Object*>& objects) {
    int faces = 0;
    for (Object* object : objects)
        faces += faceCountOf(*object);
    return faces;
}

TEST(ImportedModelMaterials, EachMaterialsObjectShowsItOnThePartOfItsFaces) {
    struct Case {
        const char* file;
        std::vector<std::string> materials;  // of the objects, in order
    };
    const Case cases[] = {{"second_material.3ds", {"A", "B"}},
                          {"second_surface.lwo", {"Red", "Blue"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ObjScene s;
        const PtrArray<Object*> created = importInto(s, modelFixture(c.file));
        ASSERT_EQ(size_t(created.count()), c.materials.size());
        for (int i = 0; i < created.count(); ++i) {
            EXPECT_EQ(facePartsOf(*created[i]), std::set<int>{0});
            EXPECT_EQ(materialOf(*created[i]), c.materials[size_t(i)]);
        }
    }
}

TEST(ImportedModelMaterials, AnExportKeepsTheSurfaceOfEveryObject) {
    ObjScene s;
    const PtrArray<Object*> created = importInto(s, modelFixture("second_surface.lwo"));
    const std::string written = s.folders.path("written.lwo");
    ASSERT_EQ(exportModelFile(written.c_str(), created, ModelExportOptions{}), 0);
    ObjScene again;
    const PtrArray<Object*> back = importInto(again, written);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(materialOf(*back[0]), "Red");
    EXPECT_EQ(materialOf(*back[1]), "Blue");
}

TEST(ImportedModelRoundTrip, WhatTheProgramWritesReadsBackToTheSameFaces) {
    // A face that names a point twice is cut at the repeat: a face of two triangles joined at a
    // point is those triangles, and one that walks out and back (a, b, a, c) encloses nothing and
    // is left out, so this file makes no object.
    ObjScene bow;
    EXPECT_EQ(importInto(bow, modelFixture("older_form_one_face.lwo")).count(), 0);
    for (const char* file :
         {"older_form_two_faces.lwo", "second_surface.lwo", "second_material.3ds"}) {
        SCOPED_TRACE(file);
        ObjScene s;
        const std::string path = modelFixture(file);
        const PtrArray<Object*> created = importInto(s, path);
        ASSERT_GT(faceCount(created), 0);
        const std::string written = s.folders.path("written" + path.substr(path.rfind('.')));
        ASSERT_EQ(exportModelFile(written.c_str(), created, ModelExportOptions{}), 0);
        ObjScene again;
        EXPECT_EQ(faceCount(importInto(again, written)), faceCount(created));
    }
}

TEST(ImportedModelNames, StayAsTheyAreThroughExportsAndImports) {
    for (const ModelFileFormat& format : modelFileFormats()) {
        SCOPED_TRACE(format.extension);
        // Each file is read into a scene of its own, so that no name is made unique.
        std::vector<std::unique_ptr<ObjScene>> scenes;
        scenes.push_back(std::make_unique<ObjScene>());
        PtrArray<Object*> objects;
        objects.append(new ObjectP(&scenes[0]->scene, "Box", model_scenes_fixture::fanMesh(2)));
        std::vector<std::string> names;
        for (int cycle = 0; cycle < 3; ++cycle) {
            const std::string path =
                scenes.back()->folders.path("cycle" + std::string(format.extension));
            ASSERT_EQ(exportModelFile(path.c_str(), objects, ModelExportOptions{}), 0);
            scenes.push_back(std::make_unique<ObjScene>());
            objects = importInto(*scenes.back(), path);
            ASSERT_EQ(objects.count(), 1);
            names.push_back(objects[0]->getName());
        }
        EXPECT_EQ(names[1], names[0]);
        EXPECT_EQ(names[2], names[0]);
    }
}

}  // namespace imported_model_files_test
