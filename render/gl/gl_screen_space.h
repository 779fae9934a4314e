#pragma once
// Drawing in the current viewport's pixels: while a ScreenSpace lives, the projection maps the
// viewport one unit a pixel with the origin at its lower-left corner, the model-view is the
// identity, and lighting, face culling and the alpha test are off. The matrices, the matrix mode,
// the pixel unpacking and the attributes below (with those the caller adds) are put back when it
// goes: the enables, blending, depth, colour and line state the drawing inside may change.

#include <GL/gl.h>

class ScreenSpace {
  public:
    // The attributes every screen drawing changes; a drawing that binds a texture adds
    // GL_TEXTURE_BIT.
    static constexpr GLbitfield kSavedAttributes =
        GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT;

    explicit ScreenSpace(GLbitfield moreAttributes = 0);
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
