#pragma once
// vqFill: a plain colour patch for panels and dialogs: its client rectangle filled with one
// colour, or only outlined in it (one pixel) over the window background.

#include <memory>

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

struct vqFillOptions {
    vqColor color{0, 0, 0, vqColor::kRGB};
    // Only a one-pixel outline in the colour, over the window background.
    bool outline = false;
};

class vqFill : public vqControl {
  public:
    // Control id 0, no name; keeps a copy of the colour. The native window is made here.
    vqFill(const vqRect& rect, vqWindow* parent, const vqFillOptions& options = {});
    ~vqFill() override;

    // "vqFill".
    void getTypeName(char* out) const override;
    // The window background, then the colour filled or framed. True.
    bool draw(vqEvent& event) override;
    // No colour (only the background is drawn), outline off.
    void initialize() override;

    // Keeps a copy of the colour (every channel and flag) and marks the patch for redraw.
    void setColor(const vqColor& color);

    const vqColor* getColor() const { return color_.get(); }
    bool isOutline() const { return outline_; }

  private:
    std::unique_ptr<vqColor> color_;
    bool outline_ = false;
};
