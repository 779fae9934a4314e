#include "document/swatch_preview_scenes.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bounds3d.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/built_in_scene.h"
#include "document/scene_manager.h"
#include "document/default_lights.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile.h"
#include "tests/document/document_program.h"

namespace swatch_preview_scenes_test {

using Builder = std::function<std::unique_ptr<SceneX>(SceneX*)>;

struct BuilderCase {
    const char* what;
    Builder build;
    std::vector<std::string> ownLights;
};

const BuilderCase kBuilders[] = {
    {"material",
     [](SceneX* lighting) { return buildSwatchPreviewScene("renderBalls", lighting, true); },
     {"Ambient", "Light 1", "Light 2"}},
    {"material without backdrop",
     [](SceneX* lighting) { return buildSwatchPreviewScene("renderBalls", lighting, false); },
     {"Ambient", "Light 1", "Light 2"}},
    {"light", [](SceneX* lighting) { return buildLightPreviewScene("direction", lighting); }, {}},
    {"object style",
     [](SceneX* lighting) { return buildObjectStylePreviewScene("oStyleScene", lighting); },
     {"Ambient", "Light 1", "Light 2", "Light 3", "Light 4", "Light 5", "Light 6"}},
};

std::vector<std::string> lightNames(SceneX& scene) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeLight); ++i)
        names.emplace_back(scene.getMember(kMemberTypeLight, i)->getName());
    return names;
}

// Every member of the scene as "type:name".
std::multiset<std::string> allMembers(SceneX& scene) {
    std::multiset<std::string> members;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        // Every scene has its root and its animation globals.
        if (type == kMemberTypeRoot || type == kMemberTypeAnimGlobals) continue;
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            members.insert(std::to_string(type) + ":" + scene.getMember(type, i)->getName());
    }
    return members;
}

const char* partMaterial(ObjectP& object, int part) {
    MaterialStack* stack = object.getMaterialStack(part, Object::kFront);
    return stack && stack->getItemCount() > 0 ? stack->getItem(0)->getMaterialName() : "";
}

void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " " << i;
}

// The application's built-in scene, which the builders take their objects from.
class BuiltInSceneServices : public SceneManagerServices {
  public:
    const BuiltInScene* builtInScene() override { return &builtIns; }
    BuiltInScene builtIns;
};

class SwatchPreviewScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(services_.builtIns.initResources(), 0) << services_.builtIns.getLoadError();
    }

    DocumentProgram program_;
    BuiltInSceneServices services_;
    ScopedService<SceneManagerServices> installed_{services_};
    ScopedService<ProfileLibrary> installedLibrary_{services_.builtIns};
};

TEST_F(SwatchPreviewScenesTest, WithoutALightingSceneEachSceneHasItsOwnRig) {
    for (const BuilderCase& c : kBuilders) {
        std::unique_ptr<SceneX> scene = c.build(nullptr);
        ASSERT_NE(scene, nullptr) << c.what;
        if (c.ownLights.empty()) {
            // The two-light preview rig, whatever its rows are named.
            ASSERT_EQ(scene->getMemberCount(kMemberTypeLight), kPreviewLightCount) << c.what;
            for (int i = 0; i < kPreviewLightCount; ++i)
                EXPECT_STREQ(scene->getMember(kMemberTypeLight, i)->getName(),
                             findPreviewLight(i)->name)
                    << c.what;
        } else {
            EXPECT_EQ(lightNames(*scene), c.ownLights) << c.what;
        }
    }
}

TEST_F(SwatchPreviewScenesTest, ALightingSceneLendsOnlyItsLightsThatShow) {
    // "Light 4" to "Light 6" are made hidden by the rig; "Light 2" is hidden here, and "Light 1"
    // sits visible under a hidden group.
    SceneX lighting("lit");
    addDefaultLights(&lighting, 0);
    auto* hiddenGroup = new Group(&lighting, "hiddenGroup");
    hiddenGroup->setVisible(false);
    LightX::fromMember(lighting.findMember(kMemberTypeLight, "Light 1"))
        ->setParentByName("hiddenGroup");
    LightX::fromMember(lighting.findMember(kMemberTypeLight, "Light 2"))->setVisible(false);
    auto* light3 = LightX::fromMember(lighting.findMember(kMemberTypeLight, "Light 3"));
    light3->setIntensity(0.25);

    for (const BuilderCase& c : kBuilders) {
        std::unique_ptr<SceneX> scene = c.build(&lighting);
        EXPECT_EQ(lightNames(*scene), (std::vector<std::string>{"Ambient", "Light 3"})) << c.what;
        auto* copy = LightX::fromMember(scene->findMember(kMemberTypeLight, "Light 3"));
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_NE(copy, light3) << c.what;
        EXPECT_EQ(copy->getIntensity(), 0.25) << c.what;
        EXPECT_EQ(copy->getScene(), scene.get()) << c.what;
    }
}

TEST_F(SwatchPreviewScenesTest, TheBareMaterialSceneHoldsOnlyCameraLightsBallAndItsMaterial) {
    std::unique_ptr<SceneX> scene = buildSwatchPreviewScene("renderBalls", nullptr, false);
    EXPECT_STREQ(scene->getSceneName(), "renderBalls");
    const std::multiset<std::string> expected = {"4:dflt_cam", "3:Ambient", "3:Light 1",
                                                 "3:Light 2",  "1:ball",    "8:ballMtl"};
    EXPECT_EQ(allMembers(*scene), expected);

    auto* ball = ObjectP::fromMember(scene->findMember(kMemberTypeObject, "ball"));
    ASSERT_NE(ball, nullptr);
    EXPECT_STREQ(partMaterial(*ball, 0), "ballMtl");
    auto* camera = CameraX::fromMember(scene->findMember(kMemberTypeCamera, "dflt_cam"));
    EXPECT_EQ(camera->getProjection(), Camera::ORTHOGRAPHIC);
    EXPECT_EQ(camera->getNearClip(), 0.1);
    EXPECT_EQ(camera->getFarClip(), 30000);
}

TEST_F(SwatchPreviewScenesTest, TheBackdropAndEnvironmentStayOutOfTheFraming) {
    std::unique_ptr<SceneX> bare = buildSwatchPreviewScene("renderBalls", nullptr, false);
    std::unique_ptr<SceneX> full = buildSwatchPreviewScene("renderBalls", nullptr, true);
    auto camera = [](SceneX& s) {
        return CameraX::fromMember(s.findMember(kMemberTypeCamera, "dflt_cam"));
    };
    expectNear(camera(*full)->getEye(), camera(*bare)->getEye(), "eye");
    EXPECT_DOUBLE_EQ(camera(*full)->getOrthoWidth(), camera(*bare)->getOrthoWidth());

    struct Dressing {
        const char* object;
        const char* material;
    };
    for (const Dressing d : {Dressing{"bkgd", "bkgdMtl"}, Dressing{"env", "envMtl"}}) {
        auto* object = ObjectP::fromMember(full->findMember(kMemberTypeObject, d.object));
        auto* material =
            dynamic_cast<MaterialX*>(full->findMember(kMemberTypeMaterial, d.material));
        ASSERT_NE(object, nullptr) << d.object;
        ASSERT_NE(material, nullptr) << d.material;
        EXPECT_STREQ(partMaterial(*object, 0), d.material);
        EXPECT_EQ(material->getStyle(), MaterialX::kAbsolute) << d.material;
        EXPECT_GT(material->colorChannel()->getLayerCount(), 0) << d.material;
    }
    auto* backdrop = ObjectP::fromMember(full->findMember(kMemberTypeObject, "bkgd"));
    expectNear(backdrop->DAGNode::getTransform().getTranslate(), Vector3{0, 0, -1.5}, "bkgd");
}

TEST_F(SwatchPreviewScenesTest, TheArrowTurnsAboutAPointAboveItsMiddleThatSitsAtTheOrigin) {
    std::unique_ptr<SceneX> scene = buildLightPreviewScene("direction", nullptr);
    auto* arrow = ObjectP::fromMember(scene->findMember(kMemberTypeObject, "arrow"));
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->getParent(), nullptr);
    EXPECT_STREQ(arrow->getParent()->getName(), "parent");

    Bounds3D box;
    arrow->computeBounds(box, 1);
    ASSERT_FALSE(box.isEmpty());
    Vector3 pivot = boxCenter(box);
    pivot[1] += 10;
    const Transform& transform = arrow->DAGNode::getTransform();
    expectNear(transform.getOrigin(), pivot, "origin");
    expectNear(transform.getRotate(), Vector3{-90, 0, 0}, "rotate");
    expectNear(transformPoint(arrow->getWorldMatrix(), pivot), Vector3{0, 0, 0}, "pivot");

    auto* camera = CameraX::fromMember(scene->findMember(kMemberTypeCamera, "dflt_cam"));
    EXPECT_EQ(camera->getOrthoWidth(), 125);
    EXPECT_TRUE(scene->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());
}

TEST_F(SwatchPreviewScenesTest, TheStyleLetterComesWithItsStyleAndIsCentred) {
    std::unique_ptr<SceneX> scene = buildObjectStylePreviewScene("oStyleScene", nullptr);
    auto* object = ObjectX::fromMember(scene->findMember(kMemberTypeObject, "oStyleObject"));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->getStyle(), nullptr);
    EXPECT_EQ(object->getStyle()->getScene(), scene.get());
    ASSERT_NE(object->getFace(), nullptr);
    EXPECT_EQ(object->getFace()->getScene(), scene.get());
    // The group is made, but the letter stays at the top.
    ASSERT_NE(object->getParent(), nullptr);
    EXPECT_STRNE(object->getParent()->getName(), "parent");
    ASSERT_NE(scene->findMember(kMemberTypeGroup, "parent"), nullptr);

    Bounds3D box;
    object->computeBounds(box, 1);
    ASSERT_FALSE(box.isEmpty());
    expectNear(transformPoint(object->getWorldMatrix(), boxCenter(box)), Vector3{0, 0, 0},
               "centre");
    EXPECT_TRUE(scene->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());

    auto* camera = CameraX::fromMember(scene->findMember(kMemberTypeCamera, "dflt_cam"));
    EXPECT_EQ(camera->getProjection(), Camera::PERSPECTIVE);
    EXPECT_EQ(camera->getLens(), 200);
    EXPECT_EQ(camera->getDistance(), 288.081814);
    EXPECT_EQ(camera->getOrthoWidth(), 59.354035);
    expectNear(camera->getTarget(), Vector3{2.614763, 3.730833, -3.153439}, "target");
}

}  // namespace swatch_preview_scenes_test
