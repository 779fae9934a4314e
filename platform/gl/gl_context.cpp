#include "platform/gl/gl_context.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/gl/gl_drawable.h"
#include "platform/gl/gl_internal.h"

namespace platform::gl {

CurrentBinding& currentBinding() {
    thread_local CurrentBinding binding;
    return binding;
}

void releaseCurrentBinding() {
    DisplayState& state = displayState();
    if (state.open) eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    currentBinding() = {};
}

std::unique_ptr<Context> Context::create(const Config& config, Context* share) {
    if (!ensureDisplay()) return nullptr;
    DisplayState& state = displayState();
    if (!config.valid()) {
        fail("a context needs a pixel configuration");
        return nullptr;
    }
    if (share != nullptr && !isLive(share)) {
        fail("the context to share objects with no longer exists");
        return nullptr;
    }
    if (state.faults.noContexts) {
        fail("eglCreateContext failed: the driver refused a context");
        return nullptr;
    }
    // The API choice is per thread; the thread that runs OpenGL may not be the one that opened
    // the display.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE,
    };
    // A context without a configuration may be current on 8-bit and float drawables alike, as
    // the renderer expects of its pbuffer contexts.
    EGLConfig eglConfig =
        state.configlessContexts ? EGL_NO_CONFIG_KHR : static_cast<EGLConfig>(config.handle());
    EGLContext handle = eglCreateContext(
        state.display, eglConfig, share ? static_cast<EGLContext>(share->handle()) : EGL_NO_CONTEXT,
        attributes);
    if (handle == EGL_NO_CONTEXT) {
        failEgl("eglCreateContext");
        return nullptr;
    }
    std::unique_ptr<Context> context(new Context);
    context->rendering_ = std::make_shared<Rendering>();
    context->rendering_->handle = handle;
    context->config_ = config;
    state.contexts.insert(context.get());
    return context;
}

std::unique_ptr<Context> Context::createHandle(Context& context) {
    if (!isLive(&context)) {
        fail("the context to draw through no longer exists");
        return nullptr;
    }
    std::unique_ptr<Context> handle(new Context);
    handle->rendering_ = context.rendering_;
    handle->config_ = context.config_;
    displayState().contexts.insert(handle.get());
    return handle;
}

Context::Rendering::~Rendering() {
    DisplayState& state = displayState();
    if (state.open && handle != nullptr)
        eglDestroyContext(state.display, static_cast<EGLContext>(handle));
}

Context::~Context() {
    DisplayState& state = displayState();
    // What is current is always a live handle: another handle on the same rendering context
    // makes itself current anew.
    if (currentBinding().context == this) releaseCurrentBinding();
    rendering_.reset();
    for (const Drawable* drawable : state.drawables) {
        auto* d = const_cast<Drawable*>(drawable);
        if (d->lastContext_ == this) d->lastContext_ = nullptr;
    }
    state.contexts.erase(this);
}

bool isLive(const Context* context) {
    return context != nullptr && displayState().contexts.count(context) != 0;
}

bool isLive(const Drawable* drawable) {
    return drawable != nullptr && displayState().drawables.count(drawable) != 0;
}

bool makeCurrent(Drawable* drawable, Context* context) {
    CurrentBinding& binding = currentBinding();
    if (context == nullptr) {
        releaseCurrentBinding();
        return true;
    }
    if (!isLive(context)) {
        releaseCurrentBinding();
        fail("cannot make current: the context no longer exists");
        return false;
    }
    if (drawable != nullptr && (!isLive(drawable) || !drawable->hasSurface())) {
        releaseCurrentBinding();
        fail(isLive(drawable) ? "cannot make current: the drawable has no pixel configuration"
                              : "cannot make current: the drawable no longer exists");
        return false;
    }
    if (binding.context == context && binding.drawable == drawable) return true;
    DisplayState& state = displayState();
    EGLSurface surface = drawable ? static_cast<EGLSurface>(drawable->surface_) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(state.display, surface, surface,
                        static_cast<EGLContext>(context->handle()))) {
        failEgl("eglMakeCurrent");
        releaseCurrentBinding();
        return false;
    }
    binding.context = context;
    binding.drawable = drawable;
    if (drawable != nullptr) drawable->lastContext_ = context;
    if (!context->rendering_->colourClampingSet) {
        // Float drawables keep values above 1 in what is drawn and what is read back. A context
        // made without a configuration takes every drawable for fixed-point, so the choice
        // "clamp only fixed-point buffers" would clamp float pbuffers too; fixed-point buffers
        // clamp by their storage anyway. Vertex colours stay clamped as usual.
        glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
        glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
        context->rendering_->colourClampingSet = true;
    }
    return true;
}

Context* currentContext() {
    return currentBinding().context;
}

Drawable* currentDrawable() {
    return currentBinding().drawable;
}

void ScopedCurrent::restore() {
    if (currentContext() == context_ && currentDrawable() == drawable_) return;
    makeCurrent(drawable_, context_);
}

}  // namespace platform::gl
