#pragma once
// vqDivider: a two-tone separator line. Across its short side the first half (the left half of a
// vertical divider, the top half of a horizontal one) shows its colour and the rest a second tone
// made from it: two thirds of each channel when darker, one and a half times it otherwise (a
// channel that overflows keeps its low 16 bits, as the tone has always been computed). A divider
// is vertical when it is narrower than it is high. It takes no pointer input and reports nothing.

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

struct vqDividerOptions {
    vqColor color{0, 0, 0, vqColor::kRGB};
    // The second tone darker than the colour instead of lighter.
    bool darker = false;
};

class vqDivider : public vqControl {
  public:
    // Id 0 and no name; the native window is made here.
    vqDivider(const vqRect& rect, vqWindow* parent, const vqDividerOptions& options = {});
    ~vqDivider() override;

    void getTypeName(char* out) const override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent&) override { return true; }
    bool onMouseUp(vqEvent&) override { return true; }
    bool onMouseMove(vqEvent&) override { return true; }
    // No colours (nothing deleted), not darker.
    void initialize() override;

    // Both tones from the colour, as the darker flag says; redraws.
    void setColor(const vqColor& color);

    // Null before a colour is set.
    const vqColor* getColor() const { return color_; }
    const vqColor* getSecondColor() const { return secondColor_; }
    bool isDarker() const { return darker_; }
    bool isVertical();

    // The second tone of a colour.
    static vqColor secondToneOf(const vqColor& color, bool darker);

  private:
    void releaseColors();

    vqColor* color_ = nullptr;        // owned
    vqColor* secondColor_ = nullptr;  // owned
    bool darker_ = false;
};
