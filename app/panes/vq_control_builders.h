#pragma once
// The control builders: each free builder makes one control of one kind in a parent window at
// (x, y), at the kind's standard height and with the constructor arguments panels always give
// that kind, so that a panel's layout code reads as a list of places. The control belongs to its
// parent window's owner; vqTwirlyPane's add operations call these with its contents window and
// keep what they make.
//
// Rectangles are (left, top, right, bottom) in the parent's client coordinates.

#include "core/vq_color.h"
#include "toolkit/controls/vq_caption.h"  // vqMakeCaption, the one-line label

class vqButton;
class vqCapEd;
class vqCheckbox;
class vqDirectionKnob;
class vqDivider;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqPictureFrame;
class vqSlider;
class vqTransform;
class vqWindow;

// The colour of the dividers and fills the builders make: 0x6666 in each channel.
inline const vqColor vqDividerColor{0x6666, 0x6666, 0x6666, vqColor::kRGB};

// Standard heights.
inline constexpr int kBuiltDividerThickness = 2;
inline constexpr int kBuiltFieldHeight = 16;     // edit fields, menus, buttons, check boxes
inline constexpr int kBuiltTallCheckboxHeight = 32;
inline constexpr int kBuiltSliderHeight = 28;
inline constexpr int kBuiltKnobWidth = 135;
inline constexpr int kBuiltKnobHeight = 40;
// A check box is as wide as its label and the box beside it.
inline constexpr int kBuiltCheckboxBoxWidth = 20;

// (x, y, x + w, y + h); no drag data, offset or picture area.
vqPictureButton* vqMakePictureButton(vqWindow* parent, int x, int y, int w, int h, int id);
// (x, y, x + w, y + h): 11-pixel text, left-aligned, unfilled, 5 pixels in from the corner.
vqCaption* vqMakeLabel(vqWindow* parent, int x, int y, int w, int h, const char* text);
// (x, y, x + w, y + 16); the text is set when given (not null).
vqEditField* vqMakeEditField(vqWindow* parent, int x, int y, int w, int id, const char* text,
                             bool numeric);
// (x, y, x + w, y + 16): the small label font, no face colour.
vqMenu* vqMakeMenu(vqWindow* parent, int x, int y, int w, int id);
// (x, y, x + w, y + 28): a single slider labelled along its top, with a field; the decimals are
// truncated to a whole number.
vqSlider* vqMakeSlider(vqWindow* parent, int x, int y, int w, int id, const char* name,
                       double minimum, double maximum, double value, double decimals);
// (x, y, x + w + 20, y + 16), the box on the left; ticked when asked.
vqCheckbox* vqMakeCheckbox(vqWindow* parent, int x, int y, int w, int id, const char* label,
                           bool ticked);
// As vqMakeCheckbox, 32 high (room for a label of two lines).
vqCheckbox* vqMakeTallCheckbox(vqWindow* parent, int x, int y, int w, int id, const char* label,
                               bool ticked);
// (x, y, x + w, y + 16): the small label, the interface grey face.
vqButton* vqMakeButton(vqWindow* parent, int x, int y, int w, int id, const char* label);
// (x, y, x + 135, y + 40) with fields, in the alternate picture set; twoValues as the knob takes
// it.
vqDirectionKnob* vqMakeDirectionKnob(vqWindow* parent, int x, int y, int id, const char* name,
                                     double value1, double value2, bool twoValues);
// (x, y, x + w, y + h).
vqPictureFrame* vqMakePictureFrame(vqWindow* parent, int x, int y, int w, int h, int id);
// (x, y, x + w, y + 85) when compact, else (x, y, x + w, y + 105).
vqTransform* vqMakeTransform(vqWindow* parent, int x, int y, int w, int id, bool withPivot,
                             bool compact);
// A numeric field fieldWidth wide with its top-left corner at (x, y), the label captionWidth wide
// to its left and the spin button after it.
vqCapEd* vqMakeCapEd(vqWindow* parent, int x, int y, int captionWidth, int fieldWidth, int id,
                     const char* label, double value, double step, double largeStep);
// (x, y, x + 2, y + h) and (x, y, x + w, y + 2), in the divider colour.
vqDivider* vqMakeVerticalDivider(vqWindow* parent, int x, int y, int h);
vqDivider* vqMakeHorizontalDivider(vqWindow* parent, int x, int y, int w);
// (x, y, x + w, y + h), filled in the divider colour.
vqFill* vqMakeFill(vqWindow* parent, int x, int y, int w, int h);
