#pragma once
// OrvikGLRenderWindow: a window with an OpenGL context of its own, a temporary buffer a renderer
// may draw a final frame into when it cannot draw off the screen. On this system every context
// is off-screen already, so no render opens one; it stays for a renderer that asks for one.
//
// It paints nothing but its background colour: what matters is the frame the renderer draws
// into its context.

#include "core/vq_color.h"
#include "toolkit/controls/vq_gl_window.h"

class OrvikGLRenderWindow : public vqGLWindow {
  public:
    // How a renderer opens it, and what it says when it cannot.
    static constexpr const char* kBufferTitle = "OpenGL Render Buffer - Please Wait";
    static constexpr float kBufferColor[4] = {0.2f, 0.6f, 0.2f, 1.0f};
    static constexpr const char* kCreationFailedMessage =
        "\rUnable to create temporary OpenGL render window.";

    // A window of the rectangle without parent, control id 0, its context made at once; the
    // background colour is R, G, B, A in 0..1 (alpha unused).
    OrvikGLRenderWindow(const vqRect& rect, const char* title, const float (&background)[4]);

    void getTypeName(char* out) const override;  // "OrvikGLRenderWindow"
    // Fills the client area with the background colour; false, the paint ends here.
    bool draw(vqEvent& event) override;
    bool onDestroy(vqEvent&) override { return true; }
    // Redraws the native window at its next paint.
    virtual void refresh();

    // The background as the toolkit's colour: each channel x 65535, truncated.
    const vqColor& fillColor() const { return fill_; }

  private:
    vqColor fill_;
};
