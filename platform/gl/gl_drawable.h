#pragma once
// Drawables: where a current context draws. All of them are off-screen pbuffers of the display:
//  - a window's drawable is a pbuffer of the window's client size, remade when the window is
//    resized; a swap reads the frame back into the window's image and tells the window;
//  - a bitmap's drawable is a pbuffer of the bitmap's size whose pixels are read back on request;
//  - a pbuffer is an off-screen target of 8-bit or 16-bit float RGBA that can be bound as a
//    texture, by a copy of its pixels into the texture.
// Windows and bitmaps get their configuration once (as a pixel format is set on a window).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gl/gl_display.h"

namespace platform::gl {

class Context;

enum class DrawableKind { Window, Bitmap, Pbuffer };

// Pixel layouts of a read-back.
enum class PixelLayout {
    Rgba8,      // bytes R, G, B, A
    Bgra8,      // bytes B, G, R, A (32-bit device-independent bitmaps, Cairo's ARGB32 image)
    Bgr8,       // bytes B, G, R (24-bit device-independent bitmaps)
    RgbaFloat,  // four floats R, G, B, A
};

// The image a window shows: 32-bit pixels with bytes B, G, R, A (opaque), top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    std::vector<uint8_t> bytes;
};

class Drawable {
  public:
    // A window's or a bitmap's drawable of the given size, without a configuration yet.
    static std::unique_ptr<Drawable> createWindow(int width, int height);
    static std::unique_ptr<Drawable> createBitmap(int width, int height);
    // A pbuffer of the configuration; null (see lastError) when none can be made.
    static std::unique_ptr<Drawable> createPbuffer(const Config& config, int width, int height);

    // When it is current it is released first (the context stays current on no drawable).
    ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    DrawableKind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Config& config() const { return config_; }
    bool hasSurface() const { return surface_ != nullptr; }

    // Window and bitmap: gives the drawable its configuration and makes its surface. Once only:
    // the same configuration again succeeds, another one fails.
    bool setConfig(const Config& config);

    // Window: the client size changed; the surface is remade (its pixels are lost) and rebound
    // when it was current. Sizes below 1 keep a 1 x 1 surface.
    bool resize(int width, int height);

    // Window: reads the frame drawn so far into image() and calls the present hook.
    bool swap();
    const PixelImage& image() const { return image_; }
    void setPresentHook(std::function<void()> hook) { presentHook_ = std::move(hook); }

    // Reads the drawable's pixels (rowBytes apart, top row first or bottom row first) through
    // the context last made current on it, or `via` when given; the current binding, the read
    // framebuffer and the pixel-pack state are left as they were.
    bool readPixels(PixelLayout layout, void* pixels, int rowBytes, bool topRowFirst,
                    Context* via = nullptr);

    // Pbuffer: copies its colour into the texture (of `target`: 2D or rectangle; as RGBA8 or
    // RGBA16F after the pbuffer's configuration) through the context last current on it, and
    // flushes so that every context of the share group sees the copy. The texture's other state
    // is kept.
    bool copyToTexture(unsigned texture, unsigned target);

    // The context last made current on the drawable (null when none or no longer alive).
    Context* lastContext() const;

    void* surfaceHandle() const { return surface_; }  // layer-internal

  private:
    Drawable(DrawableKind kind, int width, int height);
    bool makeSurface();
    void destroySurface();
    friend bool makeCurrent(Drawable*, Context*);
    friend class Context;

    DrawableKind kind_;
    int width_;
    int height_;
    Config config_;
    void* surface_ = nullptr;
    Context* lastContext_ = nullptr;
    PixelImage image_;
    std::function<void()> presentHook_;
};

}  // namespace platform::gl
