#pragma once
// Drawing in the current viewport's pixels: while a ScreenSpace lives, the projection maps the
// viewport one unit a pixel with the origin at its lower-left corner, the model-view is the
// identity, and lighting, face culling and the alpha test are off. Everything it changes, and the enables, blending, depth, colour,
// line and texture state the drawing inside changes, is put back when it goes.

#include <GL/gl.h>

class ScreenSpace {
  public:
    ScreenSpace();
    ~ScreenSpace();
    ScreenSpace(const ScreenSpace&) = delete;
    ScreenSpace& operator=(const ScreenSpace&) = delete;

    // The viewport's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_ = 0, height_ = 0;
    GLint matrixMode_ = GL_MODELVIEW;
};
