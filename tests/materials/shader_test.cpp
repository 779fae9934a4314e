// The shader base (mapping transform, keyword lines, factory, shared helpers) and the colour
// shader.

#include "materials/shader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix_ops.h"
#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/support/material_x_services.h"

namespace {

Transform placement(Vector3 origin, Vector3 translate, Vector3 rotate, Vector3 scale) {
    Transform t("trs", "xyz");
    t.setOrigin(origin);
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
    return t;
}

class ShaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
};

}  // namespace

// Where the mapping sends chosen points: about the tile centre, the origin playing no part.
TEST_F(ShaderTest, MappingTurnsScalesAndMovesTheTileAboutItsCentre) {
    struct Case {
        const char* what;
        Transform t;
        bool hasTransform;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"identity", placement({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}), false, {0.3, 0.7, 0},
         {0.3, 0.7, 0}},
        {"origin only", placement({5, -2, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}), false,
         {0.3, 0.7, 0}, {0.3, 0.7, 0}},
        {"offset", placement({0, 0, 0}, {0.25, -0.1, 0}, {0, 0, 0}, {1, 1, 1}), true,
         {0.5, 0.5, 0}, {0.75, 0.4, 0}},
        {"scale about the centre", placement({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 4, 1}), true,
         {0.75, 0.5, 0}, {1.0, 0.5, 0}},
        {"quarter turn keeps the centre", placement({0, 0, 0}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}),
         true, {0.5, 0.5, 0}, {0.5, 0.5, 0}},
        {"quarter turn is backwards", placement({0, 0, 0}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}), true,
         {1.0, 0.5, 0}, {0.5, 0.0, 0}},
        {"mirror", placement({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}), true, {0.2, 0.5, 0},
         {0.8, 0.5, 0}},
    };
    for (const Case& c : cases) {
        ShaderColor shader;
        shader.setMappingTransform(c.t);
        EXPECT_EQ(shader.hasTransform(), c.hasTransform) << c.what;
        const Vector3 p = transformPoint(shader.getMappingMatrix(), c.from);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.to[i], 1e-6) << c.what << " axis " << i;
    }
}

TEST_F(ShaderTest, SharedHelpers) {
    const float a[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float nearBy[4] = {0.501f, 0.4995f, 0.5f, 1.0f};
    const float farOff[4] = {0.5f, 0.5f, 0.5f, 0.9985f};
    EXPECT_TRUE(rgbaNearlyEqual(a, nearBy));
    EXPECT_FALSE(rgbaNearlyEqual(a, farOff));
    EXPECT_EQ(interpolationFromName("Smooth"), 2);
    EXPECT_EQ(interpolationFromName("smooth"), 1);
    EXPECT_EQ(interpolationFromName("Linear"), 1);
    EXPECT_EQ(interpolationFromName(nullptr), 1);
    EXPECT_STREQ(interpolationName(2), "Smooth");
    EXPECT_STREQ(interpolationName(7), "Linear");
    const float white[3] = {1, 1, 1};
    EXPECT_NEAR(shaderGrey(white), 1.0, 1e-7);
}

TEST_F(ShaderTest, ColourShaderAnswersItsColourAndItsGrey) {
    ShaderColor shader(ColorF{1, 0, 0, 0.5f});
    float out[4];
    shader.evaluate(out, false, 3, 4, 5, 6, 1.0, true, 7, 8);
    EXPECT_COLOUR_NEAR(out, 1, 0, 0, 0.5, 0);
    shader.evaluate(out, true, 0, 0, 0, 0, 0, false, 0, 0);
    EXPECT_COLOUR_NEAR(out, 0.37333, 0.37333, 0.37333, 1, 1e-5);
    EXPECT_FALSE(shader.hasTransparency());
    int w = 0, h = 0;
    shader.getResolution(w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);

    ShaderColor close(ColorF{1.0009f, 0, 0.0009f, 0.5f});
    EXPECT_TRUE(shader.isEqual(close));
    close.setColor(ColorF{1.002f, 0, 0, 0.5f});
    EXPECT_FALSE(shader.isEqual(close));
    auto copy = shader.clone();
    EXPECT_TRUE(copy->isEqual(shader));
    EXPECT_DOUBLE_EQ(static_cast<ShaderColor&>(*copy).getGray(), shader.getGray());
}

// The chooser sees the high bytes of the colour; an accepted choice is scaled by 256 / 65535
// and opaque; a cancel changes nothing.
TEST_F(ShaderTest, ColourEditorGoesThroughTheChooser) {
    TestMaterialServices services;
    ScopedService<MaterialServices> installed(services);
    ShaderColor shader(ColorF{1.0f, 0.5f, 0.0f, 0.25f});

    services.accept = false;
    EXPECT_FALSE(shader.openEditor(nullptr, 1, 1, 0));
    EXPECT_EQ(services.offered[0], 255);
    EXPECT_EQ(services.offered[1], 127);
    EXPECT_EQ(services.offered[2], 0);
    EXPECT_FLOAT_EQ(shader.getColor()[3], 0.25f);

    services.accept = true;
    services.choice[0] = services.choice[1] = services.choice[2] = 255;
    EXPECT_TRUE(shader.openEditor(nullptr, 1, 1, 0));
    EXPECT_COLOUR_NEAR(shader.getColor().data(), 0.99611, 0.99611, 0.99611, 1.0, 1e-5);
    EXPECT_NEAR(shader.getGray(), 0.99611, 1e-5);
}

TEST_F(ShaderTest, FactoryMakesRegisteredClassesByExactName) {
    EXPECT_NE(createShader("ShaderColor"), nullptr);
    EXPECT_EQ(createShader("shadercolor"), nullptr);
    EXPECT_EQ(createShader("NoSuchShader"), nullptr);
    EXPECT_EQ(createShader(nullptr), nullptr);
    registerShaderClass("ShaderTestAlias",
                        []() -> std::unique_ptr<Shader> { return std::make_unique<ShaderColor>(); });
    auto made = createShader("ShaderTestAlias");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getKind(), Shader::kKindColor);
}

// Written, read back and written again: the same bytes; an identity mapping writes no
// "transform".
TEST_F(ShaderTest, ColourBlockRoundTrip) {
    ShaderColor plain(ColorF{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(blockText(plain), "begin ShaderColor\n color 0.25 0.5 0.75 1\nend ShaderColor\n");

    ShaderColor placed(ColorF{1, 0, 0.125f, 0.5f});
    placed.setMappingTransform(placement({1, 2, 3}, {0.25, 0, 0}, {0, 0, 90}, {2, 2, 1}));
    const std::string first = blockText(placed);
    ShaderColor read;
    const LoadResult r = readBlockInto(first, read);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(blockText(read), first);
    EXPECT_TRUE(read.isEqual(placed));
    EXPECT_TRUE(read.hasTransform());
}

TEST_F(ShaderTest, HandWrittenColourBlockReads) {
    const std::string text = keywordFixture("shader_color.txt");
    ASSERT_FALSE(text.empty());
    ShaderColor read;
    const LoadResult r = readBlockInto(text, read);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_COLOUR_NEAR(read.getColor().data(), 0.2, 0.4, 0.6, 0.8, 1e-7);
    EXPECT_EQ(read.getMappingTransform().getTranslate(), (Vector3{0.5, 0.25, 0}));
    EXPECT_EQ(read.getMappingTransform().getRotate(), (Vector3{0, 0, 45}));
    EXPECT_EQ(read.getMappingTransform().getOrigin(), (Vector3{7, 8, 9}));
    EXPECT_EQ(blockText(read), text);
}

TEST_F(ShaderTest, DamagedColourLinesLeaveTheShaderAsItWas) {
    struct Case {
        const char* what;
        const char* body;
        int failures;
    };
    const Case cases[] = {
        {"short colour", " color 1 0\n", 1},
        {"transform cut short", " transform\n\t0 0 0\n\t1 1\n", 1},
        {"scale not a number", " transform\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\tnan 1 1\n", 1},
        {"another class's end", " end ShaderGrid\n", 1},
    };
    for (const Case& c : cases) {
        ShaderColor shader(ColorF{0.1f, 0.2f, 0.3f, 1});
        const LoadResult r =
            readBlockInto(std::string("begin ShaderColor\n") + c.body + "end ShaderColor\n", shader);
        EXPECT_GE(r.failures, c.failures) << c.what;
        EXPECT_COLOUR_NEAR(shader.getColor().data(), 0.1, 0.2, 0.3, 1, 1e-7);
        EXPECT_FALSE(shader.hasTransform()) << c.what;
    }
}
