#include "render/gl/host_pass_sum.h"

#include <GL/glext.h>

#include "render/gl/gl_offscreen_buffer.h"
#include "render/gl/gl_setup.h"

HostPassSum::HostPassSum(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      sums_(size_t(width_) * height_ * 4, 0.0f),
      pixels_(sums_.size(), 0.0f) {}

void HostPassSum::clear() {
    sums_.assign(sums_.size(), 0.0f);
    passes_ = 0;
}

void HostPassSum::add(GLOffscreenBuffer& pass) {
    pass.beginDraw(false);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, pixels_.data());
    pass.endDraw();
    for (size_t i = 0; i < sums_.size(); ++i) sums_[i] += pixels_[i];
    ++passes_;
}

void HostPassSum::bindAverage() {
    const float scale = passes_ > 0 ? 1.0f / float(passes_) : 0.0f;
    for (size_t i = 0; i < sums_.size(); ++i) pixels_[i] = sums_[i] * scale;
    releaseAverage();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, texture_);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // 16-bit fixed point still tells 255 from 254 at every count of passes; floats also keep
    // what lies above 1 for an effect that encloses this one.
    const GLint format =
        openGLSetup().capabilities.floatTextures ? GLint(GL_RGBA32F_ARB) : GLint(GL_RGBA16);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, format, width_, height_, 0, GL_RGBA, GL_FLOAT,
                 pixels_.data());
}

void HostPassSum::releaseAverage() {
    if (texture_ == 0) return;
    glDeleteTextures(1, &texture_);
    texture_ = 0;
}
