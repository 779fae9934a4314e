#pragma once
// The base OpenGL state of a frame, set before anything of the scene is drawn: the clear colour
// and the clear, depth testing, smooth two-sided lighting with a white global ambient, and no
// rectangle texturing. The scene drawing, the bevel profile view and the lighting preview all
// begin their frames here.

#include "core/vectors.h"

class Scene;
class ViewRenderParams;

// Luminance of a colour with the weights of the view drawing (single precision; they add up to
// 1): 0.37333333 red + 0.32 green + 0.30666667 blue.
float colorLuminance(const ColorF& color);

// The clear colour of the profile-editing display, moved away from the colour for contrast: each
// of red, green and blue + 0.05 for a dark colour (luminance below 0.5), else - 0.03; alpha kept,
// nothing clamped.
ColorF shiftClearColor(const ColorF& color);

// Clears colour and depth and sets the frame's base state in the current context. The clear
// colour is the parameters' `clearColor` (shifted in the profile-editing display), or transparent
// black when the frame is not composed into the output (`composeIntoOutput` clear). The scene is
// not read.
void beginFrameGL(Scene* scene, const ViewRenderParams& params);

// Turns off the 1D, 2D and rectangle texture targets of the active texture unit.
void disableTextureTargets();

// For its life keeps what a view's drawing changes: every attribute, the pixel-store state, both
// matrices and the matrix mode, put back as found when it goes. Views that draw into a context
// they share (the lighting and profile viewers) wrap their drawing in one.
class ScopedViewGLState {
  public:
    ScopedViewGLState();
    ~ScopedViewGLState();
    ScopedViewGLState(const ScopedViewGLState&) = delete;
    ScopedViewGLState& operator=(const ScopedViewGLState&) = delete;

  private:
    int matrixMode_;
};
