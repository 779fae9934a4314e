#pragma once
// vqGLWindow: the control every OpenGL view is built on. It owns at most one OpenGL rendering
// context for its window, made by the renderer's context factory (vqShellServices::
// createGLWindowContext) at construction when asked, else on the first getContext, and deleted
// with the window. A failed creation leaves the pair null and is tried again at the next
// getContext; the window tells the user once that it cannot draw, and goes on working as a
// control (input, values) without drawing.
//
// On this system every OpenGL context is off-screen: the window's surface is a drawable of its
// client size (remade when the window is resized), and a swap of that drawable reads the frame
// into the window's area of its top-level's image, which the display shows. So the frame a view
// draws and swaps is what is on screen, in the window's place on the real display window.

#include <memory>

#include "toolkit/controls/vq_control.h"

namespace platform::gl {
class Context;
class Drawable;
}  // namespace platform::gl

// The context pair the renderers draw with: the rendering context and the drawable (the
// window's device) it was made for. Both null while the window has no context.
struct vqGLContextPair {
    platform::gl::Context* renderingContext = nullptr;
    platform::gl::Drawable* deviceContext = nullptr;
};

struct vqGLWindowOptions {
    const char* name = "";
    // The rendering context is made at once, not on first use.
    bool createContext = false;
};

class vqGLWindow : public vqControl {
  public:
    // Builds the control and makes the native window at once.
    vqGLWindow(const vqRect& rect, vqWindow* parent, int id, const vqGLWindowOptions& options = {});
    // Releases the context, hides the window, then deletes the context.
    ~vqGLWindow() override;

    // The pair, made on first use; null members while none can be made.
    vqGLContextPair getContext();
    // Hands the pair to the renderer's release routine when there is a context (the scene view's
    // draw calls it once it has drawn).
    void releaseContext();
    // Releases the context, then hides the window.
    void hide() override;
    // The window's surface follows its client size.
    bool onResize(vqEvent& event) override;

    bool hasContext() const { return renderingContext != nullptr; }
    // The window's own drawable, which its context draws into; its swap shows the frame.
    platform::gl::Drawable* getSurface() const { return surface_.get(); }
    // Shows the frame drawn so far into the surface (the surface's swap). False without a
    // context or when the frame cannot be read.
    bool swapBuffers();

  protected:
    std::unique_ptr<platform::gl::Context> renderingContext;
    platform::gl::Drawable* deviceContext = nullptr;

  private:
    bool makeContext();
    void fitSurfaceToClient();
    // Copies the surface's last swapped frame into the window's area of the top-level's image.
    void presentFrame();

    std::unique_ptr<platform::gl::Drawable> surface_;
    bool failureTold_ = false;
};
