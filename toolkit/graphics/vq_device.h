#pragma once
// Drawing devices and drawing items of the toolkit: vqDevice over a canvas of the window layer,
// vqPaintDevice for the paint of one window, and the pens and brushes that select themselves
// into a device and put back what they replaced.
//
// A windowless window draws into its host's canvas: the device moves the canvas's window origin
// to the window's place in the host, so the window draws in its own coordinates, and narrows the
// clip to the window's rectangle; both are put back when the device goes. Colours reach the
// canvas as the high byte of each 16-bit vqColor channel.

#include <memory>
#include <optional>

#include "core/vq_color.h"
#include "core/vq_rect.h"
#include "platform/draw/canvas.h"
#include "platform/ui/paint.h"

class vqWindow;
class vqPicture;
class vqBrush;
class vqPen;

// The 8-bit colour a 16-bit vqColor draws with: the high byte of each channel.
platform::Rgb vqDrawingColor(const vqColor& color);

class vqDevice {
  public:
    // On the window's canvas, taken at once with acquireNow (else by acquireDC later).
    vqDevice(vqWindow* window, bool acquireNow);
    // On the pixels of a picture that owns a DIB section (a null device for other pictures).
    explicit vqDevice(vqPicture& picture);
    // Wraps a canvas someone else owns; it is not given back on destruction.
    explicit vqDevice(platform::Canvas* canvas);
    vqDevice(const vqDevice&) = delete;
    vqDevice& operator=(const vqDevice&) = delete;

    // The canvas drawn into; null when the device has none (drawing then has no effect).
    virtual platform::Canvas* getDC() { return dc_; }
    virtual vqWindow* getWindow() { return window_; }
    virtual ~vqDevice();
    virtual void moveTo(int x, int y);
    // A line with the selected pen to (x, y), the end point excluded.
    virtual void lineTo(int x, int y);
    // The outline through (left, top), (left, bottom - 1), (right - 1, bottom - 1),
    // (right - 1, top) and back, with the selected pen.
    virtual void drawRect(const vqRect& r);
    virtual void frameRect(const vqRect& r, const vqBrush& brush);
    virtual void fillRect(const vqRect& r, const vqBrush& brush);
    virtual void invertRect(const vqRect& r);
    // The full circle around the centre of r with radius width / 2.
    virtual void drawCircle(const vqRect& r);
    // The dotted focus frame, drawn by inversion: a second call removes it.
    virtual void drawFocusRect(const vqRect& r);
    virtual void setBackgroundColor(const vqColor& color);
    // The client rectangle of the device's window; nothing without a window.
    virtual void getClientRect(vqRect& out);
    virtual void acquireDC();
    virtual void releaseDC();
    virtual void initialize();

  protected:
    // The canvas a windowless window draws into: its host's attached canvas, else one taken on
    // the host's native window (kept in hostCanvas_). Null without a host window.
    platform::Canvas* hostCanvasFor(vqWindow* window);

    vqWindow* window_ = nullptr;
    platform::Point savedOrigin_;
    platform::Canvas* dc_ = nullptr;
    bool ownsDC_ = false;
    bool acquired_ = false;
    bool releaseOnDestroy_ = true;
    std::unique_ptr<platform::Canvas> ownCanvas_;         // on a picture's pixels
    std::unique_ptr<platform::WindowCanvas> hostCanvas_;  // taken on a native window
};

// The device a window's draw operation paints with: the paint session of a windowed window, or,
// for a windowless one, its host's canvas at the window's place and clipped to it (the canvas's
// clip then loses the window's rectangle, so that later drawing into the host leaves it alone).
// While a windowed window's paint is open its canvas is the one its windowless descendants draw
// into.
class vqPaintDevice : public vqDevice {
  public:
    explicit vqPaintDevice(vqWindow* window);
    ~vqPaintDevice() override;
    void initialize() override;
    virtual void beginPaint();
    virtual void endPaint();

    // The area the paint is to cover, in the window's client coordinates.
    vqRect getPaintRect() const;

  private:
    bool painting_ = false;
    bool windowless_ = false;
    std::shared_ptr<const bool> windowAlive_;
    platform::PaintSession session_;
    bool contextAttached_ = false;
    vqRect hostRect_;
    std::optional<platform::Region> savedClip_;
};

// Pens and brushes: selected into one device at a time; deselect() (or destruction) puts back
// what they replaced.
class vqDrawingItem {
  public:
    vqDrawingItem() = default;
    vqDrawingItem(const vqDrawingItem&) = delete;
    vqDrawingItem& operator=(const vqDrawingItem&) = delete;
    virtual ~vqDrawingItem();
    virtual void selectInto(vqDevice* device);
    virtual void deselect();
    // Forgets the device, so that destruction puts nothing back.
    virtual void detachHandles();

  protected:
    virtual void applyTo(platform::Canvas& canvas) = 0;
    virtual void restoreTo(platform::Canvas& canvas) = 0;
    vqDevice* device_ = nullptr;
};

class vqPen : public vqDrawingItem {
  public:
    // A solid pen of the width; black without a colour.
    vqPen(int width, const vqColor* color);
    ~vqPen() override;
    void detachHandles() override {}
    const platform::Pen& pen() const { return pen_; }

  protected:
    void applyTo(platform::Canvas& canvas) override { previous_ = canvas.setPen(pen_); }
    void restoreTo(platform::Canvas& canvas) override { canvas.setPen(previous_); }

  private:
    platform::Pen pen_;
    platform::Pen previous_;
};

class vqBrush : public vqDrawingItem {
  public:
    explicit vqBrush(const vqColor& color);
    // From three 16-bit channels.
    vqBrush(int red, int green, int blue);
    ~vqBrush() override;
    void detachHandles() override {}
    platform::Brush brush() const { return platform::Brush::solid({red, green, blue}); }

    // The 8-bit channels the brush paints with.
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

  protected:
    void applyTo(platform::Canvas& canvas) override { previous_ = canvas.setBrush(brush()); }
    void restoreTo(platform::Canvas& canvas) override { canvas.setBrush(previous_); }

  private:
    platform::Brush previous_;
};
