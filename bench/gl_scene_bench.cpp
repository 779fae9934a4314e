// The OpenGL scene drawing of a title-like scene at 1920 x 1080 on headless EGL (Mesa's llvmpipe
// here, which draws on all cores: LP_NUM_THREADS sets how many): twenty bevelled blocks standing
// in for the title's characters, a floor and a sphere, a directional and a point light, a glossy
// material shaded by the surface program, a perspective camera. One frame per iteration through
// drawSceneGL into a framebuffer object, finished with glFinish, in the interactive view's
// quality (Preview geometry, the editing guides off) and at final quality.
//
// Counters: face groups drawn, the draw calls they took, and layer set-ups (the changes of
// material state), per frame.

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>

#include "core/scene_x.h"
#include "materials/image_cache.h"
#include "materials/material_classes.h"
#include "materials/material_services.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "platform/gl/gl_context.h"
#include "render/gl/gl_object_drawing.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/gl/gl_setup.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack_services.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The image cache the channel textures live in.
class BenchMaterialServices : public MaterialServices {
  public:
    ImageCache* imageCache() override { return cache; }
    ImageCache* cache = nullptr;
};

struct GLTitleScene {
    std::string whyNot;
    BenchMaterialServices services;
    ScopedService<MaterialStackServices> stacks{materialXStackServices()};
    ScopedService<LayerMaterialShading> layers{materialXLayerShading()};
    std::unique_ptr<ScopedService<MaterialServices>> installed;
    std::unique_ptr<ImageCache> cache;
    SceneX scene;
    std::unique_ptr<GLFrameTarget> target;

    GLTitleScene() {
        registerMaterialClasses();
        initOpenGL();
        createSharedContexts();
        if (!openGLSetup().sharedContext2 || !makeSharedContextCurrent(0)) {
            whyNot = "no OpenGL: " + openGLSetup().failure;
            return;
        }
        installed = std::make_unique<ScopedService<MaterialServices>>(services);
        cache = std::make_unique<ImageCache>();
        services.cache = cache.get();
        makeTarget();
        makeScene();
    }

    void makeTarget() {
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        if (!target->isComplete()) whyNot = "no 1920 x 1080 framebuffer";
    }

    void dress(ObjectP* object, const char* material) {
        for (int part = 0; part < Object::kPartCount; ++part)
            object->getMaterialStack(part, Object::kFront)
                ->getItem(0)
                ->setMaterialName(scene.getNameTable(), material);
    }

    void makeScene() {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        auto* gloss = new MaterialX(&scene, "Gloss");
        const float gold[4] = {0.9f, 0.7f, 0.2f, 1};
        gloss->setColor(gold);
        gloss->setSpecular(60, 0.8);
        auto* matte = new MaterialX(&scene, "Floor");
        const float grey[4] = {0.5f, 0.5f, 0.55f, 1};
        matte->setColor(grey);
        for (int i = 0; i < 20; ++i) {
            ObjectP* block = ObjectP::createCubeObject(
                &scene, ("Character " + std::to_string(i)).c_str(), 40, 60, 20);
            block->getTransform().setTranslate({-570.0 + 60 * i, 30, 0});
            dress(block, "Gloss");
        }
        ObjectP* floor = ObjectP::createFloorObject(&scene, "Floor", 2400, 1200, 0);
        dress(floor, "Floor");
        ObjectP* sphere = ObjectP::createSphereObject(&scene, "Sphere", 60);
        sphere->getTransform().setTranslate({0, 60, -200});
        dress(sphere, "Gloss");
        auto* sun = new LightX(&scene, "Sun");
        sun->setType(ShadingLight::kDirectional);
        sun->getTransform().setRotate({-50, 30, 0});
        auto* bulb = new LightX(&scene, "Bulb");
        bulb->getTransform().setTranslate({200, 300, 400});
        auto* camera = new CameraX(&scene, "Camera");
        camera->setEye({0, 160, 1400});
        camera->setTarget({0, 30, 0});
        camera->setMode(Camera::LOOKAT);
    }

    ~GLTitleScene() {
        target.reset();
        services.cache = nullptr;
        cache.reset();
        platform::gl::makeCurrent(nullptr, nullptr);
        shutdownOpenGL();
    }
};

GLTitleScene& titleScene() {
    static GLTitleScene scene;
    return scene;
}

void glTitleFrame(benchmark::State& state) {
    GLTitleScene& title = titleScene();
    if (!title.whyNot.empty()) {
        state.SkipWithError(title.whyNot.c_str());
        return;
    }
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.outputWidth = params.frameWidth = kWidth;
    params.outputHeight = params.frameHeight = kHeight;
    params.fitToCameraAspect = 1;
    params.finalQuality = state.range(0) != 0;
    params.showGroundGrid = 0;
    // The first frame builds the geometry, the programs and the textures.
    drawSceneGL(&title.scene, params);
    glFinish();
    glDrawCounts() = GLDrawCounts();
    for (auto _ : state) {
        if (drawSceneGL(&title.scene, params) != kFrameDrawn) {
            state.SkipWithError("the frame was not drawn");
            return;
        }
        glFinish();
    }
    const double frames = double(state.iterations());
    state.counters["face_groups"] = double(glDrawCounts().faceGroups) / frames;
    state.counters["draw_calls"] = double(glDrawCounts().drawCalls) / frames;
    state.counters["layer_setups"] = double(glDrawCounts().layerSetups) / frames;
}
BENCHMARK(glTitleFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("final")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
