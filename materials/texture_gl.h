#pragma once
// Small OpenGL helpers of the image cache: texture names, the three texture targets, and the
// upload of an in-memory image as a mipmapped 2D texture. All act on the current context.

#include <GL/gl.h>

class RasterImage;

// gluBuild2DMipmaps with the values given; then glGetError.
GLenum textureBuildMipmaps(GLenum target, GLint internalFormat, int width, int height,
                           GLenum format, GLenum type, const void* pixels);
void textureGenNames(int count, GLuint* names);
// Deletes each name and sets it to 0.
void textureDeleteNames(int count, GLuint* names);
// Disables GL_TEXTURE_1D, GL_TEXTURE_2D and the rectangle target.
void textureDisableTargets();
// Kind 0 the rectangle target, 1 GL_TEXTURE_1D, 2 GL_TEXTURE_2D: that one enabled, the other two
// disabled; other kinds change nothing.
void textureSelectTarget(int kind);
// Binds the name to GL_TEXTURE_2D and builds the mipmaps from the image (GL_RGBA, float or byte
// pixels as the image holds them; a paged image is read row by row). -1 for a null image or one
// without pixels, else 0.
int textureUploadImage(GLuint name, const RasterImage* image);
