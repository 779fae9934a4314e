#pragma once
// HostPassSum: the sum of an effect's passes kept on the host in 32-bit floats, for off-screen
// buffers that are pbuffers.
//
// Pbuffers hold 16-bit floats at most, and the driver offers no deeper floating-point
// configuration to draw into: summed there, a sum past 8 moves in steps of 1/128, so n passes of
// an opaque pixel no longer average to exactly opaque. Framebuffer objects sum in 32-bit float
// textures instead and do not need this.
//
// Each pass is read back from its pbuffer as floats and added; the average is then handed to the
// destination's context as a rectangle texture (32-bit floats where the driver has float
// textures, else 16-bit fixed point) for the caller to draw.

#include <GL/gl.h>

#include <vector>

class GLOffscreenBuffer;

class HostPassSum {
  public:
    HostPassSum(int width, int height);
    HostPassSum(const HostPassSum&) = delete;
    HostPassSum& operator=(const HostPassSum&) = delete;

    // Zero sums and no passes.
    void clear();
    // Adds the pixels the pass buffer holds (read through its own context); the current context
    // is kept.
    void add(GLOffscreenBuffer& pass);
    // Makes a rectangle texture of the average in the current context and binds it on the active
    // unit; the texture stays until releaseAverage, called in the same context. With no pass added
    // the average is zero.
    void bindAverage();
    void releaseAverage();

    int passCount() const { return passes_; }
    const std::vector<float>& sums() const { return sums_; }

  private:
    int width_;
    int height_;
    int passes_ = 0;
    std::vector<float> sums_;
    std::vector<float> pixels_;  // one pass as read back, then the average
    GLuint texture_ = 0;
};
