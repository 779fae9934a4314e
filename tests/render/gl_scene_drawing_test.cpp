// Whole frames of real scenes (cube and floor primitives, lights, cameras) drawn through OpenGL
// on headless EGL and read back: what each pixel shows against the scene's triangles projected
// by the software camera, see-through objects blended far to near, the ambient light, guides in
// views and none in a final render, the orthographic rectangle, cancelling, and bad input.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include "render/gl/gl_scene_drawing.h"

#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object_ports.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/gl/gl_camera_setup.h"
#include "render/view_render_params.h"
#include "tests/materials/material_test_support.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLSceneDrawingDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;
constexpr float kSceneByte = 1.5f / 255;

// The render host of the fixture, with the progress callback that raises the cancel flag after a
// number of polls, installed for its life.
class CancellingHost : public FakeRenderHost {
  public:
    CancellingHost() { setProgressCallback(&CancellingHost::poll, this); }
    ~CancellingHost() override {
        setProgressCallback(nullptr, nullptr);
        setCancelState(false, 0);
    }
    static void poll(void* argument, int, int) {
        auto* self = static_cast<CancellingHost*>(argument);
        if (++self->polls > self->cancelAfter) setCancelState(true, 0);
    }
    int polls = 0;
    int cancelAfter = 0;
};

class GLScenes : public RenderGLMaterials {
  protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 72;

    void SetUp() override {
        RenderGLMaterials::SetUp();
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 2000);
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        params.cameraName = "Camera";
        params.outputWidth = params.frameWidth = kWidth;
        params.outputHeight = params.frameHeight = kHeight;
        params.fitToCameraAspect = 1;
        params.displayMode = 1;
        params.clearColor = {0, 0, 0, 1};
        params.showGroundGrid = 0;
        params.glShading.DraftGLShaders = params.glShading.FinalGLShaders = false;
    }
    void TearDown() override {
        target.reset();
        RenderGLMaterials::TearDown();
    }

    // A flat (unlit) material of the colour.
    MaterialX* flat(const char* name, const ColorF& colour, double transparency = 0) {
        auto* m = new MaterialX(&scene, name);
        m->setStyle(MaterialX::kAbsolute);
        m->setColor(colour.data());
        m->setTransparency(transparency);
        m->transparencyChannel()->setActive(transparency > 0);
        return m;
    }
    ObjectP* cube(const char* name, double size, const Vector3& at, const char* material) {
        ObjectP* o = ObjectP::createCubeObject(&scene, name, size, size, size);
        o->getTransform().setTranslate(at);
        dressAllParts(*o, scene, material);
        return o;
    }

    RGBA at(int x, int y) const { return target->pixel(x, y); }

    CameraX* camera = nullptr;
    std::unique_ptr<GLFrameTarget> target;
    ViewRenderParams params;
};

// ------------------------------------------------------------------ the software camera's view

// What the software camera puts at each pixel centre: the index of the nearest object whose
// triangles cover it (-1 for none), from the objects' display meshes projected by the camera's
// projection matrix over the inverse of its world matrix.
std::vector<int> softwareView(const std::vector<Object*>& objects, Camera& camera,
                              const Matrix4& projection, int width, int height) {
    std::vector<int> front(size_t(width) * height, -1);
    std::vector<double> depth(front.size(), 1e30);
    const Matrix4 view = invertMatrix(camera.getWorldMatrix());
    for (size_t o = 0; o < objects.size(); ++o) {
        const auto* geometry = objects[o]->getDisplayGeometry(kQualityPreview, nullptr);
        const PackedObjDB& mesh = *geometry->drawMesh;
        const Matrix4 toCamera = multiplyMatrices(objects[o]->getWorldMatrix(), view);
        std::vector<std::array<double, 3>> window;
        for (const PackedVertex& v : mesh.vertices) {
            const Vector3 c = transformPoint(toCamera, {v.x, v.y, v.z});
            double clip[4];
            for (int j = 0; j < 4; ++j)
                clip[j] = c[0] * projection[j] + c[1] * projection[4 + j] +
                          c[2] * projection[8 + j] + projection[12 + j];
            window.push_back({(clip[0] / clip[3] + 1) / 2 * width,
                              (clip[1] / clip[3] + 1) / 2 * height, clip[2] / clip[3]});
        }
        for (const PackedElement& e : mesh.elements) {
            const int* corner = mesh.corners.data() + e.first;
            for (int t = 1; t + 1 < e.count; ++t) {
                const auto& a = window[corner[0]];
                const auto& b = window[corner[t]];
                const auto& c = window[corner[t + 1]];
                const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
                if (area == 0) continue;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const double px = x + 0.5, py = y + 0.5;
                        const double wa =
                            ((b[0] - px) * (c[1] - py) - (c[0] - px) * (b[1] - py)) / area;
                        const double wb =
                            ((c[0] - px) * (a[1] - py) - (a[0] - px) * (c[1] - py)) / area;
                        const double wc = 1 - wa - wb;
                        if (wa < 0 || wb < 0 || wc < 0) continue;
                        const double z = wa * a[2] + wb * b[2] + wc * c[2];
                        const size_t i = size_t(y) * width + x;
                        if (z < depth[i]) {
                            depth[i] = z;
                            front[i] = int(o);
                        }
                    }
            }
        }
    }
    return front;
}

TEST_F(GLScenes, EachPixelShowsTheObjectTheSoftwareCameraPutsInFront) {
    flat("Red", {1, 0, 0, 1});
    flat("Green", {0, 1, 0, 1});
    ObjectP* box = cube("Cube", 40, {0, 10, 0}, "Red");
    box->getTransform().setRotate({0, 30, 0});
    ObjectP* floor = ObjectP::createFloorObject(&scene, "Floor", 300, 300, 0);
    floor->getTransform().setTranslate({0, -40, 0});
    dressAllParts(*floor, scene, "Green");
    camera->getTransform().setMatrix(
        multiplyMatrices(makeEulerRotationMatrix(-12, 0, 0), makeTranslationMatrix(0, 40, 260)));

    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);

    const Matrix4 projection = camera->getProjectionMatrix(1, 0, 0, frameAspect(params));
    const std::vector<int> front = softwareView({box, floor}, *camera, projection, kWidth, kHeight);
    const RGBA colours[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    int compared = 0, agreeing = 0, boxPixels = 0, floorPixels = 0;
    for (int y = 1; y + 1 < kHeight; ++y)
        for (int x = 1; x + 1 < kWidth; ++x) {
            const int f = front[size_t(y) * kWidth + x];
            // Pixels beside a change of object are edges, where the two may round differently.
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge |= front[size_t(y + dy) * kWidth + x + dx] != f;
            if (edge) continue;
            ++compared;
            boxPixels += f == 0;
            floorPixels += f == 1;
            const RGBA shown = at(x, y), expected = colours[f + 1];
            bool same = true;
            for (int i = 0; i < 3; ++i)
                same &= std::fabs(shown[i] - expected[i]) <= kSceneByte;
            agreeing += same;
        }
    EXPECT_GT(boxPixels, 300);
    EXPECT_GT(floorPixels, 1000);
    EXPECT_GE(agreeing, compared * 995 / 1000) << agreeing << " of " << compared;
    EXPECT_EQ(params.eyePosition, (Vector3{0, 40, 260}));
}

TEST_F(GLScenes, SeeThroughObjectsBlendFarToNearOverTheOpaqueOnes) {
    // Written before the others: an order by collection alone would blend it first.
    flat("Near glass", {0, 1, 0, 1}, 0.5);
    flat("Far glass", {0, 0, 1, 1}, 0.5);
    flat("Wall", {1, 0, 0, 1});
    params.glShading.DraftGLShaders = true;  // the surface program carries the opacity
    camera->setProjection(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(96);  // a unit a pixel: pixel 48 + x shows world x
    camera->getTransform().setTranslate({0, 0, 500});
    cube("Near", 20, {-10, 0, 50}, "Near glass");  // x from -20 to 0
    cube("Far", 20, {0, 0, 0}, "Far glass");       // -10 to 10
    cube("Back wall", 20, {15, 0, -50}, "Wall");   // 5 to 25
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    // A glass cube is two faces of half opacity: its back, then its front.
    const auto through = [](const RGBA& glass, RGBA below) {
        for (int face = 0; face < 2; ++face)
            for (int i = 0; i < 3; ++i)
                below[i] = 0.5f * glass[i] + 0.5f * below[i];
        return below;
    };
    const RGBA black{0, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    const auto expectRgb = [&](int x, const RGBA& expected) {
        const RGBA shown = at(x, 36);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(shown[i], expected[i], 2 * kSceneByte) << "pixel " << x << " channel " << i;
    };
    expectRgb(33, through(green, black));
    expectRgb(43, through(green, through(blue, black)));  // near over far
    expectRgb(50, through(blue, black));
    expectRgb(56, through(blue, red));  // far glass over the wall
    expectRgb(68, red);                 // the wall alone
}

TEST_F(GLScenes, AmbientLightsLightTheMaterialsAmbient) {
    auto* lit = new MaterialX(&scene, "Lit");
    lit->setStyle(MaterialX::kStandard);
    camera->getTransform().setTranslate({0, 0, 200});
    cube("Cube", 40, {0, 0, 0}, "Lit");
    for (double intensity : {0.25, 0.5}) {
        auto* ambient = new LightX(&scene, "Ambient");
        ambient->setType(ShadingLight::kAmbient);
        ambient->setIntensity(intensity);
    }
    auto* hidden = new LightX(&scene, "Hidden ambient");
    hidden->setType(ShadingLight::kAmbient);
    hidden->setVisible(false);
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_RGBA_NEAR(at(48, 36), (RGBA{0.75f, 0.75f, 0.75f, 1}), kSceneByte);
}

TEST_F(GLScenes, GuidesInViewsAndNoneInAFinalRender) {
    camera->getTransform().setMatrix(
        multiplyMatrices(makeEulerRotationMatrix(-30, 0, 0), makeTranslationMatrix(0, 150, 260)));
    auto* light = new LightX(&scene, "Light");
    light->getTransform().setTranslate({0, 0, 0});
    ViewRenderParams view = params;
    view.selectionFlag2 = 1;
    view.showGroundGrid = 1;
    view.showLightIcons = 1;
    view.displayColors[13] = {0, 1, 0, 1};
    ASSERT_EQ(drawSceneGL(&scene, view), kFrameDrawn);
    int guidePixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            guidePixels += at(x, y) != RGBA{0, 0, 0, 1};
    EXPECT_GT(guidePixels, 200);

    // A final render starts from a reset block: no guide of any kind.
    ViewRenderParams output;
    output.cameraName = "Camera";
    output.outputWidth = output.frameWidth = kWidth;
    output.outputHeight = output.frameHeight = kHeight;
    output.finalQuality = 1;
    output.clearColor = {0, 0, 0, 1};
    ASSERT_EQ(drawSceneGL(&scene, output), kFrameDrawn);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(at(x, y), (RGBA{0, 0, 0, 1})) << x << " " << y;
}

TEST_F(GLScenes, OrthographicViewsWriteTheirVisibleRectangle) {
    camera->setProjection(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(400);
    camera->getTransform().setTranslate({10, 20, 300});
    params.outputHeight = 200;
    params.composeIntoOutput = 0;  // the viewport is the caller's
    glViewport(0, 0, 400, 200);
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_DOUBLE_EQ(params.orthoPixelSize, 1.0);
    EXPECT_DOUBLE_EQ(params.orthoLeft, -190.0);
    EXPECT_DOUBLE_EQ(params.orthoRight, 210.0);
    EXPECT_DOUBLE_EQ(params.orthoBottom, -80.0);
    EXPECT_DOUBLE_EQ(params.orthoTop, 120.0);
    camera->setProjection(Camera::PERSPECTIVE);
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_EQ(params.orthoLeft, 0.0);
    EXPECT_EQ(params.orthoPixelSize, 0.0);
    // A viewport without area shows no height, and draws nothing wrong.
    camera->setProjection(Camera::ORTHOGRAPHIC);
    glViewport(0, 0, 0, 0);
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_EQ(params.orthoPixelSize, 0.0);
    EXPECT_EQ(params.orthoTop, params.orthoBottom);
}

TEST_F(GLScenes, MissingCameraOrContextTouchesNothing) {
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    flat("Red", {1, 0, 0, 1});
    cube("Cube", 40, {0, 0, 0}, "Red");
    params.cameraName = "Missing";
    params.eyePosition = {1, 2, 3};
    EXPECT_EQ(drawSceneGL(&scene, params), kNoSuchCamera);
    EXPECT_EQ(drawSceneObjectsGL(&scene, params, true), kNoSuchCamera);
    EXPECT_EQ(drawSceneGL(nullptr, params), kNoSuchCamera);
    EXPECT_RGBA_NEAR(at(48, 36), (RGBA{0.2f, 0.4f, 0.6f, 1}), kSceneByte);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(params.eyePosition, (Vector3{1, 2, 3}));

    // Without a current context nothing can be drawn, and the frame does not pass for drawn.
    params.cameraName = "Camera";
    platform::gl::makeCurrent(nullptr, nullptr);
    EXPECT_EQ(drawSceneGL(&scene, params), kNoGLContext);
    EXPECT_EQ(drawSceneObjectsGL(&scene, params, false), kNoGLContext);
    EXPECT_EQ(params.eyePosition, (Vector3{1, 2, 3}));
    useContext2();
}

TEST_F(GLScenes, CancelEndsTheFrameWithTheAttributesRestored) {
    flat("Red", {1, 0, 0, 1});
    for (int i = 0; i < 4; ++i)
        cube(("Cube " + std::to_string(i)).c_str(), 10, {-30.0 + 20 * i, 0, 0}, "Red");
    camera->getTransform().setTranslate({0, 0, 200});
    CancellingHost host;
    ScopedService<RenderServices> installed{host};
    GLint before = 0, after = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &before);
    host.cancelAfter = 5;  // in the opaque pass, after the display geometry of the four
    EXPECT_EQ(drawSceneObjectsGL(&scene, params, true), kFrameCancelled);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(host.polls, 6);
    // Without progress nothing is asked.
    setCancelState(false, 0);
    host.polls = 0;
    EXPECT_EQ(drawSceneObjectsGL(&scene, params, false), kFrameDrawn);
    EXPECT_EQ(host.polls, 0);
}

TEST_F(GLScenes, DepthPassAndObjectsWithoutGeometry) {
    flat("Red", {1, 0, 0, 1});
    cube("Cube", 40, {0, 0, 0}, "Red");
    ObjectP::createNullObject(&scene, "Null", ObjectP::kNull3D);
    new ObjectP(&scene, "Empty mesh");
    camera->getTransform().setTranslate({0, 0, 200});
    params.depthOnly = 1;
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_EQ(at(48, 36), (RGBA{0, 0, 0, 1}));  // the colour keeps the background
    EXPECT_LT(target->depth(48, 36), 1.0f);     // the depth has the cube
    params.depthOnly = 0;
    ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    EXPECT_EQ(at(48, 36), (RGBA{1, 0, 0, 1}));
}

}  // namespace
