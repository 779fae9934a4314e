#pragma once
// The render benchmarks' title (tests/support/title_animation.h) at 1920 x 1080, with what its
// frames stand on: the render and material services, the image cache of the OpenGL frames'
// channel textures and the frame renderer. Made once a process; OpenGL is set up the first time a
// frame asks for it and shut down by an exit handler registered after OpenGL's own set-up, so
// that the renderer, its textures and OpenGL go before what they stand on.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl/gl_context.h"
#include "render/gl/gl_setup.h"
#include "render/render_services.h"
#include "render/scene_renderer.h"
#include "tests/render/cached_material_services.h"
#include "tests/support/title_animation.h"

namespace benchtitle {

inline constexpr int kWidth = 1920, kHeight = 1080;
inline constexpr const char* kText = "Fly In Title Bench20";  // twenty characters, seventeen drawn

struct RenderedTitle {
    std::string whyNot;
    std::unique_ptr<rendertest::TitleAnimation> animation;
    RenderServices host;
    std::unique_ptr<ScopedService<RenderServices>> installedHost;
    std::unique_ptr<ImageCache> cache = std::make_unique<ImageCache>();
    rendertest::CachedMaterialServices materials{cache.get()};
    std::unique_ptr<ScopedService<MaterialServices>> installedMaterials;
    OrvikSceneRenderer renderer;
    bool openGLReady = false;

    RenderedTitle();
    void shutDownOpenGL();
    bool prepareOpenGL();
};

// Made once and kept to the end of the process.
inline RenderedTitle& renderedTitle() {
    static RenderedTitle* made = new RenderedTitle;
    return *made;
}

inline RenderedTitle::RenderedTitle() {
    installedHost = std::make_unique<ScopedService<RenderServices>>(host);
    rendertest::SceneOptions options;
    options.text = kText;
    options.shadows = true;
    options.ambientFirst = true;
    animation = rendertest::TitleAnimation::make(options, whyNot);
    installedMaterials = std::make_unique<ScopedService<MaterialServices>>(materials);
}

inline void RenderedTitle::shutDownOpenGL() {
    renderer.deleteGLRenderer();
    installedMaterials.reset();
    cache.reset();
    if (openGLReady) {
        platform::gl::makeCurrent(nullptr, nullptr);
        shutdownOpenGL();
        openGLReady = false;
    }
}

inline bool RenderedTitle::prepareOpenGL() {
    if (openGLReady) return true;
    initOpenGL();
    createSharedContexts();
    openGLReady = openGLSetup().sharedContext2 != nullptr;
    // Registered after OpenGL's own set-up, so it runs before that is destroyed.
    std::atexit([] { renderedTitle().shutDownOpenGL(); });
    return openGLReady;
}

}  // namespace benchtitle
