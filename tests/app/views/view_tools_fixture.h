#pragma once
// A scene the object tools and the release are tried on: a camera at z 200 looking down -z
// (lens 50, aperture 35: the picture is 0.7 of the depth wide) and three cubes, each a known
// number of pixels from the centre of a square view.

#include <gtest/gtest.h>

#include <memory>

#include "app/views/view_tool_state.h"
#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/document/document_test_classes.h"

namespace viewtoolstest {

constexpr double kCameraZ = 200;
// Lens 50 and aperture 35: the visible width at depth d.
constexpr double kWidthPerDepth = 35.0 / 50.0;

class ViewToolsFixture : public testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    explicit ViewToolsFixture(int viewSize = 101) {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 5000);
        camera->setLens(50);
        camera->setAperture(35);
        camera->setAspect(1.0);
        camera->getTransform().setTranslate({0, 0, kCameraZ});
        left = cube("Left", 20, {-40, 0, 0});
        right = cube("Right", 20, {40, 30, 0});
        back = cube("Back", 30, {0, -45, -100});
        params.outputWidth = params.frameWidth = viewSize;
        params.outputHeight = params.frameHeight = viewSize;
        viewport.set(vqRect(0, 0, viewSize, viewSize));
        setSceneUndoDepth(scene, 10);
    }

    ObjectP* cube(const char* name, double size, const Vector3& at) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kPrimitiveCube);
        o->setPrimVal1(size);
        o->setPrimVal2(size);
        o->setPrimVal3(size);
        o->getTransform().setTranslate(at);
        return o;
    }
    std::unique_ptr<ViewToolState> tools(int target, int mode) {
        auto state = std::make_unique<ViewToolState>(&params, camera, viewport, false);
        state->setTarget(target);
        state->setMouseMode(mode);
        return state;
    }
    void select(std::initializer_list<SceneMember*> members) {
        scene.clearSelection(false);
        for (SceneMember* m : members) scene.addToSelection(m, 0, false, false);
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene, undo, redo);
        return undo;
    }

    SceneX scene;
    CameraX* camera = nullptr;
    ObjectP *left = nullptr, *right = nullptr, *back = nullptr;
    ViewRenderParams params;
    ViewportRect viewport;
};

}  // namespace viewtoolstest
