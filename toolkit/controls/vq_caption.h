#pragma once
// vqCaption: a static text label, drawn by the toolkit (control id -1; it reports nothing and
// takes no pointer input). Text in one of the toolkit's style fonts or a named face, aligned by
// flags, optionally on a fill colour; vqMakeCaption makes the common one-line label.

#include <memory>

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

// Alignment flags of a caption.
inline constexpr int kCaptionLeft = 1;
inline constexpr int kCaptionCenter = 2;
inline constexpr int kCaptionVerticalCenter = 4;  // passed on to the device's text drawing

struct vqCaptionOptions {
    const char* text = "";
    // 0 the 11-pixel font, 1 the 14-pixel one, 2 the 14-pixel bold one (others: 0).
    int style = 0;
    int alignment = kCaptionLeft;
    bool fillOn = false;
    vqColor fill = vqColor(1);  // the interface grey, system colour 1
    int textOffsetX = 0;
    int textOffsetY = 0;
    // A named font of faceHeight pixels instead of the style font (null: none).
    const char* face = nullptr;
    int faceHeight = 0;
};

class vqCaption : public vqControl {
  public:
    // The native window is made here.
    vqCaption(const vqRect& rect, vqWindow* parent, const vqCaptionOptions& options = {});
    ~vqCaption() override;

    void getTypeName(char* out) const override;
    bool draw(vqEvent& event) override;
    bool drawOnDevice(vqEvent&) override { return false; }
    bool onMouseDown(vqEvent&) override { return false; }
    bool onMouseUp(vqEvent&) override { return false; }
    bool onMouseMove(vqEvent&) override { return false; }
    // The caption's own colour only (never its children's), and the fill with it.
    void setBackgroundColor(const vqColor& color, bool applyToChildren) override;
    // Fill colour back to system colour 1, alignment back to 1.
    void initialize() override;

    // 0 gives style font 0, 1 style 2, 2 style 3; other values change nothing.
    void setFontStyle(int style);
    void setText(const char* text);
    // With a colour: fill on and that colour. Always redraws.
    void setFillColor(const vqColor* color);

    int fontStyle() const { return fontStyle_; }
    int alignment() const { return alignment_; }
    bool isFillOn() const { return fillOn_; }
    const vqColor& fillColor() const { return fillColor_; }

  private:
    int fontStyle_ = 0;
    char faceName_[260] = {};
    int faceHeight_ = 0;
    bool faceBold_ = false;
    bool faceItalic_ = false;
    int alignment_ = kCaptionLeft;
    bool fillOn_ = false;
    vqColor fillColor_{1};
    int textOffsetX_ = 0;
    int textOffsetY_ = 0;
};

// A one-line caption at (x, y) of width and height 15 in parent, in the 11-pixel font, left
// aligned with the vertical-centre request; null when it was not made.
vqCaption* vqMakeCaption(vqWindow* parent, int x, int y, int width, const char* text);
