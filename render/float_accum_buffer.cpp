#include "render/float_accum_buffer.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

bool takesRow(int mode, int y) {
    switch (mode) {
        case FloatAccumBuffer::kAllRows: return true;
        case FloatAccumBuffer::kEvenRows: return y % 2 == 0;
        case FloatAccumBuffer::kOddRows: return y % 2 == 1;
        default: return false;
    }
}

}  // namespace

FloatAccumBuffer::FloatAccumBuffer(int width, int height, uint8_t flag, float* pixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      sums_(size_t(width_) * height_ * 4, 0.0f),
      pixels_(pixels),
      rowStride_(4 * width_),
      flag_(flag) {}

const float* FloatAccumBuffer::getSourceRow(int y) {
    return pixels_ != nullptr ? pixels_ + size_t(rowStride_) * y : nullptr;
}

void FloatAccumBuffer::accumulate(float* source, int mode) {
    if (source != nullptr) pixels_ = source;
    for (int y = 0; y < height_; ++y) {
        if (!takesRow(mode, y)) continue;
        // Without a pixel block there is no row to add; the pass still counts.
        const float* src = getSourceRow(y);
        if (src == nullptr) continue;
        float* sum = sums_.data() + size_t(rowStride_) * y;
        for (int i = 0; i < rowStride_; ++i) sum[i] += src[i];
    }
    ++passCount_;
}

void FloatAccumBuffer::resolve(bool flip) {
    if (pixels_ == nullptr) return;
    const float scale = passCount_ > 0 ? 1.0f / float(passCount_) : 1.0f;
    for (int y = 0; y < height_; ++y) {
        const float* sum = sums_.data() + size_t(rowStride_) * y;
        float* dst = pixels_ + size_t(rowStride_) * (flip ? height_ - 1 - y : y);
        for (int i = 0; i < rowStride_; ++i) dst[i] = std::min(sum[i] * scale, 1.0f);
    }
}

void FloatAccumBuffer::normalizeByAlpha() {
    const float passes = float(passCount_);
    for (size_t p = 0; p + 3 < sums_.size(); p += 4) {
        const float alpha = sums_[p + 3];
        if (alpha <= 0) continue;
        const float k = passes / alpha;
        for (int c = 0; c < 3; ++c) sums_[p + c] *= k;
    }
}

FloatAccumBufferUsingReadPixels::FloatAccumBufferUsingReadPixels(int width, int height,
                                                                 uint8_t flag, float* pixels)
    : FloatAccumBuffer(width, height, flag, pixels), row_(size_t(width_) * 4, 0.0f) {}

const float* FloatAccumBufferUsingReadPixels::getSourceRow(int y) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, y, width_, 1, GL_RGBA, GL_FLOAT, row_.data());
    // The sums keep alpha first for this variant's readers.
    for (size_t p = 0; p + 3 < row_.size(); p += 4) std::rotate(&row_[p], &row_[p + 3], &row_[p + 4]);
    return row_.data();
}
