// The free control builders.

#include "app/panes/vq_control_builders.h"

#include <cmath>

#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_transform.h"

namespace {

constexpr int kLabelTextOffset = 5;

// A count of decimals as a whole number; one that is not finite counts as none, and a huge one
// stops where no format goes anyway.
int builtDecimals(double decimals) {
    if (!std::isfinite(decimals)) return 0;
    return int(std::trunc(std::fmax(-100.0, std::fmin(decimals, 100.0))));
}

vqCheckbox* makeCheckboxOfHeight(vqWindow* parent, int x, int y, int w, int h, int id,
                                 const char* label, bool ticked) {
    auto* box = new vqCheckbox(vqRect(x, y, x + w + kBuiltCheckboxBoxWidth, y + h), parent, id,
                               {.label = label});
    if (ticked) box->check();
    return box;
}

}  // namespace

vqPictureButton* vqMakePictureButton(vqWindow* parent, int x, int y, int w, int h, int id) {
    return new vqPictureButton(vqRect(x, y, x + w, y + h), parent, id);
}

vqCaption* vqMakeLabel(vqWindow* parent, int x, int y, int w, int h, const char* text) {
    return new vqCaption(
        vqRect(x, y, x + w, y + h), parent,
        {.text = text, .textOffsetX = kLabelTextOffset, .textOffsetY = kLabelTextOffset});
}

vqEditField* vqMakeEditField(vqWindow* parent, int x, int y, int w, int id, const char* text,
                             bool numeric) {
    auto* field = new vqEditField(vqRect(x, y, x + w, y + kBuiltFieldHeight), parent, id,
                                  {.digitsOnly = numeric});
    if (text) field->setText(text);
    return field;
}

vqMenu* vqMakeMenu(vqWindow* parent, int x, int y, int w, int id) {
    return new vqMenu(vqRect(x, y, x + w, y + kBuiltFieldHeight), parent, id);
}

vqSlider* vqMakeSlider(vqWindow* parent, int x, int y, int w, int id, const char* name,
                       double minimum, double maximum, double value, double decimals) {
    return new vqSlider(vqRect(x, y, x + w, y + kBuiltSliderHeight), parent, id,
                        {.label = name,
                         .minimum = minimum,
                         .maximum = maximum,
                         .value = value,
                         .decimals = builtDecimals(decimals),
                         .labelStyle = 1,
                         .withFields = true});
}

vqCheckbox* vqMakeCheckbox(vqWindow* parent, int x, int y, int w, int id, const char* label,
                           bool ticked) {
    return makeCheckboxOfHeight(parent, x, y, w, kBuiltFieldHeight, id, label, ticked);
}

vqCheckbox* vqMakeTallCheckbox(vqWindow* parent, int x, int y, int w, int id, const char* label,
                               bool ticked) {
    return makeCheckboxOfHeight(parent, x, y, w, kBuiltTallCheckboxHeight, id, label, ticked);
}

vqButton* vqMakeButton(vqWindow* parent, int x, int y, int w, int id, const char* label) {
    return new vqButton(vqRect(x, y, x + w, y + kBuiltFieldHeight), parent, id, {.label = label});
}

vqDirectionKnob* vqMakeDirectionKnob(vqWindow* parent, int x, int y, int id, const char* name,
                                     double value1, double value2, bool twoValues) {
    return new vqDirectionKnob(vqRect(x, y, x + kBuiltKnobWidth, y + kBuiltKnobHeight), parent, id,
                               {.label = name,
                                .value1 = value1,
                                .value2 = value2,
                                .twoValues = twoValues,
                                .showEditFields = true,
                                .alternatePictures = true});
}

vqPictureFrame* vqMakePictureFrame(vqWindow* parent, int x, int y, int w, int h, int id) {
    return new vqPictureFrame(vqRect(x, y, x + w, y + h), parent, id);
}

vqTransform* vqMakeTransform(vqWindow* parent, int x, int y, int w, int id, bool withPivot,
                             bool compact) {
    const int h = compact ? vqTransform::kCompactHeight : vqTransform::kHeight;
    return new vqTransform(vqRect(x, y, x + w, y + h), parent, id,
                           {.withPivot = withPivot, .twoDimensional = compact});
}

vqCapEd* vqMakeCapEd(vqWindow* parent, int x, int y, int captionWidth, int fieldWidth, int id,
                     const char* label, double value, double step, double largeStep) {
    return new vqCapEd(parent, id,
                       {.caption = label,
                        .x = x,
                        .y = y,
                        .captionWidth = captionWidth,
                        .value = value,
                        .firstStep = step,
                        .secondStep = largeStep,
                        .fieldWidth = fieldWidth,
                        .digitsOnly = true});
}

vqDivider* vqMakeVerticalDivider(vqWindow* parent, int x, int y, int h) {
    return new vqDivider(vqRect(x, y, x + kBuiltDividerThickness, y + h), parent,
                         {.color = vqDividerColor, .darker = true});
}

vqDivider* vqMakeHorizontalDivider(vqWindow* parent, int x, int y, int w) {
    return new vqDivider(vqRect(x, y, x + w, y + kBuiltDividerThickness), parent,
                         {.color = vqDividerColor, .darker = true});
}

vqFill* vqMakeFill(vqWindow* parent, int x, int y, int w, int h) {
    return new vqFill(vqRect(x, y, x + w, y + h), parent,
                      {.color = vqDividerColor, .outline = true});
}
