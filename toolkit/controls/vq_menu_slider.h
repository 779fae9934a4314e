#pragma once
// vqMenuSlider: a pop-up menu (vqMenu) with an optional thin slider above it and one below it.
// The owner chooses an item from the menu and sets one or two numbers that belong with the
// choice on the sliders. The control passes its parts' notifications on to its parent as the
// part's id (kMenuSliderTop, kMenuSliderMenu, kMenuSliderBottom), or as -12345 when a part is
// about to change; the owner then reads the part (getValue, getMenu()->getSelectedValue()).

#include "toolkit/controls/vq_control.h"

class vqMenu;
class vqSlider;

inline constexpr int kMenuSliderTop = 5000;
inline constexpr int kMenuSliderMenu = 5001;
inline constexpr int kMenuSliderBottom = 5002;

class vqMenuSlider : public vqControl {
  public:
    // The sliders span the whole width, 7 pixels high, with minimum, maximum and value; the menu
    // is 17 pixels high and 3 pixels in from each side, below the top slider.
    vqMenuSlider(const vqRect& rect, vqWindow* parent, int id, double minimum, double maximum,
                 double value, bool topSlider, bool bottomSlider);
    ~vqMenuSlider() override;

    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
    void initialize() override;

    // The top (true) or bottom slider's value; 0.0 without that slider.
    virtual double getValue(bool top);
    // Sets the slider's value as given; without that slider only redraws.
    virtual void setValue(double value, bool top);
    virtual vqSlider* getSlider1() { return top_; }
    virtual vqMenu* getMenu() { return menu_; }
    virtual vqSlider* getSlider3() { return bottom_; }
    // Passed to both sliders that exist.
    virtual void setMinimum(double x);
    virtual void setMaximum(double x);

  private:
    vqSlider* top_ = nullptr;
    vqMenu* menu_ = nullptr;
    vqSlider* bottom_ = nullptr;
};
