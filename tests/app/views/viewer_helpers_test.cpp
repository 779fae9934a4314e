// The viewer helpers: view points to the picture plane of an orthographic camera and back, the
// perspective camera and empty views that have no such plane, distances and bearings.

#include "app/views/viewer_helpers.h"

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "objects/cameras/camera.h"
#include "tests/document/document_test_classes.h"

namespace viewer_helpers_test {

class ViewerHelpersTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    ViewerHelpersTest() {
        camera = new CameraX(&scene, "Top");
        camera->setMode(Camera::TRANSFORM);
        camera->setProjection(Camera::ORTHOGRAPHIC);
        camera->setOrthoWidth(400);
        camera->getTransform().setTranslate({50, -20, 300});
    }
    SceneX scene;
    CameraX* camera = nullptr;
};

TEST_F(ViewerHelpersTest, OrthographicViewPointsMapToThePicturePlaneAndBack) {
    // A 200 x 100 view of a 400-wide camera: 2 units a pixel; its bottom-left corner lies at
    // (50 - 200, -20 - 100).
    struct Row {
        int x, y;
        Vector3 world;
    };
    const Row rows[] = {
        {0, 100, {-150, -120, 0}}, {0, 0, {-150, 80, 0}},   {100, 50, {50, -20, 0}},
        {200, 0, {250, 80, 0}},    {30, 70, {-90, -60, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        const Vector3 world = orthoViewToWorld(camera, 200, 100, 2.0, row.x, row.y);
        EXPECT_DOUBLE_EQ(world[0], row.world[0]);
        EXPECT_DOUBLE_EQ(world[1], row.world[1]);
        EXPECT_EQ(world[2], 0);
        int x = -1, y = -1;
        orthoWorldToView(camera, 200, 100, 2.0, world, x, y);
        EXPECT_EQ(x, row.x);
        EXPECT_EQ(y, row.y);
    }
    EXPECT_DOUBLE_EQ(orthoUnitsPerPixel(camera, 200), 2.0);
}

TEST_F(ViewerHelpersTest, WithoutAnOrthographicPlaneEveryPointIsTheOrigin) {
    int x = 7, y = 7;
    EXPECT_EQ(orthoViewToWorld(camera, 0, 100, 2.0, 10, 10), (Vector3{0, 0, 0}));
    EXPECT_EQ(orthoViewToWorld(camera, 200, 100, 0.0, 10, 10), (Vector3{0, 0, 0}));
    EXPECT_EQ(orthoViewToWorld(nullptr, 200, 100, 2.0, 10, 10), (Vector3{0, 0, 0}));
    camera->setProjection(Camera::PERSPECTIVE);
    EXPECT_EQ(orthoViewToWorld(camera, 200, 100, 2.0, 10, 10), (Vector3{0, 0, 0}));
    orthoWorldToView(camera, 200, 100, 2.0, {5, 5, 5}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(orthoUnitsPerPixel(camera, 200), 0.0);
}

TEST(ViewerHelpers, DistancesAndBearings) {
    EXPECT_EQ(distance3({1, 2, 3}, {1, 2, 3}), 0.0);
    EXPECT_DOUBLE_EQ(distance3({1, 2, 3}, {4, 6, 3}), 5.0);
    const vqRect r(0, 0, 100, 100);
    struct Row {
        int x, y;
        double degrees;
    };
    const Row rows[] = {{50, 50, 90}, {50, 0, 0}, {100, 50, 90}, {50, 100, 180}, {0, 50, 270}};
    for (const Row& row : rows)
        EXPECT_NEAR(bearingDegrees(row.x, row.y, r), row.degrees, 1e-4) << row.x << "," << row.y;
}

TEST(ViewerHelpers, AViewportFromAWindowRectangleRunsUpwards) {
    ViewportRect viewport;
    viewport.set(vqRect(10, 0, 110, 80));
    EXPECT_EQ(viewport.left, 10);
    EXPECT_EQ(viewport.right, 110);
    EXPECT_EQ(viewport.bottom, 80);
    EXPECT_EQ(viewport.top, 0);
    EXPECT_LT(viewport.top - viewport.bottom, 0);
    EXPECT_EQ(viewport.width(), 100);
    EXPECT_EQ(viewport.height(), 80);
    viewport.set(vqRect(0, 0, 0, 80));
    EXPECT_TRUE(viewport.isEmpty());
}

}  // namespace viewer_helpers_test
