#pragma once
// What the OBJ tests share: a scene that imported-mesh objects can live in, a private folder for
// the files, and readable descriptions of meshes to compare.

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/diagnostics.h"
#include "core/scene_x.h"
#include "geometry/obj_db.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "tests/support/fake_materials.h"
#include "tests/support/test_folders.h"

namespace obj_files_fixture {

// A target that only counts, so that only the reader's own memory shows.
class CountingMesh : public GeometryInterface {
  public:
    int addVertex(const Vector3&) override { return vertices++; }
    int addNormal(const Vector3&) override { return normals++; }
    int addTexCoord(const Vector3&) override { return texCoords++; }
    int addFace(int, int, int count, const int* v, int, const int*, int, const int*, int) override {
        corners += count;
        lastIndex = count > 0 ? v[count - 1] : -1;
        return faces++;
    }
    int getVertexCount() const override { return vertices; }
    int getTexCoordCount() const override { return texCoords; }
    int getNormalCount() const override { return normals; }
    int getFaceCount() const override { return faces; }
    Vector3 getVertex(int) const override { return {}; }
    Vector3 getNormal(int) const override { return {}; }
    Vector3 getTexCoord(int) const override { return {}; }
    int getFace(int, int&, int&, IntArray&, IntArray&, IntArray&, int&) const override {
        return -1;
    }
    int vertices = 0, normals = 0, texCoords = 0, faces = 0, lastIndex = -1;
    long long corners = 0;
};

// The elements of a mesh as text, one line each: the kind's keyword and per corner
// "v[/t][/n]" with "v//n" when there is a normal but no texture coordinate.
inline std::string describeElements(const GeometryInterface& mesh) {
    std::ostringstream out;
    IntArray v, t, n;
    int kind = 0, part = 0, extra = 0;
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getFace(i, kind, part, v, t, n, extra);
        out << (kind == 0 ? "f" : kind == 1 ? "l" : "p");
        for (int c = 0; c < v.count(); ++c) {
            out << ' ' << v[c];
            if (t.count() == v.count()) out << '/' << t[c];
            if (n.count() == v.count()) out << (t.count() == v.count() ? "/" : "//") << n[c];
        }
        out << '\n';
    }
    return out.str();
}

inline std::string describeVector(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g %g %g)", v[0], v[1], v[2]);
    return text;
}

// Every corner of every element by value: position, texture coordinate and normal, rounded to
// what a file of six decimals keeps, so meshes numbered differently compare equal.
inline std::string describeCornerValues(const GeometryInterface& mesh) {
    std::ostringstream out;
    IntArray v, t, n;
    int kind = 0, part = 0, extra = 0;
    auto rounded = [](const Vector3& a) {
        char text[96];
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f", a[0] + 0.0, a[1] + 0.0, a[2] + 0.0);
        return std::string(text);
    };
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getFace(i, kind, part, v, t, n, extra);
        out << kind << ':';
        for (int c = 0; c < v.count(); ++c) {
            out << " [" << rounded(mesh.getVertex(v[c]));
            if (t.count() == v.count()) out << " | " << rounded(mesh.getTexCoord(t[c]));
            if (n.count() == v.count()) out << " | " << rounded(mesh.getNormal(n[c]));
            out << ']';
        }
        out << '\n';
    }
    return out.str();
}

class ObjScene {
  public:
    ObjScene() {
        registerObjectPClass();
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
    }

    // Writes the text into the test's folder; the file's path.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folders.path(name);
        TestFolders::writeFile(path, text);
        return path;
    }

    ObjectP* object(const char* name) {
        return ObjectP::fromMember(scene.findMember(kMemberTypeObject, name));
    }

    TestFolders folders;
    ScopedFakeMaterials materials;
    SceneX scene;
};

}  // namespace obj_files_fixture
