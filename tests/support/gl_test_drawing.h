#pragma once
// Drawing that OpenGL tests check pixel by pixel: needs only a current context, so the tests of
// the platform layer use it as well as those of the renderer.

#include <GL/gl.h>

#include <array>

namespace test_support {

// Clears to one colour and draws a triangle of another over the lower-left half of a
// width x height target whose projection maps pixels to units (pixel (x, y) with x + y < width is
// inside, bottom row 0). The current colour is left as the triangle's.
inline void clearAndDrawTriangle(int width, int height, const std::array<float, 4>& clear,
                                 const std::array<float, 4>& triangle) {
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(triangle[0], triangle[1], triangle[2], triangle[3]);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(static_cast<float>(width), 0);
    glVertex2f(0, static_cast<float>(height));
    glEnd();
}

}  // namespace test_support
