#include "document/default_lights.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "tests/document/document_test_classes.h"
#include "materials/shading_light.h"
#include "objects/cameras/light.h"

namespace {

constexpr int kAmbient = ShadingLight::kAmbient;
constexpr int kDirectional = ShadingLight::kDirectional;

// What a light of a rig looks like once set up; no rotation: the constructor's.
struct ExpectedLight {
    const char* name;
    int type;
    float color[4];
    double intensity;
    std::optional<Vector3> rotation;
    bool visible;
};

const ExpectedLight kFullRig[] = {
    {"Ambient", kAmbient, {0.099992f, 0.099992f, 0.099992f, 1}, 1.0, std::nullopt, true},
    {"Light 1", kDirectional, {1, 1, 1, 1}, 1.0, Vector3{-38.1, -42.2, 0}, true},
    {"Light 2", kDirectional, {1, 0.87f, 0.698f, 1}, 0.8, Vector3{48.38, 94.154, 0}, true},
    {"Light 3", kDirectional, {1, 0.71f, 0.63f, 1}, 0.3, Vector3{10.588, -170, 0}, true},
    {"Light 4", kDirectional, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, Vector3{0, 180, 0}, false},
    {"Light 5", kDirectional, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, Vector3{0, 180, 0}, false},
    {"Light 6", kDirectional, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, Vector3{0, 180, 0}, false},
};

class DefaultLightsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }

    LightX* light(SceneX& s, int index) {
        return LightX::fromMember(s.getMember(kMemberTypeLight, index));
    }

    // The light at the index set up as the row says, whatever its name.
    void expectLight(LightX* l, const ExpectedLight& row, bool checkName = true) {
        ASSERT_NE(l, nullptr) << row.name;
        if (checkName) {
            EXPECT_STREQ(l->getName(), row.name);
        }
        EXPECT_EQ(l->getLightType(), row.type) << row.name;
        EXPECT_EQ(l->getFalloff(), Light::NONE) << row.name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(l->getColor()[i], row.color[i]) << row.name << i;
        EXPECT_EQ(l->getIntensity(), row.intensity) << row.name;
        const Vector3 rotate = l->DAGNode::getTransform().getRotate();
        const Vector3 expected = row.rotation.value_or(fresh_.DAGNode::getTransform().getRotate());
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(rotate[i], expected[i]) << row.name << i;
        EXPECT_EQ(((l->getFlags() & DAGNode::kVisible) != 0), row.visible) << row.name;
    }

    SceneX scene;
    // A light as the constructor leaves it: what a rig row without a rotation keeps.
    SceneX other;
    LightX& fresh_ = *new LightX(&other, "Fresh");
};

TEST_F(DefaultLightsTest, TheShortAndTheFullRig) {
    struct Case {
        int lightCount;
        int lights;
    };
    for (const Case c : {Case{1, 3}, Case{0, 7}, Case{2, 7}, Case{-5, 7}}) {
        SceneX s;
        addDefaultLights(&s, c.lightCount);
        ASSERT_EQ(s.getMemberCount(kMemberTypeLight), c.lights) << c.lightCount;
        for (int i = 0; i < c.lights; ++i) expectLight(light(s, i), kFullRig[i]);
    }
    addDefaultLights(nullptr, 0);
}

// The rig goes by index: lights made in another order and named otherwise get the rows of their
// places.
TEST_F(DefaultLightsTest, SettingsFollowTheIndexNotTheName) {
    const char* names[] = {"Light 6", "Key", "Ambient", "Light 1", "Fill", "Back", "Rim"};
    for (const char* name : names) new LightX(&scene, name);
    applyDefaultLightSettings(&scene, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(light(scene, i)->getName(), names[i]);
        expectLight(light(scene, i), kFullRig[i], false);
    }
}

TEST_F(DefaultLightsTest, TheShortFormLeavesTheOtherLightsAlone) {
    for (int i = 0; i < 5; ++i) new LightX(&scene, ("L" + std::to_string(i)).c_str());
    applyDefaultLightSettings(&scene, 1);
    for (int i = 0; i < 3; ++i) expectLight(light(scene, i), kFullRig[i], false);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(light(scene, i)->getLightType(), fresh_.getLightType());
        EXPECT_NE(light(scene, i)->getFlags() & DAGNode::kVisible, 0u);
    }
}

// A scene with fewer lights than the form sets gets the rows for the lights it has.
TEST_F(DefaultLightsTest, MissingLightsAreSkipped) {
    new LightX(&scene, "Only");
    new LightX(&scene, "Second");
    applyDefaultLightSettings(&scene, 0);
    ASSERT_EQ(scene.getMemberCount(kMemberTypeLight), 2);
    expectLight(light(scene, 0), kFullRig[0], false);
    expectLight(light(scene, 1), kFullRig[1], false);
    applyDefaultLightSettings(nullptr, 0);
}

TEST_F(DefaultLightsTest, ThePreviewRig) {
    addPreviewLights(&scene);
    ASSERT_EQ(scene.getMemberCount(kMemberTypeLight), 2);
    expectLight(light(scene, 0),
                {"Ambient", kAmbient, {0.25f, 0.25f, 0.25f, 1}, 1.0, std::nullopt, true});
    expectLight(light(scene, 1),
                {"Light 1", kDirectional, {1, 1, 1, 1}, 0.8, Vector3{-90, 0, 0}, true});
    addPreviewLights(nullptr);
}

}  // namespace
