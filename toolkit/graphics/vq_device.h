#pragma once
// Drawing devices and drawing items of the toolkit: vqDevice over a canvas of the window layer,
// vqPaintDevice for the paint of one window, the pens, brushes and fonts that select themselves
// into a device and put back what they replaced, and polygon regions.
//
// Text goes one of two ways. Plain text is drawn with the canvas's own font, text colour and
// background mode. Once a font with a face name (the toolkit's style fonts) is selected, the
// device also has a smooth typeface, and text is drawn anti-aliased in that face, in the colour of
// the last brush selected (opaque black at first), over a transparent background.
//
// A windowless window draws into its host's canvas: the device moves the canvas's window origin
// to the window's place in the host, so the window draws in its own coordinates, and narrows the
// clip to the window's rectangle; both are put back when the device goes. Colours reach the
// canvas as the high byte of each 16-bit vqColor channel.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vq_color.h"
#include "core/vq_rect.h"
#include "platform/draw/canvas.h"
#include "platform/ui/paint.h"

class vqWindow;
class vqPicture;
class vqBrush;
class vqPen;
class vqRegion;

// Flags of vqDevice::drawText and drawTextTransparent.
inline constexpr int kTextCentered = 1;         // centred across the rectangle
inline constexpr int kTextVerticalCenter = 2;   // asked for, but lines always start at the top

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
    // The red and white marquee around a selection: drawMarquee with a red and a white brush.
    virtual void drawSelectionFrame(const vqRect& r);
    // A one-pixel frame of r in a forward-diagonal hatch of `hatch`'s colour on `background`'s,
    // the hatch anchored at device (0, 0).
    virtual void drawMarquee(const vqRect& r, const vqBrush& background, const vqBrush& hatch);
    virtual void invertRect(const vqRect& r);
    virtual void fillRegion(const vqRegion& region, const vqBrush& brush);
    // A frame one pixel wide and one high along the inside of the region.
    virtual void frameRegion(const vqRegion& region, const vqBrush& brush);
    // The full circle around the centre of r with radius width / 2.
    virtual void drawCircle(const vqRect& r);
    // Word-wrapped text from the top of r (kTextCentered centres each line). Plain text uses the
    // canvas's background mode; smooth text is never filled behind.
    virtual void drawText(const char* text, const vqRect& r, int flags);
    // As drawText, over a transparent background; plain text wraps only when wordBreak is set.
    virtual void drawTextTransparent(const char* text, const vqRect& r, int flags, bool wordBreak);
    // The width of the text in the smooth typeface, rounded up; 0 without one.
    virtual int getTextWidth(const char* text);
    // The height of the text's extent in the canvas's current font; 0 without a canvas.
    virtual int getTextHeight(const char* text);
    // The dotted focus frame, drawn by inversion: a second call removes it.
    virtual void drawFocusRect(const vqRect& r);
    virtual void setBackgroundColor(const vqColor& color);
    // The client rectangle of the device's window; nothing without a window.
    virtual void getClientRect(vqRect& out);
    virtual void acquireDC();
    virtual void releaseDC();
    virtual void initialize();

    // The smooth typeface (none: plain text) and the colour of smooth text, as fonts and brushes
    // set them.
    const std::optional<platform::Font>& getTextFont() const { return textFont_; }
    void setTextFont(std::optional<platform::Font> font) { textFont_ = std::move(font); }
    platform::Rgb getTextBrush() const { return textBrush_; }
    void setTextBrush(platform::Rgb color) { textBrush_ = color; }

    // The longest text smooth drawing takes, in characters; the rest is left out.
    static constexpr size_t kMaxSmoothText = 1023;

  protected:
    void drawTextWith(const char* text, const vqRect& r, int flags, bool transparent,
                      bool wordBreak);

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
    std::optional<platform::Font> textFont_;
    platform::Rgb textBrush_{0, 0, 0};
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

// A solid line one pixel wide in the colour from (x0, y0) to (x1, y1), the end point excluded;
// the device's pen is put back afterwards.
void vqDrawLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1);

class vqBrush : public vqDrawingItem {
  public:
    explicit vqBrush(const vqColor& color);
    // From three 16-bit channels.
    vqBrush(int red, int green, int blue);
    ~vqBrush() override;
    // Also makes the brush's colour the colour of the device's smooth text (kept after deselect).
    void selectInto(vqDevice* device) override;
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

// Fonts: a plain font for the canvas, and with a face name kept also the device's smooth
// typeface. Every font asks for its height as the character cell, weight 700 when bold else 400.
class vqFont : public vqDrawingItem {
  public:
    // The toolkit's style fonts, face name kept: 0 "Arial" 11 pixels, 1 the same bold, 2 "Arial"
    // 14 pixels, 3 the same bold (any other style counts as 0).
    explicit vqFont(int style);
    // A plain font only (the face name is not kept).
    vqFont(const char* face, int height, bool bold, bool italic);
    // A plain font of regular weight; the first two arguments are not used.
    vqFont(int, int, int height, const char* face);
    ~vqFont() override;
    // Also sets the device's smooth typeface (a font without a face name removes it).
    void selectInto(vqDevice* device) override;
    void detachHandles() override {}

    const char* faceName() const { return faceName_; }
    int height() const { return height_; }
    bool isBold() const { return bold_; }
    const platform::Font& font() const { return font_; }

  protected:
    void applyTo(platform::Canvas& canvas) override { previous_ = canvas.setFont(font_); }
    void restoreTo(platform::Canvas& canvas) override { canvas.setFont(previous_); }

  private:
    void make(const char* face, int height, bool bold, bool italic);

    char faceName_[256] = {};
    int height_ = 0;
    bool bold_ = false;
    platform::Font font_;
    platform::Font previous_;
};

// A polygon region with alternate filling, in the coordinates of the device it is drawn on.
class vqRegion {
  public:
    vqRegion(const vqPoint* points, int count);
    vqRegion(const vqRegion&) = delete;
    vqRegion& operator=(const vqRegion&) = delete;
    virtual ~vqRegion();
    // Forgets the region, which then covers nothing.
    virtual void detachHandle();

    const platform::Region& region() const { return region_; }

  private:
    platform::Region region_;
};
