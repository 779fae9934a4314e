// The lighting viewer's picture, drawn into a small frame and read back: the sphere lit from the
// side its lights shine from, which lights count, the ambient lights' share, and the edited
// light's arrow marked.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_lighting_preview.h"

#include <memory>

#include "core/scene_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/render_setups.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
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
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        camera = new CameraX(&scene, "lighting_cam");
        camera->setMode(Camera::LOOKAT);
        camera->setProjection(Camera::PERSPECTIVE);
        camera->setEye({0, 0, 9});
        camera->setTarget({0, 0, 0});
        camera->setDistance(9);
        camera->setAspect(double(kWidth) / kHeight);
        render_setups::setupLightingViewerParams(params, kWidth, kHeight);
        params.cameraName = "lighting_cam";
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }

    // A visible light of the type whose +z axis (where it shines from) is turned by the angles.
    LightX* addLight(const char* name, int type, const Vector3& rotate, float red = 1.0f) {
        auto* light = new LightX(&scene, name);
        light->setType(type);
        light->getTransform().setRotate(rotate);
        const float colour[4] = {red, 1, 1, 1};
        light->setColor(colour);
        light->setIntensity(1.0);
        return light;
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
        {"a point light at index 1 shines as directional", ShadingLight::kAmbient, true, 1, true},
        {"a hidden light does not shine", ShadingLight::kAmbient, false, 1, false},
        {"the eighth light shines", ShadingLight::kAmbient, true, 7, true},
        {"the ninth light does not", ShadingLight::kAmbient, true, 8, false},
        {"a point light at index 0 does not", ShadingLight::kPoint, true, 0, false},
        {"a directional light at index 0 does", ShadingLight::kDirectional, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneX fresh;
        Camera* view = new CameraX(&fresh, "lighting_cam");
        view->setMode(Camera::LOOKAT);
        view->setProjection(Camera::PERSPECTIVE);
        view->setEye({0, 0, 9});
        view->setTarget({0, 0, 0});
        view->setAspect(double(kWidth) / kHeight);
        for (int i = 0; i <= c.keyIndex; ++i) {
            auto* light = new LightX(&fresh, ("L" + std::to_string(i)).c_str());
            const bool key = i == c.keyIndex;
            light->setType(i == 0 ? c.leadingType
                                  : key ? ShadingLight::kPoint : ShadingLight::kDirectional);
            light->getTransform().setRotate({0, 90, 0});
            // The other lights are black: only the key light can light the sphere.
            const float colour[4] = {key ? 1.0f : 0.0f, key ? 1.0f : 0.0f, key ? 1.0f : 0.0f, 1};
            light->setColor(colour);
            light->setVisible(key ? c.keyVisible : true);
        }
        EXPECT_EQ(drawLightingPreview(&fresh, params, *view, nullptr), 0);
        if (c.lit) EXPECT_GT(right(), left() + 0.3f);
        else EXPECT_NEAR(right(), left(), 0.02f);
    }
}

TEST_F(GLLightingPreview, AmbientLightsLightTheWholeSphereEvenly) {
    draw();
    const float unlit = centre();
    LightX* ambient = addLight("Ambient", ShadingLight::kAmbient, {0, 0, 0});
    draw();
    EXPECT_GT(centre(), unlit + 0.3f);
    EXPECT_NEAR(left(), right(), 0.02f);
    ambient->setVisible(false);
    draw();
    EXPECT_NEAR(centre(), unlit, 0.02f);
}

TEST_F(GLLightingPreview, TheEditedLightsArrowIsMarked) {
    new LightX(&scene, "Ambient");
    LightX* key = addLight("Light 1", ShadingLight::kDirectional, {0, 90, 0});
    // The arrow lies beyond the sphere's right edge, level with its centre.
    const auto redAlongArrow = [&] {
        int red = 0;
        for (int x = kWidth / 2 + 15; x < kWidth; ++x)
            for (int y = kHeight / 2 - 6; y <= kHeight / 2 + 6; ++y) {
                const std::array<float, 4> p = target->pixel(x, y);
                if (p[0] > 0.6f && p[1] < 0.3f && p[2] < 0.3f) ++red;
            }
        return red;
    };
    draw(nullptr);
    EXPECT_EQ(redAlongArrow(), 0);
    draw(key);
    EXPECT_GT(redAlongArrow(), 4);
}

}  // namespace
