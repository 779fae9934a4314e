#include "render/gl/gl_screen_space.h"

ScreenSpace::ScreenSpace(GLbitfield moreAttributes) {
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode_);
    glPushAttrib(kSavedAttributes | moreAttributes);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width_ = viewport[2];
    height_ = viewport[3];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The viewport's own corner is the origin, whatever its place in the window.
    glOrtho(0, width_, 0, height_, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Screen drawing is flat: no lighting, and nothing culled or dropped by its alpha.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    // The overlays' lines are one pixel wide whatever the drawing before them used.
    glLineWidth(1);
}

ScreenSpace::~ScreenSpace() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glMatrixMode(static_cast<GLenum>(matrixMode_));
}
