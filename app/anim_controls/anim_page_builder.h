#pragma once
// AnimPageBuilder: makes the controls of one group of the Animation Controls panel from rows, one
// row a control: its id, label, rectangle, settings and texts as plain values, so that a page's
// build reads as the table of its controls. Each call makes the control in the group through the
// panel (OrvikAnimControlPanel::createControl: the panel owns and deletes it), applies the row's
// set-up calls (settings, then hidden or disabled, then the help text and the tool tip) and
// returns it typed, for the page's member pointer.
//
// Rectangles are (left, top, right, bottom) in the group's client coordinates.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class OrvikAnimControlPanel;
class OrvikCheckboxControl;
class OrvikDirectionControl;
class OrvikDirectionKnobControl;
class OrvikMenuControl;
class OrvikRotationControl;
class OrvikScaleControl;
class OrvikSliderControl;
class vqButton;
class vqCapEd;
class vqCaption;
class vqCheckbox;
class vqColor;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqScrollButton;
class vqTabbedWindow;
class vqWindow;

// A label, title or menu item: the string table's text of uiIndex when the table has one, else the
// literal (the same text, for programs and tests without the table).
struct AnimPageText {
    AnimPageText(const char* text = "", int index = 0) : literal(text), uiIndex(index) {}
    const char* resolve() const;

    const char* literal;
    int uiIndex;
};

struct AnimRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct AnimRgb {
    uint8_t r = 0, g = 0, b = 0;
};
// The toolkit's colour of an 8-bit one (each channel times 257).
vqColor animColorOf(const AnimRgb& c);

struct AnimSliderRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    double minimum = 0, maximum = 100, value = 0;
    int decimals = 0;
    bool numberField = true;
    bool knee = false;
    double kneeValue = 0;  // 0: the slider's default point
    bool twoHandles = false;
    double secondValue = 0;
    bool handlesMayCross = false;
    bool spanGrip = false;
    std::optional<bool> clampMin{}, clampMax{};
    std::optional<double> hardMin{}, hardMax{};
    bool disabled = false, hidden = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimCheckboxRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    bool boxOnLeft = true;
    bool staysChecked = false;            // the radio look: a click never unchecks it
    std::optional<bool> checked = {};     // check or uncheck right after construction
    std::optional<AnimRgb> background{};  // the control's own fill, e.g. over a heading
    bool hidden = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

// A menu item: text = value; the value kMenuSeparatorValue makes a separator.
struct AnimMenuItem {
    AnimPageText text{};
    int value = 0;
};

struct AnimMenuRow {
    int id = 0;
    AnimRect rect{};
    std::optional<AnimPageText> title{};  // setTitle with the two flags below
    bool titleCheckMark = true, titleAtFirstItem = true;
    std::vector<AnimMenuItem> items;
    int selectedValue = 0;  // selectItemById when not 0
    bool hidden = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimCaptionRow {
    AnimPageText text{};
    AnimRect rect{};
    int style = 0;
    int alignment = 1;
    std::optional<AnimRgb> fill{};
    int textOffsetX = 0, textOffsetY = 0;
    bool hidden = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimPictureButtonRow {
    int id = 0;
    AnimRect rect{};
    int normalPicture = 0, onPicture = 0;
    bool on = false;
    const char* tip = nullptr;
};

// A number field and the step arrows right of it, both carrying the field's id.
struct AnimNumberFieldRow {
    int id = 0;
    AnimRect field{};
    AnimRect arrows{};
    bool hidden = false;
    const char* tip = nullptr;
};

struct AnimCapEdRow {
    int id = 0;
    AnimPageText caption{};
    bool captionAbove = false;
    int x = 0, y = 0;  // the field's top-left corner
    int captionWidth = 0, fieldWidth = 0;
    bool numeric = true;
    double value = 0, step = 1, largeStep = 10;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimDialRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    double x = 0, y = 0, z = 0;  // angles of a rotation dial, percentages of a scale pad
    int labelWidth = 0;          // a rotation dial's label column
    bool numberFields = true;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimKnobRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    double first = 0, second = 0;
    bool numberField = true;
    bool disabled = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimDirectionRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    double first = 0, second = 0;
    bool twoAngles = false;
    const char* tip = nullptr;
    const char* help = nullptr;
};

struct AnimButtonRow {
    int id = 0;
    AnimPageText label{};
    AnimRect rect{};
    const char* tip = nullptr;
};

struct AnimFillRow {
    AnimRect rect{};
    AnimRgb color{};
};

class AnimPageBuilder {
  public:
    AnimPageBuilder(OrvikAnimControlPanel& panel, vqWindow* group) : panel_(panel), group_(group) {}

    OrvikSliderControl* slider(const AnimSliderRow& row);
    OrvikCheckboxControl* checkbox(const AnimCheckboxRow& row);
    // The toolkit's own box, for a control that takes no part in the timeline's control drag.
    vqCheckbox* plainCheckbox(const AnimCheckboxRow& row);
    OrvikMenuControl* menu(const AnimMenuRow& row);
    vqMenu* plainMenu(const AnimMenuRow& row);
    // A preset menu: "Save Preset...", the "Rename Preset..." and "Delete Preset" sub-menus and a
    // separator, no mark on the current sub-menu; the presets are appended later.
    vqMenu* presetMenu(int id, AnimRect rect, AnimPageText title, const char* tip);
    vqCaption* caption(const AnimCaptionRow& row);
    vqPictureButton* pictureButton(const AnimPictureButtonRow& row);
    // The field; the arrows through *arrows when asked.
    vqEditField* numberField(const AnimNumberFieldRow& row, vqScrollButton** arrows = nullptr);
    vqCapEd* capEd(const AnimCapEdRow& row);
    OrvikScaleControl* scale(const AnimDialRow& row);
    OrvikRotationControl* rotation(const AnimDialRow& row);
    OrvikDirectionKnobControl* knob(const AnimKnobRow& row);
    OrvikDirectionControl* direction(const AnimDirectionRow& row);
    vqButton* button(const AnimButtonRow& row);
    std::vector<vqFill*> fills(std::initializer_list<AnimFillRow> rows);

  private:
    OrvikAnimControlPanel& panel_;
    vqWindow* group_;
};

// The group's Tab order: its control list becomes exactly these windows, in order.
void setAnimTabOrder(vqTabbedWindow& group, std::initializer_list<vqWindow*> controls);
