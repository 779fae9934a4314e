#pragma once
// vqMenuSlider: a pop-up menu (vqMenu) with an optional thin slider above it and one below it.
// The owner chooses an item from the menu and sets one or two numbers that belong with the
// choice on the sliders. The control passes its parts' changes on to its parent as its own, with
// the part's id (kMenuSliderTop, kMenuSliderMenu, kMenuSliderBottom) as the change's part: the
// sliders' values (double) and the menu's choice (vqMenuChoice).

#include "toolkit/controls/vq_control.h"

class vqMenu;
class vqSlider;

inline constexpr int kMenuSliderTop = 5000;
inline constexpr int kMenuSliderMenu = 5001;
inline constexpr int kMenuSliderBottom = 5002;

struct vqMenuSliderOptions {
    // The sliders' range and value.
    double minimum = 0;
    double maximum = 100;
    double value = 0;
    bool topSlider = false;
    bool bottomSlider = false;
};

class vqMenuSlider : public vqControl {
  public:
    // The sliders span the whole width, 7 pixels high; the menu is 17 pixels high and 3 pixels in
    // from each side, below the top slider.
    vqMenuSlider(const vqRect& rect, vqWindow* parent, int id,
                 const vqMenuSliderOptions& options = {});
    ~vqMenuSlider() override;

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    void initialize() override;

    // The top (true) or bottom slider's value; 0.0 without that slider.
    double getValue(bool top) const;
    // Sets the slider's value as given; without that slider only redraws.
    void setValue(double value, bool top);
    vqSlider* getSlider1() const { return top_; }
    vqMenu* getMenu() const { return menu_; }
    vqSlider* getSlider3() const { return bottom_; }
    // Passed to both sliders that exist.
    void setMinimum(double x);
    void setMaximum(double x);

  private:
    vqSlider* top_ = nullptr;
    vqMenu* menu_ = nullptr;
    vqSlider* bottom_ = nullptr;
};
