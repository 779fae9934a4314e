// The sampling render driver with the software renderer: what a pixel shows (coverage, fading,
// transparency, cut-outs, the picture's orientation and region), anti-aliasing converging to
// the covered area, identical pictures on one thread and on all, the shadow buffers of a pass,
// cancelling, and input that cannot or must not render.

#include "render/software/sampling_pass.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "core/matrix_ops.h"
#include "core/progress.h"
#include "materials/raster_image.h"
#include "objects/base/object_services.h"
#include "objects/cameras/light.h"
#include "render/render_services.h"
#include "render/shadow_buffer.h"
#include "render/software/sampling_preparation.h"
#include "tests/render/raster_fixtures.h"
#include "tests/support/render_test_scene.h"

namespace {

using rastertest::MeshBuilder;

class PassServices : public RenderServices {
  public:
    bool multiThreadedRendering() override { return multiThreaded; }
    void renderFailed(const char* message) override { failure = message; }
    // The progress callback the fixture installs.
    static void forward(void* argument, int done, int total) {
        auto* self = static_cast<PassServices*>(argument);
        if (self->progress) self->progress(done, total);
    }

    std::function<void(int, int)> progress;
    bool multiThreaded = true;
    std::string failure;
};

class SamplingPassTest : public ::testing::Test {
  protected:
    SamplingPassTest() : scoped(services) { setProgressCallback(&PassServices::forward, &services); }
    ~SamplingPassTest() override { setProgressCallback(nullptr, nullptr); }

    // A picture of the parameters' size filled with a colour no render writes.
    std::unique_ptr<RasterImage> picture() {
        auto image = std::make_unique<RasterImage>(int(s.params.outputWidth),
                                                   int(s.params.outputHeight),
                                                   int(RasterImage::kFloatRGBA));
        const float unwritten[4] = {0.25f, 0.5f, 0.75f, 0.125f};
        image->fill(unwritten);
        image->setHasAlpha(false);
        return image;
    }
    static std::array<float, 4> pixel(const RasterImage& image, int x, int y) {
        std::array<float, 4> c{};
        image.getPixel(x, y, c.data());
        return c;
    }
    static bool unwritten(const RasterImage& image, int x, int y) {
        return pixel(image, x, y) == std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.125f};
    }
    // A square of side 2 facing the camera at depth z (world), of the material.
    ObjectP* square(const char* name, const char* material, double z = 0, double x = 0) {
        ObjectP* o = s.object(name, MeshBuilder().rectangle(x - 1, -1, x + 1, 1, z).build());
        o->setPartMaterial(0, material, Object::kFront);
        return o;
    }

    PassServices services;
    ScopedService<RenderServices> scoped;
    rastertest::RasterScene s;
};

}  // namespace

TEST_F(SamplingPassTest, PixelsShowCoverageFadeTransparencyAndCutOuts) {
    // Camera at z = 10: a square of side 2 at z = 0 spans 9.14 pixels each way from (32, 24).
    s.flatMaterial("Red", 1, 0, 0);
    s.flatMaterial("Blue", 0, 0, 1);
    MaterialX* glass = s.flatMaterial("Glass", 0, 1, 0);
    glass->setTransparency(0.5);
    MaterialX* matte = s.flatMaterial("Hole", 1, 1, 1);
    matte->setStyle(MaterialX::kMatte);
    square("Back", "Blue", -2, 0);
    square("Front", "Glass", 0, 0);
    ObjectP* faded = square("Faded", "Red", 0, -2.6);
    faded->setOpacity(0.5);
    square("Cut", "Hole", 0, 2.6);
    auto image = picture();
    image->allocAuxPlane();
    ASSERT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);

    // Row 24 from the bottom is picture row 23 from the top.
    auto at = [&](int x) { return pixel(*image, x, 47 - 24); };
    const auto* cutout = reinterpret_cast<const double*>(image->auxPlane());
    // Nothing there: the pixel keeps its value.
    EXPECT_TRUE(unwritten(*image, 1, 1));
    // The faded red square: half its colour.
    EXPECT_NEAR(at(10)[0], 0.5, 1e-6);
    EXPECT_NEAR(at(10)[3], 0.5, 1e-6);
    // Glass in front of blue: the glass's colour over what it lets through.
    const auto through = at(32);
    EXPECT_GT(through[1], 0.05);
    EXPECT_GT(through[2], 0.05);
    EXPECT_NEAR(through[3], 1.0, 1e-6);
    // The cut-out: transparent black, counted in the cut-out plane.
    const int hole = 32 + 24;
    EXPECT_EQ(at(hole), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(cutout[size_t(23 * 64 + hole)], 1.0);
    EXPECT_EQ(cutout[size_t(23 * 64 + 32)], 0.0);
    EXPECT_TRUE(image->hasAlpha());
}

TEST_F(SamplingPassTest, ASurfaceSeenFromBehindShowsItsBackMaterial) {
    s.flatMaterial("Red", 1, 0, 0);
    s.flatMaterial("Blue", 0, 0, 1);
    // Two squares with a red front and a blue back: the left one faces the camera, the right
    // one faces away.
    ObjectP* facing = square("Facing", "Red", 0, -2.6);
    ObjectP* away = s.object(
        "Away", MeshBuilder().polygon({{1.6, -1, 0}, {1.6, 1, 0}, {3.6, 1, 0}, {3.6, -1, 0}}).build());
    away->setPartMaterial(0, "Red", Object::kFront);
    for (ObjectP* o : {facing, away})
        o->setPartMaterial(0, "Blue", Object::kBack);
    auto image = picture();
    ASSERT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    EXPECT_EQ(pixel(*image, 32 - 24, 23), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(pixel(*image, 32 + 24, 23), (std::array<float, 4>{0, 0, 1, 1}));
}

TEST_F(SamplingPassTest, PictureRowsRunFromTheTopAndARegionLeavesTheRestAlone) {
    s.flatMaterial("White", 1, 1, 1);
    // A bar in the upper half of the view.
    s.object("Bar", MeshBuilder().rectangle(-3, 1, 3, 2, 0).build())
        ->setPartMaterial(0, "White", Object::kFront);
    auto image = picture();
    ASSERT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    // y from 1 to 2 is 9 to 18 pixels above the centre row 24: picture rows 6 to 14.
    EXPECT_EQ(pixel(*image, 32, 10)[3], 1.0f);
    EXPECT_TRUE(unwritten(*image, 32, 37));

    // Only columns 20 to 29 and picture rows 8 to 11.
    s.params.useRegion = 1;
    s.params.region = vqRect(20, 8, 30, 12);
    auto part = picture();
    ASSERT_EQ(renderSamplingPass(part.get(), s.scene, s.params), 0);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inRegion = x >= 20 && x < 30 && y >= 8 && y < 12;
            if (inRegion) {
                EXPECT_EQ(pixel(*part, x, y), pixel(*image, x, y)) << x << ", " << y;
            } else {
                EXPECT_TRUE(unwritten(*part, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(SamplingPassTest, ACameraNameTheSceneLacksRendersThroughItsFirstCamera) {
    s.flatMaterial("White", 1, 1, 1);
    square("Square", "White", 0, -1.5);
    // A default camera elsewhere, made after the first one.
    auto* other = new CameraX(&s.scene, "dflt_cam");
    other->setMode(Camera::TRANSFORM);
    other->getTransform().setMatrix(makeTranslationMatrix(6, 0, 10));
    auto named = picture();
    ASSERT_EQ(renderSamplingPass(named.get(), s.scene, s.params), 0);
    s.params.cameraName = "missing";
    auto fallback = picture();
    ASSERT_EQ(renderSamplingPass(fallback.get(), s.scene, s.params), 0);
    EXPECT_EQ(std::memcmp(named->getPixelData(), fallback->getPixelData(), size_t(64) * 48 * 16),
              0);
    EXPECT_EQ(pixel(*fallback, 22, 23)[3], 1.0f);
}

TEST_F(SamplingPassTest, ARegionRenderCastsTheShadowsOfTheWholeScene) {
    std::string whyNot;
    auto ts = rendertest::RenderTestScene::make(rendertest::SceneOptions{}, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.outputWidth = params.frameWidth = 120;
    params.outputHeight = params.frameHeight = 75;
    params.antiAliasLevel = 1;
    params.finalQuality = 1;
    params.castShadows = 1;
    params.shadowMapSize = 512;
    auto render = [&](const ViewRenderParams& p) {
        auto image = std::make_unique<RasterImage>(120, 75, int(RasterImage::kFloatRGBA));
        EXPECT_EQ(renderSamplingPass(image.get(), *ts->scene, p), 0);
        return image;
    };
    const auto whole = render(params);
    ViewRenderParams unshadowed = params;
    unshadowed.castShadows = 0;
    const auto noShadows = render(unshadowed);
    // The floor behind and right of the text, where its shadow falls.
    ViewRenderParams part = params;
    part.useRegion = 1;
    part.region = vqRect(20, 30, 110, 60);
    const auto region = render(part);
    int shadowed = 0;
    for (int y = 30; y < 60; ++y) {
        for (int x = 20; x < 110; ++x) {
            EXPECT_EQ(pixel(*region, x, y), pixel(*whole, x, y)) << x << ", " << y;
            shadowed += pixel(*whole, x, y) != pixel(*noShadows, x, y);
        }
    }
    EXPECT_GT(shadowed, 50);
}

TEST_F(SamplingPassTest, StraightEdgesConvergeToTheirCoveredAreaAsTheLevelRises) {
    // A white half-plane whose edge crosses the picture at a slope of 0.37, unlit.
    s.flatMaterial("White", 1, 1, 1);
    s.params.outputWidth = 32;
    s.params.outputHeight = 32;
    const double slope = 0.37, offset = 0.3;
    s.object("Half", MeshBuilder()
                         .polygon({{-50, -50 * slope + offset, 0},
                                   {50, 50 * slope + offset, 0},
                                   {50, 60, 0},
                                   {-50, 60, 0}})
                         .build())
        ->setPartMaterial(0, "White", Object::kFront);
    // The edge on the screen: one unit is 32 / 35 x 5 pixels, the centre (16, 16).
    const double k = 32.0 / 35.0 * 5.0;
    auto covered = [&](int x, int row) {
        // The share of the pixel above the edge, by a fine grid.
        int inside = 0;
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                const double wx = (x + (i + 0.5) / 64 - 16) / k;
                const double wy = (row + (j + 0.5) / 64 - 16) / k;
                inside += wy > slope * wx + offset;
            }
        return inside / 4096.0;
    };
    double previous = 1.0;
    for (int level : {1, 2, 4, 8}) {
        s.params.antiAliasLevel = level;
        auto image = picture();
        ASSERT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
        double worst = 0.0;
        for (int row = 0; row < 32; ++row) {
            for (int x = 0; x < 32; ++x) {
                const double area = covered(x, row);
                const auto c = pixel(*image, x, 31 - row);
                const double alpha = unwritten(*image, x, 31 - row) ? 0.0 : c[3];
                worst = std::max(worst, std::fabs(alpha - area));
            }
        }
        // n samples a side miss at most about one column of samples of an edge pixel.
        EXPECT_LE(worst, 1.0 / level + 0.02) << level;
        EXPECT_LT(worst, previous) << level;
        previous = worst;
    }
}

TEST_F(SamplingPassTest, OneThreadAndAllThreadsRenderTheSamePicture) {
    if (omp_get_max_threads() < 2) GTEST_SKIP() << "one processor: nothing to compare";
    // Extruded text, a sphere and a floor, lit by two lights with shadows, with ambient
    // occlusion per sample: every kind of work of a pass, over eight tile rows.
    std::string whyNot;
    auto ts = rendertest::RenderTestScene::make(rendertest::SceneOptions{}, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.outputWidth = params.frameWidth = 200;
    params.outputHeight = params.frameHeight = 120;
    params.antiAliasLevel = 3;
    params.finalQuality = 1;
    params.castShadows = 1;
    params.shadowMapSize = 512;
    params.ambientOcclusion = 3;
    params.ambientRays = 4;
    auto render = [&](bool multiThreaded) {
        services.multiThreaded = multiThreaded;
        auto image = std::make_unique<RasterImage>(200, 120, int(RasterImage::kFloatRGBA));
        EXPECT_EQ(renderSamplingPass(image.get(), *ts->scene, params), 0);
        return image;
    };
    const auto one = render(false);
    const auto all = render(true);
    EXPECT_EQ(std::memcmp(one->getPixelData(), all->getPixelData(), size_t(200) * 120 * 16), 0);
    int shown = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            shown += pixel(*all, x, y)[3] > 0.0f;
    EXPECT_GT(shown, 200 * 120 / 2);
}

TEST_F(SamplingPassTest, ShadowBuffersLiveForOnePassWhenLightsCastThroughThem) {
    square("Box", "defaultMtl");
    LightX* sun = new LightX(&s.scene, "Sun");
    sun->setType(ShadingLight::kDirectional);
    sun->setCastsShadows(true);
    sun->getTransform().setMatrix(makeTranslationMatrix(0, 0, 50));
    LightX* bulb = new LightX(&s.scene, "Bulb");  // a point light has no buffer
    bulb->setCastsShadows(true);
    s.params.castShadows = 1;
    s.params.shadowMapSize = 64;

    // Progress is reported from the workers too.
    struct Seen {
        LightX* sun;
        LightX* bulb;
        std::atomic<int> sunBuffers{0};
        std::atomic<int> otherSizes{0};
        std::atomic<int> bulbBuffers{0};
    } seen{sun, bulb};
    services.progress = [s = &seen](int, int) {
        if (auto* b = dynamic_cast<ShadowBuffer*>(s->sun->getShadowBuffer())) {
            ++s->sunBuffers;
            s->otherSizes += b->getWidth() != 64 || b->getHeight() != 64;
        }
        s->bulbBuffers += s->bulb->getShadowBuffer() != nullptr;
    };
    ASSERT_EQ(renderSamplingPass(nullptr, s.scene, s.params), 0);
    EXPECT_GT(seen.sunBuffers.load(), 0);
    EXPECT_EQ(seen.otherSizes.load(), 0);
    EXPECT_EQ(seen.bulbBuffers.load(), 0);
    EXPECT_EQ(sun->getShadowBuffer(), nullptr);

    // Shadows off, or traced: no buffer.
    for (bool traced : {false, true}) {
        struct TracedShadows : ObjectServices {
            LightShadowSettings lightShadowSettings() override {
                LightShadowSettings settings;
                settings.rayTraceShadows = true;
                return settings;
            }
        } tracedShadows;
        std::optional<ScopedService<ObjectServices>> scope;
        if (traced) scope.emplace(tracedShadows);
        s.params.castShadows = traced ? 1 : 0;
        seen.sunBuffers = 0;
        ASSERT_EQ(renderSamplingPass(nullptr, s.scene, s.params), 0);
        EXPECT_EQ(seen.sunBuffers.load(), 0) << traced;
    }
    services.progress = nullptr;
}

TEST_F(SamplingPassTest, ShadowBufferHoldsDepthsBetweenTheSurfacesTheLightSees) {
    // A closed box 2 units deep under a light looking down -z from z = 20.
    PackedObjDB box = MeshBuilder()
                          .rectangle(-1, -1, 1, 1, 1)
                          .polygon({{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}})
                          .polygon({{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}})
                          .polygon({{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}})
                          .polygon({{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}})
                          .polygon({{-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}})
                          .build();
    s.object("Box", box);
    s.object("Floor", MeshBuilder().rectangle(-6, -6, 6, 6, -4).build());
    for (int type : {ShadingLight::kDirectional, ShadingLight::kSpot}) {
        LightX& light = *new LightX(&s.scene, "Light");
        light.setType(type);
        light.setSpotAngles(30, 40);
        light.setShadowSoftness(1);
        light.setCastsShadows(true);
        light.getTransform().setMatrix(makeTranslationMatrix(0, 0, 20));
        light.prepareWorldDirection();
        s.params.shadowMapSize = 128;
        std::unique_ptr<ShadowBuffer> buffer = buildShadowBuffer(s.scene, light, s.params);
        ASSERT_NE(buffer, nullptr);
        const double* bounds = buffer->getPixelBounds();
        ASSERT_LE(bounds[0], bounds[1]) << type;
        light.setShadowBuffer(buffer.get());
        // The box's top and bottom lie 2 apart in the light's depth, in front of it; the spot
        // looks from its own place (the top 19 away), the sun's window is placed over the scene.
        const Vector3 top = transformPoint(buffer->getLightMatrix(), {0, 0, 1});
        const Vector3 bottom = transformPoint(buffer->getLightMatrix(), {0, 0, -1});
        EXPECT_NEAR(top[2] - bottom[2], 2.0, 1e-6) << type;
        EXPECT_GT(-top[2], 0.0) << type;
        if (type == ShadingLight::kSpot) {
            EXPECT_NEAR(-top[2], 19.0, 1e-6);
        }
        // A point on the floor under the box is in shadow, one beside it is lit.
        EXPECT_LT(light.computeShadow({0.2, 0.1, -4}, {0, 0, 1}), 0.5f) << type;
        EXPECT_EQ(light.computeShadow({4.5, 3.5, -4}, {0, 0, 1}), 1.0f) << type;
        // The top of the box is lit.
        EXPECT_EQ(light.computeShadow({0.2, 0.1, 1}, {0, 0, 1}), 1.0f) << type;
        light.setShadowBuffer(nullptr);
    }
    // Lights of other kinds get none.
    LightX* bulb = new LightX(&s.scene, "Bulb");
    EXPECT_EQ(buildShadowBuffer(s.scene, *bulb, s.params), nullptr);
}

TEST_F(SamplingPassTest, TransparentShadowsLetLightThroughByTheOccludersOpacity) {
    // A box of half-transparent glass and an opaque one on a floor, under a sun looking down.
    struct TransparentShadows : ObjectServices {
        LightShadowSettings lightShadowSettings() override {
            LightShadowSettings settings;
            settings.shadowsHaveTransparency = transparent;
            return settings;
        }
        bool transparent = true;
    } settings;
    ScopedService<ObjectServices> installed(settings);
    s.flatMaterial("Glass", 0.2f, 0.9f, 0.3f)->setTransparency(0.5);
    s.object("GlassBox", MeshBuilder().box({-3, -1, -1}, {-1, 1, 1}).build())
        ->setPartMaterial(0, "Glass", Object::kFront);
    s.object("SolidBox", MeshBuilder().box({1, -1, -1}, {3, 1, 1}).build());
    s.object("Floor", MeshBuilder().rectangle(-6, -6, 6, 6, -4).build());
    LightX* sun = new LightX(&s.scene, "Sun");
    sun->setType(ShadingLight::kDirectional);
    sun->setShadowSoftness(1);
    sun->setCastsShadows(true);
    sun->getTransform().setMatrix(makeTranslationMatrix(0, 0, 20));
    sun->prepareWorldDirection();
    s.params.shadowMapSize = 128;
    const double darkness = sun->getShadowDarkness();
    for (bool transparent : {true, false}) {
        settings.transparent = transparent;
        std::unique_ptr<ShadowBuffer> buffer = buildShadowBuffer(s.scene, *sun, s.params);
        ASSERT_NE(buffer, nullptr);
        sun->setShadowBuffer(buffer.get());
        const double underGlass = sun->computeShadow({-2, 0.2, -4}, {0, 0, 1});
        const double underSolid = sun->computeShadow({2, 0.2, -4}, {0, 0, 1});
        sun->setShadowBuffer(nullptr);
        // The opaque box shadows fully either way; the glass lets half the light through when
        // shadows have transparency (the shaded alpha of the glass is 0.5).
        EXPECT_NEAR(underSolid, 1 - darkness, 1e-6) << transparent;
        EXPECT_NEAR(underGlass, transparent ? 1 - 0.5 * darkness : 1 - darkness, 1e-3)
            << transparent;
        EXPECT_EQ(buffer->hasAlpha(), transparent);
    }
}

TEST_F(SamplingPassTest, CancellingStopsThePassPromptly) {
    s.flatMaterial("White", 1, 1, 1);
    s.params.outputWidth = 600;
    s.params.outputHeight = 400;
    s.object("Wall", MeshBuilder().rectangle(-40, -40, 40, 40, -5).build())
        ->setPartMaterial(0, "White", Object::kFront);
    struct Count {
        std::atomic<int> calls{0};
    } count;
    services.progress = [c = &count](int, int) {
        if (++c->calls == 30) setCancelState(true, -1);
    };
    auto image = picture();
    EXPECT_EQ(renderSamplingPass(image.get(), s.scene, s.params), -1);
    services.progress = nullptr;
    setCancelState(false, 0);
    // Rows stopped soon after: most of the picture is untouched.
    int written = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            written += !unwritten(*image, x, y);
    EXPECT_LT(written, 600 * 400 / 4);
    EXPECT_LT(count.calls.load(), 400);
}

TEST_F(SamplingPassTest, InputThatCannotRenderIsRefusedWithAReason) {
    s.flatMaterial("White", 1, 1, 1);
    struct Case {
        const char* label;
        double width, height;
        int level;
        const char* camera;
        const char* reason;
    } cases[] = {
        {"no pixels", 0, 10, 1, "cam", "no pixels"},
        {"a side too long", 2e6, 10, 1, "cam", "too large"},
        {"too many pixels", 40000, 40000, 1, "cam", "too large"},
        {"too many samples a pixel", 10, 10, 17, "cam", "anti-aliasing"},
    };
    for (const Case& c : cases) {
        s.params.outputWidth = c.width;
        s.params.outputHeight = c.height;
        s.params.antiAliasLevel = c.level;
        services.failure.clear();
        EXPECT_EQ(renderSamplingPass(nullptr, s.scene, s.params), -1) << c.label;
        EXPECT_NE(services.failure.find(c.reason), std::string::npos) << c.label;
    }
    // A scene without any camera, even when a light makes a shadow buffer's camera.
    SceneX empty;
    s.params.outputWidth = s.params.outputHeight = 8;
    s.params.antiAliasLevel = 1;
    s.params.castShadows = 1;
    auto* sun = new LightX(&empty, "Sun");
    sun->setType(ShadingLight::kDirectional);
    sun->setCastsShadows(true);
    services.failure.clear();
    EXPECT_EQ(renderSamplingPass(nullptr, empty, s.params), -1);
    EXPECT_NE(services.failure.find("no camera"), std::string::npos);
    EXPECT_EQ(sun->getShadowBuffer(), nullptr);
}

TEST_F(SamplingPassTest, EmptyTinyHugeAndDamagedScenesRender) {
    s.flatMaterial("White", 1, 1, 1);
    // An empty scene writes nothing.
    auto image = picture();
    EXPECT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    EXPECT_TRUE(unwritten(*image, 10, 10));

    // A damaged mesh (a vertex that is not a number, a degenerate face) beside a good square:
    // the square renders.
    const double nan = std::nan("");
    s.object("Damaged", MeshBuilder()
                            .polygon({{nan, 0, 0}, {1, 0, 0}, {1, 1, 0}})
                            .polygon({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})
                            .build())
        ->setPartMaterial(0, "White", Object::kFront);
    square("Good", "White");
    image = picture();
    EXPECT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    EXPECT_EQ(pixel(*image, 32, 23)[3], 1.0f);

    // The camera inside a box: only what lies beyond the near plane shows.
    s.object("Around", MeshBuilder()
                           .rectangle(-5, -5, 5, 5, 15)
                           .polygon({{-5, -5, 5}, {-5, 5, 5}, {5, 5, 5}, {5, -5, 5}})
                           .build())
        ->setPartMaterial(0, "White", Object::kFront);
    image = picture();
    EXPECT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    EXPECT_EQ(pixel(*image, 32, 23)[3], 1.0f);

    // One pixel.
    s.params.outputWidth = s.params.outputHeight = 1;
    image = picture();
    EXPECT_EQ(renderSamplingPass(image.get(), s.scene, s.params), 0);
    EXPECT_EQ(pixel(*image, 0, 0)[3], 1.0f);

    // 16000 x 16000 pixels, without a picture: every tile is laid out, only the few the small
    // square reaches are scanned.
    DAGNode::fromMember(s.scene.findMember(kMemberTypeObject, "Around"))->setVisible(false);
    s.params.outputWidth = s.params.outputHeight = 16000;
    s.placeCamera({0, 0, 10000});
    EXPECT_EQ(renderSamplingPass(nullptr, s.scene, s.params), 0);
    EXPECT_TRUE(services.failure.empty());
}

// The sun's shadow buffer and its traced shadow rays agree on which points of the floor around
// extruded text and a sphere lie in shadow, away from the shadows' edges.
TEST(SamplingPassShadows, BuffersAndTracedRaysAgreeAwayFromShadowEdges) {
    std::string whyNot;
    auto ts = rendertest::RenderTestScene::make(rendertest::SceneOptions{}, whyNot);
    if (!ts) GTEST_SKIP() << whyNot;
    SceneX& scene = *ts->scene;
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.castShadows = 1;
    params.shadowMapSize = 512;
    ASSERT_EQ(prepareSceneForSampling(scene, params, true), 0);
    std::unique_ptr<ShadowBuffer> buffer = buildShadowBuffer(scene, *ts->sun, params);
    ASSERT_NE(buffer, nullptr);
    ts->sun->setShadowBuffer(buffer.get());

    const double darkness = ts->sun->getShadowDarkness();
    // 1 lit, 0 in shadow, -1 neither (a soft edge).
    auto classify = [&](double lit) { return lit >= 0.999 ? 1 : lit <= 1 - darkness + 1e-3 ? 0 : -1; };
    auto shadow = [&](double x, double z, bool traced) {
        ts->objectServices.shadowSettings.rayTraceShadows = traced;
        return classify(ts->sun->computeShadow({x, 0.0, z}, {0, 1, 0}));
    };
    // The traced classification on a grid of the floor, 2 units apart; a point counts when the
    // points up to two steps around it are classed alike.
    const double step = 2.0, x0 = -80, z0 = -60;
    const int columns = int((ts->textWidth + 200) / step), rows = int(120 / step);
    std::vector<int> traced(size_t(columns * rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            traced[size_t(j * columns + i)] = shadow(x0 + i * step, z0 + j * step, true);
    int considered = 0, agreeing = 0, shadowed = 0;
    for (int j = 2; j < rows - 2; ++j) {
        for (int i = 2; i < columns - 2; ++i) {
            const int t = traced[size_t(j * columns + i)];
            bool nearEdge = t < 0;
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di)
                    nearEdge = nearEdge || traced[size_t((j + dj) * columns + i + di)] != t;
            if (nearEdge) continue;
            ++considered;
            shadowed += t == 0;
            agreeing += shadow(x0 + i * step, z0 + j * step, false) == t;
        }
    }
    ts->sun->setShadowBuffer(nullptr);
    releaseSamplingPreparation(scene);
    EXPECT_GT(shadowed, 100);
    EXPECT_GT(considered - shadowed, 100);
    EXPECT_GE(agreeing, 0.99 * considered) << agreeing << " of " << considered;
}
