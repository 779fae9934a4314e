#pragma once
// The set-ups shared by the panel and view benchmarks.
//
// SceneManagerBench: the headless window layer, the program's classes, the shell's services, a
// scene manager holding a document and a top-level window for the panels and views to live in.
//
// TitleSceneBench builds on it for the 3D Preview's views and panel: the program's OpenGL window
// contexts, and a document holding a twenty-character title extruded and bevelled from the test
// font (one object per character), a sphere, a floor, an ambient, a directional and a point light
// and a perspective camera, in a window of 800 x 600.
//
// Each is made once per benchmark program (a function-local static of the program's own) and torn
// down at its exit in the order the layers need: windows, the document, OpenGL, the window layer.

#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "platform/gl/gl_context.h"
#include "platform/ui/platform_ui.h"
#include "render/gl/gl_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/render_test_scene.h"

namespace benchfixture {

struct SceneManagerBench {
    // Why the benchmarks cannot run here; empty when they can.
    std::string whyNot;
    AppShellServices shell;
    std::optional<ScopedService<vqShellServices>> installedShell;
    std::unique_ptr<vqWindow> top;
    std::unique_ptr<OrvikSceneManager> scenes;

    SceneManagerBench() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        registerDocumentTestClasses();
    }
    ~SceneManagerBench() {
        closeDocument();
        installedShell.reset();
        platform::shutdown();
    }
    SceneManagerBench(const SceneManagerBench&) = delete;
    SceneManagerBench& operator=(const SceneManagerBench&) = delete;

    // The shell's services and an empty scene manager; services the document needs while it is
    // handed over are installed between this and showDocument.
    void startSceneManager() {
        installedShell.emplace(shell);
        scenes = std::make_unique<OrvikSceneManager>();
    }
    // The document handed to the scene manager, and the top-level window of that size made.
    void showDocument(std::unique_ptr<SceneX> document, int width, int height) {
        scenes->setDocument(std::move(document), nullptr);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top = std::make_unique<vqWindow>(vqRect(0, 0, width, height), nullptr, "Bench", topOptions);
        top->create();
    }
    // The window, then the document: the windows' panels and views may still look at it.
    void closeDocument() {
        top.reset();
        scenes.reset();
    }
};

class TitleBenchMaterialServices : public MaterialServices {
  public:
    ImageCache* imageCache() override { return cache; }
    ImageCache* cache = nullptr;
};

// Twenty characters, all drawn.
constexpr const char* kTitleText = "ViewRedrawTitle20Chr";

struct TitleSceneBench : SceneManagerBench {
    // The title's classes, builders and services; its scene moves into the scene manager.
    std::unique_ptr<rendertest::RenderTestScene> title;
    TitleBenchMaterialServices services;
    std::optional<ScopedService<MaterialServices>> installedMaterials;
    bool openGLStarted = false;

    // cameraName, when given, renames the title's camera before the document is handed over
    // (the panel's views fall back to the main camera by that name).
    explicit TitleSceneBench(const char* cameraName = nullptr) {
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
        startSceneManager();
        services.cache = &scenes->getImageCache();
        installedMaterials.emplace(services);
        if (cameraName) title->camera->setName(cameraName);
        showDocument(std::move(title->scene), 800, 600);
    }

    ~TitleSceneBench() {
        top.reset();
        installedMaterials.reset();
        scenes.reset();
        if (openGLStarted) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
        }
    }
};

}  // namespace benchfixture
