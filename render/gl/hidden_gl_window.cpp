#include "render/gl/hidden_gl_window.h"

#include "render/gl/gl_host_hooks.h"
#include "render/gl/gl_setup.h"

HiddenGLWindow::HiddenGLWindow(const char* title) : title_(title ? title : "") {
    window_ = platform::gl::Drawable::createWindow(kWidth, kHeight);
    if (glHostHooks().hiddenWindowCreated) glHostHooks().hiddenWindowCreated();
    dc_ = window_.get();
    setWindowPixelFormat(dc_);
}

HiddenGLWindow::~HiddenGLWindow() {
    destroy();
}

void HiddenGLWindow::destroy() {
    releaseDC();
    if (owned_ && window_) {
        if (glHostHooks().hiddenWindowDestroyed) glHostHooks().hiddenWindowDestroyed();
        window_.reset();
    }
}
