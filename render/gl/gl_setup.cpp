#include "render/gl/gl_setup.h"

#include <GL/gl.h>


#include "platform/gl/gl_display.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_offscreen_buffer.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_shared_textures.h"
#include "render/gl/hidden_gl_window.h"

namespace gl = platform::gl;

namespace {

constexpr const char* kQueryWindowTitle = "ViewGL OpenGL Query Window";

// The pixel configuration of OpenGL windows and bitmaps. The screens this runs on are 24 or
// 32 bits deep, so colour takes 8 bits per channel.
gl::Config windowConfig() {
    gl::ConfigRequest request;
    request.depthBits = 32;
    gl::Config config = gl::chooseConfig(request);
    if (!config.valid()) {
        // A window's pixel format is the nearest one to the request; without a 32-bit depth
        // buffer that is a 24-bit one.
        request.depthBits = 24;
        config = gl::chooseConfig(request);
    }
    return config;
}

bool setDrawableConfig(gl::Drawable* drawable) {
    if (drawable == nullptr) return false;
    const gl::Config config = windowConfig();
    return config.valid() && drawable->setConfig(config);
}

}  // namespace

OpenGLSetup& openGLSetup() {
    static OpenGLSetup setup;
    return setup;
}

bool probeFramebufferSupport() {
    OpenGLSetup& setup = openGLSetup();
    // Without a current context every OpenGL call does nothing and reports no error, which
    // would read as support.
    if (gl::currentContext() == nullptr) {
        setup.blit = false;
        setup.maxSamples = 0;
        return false;
    }
    const gl::Capabilities caps = gl::capabilities();
    setup.blit = caps.framebufferBlit;
    GLint samples = 0;
    if (setup.blit) glGetIntegerv(GL_MAX_SAMPLES_EXT, &samples);
    setup.maxSamples = samples > 0 ? int(samples) : 0;
    if (caps.framebufferObjects) return true;
    const GLEntryPoints& e = glEntryPoints();
    if (e.genFramebuffersEXT == nullptr) return false;
    clearGLErrors();
    GLuint name = 0;
    e.genFramebuffersEXT(1, &name);
    const bool ok = glGetError() == GL_NO_ERROR;
    if (name != 0 && e.deleteFramebuffersEXT != nullptr) e.deleteFramebuffersEXT(1, &name);
    return ok;
}

bool setWindowPixelFormat(gl::Drawable* window) {
    return setDrawableConfig(window);
}

bool setBitmapPixelFormat(gl::Drawable* bitmap) {
    return setDrawableConfig(bitmap);
}

void initOpenGL() {
    OpenGLSetup& setup = openGLSetup();
    setup.initialised = true;
    setup.failure.clear();
    setup.pbufferFormat8 = {};
    setup.pbufferFormat16 = {};
    gl::ScopedCurrent remembered;

    // The query window and context #1 on it.
    if (!setup.queryWindow) {
        setup.queryWindow = std::make_unique<HiddenGLWindow>(kQueryWindowTitle);
    }
    setup.queryDC = setup.queryWindow->getDC();
    if (!setup.sharedContext1) {
        setup.sharedDC1 = setup.queryDC;
        if (setup.sharedDC1 != nullptr && setup.sharedDC1->hasSurface()) {
            setup.sharedContext1 = gl::Context::create(setup.sharedDC1->config());
        }
    }
    if (!setup.sharedContext1 || !gl::makeCurrent(setup.sharedDC1, setup.sharedContext1.get())) {
        // Nothing of OpenGL can be used; the renderer takes the paths that need none.
        setup.failure = gl::lastError().empty() ? "OpenGL: no context" : gl::lastError();
        setup.capabilities = {};
        setup.blit = false;
        setup.framebufferObjects = false;
        setup.pbuffers = false;
        fetchGLEntryPoints();
        return;
    }

    probeFramebufferSupport();
    fetchGLEntryPoints();

    // Pbuffer support: the display's pbuffers, then the two formats.
    setup.capabilities = gl::capabilities();
    setup.pbuffers = setup.capabilities.pbuffers;
    if (setup.pbuffers && setup.sharedDC1 != nullptr) {
        gl::ConfigRequest eightBit;
        eightBit.depthBits = 24;
        setup.pbufferFormat8 = gl::chooseConfig(eightBit);
        if (!setup.pbufferFormat8.valid()) setup.pbuffers = false;
    }
    if (setup.pbuffers && setup.sharedDC1 != nullptr) {
        gl::ConfigRequest halfFloat;
        halfFloat.redBits = halfFloat.greenBits = halfFloat.blueBits = halfFloat.alphaBits = 16;
        halfFloat.depthBits = 24;
        halfFloat.floatComponents = true;
        setup.pbufferFormat16 = gl::chooseConfig(halfFloat);
        if (!setup.pbufferFormat16.valid()) setup.pbuffers = false;
    }
    if (setup.pbuffers && !probeFramebufferSupport()) {
        // Without framebuffer objects a trial pbuffer decides whether off-screen buffers exist.
        GLOffscreenBuffer trial(nullptr, setup.sharedContext2.get(), setup.sharedDC2, 100, 100, 16,
                                false, false, GLBufferContent::scenes);
        if (!trial.hasPbuffer() && !trial.hasFramebuffer()) setup.pbuffers = false;
    }
}

void createSharedContexts() {
    OpenGLSetup& setup = openGLSetup();
    gl::Drawable* dc = setup.queryDC;
    if (!setup.sharedContext1 && dc != nullptr && dc->hasSurface()) {
        setup.sharedDC1 = dc;
        setup.sharedContext1 = gl::Context::create(dc->config());
    }
    if (!setup.sharedContext2 && setup.sharedContext1 && dc != nullptr && dc->hasSurface()) {
        setup.sharedDC2 = dc;
        setup.sharedContext2 = gl::Context::create(dc->config(), setup.sharedContext1.get());
        // Sharing is fixed at creation here; the set-up's separate sharing step cannot fail.
    }
}

std::unique_ptr<gl::Context> createWindowContext(gl::Drawable* window, gl::Drawable*& dc) {
    OpenGLSetup& setup = openGLSetup();
    if (!setup.initialised) initOpenGL();
    createSharedContexts();
    dc = nullptr;
    setWindowPixelFormat(window);
    if (window == nullptr || !window->hasSurface()) return nullptr;
    dc = window;
    if (!setup.windowContext && setup.sharedContext1)
        setup.windowContext = gl::Context::create(window->config(), setup.sharedContext1.get());
    if (setup.windowContext && setup.windowContext->config() == window->config())
        return gl::Context::createHandle(*setup.windowContext);
    return gl::Context::create(window->config(), setup.sharedContext1.get());
}

bool makeSharedContextCurrent(int selector) {
    OpenGLSetup& setup = openGLSetup();
    gl::Context* context = selector != 0 ? setup.sharedContext1.get() : setup.sharedContext2.get();
    gl::Drawable* dc = selector != 0 ? setup.sharedDC1 : setup.sharedDC2;
    // A missing context leaves none current, and says so.
    const bool made = gl::makeCurrent(dc, context);
    return made && context != nullptr;
}

void shutdownOpenGL() {
    OpenGLSetup& setup = openGLSetup();
    // Program objects and textures are deleted in their share group, then the group goes.
    if (setup.sharedContext1) gl::makeCurrent(setup.sharedDC1, setup.sharedContext1.get());
    deleteSurfaceProgram();
    releaseSharedTextures();
    setup.windowContext.reset();
    setup.sharedContext1.reset();
    setup.sharedDC1 = nullptr;
    setup.sharedContext2.reset();
    setup.sharedDC2 = nullptr;
    if (setup.queryWindow) {
        setup.queryWindow->releaseDC();
        setup.queryWindow->destroy();
        setup.queryWindow.reset();
        setup.queryDC = nullptr;
        setup.initialised = false;
    }
    gl::closeDisplay();
}
