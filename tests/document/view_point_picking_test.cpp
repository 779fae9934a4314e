// Picking at a view point through a real camera and real primitive objects: the object under a
// point's projection, the nearer of overlapping objects, empty background, hidden and solo-hidden
// objects, cluster members, the candidate lists, the material part under the point, and views
// whose shape, zoom and pixel aspect differ from the camera's.

#include "document/view_point_picking.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/document/document_test_classes.h"

namespace view_point_picking_test {

// The camera sits 200 units up the z axis looking down it; with the default aperture (35) and
// lens (50) a point D units in front of it at (X, Y) appears at u = 0.5 + X / (0.7 D) x lens / 50
// and v = 0.5 + Y x aspect / (0.7 D) x lens / 50.
constexpr double kCameraZ = 200;

class ViewPointPickingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    ViewPointPickingTest() {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 5000);
        camera->getTransform().setTranslate({0, 0, kCameraZ});
        params.outputWidth = params.frameWidth = 512;
        params.outputHeight = params.frameHeight = 512;
    }

    ObjectP* cube(const char* name, double size, const Vector3& at, DAGNode* parent = nullptr) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kPrimitiveCube);
        o->setPrimVal1(size);
        o->setPrimVal2(size);
        o->setPrimVal3(size);
        if (parent) o->linkParent(parent);
        o->getTransform().setTranslate(at);
        return o;
    }

    // The view point (x, y) of a w by h view at which a world point appears, for the camera as
    // placed by the fixture, with the camera aspect the ray is built with.
    struct ViewPoint {
        double x, y;
    };
    ViewPoint viewPointOf(const Vector3& p, int w, int h, double aspect) const {
        const double d = kCameraZ - p[2];
        const double zoom = camera->getLens() / 50.0;
        const double u = 0.5 + p[0] / (0.7 * d) * zoom;
        const double v = 0.5 + p[1] * aspect / (0.7 * d) * zoom;
        return {u * (w - 1), v * (h - 1)};
    }

    Object* pickAt(const ViewPoint& at, int w = 101, int h = 101, bool fit = false,
                   const NameRefArray* list = nullptr) {
        return pickObjectAt(params, *camera, w, h, at.x, at.y, fit, list);
    }
    Object* pickAtWorld(const Vector3& p, const NameRefArray* list = nullptr) {
        return pickAt(viewPointOf(p, 101, 101, 1.0), 101, 101, false, list);
    }

    SceneX scene;
    CameraX* camera = nullptr;
    ViewRenderParams params;
};

std::string nameOf(const Object* o) {
    return o ? o->getName() : "(nothing)";
}

TEST_F(ViewPointPickingTest, APointOverAnObjectPicksItAndBackgroundPicksNothing) {
    ObjectP* left = cube("Left", 20, {-40, 10, 0});
    cube("Right", 20, {40, -10, 30});
    struct Case {
        Vector3 at;
        const char* picked;
    };
    const Case cases[] = {{{-40, 10, 10}, "Left"},   {{40, -10, 40}, "Right"},
                          {{-48, 18, 10}, "Left"},   {{0, 0, 0}, "(nothing)"},
                          {{-40, 40, 10}, "(nothing)"}, {{60, 0, 40}, "(nothing)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(pickAtWorld(c.at)), c.picked)
            << c.at[0] << ", " << c.at[1] << ", " << c.at[2];
    }
    // Nothing there: null object and part -1, also for the element index.
    Object* object = left;  // anything not null
    EXPECT_EQ(pickPartOfObjectAt(params, *camera, 101, 101, 0, 0, object, nullptr), -1);
    EXPECT_EQ(object, nullptr);
    int element = 7;
    EXPECT_FALSE(pickObjectAtPoint(params, *camera, 101, 101, 0, 0, object, element, false,
                                   nullptr));
    EXPECT_EQ(element, -1);
}

TEST_F(ViewPointPickingTest, TheNearerOfOverlappingObjectsWinsWhateverTheirOrder) {
    for (const bool nearFirst : {true, false}) {
        ObjectP* a = cube(nearFirst ? "Near" : "Far", 20, {0, 0, nearFirst ? 50.0 : -50.0});
        ObjectP* b = cube(nearFirst ? "Far" : "Near", 20, {0, 0, nearFirst ? -50.0 : 50.0});
        EXPECT_EQ(nameOf(pickAtWorld({2, 3, 60})), "Near") << nearFirst;
        deleteSceneMember(a);
        deleteSceneMember(b);
    }
}

TEST_F(ViewPointPickingTest, EqualDistancesKeepTheEarlierCandidate) {
    ObjectP* first = cube("First", 20, {0, 0, 0});
    ObjectP* second = cube("Second", 20, {0, 0, 0});
    EXPECT_EQ(nameOf(pickAtWorld({0, 0, 10})), "First");
    NameRefArray reversed;
    reversed.append(second->getNameRef());
    reversed.append(first->getNameRef());
    EXPECT_EQ(nameOf(pickAtWorld({0, 0, 10}, &reversed)), "Second");
}

TEST_F(ViewPointPickingTest, HiddenObjectsAreSeenThrough) {
    ObjectP* group = cube("Group", 1, {0, 200, 0});  // a tiny box far above the line of sight
    ObjectP* front = cube("Front", 20, {0, -200, 50}, group);
    cube("Back", 20, {0, 0, -50});
    const Vector3 at{0, 0, 60};
    ASSERT_EQ(nameOf(pickAtWorld(at)), "Front");

    group->setVisible(false);  // the object's own flag stays on
    EXPECT_TRUE(front->isVisible(false));
    EXPECT_EQ(nameOf(pickAtWorld(at)), "Back");
    group->setVisible(true);

    front->setFlag(DAGNode::kHiddenBySolo, true);
    EXPECT_EQ(nameOf(pickAtWorld(at)), "Back");
    front->setFlag(DAGNode::kHiddenBySolo, false);

    // An object whose name another member took no longer counts.
    auto* usurper = new ObjectP(&scene, "Front");
    usurper->setPrimitiveType(kPrimitiveNull);
    ASSERT_FALSE(front->ownsName());
    EXPECT_EQ(nameOf(pickAtWorld(at)), "Back");
}

TEST_F(ViewPointPickingTest, ACandidateListLimitsThePick) {
    ObjectP* front = cube("Front", 20, {0, 0, 50});
    ObjectP* back = cube("Back", 20, {0, 0, -50});
    const Vector3 at{0, 0, 60};
    NameRefArray onlyBack;
    onlyBack.append(back->getNameRef());
    EXPECT_EQ(nameOf(pickAtWorld(at, &onlyBack)), "Back");

    // The parameters' own list counts only with its mode on; a given list comes first.
    params.objectList = onlyBack;
    EXPECT_EQ(nameOf(pickAtWorld(at)), "Front");
    params.objectListMode = 1;
    EXPECT_EQ(nameOf(pickAtWorld(at)), "Back");
    NameRefArray onlyFront;
    onlyFront.append(front->getNameRef());
    EXPECT_EQ(nameOf(pickAtWorld(at, &onlyFront)), "Front");
}

TEST_F(ViewPointPickingTest, AClusterIsLookedIntoForTheMemberUnderThePoint) {
    auto* cluster = new ObjectC(&scene, "Sign");
    cluster->getTransform().setTranslate({10, 0, 0});
    cube("Sign|Pole1", 10, {-30, 0, 0}, cluster);
    cube("Sign|Pole2", 10, {30, 0, 0}, cluster);
    cluster->addMember("Sign|Pole1");
    cluster->addMember("Sign|Pole2");
    struct Case {
        Vector3 at;
        const char* picked;
    };
    const Case cases[] = {{{-20, 0, 5}, "Sign|Pole1"}, {{40, 0, 5}, "Sign|Pole2"},
                          {{10, 0, 5}, "(nothing)"}};
    for (const Case& c : cases) {
        // The members are reached through the cluster even when the list names only it.
        NameRefArray onlyCluster;
        onlyCluster.append(cluster->getNameRef());
        EXPECT_EQ(nameOf(pickAtWorld(c.at)), c.picked) << c.picked;
        EXPECT_EQ(nameOf(pickAtWorld(c.at, &onlyCluster)), c.picked) << c.picked;
    }
}

TEST_F(ViewPointPickingTest, ThePartUnderThePointIsTheFaceSeen) {
    // A box turned 45 degrees about y shows its front (+z, part 0) on the right and its -x side
    // (part 4) on the left; seen from +x its +x side (part 5) faces the camera. The points keep
    // off the lines of the box's face grid.
    ObjectP* box = cube("Box", 40, {0, 0, 0});
    box->getTransform().setRotate({0, 45, 0});
    struct Case {
        const char* label;
        Vector3 cameraAt;
        Vector3 cameraRotate;
        Vector3 worldPoint;  // for the fixture's camera; centre of the view otherwise
        int part;
    };
    const Case cases[] = {
        {"front on the right", {0, 0, kCameraZ}, {0, 0, 0}, {13.3, 0.7, 14}, 0},
        {"side on the left", {0, 0, kCameraZ}, {0, 0, 0}, {-13.3, 0.7, 14}, 4},
        {"seen from +x, box square on", {kCameraZ, 0, 0}, {0, 90, 0}, {}, 5},
    };
    for (const Case& c : cases) {
        camera->getTransform().setTranslate(c.cameraAt);
        camera->getTransform().setRotate(c.cameraRotate);
        if (c.cameraRotate[1] != 0) box->getTransform().setRotate({0, 0, 0});
        const bool centred = c.cameraRotate[1] != 0;
        const ViewPoint at =
            centred ? ViewPoint{52.3, 53.1} : viewPointOf(c.worldPoint, 101, 101, 1);
        Object* object = nullptr;
        EXPECT_EQ(pickPartOfObjectAt(params, *camera, 101, 101, at.x, at.y, object, nullptr),
                  c.part)
            << c.label;
        EXPECT_EQ(object, box) << c.label;
    }
}

TEST_F(ViewPointPickingTest, ViewsOfOtherShapesZoomsAndPixelAspects) {
    // A small target off the centre line: hit at its own image point, missed where a view that
    // ignored the frame's shape would look.
    cube("Target", 6, {30, -20, 0});
    struct Case {
        const char* label;
        bool fit;
        double cameraAspect, lens;
        double outputWidth, outputHeight, pixelAspect;
        int viewWidth, viewHeight;
        double scale;  // the frame seen inside the camera image: view offsets are this much larger
    };
    const Case cases[] = {
        {"square all through", false, 1, 50, 512, 512, 1, 101, 101, 1},
        {"zoomed in", false, 1, 90, 512, 512, 1, 101, 101, 1},
        {"wide camera over a square frame", false, 2, 50, 512, 512, 1, 101, 101, 2},
        {"wide camera, narrow pixels", false, 2, 50, 512, 512, 0.5, 101, 101, 4},
        {"wide frame, camera of its shape", false, 16.0 / 9, 50, 640, 360, 1, 161, 91, 1},
        {"wide frame fitted to a square camera", true, 1, 50, 640, 360, 1, 161, 91, 1},
        {"fitted with narrow pixels", true, 1, 35, 720, 480, 0.9, 121, 81, 1},
    };
    for (const Case& c : cases) {
        camera->setAspect(c.cameraAspect);
        camera->setLens(c.lens);
        params.outputWidth = c.outputWidth;
        params.outputHeight = c.outputHeight;
        params.pixelAspect = c.pixelAspect;
        const double rayAspect = c.fit ? c.outputWidth / c.outputHeight : c.cameraAspect;
        const ViewPoint image =
            viewPointOf({30, -20, 3}, c.viewWidth, c.viewHeight, rayAspect);
        const double cx = (c.viewWidth - 1) / 2.0, cy = (c.viewHeight - 1) / 2.0;
        const ViewPoint view{cx + (image.x - cx) / c.scale, cy + (image.y - cy) / c.scale};
        EXPECT_EQ(nameOf(pickAt(view, c.viewWidth, c.viewHeight, c.fit)), "Target") << c.label;
        if (c.scale != 1) {
            EXPECT_EQ(nameOf(pickAt(image, c.viewWidth, c.viewHeight, c.fit)), "(nothing)")
                << c.label;
        }
        EXPECT_EQ(camera->getAspect(), c.cameraAspect) << c.label;
    }
}

TEST_F(ViewPointPickingTest, DegenerateViewsAndFramesPickAlongTheCentreLine) {
    cube("Centre", 10, {0, 0, 0});
    struct Case {
        const char* label;
        int viewWidth, viewHeight;
        double outputWidth, outputHeight;
        bool fit;
    };
    const Case cases[] = {
        {"one pixel view", 1, 1, 512, 512, false},
        {"one row view", 64, 1, 512, 512, true},
        {"frame without size", 101, 101, 0, 0, true},
        {"frame without height", 101, 101, 512, 0.5, false},
    };
    for (const Case& c : cases) {
        params.outputWidth = c.outputWidth;
        params.outputHeight = c.outputHeight;
        camera->setAspect(1.5);
        const ViewPoint centre{(c.viewWidth - 1) / 2.0, (c.viewHeight - 1) / 2.0};
        EXPECT_EQ(nameOf(pickAt(centre, c.viewWidth, c.viewHeight, c.fit)), "Centre") << c.label;
        EXPECT_EQ(camera->getAspect(), 1.5) << c.label;
    }
}

}  // namespace view_point_picking_test
