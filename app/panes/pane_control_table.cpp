// Making a pane's controls from its table.

#include "app/panes/pane_control_table.h"

#include "app/panes/vq_twirly_pane.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace {

vqMenu* makeTableMenu(vqTwirlyPane& pane, const PaneControlSpec& row, int y) {
    vqMenu* menu = pane.addMenu(row.x, y, row.width, row.id);
    for (const PaneMenuItem& item : row.items)
        menu->addItem(item.text, item.value);
    if (row.selected != 0) menu->selectItemById(row.selected);
    if (row.takesFocus) menu->setTakesFocus(true);
    if (row.fixedTitle) menu->setTitle(row.fixedTitle, true, false);
    return menu;
}

vqCapEd* makeTableNumberField(vqTwirlyPane& pane, const PaneControlSpec& row, int y) {
    vqCapEd* field =
        row.width == vqTwirlyPane::kWideCapEdFieldWidth
            ? pane.addWideCapEd(row.x, y, row.captionWidth, row.id, row.label, row.value,
                                row.step, row.largeStep)
            : pane.addCapEd(row.x, y, row.captionWidth, row.id, row.label, row.value, row.step,
                            row.largeStep);
    if (row.hasFieldRange) field->setRange(row.fieldMinimum, row.fieldMaximum);
    return field;
}

vqSlider* makeTableSlider(vqTwirlyPane& pane, const PaneControlSpec& row, int y) {
    vqSlider* slider = pane.addSlider(row.x, y, row.id, row.label, row.minimum, row.maximum,
                                      row.value, row.decimals);
    if (row.knee != 0) slider->setKneeScale(true, row.knee);
    if (row.typedAboveMaximum) slider->setClampMaximum(false);
    return slider;
}

vqEditField* makeTableEditField(vqTwirlyPane& pane, const PaneControlSpec& row, int y) {
    vqEditField* field = pane.addEditField(row.x, y, row.id, row.label, row.width);
    if (row.hasFieldRange) field->setRange(row.fieldMinimum, row.fieldMaximum);
    return field;
}

// The control of one row, and whether it joins the pane's tab order.
vqControl* makeTableControl(vqTwirlyPane& pane, const PaneControlSpec& row, int y, bool& tabs) {
    using Kind = PaneControlKind;
    tabs = false;
    switch (row.kind) {
        case Kind::caption:
            return pane.addCaption(row.x, y, row.label);
        case Kind::editField:
            tabs = true;
            return makeTableEditField(pane, row, y);
        case Kind::numberField:
            tabs = true;
            return makeTableNumberField(pane, row, y);
        case Kind::button:
            return pane.addButton(row.x, y, row.id, row.label, false);
        case Kind::pictureButton:
            return pane.addPictureButton(row.x, y, row.width, row.height, row.id);
        case Kind::slider:
            tabs = true;
            return makeTableSlider(pane, row, y);
        case Kind::checkbox:
            return pane.addCheckbox(row.x, y, row.id, row.label, row.ticked);
        case Kind::tallCheckbox:
            return pane.addTallCheckbox(row.x, y, row.id, row.label, row.ticked);
        case Kind::menu:
            return makeTableMenu(pane, row, y);
        case Kind::divider:
            return pane.addVerticalDivider(row.x, y, row.height);
        case Kind::fill:
            return pane.addFill(row.x, y, row.width, row.height);
        case Kind::directionKnob:
            return pane.addDirectionKnob(row.x, y, row.id, row.label, row.value, row.value2, true);
    }
    return nullptr;
}

}  // namespace

vqControl* addPaneControls(vqTwirlyPane& pane, std::span<const PaneControlSpec> rows,
                           int yOffset) {
    vqControl* last = nullptr;
    for (const PaneControlSpec& row : rows) {
        bool tabs = false;
        last = makeTableControl(pane, row, row.y + yOffset, tabs);
        if (!last) continue;
        if (row.help) last->setHelpText(row.help, false);
        if (row.toolTip) last->setToolTip(row.toolTip, false);
        if (tabs) pane.addControl(last);
    }
    return last;
}
