// OpenGL lights from scene lights: the GL light state each type leaves (read back with
// glGetLight in eye space), the dark lights, the two colour conventions, and the light that
// lit points of a frame actually receive.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_light_setup.h"

#include <cmath>
#include <numbers>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_frame_state.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLLightSetupDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

constexpr double kDegree = std::numbers::pi / 180.0;

std::array<float, 4> lightValue(int index, GLenum name) {
    std::array<float, 4> v{-7, -7, -7, -7};
    glGetLightfv(GL_LIGHT0 + index, name, v.data());
    return v;
}

float lightScalar(int index, GLenum name) {
    return lightValue(index, name)[0];
}

class GLLights : public RenderGL {
  protected:
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setShaderShading(false);
    }
    void TearDown() override { RenderGL::TearDown(); }

    // Shader shading follows the draft setting in the views (final quality clear).
    void setShaderShading(bool on) { params.glShading.DraftGLShaders = on; }

    LightX* light(int type, const Matrix4& placement, const ColorF& colour = {1, 1, 1, 1},
                  double intensity = 1.0) {
        LightX* l = new LightX(&scene, "Light");
        l->setType(type);
        l->getTransform().setMatrix(placement);
        l->setColor(colour.data());
        l->setIntensity(intensity);
        return l;
    }

    // A light's GL state as it was before a set-up that must leave it alone.
    static void markLight(int index) {
        const GLfloat sentinel[4] = {0.5f, 0.25f, 0.125f, 1};
        glLightfv(GL_LIGHT0 + index, GL_POSITION, sentinel);
        glLightfv(GL_LIGHT0 + index, GL_DIFFUSE, sentinel);
        glLightfv(GL_LIGHT0 + index, GL_SPECULAR, sentinel);
        glLightf(GL_LIGHT0 + index, GL_SPOT_CUTOFF, 45);
        glDisable(GL_LIGHT0 + index);
    }

    SceneX scene;
    ViewRenderParams params;
};

TEST(SpotExponent, MakesTheMiddleOfTheConeNineTenths) {
    struct Case {
        double inner, outer;
        float exponent;
    };
    const Case cases[] = {
        {20, 40, 0.7325f},  // ln 0.9 / ln cos 30
        {0, 0, 0.0f},       // no cone: ln cos 0 = 0, minus infinity held to 0
        {0.01, 0.01, 128.0f},
        {90, 90, 0.0028f},  // almost no falloff in a half-space cone
    };
    for (const Case& c : cases)
        EXPECT_NEAR(spotExponentForCone(c.inner, c.outer), c.exponent, 1e-4)
            << c.inner << " " << c.outer;
    // At the middle angle the fixed-function factor cos^e is 0.9.
    for (double middle : {5.0, 30.0, 60.0}) {
        const float e = spotExponentForCone(middle - 3, middle + 3);
        EXPECT_NEAR(std::pow(std::cos(middle * kDegree), e), 0.9, 1e-6) << middle;
    }
}

TEST_F(GLLights, EachTypeLeavesItsPositionConeAndColourInEyeSpace) {
    // The view: the camera 100 units up the world's z axis.
    glLoadMatrixd(makeTranslationMatrix(0, 0, -100).m.data());
    const Matrix4 down = makeRotationBetweenVectors({0, 0, -1}, {0, -1, 0});
    const Matrix4 up = makeRotationBetweenVectors({0, 0, 1}, {0, 1, 0});
    LightX* point =
        light(ShadingLight::kPoint, makeTranslationMatrix(10, 20, 30), {1, 0.5f, 0.25f, 1}, 0.5);
    LightX* sun =
        light(ShadingLight::kDirectional, multiplyMatrices(up, makeTranslationMatrix(5, 5, 5)));
    LightX* spot =
        light(ShadingLight::kSpot, multiplyMatrices(down, makeTranslationMatrix(0, 40, 0)));
    spot->setSpotAngles(20, 40);
    for (int i = 0; i < 3; ++i)
        markLight(i);

    setupLightGL(point, 0, &scene, params);
    setupLightGL(sun, 1, &scene, params);
    setupLightGL(spot, 2, &scene, params);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const float tolerance = 1e-4f;
    // Positioned lights stand at (0, 0, 1) of their own frame, one unit up their own z axis.
    EXPECT_RGBA_NEAR(lightValue(0, GL_POSITION), (std::array<float, 4>{10, 20, -69, 1}), tolerance);
    EXPECT_EQ(lightScalar(0, GL_SPOT_CUTOFF), 180.0f);
    // The directional light shines from its +z axis, here turned to the world's +y; the view's
    // translation does not move a direction.
    EXPECT_RGBA_NEAR(lightValue(1, GL_POSITION), (std::array<float, 4>{0, 1, 0, 0}), tolerance);
    EXPECT_EQ(lightScalar(1, GL_SPOT_CUTOFF), 180.0f);
    // The spot light shines down its -z axis, here the world's -y, from one unit behind its
    // origin.
    EXPECT_RGBA_NEAR(lightValue(2, GL_POSITION), (std::array<float, 4>{0, 41, -100, 1}), tolerance);
    const auto direction = lightValue(2, GL_SPOT_DIRECTION);
    EXPECT_NEAR(direction[0], 0, tolerance);
    EXPECT_NEAR(direction[1], -1, tolerance);
    EXPECT_NEAR(direction[2], 0, tolerance);
    EXPECT_FLOAT_EQ(lightScalar(2, GL_SPOT_CUTOFF), 40.0f);
    EXPECT_NEAR(lightScalar(2, GL_SPOT_EXPONENT), 0.7325f, 1e-4f);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i));
        EXPECT_RGBA_NEAR(lightValue(i, GL_AMBIENT), (std::array<float, 4>{0, 0, 0, 0}), 0.0f);
        // The distance falloff is the material shading's; GL lights keep no attenuation.
        EXPECT_EQ(lightScalar(i, GL_CONSTANT_ATTENUATION), 1.0f);
        EXPECT_EQ(lightScalar(i, GL_LINEAR_ATTENUATION), 0.0f);
        EXPECT_EQ(lightScalar(i, GL_QUADRATIC_ATTENUATION), 0.0f);
    }
    EXPECT_RGBA_NEAR(lightValue(0, GL_DIFFUSE), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1}),
                     0.0f);
    EXPECT_RGBA_NEAR(lightValue(0, GL_SPECULAR), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1}),
                     0.0f);
    // The set-up leaves the model-view matrix as it found it.
    GLdouble modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[14], -100.0);
    EXPECT_EQ(modelView[13], 0.0);
}

TEST_F(GLLights, ShaderShadingCarriesIntensityInAlphaAndTheInnerAngleAsExponent) {
    LightX* spot = light(ShadingLight::kSpot, Matrix4(), {0.5f, 0.5f, 0.25f, 1}, 2.0);
    spot->setSpotAngles(20, 120);  // the outer cone is held to 90 degrees
    struct Case {
        bool shaders;
        std::array<float, 4> colour;
        float exponent;
    };
    const Case cases[] = {
        {false, {1, 1, 0.5f, 1}, spotExponentForCone(20, 90)},
        {true, {0.5f, 0.5f, 0.25f, 2}, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shaders);
        setShaderShading(c.shaders);
        ASSERT_EQ(isShaderShadingEnabled(params), c.shaders);
        setupLightGL(spot, 3, &scene, params);
        EXPECT_RGBA_NEAR(lightValue(3, GL_DIFFUSE), c.colour, 1e-6f);
        EXPECT_RGBA_NEAR(lightValue(3, GL_SPECULAR), c.colour, 1e-6f);
        EXPECT_NEAR(lightScalar(3, GL_SPOT_EXPONENT), c.exponent, 1e-4f);
        EXPECT_EQ(lightScalar(3, GL_SPOT_CUTOFF), 89.0f);
    }
    // The final-quality frames follow their own setting.
    params.glShading.FinalGLShaders = false;
    params.finalQuality = 1;
    setupLightGL(spot, 3, &scene, params);
    EXPECT_RGBA_NEAR(lightValue(3, GL_DIFFUSE), (std::array<float, 4>{1, 1, 0.5f, 1}), 1e-6f);
}

TEST_F(GLLights, DarkLightsOnlyLoseTheirColour) {
    LightX* hidden = light(ShadingLight::kPoint, Matrix4());
    hidden->setVisible(false);
    LightX* ambient = light(ShadingLight::kAmbient, Matrix4());
    LightX* lit = light(ShadingLight::kPoint, Matrix4());
    ViewRenderParams outline;
    outline.displayMode = 0;
    struct Case {
        const char* label;
        Light* light;
        const ViewRenderParams* params;
    };
    const Case cases[] = {
        {"no light", nullptr, &params},
        {"hidden", hidden, &params},
        {"ambient", ambient, &params},
        {"outline display", lit, &outline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        markLight(4);
        setupLightGL(c.light, 4, &scene, *c.params);
        EXPECT_RGBA_NEAR(lightValue(4, GL_DIFFUSE), (std::array<float, 4>{0, 0, 0, 0}), 0.0f);
        EXPECT_RGBA_NEAR(lightValue(4, GL_SPECULAR), (std::array<float, 4>{0, 0, 0, 0}), 0.0f);
        EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
        EXPECT_RGBA_NEAR(lightValue(4, GL_POSITION), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1}),
                         0.0f);
        EXPECT_EQ(lightScalar(4, GL_SPOT_CUTOFF), 45.0f);
    }
    // There are eight GL lights; a ninth scene light has no effect and raises no error.
    clearGLErrors();
    setupLightGL(lit, kGLLightCount, &scene, params);
    setupLightGL(lit, -1, &scene, params);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Points with an upward normal on the plane z = 0, lit by one light above them: each point's
// colour is what the fixed-function lighting made of the GL light at that vertex.
TEST_F(GLLights, LitPointsReceiveTheLightsColourConeAndNoFalloff) {
    GLFrameTarget target(64, 64);
    ASSERT_TRUE(target.isComplete());
    params.clearColor = {0, 0, 0, 1};
    beginFrameGL(&scene, params);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-32, 32, -32, 32, -100, 100);  // one unit a pixel
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Only the light: no material ambient under the white global ambient, no highlight.
    const GLfloat white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    // The light above a pixel centre; a positioned GL light stands one unit up the light's z.
    const double height = 10;
    const double lx = 0.5, ly = 0.5;
    struct Case {
        const char* label;
        int type;
        ColorF colour;
        double intensity;
    };
    const Case cases[] = {
        {"spot", ShadingLight::kSpot, {1, 0.5f, 0.75f, 1}, 0.8},
        {"point", ShadingLight::kPoint, {0.25f, 1, 0.5f, 1}, 1.0},
        {"directional", ShadingLight::kDirectional, {0.5f, 0.5f, 1, 1}, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        glClear(GL_COLOR_BUFFER_BIT);
        LightX* l = light(c.type, makeTranslationMatrix(lx, ly, height - 1), c.colour, c.intensity);
        l->setSpotAngles(10, 30);
        setupLightGL(l, 0, &scene, params);
        const float e = spotExponentForCone(10, 30);
        // Pixel columns to the right of the light: 0 degrees off its axis, 22 (near the middle of
        // the cone), 27, and 35 (outside it).
        const int columns[] = {0, 4, 5, 7};
        glBegin(GL_POINTS);
        glNormal3f(0, 0, 1);
        for (int dx : columns)
            glVertex3d(lx + dx, ly, 0);
        glEnd();
        for (int dx : columns) {
            const double angle = std::atan2(double(dx), height);
            double factor = 1.0;  // directional: straight down, everywhere
            if (c.type != ShadingLight::kDirectional) factor = std::cos(angle);  // N . L
            if (c.type == ShadingLight::kSpot)
                factor *= angle > 30 * kDegree ? 0.0 : std::pow(std::cos(angle), e);
            const std::array<float, 4> expected = {float(c.intensity * c.colour[0] * factor),
                                                   float(c.intensity * c.colour[1] * factor),
                                                   float(c.intensity * c.colour[2] * factor), 1};
            SCOPED_TRACE(dx);
            EXPECT_RGBA_NEAR(target.pixel(32 + dx, 32), expected, 2.5f / 255);
        }
        glDisable(GL_LIGHT0);
    }
}

}  // namespace
