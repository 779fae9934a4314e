// The OpenGL scene drawing of a title-like scene at 1920 x 1080 on headless EGL (Mesa's llvmpipe
// here, which draws on all cores: LP_NUM_THREADS sets how many): twenty bevelled blocks standing
// in for the title's characters, a floor and a sphere, a directional and a point light, a glossy
// material shaded by the surface program, a perspective camera. One frame per iteration through
// drawSceneGL into a framebuffer object, finished with glFinish, in the interactive view's
// quality (Preview geometry, the editing guides off) and at final quality.
//
// Counters: face groups drawn, the draw calls they took, and layer set-ups (the changes of
// material state), per frame.
//
// glTitleViewOverlays: the interactive view's frame of a 4:3 output frame in the 16:9 view,
// without (0, the reference) and with (1) every screen overlay (border, the six frame guides,
// cursor square, marquee, frame mask) and twelve text labels, six at scene points and six at
// pixel positions, in a made-up label font. glViewOverlaysAlone: the overlays and labels by
// themselves over a drawn frame, against the bare glFinish.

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
#include "render/gl/gl_screen_overlays.h"
#include "render/gl/gl_setup.h"
#include "render/gl/gl_shared_textures.h"
#include "render/gl/gl_text_labels.h"
#include "render/render_services.h"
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

// A label font of 16 x 16 cells, each lit in a block as wide as 3 + its code mod 8.
class LabelFontServices : public RenderServices {
  public:
    bool resourceAlphaImage(int id, FloatImage& image) override {
        if (id != kHudFontResource) return false;
        image.width = image.height = 256;
        image.rgba.assign(size_t(256 * 256 * 4), 1.0f);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int code = (y / 16) * 16 + x / 16;
                const bool lit = x % 16 <= 3 + code % 8 && y % 16 >= 2 && y % 16 <= 13;
                image.rgba[size_t((y * 256 + x) * 4 + 3)] = lit ? 1.0f : 0.0f;
            }
        return true;
    }
};

struct GLTitleScene {
    std::string whyNot;
    LabelFontServices fonts;
    ScopedService<RenderServices> installedFonts{fonts};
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

// The interactive view's parameters for a 4:3 frame in the 16:9 view, with every screen overlay
// on or none.
ViewRenderParams viewParams(bool overlays, int width = kWidth, int height = kHeight) {
    ViewRenderParams params;
    params.cameraName = "Camera";
    params.outputWidth = width;
    params.outputHeight = height;
    params.frameWidth = 720;
    params.frameHeight = 540;
    params.fitToCameraAspect = 1;
    params.showGroundGrid = 0;
    params.showFrameGuides = overlays;
    params.showViewBorder = params.highlightViewBorder = overlays;
    params.actionSafe = params.titleSafe = params.lowerThird = params.upperThird = overlays;
    params.twelveFieldGrid = params.fourByThreeIn16x9 = overlays;
    if (overlays) {
        params.cursorSquare = {400, 300, 7, 7};
        params.marquee = {200, 150, 900, 700};
    }
    return params;
}

// Twelve labels, six at scene points and six at pixel positions, half of them vertical.
void drawLabels(ViewRenderParams& params) {
    static const AString labels[] = {AString("FRONT"), AString("BACK"), AString("OUTSIDE"),
                                     AString("HOLES"), AString("Character 12"), AString("Camera")};
    // The frame of a perspective camera leaves no pixel size: the labels keep 1.
    params.orthoPixelSize = 1;
    const ColorF white{1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        drawWorldLabel(params, labels[i], -500.0 + 200 * i, 100, 0, i % 2 == 1, nullptr, &white,
                       1);
        drawScreenLabel(params, labels[i], 40 + 150 * i, 60, i % 2 == 1, &white);
    }
}

void glTitleViewOverlays(benchmark::State& state) {
    GLTitleScene& title = titleScene();
    if (!title.whyNot.empty()) {
        state.SkipWithError(title.whyNot.c_str());
        return;
    }
    const bool overlays = state.range(0) != 0;
    ViewRenderParams params = viewParams(overlays);
    drawSceneGL(&title.scene, params);
    if (overlays) drawLabels(params);
    glFinish();
    for (auto _ : state) {
        if (drawSceneGL(&title.scene, params) != kFrameDrawn) {
            state.SkipWithError("the frame was not drawn");
            return;
        }
        if (overlays) drawLabels(params);
        glFinish();
    }
}
BENCHMARK(glTitleViewOverlays)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("overlays")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The overlays and labels alone over the view's last frame (with the pads its camera set-up
// wrote), against finishing the same frame without them (0): their own cost, which the frame's
// rasterization would hide in noise.
void glViewOverlaysAlone(benchmark::State& state) {
    GLTitleScene& title = titleScene();
    if (!title.whyNot.empty()) {
        state.SkipWithError(title.whyNot.c_str());
        return;
    }
    // 0 nothing, 1 everything, 2 the lines (border, guides, cursor, marquee), 3 the mask, 4 the
    // labels.
    const int64_t what = state.range(0);
    // The view's width: 1920 x 1080, or 640 x 360 (about the 3D Preview's size in the program).
    const int width = int(state.range(1)), height = width * 9 / 16;
    glViewport(0, 0, width, height);
    ViewRenderParams params = viewParams(true, width, height);
    drawSceneGL(&title.scene, params);
    drawLabels(params);
    glFinish();
    for (auto _ : state) {
        if (what == 1 || what == 2) {
            drawViewBorder(&title.scene, params);
            drawFrameGuides(&title.scene, params);
            drawCursorAndMarquee(&title.scene, params);
        }
        if (what == 1 || what == 3) drawFrameMask(&title.scene, params);
        if (what == 1 || what == 4) drawLabels(params);
        glFinish();
    }
    glViewport(0, 0, kWidth, kHeight);
}
BENCHMARK(glViewOverlaysAlone)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {640, 1920}})
    ->ArgNames({"overlays", "width"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
