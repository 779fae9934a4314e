#pragma once
// FloatAccumBuffer: averages several renders of one frame (motion-blur passes, interlaced
// fields) into one picture. It keeps a float sum of every channel of every pixel, adds one pass
// image at a time and finally writes the sums divided by the pass count back into the pixel
// block the passes came from.
//
// The pixel block is float RGBA, four floats a pixel, `width` pixels a row, rows one after the
// other; it is not owned and must outlive the buffer. Single-threaded.

#include <cstdint>
#include <vector>

class FloatAccumBuffer {
  public:
    // Which rows a pass adds: all of them, the even ones or the odd ones (an interlaced field);
    // any other value adds none (the pass still counts).
    enum RowMode : int { kAllRows = 0, kEvenRows = 1, kOddRows = 2 };

    // Zero sums for width x height pixels over `pixels`. `flag` is kept for the caller and not
    // read. Sizes below 0 count as 0. Allocation failure raises std::bad_alloc.
    FloatAccumBuffer(int width, int height, uint8_t flag, float* pixels);
    virtual ~FloatAccumBuffer() = default;
    FloatAccumBuffer(const FloatAccumBuffer&) = delete;
    FloatAccumBuffer& operator=(const FloatAccumBuffer&) = delete;

    // Row y of the pass image; null without a pixel block.
    virtual const float* getSourceRow(int y);
    // Starts a new count of passes; the sums stay.
    virtual void resetPassCount() { passCount_ = 0; }
    // Adds the rows of `mode` of one pass. A non-null `source` becomes the pixel block from
    // here on (later passes and the resolve use it). The pass count rises by one.
    virtual void accumulate(float* source, int mode);
    // Writes sum / pass count into the pixel block (the sums as they are after no pass),
    // every channel limited to 1.0 from above; `flip` writes the rows bottom to top.
    virtual void resolve(bool flip);

    // Scales the summed colour of every pixel with a summed alpha above 0 by passCount / alpha.
    void normalizeByAlpha();

    int width() const { return width_; }
    int height() const { return height_; }
    int passCount() const { return passCount_; }
    uint8_t flag() const { return flag_; }
    float* pixels() const { return pixels_; }
    const float* sums() const { return sums_.data(); }

  protected:
    int width_;
    int height_;
    std::vector<float> sums_;
    float* pixels_;
    int rowStride_;
    int passCount_ = 0;
    uint8_t flag_;
};

// The variant whose passes come from the current OpenGL read buffer, one row at a time, with
// each pixel's alpha moved in front of its colour (a, r, g, b). A context must be current.
class FloatAccumBufferUsingReadPixels : public FloatAccumBuffer {
  public:
    FloatAccumBufferUsingReadPixels(int width, int height, uint8_t flag, float* pixels);

    const float* getSourceRow(int y) override;
    // Adds every row of the read buffer as one pass.
    void accumulateFromGL() { accumulate(nullptr, kAllRows); }

  private:
    std::vector<float> row_;
};
