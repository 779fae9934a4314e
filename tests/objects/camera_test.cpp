// The camera node: settings and their refusals, its keyword block, the placement of each mode,
// copies and the view-state record.

#include "objects/cameras/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "tests/support/keyword_blocks.h"

namespace {

class CameraTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerCameraClass(); }

    CameraX* make(const char* name) { return new CameraX(&scene, name); }

    // The camera's own lines: after the node's "scale" line, before "end".
    static std::string cameraLines(CameraX& camera) {
        const std::string text = blockText(camera);
        const size_t start = text.find('\n', text.find(" scale ")) + 1;
        return text.substr(start, text.find("end CameraX") - start);
    }

    SceneX scene;
};

void expectNear(const Vector3& actual, const Vector3& expected, double tolerance,
                const char* label) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << label << " " << i;
}

}  // namespace

TEST_F(CameraTest, NewCameraTakesTheDefaultsInOrbitMode) {
    CameraX* c = make("Cam");
    EXPECT_EQ(c->getMemberType(), kMemberTypeCamera);
    EXPECT_EQ(c->getMode(), Camera::ORBIT);
    EXPECT_EQ(c->getProjection(), Camera::PERSPECTIVE);
    EXPECT_STREQ(c->getLensType(), "3");
    EXPECT_EQ(c->getLens(), 50.0);
    EXPECT_EQ(c->getAperture(), 35.0);
    EXPECT_EQ(c->getNearClip(), 0.1);
    EXPECT_EQ(c->getFarClip(), 30000.0);
    EXPECT_EQ(c->getOrthoWidth(), 400.0);
    EXPECT_EQ(c->getEye(), (Vector3{0, 0, 100}));
    EXPECT_EQ(c->getDistance(), 100.0);
    EXPECT_NEAR(c->getFieldOfView(), 2.0 * std::atan(17.5 / 50.0) * 180.0 / M_PI, 1e-5);
    const Camera::Window w = c->getOrthoExtents();
    EXPECT_EQ(w.left, -200.0);
    EXPECT_EQ(w.top, 200.0);
}

TEST_F(CameraTest, SettersRefuseValuesNoLensGives) {
    CameraX* c = make("Cam");
    struct Case {
        const char* label;
        int result;
    } cases[] = {
        {"lens 0", c->setLens(0)},
        {"lens negative", c->setLens(-3)},
        {"lens NaN", c->setLens(std::nan(""))},
        {"aperture 0", c->setAperture(0)},
        {"field of view 0", c->setFieldOfView(0)},
        {"field of view 180", c->setFieldOfView(180)},
        {"field of view 270", c->setFieldOfView(270)},
        {"field of view NaN", c->setFieldOfView(std::nan(""))},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, -1) << k.label;
    EXPECT_EQ(c->getLens(), 50.0);
    EXPECT_EQ(c->getAperture(), 35.0);

    ASSERT_EQ(c->setFieldOfView(45), 0);
    EXPECT_NEAR(c->getFieldOfView(), 45.0, 1e-9);
    EXPECT_GT(c->getLens(), 0.0);

    c->setLensType("LongerThanSeven");
    EXPECT_STREQ(c->getLensType(), "LongerT");
    c->setLensType(nullptr);
    EXPECT_STREQ(c->getLensType(), "");
}

TEST_F(CameraTest, BlockWritesEveryLineAndReadsBackEqual) {
    CameraX* c = make("Cam");
    c->setMode(Camera::LOOKAT);
    c->setProjection(Camera::ORTHOGRAPHIC);
    c->setLensType("35mm");
    c->setAspect(1.5);
    c->setLens(35);
    c->setAperture(24);
    c->setClip(0.5, 900);
    c->setEye({1, 2, 3});
    c->setTarget({-1, 0.5, 0});
    c->setDistance(12.25);
    c->setTumbleLeftRight(10);
    c->setTumbleUpDown(-20);
    c->setRoll(5);
    c->setOrthoWidth(44);
    c->setUnderScan(0.1);
    c->setScaleVertically(1);
    c->setViewFlag(1);
    EXPECT_EQ(cameraLines(*c),
              " mode LOOKAT\n lens-type \"35mm\"\n projection ORTHOGRAPHIC\n aspect 1.5\n"
              " lens 35\n aperture 24\n clip 0.5 900\n eye 1 2 3\n target -1 0.5 0\n"
              " distance 12.25\n tumble-left-right 10\n tumble-up-down -20\n roll 5\n"
              " ortho-width 44\n under-scan 0.1\n scale-vertically 1\n");

    const std::string first = blockText(*c);
    SceneX other;
    CameraX* back = new CameraX(&other, "Cam");
    LoadResult load = readBlockInto(first, *back);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(back->getMode(), Camera::LOOKAT);
    EXPECT_EQ(back->getEye(), (Vector3{1, 2, 3}));
    EXPECT_EQ(back->getViewFlag(), 0) << "the view flag is not written";
    EXPECT_EQ(blockText(*back), first);
}

TEST_F(CameraTest, HandWrittenLinesAndTheirRefusals) {
    CameraX* c = make("Cam");
    LoadResult load = readBlockInto(
        "begin CameraX\n mode HANDHELD\n projection PERSPECTIVE\n lens 0\n aperture -2\n"
        " lens-type WideAngleLens\n scale-vertically on\n clip 900 0.5\n eye 4 5 6\n"
        "end CameraX\n",
        *c);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(c->getMode(), Camera::HANDHELD);
    EXPECT_EQ(c->getLens(), 50.0) << "a lens of 0 is read and leaves the lens";
    EXPECT_EQ(c->getAperture(), 35.0);
    EXPECT_STREQ(c->getLensType(), "WideAng");
    EXPECT_EQ(c->getScaleVertically(), 1);
    EXPECT_EQ(c->getNearClip(), 900.0) << "no ordering check";
    EXPECT_EQ(c->getEye(), (Vector3{4, 5, 6}));

    // Lens types are written in quotes, escaped: a bare token starting with a quote or a "#",
    // or holding a line end, read back as something else.
    for (const char* type : {"", "35 mm", "\"x", "#x", "a\nb", "C:\\", "\\\""}) {
        c->setLensType(type);
        const std::string written = blockText(*c);
        EXPECT_NE(written.find(std::string(" lens-type ") + QuotedText(type).c_str() + "\n"),
                  std::string::npos);
        c->setLensType("other");
        LoadResult back = readBlockInto(written, *c);
        EXPECT_EQ(back.failures, 0) << back.errors;
        EXPECT_STREQ(c->getLensType(), type);
        EXPECT_EQ(c->getProjection(), Camera::PERSPECTIVE);
    }

    struct Case {
        const char* line;
    } refused[] = {{" mode lookat\n"}, {" mode\n"}, {" projection Perspective\n"}};
    for (const Case& k : refused) {
        LoadResult bad =
            readBlockInto(std::string("begin CameraX\n") + k.line + "end CameraX\n", *c);
        EXPECT_EQ(bad.failures, 1) << k.line;
    }
    EXPECT_EQ(c->getMode(), Camera::HANDHELD);
    EXPECT_EQ(c->getProjection(), Camera::PERSPECTIVE);
}

TEST_F(CameraTest, EachModePlacesTheCamera) {
    CameraX* c = make("Cam");

    // LOOKAT: the camera's -z axis points at the target.
    c->setMode(Camera::LOOKAT);
    c->setEye({10, 5, 20});
    c->setTarget({1, 2, 3});
    Matrix4 m = c->getWorldMatrix();
    Vector3 ahead = transformVector(m, {0, 0, -1});
    const Vector3 toTarget = normalizeVector3({1 - 10, 2 - 5, 3 - 20});
    expectNear(ahead, toTarget, 1e-12, "look-at direction");
    expectNear(m.getTranslation(), {10, 5, 20}, 1e-12, "look-at eye");
    EXPECT_NEAR(transformVector(m, {1, 0, 0})[1], 0.0, 1e-12) << "x stays level";

    // LOOKAT with the eye on the target looks down -z from the eye.
    c->setTarget({10, 5, 20});
    m = c->getWorldMatrix();
    expectNear(transformVector(m, {0, 0, -1}), {0, 0, -1}, 1e-12, "eye on target");
    // Straight above the target: x is (1, 0, 0).
    c->setEye({0, 7, 0});
    c->setTarget({0, 0, 0});
    m = c->getWorldMatrix();
    expectNear(m.getAxis(0), {1, 0, 0}, 1e-12, "straight down");
    expectNear(transformVector(m, {0, 0, -1}), {0, -1, 0}, 1e-12, "straight down view");

    // ORBIT: at the distance from the target, looking at it; distance 0 puts it on the target.
    c->setMode(Camera::ORBIT);
    c->setTarget({3, 4, 5});
    c->setDistance(10);
    c->setTumbleLeftRight(30);
    c->setTumbleUpDown(-15);
    m = c->getWorldMatrix();
    expectNear(transformPoint(m, {0, 0, -10}), {3, 4, 5}, 1e-9, "orbit looks at target");
    c->setDistance(0);
    expectNear(c->getWorldMatrix().getTranslation(), {3, 4, 5}, 1e-9, "orbit distance 0");

    // HANDHELD: at the eye, whatever the target.
    c->setMode(Camera::HANDHELD);
    c->setEye({-2, 1, 8});
    expectNear(c->getWorldMatrix().getTranslation(), {-2, 1, 8}, 1e-12, "handheld");

    // TRANSFORM: the node's own transform.
    c->setMode(Camera::TRANSFORM);
    c->getTransform().setMatrix(makeTranslationMatrix(7, 7, 7));
    expectNear(c->getWorldMatrix().getTranslation(), {7, 7, 7}, 1e-12, "transform");
}

TEST_F(CameraTest, CopiesAndTheViewStateRecord) {
    CameraX* source = make("Source");
    source->setLens(85);
    source->setEye({1, 2, 3});
    source->setViewFlag(1);
    source->setViewValueA(2.5);

    CameraX* dest = make("Dest");
    dest->setViewValueB(9);
    dest->copyCameraSettings(*source);
    EXPECT_EQ(dest->getLens(), 85.0);
    EXPECT_EQ(dest->getEye(), (Vector3{1, 2, 3}));
    EXPECT_EQ(dest->getViewFlag(), 0) << "settings copies leave the view values";
    EXPECT_EQ(dest->getViewValueB(), 9.0);

    CameraX* copy = new CameraX(&scene, "Copy", *source);
    EXPECT_EQ(copy->getLens(), 85.0);
    EXPECT_EQ(copy->getViewFlag(), 1) << "copy construction takes the view values";
    EXPECT_EQ(copy->getViewValueA(), 2.5);

    CameraCache cache;
    source->setMode(Camera::LOOKAT);
    source->setAperture(20);
    cache.capture(*source, true);
    CameraX* target = make("Target");
    cache.apply(*target, false);
    EXPECT_EQ(target->getEye(), (Vector3{1, 2, 3}));
    EXPECT_EQ(target->getMode(), Camera::ORBIT) << "without the lens state";
    cache.apply(*target, true);
    EXPECT_EQ(target->getMode(), Camera::LOOKAT);
    EXPECT_EQ(target->getAperture(), 20.0);
    EXPECT_EQ(target->getLens(), 50.0) << "the lens is not part of the record";

    CameraCache assigned;
    assigned = cache;
    EXPECT_EQ(assigned.eye, (Vector3{1, 2, 3}));
    EXPECT_EQ(assigned.mode, Camera::TRANSFORM) << "assignment copies the placement only";
}
