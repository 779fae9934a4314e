// The OpenGL camera set-up: letterbox pads, the projection chosen for each combination of the
// projection flags (with the camera's aspect kept in step), the view matrix, and the view volume
// handed back to the camera. Points are drawn through the set-up on headless EGL and read back:
// each must land on the pixel the software camera puts it on.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_camera_setup.h"

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "core/bounds3d.h"
#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLCameraSetupDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using Pixel = std::pair<int, int>;

TEST(LetterboxPads, FitTheFrameIntoTheView) {
    struct Case {
        const char* label;
        double outputWidth, outputHeight, frameWidth, frameHeight, pixelAspect;
        int padX, padY;
    };
    const Case cases[] = {
        {"16:9 frame in 640 x 480", 640, 480, 1.7778, 1, 1, 0, 60},
        {"square frame in 640 x 480", 640, 480, 512, 512, 1, 80, 0},
        {"aspects within 0.001", 640, 480, 1.3339, 1, 1, 0, 0},
        {"pixel aspect narrows the frame", 640, 480, 720, 486, 0.8, 36, 0},
        {"no view size", 0, 0, 512, 512, 1, 0, 0},
        {"no frame size", 640, 480, 512, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ViewRenderParams params;
        params.outputWidth = c.outputWidth;
        params.outputHeight = c.outputHeight;
        params.frameWidth = c.frameWidth;
        params.frameHeight = c.frameHeight;
        params.pixelAspect = c.pixelAspect;
        params.letterboxPadX = params.letterboxPadY = 99;
        int padX = -1, padY = -1;
        computeLetterboxPads(nullptr, params, padX, padY);
        EXPECT_EQ(padX, c.padX);
        EXPECT_EQ(padY, c.padY);
        EXPECT_EQ(params.letterboxPadX, c.padX);
        EXPECT_EQ(params.letterboxPadY, c.padY);
    }
}

class GLCamera : public RenderGL {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        params.outputWidth = kWidth;
        params.outputHeight = kHeight;
        params.frameWidth = kWidth;
        params.frameHeight = kHeight;
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }

    CameraX* camera(const char* name, const Matrix4& placement) {
        auto* c = new CameraX(&scene, name);
        c->setMode(Camera::TRANSFORM);
        c->getTransform().setMatrix(placement);
        return c;
    }

    // Draws one white point at each world position over black and answers the lit pixels.
    std::set<Pixel> drawnPixels(const std::vector<Vector3>& points) const {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_POINTS);
        for (const Vector3& p : points)
            glVertex3d(p[0], p[1], p[2]);
        glEnd();
        const std::vector<uint8_t> bytes = target->colours();
        std::set<Pixel> lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (bytes[(size_t(y) * kWidth + x) * 4] > 128) lit.insert({x, y});
        return lit;
    }

    std::unique_ptr<GLFrameTarget> target;
    SceneX scene;
    ViewRenderParams params;
};

// A placement turned on all three axes and moved away from the origin.
Matrix4 tiltedPlacement() {
    return multiplyMatrices(makeEulerRotationMatrix(20, -30, 10),
                            makeTranslationMatrix(15, -5, 300));
}

// The world point that the software camera (its projection matrix over the inverse of its world
// matrix, row vectors) puts at window position (x, y) of a width x height view, at camera-space
// depth z. Both kinds of camera matrix have zeros in elements 1, 3, 4 and 7.
Vector3 pointAtWindow(Camera& camera, const Matrix4& projection, double x, double y, double z,
                      int width, int height) {
    const Matrix4& m = projection;
    const double ndcX = 2.0 * x / width - 1.0, ndcY = 2.0 * y / height - 1.0;
    const double w = m[11] * z + m[15];
    const Vector3 local = {(ndcX * w - m[8] * z - m[12]) / m[0],
                           (ndcY * w - m[9] * z - m[13]) / m[5], z};
    return transformPoint(camera.getWorldMatrix(), local);
}

TEST_F(GLCamera, PointsLandOnThePixelsOfTheSoftwareCamera) {
    using Builder = std::function<Matrix4(Camera&, const ViewRenderParams&)>;
    const auto subPixel = [](const ViewRenderParams& p) {
        return std::pair{p.subPixelOffsetX / p.outputWidth, p.subPixelOffsetY / p.outputHeight};
    };
    const Builder underScan = [&](Camera& c, const ViewRenderParams& p) {
        const auto [dx, dy] = subPixel(p);
        return c.getProjectionMatrixUnderScan(1, dx, dy, frameAspect(p));
    };
    const Builder subRect = [&](Camera& c, const ViewRenderParams& p) {
        const auto [dx, dy] = subPixel(p);
        return c.getSubRectProjectionMatrix(viewAspect(p), p.pixelAspect, dx, dy);
    };
    const Builder plain = [&](Camera& c, const ViewRenderParams& p) {
        const auto [dx, dy] = subPixel(p);
        return c.getProjectionMatrix(1, dx, dy, frameAspect(p), nullptr, p.depthOnly != 0);
    };
    struct Case {
        const char* label;
        bool orthographic;
        bool projectionFlag, fit, depthOnly;
        double frameWidth, frameHeight, pixelAspect;
        double offsetX, offsetY;
        double cameraAspect, underScan;
        Builder builder;
    };
    const Case cases[] = {
        {"perspective, frame fitted", false, true, true, false, 64, 48, 1, 0, 0, 1, 0, plain},
        {"perspective, jittered pass", false, true, true, false, 64, 48, 1, 0.45, -0.45, 1, 0,
         plain},
        {"perspective, under-scan projection of a wide frame", false, false, false, false, 128, 48,
         1, -0.45, 0.45, 1.5, 0.1, underScan},
        {"perspective, sub-rectangle", false, true, false, false, 64, 48, 0.9, 0.45, 0.45, 1.2,
         0.05, subRect},
        {"orthographic, frame fitted", true, true, true, false, 100, 48, 1, -0.45, -0.45, 1, 0,
         plain},
        {"orthographic, under-scan projection", true, false, false, false, 64, 64, 1, 0.45, 0, 0.8,
         0.2, underScan},
        {"orthographic, depth pass keeps the camera's aspect", true, true, true, true, 64, 48, 1, 0,
         0.45, 2.0, 0, plain},
        {"orthographic, sub-rectangle", true, true, false, false, 64, 48, 1.1, 0, 0, 1.5, 0,
         subRect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CameraX* cam = camera("Camera", tiltedPlacement());
        cam->setProjection(c.orthographic ? Camera::ORTHOGRAPHIC : Camera::PERSPECTIVE);
        cam->setOrthoWidth(120);
        cam->setAspect(c.cameraAspect);
        cam->setUnderScan(c.underScan);
        cam->setClip(1, 2000);
        params.projectionFlag = c.projectionFlag;
        params.fitToCameraAspect = c.fit;
        params.depthOnly = c.depthOnly;
        params.frameWidth = c.frameWidth;
        params.frameHeight = c.frameHeight;
        params.pixelAspect = c.pixelAspect;
        params.subPixelOffsetX = c.offsetX;
        params.subPixelOffsetY = c.offsetY;

        setupCameraGL(&scene, params, *cam);
        if (c.fit && !c.depthOnly) {
            EXPECT_DOUBLE_EQ(cam->getAspect(), frameAspect(params));
        }
        if (c.depthOnly) {
            EXPECT_EQ(cam->getAspect(), c.cameraAspect);
        }

        // Window positions 0.2 pixel inside a pixel's edge: a sub-pixel offset ignored or taken
        // the wrong way moves them into the next pixel.
        const Matrix4 projection = c.builder(*cam, params);
        const std::pair<double, double> windows[] = {{3.2, 5.8},   {60.8, 2.2},  {31.2, 40.8},
                                                     {12.8, 44.2}, {50.2, 24.2}, {0.8, 47.8}};
        std::vector<Vector3> points;
        std::set<Pixel> expected;
        for (size_t i = 0; i < std::size(windows); ++i) {
            const auto [x, y] = windows[i];
            const double z = i % 2 ? -40.0 : -900.0;
            points.push_back(pointAtWindow(*cam, projection, x, y, z, kWidth, kHeight));
            expected.insert({int(x), int(y)});
        }
        EXPECT_EQ(drawnPixels(points), expected);
        delete cam;
    }
}

// The plain case needs no projection matrix of the camera at all: with the frame and the camera
// at the view's aspect, the camera's view ray through image point (u, v) meets pixel (u W, v H).
TEST_F(GLCamera, ViewRaysOfAFittedCameraMeetTheirPixels) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        CameraX* cam = camera("Camera", tiltedPlacement());
        cam->setProjection(orthographic ? Camera::ORTHOGRAPHIC : Camera::PERSPECTIVE);
        cam->setClip(2, 3000);
        params.fitToCameraAspect = 1;
        setupCameraGL(&scene, params, *cam);
        EXPECT_DOUBLE_EQ(cam->getAspect(), 64.0 / 48.0);

        std::vector<Vector3> points;
        std::set<Pixel> expected;
        for (const auto& [x, y] : {std::pair{10.3, 7.7}, {40.5, 30.5}, {63.6, 0.4}, {0.3, 47.6}}) {
            const Camera::Ray ray = cam->getWorldRay(x / kWidth, y / kHeight);
            const double t = 0.1;
            points.push_back({ray.nearPoint[0] + t * (ray.farPoint[0] - ray.nearPoint[0]),
                              ray.nearPoint[1] + t * (ray.farPoint[1] - ray.nearPoint[1]),
                              ray.nearPoint[2] + t * (ray.farPoint[2] - ray.nearPoint[2])});
            expected.insert({int(x), int(y)});
        }
        EXPECT_EQ(drawnPixels(points), expected);
        delete cam;
    }
}

TEST_F(GLCamera, AspectsFollowTheViewForTheDefaultCameraAndTheFrameForOthers) {
    params.frameWidth = 200;  // frame aspect 2 in a view of aspect 4:3
    params.frameHeight = 100;
    struct Case {
        const char* label;
        const char* name;
        bool projectionFlag, fit, depthOnly;
        double aspect;
    };
    const Case cases[] = {
        {"default camera", kDefaultCameraName, true, true, false, 64.0 / 48.0},
        {"default camera, depth pass", kDefaultCameraName, true, true, true, 64.0 / 48.0},
        {"scene camera", "Camera", true, true, false, 2.0},
        {"scene camera, depth pass", "Camera", true, true, true, 0.5},
        {"sub-rectangle", "Camera", true, false, false, 0.5},
        {"under-scan", kDefaultCameraName, false, true, false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CameraX* cam = camera(c.name, Matrix4());
        cam->setAspect(0.5);
        params.projectionFlag = c.projectionFlag;
        params.fitToCameraAspect = c.fit;
        params.depthOnly = c.depthOnly;
        setupCameraGL(&scene, params, *cam);
        EXPECT_DOUBLE_EQ(cam->getAspect(), c.aspect);
        // The pads are the view's in every case: a 2:1 frame in a 4:3 view.
        EXPECT_EQ(params.letterboxPadX, 0);
        EXPECT_EQ(params.letterboxPadY, 8);
        delete cam;
    }
}

TEST_F(GLCamera, FarPlaneClipsAPerspectiveView) {
    // Loaded as a frustum from the clip range, whatever far distance the camera's own matrix
    // keeps.
    CameraX* cam = camera("Camera", Matrix4());
    cam->setClip(1, 500);
    params.fitToCameraAspect = 1;
    setupCameraGL(&scene, params, *cam);
    const Matrix4 projection = cam->getProjectionMatrix(1, 0, 0, frameAspect(params));
    const auto at = [&](double z) {
        return pointAtWindow(*cam, projection, 40.5, 30.5, z, kWidth, kHeight);
    };
    EXPECT_EQ(drawnPixels({at(-499)}), (std::set<Pixel>{{40, 30}}));
    EXPECT_EQ(drawnPixels({at(-1.1)}), (std::set<Pixel>{{40, 30}}));
    EXPECT_TRUE(drawnPixels({at(-501)}).empty());
    EXPECT_TRUE(drawnPixels({at(-0.9)}).empty());
    delete cam;
}

TEST_F(GLCamera, ViewMatrixIsTheAffineInverseAndFeedsTheViewVolume) {
    CameraX* cam = camera("Camera", tiltedPlacement());
    params.fitToCameraAspect = 1;
    setupCameraGL(&scene, params, *cam);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble loaded[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, loaded);
    const Matrix4 inverse = invertMatrix(tiltedPlacement());
    // OpenGL keeps its matrices in single precision.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(loaded[i], inverse[i], 1e-6 * (1 + std::fabs(inverse[i]))) << i;

    // The camera keeps the view volume of the loaded matrices: a box straight ahead is seen,
    // one behind the camera is not.
    const Vector3 ahead = transformPoint(tiltedPlacement(), {0, 0, -100});
    const Vector3 behind = transformPoint(tiltedPlacement(), {0, 0, 100});
    EXPECT_TRUE(cam->intersectsFrustum(Bounds3D(ahead, ahead)));
    EXPECT_FALSE(cam->intersectsFrustum(Bounds3D(behind, behind)));
    delete cam;
}

TEST_F(GLCamera, SingularPlacementIsReportedAndViewsFromTheCameraPosition) {
    params.fitToCameraAspect = 1;
    const std::vector<Vector3> points = {{0.3, 5.2, -60}, {-20, 12, -80}, {14, -3, -30}};
    // An unturned camera at the same position shows what the singular one should.
    CameraX* upright = camera("Upright", makeTranslationMatrix(0, 5, 40));
    setupCameraGL(&scene, params, *upright);
    const std::set<Pixel> expected = drawnPixels(points);
    ASSERT_EQ(expected.size(), points.size());

    const Matrix4 flat =
        multiplyMatrices(makeScaleMatrix(1, 0, 1), makeTranslationMatrix(0, 5, 40));
    CameraX* cam = camera("Camera", flat);
    DiagnosticsRecorder said;
    setupCameraGL(&scene, params, *cam);
    EXPECT_EQ(said.text(), "BAD Camera INVERT!\n");
    EXPECT_EQ(drawnPixels(points), expected);
    delete cam;
    delete upright;
}

TEST(CameraLookup, FindsSceneCamerasByName) {
    SceneX scene;
    CameraX* first = new CameraX(&scene, "Camera");
    new CameraX(&scene, kDefaultCameraName);
    EXPECT_EQ(findCameraByName(&scene, "Camera"), first);
    EXPECT_EQ(findCameraByName(&scene, "Missing"), nullptr);
    EXPECT_EQ(findCameraByName(&scene, nullptr), nullptr);
    EXPECT_EQ(findCameraByName(nullptr, "Camera"), nullptr);
}

}  // namespace
