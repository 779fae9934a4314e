#pragma once
// The set-up shared by the benchmarks of the 3D Preview's views and panel: the headless window
// layer with the program's OpenGL window contexts, a scene manager whose document holds a
// twenty-character title extruded and bevelled from the test font (one object per character), a
// sphere, a floor, an ambient, a directional and a point light and a perspective camera, and a
// top-level window of 800 x 600 for the views to live in.
//
// Made once per benchmark program (a function-local static of the program's own) and torn down at
// its exit in the order the layers need: windows, the document, OpenGL, the window layer.

#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "document/scene_manager.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "platform/gl/gl_context.h"
#include "platform/ui/platform_ui.h"
#include "render/gl/gl_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/render_test_scene.h"

namespace benchfixture {

class TitleBenchMaterialServices : public MaterialServices {
  public:
    ImageCache* imageCache() override { return cache; }
    ImageCache* cache = nullptr;
};

// Twenty characters, all drawn.
constexpr const char* kTitleText = "ViewRedrawTitle20Chr";

struct TitleSceneBench {
    // Why the benchmarks cannot run here; empty when they can.
    std::string whyNot;
    // The title's classes, builders and services; its scene moves into the scene manager.
    std::unique_ptr<rendertest::RenderTestScene> title;
    TitleBenchMaterialServices services;
    std::optional<ScopedService<MaterialServices>> installedMaterials;
    AppShellServices shell;
    std::optional<ScopedService<vqShellServices>> installedShell;
    std::unique_ptr<vqWindow> top;
    std::unique_ptr<OrvikSceneManager> scenes;
    bool openGLStarted = false;

    // cameraName, when given, renames the title's camera before the document is handed over
    // (the panel's views fall back to the main camera by that name).
    explicit TitleSceneBench(const char* cameraName = nullptr) {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        registerDocumentTestClasses();
        rendertest::SceneOptions titleOptions;
        titleOptions.text = kTitleText;
        titleOptions.shadows = true;
        titleOptions.ambientFirst = true;
        title = rendertest::RenderTestScene::make(titleOptions, whyNot);
        if (!title) return;
        initOpenGL();
        openGLStarted = true;
        createSharedContexts();
        if (!openGLSetup().sharedContext2) {
            whyNot = "no OpenGL: " + openGLSetup().failure;
            return;
        }
        installedShell.emplace(shell);
        scenes = std::make_unique<OrvikSceneManager>();
        services.cache = &scenes->getImageCache();
        installedMaterials.emplace(services);
        if (cameraName) title->camera->setName(cameraName);
        scenes->setDocument(std::move(title->scene), nullptr);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top = std::make_unique<vqWindow>(vqRect(0, 0, 800, 600), nullptr, "Bench", topOptions);
        top->create();
    }

    ~TitleSceneBench() {
        top.reset();
        installedMaterials.reset();
        scenes.reset();
        if (openGLStarted) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
        }
        installedShell.reset();
        title.reset();
        platform::shutdown();
    }

    TitleSceneBench(const TitleSceneBench&) = delete;
    TitleSceneBench& operator=(const TitleSceneBench&) = delete;
};

}  // namespace benchfixture
