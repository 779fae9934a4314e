#include "document/default_scene.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "document/built_in_scene.h"
#include "tests/document/document_test_classes.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "profiles/profile_l.h"

namespace {

class DefaultSceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }

    static std::vector<std::string> names(const Scene& scene, int type) {
        std::vector<std::string> out;
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            out.push_back(scene.getMember(type, i)->getName());
        return out;
    }
    static CameraX* camera(const Scene& scene, const char* name) {
        return CameraX::fromMember(scene.findMember(kMemberTypeCamera, name));
    }
    // The unit direction the camera looks along, from its world matrix (it looks down its -z).
    static Vector3 viewDirection(CameraX& c) {
        return transformVector(c.getWorldMatrix(), Vector3{0, 0, -1});
    }
};

struct CameraSetup {
    const char* name;
    const char* lensType;
    int projection;
    double aperture, lens;
    Vector3 eye;
    double distance, leftRight, upDown;
};

// The reserved view cameras: their lens preset and standard view.
const CameraSetup kReserved[] = {
    {"|CamAlt1", "3", Camera::PERSPECTIVE, 35, 50, {300, 500, 500}, 768, 30, -20},
    {"|CamAlt2", "3", Camera::PERSPECTIVE, 35, 50, {-300, 500, 500}, 768, -30, -20},
    {"|CamFront", "0", Camera::ORTHOGRAPHIC, 200, 50, {0, 0, 500}, 500, 0, 0},
    {"|CamBack", "0", Camera::ORTHOGRAPHIC, 200, 50, {0, 0, -500}, 500, 180, 0},
    {"|CamLeft", "0", Camera::ORTHOGRAPHIC, 200, 50, {500, 0, 0}, 500, 90, 0},
    {"|CamRight", "0", Camera::ORTHOGRAPHIC, 200, 50, {-500, 0, 0}, 500, -90, 0},
    {"|CamTop", "0", Camera::ORTHOGRAPHIC, 200, 50, {0, 500, 0}, 500, 0, -90},
    {"|CamBottom", "0", Camera::ORTHOGRAPHIC, 200, 50, {0, -500, 0}, 500, 0, 90},
};

void expectCamera(CameraX* c, const CameraSetup& e) {
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_STREQ(c->getLensType(), e.lensType) << e.name;
    EXPECT_EQ(c->getProjection(), e.projection) << e.name;
    EXPECT_EQ(c->getAperture(), e.aperture) << e.name;
    EXPECT_EQ(c->getLens(), e.lens) << e.name;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->getEye()[i], e.eye[i]) << e.name;
        EXPECT_EQ(c->getTarget()[i], 0) << e.name;
    }
    EXPECT_EQ(c->getDistance(), e.distance) << e.name;
    EXPECT_EQ(c->getTumbleLeftRight(), e.leftRight) << e.name;
    EXPECT_EQ(c->getTumbleUpDown(), e.upDown) << e.name;
    EXPECT_EQ(c->getRoll(), 0) << e.name;
}

TEST_F(DefaultSceneTest, ANewDocumentHoldsTheDefaultMembers) {
    BuiltInScene builtIns;
    ASSERT_EQ(builtIns.initResources(), 0) << builtIns.getLoadError();
    std::unique_ptr<SceneX> scene(buildDefaultScene("Untitled", &builtIns));
    EXPECT_STREQ(scene->getSceneName(), "Untitled");
    const std::vector<std::string> cameras = {
        "dflt_cam", "profile_cam", "lighting_cam", "|CamAlt1", "|CamAlt2", "|CamFront",
        "|CamBack", "|CamLeft", "|CamRight", "|CamTop",    "|CamBottom"};
    EXPECT_EQ(names(*scene, kMemberTypeCamera), cameras);
    const std::vector<std::string> lights = {"Ambient", "Light 1", "Light 2", "Light 3",
                                             "Light 4", "Light 5", "Light 6"};
    EXPECT_EQ(names(*scene, kMemberTypeLight), lights);
    for (int i = 0; i < 7; ++i) {
        auto* l = LightX::fromMember(scene->getMember(kMemberTypeLight, i));
        EXPECT_EQ((l->getFlags() & DAGNode::kVisible) != 0, i < 4) << lights[i];
    }
    EXPECT_EQ(names(*scene, kMemberTypeMaterial), std::vector<std::string>{"defaultMtl"});
    EXPECT_TRUE(scene->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());
    EXPECT_EQ(names(*scene, kMemberTypeObjectXStyle),
              std::vector<std::string>{"defaultObjXStyle"});
    ObjectXStyle* style = findObjectXStyle(*scene, "defaultObjXStyle");
    EXPECT_TRUE(style->isPermanent());
    EXPECT_EQ(style->getPartFlags(), ObjectXStyle::kAllParts);

    // The medium bevel from the library is the style's perimeter and hole profile.
    EXPECT_EQ(names(*scene, kMemberTypeProfile), std::vector<std::string>{"Bevel, Medium"});
    auto* bevel = dynamic_cast<ProfileL*>(findProfile(*scene, "Bevel, Medium"));
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->getLibIdx(), 8);
    EXPECT_EQ(style->getPerimProfile(), bevel);
    EXPECT_EQ(style->getHoleProfile(), bevel);
    EXPECT_EQ(scene->getMemberCount(kMemberTypeObject), 0);
}

TEST_F(DefaultSceneTest, TheCamerasOfANewDocument) {
    std::unique_ptr<SceneX> scene(buildDefaultScene("Cameras", nullptr));
    CameraX* main = camera(*scene, "dflt_cam");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getEye(), (Vector3{300, 200, 300}));
    EXPECT_EQ(main->DAGNode::getTransform().getTranslate(), (Vector3{300, 200, 300}));
    EXPECT_EQ(main->getProjection(), Camera::PERSPECTIVE);
    EXPECT_NEAR(main->getFieldOfView(), 50, 1e-6);
    EXPECT_EQ(main->getNearClip(), 0.1);
    EXPECT_EQ(main->getFarClip(), 30000);
    EXPECT_STREQ(main->getLensType(), "3") << "the constructor's lens type stays";

    expectCamera(camera(*scene, "profile_cam"), {"profile_cam", "0", Camera::ORTHOGRAPHIC, 200,
                                                 50, {0, 0, 500}, 500, 0, 0});
    expectCamera(camera(*scene, "lighting_cam"),
                 {"lighting_cam", "4", Camera::PERSPECTIVE, 35, 85, {0, 0, 9}, 9, 0, 0});
    for (const CameraSetup& reserved : kReserved) expectCamera(camera(*scene, reserved.name), reserved);

    // The side views look across the x axis toward the origin.
    struct Side {
        const char* name;
        double lookX, standX;
    };
    for (const Side& side : {Side{"|CamLeft", -1, 500}, Side{"|CamRight", 1, -500}}) {
        CameraX& c = *camera(*scene, side.name);
        const Vector3 look = viewDirection(c);
        const Vector3 at = transformPoint(c.getWorldMatrix(), Vector3{0, 0, 0});
        // The camera's degree conversions use pi to eight digits.
        EXPECT_NEAR(look[0], side.lookX, 1e-6) << side.name;
        EXPECT_NEAR(std::abs(look[1]) + std::abs(look[2]), 0, 1e-6) << side.name;
        EXPECT_NEAR(at[0], side.standX, 1e-6) << side.name;
    }
}

TEST_F(DefaultSceneTest, WithoutALoadedLibraryNoProfileIsAdded) {
    BuiltInScene unloaded;
    const BuiltInScene* const libraries[] = {nullptr, &unloaded};
    for (const BuiltInScene* builtIns : libraries) {
        std::unique_ptr<SceneX> scene(buildDefaultScene("NoLibrary", builtIns));
        EXPECT_EQ(scene->getMemberCount(kMemberTypeProfile), 0) << builtIns;
        ObjectXStyle* style = findObjectXStyle(*scene, "defaultObjXStyle");
        EXPECT_STREQ(style->getPerimProfileRef().getName(), "") << builtIns;
    }
}

TEST_F(DefaultSceneTest, PreparingMakesTheMissingScenesAndMembers) {
    SceneX* document = nullptr;
    SceneX* lightBin = nullptr;
    prepareReservedScenes(document, lightBin);
    std::unique_ptr<SceneX> ownDocument(document), ownBin(lightBin);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(lightBin, nullptr);
    EXPECT_STREQ(document->getSceneName(), "scene");
    EXPECT_STREQ(lightBin->getSceneName(), "##Orvikalunde Light Bin Scene##");
    EXPECT_EQ(lightBin->getMemberCount(kMemberTypeCamera), 0);
    EXPECT_FALSE(document->findMember(kMemberTypeMaterial, "defaultMtl")->isPermanent());
    EXPECT_FALSE(findObjectXStyle(*document, "defaultObjXStyle")->isPermanent());
    ASSERT_EQ(document->getMemberCount(kMemberTypeCamera), 8);
    for (const CameraSetup& reserved : kReserved) expectCamera(camera(*document, reserved.name), reserved);
}

TEST_F(DefaultSceneTest, PreparingKeepsWhatTheDocumentHolds) {
    auto* document = new SceneX("Read");
    std::unique_ptr<SceneX> own(document);
    auto* front = new CameraX(document, "|CamFront");
    front->setEye(Vector3{1, 2, 3});
    front->setLensType("#40");
    auto* material = new MaterialX(document, "defaultMtl");
    auto* background = new ImageMap(document, "defaultBGImageMap");
    auto* otherMap = new ImageMap(document, "Other");
    SceneX* lightBin = nullptr;
    SceneX* given = document;
    prepareReservedScenes(given, lightBin);
    std::unique_ptr<SceneX> ownBin(lightBin);
    EXPECT_EQ(given, document);
    EXPECT_EQ(document->findMember(kMemberTypeCamera, "|CamFront"), front);
    EXPECT_EQ(front->getEye(), (Vector3{1, 2, 3}));
    EXPECT_STREQ(front->getLensType(), "#40");
    EXPECT_EQ(document->findMember(kMemberTypeMaterial, "defaultMtl"), material);
    EXPECT_FALSE(material->isPermanent());
    EXPECT_TRUE(background->isPermanent());
    EXPECT_FALSE(otherMap->isPermanent());
    EXPECT_EQ(document->getMemberCount(kMemberTypeCamera), 8);

    // A second preparation adds nothing and keeps the same light bin.
    const int counts[] = {document->getMemberCount(kMemberTypeCamera),
                          document->getMemberCount(kMemberTypeMaterial),
                          document->getMemberCount(kMemberTypeObjectXStyle)};
    SceneX* binBefore = lightBin;
    prepareReservedScenes(given, lightBin);
    EXPECT_EQ(lightBin, binBefore);
    EXPECT_EQ(document->getMemberCount(kMemberTypeCamera), counts[0]);
    EXPECT_EQ(document->getMemberCount(kMemberTypeMaterial), counts[1]);
    EXPECT_EQ(document->getMemberCount(kMemberTypeObjectXStyle), counts[2]);
}

// A member of another kind that a damaged file gave a reserved name gives the name up to the
// reserved member, so that no two members of the document are written under one name.
TEST_F(DefaultSceneTest, PreparingTakesAReservedNameFromAMemberOfAnotherKind) {
    auto* document = new SceneX("Read");
    std::unique_ptr<SceneX> own(document);
    auto* material = new MaterialX(document, "|CamRight");
    auto* camera = new CameraX(document, "defaultMtl");
    SceneX* lightBin = nullptr;
    SceneX* given = document;
    prepareReservedScenes(given, lightBin);
    std::unique_ptr<SceneX> ownBin(lightBin);
    EXPECT_STREQ(material->getName(), "|CamRight.1");
    EXPECT_STREQ(camera->getName(), "defaultMtl.1");
    EXPECT_TRUE(material->ownsName());
    EXPECT_TRUE(camera->ownsName());
    SceneMember* reservedCamera = document->findMember(kMemberTypeCamera, "|CamRight");
    ASSERT_NE(reservedCamera, nullptr);
    EXPECT_NE(reservedCamera, camera);
    EXPECT_NE(document->findMember(kMemberTypeMaterial, "defaultMtl"), nullptr);
    // Every name is held by one member only.
    std::set<std::string> seen;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (const std::string& name : names(*document, type))
            EXPECT_TRUE(seen.insert(name).second) << name;
}

// Only a material and a style under the reserved names are marked; a member of another kind
// bearing the name is not.
TEST_F(DefaultSceneTest, MarkingTheDefaultsGoesByNameAndKind) {
    SceneX scene;
    auto* notAMaterial = new CameraX(&scene, "defaultMtl");
    auto* style = new ObjectXStyle(&scene, "defaultObjXStyle");
    auto* otherStyle = new ObjectXStyle(&scene, "Other");
    markDefaultMembersPermanent(&scene);
    EXPECT_FALSE(notAMaterial->isPermanent());
    EXPECT_TRUE(style->isPermanent());
    EXPECT_FALSE(otherStyle->isPermanent());
    markDefaultMembersPermanent(nullptr);
}

TEST(ReservedCameras, OneListInTheOrderTheViewsUse) {
    const char* expected[] = {"|CamAlt1", "|CamAlt2", "|CamFront", "|CamBack",
                              "|CamLeft", "|CamRight", "|CamTop",  "|CamBottom"};
    ASSERT_EQ(reservedViewCameras().size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_STREQ(reservedViewCameras()[i].name, expected[i]);
}

}  // namespace
