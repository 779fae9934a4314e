// The lighting viewer's picture, drawn into a small frame and read back, with a library of a
// unit sphere and a small cube as the light icon: the sphere lit from the side its lights shine
// from, which lights count, the ambient lights' share, a three-light rig with the edited light
// marked against its reference picture; the GL lights the preview sets up; the display lists.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_lighting_preview.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/scene_x.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/render_setups.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/gl_state_snapshot.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLLightingPreviewDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

// The camera looks at the origin from 9 along +z; +x is to the right of the picture.
class GLLightingPreview : public RenderGL {
  protected:
    static constexpr int kWidth = 118, kHeight = 120;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        host.builtIns["sphere"] = ObjectP::createSphereObject(&library, "sphere", 1.0);
        // Scaled by 0.008 about the light: 0.32 across.
        host.builtIns["lightIcon"] = ObjectP::createCubeObject(&library, "lightIcon", 40, 40, 40);
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        camera = addCamera(scene);
        render_setups::setupLightingViewerParams(params, kWidth, kHeight);
        params.cameraName = "lighting_cam";
    }
    void TearDown() override {
        releaseLightingLists();
        target.reset();
        RenderGL::TearDown();
    }

    static Camera* addCamera(SceneX& into) {
        Camera* view = new CameraX(&into, "lighting_cam");
        view->setMode(Camera::LOOKAT);
        view->setProjection(Camera::PERSPECTIVE);
        view->setEye({0, 0, 9});
        view->setTarget({0, 0, 0});
        view->setDistance(9);
        view->setAspect(double(kWidth) / kHeight);
        return view;
    }
    // A visible light of the type whose +z axis (where it shines from) is turned by the angles.
    static LightX* addLight(SceneX& into, const char* name, int type, const Vector3& rotate,
                            const ColorF& colour = {1, 1, 1, 1}) {
        auto* light = new LightX(&into, name);
        light->setType(type);
        light->getTransform().setRotate(rotate);
        light->setColor(colour.data());
        light->setIntensity(1.0);
        return light;
    }
    LightX* addLight(const char* name, int type, const Vector3& rotate) {
        return addLight(scene, name, type, rotate);
    }
    void draw(const Light* selected = nullptr) {
        EXPECT_EQ(drawLightingPreview(&scene, params, *camera, selected), 0);
    }
    float brightness(int x, int y) const {
        const std::array<float, 4> p = target->pixel(x, y);
        return p[0] + p[1] + p[2];
    }
    // Points of the sphere left and right of its centre, level with it.
    float left() const { return brightness(kWidth / 2 - 8, kHeight / 2); }
    float right() const { return brightness(kWidth / 2 + 8, kHeight / 2); }
    float centre() const { return brightness(kWidth / 2, kHeight / 2); }

    SceneX library;
    std::unique_ptr<GLFrameTarget> target;
    SceneX scene;
    Camera* camera = nullptr;
    ViewRenderParams params;
};

TEST_F(GLLightingPreview, TheSphereIsLitFromTheSideTheLightShinesFrom) {
    new LightX(&scene, "Ambient");  // index 0, dark by default type
    LightX* key = addLight("Light 1", ShadingLight::kDirectional, {0, 90, 0});
    draw();
    // Turned 90 degrees about y, the light's +z axis points along +x: the right side is lit.
    EXPECT_GT(right(), left() + 0.3f);
    // Turned the other way round, the left side is.
    key->getTransform().setRotate({0, -90, 0});
    draw();
    EXPECT_GT(left(), right() + 0.3f);
}

TEST_F(GLLightingPreview, OnlyTheFirstEightLightsAndNoHiddenOrLeadingPointLightShine) {
    struct Case {
        const char* what;
        int leadingType;  // the light at index 0
        bool keyVisible;
        int keyIndex;  // where the one light from +x stands in the list
        bool lit;
    };
    const Case cases[] = {
        {"a point light at index 1 shines", ShadingLight::kAmbient, true, 1, true},
        {"a hidden light does not shine", ShadingLight::kAmbient, false, 1, false},
        {"the eighth light shines", ShadingLight::kAmbient, true, 7, true},
        {"the ninth light does not", ShadingLight::kAmbient, true, 8, false},
        {"a point light at index 0 does not", ShadingLight::kPoint, true, 0, false},
        {"a directional light at index 0 does", ShadingLight::kDirectional, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneX fresh;
        Camera* view = addCamera(fresh);
        // The sphere's own material: no light but the key light reaches it.
        new MaterialX(&fresh, "defaultMtl");
        for (int i = 0; i <= c.keyIndex; ++i) {
            const bool key = i == c.keyIndex;
            const int type = i == 0 ? c.leadingType
                                    : key ? ShadingLight::kPoint : ShadingLight::kDirectional;
            // The other lights are black: only the key light can light the sphere.
            const float k = key ? 1.0f : 0.0f;
            LightX* light = addLight(fresh, ("L" + std::to_string(i)).c_str(), type, {0, 90, 0},
                                     {k, k, k, 1});
            // A point light shines from its place, out to the right.
            light->getTransform().setTranslate({3, 0, 0});
            light->setVisible(key ? c.keyVisible : true);
        }
        EXPECT_EQ(drawLightingPreview(&fresh, params, *view, nullptr), 0);
        if (c.lit) EXPECT_GT(right(), left() + 0.2f);
        else EXPECT_NEAR(right(), 0, 0.02f);
    }
}

TEST_F(GLLightingPreview, AmbientLightsLightTheWholeSphereInItsMaterialsColour) {
    auto* material = new MaterialX(&scene, "defaultMtl");
    const float blue[4] = {0, 0, 1, 1};
    material->setColor(blue);
    draw();
    // Without an ambient light the sphere's ambient material is black: nothing lights it.
    EXPECT_NEAR(centre(), 0, 0.02f);
    LightX* ambient = addLight("Ambient", ShadingLight::kAmbient, {0, 0, 0});
    draw();
    const std::array<float, 4> p = target->pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(p[2], 0.3f);
    EXPECT_NEAR(p[0], 0, 0.02f);
    EXPECT_NEAR(left(), right(), 0.02f);
    ambient->setVisible(false);
    draw();
    EXPECT_NEAR(centre(), 0, 0.02f);
}

// Ambient grey, a red key light from the right, a green point light from above the front and a blue spot
// from the front; the key light is the edited one.
TEST_F(GLLightingPreview, ThreeLightRigMatchesItsReference) {
    auto* material = new MaterialX(&scene, "defaultMtl");
    const float white[4] = {1, 1, 1, 1};
    material->setColor(white);
    addLight(scene, "Ambient", ShadingLight::kAmbient, {0, 0, 0}, {0.15f, 0.15f, 0.15f, 1});
    LightX* key = addLight(scene, "Key", ShadingLight::kDirectional, {0, 90, 0}, {1, 0.2f, 0.2f, 1});
    key->getTransform().setTranslate({1.8, 0, 0});
    LightX* top = addLight(scene, "Top", ShadingLight::kPoint, {-90, 0, 0}, {0.2f, 1, 0.2f, 1});
    top->getTransform().setTranslate({0, 4, 4});
    LightX* spot = addLight(scene, "Spot", ShadingLight::kSpot, {0, 0, 0}, {0.2f, 0.2f, 1, 1});
    spot->setSpotAngles(30, 50);
    spot->getTransform().setTranslate({-1.2, -1.2, 1.8});
    for (int i = 0; i < ViewRenderParams::kDisplayColorCount; ++i)
        params.displayColors[i] = {1, 0.9f, 0, 1};
    setUnusualGLState();
    const GLStateSnapshot before = GLStateSnapshot::take();
    draw(key);
    EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
    // Red from the right, green from above, blue from the front lower left.
    auto at = [this](int dx, int dy) { return target->pixel(kWidth / 2 + dx, kHeight / 2 + dy); };
    EXPECT_GT(at(10, 0)[0], at(-10, 0)[0] + 0.2f);
    EXPECT_GT(at(0, 10)[1], at(0, -10)[1] + 0.2f);
    EXPECT_GT(at(-6, -6)[2], at(6, 6)[2] + 0.1f);
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "lighting_preview_rig", 3, 8));
}

TEST_F(GLLightingPreview, PreviewLightsAreSetUpAsTheirOwnType) {
    struct Case {
        const char* what;
        int type;
        float w, cutoff, exponent;
        bool enabled;
    };
    const Case cases[] = {
        {"directional", ShadingLight::kDirectional, 0, 180, 0, true},
        {"point", ShadingLight::kPoint, 1, 180, 0, true},
        // ln 0.9 / ln cos 40 degrees; min(50, 89) + 1.
        {"spot", ShadingLight::kSpot, 1, 51, float(std::log(0.9) / std::log(std::cos(40 * M_PI / 180))), true},
        {"ambient", ShadingLight::kAmbient, 0, 180, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glDisable(GL_LIGHT1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        LightX* light = addLight(c.what, c.type, {0, 0, 0});
        light->setSpotAngles(30, 50);
        light->setIntensity(0.5);
        setupPreviewLight(*light, 1);
        GLfloat position[4], diffuse[4], ambient[4], cutoff = 0, exponent = 0;
        glGetLightfv(GL_LIGHT1, GL_POSITION, position);
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
        glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
        glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
        EXPECT_EQ(glIsEnabled(GL_LIGHT1) == GL_TRUE, c.enabled);
        if (c.enabled) {
            EXPECT_FLOAT_EQ(position[2], 1);
            EXPECT_FLOAT_EQ(position[3], c.w);
            EXPECT_FLOAT_EQ(cutoff, c.cutoff);
            EXPECT_NEAR(exponent, c.exponent, 1e-4);
            EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
            EXPECT_FLOAT_EQ(ambient[0], 0);
        }
        glPopAttrib();
    }
    EXPECT_NEAR(std::log(0.9) / std::log(std::cos(40 * M_PI / 180)), 0.395, 0.001);
}

TEST_F(GLLightingPreview, TheListsAreMadeOnceAndReleased) {
    addLight("Light 1", ShadingLight::kDirectional, {0, 90, 0});
    draw();
    const LightingLists made = lightingLists();
    EXPECT_NE(made.lightIcon, 0u);
    EXPECT_NE(made.sphere, 0u);
    EXPECT_NE(made.selectionBox, 0u);
    EXPECT_TRUE(glIsList(made.sphere));
    draw();
    EXPECT_EQ(lightingLists().sphere, made.sphere);
    releaseLightingLists();
    EXPECT_EQ(lightingLists().lightIcon, 0u);
    EXPECT_FALSE(glIsList(made.sphere));
    // Without a library the lists are empty and the picture is only the clear colour.
    host.builtIns.clear();
    draw();
    EXPECT_NEAR(centre(), brightness(2, 2), 0.02f);
}

}  // namespace
