// The row builder of the Animation Controls panel's groups.

#include "app/anim_controls/anim_page_builder.h"

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "app/ui_strings.h"
#include "core/vq_color.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_tabbed_window.h"

namespace {

// The preset menus' fixed entries.
constexpr int kBuilderSavePresetValue = 10334;
constexpr int kBuilderSavePresetText = 339, kBuilderRenamePresetText = 340,
              kBuilderDeletePresetText = 341;
// A preset menu's sub-menus serve only as item lists: no window of their own, no id.
constexpr int kBuilderSubmenuId = -1;
// The pictures of a number field's step arrows: normal, upper half held, lower half held.
constexpr int kBuilderArrowsPicture = 1087, kBuilderArrowsUpPicture = 1088,
              kBuilderArrowsDownPicture = 1089;
// The picture buttons' type attribute: a two-state tab button.
constexpr int kBuilderTabButtonType = 5;

vqRect builderRect(const AnimRect& r) {
    return vqRect(r.left, r.top, r.right, r.bottom);
}

// The help text first: setting it makes the tip again with the help folded in.
void applyBuilderTexts(vqWindow* control, const char* tip, const char* help) {
    if (help) control->setHelpText(help, false);
    if (tip) control->setToolTip(tip, false);
}

void applyBuilderState(vqControl* control, bool hidden, bool disabled) {
    if (hidden) control->hide();
    if (disabled) control->disable();
}

void addBuilderMenuItems(vqMenu* menu, const AnimMenuRow& row) {
    if (row.title) menu->setTitle(row.title->resolve(), row.titleCheckMark, row.titleAtFirstItem);
    for (const AnimMenuItem& item : row.items) {
        if (item.value == kMenuSeparatorValue)
            menu->addSeparator();
        else
            menu->addItem(item.text.resolve(), item.value);
    }
    if (row.selectedValue) menu->selectItemById(row.selectedValue);
    applyBuilderState(menu, row.hidden, false);
    applyBuilderTexts(menu, row.tip, row.help);
}

vqCheckboxOptions builderCheckboxOptions(const AnimCheckboxRow& row) {
    vqCheckboxOptions options{
        .label = row.label.resolve(), .boxOnLeft = row.boxOnLeft, .radioStyle = row.staysChecked};
    if (row.background) options.background = animColorOf(*row.background);
    return options;
}

void applyBuilderCheckbox(vqCheckbox* box, const AnimCheckboxRow& row) {
    if (row.checked) {
        if (*row.checked)
            box->check();
        else
            box->uncheck();
    }
    applyBuilderState(box, row.hidden, false);
    applyBuilderTexts(box, row.tip, row.help);
}

}  // namespace

const char* AnimPageText::resolve() const {
    if (uiIndex > 0) {
        if (const char* text = GetUIString(uiIndex)) return text;
    }
    return literal ? literal : "";
}

OrvikSliderControl* AnimPageBuilder::slider(const AnimSliderRow& row) {
    auto* s = panel_.createControl<OrvikSliderControl>(
        builderRect(row.rect), group_, row.id,
        vqSliderOptions{.label = row.label.resolve(),
                        .minimum = row.minimum,
                        .maximum = row.maximum,
                        .value = row.value,
                        .decimals = row.decimals,
                        .labelStyle = 1,
                        .withFields = row.numberField,
                        .kneeScale = row.knee,
                        .knee = row.kneeValue,
                        .doubleSlider = row.twoHandles,
                        .handlesMayCross = row.handlesMayCross,
                        .secondValue = row.secondValue,
                        .spanGrip = row.spanGrip});
    if (row.clampMin) s->setClampMinimum(*row.clampMin);
    if (row.clampMax) s->setClampMaximum(*row.clampMax);
    if (row.hardMin) s->setHardMinimum(*row.hardMin);
    if (row.hardMax) s->setHardMaximum(*row.hardMax);
    applyBuilderState(s, row.hidden, row.disabled);
    applyBuilderTexts(s, row.tip, row.help);
    return s;
}

OrvikCheckboxControl* AnimPageBuilder::checkbox(const AnimCheckboxRow& row) {
    auto* box = panel_.createControl<OrvikCheckboxControl>(builderRect(row.rect), group_, row.id,
                                                           builderCheckboxOptions(row));
    applyBuilderCheckbox(box, row);
    return box;
}

vqCheckbox* AnimPageBuilder::plainCheckbox(const AnimCheckboxRow& row) {
    auto* box = panel_.createControl<vqCheckbox>(builderRect(row.rect), group_, row.id,
                                                 builderCheckboxOptions(row));
    applyBuilderCheckbox(box, row);
    return box;
}

OrvikMenuControl* AnimPageBuilder::menu(const AnimMenuRow& row) {
    auto* m = panel_.createControl<OrvikMenuControl>(builderRect(row.rect), group_, row.id);
    addBuilderMenuItems(m, row);
    return m;
}

vqMenu* AnimPageBuilder::plainMenu(const AnimMenuRow& row) {
    auto* m = panel_.createControl<vqMenu>(builderRect(row.rect), group_, row.id);
    addBuilderMenuItems(m, row);
    return m;
}

vqMenu* AnimPageBuilder::presetMenu(int id, AnimRect rect, AnimPageText title, const char* tip) {
    const vqRect r = builderRect(rect);
    auto* m = panel_.createControl<vqMenu>(r, group_, id);
    m->setTitle(title.resolve(), false, false);
    m->setMarkCurrentSubmenu(false);
    m->addItem(AnimPageText("Save Preset...", kBuilderSavePresetText).resolve(),
               kBuilderSavePresetValue);
    // The sub-menus lie under the menu, which owns them.
    m->addSubmenuItem(AnimPageText("Rename Preset...", kBuilderRenamePresetText).resolve(),
                      new vqMenu(r, m, kBuilderSubmenuId, {.isSubmenu = true}));
    m->addSubmenuItem(AnimPageText("Delete Preset", kBuilderDeletePresetText).resolve(),
                      new vqMenu(r, m, kBuilderSubmenuId, {.isSubmenu = true}));
    m->addSeparator();
    applyBuilderTexts(m, tip, nullptr);
    return m;
}

vqCaption* AnimPageBuilder::caption(const AnimCaptionRow& row) {
    vqCaptionOptions options{.text = row.text.resolve(),
                             .style = row.style,
                             .alignment = row.alignment,
                             .textOffsetX = row.textOffsetX,
                             .textOffsetY = row.textOffsetY};
    if (row.fill) {
        options.fillOn = true;
        options.fill = animColorOf(*row.fill);
    }
    auto* c = panel_.createControl<vqCaption>(builderRect(row.rect), group_, options);
    applyBuilderState(c, row.hidden, false);
    applyBuilderTexts(c, row.tip, row.help);
    return c;
}

vqPictureButton* AnimPageBuilder::pictureButton(const AnimPictureButtonRow& row) {
    auto* button = panel_.createControl<vqPictureButton>(builderRect(row.rect), group_, row.id);
    button->setButtonType(kBuilderTabButtonType);
    button->setNormalPicture(row.normalPicture);
    button->setOnPicture(row.onPicture);
    if (row.on)
        button->setOn();
    else
        button->setOff();
    applyBuilderTexts(button, row.tip, nullptr);
    return button;
}

vqEditField* AnimPageBuilder::numberField(const AnimNumberFieldRow& row, vqScrollButton** arrows) {
    auto* field = panel_.createControl<vqEditField>(builderRect(row.field), group_, row.id,
                                                    vqEditFieldOptions{.digitsOnly = true});
    auto* steps = panel_.createControl<vqScrollButton>(
        builderRect(row.arrows), group_, row.id,
        vqScrollButtonOptions{
            .buddy = field, .upStep = 1, .downStep = -1, .shiftUpStep = 10, .shiftDownStep = -10});
    steps->setNormalPicture(kBuilderArrowsPicture);
    steps->setUpPicture(kBuilderArrowsUpPicture);
    steps->setDownPicture(kBuilderArrowsDownPicture);
    for (vqControl* part : {static_cast<vqControl*>(field), static_cast<vqControl*>(steps)}) {
        applyBuilderState(part, row.hidden, false);
        applyBuilderTexts(part, row.tip, nullptr);
    }
    if (arrows) *arrows = steps;
    return field;
}

vqCapEd* AnimPageBuilder::capEd(const AnimCapEdRow& row) {
    auto* c = panel_.createControl<vqCapEd>(group_, row.id,
                                            vqCapEdOptions{.caption = row.caption.resolve(),
                                                           .captionAbove = row.captionAbove,
                                                           .x = row.x,
                                                           .y = row.y,
                                                           .captionWidth = row.captionWidth,
                                                           .value = row.value,
                                                           .firstStep = row.step,
                                                           .secondStep = row.largeStep,
                                                           .fieldWidth = row.fieldWidth,
                                                           .digitsOnly = row.numeric});
    if (row.help) c->setPartsHelpText(row.help);
    if (row.tip) c->setToolTip(row.tip, false);
    return c;
}

OrvikScaleControl* AnimPageBuilder::scale(const AnimDialRow& row) {
    auto* s =
        panel_.createControl<OrvikScaleControl>(builderRect(row.rect), group_, row.id,
                                                vqScaleOptions{.label = row.label.resolve(),
                                                               .scale = {row.x, row.y, row.z},
                                                               .withFields = row.numberFields});
    applyBuilderTexts(s, row.tip, row.help);
    return s;
}

OrvikRotationControl* AnimPageBuilder::rotation(const AnimDialRow& row) {
    auto* r = panel_.createControl<OrvikRotationControl>(
        builderRect(row.rect), group_, row.id,
        vqRotationOptions{.label = row.label.resolve(),
                          .angles = {row.x, row.y, row.z},
                          .labelWidth = row.labelWidth,
                          .withFields = row.numberFields});
    applyBuilderTexts(r, row.tip, row.help);
    return r;
}

OrvikDirectionKnobControl* AnimPageBuilder::knob(const AnimKnobRow& row) {
    auto* k = panel_.createControl<OrvikDirectionKnobControl>(
        builderRect(row.rect), group_, row.id,
        vqDirectionKnobOptions{.label = row.label.resolve(),
                               .value1 = row.first,
                               .value2 = row.second,
                               .showEditFields = row.numberField});
    applyBuilderState(k, false, row.disabled);
    applyBuilderTexts(k, row.tip, row.help);
    return k;
}

OrvikDirectionControl* AnimPageBuilder::direction(const AnimDirectionRow& row) {
    auto* d =
        panel_.createControl<OrvikDirectionControl>(builderRect(row.rect), group_, row.id,
                                                    vqDirectionOptions{.label = row.label.resolve(),
                                                                       .h = row.first,
                                                                       .v = row.second,
                                                                       .sphere = row.twoAngles});
    applyBuilderTexts(d, row.tip, row.help);
    return d;
}

vqButton* AnimPageBuilder::button(const AnimButtonRow& row) {
    auto* b = panel_.createControl<vqButton>(builderRect(row.rect), group_, row.id,
                                             vqButtonOptions{.label = row.label.resolve()});
    applyBuilderTexts(b, row.tip, nullptr);
    return b;
}

std::vector<vqFill*> AnimPageBuilder::fills(std::initializer_list<AnimFillRow> rows) {
    std::vector<vqFill*> made;
    for (const AnimFillRow& row : rows)
        made.push_back(panel_.createControl<vqFill>(
            builderRect(row.rect), group_,
            vqFillOptions{.color = animColorOf(row.color), .outline = true}));
    return made;
}

void setAnimTabOrder(vqTabbedWindow& group, std::initializer_list<vqWindow*> controls) {
    group.removeAllControls();
    for (vqWindow* control : controls)
        group.addControl(control);
}

vqColor animColorOf(const AnimRgb& c) {
    return vqColor(uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257), vqColor::kRGB);
}
