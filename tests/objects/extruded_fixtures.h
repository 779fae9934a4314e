#pragma once
// Scenes of extruded objects in tests: a scene with "defaultMtl", the default style, outline
// profiles of known shape, and stand-in geometry builders that count their calls and make a
// simple mesh (until the face, cap and side-wall builders exist): one face polygon record per
// flattened contour, a square cap, and a box spanning the face's contours' box in x and y and
// the style's depth in z, one quad per side.

#include <map>
#include <string>

#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion/object_x_style_ports.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "profiles/standard_shapes.h"
#include "tests/profiles/profile_test_util.h"
#include "tests/support/fake_materials.h"

// A box mesh from lo to hi, one quad per side, each side of part `part`.
inline PackedObjDB boxMesh(const Vector3& lo, const Vector3& hi, int part = 0) {
    PackedObjDB mesh;
    const double x[2] = {lo[0], hi[0]}, y[2] = {lo[1], hi[1]}, z[2] = {lo[2], hi[2]};
    auto corner = [&](int i, int j, int k) { return Vector3{x[i], y[j], z[k]}; };
    // Each side: four corners counter-clockwise seen from outside, with the outward normal.
    const int sides[6][4][3] = {
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // +z
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // -z
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // +x
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // -x
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // +y
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // -y
    };
    const float normals[6][3] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                 {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    for (int s = 0; s < 6; ++s) {
        int idx[4];
        for (int c = 0; c < 4; ++c) {
            const Vector3 p = corner(sides[s][c][0], sides[s][c][1], sides[s][c][2]);
            idx[c] = mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), 0.0f, 0.0f,
                                          normals[s][0], normals[s][1], normals[s][2]);
        }
        mesh.addElement(4, idx, part, 0, -1);
    }
    mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
    return mesh;
}

class CountingBuilders : public ObjectXGeometryBuilders {
  public:
    bool buildFace(ObjectX&, const ObjectX::FaceSettings&, const ProfileGeometry& flattened,
                   PolyShape2Array& out) override {
        ++faces;
        lastFaceBox = flattened.getContoursBounds();
        for (int i = 0; i < flattened.getContourCount(); ++i)
            out.append(PolyShape2());
        return out.count() > 0;
    }
    bool buildCaps(ObjectX&, const ObjectX::FrontBackGeometrySettings& s,
                   const PolyShape2Array& face, PackedObjDB& out) override {
        ++caps;
        if (s.capParts == 0 || face.count() == 0) return true;
        out = boxMesh({0, 0, 0}, {1, 1, 0});
        return true;
    }
    bool buildGeometry(ObjectX&, const ObjectX::GeometrySettings& s,
                       const ObjectXGeometryInputs& in, PackedObjDB& out) override {
        ++geometries;
        lastPerimeterContours = in.perimeter ? in.perimeter->getContourCount() : -1;
        const Bounds2D& b = lastFaceBox;
        out = boxMesh({b.minX, b.minY, 0.0}, {b.maxX, b.maxY, s.depth});
        return true;
    }

    int faces = 0;
    int caps = 0;
    int geometries = 0;
    int lastPerimeterContours = -1;
    Bounds2D lastFaceBox;
};

// Installs the builders for its lifetime.
class ScopedBuilders {
  public:
    ScopedBuilders() : installed_(builders) {}
    ScopedBuilders(const ScopedBuilders&) = delete;
    ScopedBuilders& operator=(const ScopedBuilders&) = delete;
    CountingBuilders builders;

  private:
    ScopedService<ObjectXGeometryBuilders> installed_;
};

// A stored profile holding a closed rectangle (or any outline given).
inline ProfileI* makeRectProfile(Scene& scene, const char* name, double w, double h) {
    auto* p = new ProfileI(&scene, name);
    p->getProfilePort()->setOutline(outlineOf({polyline({{0, 0}, {w, 0}, {w, h}, {0, h}}, true)}));
    return p;
}

// An open bevel path from the bottom to the top (two segments).
inline ProfileI* makeBevelProfile(Scene& scene, const char* name, double size) {
    auto* p = new ProfileI(&scene, name);
    p->getProfilePort()->setOutline(
        outlineOf({polyline({{0, 0}, {size, size * 0.5}, {size, size}})}));
    return p;
}

// A scene with the defaults every extruded object relies on.
class ExtrudedScene {
  public:
    ExtrudedScene() {
        registerProfileClasses();
        registerObjectXClasses();
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        defaultStyle = new ObjectXStyle(&scene, ObjectXStyle::kDefaultStyleName);
    }

    ScopedFakeMaterials materials;
    SceneX scene;
    ObjectXStyle* defaultStyle = nullptr;
};

// Every port of the object at a quality, with its computation count.
struct PortCounts {
    int face = 0, caps = 0, geometry = 0;
    bool operator==(const PortCounts&) const = default;
};

inline PortCounts portCounts(ObjectX& o, int quality) {
    return {o.getFacePort(quality)->getComputeCount(),
            o.getFrontBackPort(quality)->getComputeCount(),
            o.getGeometryPort(quality)->getComputeCount()};
}

inline std::ostream& operator<<(std::ostream& os, const PortCounts& c) {
    return os << "{face " << c.face << ", caps " << c.caps << ", geometry " << c.geometry << "}";
}
