#include "materials/texture_gl.h"

#include <GL/glu.h>

#include <vector>

#include "materials/raster_image.h"

#ifndef GL_TEXTURE_RECTANGLE_ARB
#define GL_TEXTURE_RECTANGLE_ARB 0x84F5
#endif

GLenum textureBuildMipmaps(GLenum target, GLint internalFormat, int width, int height,
                           GLenum format, GLenum type, const void* pixels) {
    gluBuild2DMipmaps(target, internalFormat, width, height, format, type, pixels);
    return glGetError();
}

void textureGenNames(int count, GLuint* names) {
    glGenTextures(count, names);
}

void textureDeleteNames(int count, GLuint* names) {
    for (int i = 0; i < count; ++i) {
        glDeleteTextures(1, &names[i]);
        names[i] = 0;
    }
}

void textureDisableTargets() {
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

void textureSelectTarget(int kind) {
    static const GLenum kTargets[3] = {GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_1D, GL_TEXTURE_2D};
    if (kind < 0 || kind > 2) return;
    for (int i = 0; i < 3; ++i) {
        if (i == kind) {
            glEnable(kTargets[i]);
        } else {
            glDisable(kTargets[i]);
        }
    }
}

int textureUploadImage(GLuint name, const RasterImage* image) {
    if (!image || !image->hasPixels()) return -1;
    glBindTexture(GL_TEXTURE_2D, name);
    const int w = image->getWidth();
    const int h = image->getHeight();
    const void* pixels = image->getPixelData();
    GLenum type = image->pixelFormat() == RasterImage::kFloatRGBA ? GL_FLOAT : GL_UNSIGNED_BYTE;
    std::vector<float> rows;
    if (!pixels) {
        // A paged image has no block of its own: its rows are gathered as floats.
        rows.resize(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            image->readRow(y, &rows[size_t(y) * w * 4]);
        pixels = rows.data();
        type = GL_FLOAT;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    textureBuildMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, type, pixels);
    return 0;
}
