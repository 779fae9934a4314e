#pragma once
// A scene of the material styles that draw lines, let light through and cut holes, for the
// renderers' reference pictures: four cubes of one quad a side in a row before a wall, lit from
// the front left, drawn as a wireframe, as hidden lines with their fill colour, as glass, and
// faded; a matte cube cuts a hole through the glass one. Seen by the camera "cam" from 22 units
// up the z axis.

#include "core/matrix_ops.h"
#include "objects/cameras/light.h"
#include "render/render_service_bindings.h"
#include "tests/render/raster_fixtures.h"

namespace rendertest {

class MaterialStylesScene {
  public:
    MaterialStylesScene() {
        registerLightClass();
        material("Wire", 0.1f, 0.3f, 0.9f, MaterialX::kWireframe)->setLineWidth(2.0);
        MaterialX* hidden = material("Hidden", 0.9f, 0.2f, 0.1f, MaterialX::kHiddenLine);
        hidden->setLineWidth(2.0);
        hidden->setUseHiddenFillMaterial(true);
        hidden->setHiddenFillColor(ColorF{1.0f, 0.95f, 0.8f, 1.0f});
        material("Glass", 0.3f, 0.9f, 0.4f, MaterialX::kStandard)->setTransparency(0.6);
        material("Solid", 0.9f, 0.8f, 0.2f, MaterialX::kStandard);
        material("Hole", 0, 0, 0, MaterialX::kMatte);
        material("Back", 0.6f, 0.6f, 0.65f, MaterialX::kStandard);

        cube("WireCube", "Wire", -4.5, 0, 2);
        cube("HiddenCube", "Hidden", -1.5, 0, 2);
        cube("GlassCube", "Glass", 1.5, 0, 2);
        cube("HoleCube", "Hole", 1.5, 0.5, 0.8);
        cube("FadedCube", "Solid", 4.5, 0, 2)->setOpacity(0.5);
        raster.object("Wall", rastertest::MeshBuilder().rectangle(-8, -4, 8, 4, -3).build())
            ->setPartMaterial(0, "Back", Object::kFront);

        // The ambient light first, as in a document's rig.
        auto* fill = new LightX(&raster.scene, "Fill");
        fill->setType(ShadingLight::kAmbient);
        fill->setIntensity(0.25);
        auto* key = new LightX(&raster.scene, "Key");
        key->setType(ShadingLight::kDirectional);
        key->setMode(Camera::LOOKAT);
        key->setEye({-6, 8, 12});
        key->setTarget({0, 0, 0});

        raster.placeCamera({0, 0, 22});
    }

    SceneX& scene() { return raster.scene; }

  private:
    MaterialX* material(const char* name, float r, float g, float b, int style) {
        auto* m = new MaterialX(&raster.scene, name);
        const float rgba[4] = {r, g, b, 1};
        m->setColor(rgba);
        m->setStyle(style);
        return m;
    }
    ObjectP* cube(const char* name, const char* materialName, double x, double z, double size) {
        const double h = size / 2;
        ObjectP* o =
            raster.object(name, rastertest::MeshBuilder().box({-h, -h, -h}, {h, h, h}).build(),
                          multiplyMatrices(makeEulerRotationMatrix(25, 35, 0),
                                           makeTranslationMatrix(x, 0, z)));
        o->setPartMaterial(0, materialName, Object::kFront);
        return o;
    }

    rastertest::RasterScene raster;
    RenderObjectServices objects;
    RenderMaterialServices materials;
    ScopedService<ObjectServices> installedObjects{objects};
    ScopedService<MaterialServices> installedMaterials{materials};
};

}  // namespace rendertest
