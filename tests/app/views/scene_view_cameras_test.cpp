// The scene view's cameras over a real scene manager and camera manager: the nine standard
// cameras and the fixed views' orbit lock, a camera removed while the view looks through it,
// user views saved, replaced and applied, the background image of a good, a missing and a
// damaged picture file, and framing what the view shows through perspective and orthographic
// cameras.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "io/image_files.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_camera_view.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "render/gl/gl_camera_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/image_file_bytes.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"

namespace scene_view_cameras_test {

namespace gl = platform::gl;

constexpr int kViewId = 8;

// The user's answer to the questions, and the messages shown.
class AnsweringMessages : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = 1;
};

// Material services with the image cache the background pictures are loaded through, and the
// image-file reading the program starts with.
class CachedPictures : public MaterialServices {
  public:
    CachedPictures() { startImageFiles(); }
    ~CachedPictures() override { stopImageFiles(); }
    ImageCache* imageCache() override { return &cache; }
    ImageCache cache;
};

class SceneViewCamerasTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(scene(), 10);
        view = make("dflt_cam");
        view->setCameraManager(&cameras);
    }
    void TearDown() override {
        second.reset();
        view.reset();
        scenes.reset();
        gl::makeCurrent(nullptr, nullptr);
        installed_.reset();
        ControlHostTest::TearDown();
    }
    std::unique_ptr<OrvikSceneView> make(const char* camera) {
        return std::make_unique<OrvikSceneView>(vqRect(0, 0, 200, 100), parent, kViewId, camera,
                                                *scenes, nullptr);
    }
    SceneX& scene() { return *scenes->getDocumentScene(); }
    Camera* camera(const char* name) { return findCameraByName(&scene(), name); }
    bool paints() {
        vqEvent paint;
        return view->draw(paint);
    }

    AnsweringMessages messages;
    OrvikCameraManager cameras;
    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikSceneView> view;
    std::unique_ptr<OrvikSceneView> second;

  private:
    AppShellServices appShell_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(SceneViewCamerasTest, EachStandardNumberLooksThroughItsCamera) {
    struct Case {
        int which;
        const char* camera;
        bool main;
    };
    const Case cases[] = {
        {1, "dflt_cam", true},     {2, "|CamAlt1", false},  {3, "|CamAlt2", false},
        {4, "|CamFront", false},   {5, "|CamBack", false},  {6, "|CamLeft", false},
        {7, "|CamRight", false},   {8, "|CamTop", false},   {9, "|CamBottom", false},
        {12, "|CamBottom", false}, {0, "|CamBottom", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        view->selectCameraView(c.which);
        EXPECT_STREQ(view->getCameraName().c_str(), c.camera);
        EXPECT_EQ(view->getCamera(), camera(c.camera));
        EXPECT_EQ(view->getToolState().getCamera(), camera(c.camera));
        EXPECT_EQ(view->isMainCamera(), c.main);
        EXPECT_EQ(view->hasMainCameraFraming(), c.main);
        EXPECT_STREQ(view->frameParams(200, 100).cameraName.c_str(), c.camera);
        EXPECT_TRUE(OrvikSceneView::isStandardCameraName(c.camera));
        // The camera takes the view's shape.
        EXPECT_DOUBLE_EQ(view->getCamera()->getAspect(), 2.0);
    }
    EXPECT_FALSE(OrvikSceneView::isStandardCameraName("lighting_cam"));
    EXPECT_FALSE(OrvikSceneView::isStandardCameraName(nullptr));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SceneViewCamerasTest, OnlyAFixedOrthographicViewLocksTheOrbit) {
    struct Case {
        int which;
        int projection;
        bool locked;
    };
    const Case cases[] = {{8, Camera::ORTHOGRAPHIC, true}, {2, Camera::ORTHOGRAPHIC, false},
                          {4, Camera::ORTHOGRAPHIC, true}, {4, Camera::PERSPECTIVE, false},
                          {1, Camera::PERSPECTIVE, false}, {3, Camera::ORTHOGRAPHIC, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + " projection " + std::to_string(c.projection));
        camera(OrvikSceneView::standardCameraName(c.which))->setProjection(c.projection);
        view->selectCameraView(c.which);
        EXPECT_EQ(view->getToolState().isOrbitLocked(), c.locked);
    }
}

TEST_F(SceneViewCamerasTest, ACameraRemovedUnderTheViewLeavesItDrawingThroughTheMainCamera) {
    view->selectCameraView(8);
    Camera* top = camera("|CamTop");
    scene().removeMember(top);
    delete top;
    EXPECT_EQ(view->getCamera(), nullptr);
    EXPECT_TRUE(paints());
    EXPECT_STREQ(view->frameParams(200, 100).cameraName.c_str(), "dflt_cam");
    view->updateCameraToolState();
    EXPECT_EQ(view->saveUserView("Top"), OrvikSceneView::UserViewSave::nothingToSave);
    // Asked for again, the missing camera is said; the view keeps the name it was given.
    view->selectCameraView(8);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Missing Camera: |CamTop");
    EXPECT_STREQ(view->getCameraName().c_str(), "|CamTop");
    EXPECT_EQ(view->getToolState().getCamera(), nullptr);
    EXPECT_TRUE(paints());
    // Back to a camera that exists.
    view->selectCameraView(4);
    EXPECT_EQ(view->getToolState().getCamera(), camera("|CamFront"));
}

TEST_F(SceneViewCamerasTest, UserViewsAreSavedReplacedOnlyWhenTheUserAgreesAndApplied) {
    view->selectCameraView(2);
    Camera* alt = camera("|CamAlt1");
    const Vector3 first{10, 20, 30}, second{-40, 5, 60}, elsewhere{1, 2, 3};
    alt->setEye(first);
    EXPECT_EQ(view->saveUserView("Close"), OrvikSceneView::UserViewSave::saved);
    const int count = cameras.viewCount();
    EXPECT_TRUE(messages.questions.empty());

    alt->setEye(second);
    messages.answer = 2;  // "No"
    EXPECT_EQ(view->saveUserView("Close"), OrvikSceneView::UserViewSave::keptExisting);
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0], "\rThat name is in use. Do you want to replace this view?");
    EXPECT_EQ(cameras.viewCount(), count);
    EXPECT_EQ(cameras.findView("Close")->eye, first);

    messages.answer = 1;  // "Yes"
    EXPECT_EQ(view->saveUserView("Close"), OrvikSceneView::UserViewSave::replaced);
    EXPECT_EQ(cameras.viewCount(), count);
    EXPECT_EQ(cameras.findView("Close")->eye, second);

    alt->setEye(elsewhere);
    EXPECT_TRUE(view->applyUserView("Close"));
    EXPECT_EQ(alt->getEye(), second);
    EXPECT_FALSE(view->applyUserView("No such view"));
    EXPECT_EQ(view->saveUserView(""), OrvikSceneView::UserViewSave::nothingToSave);
}

TEST_F(SceneViewCamerasTest, TheNamePromptOffersMyViewAndSavesUnderTheTypedName) {
    namespace T = platform::test;
    view->selectCameraView(2);
    const int count = cameras.viewCount();
    std::string offered;
    T::respond([&](const T::ModalRequest& request) {
        offered = platform::dialogItemText(request.dialog, 1004) + "|" +
                  platform::dialogItemText(request.dialog, 1003);
        T::text("Wide Shot");
        T::key(platform::Key::Return);
    });
    EXPECT_EQ(view->saveUserView(), OrvikSceneView::UserViewSave::saved);
    EXPECT_EQ(offered, "Enter View Name:|My View");
    EXPECT_NE(cameras.findView("Wide Shot"), nullptr);
    EXPECT_EQ(cameras.viewCount(), count + 1);

    T::respond([](const T::ModalRequest&) { T::key(platform::Key::Escape); });
    EXPECT_EQ(view->saveUserView(), OrvikSceneView::UserViewSave::nothingToSave);
    EXPECT_EQ(cameras.viewCount(), count + 1);
}

TEST_F(SceneViewCamerasTest, TheBackgroundImageIsAMapNamedAfterTheCamera) {
    TestFolders folders;
    CachedPictures pictures;
    ScopedService<MaterialServices> installed(pictures);
    const std::string good = folders.root() + "/good.png";
    const std::string damaged = folders.root() + "/damaged.png";
    testimages::writeFile(
        good, testimages::pngFile(
                  3, 2, 8, 2, {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {9, 9, 9, 9, 9, 9, 9, 9, 9}}));
    testimages::Bytes broken = testimages::pngFile(3, 2, 8, 2, {{1, 2, 3}, {4, 5, 6}});
    broken.resize(broken.size() / 2);
    testimages::writeFile(damaged, broken);

    view->selectCameraView(4);
    second = make("|CamFront");
    ASSERT_TRUE(view->setBackgroundImage(good.c_str(), true))
        << (messages.messages.empty() ? "" : messages.messages.back());
    const ViewRenderParams& params = view->getRenderParams();
    EXPECT_EQ(params.backgroundImageWidth, 3);
    EXPECT_EQ(params.backgroundImageHeight, 2);
    EXPECT_TRUE(params.useBackgroundImage);
    auto* map =
        dynamic_cast<ImageMap*>(scene().findMember(kMemberTypeImageMap, "|CamFront_BKGDIMG"));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isPermanent());
    EXPECT_EQ(std::string(view->getBackgroundImagePath()), good);
    EXPECT_STREQ(view->frameParams(200, 100).backgroundImageMap.getName(), "|CamFront_BKGDIMG");
    // A second view on the camera finds the same picture.
    EXPECT_EQ(std::string(second->getBackgroundImagePath()), good);
    EXPECT_TRUE(paints());

    // A picture that cannot be read: the user is told, the size stays, the view still draws.
    for (const std::string& bad : {damaged, folders.root() + "/missing.png"}) {
        SCOPED_TRACE(bad);
        messages.messages.clear();
        EXPECT_FALSE(view->setBackgroundImage(bad.c_str(), true));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0],
                  "\rUnable to open this image.\r\rPlease select another image.");
        EXPECT_EQ(params.backgroundImageWidth, 3);
        EXPECT_NE(scene().findMember(kMemberTypeImageMap, "|CamFront_BKGDIMG"), nullptr);
        EXPECT_TRUE(paints());
    }

    // An empty path removes the map.
    EXPECT_FALSE(view->setBackgroundImage("", false));
    EXPECT_EQ(scene().findMember(kMemberTypeImageMap, "|CamFront_BKGDIMG"), nullptr);
    EXPECT_EQ(view->getBackgroundImagePath(), nullptr);
    EXPECT_TRUE(paints());

    // A material's map of the same picture shares its file: the background's going, or its
    // change to another picture, leaves the material its picture.
    auto* material = new ImageMap(&scene(), "Material Picture");
    material->setImagePath(good.c_str());
    for (const char* next : {"", damaged.c_str()}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(view->setBackgroundImage(good.c_str(), true));
        ASSERT_EQ(
            material->getImageFile(),
            dynamic_cast<ImageMap*>(scene().findMember(kMemberTypeImageMap, "|CamFront_BKGDIMG"))
                ->getImageFile());
        view->setBackgroundImage(next, true);
        ASSERT_NE(material->getImageFile(), nullptr);
        EXPECT_EQ(std::string(material->getImagePath()), good);
        EXPECT_NE(scene().findMember(kMemberTypeImageFile, material->getImageFile()->getName()),
                  nullptr);
    }
}

// How far out of the view's middle each corner of the objects' world boxes lies, as a fraction
// of the half view (1: on the edge): the largest over both axes and all corners.
double largestViewExtent(Camera& camera, const std::vector<Object*>& objects) {
    const Matrix4 toCamera = invertMatrix(camera.getWorldMatrix());
    const Matrix4 projection = camera.getProjectionMatrix(1, 0, 0, 0);
    double largest = 0;
    for (Object* object : objects) {
        Bounds3D box;
        object->getWorldBounds(box, 1);
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 world{corner & 1 ? box.maxX : box.minX, corner & 2 ? box.maxY : box.minY,
                                corner & 4 ? box.maxZ : box.minZ};
            const Vector3 q = transformPoint(toCamera, world);
            double clip[4];
            for (int j = 0; j < 4; ++j)
                clip[j] = q[0] * projection[j] + q[1] * projection[4 + j] +
                          q[2] * projection[8 + j] + projection[12 + j];
            EXPECT_GT(clip[3], 0.0) << "behind the camera";
            largest =
                std::max({largest, std::fabs(clip[0] / clip[3]), std::fabs(clip[1] / clip[3])});
        }
    }
    return largest;
}

TEST_F(SceneViewCamerasTest, FramingBringsTheShownObjectsIntoTheViewWithTheMargin) {
    auto* near = ObjectP::createCubeObject(&scene(), "Near", 20, 20, 20);
    auto* far = ObjectP::createCubeObject(&scene(), "Far", 40, 10, 10);
    near->getTransform().setTranslate({-300, 40, 80});
    far->getTransform().setTranslate({500, -60, -200});
    for (int which : {1, 2, 4, 8}) {
        for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
            SCOPED_TRACE(std::to_string(which) + " projection " + std::to_string(projection));
            Camera* c = camera(OrvikSceneView::standardCameraName(which));
            c->setProjection(projection);
            view->selectCameraView(which);
            view->setShownNodes({"Near", "Far"}, true);
            const double extent = largestViewExtent(*c, {near, far});
            EXPECT_LE(extent, 1.0);
            // Framed, not merely inside: the widest corner near the margin's edge.
            EXPECT_GT(extent, 0.6);
        }
    }
    // Only the selected one.
    scene().clearSelection(false);
    scene().selectForClick(near);
    view->fitView(true, true);
    EXPECT_TRUE(view->isFlatFraming());
    const double alone = largestViewExtent(*view->getCamera(), {near});
    EXPECT_LE(alone, 1.0);
    EXPECT_GT(alone, 0.6);
    view->fitView(false, true);
    EXPECT_FALSE(view->isFlatFraming());
}

TEST_F(SceneViewCamerasTest, ADoubleClickOnTheShelfsZoomFramesTheAttachedViewsASingleOneDoesNot) {
    auto* cube = ObjectP::createCubeObject(&scene(), "Far away", 20, 20, 20);
    cube->getTransform().setTranslate({2000, 300, -1500});
    view->setShownNodes({"Far away"}, false);
    // The shelf below the view, as the panel has it above.
    const vqRect shelfRect(0, 120, 300, 120 + OrvikToolShelf::kHeight);
    OrvikToolShelf shelf(shelfRect, parent, 1);
    shelf.createToolModeButton(toolids::kZoom);
    shelf.setRect(shelfRect);
    shelf.addView(view.get());
    platform::test::pumpUntilIdle();
    Camera* main = view->getCamera();
    const Vector3 before = main->getEye();
    platform::test::advance(2000);
    platform::test::mouse(shelf.findButton(toolids::kZoom)->getNativeHandle(),
                          platform::test::MouseAction::LeftClick, {10, 10});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(shelf.state().getTool(), toolids::kZoom);
    EXPECT_EQ(main->getEye(), before);
    platform::test::advance(2000);
    platform::test::mouse(shelf.findButton(toolids::kZoom)->getNativeHandle(),
                          platform::test::MouseAction::LeftDoubleClick, {10, 10});
    platform::test::pumpUntilIdle();
    const double extent = largestViewExtent(*main, {cube});
    EXPECT_LE(extent, 1.0);
    EXPECT_GT(extent, 0.6);
    shelf.removeView(view.get());
    view->setToolShelf(nullptr);
    freePictureCache();
}

}  // namespace scene_view_cameras_test
