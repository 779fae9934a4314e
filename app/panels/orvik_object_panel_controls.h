#pragma once
// The Object Controls panel's controls found by id on the page shown, as the kind the caller
// works with. Each lookup is null when the current page has no such control (a page without that
// pane): filling skips what is not shown, and an edit reads nothing from a pane that is not there.
// Shared by the files that fill the panes and those that carry out their edits.

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/panels/orvik_object_panel.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace objectpanel {

template <class Control>
Control* controlOnPage(OrvikObjectPanel& panel, int id) {
    return dynamic_cast<Control*>(panel.findControl(id));
}

// A number field is a caption with its edit field; either may be what the id finds.
inline vqEditField* fieldOnPage(OrvikObjectPanel& panel, int id) {
    vqControl* control = panel.findControl(id);
    if (auto* capEd = dynamic_cast<vqCapEd*>(control)) return capEd->getEditField();
    return dynamic_cast<vqEditField*>(control);
}

inline void setBoxChecked(vqCheckbox& box, bool on) {
    if (on) {
        box.check();
    } else {
        box.uncheck();
    }
}

inline void enableIf(vqControl* control, bool enabled) {
    if (!control) return;
    if (enabled) {
        control->enable();
    } else {
        control->disable();
    }
}

inline void showIf(vqControl* control, bool shown) {
    if (!control) return;
    if (shown) {
        control->show();
    } else {
        control->hide();
    }
}

// ---- what an edit reads

// The number typed into the field, brought into the range the field keeps (when it keeps one);
// none without the field or for a value that is not a finite number.
inline std::optional<double> fieldNumber(OrvikObjectPanel& panel, int id) {
    vqEditField* field = fieldOnPage(panel, id);
    if (!field) return std::nullopt;
    const double value = field->getFloat();
    if (!std::isfinite(value)) return std::nullopt;
    if (field->getMaximum() > field->getMinimum())
        return std::clamp(value, field->getMinimum(), field->getMaximum());
    return value;
}

// The slider's value, kept within its hard limits: a dragged value always is, a typed one may lie
// beyond them, and its field then shows the value taken. None without the slider or for a value
// that is not a finite number.
inline std::optional<double> sliderValue(OrvikObjectPanel& panel, int id) {
    auto* slider = controlOnPage<vqSlider>(panel, id);
    if (!slider || !std::isfinite(slider->getValue())) return std::nullopt;
    const double typed = slider->getValue();
    slider->clampToHardLimits();
    if (slider->getValue() != typed) slider->updateEditFields();
    return slider->getValue();
}

inline std::optional<bool> boxChecked(OrvikObjectPanel& panel, int id) {
    auto* box = controlOnPage<vqCheckbox>(panel, id);
    if (!box) return std::nullopt;
    return box->isChecked();
}

// Whether the menu of the id offers an item of the value: a command sent by id with a value no
// item carries is refused, so that a setting never takes a value its menu cannot show.
inline bool menuOffers(OrvikObjectPanel& panel, int id, int value) {
    auto* menu = controlOnPage<vqMenu>(panel, id);
    return menu && menu->getTextByValue(value, nullptr);
}

}  // namespace objectpanel
