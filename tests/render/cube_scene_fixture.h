#pragma once
// A small scene for the frame renderers' tests: flat-coloured cubes ("Red", "Green") seen by a
// TRANSFORM camera 200 units up the z axis, and a render host with a track manager whose frames
// slide one cube along x, which records the frames it visits and can cancel the render.

// The OpenGL fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include <atomic>
#include <limits>
#include <vector>

#include "core/progress.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "render/gl/gl_programs.h"
#include "render/view_render_params.h"

// Moving to a frame puts `moving` at x = frame x unitsPerFrame. The render's cancel flag is raised
// by the progress callback (`poll`, installed by the fixture) after `cancelAfterPolls` polls, or
// on reaching `cancelAtFrame`.
class MovingSceneHost : public FakeRenderHost {
  public:
    bool hasTrackManager() override { return true; }
    double sceneCurrentFrame() override { return currentFrame; }
    void goToSceneFrame(double frame) override {
        currentFrame = frame;
        visited.push_back(frame);
        if (moving != nullptr) moving->getTransform().setTranslate({frame * unitsPerFrame, 0, 0});
        if (frame == cancelAtFrame) setCancelState(true, 0);
    }
    void setSceneCurrentFrame(double frame) override { currentFrame = frame; }
    static void poll(void* argument, int, int) {
        auto* self = static_cast<MovingSceneHost*>(argument);
        if (++self->polls > self->cancelAfterPolls) setCancelState(true, 0);
    }

    ObjectP* moving = nullptr;
    double unitsPerFrame = 0;
    double currentFrame = 0;
    std::vector<double> visited;
    double cancelAtFrame = -1;
    // The software renderers poll from every thread of their parallel passes.
    std::atomic<int> polls{0};
    int cancelAfterPolls = std::numeric_limits<int>::max();
};

class CubeScene : public RenderGLMaterials {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        RenderGLMaterials::SetUp();
        new MaterialX(&scene, Object::kDefaultMaterialName);
        flat("Red", {1, 0, 0, 1});
        flat("Green", {0, 1, 0, 1});
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 5000);
        camera->getTransform().setTranslate({0, 0, 200});
        params.cameraName = "Camera";
        params.outputWidth = params.frameWidth = kWidth;
        params.outputHeight = params.frameHeight = kHeight;
        params.fitToCameraAspect = 1;
        params.displayMode = 1;
        params.clearColor = {0, 0, 0, 0};
        params.showGroundGrid = 0;
        params.finalQuality = 1;
        params.antiAliasLevel = 1;
        params.glShading.DraftGLShaders = params.glShading.FinalGLShaders = false;
        setCancelState(false, 0);
        setProgressCallback(&MovingSceneHost::poll, &host);
    }
    void TearDown() override {
        setProgressCallback(nullptr, nullptr);
        setCancelState(false, 0);
        RenderGLMaterials::TearDown();
    }

    // A material of flat colour that no light changes.
    void flat(const char* name, const ColorF& colour) {
        auto* m = new MaterialX(&scene, name);
        m->setStyle(MaterialX::kAbsolute);
        m->setColor(colour.data());
    }
    ObjectP* cube(const char* name, double size, const Vector3& at, const char* material) {
        ObjectP* o = ObjectP::createCubeObject(&scene, name, size, size, size);
        o->getTransform().setTranslate(at);
        dressAllParts(*o, scene, material);
        return o;
    }

    MovingSceneHost host;
    ScopedService<RenderServices> installedMovingHost{host};
    CameraX* camera = nullptr;
    ViewRenderParams params;
};
