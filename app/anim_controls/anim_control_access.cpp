#include "app/anim_controls/anim_control_access.h"

#include <algorithm>

#include "platform/ui/window.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace animaccess {

void setShown(vqWindow* window, bool shown) {
    if (!window) return;
    if (shown) {
        window->show();
    } else {
        window->hide();
    }
}

void setEnabled(vqControl* control, bool enabled) {
    if (!control) return;
    if (enabled) {
        control->enable();
    } else {
        control->disable();
    }
}

void setChecked(vqCheckbox* box, bool checked) {
    if (!box) return;
    if (checked) {
        box->check();
    } else {
        box->uncheck();
    }
}

void setPictureOn(vqPictureButton* button, bool on) {
    if (!button) return;
    if (on) {
        button->setOn();
    } else {
        button->setOff();
    }
}

void selectValueOrFirst(vqMenu* menu, int value) {
    if (!menu) return;
    if (menu->findIndexOfValue(value) >= 0) {
        menu->selectItemById(value);
    } else {
        menu->selectIndex(0);
    }
}

bool isOwnHidden(vqWindow* window) {
    if (!window) return true;
    if (window->isWindowless()) return window->isHidden();
    return (platform::winStyles(window->getNativeHandle()) & platform::WinStyle::Visible) == 0;
}

bool holdToRange(vqSlider* slider) {
    if (!slider) return false;
    const double low = std::min(slider->getMinimum(), slider->getMaximum());
    const double high = std::max(slider->getMinimum(), slider->getMaximum());
    const double first = slider->getValue(), second = slider->getSecondValue();
    const double heldFirst = std::clamp(first, low, high);
    const double heldSecond = slider->isDoubleSlider() ? std::clamp(second, low, high) : second;
    if (heldFirst == first && heldSecond == second) return false;
    slider->setValueRaw(heldFirst);
    slider->setSecondValue(heldSecond);
    return true;
}

bool checked(const vqCheckbox* box) {
    return box && box->isChecked();
}

double valueOf(const vqSlider* slider, double fallback) {
    return slider ? slider->getValue() : fallback;
}

double secondValueOf(const vqSlider* slider, double fallback) {
    return slider ? slider->getSecondValue() : fallback;
}

double throughFloat(double value) {
    return double(float(value));
}

}  // namespace animaccess
