// The objects of an OpenGL frame and their passes: clusters expanded, objects outside the view
// dropped (text-block nulls never), and the depth, opaque and blended pass lists by material and
// distance.

#include "render/gl/gl_draw_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "render/gl/gl_programs.h"
#include "render/view_render_params.h"
#include "tests/support/material_x_services.h"

namespace {

std::vector<int> indexes(const IntArray& list) {
    return std::vector<int>(list.begin(), list.end());
}

class DrawPasses : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    DrawPasses() {
        setGLSLUsable(true);
        new MaterialX(&scene, Object::kDefaultMaterialName);
        for (int style = MaterialX::kStandard; style <= MaterialX::kFresnel; ++style)
            (new MaterialX(&scene, MaterialX::styleName(style)))->setStyle(style);
    }

    // A cube whose centre stands on the z axis at the distance from the eye at the origin, its
    // one part in the material of the style (the working stacks follow the saved ones).
    ObjectP* cube(const char* name, double distance, int style) {
        ObjectP* o = ObjectP::createCubeObject(&scene, name, 2, 2, 2);
        o->getTransform().setTranslate({0, 0, -distance});
        o->getMaterialStack(0, Object::kFront)
            ->getItem(0)
            ->setMaterialName(scene.getNameTable(), MaterialX::styleName(style));
        list.append(o);
        return o;
    }

    void sort() { sortDrawPasses(list, p, q, r, &scene, params); }

    SceneX scene;
    DrawList list;
    IntArray p, q, r;
    ViewRenderParams params;
};

TEST_F(DrawPasses, ClustersBringTheirMembersFirst) {
    auto* a = ObjectP::createCubeObject(&scene, "A", 1, 1, 1);
    auto* b = ObjectP::createCubeObject(&scene, "B", 1, 1, 1);
    auto* plain = ObjectP::createCubeObject(&scene, "Plain", 1, 1, 1);
    auto* cluster = new ObjectC(&scene, "Cluster");
    cluster->getMembers().append(NameRef(scene.getNameTable(), "A"));
    cluster->getMembers().append(NameRef(scene.getNameTable(), "Missing"));
    cluster->getMembers().append(NameRef(scene.getNameTable(), "B"));
    DrawList first, second;
    collectDrawObjects(cluster, &first, nullptr, &second);
    collectDrawObjects(plain, &first, nullptr, &second);
    const std::vector<Object*> expected = {a, b, cluster, plain};
    EXPECT_EQ(std::vector<Object*>(first.begin(), first.end()), expected);
    EXPECT_EQ(std::vector<Object*>(second.begin(), second.end()), expected);
}

TEST_F(DrawPasses, PassesFollowTheMaterialsAndTheDistance) {
    struct Case {
        const char* label;
        int style;
        bool finalQuality, shaders;
        double opacity;
        bool inP, inQ, inR;
    };
    const Case cases[] = {
        {"standard", MaterialX::kStandard, false, true, 1, false, true, false},
        {"matte in a view", MaterialX::kMatte, false, true, 1, false, true, false},
        {"matte in output", MaterialX::kMatte, true, true, 1, true, true, false},
        {"hidden line", MaterialX::kHiddenLine, false, true, 1, true, true, true},
        {"wireframe", MaterialX::kWireframe, false, true, 1, false, true, true},
        {"shadow catcher with shaders", MaterialX::kShadowCatcher, false, true, 1, false, true,
         true},
        {"shadow catcher without", MaterialX::kShadowCatcher, false, false, 1, false, true, false},
        {"faded in output", MaterialX::kStandard, true, true, 0.5, false, true, true},
        {"faded in a view", MaterialX::kStandard, false, true, 0.5, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        list.removeAll();
        cube(c.label, 10, c.style)->setOpacity(c.opacity);
        params.finalQuality = c.finalQuality;
        params.glShading.DraftGLShaders = params.glShading.FinalGLShaders = c.shaders;
        sort();
        EXPECT_EQ(p.count(), c.inP ? 1 : 0);
        EXPECT_EQ(q.count(), c.inQ ? 1 : 0);
        EXPECT_EQ(r.count(), c.inR ? 1 : 0);
    }
}

TEST_F(DrawPasses, TheCartoonTestReadsTheFrontStacks) {
    ObjectP* cartoon = cube("cartoon", 10, MaterialX::kCartoon);
    ObjectP* standard = cube("standard", 12, MaterialX::kStandard);
    sort();  // brings the working stacks up to date, as a frame does
    EXPECT_TRUE(usesCartoonStyle(*cartoon));
    EXPECT_FALSE(usesCartoonStyle(*standard));
}

TEST_F(DrawPasses, NearToFarThenFarToNearForTheBlendedPass) {
    cube("Far glass", 10, MaterialX::kHiddenLine);    // 0
    cube("Near glass", 5, MaterialX::kHiddenLine);    // 1
    cube("Middle", 7, MaterialX::kStandard);          // 2
    cube("Middle glass", 7, MaterialX::kHiddenLine);  // 3, as far as 2
    sort();
    EXPECT_EQ(indexes(p), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(indexes(q), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(indexes(r), (std::vector<int>{0, 3, 1}));

    // Equal distances keep their order: first in P and Q, last in R.
    list.removeAll();
    cube("First", 5, MaterialX::kHiddenLine);
    cube("Second", 5, MaterialX::kHiddenLine);
    sort();
    EXPECT_EQ(indexes(p), (std::vector<int>{0, 1}));
    EXPECT_EQ(indexes(q), (std::vector<int>{0, 1}));
    EXPECT_EQ(indexes(r), (std::vector<int>{1, 0}));

    // 2D drawing takes no distance: draw-list order, reversed for R.
    list.removeAll();
    cube("Far", 10, MaterialX::kHiddenLine);
    cube("Near", 5, MaterialX::kHiddenLine);
    params.draw2D = 1;
    sort();
    EXPECT_EQ(indexes(q), (std::vector<int>{0, 1}));
    EXPECT_EQ(indexes(r), (std::vector<int>{1, 0}));

    // A depth-only frame puts everything in the pre-pass and nothing else.
    params.draw2D = 0;
    params.depthOnly = 1;
    sort();
    EXPECT_EQ(indexes(p), (std::vector<int>{1, 0}));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(DrawPasses, NullPrimitivesSitOutWhileShadersAreOn) {
    list.append(ObjectP::createNullObject(&scene, "Null", ObjectP::kNull3D));
    cube("Cube", 5, MaterialX::kStandard);
    sort();
    EXPECT_EQ(indexes(q), (std::vector<int>{1}));
    params.glShading.DraftGLShaders = false;
    sort();
    EXPECT_EQ(q.count(), 2);
}

TEST_F(DrawPasses, ViewTestDropsWhatTheCameraCannotSee) {
    CameraX camera(&scene, "Camera");
    camera.setMode(Camera::TRANSFORM);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix4 frustum = camera.getProjectionMatrix(1, 0, 0, 1);
    const std::array<float, 16> projection = frustum.toFloats(false);
    camera.buildFrustum(identity, projection.data());
    ObjectP* ahead = cube("Ahead", 50, MaterialX::kStandard);
    ObjectP* behind = cube("Behind", -50, MaterialX::kStandard);
    EXPECT_FALSE(isOutsideView(camera, *ahead, params, 0, 0));
    EXPECT_TRUE(isOutsideView(camera, *behind, params, 0, 0));
    // The pivot counts: a cube behind the camera whose pivot lies ahead is kept.
    behind->getTransform().setOrigin({0, 0, -100});
    EXPECT_FALSE(isOutsideView(camera, *behind, params, 0, 0));
    // A text block's null is never dropped.
    ObjectP* block = ObjectP::createNullObject(&scene, "Block", ObjectP::kNullTextBlock);
    block->getTransform().setTranslate({0, 0, 500});
    EXPECT_FALSE(isOutsideView(camera, *block, params, 0, 0));
    ObjectP* null = ObjectP::createNullObject(&scene, "Null", ObjectP::kNull3D);
    null->getTransform().setTranslate({0, 0, 500});
    EXPECT_TRUE(isOutsideView(camera, *null, params, 0, 0));
}

}  // namespace
