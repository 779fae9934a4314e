// The light node: defaults, its keyword block by type, the diffuse amount and the highlight,
// copies, and shadows from a shadow map and from traced rays (through a fake scene of one
// blocking rectangle).

#include "objects/cameras/light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "objects/base/object_services.h"
#include "tests/support/keyword_blocks.h"

namespace {

class LightTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerLightClass(); }

    // A light of the type at the position, shining down -z, prepared for shading.
    LightX* make(int type, const Vector3& position = {0, 0, 0}) {
        LightX* light = new LightX(&scene, "Light");
        light->setType(type);
        light->getTransform().setMatrix(
            makeTranslationMatrix(position[0], position[1], position[2]));
        light->prepareWorldDirection();
        return light;
    }

    SceneX scene;
};

// A scene of one rectangle in the plane z = height, over x from xMin to xMax and y from -50 to
// 50, with an opacity; and the render-wide shadow settings.
class BlockerScene : public ObjectServices {
  public:
    LightShadowSettings settings;
    double height = 5.0;
    double xMin = -50.0, xMax = 50.0;
    double opacity = 1.0;
    int traced = 0;

    LightShadowSettings lightShadowSettings() override { return settings; }
    bool traceShadowRay(Scene*, const Vector3& origin, const Vector3& direction, double maxDistance,
                        bool, double& hitDistance, double* hitOpacity) override {
        ++traced;
        if (direction[2] == 0.0) return false;
        const double t = (height - origin[2]) / direction[2];
        if (t < 0.0 || (maxDistance > 0.0 && t > maxDistance)) return false;
        const double x = origin[0] + t * direction[0];
        const double y = origin[1] + t * direction[1];
        if (x < xMin || x > xMax || y < -50.0 || y > 50.0) return false;
        hitDistance = t;
        if (hitOpacity) *hitOpacity = opacity;
        return true;
    }
};

// A shadow map that answers one lit fraction and records what it was asked.
class RecordingMap : public LightShadowMap {
  public:
    Matrix4 matrix;
    double bounds[6] = {-10, -5, 0, 10, 5, 100};
    double focal = 1.0;
    double lit = 0.25;
    int asked = 0, x = -1, y = -1;
    double depth = 0;

    const Matrix4& getLightMatrix() const override { return matrix; }
    void getProjectionBounds(double out[6]) const override {
        for (int i = 0; i < 6; ++i)
            out[i] = bounds[i];
    }
    double getFocalValue() const override { return focal; }
    int getMapWidth() const override { return 200; }
    int getMapHeight() const override { return 100; }
    double shadowFactor(int px, int py, double d) const override {
        auto* self = const_cast<RecordingMap*>(this);
        ++self->asked;
        self->x = px;
        self->y = py;
        self->depth = d;
        return lit;
    }
};

// The light's own lines: after the node's "scale" line, before "end".
std::string lightLines(LightX& light) {
    const std::string text = blockText(light);
    const size_t start = text.find(" type ");
    return text.substr(start, text.find("end LightX") - start);
}

}  // namespace

TEST_F(LightTest, NewLightTakesTheDefaults) {
    LightX* light = new LightX(&scene, "New");
    EXPECT_EQ(light->getMemberType(), kMemberTypeLight);
    EXPECT_EQ(light->getMode(), Camera::TRANSFORM);
    EXPECT_EQ(light->getLightType(), ShadingLight::kPoint);
    EXPECT_EQ(light->getFalloff(), Light::NONE);
    EXPECT_EQ(light->getIntensity(), 1.0);
    EXPECT_EQ(light->getDistance(), 5000.0);
    EXPECT_EQ(light->getColor()[3], 1.0f);
    double inner = 0, outer = 0;
    light->getSpotAngles(false, inner, outer);
    EXPECT_NEAR(inner, 15.0, 1e-6);
    EXPECT_NEAR(outer, 30.0, 1e-6);
    EXPECT_FALSE(light->castsShadows());
    EXPECT_EQ(light->getShadowSoftness(), 6);
    EXPECT_EQ(light->getShadowDarkness(), 0.8);
    EXPECT_EQ(light->getShadowMapXRes(), 512);
    EXPECT_EQ(light->getShadowBuffer(), nullptr);
    EXPECT_EQ(ShadingLight::fromMember(light), static_cast<ShadingLight*>(light));

    // Values outside the codes, and colours or intensities that are not numbers, are refused.
    light->setType(7);
    light->setFalloff(-1);
    const float bad[4] = {1, NAN, 1, 1};
    EXPECT_EQ(light->setColor(bad), -1);
    EXPECT_EQ(light->setIntensity(INFINITY), -1);
    EXPECT_EQ(light->getLightType(), ShadingLight::kPoint);
    EXPECT_EQ(light->getFalloff(), Light::NONE);
    EXPECT_EQ(light->getColor()[1], 1.0f);
    EXPECT_EQ(light->getIntensity(), 1.0);
}

TEST_F(LightTest, BlockLinesFollowTheType) {
    LightX* light = new LightX(&scene, "Lines");
    struct Case {
        int type;
        const char* lines;
    } cases[] = {
        {ShadingLight::kPoint,
         " type POINT\n distance 5000\n falloff NONE\n color 1 1 1 1\n intensity 1\n shadow 0\n"
         " shadow-softness 6\n shadow-darkness 0.8\n shadowmap-xres 512\n shadowmap-yres 512\n"},
        {ShadingLight::kSpot,
         " type SPOT\n distance 5000\n angles 15 30\n falloff NONE\n color 1 1 1 1\n intensity 1\n"
         " shadow 0\n shadow-softness 6\n shadow-darkness 0.8\n shadowmap-xres 512\n"
         " shadowmap-yres 512\n"},
        {ShadingLight::kAmbient, " type AMBIENT\n color 1 1 1 1\n intensity 1\n"},
    };
    for (const Case& k : cases) {
        light->setType(k.type);
        EXPECT_EQ(lightLines(*light), k.lines) << k.type;
    }
    // The camera's orbit distance comes first, among the camera's lines.
    EXPECT_NE(blockText(*light).find(" distance 100\n"), std::string::npos);
}

TEST_F(LightTest, TheTwoDistanceLinesKeepTheirMeanings) {
    // The camera's orbit distance comes before the "type" line, the light's own after it; read
    // into one field, the orbit distance was lost, and an ambient light took it as its own.
    for (int type : {ShadingLight::kPoint, ShadingLight::kDirectional, ShadingLight::kSpot,
                     ShadingLight::kAmbient}) {
        LightX* light = new LightX(&scene, "Two distances");
        light->setType(type);
        light->Camera::setDistance(42.5);
        light->setDistance(750);
        const std::string text = blockText(*light);
        SceneX other;
        LightX* back = new LightX(&other, "Read");
        const LoadResult load = readBlockInto(text, *back);
        EXPECT_EQ(load.failures, 0) << load.errors;
        EXPECT_EQ(back->Camera::getDistance(), 42.5) << type;
        EXPECT_EQ(back->getDistance(), type == ShadingLight::kAmbient ? 5000.0 : 750.0) << type;
        EXPECT_EQ(blockText(*back), text);
        delete light;
    }
}

TEST_F(LightTest, ConeAnglesReadBackExactly) {
    // Kept as cosines, narrow cones came back as other angles (the cosine of a small angle holds
    // few of its digits), so each save moved them.
    for (double inner : {0.1, 1e-3, 12.5, 44.444444444444443, 89.999}) {
        LightX* light = new LightX(&scene, "Cone");
        light->setType(ShadingLight::kSpot);
        light->setSpotAngles(inner, inner * 1.5);
        const std::string text = blockText(*light);
        SceneX other;
        LightX* back = new LightX(&other, "Read");
        EXPECT_EQ(readBlockInto(text, *back).failures, 0);
        EXPECT_EQ(back->getInnerConeCosine(), light->getInnerConeCosine()) << inner;
        EXPECT_EQ(back->getOuterConeCosine(), light->getOuterConeCosine()) << inner;
        EXPECT_EQ(blockText(*back), text) << inner;
        delete light;
    }
}

TEST_F(LightTest, SpotLightReadsBackEqual) {
    LightX* light = new LightX(&scene, "Spot");
    light->setType(ShadingLight::kSpot);
    light->setSpotAngles(12.5, 33.25);
    light->setFalloff(Light::LINEAR);
    light->setDistance(750);
    light->setCastsShadows(true);
    light->setShadowSoftness(3);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1};
    light->setColor(color);
    const std::string first = blockText(*light);

    SceneX other;
    LightX* back = new LightX(&other, "Spot");
    LoadResult load = readBlockInto(first, *back);
    EXPECT_EQ(load.failures, 0) << load.errors;
    double inner = 0, outer = 0;
    back->getSpotAngles(false, inner, outer);
    EXPECT_NEAR(inner, 12.5, 1e-6);
    EXPECT_NEAR(outer, 33.25, 1e-6);
    EXPECT_EQ(back->getDistance(), 750.0) << "the light's distance line is the last";
    EXPECT_TRUE(back->isEqual(*light));
    EXPECT_EQ(blockText(*back), first);
}

TEST_F(LightTest, HandWrittenLinesAndTheirLimits) {
    LightX* light = new LightX(&scene, "Read");
    light->setCastsShadows(true);
    light->setShadowDarkness(0.3);
    struct Case {
        const char* label;
        const char* lines;
        double inner, outer;
    } angles[] = {
        {"outer narrower than inner", " angles 40 20\n", 40, 40},
        {"beyond 90 degrees", " angles 120 150\n", 90, 90},
    };
    for (const Case& k : angles) {
        LoadResult load =
            readBlockInto(std::string("begin LightX\n") + k.lines + "end LightX\n", *light);
        EXPECT_EQ(load.failures, 0) << load.errors;
        double inner = 0, outer = 0;
        light->getSpotAngles(false, inner, outer);
        EXPECT_NEAR(inner, k.inner, 1e-6) << k.label;
        EXPECT_NEAR(outer, k.outer, 1e-6) << k.label;
    }

    // An ambient block has no shadow lines: the shadow settings stay as they were.
    LoadResult ambient = readBlockInto(
        "begin LightX\n type AMBIENT\n color 0.5 0.5 0.5 1\n intensity 0.25\nend LightX\n", *light);
    EXPECT_EQ(ambient.failures, 0) << ambient.errors;
    EXPECT_EQ(light->getLightType(), ShadingLight::kAmbient);
    EXPECT_EQ(light->getIntensity(), 0.25);
    EXPECT_EQ(light->getColor()[0], 0.5f);
    EXPECT_TRUE(light->castsShadows());
    EXPECT_EQ(light->getShadowDarkness(), 0.3);

    // "shadow" takes exactly 1; other values clear it. Unknown names fail their line.
    readBlockInto("begin LightX\n shadow 2\nend LightX\n", *light);
    EXPECT_FALSE(light->castsShadows());
    struct Refused {
        const char* line;
    } refused[] = {{" type point\n"}, {" falloff Linear\n"}, {" type\n"}};
    for (const Refused& k : refused) {
        LoadResult bad =
            readBlockInto(std::string("begin LightX\n") + k.line + "end LightX\n", *light);
        EXPECT_EQ(bad.failures, 1) << k.line;
    }
    EXPECT_EQ(light->getLightType(), ShadingLight::kAmbient);

    // A colour that is not a number leaves the colour.
    readBlockInto("begin LightX\n color nan 0 0 1\nend LightX\n", *light);
    EXPECT_EQ(light->getColor()[0], 0.5f);
}

TEST_F(LightTest, DiffuseAmountWithFalloffAndCone) {
    const Vector3 up = {0, 0, 1};
    struct Case {
        const char* label;
        int type;
        int falloff;
        double distance;
        double intensity;
        Vector3 point;
        Vector3 normal;
        double expected;
    } cases[] = {
        {"point, facing", ShadingLight::kPoint, Light::NONE, 0, 2.0, {0, 0, -3}, up, 2.0},
        {"point, at 60 degrees",
         ShadingLight::kPoint,
         Light::NONE,
         0,
         1.0,
         {std::sqrt(3.0), 0, -1},
         up,
         0.5},
        {"point, behind the surface",
         ShadingLight::kPoint,
         Light::NONE,
         0,
         1.0,
         {0, 0, 3},
         up,
         0.0},
        {"linear at the distance",
         ShadingLight::kPoint,
         Light::LINEAR,
         4,
         1.0,
         {0, 0, -4},
         up,
         0.0},
        {"linear just inside",
         ShadingLight::kPoint,
         Light::LINEAR,
         4,
         1.0,
         {0, 0, -3.96},
         up,
         0.01},
        {"abrupt inside", ShadingLight::kPoint, Light::ABRUPT, 4, 1.0, {0, 0, -3.96}, up, 1.0},
        {"abrupt beyond", ShadingLight::kPoint, Light::ABRUPT, 4, 1.0, {0, 0, -4.01}, up, 0.0},
        {"inverse square at 0.5",
         ShadingLight::kPoint,
         Light::INVERSE_SQUARE,
         0,
         1.0,
         {0, 0, -0.5},
         up,
         4.0},
        {"negative intensity", ShadingLight::kPoint, Light::NONE, 0, -1.0, {0, 0, -3}, up, 0.0},
        {"directional", ShadingLight::kDirectional, Light::NONE, 0, 1.0, {7, 7, -30}, up, 1.0},
        {"ambient has no direction",
         ShadingLight::kAmbient,
         Light::NONE,
         0,
         1.0,
         {0, 0, -3},
         up,
         0.0},
        {"spot on its axis", ShadingLight::kSpot, Light::NONE, 0, 1.0, {0, 0, -3}, up, 1.0},
        {"spot outside the outer cone",
         ShadingLight::kSpot,
         Light::NONE,
         0,
         1.0,
         {3, 0, -3},
         up,
         0.0},
    };
    for (const Case& k : cases) {
        LightX* light = make(k.type);
        light->setFalloff(k.falloff);
        light->setDistance(k.distance);
        light->setIntensity(k.intensity);
        EXPECT_NEAR(light->computeAttenuation(k.point, k.normal), k.expected, 1e-6) << k.label;
    }

    // Between the cones the amount falls smoothly from full at the inner cone to 0 at the outer.
    LightX* spot = make(ShadingLight::kSpot);
    spot->setSpotAngles(20, 40);
    auto amount = [&](double degrees) {
        const double r = degrees * M_PI / 180.0;
        const Vector3 p = {10 * std::sin(r), 0, -10 * std::cos(r)};
        // A normal facing the light.
        return spot->computeAttenuation(p, normalizeVector3({-p[0], -p[1], -p[2]}));
    };
    EXPECT_NEAR(amount(19.999), 1.0, 1e-6);
    // The smoothing runs over the cosines: halfway between them it gives half.
    const double halfway =
        std::acos((std::cos(20 * M_PI / 180) + std::cos(40 * M_PI / 180)) / 2) * 180 / M_PI;
    EXPECT_NEAR(amount(halfway), 0.5, 1e-5);
    EXPECT_NEAR(amount(30), 0.61278, 1e-4) << "3t^2 - 2t^3 with t = 0.5757";
    EXPECT_NEAR(amount(39.999), 0.0, 1e-6);
    EXPECT_GT(amount(25), amount(35));
}

TEST_F(LightTest, HighlightTowardTheMirrorDirection) {
    LightX* light = make(ShadingLight::kDirectional);
    light->setIntensity(0.5);
    const float tint[4] = {1, 0.5f, 0.25f, 1};
    float out[4];
    // Light straight down (from +z), eye straight above: the halfway vector is the normal.
    light->computeHighlight(out, {0, 0, 10}, {0, 0, 0}, {0, 0, 2}, 20, tint);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // Off the mirror direction the rational power falls off: s / (n - n s + s).
    const double s = std::cos(M_PI / 8);  // halfway between the light and an eye at 45 degrees
    light->computeHighlight(out, {10, 0, 10}, {0, 0, 0}, {0, 0, 1}, 20, nullptr);
    EXPECT_NEAR(out[0], s / (20 - 20 * s + s) * 0.5, 1e-6);
    EXPECT_NEAR(out[3], out[0], 1e-7) << "the light's own white";
    // Facing away: nothing.
    light->computeHighlight(out, {0, 0, 10}, {0, 0, 0}, {0, 0, -1}, 20, nullptr);
    EXPECT_EQ(out[0], 0.0f);

    LightX* spot = make(ShadingLight::kSpot, {0, 0, 10});
    spot->computeHighlight(out, {0, 0, 10}, {50, 0, 0}, {0, 0, 1}, 20, nullptr);
    EXPECT_EQ(out[0], 0.0f) << "outside the outer cone";
}

TEST_F(LightTest, CopiesKeepEverySettingButTheBuffer) {
    LightX* source = make(ShadingLight::kSpot);
    source->setIntensity(3);
    source->setCastsShadows(true);
    source->setShadowMapXRes(1024);
    RecordingMap map;
    source->setShadowBuffer(&map);

    LightX* copy = new LightX(&scene, "Copy", *source);
    EXPECT_TRUE(copy->isEqual(*source));
    EXPECT_EQ(copy->getShadowMapXRes(), 1024);
    EXPECT_EQ(copy->getShadowBuffer(), nullptr);
    LightX* assigned = make(ShadingLight::kPoint);
    *assigned = *source;
    EXPECT_TRUE(assigned->isEqual(*source));
    EXPECT_EQ(assigned->getShadowBuffer(), nullptr);

    assigned->setIntensity(3.0009);
    EXPECT_TRUE(assigned->isEqual(*source)) << "within 0.001";
    assigned->setIntensity(3.002);
    EXPECT_FALSE(assigned->isEqual(*source));
}

TEST_F(LightTest, SampleTables) {
    const Vector3Array& four = getLightSampleTable(4);
    ASSERT_EQ(four.count(), 4);
    const double h = 0.5 * std::sqrt(0.5);
    const Vector3 expected[4] = {{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(four[i][k], expected[i][k], 1e-12) << i;
    EXPECT_EQ(getLightSampleTable(1).count(), 1);
    EXPECT_EQ(getLightSampleTable(1)[0], (Vector3{0, 1, 0}));
    EXPECT_EQ(getLightSampleTable(256).count(), 256);
    EXPECT_EQ(&getLightSampleTable(37), &getLightSampleTable(36)) << "other counts take 36";
}

TEST_F(LightTest, TracedShadowsOfOneBlocker) {
    BlockerScene blockers;
    blockers.settings.rayTraceShadows = true;
    ScopedService<ObjectServices> installed(blockers);
    const Vector3 up = {0, 0, 1};

    LightX* light = make(ShadingLight::kPoint, {0, 0, 10});
    light->setShadowSoftness(1);
    EXPECT_EQ(light->computeShadow({0, 0, 0}, up), 1.0f) << "shadows off for the light";
    light->setCastsShadows(true);
    blockers.settings.renderShadows = false;
    EXPECT_EQ(light->computeShadow({0, 0, 0}, up), 1.0f) << "shadows off for the render";
    blockers.settings.renderShadows = true;

    struct Case {
        const char* label;
        double darkness;
        double opacity;
        bool transparent;
        double expected;
    } cases[] = {
        {"full shadow", 0.8, 1, false, 0.2},
        {"darkness 0", 0.0, 1, false, 1.0},
        {"darkness 1", 1.0, 1, false, 0.0},
        {"transparent blocker", 0.8, 0.0, true, 1.0},
        {"half-transparent blocker", 0.8, 0.5, true, 0.6},
        {"opaque blocker with transparent shadows", 0.8, 1.0, true, 0.2},
    };
    for (const Case& k : cases) {
        light->setShadowDarkness(k.darkness);
        blockers.opacity = k.opacity;
        blockers.settings.shadowsHaveTransparency = k.transparent;
        EXPECT_NEAR(light->computeShadow({0, 0, 0}, up), k.expected, 1e-6) << k.label;
    }
    blockers.settings.shadowsHaveTransparency = false;
    light->setShadowDarkness(0.8);

    // Beyond the light the blocker does not count; a surface facing away is dark untraced.
    blockers.height = 12;
    EXPECT_EQ(light->computeShadow({0, 0, 0}, up), 1.0f);
    blockers.traced = 0;
    EXPECT_NEAR(light->computeShadow({0, 0, 0}, {0, 0, -1}), 0.2, 1e-6);
    EXPECT_EQ(blockers.traced, 0);
    blockers.height = 5;

    // A directional light has no reach: the blocker at any height shadows.
    LightX* sun = make(ShadingLight::kDirectional, {0, 0, 10});
    sun->setCastsShadows(true);
    sun->setShadowSoftness(1);
    blockers.height = 400;
    EXPECT_NEAR(sun->computeShadow({0, 0, 0}, up), 0.2, 1e-6);
    blockers.height = 5;

    // A spot point outside the outer cone is in shadow whatever blocks it.
    LightX* spot = make(ShadingLight::kSpot, {0, 0, 10});
    spot->setCastsShadows(true);
    spot->setShadowSoftness(1);
    blockers.xMin = 1000;
    EXPECT_NEAR(spot->computeShadow({30, 0, 0}, up), 0.2, 1e-6);
    EXPECT_EQ(spot->computeShadow({0, 0, 0}, up), 1.0f);
}

TEST_F(LightTest, SoftShadowsAverageTheSamplesTheBlockerHides) {
    BlockerScene blockers;
    blockers.settings.rayTraceShadows = true;
    blockers.xMax = 0;  // the blocker covers x < 0 halfway up
    ScopedService<ObjectServices> installed(blockers);

    for (int rays : {4, 16, 36, 64}) {
        blockers.settings.numShadowRays = rays;
        LightX* light = make(ShadingLight::kPoint, {0, 0, 10});
        light->setCastsShadows(true);
        light->setShadowSoftness(2);  // the samples spread over a disk of radius 5
        const Vector3Array& samples = getLightSampleTable(rays);
        double expected = 0;
        for (int i = 0; i < samples.count(); ++i)
            expected += samples[i][0] * 10.0 < 0 ? 0.2 : 1.0;
        expected /= samples.count();
        const float value = light->computeShadow({0, 0, 0}, {0, 0, 1});
        EXPECT_NEAR(value, expected, 1e-6) << rays;
        EXPECT_GT(value, 0.2f);
        EXPECT_LT(value, 1.0f);
    }
}

TEST_F(LightTest, ShadowMapLookups) {
    BlockerScene settings;  // shadow maps: ray tracing off
    ScopedService<ObjectServices> installed(settings);
    RecordingMap map;

    LightX* sun = make(ShadingLight::kDirectional);
    sun->setCastsShadows(true);
    EXPECT_EQ(sun->computeShadow({0, 0, 0}, {0, 0, 1}), 1.0f) << "no map: lit";
    sun->setShadowBuffer(&map);
    map.matrix = makeTranslationMatrix(0, 0, -20);  // the scene 20 in front of the light
    // x from -10 to 10 over 200 pixels, y from -5 to 5 over 100.
    EXPECT_NEAR(sun->computeShadow({2.5, -1, 3}, {0, 0, 1}), 1 - 0.75 * 0.8, 1e-6);
    EXPECT_EQ(map.x, 125);
    EXPECT_EQ(map.y, 40);
    EXPECT_DOUBLE_EQ(map.depth, 17.0);
    map.lit = 1.0;
    EXPECT_EQ(sun->computeShadow({2.5, -1, 3}, {0, 0, 1}), 1.0f);
    const int asked = map.asked;
    EXPECT_EQ(sun->computeShadow({10.5, 0, 0}, {0, 0, 1}), 1.0f) << "outside the map";
    EXPECT_EQ(map.asked, asked);

    // A spot light's map is a perspective view: the lens scale over the depth.
    LightX* spot = make(ShadingLight::kSpot);
    spot->setCastsShadows(true);
    spot->setShadowBuffer(&map);
    map.lit = 0.5;
    map.focal = 2.0;
    map.matrix = Matrix4();
    EXPECT_NEAR(spot->computeShadow({1, 0.5, -10}, {0, 0, 1}), 1 - 0.5 * 0.8, 1e-6);
    EXPECT_EQ(map.x, int(200 * 1 * 0.2 + 100 + 0.5));
    EXPECT_EQ(map.y, int(100 * 0.5 * 0.2 + 50 + 0.5));
    EXPECT_DOUBLE_EQ(map.depth, 10.0);
    EXPECT_EQ(spot->computeShadow({NAN, 0, -10}, {0, 0, 1}), 1.0f) << "not a number: outside";
}

TEST_F(LightTest, TheShadingFindsTheVisibleLightsInListOrder) {
    LightX* key = new LightX(&scene, "Key");
    LightX* hidden = new LightX(&scene, "Hidden");
    LightX* fill = new LightX(&scene, "Fill");
    LightX* underHidden = new LightX(&scene, "Under Hidden");
    hidden->setVisible(false);
    ASSERT_TRUE(underHidden->linkParent(hidden));
    PtrArray<ShadingLight*> lights;
    collectShadingLights(scene, lights);
    ASSERT_EQ(lights.count(), 2);
    EXPECT_EQ(lights[0], static_cast<ShadingLight*>(key));
    EXPECT_EQ(lights[1], static_cast<ShadingLight*>(fill));
}
