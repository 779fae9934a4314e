// The OpenGL window base: its context pair's life and the frame shown in its place.

#include "toolkit/controls/vq_gl_window.h"

#include <algorithm>
#include <string>

#include "core/user_messages.h"
#include "platform/dib.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "platform/ui/paint.h"
#include "toolkit/window/vq_shell_services.h"

vqGLWindow::vqGLWindow(const vqRect& rect, vqWindow* parent, int id,
                       const vqGLWindowOptions& options)
    : vqControl(rect, parent, options.name ? options.name : "", id) {
    create();
    vqRect client;
    getClientRect(client);
    surface_ = platform::gl::Drawable::createWindow(client.width(), client.height());
    surface_->setPresentHook([this] { presentFrame(); });
    if (options.createContext) makeContext();
}

vqGLWindow::~vqGLWindow() {
    vqShell().noGLWindowHook();
    releaseContext();
    vqWindow::hide();
    renderingContext.reset();
    deviceContext = nullptr;
    surface_.reset();
}

bool vqGLWindow::makeContext() {
    fitSurfaceToClient();
    std::string whyNot;
    platform::gl::Drawable* dc = nullptr;
    renderingContext = vqShell().createGLWindowContext(this, surface_.get(), dc, whyNot);
    deviceContext = renderingContext ? dc : nullptr;
    if (renderingContext) return true;
    // A view that cannot draw still takes its input and keeps its values; the user hears why
    // once, not at every draw that tries again.
    if (!failureTold_) {
        failureTold_ = true;
        std::string text = "\rThis view cannot show its picture: no OpenGL context could be made";
        if (!whyNot.empty()) text += " (" + whyNot + ")";
        text += ".";
        userMessages().showMessage(text.c_str(), this);
    }
    return false;
}

vqGLContextPair vqGLWindow::getContext() {
    if (!renderingContext) makeContext();
    fitSurfaceToClient();
    return {renderingContext.get(), deviceContext};
}

void vqGLWindow::releaseContext() {
    if (!renderingContext) return;
    vqShell().noGLWindowHook();
    vqShell().releaseGLWindowContext(renderingContext.get(), deviceContext);
}

void vqGLWindow::hide() {
    vqShell().noGLWindowHook();
    releaseContext();
    vqWindow::hide();
}

bool vqGLWindow::onResize(vqEvent& event) {
    fitSurfaceToClient();
    return vqControl::onResize(event);
}

void vqGLWindow::fitSurfaceToClient() {
    if (!surface_) return;
    vqRect client;
    getClientRect(client);
    surface_->resize(client.width(), client.height());
}

bool vqGLWindow::swapBuffers() {
    if (!renderingContext || !surface_) return false;
    return surface_->swap();
}

void vqGLWindow::presentFrame() {
    const platform::gl::PixelImage& frame = surface_->image();
    if (frame.width <= 0 || frame.height <= 0 || frame.bytes.empty()) return;
    platform::WindowCanvas window(getNativeHandle());
    if (!window.isOpen()) return;
    // The frame's rows are 32-bit blue, green, red, opaque, top row first: a top-down DIB.
    platform::DibView rows;
    rows.width = frame.width;
    rows.height = -frame.height;
    rows.bitCount = 32;
    rows.bits = frame.bytes.data();
    rows.bitsSize = frame.bytes.size();
    window.canvas().drawBitmap(rows, platform::Rect{0, 0, frame.width, frame.height}, {0, 0});
}
