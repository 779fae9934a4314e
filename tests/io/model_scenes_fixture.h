#pragma once
// Scenes the model writers and readers are tried on: an imported cube placed off the origin, an
// extruded outline with a coloured material, a lathe (a revolved profile with texture
// coordinates and smooth normals) and a group of meshes placed by a parent node; and what a
// round trip compares: every object's corners in world space, its faces' area and the colour of
// its part 0 material.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/primitives/object_p.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/test_folders.h"

namespace model_scenes_fixture {

// A profile of `rings` points revolved in `segments` steps about the y axis: quads with smooth
// normals and (u, v) running around and along.
inline PackedObjDB latheMesh(int segments, int rings) {
    PackedObjDB mesh;
    std::vector<int> index(size_t((segments + 1) * rings));
    for (int s = 0; s <= segments; ++s) {
        const double a = 2 * M_PI * s / segments;
        for (int r = 0; r < rings; ++r) {
            const double radius = 1.0 + 0.5 * std::sin(double(r)), y = r * 0.75;
            const float nx = float(std::cos(a)), nz = float(std::sin(a));
            index[size_t(s * rings + r)] = mesh.addPackedVertex(
                float(radius * std::cos(a)), float(y), float(radius * std::sin(a)),
                float(s) / float(segments), float(r) / float(rings - 1), nx, 0, nz);
        }
    }
    for (int s = 0; s < segments; ++s) {
        for (int r = 0; r + 1 < rings; ++r) {
            const int q[4] = {index[size_t(s * rings + r)], index[size_t(s * rings + r + 1)],
                              index[size_t((s + 1) * rings + r + 1)],
                              index[size_t((s + 1) * rings + r)]};
            mesh.addElement(4, q, 0, 0, -1);
        }
    }
    mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
    return mesh;
}

// A mesh of triangles only (a fan of n around a centre), for the writers' triangle paths.
inline PackedObjDB fanMesh(int n) {
    PackedObjDB mesh;
    const int centre = mesh.addPackedVertex(0, 0, 0, 0.5f, 0.5f, 0, 0, 1);
    std::vector<int> rim;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        rim.push_back(mesh.addPackedVertex(float(std::cos(a)), float(std::sin(a)), 0,
                                           float(0.5 + 0.5 * std::cos(a)),
                                           float(0.5 + 0.5 * std::sin(a)), 0, 0, 1));
    }
    for (int i = 0; i < n; ++i) {
        const int t[3] = {centre, rim[size_t(i)], rim[size_t((i + 1) % n)]};
        mesh.addElement(3, t, 0, 0, -1);
    }
    mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
    return mesh;
}

// The objects of one scene to export, in order.
struct FixtureScene {
    const char* name;
    PtrArray<Object*> (*make)(ExtrudedScene& fixture);
};

inline void place(Object& object, const Vector3& translate, const Vector3& rotate,
                  const Vector3& scale) {
    Transform& t = object.getTransform();
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
}

inline PtrArray<Object*> cubeScene(ExtrudedScene& fixture) {
    auto* cube = new ObjectP(&fixture.scene, "Cube", boxMesh({-1, -1, -1}, {1, 1, 1}));
    place(*cube, {2, 3, -4}, {10, 20, 30}, {1, 2, 1});
    PtrArray<Object*> list;
    list.append(cube);
    return list;
}

inline PtrArray<Object*> extrudedScene(ExtrudedScene& fixture) {
    auto* red = new MaterialX(&fixture.scene, "Title Red");
    const float rgba[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    red->setColor(rgba);
    red->setSpecular(50, 0.25);
    makeRectProfile(fixture.scene, "Letter", 10, 5);
    auto* title = new ObjectX(&fixture.scene, "Title");
    title->setFace("Letter");
    title->setStyle(ObjectXStyle::kDefaultStyleName);
    for (int part = 0; part < 6; ++part)
        title->setPartMaterial(part, "Title Red", Object::kFront);
    place(*title, {1, -2, 0.5}, {0, 30, 0}, {1, 1, 1});
    PtrArray<Object*> list;
    list.append(title);
    return list;
}

inline PtrArray<Object*> latheScene(ExtrudedScene& fixture) {
    auto* lathe = new ObjectP(&fixture.scene, "Vase", latheMesh(24, 6));
    place(*lathe, {0, 1, 0}, {0, 0, 15}, {0.5, 0.5, 0.5});
    PtrArray<Object*> list;
    list.append(lathe);
    return list;
}

inline PtrArray<Object*> groupScene(ExtrudedScene& fixture) {
    auto* group = new ObjectP(&fixture.scene, "Group");
    place(*group, {5, 0, 0}, {0, 90, 0}, {2, 2, 2});
    auto* left = new ObjectP(&fixture.scene, "Left", boxMesh({0, 0, 0}, {1, 1, 1}));
    auto* right = new ObjectP(&fixture.scene, "Right", fanMesh(7));
    left->setParentByName("Group");
    right->setParentByName("Group");
    place(*left, {-1, 0, 0}, {0, 0, 0}, {1, 1, 1});
    place(*right, {1, 0.5, 0}, {45, 0, 0}, {1, 1, 1});
    PtrArray<Object*> list;
    list.append(left);
    list.append(right);
    return list;
}

inline const FixtureScene kScenes[] = {{"cube", &cubeScene},
                                       {"extruded", &extrudedScene},
                                       {"lathe", &latheScene},
                                       {"group", &groupScene}};

// What a round trip keeps of one object.
struct MeshSummary {
    std::vector<Vector3> positions;  // world positions of the corners
    double area = 0;                 // of every face, in world space
    int faces = 0;
};

inline Vector3 difference(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Adds the object's faces to the summary.
inline void summarize(Object& object, MeshSummary& summary) {
    PackedObjDB* mesh = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!mesh) return;
    const Matrix4 world = object.getWorldMatrix();
    IntArray corners;
    int kind = 0, part = 0;
    for (int e = 0; e < mesh->getFaceCount(); ++e) {
        corners.clear();
        mesh->getElementCorners(e, kind, part, corners);
        if (kind != kElementFace) continue;
        ++summary.faces;
        std::vector<Vector3> points;
        for (int c : corners) {
            const Vector3 p = transformPoint(world, mesh->getVertex(c));
            points.push_back(p);
            summary.positions.push_back(p);
        }
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const Vector3 n = crossVector3(difference(points[i], points[0]),
                                           difference(points[i + 1], points[0]));
            summary.area += 0.5 * std::sqrt(dotVector3(n, n));
        }
    }
}

// True when every position of a lies within the tolerance of some position of b.
inline bool coveredBy(const std::vector<Vector3>& a, const std::vector<Vector3>& b,
                      double tolerance) {
    for (const Vector3& p : a) {
        const bool found = std::any_of(b.begin(), b.end(), [&](const Vector3& q) {
            return std::fabs(p[0] - q[0]) <= tolerance && std::fabs(p[1] - q[1]) <= tolerance &&
                   std::fabs(p[2] - q[2]) <= tolerance;
        });
        if (!found) return false;
    }
    return true;
}

// The colour of the object's part 0 front material, or all -1 without a MaterialX.
inline std::array<float, 4> partColour(Object& object) {
    const MaterialStack* stack = object.getMaterialStack(0, Object::kFront);
    auto* material = stack ? dynamic_cast<MaterialX*>(stack->getFirstMaterial()) : nullptr;
    std::array<float, 4> rgba{-1, -1, -1, -1};
    if (material) material->getColor(rgba.data());
    return rgba;
}

// The scene an export is read back into, with the builders extruded objects need.
class ModelScenes : public ::testing::Test {
  protected:
    ModelScenes() { registerObjectPClass(); }

    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed{builders};
    TestFolders folders;
};

}  // namespace model_scenes_fixture
