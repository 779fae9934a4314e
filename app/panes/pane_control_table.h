#pragma once
// A pane's controls as a table: each row names one control of a collapsible pane (its kind, id,
// label, place and the settings its kind takes), and addPaneControls makes the rows in order
// through the pane's add operations. A panel with many panes then reads as the list of what each
// pane holds, and the order of the rows is the order of making, which is also the pane's tab
// order: sliders, number fields and edit fields join it as they are made.

#include <span>

class vqControl;
class vqTwirlyPane;

// One item of a menu row: its text and value.
struct PaneMenuItem {
    const char* text;
    int value;
};

enum class PaneControlKind {
    caption,       // as wide as its text
    editField,     // numbers only, `width` wide (0: the pane's default)
    numberField,   // a labelled number field with a spinner, `width` wide (33 or 48)
    button,        // 62 wide
    pictureButton, // width by height, no pictures: the owner gives them
    slider,        // 142 wide, with its number field
    checkbox,
    tallCheckbox,  // room for a label of two lines
    menu,          // `width` wide
    divider,       // vertical, `height` long
    fill,          // width by height
    directionKnob, // two angles, `value` and `value2`
};

struct PaneControlSpec {
    PaneControlKind kind = PaneControlKind::caption;
    int id = 0;
    // A caption's or button's text, a slider's or knob's name, a field's caption, a box's label.
    const char* label = "";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Sliders: range and value; number fields: value and the spinner's steps; knobs: the angles;
    // edit fields: the value shown.
    double minimum = 0;
    double maximum = 0;
    double value = 0;
    double value2 = 0;
    double step = 1;
    double largeStep = 10;
    // A slider's digits after the point (0: whole values).
    int decimals = 0;
    // A slider's knee scale: the value at the middle of the track (0: linear).
    double knee = 0;
    // A slider whose field takes values above its range (the track's end is no limit).
    bool typedAboveMaximum = false;
    // A number field's caption width.
    int captionWidth = 0;
    // The range a field stores for its owner (it does not enforce it), when set.
    bool hasFieldRange = false;
    double fieldMinimum = 0;
    double fieldMaximum = 0;
    // A check box made ticked.
    bool ticked = false;
    // A menu's items, the value chosen at construction (0: none), whether it takes the keyboard
    // focus, and the title it always shows instead of the chosen item (null: none).
    std::span<const PaneMenuItem> items{};
    int selected = 0;
    bool takesFocus = false;
    const char* fixedTitle = nullptr;
    const char* toolTip = nullptr;
    const char* help = nullptr;
};

// Rows of each kind, so that a table reads as a list of places; the with... functions add what
// only some rows have.
constexpr PaneControlSpec paneCaption(int x, int y, const char* text,
                                      const char* toolTip = nullptr,
                                      const char* help = nullptr) {
    return {.kind = PaneControlKind::caption, .label = text, .x = x, .y = y,
            .toolTip = toolTip, .help = help};
}
constexpr PaneControlSpec paneEditField(int id, int x, int y, int width, const char* text) {
    return {.kind = PaneControlKind::editField, .id = id, .label = text, .x = x, .y = y,
            .width = width};
}
constexpr PaneControlSpec paneNumberField(int id, const char* label, int x, int y,
                                          int captionWidth, int fieldWidth, double value,
                                          double step, double largeStep) {
    return {.kind = PaneControlKind::numberField, .id = id, .label = label, .x = x, .y = y,
            .width = fieldWidth, .value = value, .step = step, .largeStep = largeStep,
            .captionWidth = captionWidth};
}
constexpr PaneControlSpec paneButton(int id, const char* label, int x, int y) {
    return {.kind = PaneControlKind::button, .id = id, .label = label, .x = x, .y = y};
}
constexpr PaneControlSpec panePictureButton(int id, int x, int y, int width, int height) {
    return {.kind = PaneControlKind::pictureButton, .id = id, .x = x, .y = y, .width = width,
            .height = height};
}
constexpr PaneControlSpec paneSlider(int id, const char* name, int x, int y, double minimum,
                                     double maximum, double value, int decimals = 0) {
    return {.kind = PaneControlKind::slider, .id = id, .label = name, .x = x, .y = y,
            .minimum = minimum, .maximum = maximum, .value = value, .decimals = decimals};
}
constexpr PaneControlSpec paneCheckbox(int id, const char* label, int x, int y, bool ticked) {
    return {.kind = PaneControlKind::checkbox, .id = id, .label = label, .x = x, .y = y,
            .ticked = ticked};
}
constexpr PaneControlSpec paneTallCheckbox(int id, const char* label, int x, int y,
                                           bool ticked) {
    return {.kind = PaneControlKind::tallCheckbox, .id = id, .label = label, .x = x, .y = y,
            .ticked = ticked};
}
constexpr PaneControlSpec paneMenu(int id, int x, int y, int width,
                                   std::span<const PaneMenuItem> items, int selected = 0) {
    return {.kind = PaneControlKind::menu, .id = id, .x = x, .y = y, .width = width,
            .items = items, .selected = selected};
}
constexpr PaneControlSpec paneDivider(int x, int y, int length) {
    return {.kind = PaneControlKind::divider, .x = x, .y = y, .height = length};
}
constexpr PaneControlSpec paneFill(int x, int y, int width, int height) {
    return {.kind = PaneControlKind::fill, .x = x, .y = y, .width = width, .height = height};
}
constexpr PaneControlSpec paneDirectionKnob(int id, const char* name, int x, int y,
                                            double angle1, double angle2) {
    return {.kind = PaneControlKind::directionKnob, .id = id, .label = name, .x = x, .y = y,
            .value = angle1, .value2 = angle2};
}
constexpr PaneControlSpec withTip(PaneControlSpec row, const char* toolTip,
                                  const char* help = nullptr) {
    row.toolTip = toolTip;
    row.help = help;
    return row;
}
constexpr PaneControlSpec withFieldRange(PaneControlSpec row, double minimum, double maximum) {
    row.hasFieldRange = true;
    row.fieldMinimum = minimum;
    row.fieldMaximum = maximum;
    return row;
}
constexpr PaneControlSpec withKnee(PaneControlSpec row, double knee) {
    row.knee = knee;
    return row;
}
constexpr PaneControlSpec withTypedAboveMaximum(PaneControlSpec row) {
    row.typedAboveMaximum = true;
    return row;
}
constexpr PaneControlSpec withFocus(PaneControlSpec row) {
    row.takesFocus = true;
    return row;
}
constexpr PaneControlSpec withFixedTitle(PaneControlSpec row, const char* title) {
    row.fixedTitle = title;
    return row;
}

// Makes the rows in order in the pane, each moved down by yOffset; the tip and help go on the
// control. Returns the last control made (null for an empty table).
vqControl* addPaneControls(vqTwirlyPane& pane, std::span<const PaneControlSpec> rows,
                           int yOffset = 0);
