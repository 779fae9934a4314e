#pragma once
// Small scenes for the software rasterizer's tests: a scene with the real material classes and a
// "defaultMtl", a camera at a known place, render parameters that name it, and objects made of
// meshes the test lays out (imported-mesh objects, which carry their own geometry and shade
// through the real element interpolation).

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "render/view_render_params.h"
#include "tests/support/material_x_services.h"

namespace rastertest {

// A mesh of polygons given by their corners, each corner its own packed vertex, with the
// polygon's normal; part 0.
class MeshBuilder {
  public:
    MeshBuilder& polygon(std::initializer_list<Vector3> corners, int part = 0) {
        std::vector<Vector3> p(corners);
        Vector3 n = {0, 0, 0};
        for (size_t i = 0; i < p.size(); ++i) {
            const Vector3& a = p[i];
            const Vector3& b = p[(i + 1) % p.size()];
            n[0] += (a[1] - b[1]) * (a[2] + b[2]);
            n[1] += (a[2] - b[2]) * (a[0] + b[0]);
            n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 0) n = {n[0] / len, n[1] / len, n[2] / len};
        std::vector<int> index;
        for (const Vector3& c : p)
            index.push_back(mesh_.addPackedVertex(float(c[0]), float(c[1]), float(c[2]), 0, 0,
                                                  float(n[0]), float(n[1]), float(n[2])));
        mesh_.addElement(int(index.size()), index.data(), part, part, -1);
        return *this;
    }
    // An axis-aligned rectangle in the plane z, facing +z.
    MeshBuilder& rectangle(double x0, double y0, double x1, double y1, double z, int part = 0) {
        return polygon({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, part);
    }
    // A box from lo to hi, one quad a side, each facing out.
    MeshBuilder& box(const Vector3& lo, const Vector3& hi, int part = 0) {
        const double x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
        polygon({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, part);
        polygon({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, part);
        polygon({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, part);
        polygon({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, part);
        polygon({{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, part);
        return polygon({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, part);
    }
    PackedObjDB build() {
        mesh_.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
        return mesh_;
    }

  private:
    PackedObjDB mesh_;
};

class RasterScene {
  public:
    RasterScene() {
        registerMaterialClasses();
        registerObjectPClass();
        defaultMaterial = new MaterialX(&scene, "defaultMtl");
        camera = new CameraX(&scene, "cam");
        camera->setMode(Camera::TRANSFORM);
        placeCamera({0, 0, 10});
        params.cameraName = "cam";
        params.outputWidth = 64;
        params.outputHeight = 48;
        params.antiAliasLevel = 1;
        params.finalQuality = 1;
    }

    // The camera at the point, looking down -z.
    void placeCamera(const Vector3& position) {
        camera->getTransform().setMatrix(
            makeTranslationMatrix(position[0], position[1], position[2]));
    }

    // An imported-mesh object of the mesh, at the world placement.
    ObjectP* object(const char* name, const PackedObjDB& mesh, const Matrix4& world = Matrix4()) {
        auto* o = new ObjectP(&scene, name, mesh);
        o->getTransform().setMatrix(world);
        return o;
    }

    // A material of flat colour that no light changes.
    MaterialX* flatMaterial(const char* name, float r, float g, float b, float a = 1.0f) {
        auto* m = new MaterialX(&scene, name);
        m->setStyle(MaterialX::kAbsolute);
        const float rgba[4] = {r, g, b, a};
        m->setColor(rgba);
        return m;
    }

    ScopedMaterialXServices materialX;
    SceneX scene;
    MaterialX* defaultMaterial = nullptr;
    CameraX* camera = nullptr;
    ViewRenderParams params;
};

}  // namespace rastertest
