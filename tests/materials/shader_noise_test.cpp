// The two noise shaders: the value shaping (points, smoothing, tone curve), the stretch, the
// looks against their noise cores, the grey reading, the presets, the keyword blocks (written and
// read back identical, older forms, unknown names) and bad parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/noise_shaping.h"
#include "materials/shader_block.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/keyword_blocks.h"

namespace {

std::array<float, 4> shadeNoise(const Shader& s, double u, double v, bool grey = false) {
    std::array<float, 4> out{};
    s.evaluate(out.data(), grey, u, v, u, v, 0, false, 0, 0);
    return out;
}

class NoiseShaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
};

}  // namespace

TEST_F(NoiseShaderTest, ValueShaping) {
    struct Case {
        double black, white, smooth, gamma, t, expected;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0, 0.0, 0.3, 0.3},     // nothing to do
        {0.0, 1.0, 0.0, 0.0, 1.7, 1.0},     // clamped
        {0.2, 0.6, 0.0, 0.0, 0.3, 0.25},    // stretched between the points
        {0.6, 0.4, 0.0, 0.0, 0.45, 0.75},   // crossed points invert
        {0.5, 0.5, 0.0, 0.0, 0.5001, 1.0},  // equal points: a hard switch
        {0.5, 0.5, 0.0, 0.0, 0.4999, 0.0},
        {0.0, 1.0, 0.5, 0.0, 0.25, 0.15625},                                  // full smooth-step
        {0.0, 1.0, 0.25, 0.0, 0.25, 0.203125},                                // half way to it
        {0.0, 1.0, 1.0, 0.0, 0.25, 1.75 * (3 * 0.015625 - 2 * 0.001953125)},  // contrast curve
        {0.0, 1.0, 1.0, 0.0, 0.75, 1 - 1.75 * (3 * 0.015625 - 2 * 0.001953125)},
    };
    for (const Case& c : cases) {
        const NoiseShaping s{c.black, c.white, c.smooth, c.gamma};
        EXPECT_NEAR(shapeNoiseValue(c.t, s, GammaCurve::make(c.gamma)), c.expected, 1e-9)
            << c.black << " " << c.white << " " << c.smooth << " t " << c.t;
    }
    // The tone curve runs from (0, 0) to (1, 1) and bows towards the second colour for a
    // positive gamma, towards the first for a negative one.
    for (const double g : {0.7, -0.5}) {
        const GammaCurve curve = GammaCurve::make(g);
        EXPECT_NEAR(curve.y(0.0), 0.0, 1e-9);
        EXPECT_NEAR(curve.y(1.0), 1.0, 1e-8);
        const NoiseShaping s{0, 1, 0, g};
        EXPECT_EQ(shapeNoiseValue(0.5, s, curve) > 0.5, g > 0) << g;
    }
    EXPECT_EQ(shapeNoiseValue(std::nan(""), NoiseShaping{}, GammaCurve{}), 0.0);
}

TEST_F(NoiseShaderTest, PerlinLooksStretchAndGreyReading) {
    ShaderNoisePerlin s;
    // Cloud, black to white: the colour is the shaped noise value.
    for (const auto& [u, v] : {std::pair{0.1, 0.2}, {0.77, 0.31}, {2.5, -1.25}}) {
        float p[2] = {float(u), float(v)};
        const double t = (s.noise().fractal2(p) + 1.0) * 0.5;
        EXPECT_NEAR(shadeNoise(s, u, v)[0], t, 1e-6);
        EXPECT_EQ(shadeNoise(s, u, v)[3], 1.0f);
    }
    // Stretch 0 and 1 give the same picture; -1 mirrors it left to right; 2 halves v.
    ShaderNoisePerlin zero, mirrored, tall;
    zero.params().Stretch = 0;
    mirrored.params().Stretch = -1;
    tall.params().Stretch = 2;
    for (ShaderNoisePerlin* n : {&zero, &mirrored, &tall})
        n->rebuild();
    EXPECT_EQ(shadeNoise(zero, 0.3, 0.6), shadeNoise(s, 0.3, 0.6));
    EXPECT_EQ(shadeNoise(mirrored, 0.3, 0.6), shadeNoise(s, -0.3, 0.6));
    EXPECT_EQ(shadeNoise(tall, 0.3, 0.6), shadeNoise(s, 0.3, 0.3));
    // Fewer than one octave: the constant mix at t = 0.5.
    ShaderNoisePerlin flat;
    flat.params().Complexity = 0.9;
    flat.rebuild();
    EXPECT_FLOAT_EQ(shadeNoise(flat, 0.42, 0.17)[1], 0.5f);
    // Lava sums absolute values: never below the middle.
    ShaderNoisePerlin lava;
    lava.params().Type = PerlinNoiseParams::kLava;
    lava.rebuild();
    for (int i = 0; i < 20; ++i)
        EXPECT_GE(shadeNoise(lava, 0.05 * i, 0.3)[0], 0.5f - 1e-6f);
    // Grey reading: equal channels and the alpha of the mix (a half-transparent first colour).
    ShaderNoisePerlin seeThrough;
    seeThrough.params().color1 = {1, 0, 0, 0.5f};
    seeThrough.rebuild();
    EXPECT_TRUE(seeThrough.hasTransparency());
    const auto grey = shadeNoise(seeThrough, 0.3, 0.3, true);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_LT(grey[3], 1.0f);
    EXPECT_GT(grey[3], 0.5f - 1e-6f);
}

TEST_F(NoiseShaderTest, MarbleStripesRunAlongV) {
    ShaderNoisePerlin m;
    m.params().Type = PerlinNoiseParams::kMarble;
    m.params().Complexity = 0;  // no noise: straight stripes, w = 0.5
    m.params().NumStripes = 4;
    m.params().Narrow = 0.5;
    m.rebuild();
    // m = sin(2 pi u) / 8 + 4u; at u = 0.25 that is 1.125: a stripe's edge region.
    EXPECT_EQ(shadeNoise(m, 0.0, 0.1), shadeNoise(m, 0.0, 0.9));  // along v nothing changes
    EXPECT_FLOAT_EQ(shadeNoise(m, 0.0, 0.5)[0], 1.0f);    // a stripe centre: the second colour
    EXPECT_FLOAT_EQ(shadeNoise(m, 0.125, 0.5)[0], 0.0f);  // between stripes: the first colour
}

TEST_F(NoiseShaderTest, CellularLooksAndPresets) {
    ShaderNoiseWorley s;
    // Soft, black to white, size 5: the distance to the nearest point in cubes of 1/5.
    for (const auto& [u, v] : {std::pair{0.1, 0.2}, {0.77, 0.31}}) {
        double p[3] = {u, v, 0.0};
        const double t = std::min(1.0, double(s.cells().evaluate(p)));
        EXPECT_NEAR(shadeNoise(s, u, v)[0], t, 1e-6);
    }
    const auto& presets = ShaderNoiseWorley::presets();
    ASSERT_EQ(presets.size(), 8u);
    EXPECT_EQ(presets.front().name, "Cellular");
    EXPECT_EQ(presets.back().name, "Starry Night");
    ShaderNoiseWorley starry;
    starry.applyPreset(presets.back());
    EXPECT_TRUE(starry.params().name.empty());
    EXPECT_FLOAT_EQ(starry.cells().exponent(), 0.4f);
    EXPECT_EQ(starry.cells().metric(), WorleyNoise::kMinkowski);
    // "Spots": white point 0.3, so every distance from 0.3 up shows the second colour (black),
    // and the feature points themselves the first (yellow).
    ShaderNoiseWorley spots;
    spots.applyPreset(presets[1]);
    int beyondWhite = 0;
    for (int i = 0; i < 40; ++i) {
        double p[3] = {0.031 * i, 0.017 * i, 0.0};
        const float t = spots.cells().evaluate(p);
        const auto c = shadeNoise(spots, 0.031 * i, 0.017 * i);
        EXPECT_NEAR(c[0], std::max(0.0, 1.0 - t / 0.3), 1e-5) << i;
        if (t >= 0.3f) ++beyondWhite;
    }
    EXPECT_GT(beyondWhite, 0);
    const auto& perlin = ShaderNoisePerlin::presets();
    ASSERT_EQ(perlin.size(), 20u);
    EXPECT_EQ(perlin[8].name, "Flames");
    EXPECT_FLOAT_EQ(perlin[8].color2[1], 0.901961f);
    EXPECT_EQ(perlin.back().name, "Torn Frosting");
}

TEST_F(NoiseShaderTest, KeywordBlocksRoundTrip) {
    ShaderNoisePerlin perlin;
    perlin.applyPreset(ShaderNoisePerlin::presets()[13]);  // Scratches: stretch, gamma, seed
    perlin.params().color2 = {0.25f, 0.5f, 0.75f, 0.5f};
    perlin.params().PointSmooth = 0.35;
    perlin.rebuild();
    ShaderNoiseWorley worley;
    worley.applyPreset(ShaderNoiseWorley::presets()[6]);
    worley.params().FlatQuality = 3;
    worley.params().Exponent = 7.5;
    worley.rebuild();
    for (Shader* shader : {static_cast<Shader*>(&perlin), static_cast<Shader*>(&worley)}) {
        const std::string text = blockText(*shader);
        auto loaded = createShader(shader->getClassName());
        ASSERT_NE(loaded, nullptr) << shader->getClassName();
        const LoadResult r = readBlockInto(text, *loaded);
        EXPECT_EQ(r.failures, 0) << r.errors;
        EXPECT_EQ(blockText(*loaded), text);
        EXPECT_TRUE(loaded->isEqual(*shader)) << text;
        EXPECT_EQ(shadeNoise(*loaded, 0.3, 0.7), shadeNoise(*shader, 0.3, 0.7));
        auto copy = shader->clone();
        EXPECT_TRUE(copy->isEqual(*shader));
        EXPECT_EQ(shadeNoise(*copy, 0.61, 0.2), shadeNoise(*shader, 0.61, 0.2));
    }
    EXPECT_NE(blockText(worley).find("Method \"Chebyshev\""), std::string::npos);
    EXPECT_NE(blockText(worley).find("FlatQuality 3"), std::string::npos);
    EXPECT_EQ(perlin.getKind(), Shader::kKindNoisePerlin);
    EXPECT_EQ(worley.getKind(), Shader::kKindNoiseWorley);
}

// A block reads and writes its numbers with their point whatever the user's locale: under a locale
// that writes "1,5" the text is the one written under "C", and its fractions read back whole.
TEST_F(NoiseShaderTest, KeywordBlocksKeepTheirPointUnderADecimalCommaLocale) {
    ShaderNoisePerlin perlin;
    perlin.params().PointSmooth = 0.35;
    perlin.params().Size = 2.5;
    perlin.rebuild();
    const std::string inC = blockText(perlin);
    ScopedDecimalCommaLocale comma;
    REQUIRE_DECIMAL_COMMA_LOCALE(comma);
    EXPECT_EQ(blockText(perlin), inC) << comma.name();
    ShaderNoisePerlin loaded;
    EXPECT_EQ(readBlockInto(inC, loaded).failures, 0);
    EXPECT_EQ(loaded.params().PointSmooth, 0.35) << comma.name();
    EXPECT_EQ(loaded.params().Size, 2.5) << comma.name();
}

TEST_F(NoiseShaderTest, OlderFormsAndUnknownNames) {
    struct Case {
        const char* line;
        double pointSmooth;
    };
    for (const Case c : {Case{"PointSmooth Smooth", 1.0}, Case{"PointSmooth Linear", 1.0},
                         Case{"PointSmooth .5", 1.0}, Case{"PointSmooth 0.5", 0.5}}) {
        ShaderNoisePerlin s;
        const std::string text =
            std::string("begin ShaderNoise\n") + c.line + "\nend ShaderNoise\n";
        EXPECT_EQ(readBlockInto(text, s).failures, 0);
        EXPECT_EQ(s.params().PointSmooth, c.pointSmooth) << c.line;
    }
    ShaderNoisePerlin p;
    p.params().Type = PerlinNoiseParams::kLava;
    readBlockInto("begin ShaderNoise\nType \"Plasma\"\nSize oops\nend ShaderNoise\n", p);
    EXPECT_EQ(p.params().Type, PerlinNoiseParams::kCloud);
    EXPECT_EQ(p.params().Size, 5.0);
    EXPECT_EQ(p.params().NumStripes, 5.0);  // absent: kept
    ShaderNoiseWorley w;
    EXPECT_EQ(readBlockInto("begin ShaderNoiseWorley\nType \"Voronoi\"\nMethod \"Minkowski\"\n"
                            "RingComplexity on\nFlatQuality off\nend ShaderNoiseWorley\n",
                            w)
                  .failures,
              0);
    EXPECT_EQ(w.params().Type, WorleyNoise::kSoft);
    EXPECT_EQ(w.params().Method, WorleyNoise::kEuclidean);  // only "Minkovsky" names it
    EXPECT_EQ(w.params().RingComplexity, 1);
    EXPECT_EQ(w.params().FlatQuality, 0);
}

TEST_F(NoiseShaderTest, BadParametersGiveFiniteColours) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf, 0.0, 1e300, -1e300, 100.0}) {
        ShaderNoisePerlin p;
        p.params().Size = bad;
        p.params().Complexity = bad;
        p.params().Persistence = bad;
        p.params().Stretch = bad;
        p.params().Gamma = std::isfinite(bad) ? 0.5 : bad;
        p.params().BlackPoint = bad;
        p.params().NumStripes = bad;
        p.params().Narrow = bad;
        p.rebuild();
        ShaderNoiseWorley w;
        w.params().Size = bad;
        w.params().Stretch = bad;
        w.params().Exponent = bad;
        w.params().WhitePoint = bad;
        w.params().RingComplexity = 100;
        w.rebuild();
        for (int type = 1; type <= 4; ++type) {
            p.params().Type = std::min(type, 3);
            p.rebuild();
            w.params().Type = type;
            w.rebuild();
            for (const Shader* s : {static_cast<const Shader*>(&p), static_cast<const Shader*>(&w)})
                for (const double u : {0.3, nan, 1e12})
                    for (const float c : shadeNoise(*s, u, 0.4))
                        EXPECT_TRUE(std::isfinite(c))
                            << s->getTypeName() << " " << bad << " type " << type << " at " << u;
        }
    }
}

TEST_F(NoiseShaderTest, TheChannelsNoiseLayerIsAPerlinNoiseShader) {
    MaterialChannelColor channel;
    ShaderBlock* layer = channel.getNoiseLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(dynamic_cast<ShaderNoisePerlin*>(layer->getColorShader()), nullptr);
}
