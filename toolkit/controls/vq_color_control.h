#pragma once
// vqColorControl: a colour swatch, a framed rectangle filled with one colour. The release of a
// press on it opens the display's colour chooser; a confirmed choice becomes the swatch colour
// and the parent hears it (vqColor). The swatch reports no click of its own. A disabled swatch
// opens nothing and draws grey.
//
// Every swatch of the program offers the same 16 custom colours in the chooser
// (vqSwatchCustomColors), black at first and kept for the run.
//
// The chooser works in 8-bit colours: the swatch offers the high byte of each 16-bit channel
// and stores a chosen byte v as v × 256, so white comes back as 65280, not 65535.

#include <array>

#include "core/vq_color.h"
#include "platform/rgb.h"
#include "toolkit/controls/vq_control.h"

inline constexpr int kSwatchCustomColorCount = 16;

// The custom colours every swatch's chooser shows, shared by the whole program.
std::array<platform::Rgb, kSwatchCustomColorCount>& vqSwatchCustomColors();

class vqColorControl : public vqControl {
  public:
    // Takes the red, green and blue of `color` (converted from HSV when it holds only that);
    // the native window is made here.
    vqColorControl(const vqRect& rect, vqWindow* parent, const char* name, int id, vqColor color);
    ~vqColorControl() override;

    bool draw(vqEvent& event) override;
    // Nothing: a quick second click opens no second chooser.
    bool onDoubleClick(vqEvent& event) override;
    // Unless disabled, the release of a press runs the chooser (see above). False.
    bool onMouseUp(vqEvent& event) override;

    // The swatch's own colour: changes made through it show at the next redraw.
    vqColor* getColor() { return &color_; }
    // Copies the colour whole (space, validity marks, all six channels) and redraws.
    virtual void setColor(const vqColor& color);
    // Takes the red, green and blue of `color` as RGB; no redraw.
    void setRGB(vqColor color);

    // The 8-bit colour the chooser starts from: the high byte of each RGB channel.
    platform::Rgb chooserStartColor() const;

  private:
    vqColor color_;
};
