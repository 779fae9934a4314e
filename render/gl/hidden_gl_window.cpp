#include "render/gl/hidden_gl_window.h"

#include "render/render_services.h"
#include "render/gl/gl_setup.h"

HiddenGLWindow::HiddenGLWindow(const char* title) : title_(title ? title : "") {
    window_ = platform::gl::Drawable::createWindow(kWidth, kHeight);
    renderServices().hiddenWindowCreated();
    dc_ = window_.get();
    setWindowPixelFormat(dc_);
}

HiddenGLWindow::~HiddenGLWindow() {
    destroy();
}

void HiddenGLWindow::destroy() {
    releaseDC();
    if (owned_ && window_) {
        renderServices().hiddenWindowDestroyed();
        window_.reset();
    }
}
