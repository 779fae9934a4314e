#pragma once
// A small frame to draw a view into and read back: a framebuffer object of 8-bit RGBA colour and
// a 24-bit depth buffer in the current context, bound with a viewport over all of it while the
// object lives. Include after render_gl_fixture.h (which asks for the entry-point prototypes).

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/reference_pictures.h"

class GLFrameTarget {
  public:
    GLFrameTarget(int width, int height) : width_(width), height_(height) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(2, renderbuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers_[1]);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, width, height);
    }
    ~GLFrameTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, renderbuffers_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    GLFrameTarget(const GLFrameTarget&) = delete;
    GLFrameTarget& operator=(const GLFrameTarget&) = delete;

    bool isComplete() const { return complete_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Every pixel as RGBA bytes, bottom row first.
    std::vector<uint8_t> colours() const {
        std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }
    // The frame as a picture, top row first, as reference pictures are kept.
    refpictures::Picture picture() const {
        const std::vector<uint8_t> bytes = colours();
        refpictures::Picture p;
        p.width = width_;
        p.height = height_;
        p.rgba.resize(bytes.size());
        const size_t row = static_cast<size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::copy_n(&bytes[static_cast<size_t>(height_ - 1 - y) * row], row,
                        &p.rgba[static_cast<size_t>(y) * row]);
        return p;
    }
    // Pixel (x, y), row 0 at the bottom, as floats 0..1.
    std::array<float, 4> pixel(int x, int y) const {
        uint8_t p[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    float depth(int x, int y) const {
        float d = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }

  private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    bool complete_ = false;
};
