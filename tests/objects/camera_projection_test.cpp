// The camera's view computations: projection matrices checked through GLU's gluProject and
// gluUnProject, view rays through pixel centres, viewport fitting, the view-volume box test and
// framing.

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "objects/cameras/camera.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class CameraProjectionTest : public ::testing::Test {
  protected:
    CameraProjectionTest() { new FakeMaterial(&scene, "defaultMtl"); }

    // A camera looking from an odd place at an odd target, of the viewport's aspect.
    CameraX* placedCamera(int projection) {
        CameraX* c = new CameraX(&scene, "Cam");
        c->setMode(Camera::LOOKAT);
        c->setEye({3.5, -2.0, 11.0});
        c->setTarget({-1.0, 0.5, 0.25});
        c->setRoll(12);
        c->setAspect(double(kWidth) / kHeight);
        c->setLens(38);
        c->setAperture(24);
        c->setClip(0.5, 400);
        c->setOrthoWidth(9);
        c->setProjection(projection);
        return c;
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

// The world point through GLU with the camera's view (the inverse of its world matrix) and a
// projection matrix; the window x, y and depth.
Vector3 gluWindowPoint(CameraX& camera, const Matrix4& projection, const Vector3& p) {
    const Matrix4 view = invertMatrix(camera.getWorldMatrix());
    const GLint viewport[4] = {0, 0, kWidth, kHeight};
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(
        gluProject(p[0], p[1], p[2], view.m.data(), projection.m.data(), viewport, &x, &y, &z),
        GL_TRUE);
    return {x, y, z};
}

double distanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 d = normalizeVector3({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
    const Vector3 ap = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const Vector3 c = crossVector3(ap, d);
    return std::sqrt(dotVector3(c, c));
}

}  // namespace

TEST_F(CameraProjectionTest, DefaultPerspectiveMatrixAndANarrowArea) {
    CameraX camera(&scene, "Default");
    Camera::Window w;
    const Matrix4 m = camera.getProjectionMatrix(1, 0, 0, 0, &w);
    EXPECT_DOUBLE_EQ(m[0], 50.0 / 17.5);
    EXPECT_DOUBLE_EQ(m[5], 50.0 / 17.5);
    EXPECT_EQ(m[8], 0.0);
    EXPECT_EQ(m[9], 0.0);
    EXPECT_DOUBLE_EQ(m[10], -(30000 + 0.1) / (30000 - 0.1));
    EXPECT_EQ(m[11], -1.0);
    EXPECT_DOUBLE_EQ(m[14], -2.0 * 30000 * 0.1 / (30000 - 0.1));
    EXPECT_EQ(m[15], 0.0);

    Camera::Window narrow;
    camera.getProjectionMatrix(1, 0, 0, 0.5, &narrow);
    EXPECT_DOUBLE_EQ(narrow.right, 2 * w.right);
    EXPECT_DOUBLE_EQ(narrow.top, 2 * w.top);
    // The under-scan variant with aspect 2: the aperture spans the height.
    camera.setAspect(2);
    Camera::Window tall;
    camera.getProjectionMatrixUnderScan(1, 0, 0, 0, &tall);
    EXPECT_DOUBLE_EQ(tall.top, w.top);
    EXPECT_DOUBLE_EQ(tall.right, 2 * w.right);
}

TEST_F(CameraProjectionTest, PixelCentreRaysProjectBackOntoTheirPixels) {
    for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
        CameraX* c = placedCamera(projection);
        const Matrix4 p = c->getProjectionMatrix(1, 0, 0, 0);
        const GLint viewport[4] = {0, 0, kWidth, kHeight};
        const Matrix4 view = invertMatrix(c->getWorldMatrix());
        double worst = 0, worstLine = 0, worstDepth = 0;
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i) {
                const Vector2 pixel = {i + 0.5, j + 0.5};
                const Camera::Ray ray = c->getWorldRay(pixel[0] / kWidth, pixel[1] / kHeight);
                for (int far = 0; far < 2; ++far) {
                    const Vector3 win = gluWindowPoint(*c, p, far ? ray.farPoint : ray.nearPoint);
                    worst = std::max(
                        {worst, std::fabs(win[0] - pixel[0]), std::fabs(win[1] - pixel[1])});
                    // The ray's ends lie on the clip planes: window depth 0 and 1.
                    worstDepth = std::max(worstDepth, std::fabs(win[2] - far));
                }
                // The point GLU unprojects from the pixel lies on the ray.
                double x = 0, y = 0, z = 0;
                ASSERT_EQ(gluUnProject(pixel[0], pixel[1], 0.5, view.m.data(), p.m.data(), viewport,
                                       &x, &y, &z),
                          GL_TRUE);
                worstLine =
                    std::max(worstLine, distanceToLine({x, y, z}, ray.nearPoint, ray.farPoint));
            }
        EXPECT_LT(worst, 1e-9) << "projection " << projection;
        EXPECT_LT(worstLine, 1e-9) << "projection " << projection;
        EXPECT_LT(worstDepth, 1e-9) << "projection " << projection;
        scene.removeMember(c);
        delete c;
    }
}

TEST_F(CameraProjectionTest, OffsetsShiftTheImageByFractionsOfItsSize) {
    for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
        CameraX* c = placedCamera(projection);
        const Vector3 point = c->getTarget();
        const Vector3 centred = gluWindowPoint(*c, c->getProjectionMatrix(1, 0, 0, 0), point);
        const Vector3 shifted =
            gluWindowPoint(*c, c->getProjectionMatrix(1, 0.25, -0.125, 0), point);
        EXPECT_NEAR(shifted[0] - centred[0], -0.25 * kWidth, 1e-9) << projection;
        EXPECT_NEAR(shifted[1] - centred[1], 0.125 * kHeight, 1e-9) << projection;
        // The sub-rectangle variant of the camera's aspect is the plain projection.
        const Vector3 sub = gluWindowPoint(
            *c, c->getSubRectProjectionMatrix(1, c->getAspect(), 0.25, -0.125), point);
        EXPECT_NEAR(sub[0], shifted[0], 1e-9);
        EXPECT_NEAR(sub[1], shifted[1], 1e-9);
        scene.removeMember(c);
        delete c;
    }
}

TEST_F(CameraProjectionTest, ViewRayThroughTheCentre) {
    CameraX camera(&scene, "Ray");
    Camera::Ray ray = camera.getViewRay(0.5, 0.5);
    EXPECT_EQ(ray.nearPoint, (Vector3{0, 0, -0.1}));
    EXPECT_EQ(ray.farPoint, (Vector3{0, 0, -30000}));
    camera.setProjection(Camera::ORTHOGRAPHIC);
    ray = camera.getViewRay(0, 1);
    EXPECT_EQ(ray.nearPoint, (Vector3{-200, 200, -0.1}));
}

TEST_F(CameraProjectionTest, ViewportFitsTheImageWithBarsAndUnderScan) {
    CameraX camera(&scene, "Viewport");
    using R = Camera::PixelRect;
    struct Case {
        const char* label;
        R rect;
        double aspect;
        double underScan;
        R expected;
    } cases[] = {
        {"wider", {0, 200, 10, 110}, 1.0, 0.0, {50, 149, 10, 110}},
        {"wider with under-scan", {0, 200, 10, 110}, 1.0, 0.1, {60, 139, 15, 105}},
        {"higher", {5, 105, 0, 200}, 1.0, 0.0, {5, 105, 50, 149}},
        {"same aspect", {0, 160, 0, 90}, 16.0 / 9.0, 0.0, {0, 160, 0, 90}},
        {"same aspect with under-scan", {0, 160, 0, 90}, 16.0 / 9.0, 0.1, {8, 152, 4, 86}},
        {"empty", {0, 0, 0, 100}, 1.0, 0.0, {}},
        {"aspect 0", {0, 100, 0, 100}, 0.0, 0.0, {}},
        {"aspect NaN", {0, 100, 0, 100}, std::nan(""), 0.0, {}},
        {"under-scan beyond the rectangle", {0, 200, 10, 110}, 1.0, 1e300, {150, 49, 60, 60}},
    };
    for (const Case& k : cases) {
        camera.setUnderScan(k.underScan);
        EXPECT_EQ(camera.computeViewport(k.rect, k.aspect), k.expected) << k.label;
    }
}

TEST_F(CameraProjectionTest, BoxesAgainstTheViewVolume) {
    CameraX* c = placedCamera(Camera::PERSPECTIVE);
    c->setEye({0, 0, 10});
    c->setTarget({0, 0, 0});
    c->setRoll(0);
    const std::array<float, 16> view = invertMatrix(c->getWorldMatrix()).toFloats(false);
    const std::array<float, 16> projection = c->getProjectionMatrix(1, 0, 0, 0).toFloats(false);
    ASSERT_TRUE(c->buildFrustum(view.data(), projection.data()));
    struct Case {
        const char* label;
        Bounds3D box;
        bool visible;
    } cases[] = {
        {"inside", Bounds3D({-1, -1, -1}, {1, 1, 1}), true},
        {"behind the camera", Bounds3D({-1, -1, 12}, {1, 1, 14}), false},
        {"far to the right", Bounds3D({40, -1, -1}, {42, 1, 1}), false},
        {"below", Bounds3D({-1, -40, -1}, {1, -38, 1}), false},
        {"straddling the right plane", Bounds3D({2, -1, -1}, {40, 1, 1}), true},
        {"straddling the eye", Bounds3D({-1, -1, 9}, {1, 1, 11}), true},
        {"enclosing the whole volume", Bounds3D({-1e4, -1e4, -1e4}, {1e4, 1e4, 1e4}), true},
        // The clip range bounds the volume on both sides.
        {"beyond the far clip", Bounds3D({-1, -1, -900}, {1, 1, -800}), false},
        {"straddling the far clip", Bounds3D({-1, -1, -500}, {1, 1, -300}), true},
        {"before the near clip", Bounds3D({-0.1, -0.1, 9.8}, {0.1, 0.1, 9.9}), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c->intersectsFrustum(k.box), k.visible) << k.label;
}

TEST_F(CameraProjectionTest, FramingAnOrbitCameraOnASquare) {
    CameraX camera(&scene, "Orbit");
    Vector3Array points;
    for (const Vector3& p :
         {Vector3{-1, -1, 0}, Vector3{1, -1, 0}, Vector3{1, 1, 0}, Vector3{-1, 1, 0}})
        points.append(p);
    const Bounds3D box({-1, -1, 0}, {1, 1, 0});
    camera.frameBounds(box, points, 0.0, false);
    EXPECT_NEAR(camera.getDistance(), 2.0 * 50.0 / 35.0, 1e-9);
    EXPECT_NEAR(camera.getOrthoWidth(), 2.0, 1e-9);

    // Nothing to frame: an empty box, a box without points, an empty node list.
    for (int round = 0; round < 3; ++round) {
        const double before = camera.getDistance();
        if (round == 0) camera.frameBounds(Bounds3D(), points, 0.0, false);
        if (round == 1)
            camera.frameBounds(Bounds3D({0, 0, 0}, {5, 5, 5}), Vector3Array(), 0.0, false);
        if (round == 2) camera.frameNodes(PtrArray<DAGNode*>(), 0.0, false, false);
        EXPECT_EQ(camera.getDistance(), before) << round;
    }
}

TEST_F(CameraProjectionTest, FramedPointsFillTheViewWithTheMargin) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    Vector3Array points;
    Bounds3D box;
    for (int i = 0; i < 40; ++i) {
        const Vector3 p = {coordinate(random) + 50, coordinate(random), coordinate(random) * 0.5};
        points.append(p);
        box.extend(p);
    }
    const double margin = 0.15;
    for (int mode : {Camera::ORBIT, Camera::HANDHELD, Camera::LOOKAT})
        for (uint8_t vertical : {0, 1}) {
            CameraX* c = placedCamera(Camera::PERSPECTIVE);
            c->setMode(mode);
            c->setTumbleLeftRight(25);
            c->setTumbleUpDown(-10);
            c->setScaleVertically(vertical);
            c->frameBounds(box, points, margin, false);
            // Each point's tangent within the view's half-angle over 1 + margin; the tightest on
            // it.
            const Matrix4 toCamera = invertMatrix(c->getWorldMatrix());
            const double halfTan = c->getAperture() / (2.0 * c->getLens());
            double tightest = 0;
            for (int i = 0; i < points.count(); ++i) {
                const Vector3 q = transformPoint(toCamera, points[i]);
                ASSERT_LT(q[2], 0.0) << "in front of the camera";
                const double extent =
                    vertical ? std::max(std::fabs(q[0]) / c->getAspect(), std::fabs(q[1]))
                             : std::max(std::fabs(q[1]) * c->getAspect(), std::fabs(q[0]));
                tightest = std::max(tightest, extent / -q[2] * (1 + margin));
            }
            EXPECT_NEAR(tightest, halfTan, 1e-9)
                << "mode " << mode << " vertical " << int(vertical);
            scene.removeMember(c);
            delete c;
        }
}

TEST_F(CameraProjectionTest, VisibleObjectsFramingTakesAndCountsByTheRule) {
    // A primitive that can be a null, standing in for the primitive objects.
    class Primitive : public TestMeshObject {
      public:
        Primitive(Scene* scene, const char* name, bool isNull, bool textBlock)
            : TestMeshObject(scene, name), null_(isNull), textBlock_(textBlock) {
            objectKind_ = kKindPrimitive;
        }
        bool isNullObject() const override { return null_; }
        bool isTextBlockNull() const override { return null_ && textBlock_; }

      private:
        bool null_, textBlock_;
    };
    auto square = [](TestMeshObject* o, double x) {
        PackedObjDB mesh;
        addTestRectangle(mesh, x, 0, 2, 2);
        o->setMesh(mesh);
        return o;
    };
    CameraX* c = new CameraX(&scene, "Frame");
    const double start = c->getDistance();

    // A plain top-level object is taken but does not count: only a forced framing moves.
    TestMeshObject* plain = square(new TestMeshObject(&scene, "Plain"), 0);
    c->frameVisibleObjects(0, false, false, false);
    EXPECT_EQ(c->getDistance(), start);
    c->frameVisibleObjects(0, false, false, true);
    EXPECT_NE(c->getDistance(), start);
    EXPECT_NEAR(c->getTarget()[0], 1.0, 1e-9);

    // A top-level null is left out; a nested one counts and is framed with the others.
    Primitive* group = new Primitive(&scene, "Group", true, false);
    square(group, 100);
    c->frameVisibleObjects(0, false, false, false);
    EXPECT_NEAR(c->getTarget()[0], 1.0, 1e-9) << "the top-level null does not count";
    Primitive* textNull = new Primitive(&scene, "TextNull", true, true);
    square(textNull, -100);
    ASSERT_TRUE(textNull->linkParent(plain));
    c->frameVisibleObjects(0, false, false, false);
    EXPECT_NEAR(c->getTarget()[0], 1.0, 1e-9) << "a nested text-block null is left out";
    Primitive* nested = new Primitive(&scene, "Nested", true, false);
    square(nested, 10);
    ASSERT_TRUE(nested->linkParent(plain));
    c->frameVisibleObjects(0, false, false, false);
    EXPECT_NEAR(c->getTarget()[0], 6.0, 1e-9) << "the nested null counts: 0 to 12";

    // A hidden object is not taken.
    nested->setVisible(false);
    plain->setVisible(true);
    c->frameVisibleObjects(0, false, false, true);
    EXPECT_NEAR(c->getTarget()[0], 1.0, 1e-9);
}

TEST_F(CameraProjectionTest, FramingTheSelectionOrItsChildren) {
    auto square = [&](const char* name, double x) {
        TestMeshObject* o = new TestMeshObject(&scene, name);
        PackedObjDB mesh;
        addTestRectangle(mesh, x, 0, 2, 2);
        o->setMesh(mesh);
        return o;
    };
    TestMeshObject* parent = square("Parent", 100);
    TestMeshObject* left = square("Left", 0);
    TestMeshObject* right = square("Right", 10);
    ASSERT_TRUE(left->linkParent(parent));
    ASSERT_TRUE(right->linkParent(parent));
    CameraX* c = new CameraX(&scene, "Selection");

    // Nothing selected: nothing moves.
    c->frameSelected(0, false, false);
    EXPECT_EQ(c->getTarget(), (Vector3{0, 0, 0}));

    // The first selected node alone.
    scene.selectOnly(right, false);
    c->frameSelected(0, false, false);
    EXPECT_NEAR(c->getTarget()[0], 11.0, 1e-9);

    // A selected node with children is framed through its children, not its own box.
    scene.selectOnly(parent, false);
    c->frameSelectedHierarchy(0, false, false);
    EXPECT_NEAR(c->getTarget()[0], 6.0, 1e-9);
    c->frameSelected(0, false, false);
    EXPECT_NEAR(c->getTarget()[0], 101.0, 1e-9);
}
