#pragma once
// vqOffscreenDevice: the back buffer controls paint into. A control's draw makes one of its
// client size, draws everything into it through the ordinary device operations, and copies the
// finished picture onto its paint device in one transfer, so the window never shows half a paint.
//
// The pixels are a 24-bit bottom-up DIB (rows padded to 4 bytes), black at first. A window with
// an empty client area gives an empty buffer: drawing into it and copying it do nothing.

#include <memory>

#include "platform/bitmap.h"
#include "platform/dib.h"
#include "toolkit/graphics/vq_device.h"

class vqOffscreenDevice : public vqDevice {
  public:
    // A buffer of the window's client size (no device context of the window is taken).
    explicit vqOffscreenDevice(vqWindow* window);
    ~vqOffscreenDevice() override;

    // Copies the whole buffer onto destination's client rectangle, from its top-left corner.
    // Nothing for a null destination or one without a canvas.
    void copyToDevice(vqDevice* destination);
    void copyToDevice(vqDevice& destination) { copyToDevice(&destination); }
    // Copies a part of the buffer onto the target rectangle (its size): source.left and
    // source.top are handed to the DIB transfer as they are, which counts the rows of this
    // bottom-up buffer from the bottom.
    void blitToAt(vqDevice* destination, const vqRect& source, const vqRect& target);

    int width() const { return width_; }
    int height() const { return height_; }
    const platform::Bitmap& pixels() const { return *bitmap_; }
    // The info header the buffer was made with.
    const platform::DibHeader& header() const { return header_; }

  private:
    std::unique_ptr<platform::Bitmap> bitmap_;
    platform::DibHeader header_{};
    int height_ = 0;
    int width_ = 0;
};
