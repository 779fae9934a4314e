#pragma once
// The scene the renderers' tests and benchmarks render: text extruded from a real font (one
// extruded object per character, bevelled, standing on the floor), a sphere primitive beside it, a
// floor, a camera looking at them, a directional light and a point light, all with real
// materials. RenderTestScene::make returns null with a reason when the font is not installed, so
// that a test can skip with that message.
//
// The geometry builders, the classes and the renderer's services are installed for the scene's
// lifetime (RenderTestScene owns them); the scene is prepared by nothing: the tests run the
// sampling preparation themselves.
//
// Layout (scene units, y up): the characters are 72 units to the em, their baseline on the floor
// at y = 0 and their front caps facing +z from z = 0 to z = depth; the text starts at x = 0. The
// sphere (radius 20) hovers 10 units over the floor to the right of the text; the floor spans 2000
// units around the origin (8000 for a text wider than 1000). The camera looks from +z, slightly
// above, at the text and the sphere.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "core/services.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "render/render_service_bindings.h"
#include "text/font.h"
#include "tests/support/material_x_services.h"

namespace rendertest {

// The TrueType font the scenes are made of (fonts-dejavu-core).
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct SceneOptions {
    std::string text = "Ab3";
    double depth = 12.0;
    // The bevel profile's size (0: no bevel): 10 steps the walls out by a tenth of the depth.
    double bevel = 10.0;
    bool withSphere = true;
    bool withFloor = true;
    // The text's material reflects the scene (a glossy material: the pass then needs traced rays).
    bool reflectiveText = false;
    // Both lights cast shadows.
    bool shadows = true;
    // A dim ambient light comes before the sun and the bulb, as in a document's light rig, whose
    // first light the OpenGL surface program takes for the ambient one.
    bool ambientFirst = false;
};

class RenderTestScene {
  public:
    // The scene, or null with the reason in whyNot when the font is missing or unreadable.
    static std::unique_ptr<RenderTestScene> make(const SceneOptions& options, std::string& whyNot) {
        if (!std::filesystem::exists(kFontPath)) {
            whyNot = kFontPath;
            whyNot += " is not installed (fonts-dejavu-core)";
            return nullptr;
        }
        tolbrent::CharCodeArray codes;
        for (char c : options.text)
            codes.append(uint16_t(uint8_t(c)));
        auto font = std::make_unique<tolbrent::Font>(false, tolbrent::kFontFileTrueType, "Test",
                                                     kFontPath, &codes);
        if (font->parseFailed) {
            whyNot = kFontPath;
            whyNot += " cannot be read: ";
            whyNot += font->getErrorMessage();
            return nullptr;
        }
        return std::unique_ptr<RenderTestScene>(new RenderTestScene(options, *font));
    }

    ~RenderTestScene() {
        // The members go before the services and builders they were made with.
        scene.reset();
    }
    RenderTestScene(const RenderTestScene&) = delete;
    RenderTestScene& operator=(const RenderTestScene&) = delete;

    // The renderer's services, installed while the scene lives.
    ScopedMaterialXServices materialX;
    RenderObjectServices objectServices;
    RenderMaterialServices materialServices;

    std::unique_ptr<SceneX> scene;
    CameraX* camera = nullptr;
    LightX* sun = nullptr;   // directional, from the upper left front
    LightX* bulb = nullptr;  // point, above the right of the text
    std::vector<ObjectX*> characters;
    ObjectP* sphere = nullptr;
    ObjectP* floor = nullptr;
    MaterialX* textMaterial = nullptr;
    MaterialX* sphereMaterial = nullptr;
    MaterialX* floorMaterial = nullptr;
    // The text's extent along x (its characters' advances).
    double textWidth = 0.0;

    // The sphere's centre (radius kSphereRadius), hovering over the floor right of the text.
    static constexpr double kSphereRadius = 20.0;
    Vector3 sphereCentre() const { return {textWidth + 40.0, 30.0, 10.0}; }

  private:
    RenderTestScene(const SceneOptions& options, tolbrent::Font& font)
        : installedObjects_(objectServices),
          installedMaterials_(materialServices),
          installedBuilders_(builders_) {
        registerClasses();
        scene = std::make_unique<SceneX>();
        makeMaterials(options);
        makeText(options, font);
        if (options.withSphere) {
            sphere = ObjectP::createSphereObject(scene.get(), "Ball", kSphereRadius);
            sphere->getTransform().setTranslate(sphereCentre());
            sphere->setPartMaterial(0, "Red", Object::kFront);
        }
        if (options.withFloor) {
            const double extent = textWidth > 1000.0 ? 8000.0 : 2000.0;
            floor = ObjectP::createFloorObject(scene.get(), "Floor", extent, extent, 0);
            floor->setPartMaterial(0, "FloorPaint", Object::kFront);
        }
        makeCamera();
        makeLights(options.shadows, options.ambientFirst);
    }

    static void registerClasses() {
        registerMaterialClasses();
        registerProfileClasses();
        registerObjectXClasses();
        registerObjectPClass();
        registerCameraClass();
        registerLightClass();
    }

    MaterialX* material(const char* name, ColorF colour) {
        auto* m = new MaterialX(scene.get(), name);
        m->setColor(colour.data());
        return m;
    }

    void makeMaterials(const SceneOptions& options) {
        material(Object::kDefaultMaterialName, {0.7f, 0.7f, 0.7f, 1.0f});
        textMaterial = material("Gold", {0.9f, 0.7f, 0.2f, 1.0f});
        textMaterial->setSpecular(40.0, 0.6);
        if (options.reflectiveText) {
            textMaterial->setReflectivity(0.4);
            textMaterial->reflectivityChannel()->setRaytraceAmount(0.5);
        }
        sphereMaterial = material("Red", {0.8f, 0.1f, 0.1f, 1.0f});
        floorMaterial = material("FloorPaint", {0.5f, 0.55f, 0.6f, 1.0f});
        floorMaterial->specularChannel()->setActive(false);
    }

    void makeText(const SceneOptions& options, tolbrent::Font& font) {
        auto* style = new ObjectXStyle(scene.get(), ObjectXStyle::kDefaultStyleName);
        style->setDepth(options.depth);
        if (options.bevel > 0.0) {
            const double size = options.bevel;
            auto* bevel = new ProfileI(scene.get(), "Bevel");
            bevel->getProfilePort()->setOutline(
                openOutline({{0, 0}, {size, size * 0.5}, {size, size}}));
            style->setPerimProfile("Bevel");
        }
        for (int part = 0; part < Object::kPartCount; ++part)
            style->setPartMaterial(part, "Gold", Object::kFront);

        double x = 0.0;
        int index = 0;
        for (char c : options.text) {
            const InputProfile2* glyph = font.getGlyphOutline(uint8_t(c));
            const double advance = 72.0 * font.getAdvanceWidth(uint8_t(c));
            if (glyph && c != ' ') {
                const std::string name = "Char" + std::to_string(index);
                InputProfile2 scaled = *glyph;
                scaled.scale(72.0, 72.0);
                auto* face = new ProfileI(scene.get(), (name + "Face").c_str());
                face->getProfilePort()->setOutline(scaled);
                auto* object = new ObjectX(scene.get(), name.c_str());
                object->setFace((name + "Face").c_str());
                object->setStyle(ObjectXStyle::kDefaultStyleName);
                object->getTransform().setTranslate({x, 0.0, 0.0});
                characters.push_back(object);
            }
            x += advance;
            ++index;
        }
        textWidth = x;
    }

    void makeCamera() {
        camera = new CameraX(scene.get(), "Camera");
        camera->setMode(Camera::LOOKAT);
        // Far enough back for the text and the sphere to fill most of the picture's width.
        const double middle = (textWidth + 60.0) * 0.5;
        const double distance = std::max(340.0, 1.3 * (textWidth + 100.0));
        camera->setEye({middle, 80.0 * distance / 340.0, distance});
        camera->setTarget({middle, 25.0, 0.0});
    }

    void makeLights(bool shadows, bool ambientFirst) {
        if (ambientFirst) {
            auto* ambient = new LightX(scene.get(), "Ambient");
            ambient->setType(ShadingLight::kAmbient);
            ambient->setIntensity(0.15);
        }
        sun = new LightX(scene.get(), "Sun");
        sun->setType(ShadingLight::kDirectional);
        sun->setMode(Camera::LOOKAT);
        sun->setEye({-200.0, 400.0, 300.0});
        sun->setTarget({textWidth * 0.5, 0.0, 0.0});
        sun->setCastsShadows(shadows);
        sun->setShadowSoftness(1);
        bulb = new LightX(scene.get(), "Bulb");
        bulb->setType(ShadingLight::kPoint);
        bulb->setMode(Camera::LOOKAT);
        bulb->setEye({textWidth + 20.0, 150.0, 80.0});
        bulb->setTarget({textWidth, 0.0, 0.0});
        const float warm[4] = {1.0f, 0.9f, 0.8f, 1.0f};
        bulb->setColor(warm);
        bulb->setIntensity(0.6);
        bulb->setCastsShadows(shadows);
        bulb->setShadowSoftness(1);
    }

    // An open outline through the points.
    static InputProfile2 openOutline(const std::vector<Vector2>& points) {
        Curve2 curve(Curve2::Linear);
        for (const Vector2& p : points)
            curve.addPoint(p[0], p[1]);
        CompositeCurve2 composite;
        composite.appendCurve(curve);
        composite.updateConnections();
        InputProfile2 result;
        result.appendComposite(composite);
        return result;
    }

    ScopedService<ObjectServices> installedObjects_;
    ScopedService<MaterialServices> installedMaterials_;
    ObjectXGeometryBuilderSet builders_;
    ScopedService<ObjectXGeometryBuilders> installedBuilders_;
};

}  // namespace rendertest
