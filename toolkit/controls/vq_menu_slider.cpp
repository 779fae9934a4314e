// The menu slider: its parts, their changes passed on and its background.

#include "toolkit/controls/vq_menu_slider.h"

#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

constexpr int kSliderHeight = 7;
constexpr int kMenuHeight = 17;

}  // namespace

vqMenuSlider::vqMenuSlider(const vqRect& rect, vqWindow* parent, int id,
                           const vqMenuSliderOptions& options)
    : vqControl(rect, parent, "vqMenuSlider", id) {
    create();
    const vqSliderOptions sliderOptions{
        .minimum = options.minimum, .maximum = options.maximum, .value = options.value};
    int w = rect.width();
    int y = 0;
    if (options.topSlider) {
        top_ = new vqSlider(vqRect(0, 0, w, kSliderHeight), this, kMenuSliderTop, sliderOptions);
        top_->setShowScale(false);
        y = kSliderHeight;
    }
    menu_ = new vqMenu(vqRect(3, y, w - 3, y + kMenuHeight), this, kMenuSliderMenu);
    y += kMenuHeight;
    if (options.bottomSlider) {
        bottom_ = new vqSlider(vqRect(0, y, w, y + kSliderHeight), this, kMenuSliderBottom,
                               sliderOptions);
    }
}

vqMenuSlider::~vqMenuSlider() {
    delete top_;
    delete menu_;
    delete bottom_;
}

void vqMenuSlider::initialize() {
    top_ = nullptr;
    menu_ = nullptr;
    bottom_ = nullptr;
}

double vqMenuSlider::getValue(bool top) const {
    vqSlider* s = top ? top_ : bottom_;
    return s ? s->getValue() : 0.0;
}

void vqMenuSlider::setValue(double value, bool top) {
    if (vqSlider* s = top ? top_ : bottom_) {
        s->setValueRaw(value);
    } else {
        redraw();
    }
}

void vqMenuSlider::setMinimum(double x) {
    for (vqSlider* s : {top_, bottom_}) {
        if (s) s->setMinimum(x);
    }
    redraw();
}

void vqMenuSlider::setMaximum(double x) {
    for (vqSlider* s : {top_, bottom_}) {
        if (s) s->setMaximum(x);
    }
    redraw();
}

bool vqMenuSlider::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control != top_ && &control != menu_ && &control != bottom_) {
        return vqControl::onControlChange(control, change);
    }
    forwardChange(change, change.id);
    return true;
}

bool vqMenuSlider::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    for (vqWindow* part : {static_cast<vqWindow*>(top_), static_cast<vqWindow*>(menu_),
                           static_cast<vqWindow*>(bottom_)}) {
        if (part) part->setNeedsRedraw(true);
    }
    return false;
}
