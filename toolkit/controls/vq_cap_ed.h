#pragma once
// vqCapEd: a labelled number field. A caption, a number edit field and a spin button beside it,
// held together by this small control. The three parts are children of the composite's parent,
// not of the composite (whose own window has an empty rectangle): they are laid out in the
// parent, report to it directly and take part in its Tab order. The composite owns them, passes
// its settings on to them and moves them as one.
//
// What reaches the parent: the field's changes under the composite's id (its text, vqTabOut); a
// spin button click steps the field's value by the first step (the second with Shift held) and
// the field reports it as if the value had been typed. The spin button's own id is the
// composite's id + 10000.

#include "toolkit/controls/vq_control.h"

class vqCaption;
class vqEditField;
class vqScrollButton;

struct vqCapEdOptions {
    const char* caption = "";
    // The caption above the field, centred, instead of left of it.
    bool captionAbove = false;
    // The field's top-left corner in the parent.
    int x = 0;
    int y = 0;
    int captionWidth = 0;
    // A value that is not a finite number shows as 0.
    double value = 0;
    // The spin button's steps, plain and with Shift held.
    double firstStep = 1;
    double secondStep = 10;
    int fieldWidth = 33;
    bool digitsOnly = true;
};

class vqCapEd : public vqControl {
  public:
    // The parts' sizes and the spin button's id distance.
    static constexpr int kFieldHeight = 17;
    static constexpr int kCaptionHeight = 16;
    static constexpr int kSpinWidth = 14;
    static constexpr int kSpinIdOffset = 10000;
    // The caption above the field: this far above it as made, and as placed by moveTo.
    static constexpr int kCaptionAboveMade = 14;
    static constexpr int kCaptionAbovePlaced = 18;
    // The spin button's pictures: normal, upper half held, lower half held, disabled.
    static constexpr int kSpinPicture = 1087;
    static constexpr int kSpinUpPicture = 1088;
    static constexpr int kSpinDownPicture = 1089;
    static constexpr int kSpinDisabledPicture = 20635;

    // The caption is captionWidth wide, ending at the field's left edge, or above the field and
    // centred.
    vqCapEd(vqWindow* parent, int id, const vqCapEdOptions& options = {});
    ~vqCapEd() override;

    // The same tip on the three parts; the composite keeps none.
    void setToolTip(const char* text, bool force) override;
    // The field takes the keyboard focus.
    void setFocus(int) override;
    // Handed to the parent unchanged; its answer.
    bool onCommand(vqEvent& event) override;
    // The field's answer; true without a field.
    bool isHidden() override;
    // The composite's background only.
    bool draw(vqEvent& event) override;
    // The composite's own (with the flag), then each part's without it.
    void setBackgroundColor(const vqColor& color, bool applyToChildren) override;
    // The field only.
    void redraw() override;
    // The three parts; the composite's own disabled flag stays as it is.
    void disable() override;
    void enable() override;
    bool takeTabFocus() override;
    bool takeBackTabFocus() override;
    // Moves the parts so that the field's top-left corner is at (x, y); they keep their sizes.
    void moveTo(int x, int y) override;

    // The same as moveTo.
    void placeAt(int x, int y) { moveTo(x, y); }
    // The same help text on the three parts (not forced).
    void setPartsHelpText(const char* text);
    // Stored on the field for its owner; the field does not hold its value to it.
    void setRange(double minimum, double maximum);
    // Shows the value in the field and redraws caption and field; a value that is not a finite
    // number leaves the field as it is.
    void setValue(double value);
    double getValue();

    vqCaption* getCaption() const { return caption_; }
    vqEditField* getEditField() const { return field_; }
    vqScrollButton* getSpinButton() const { return spin_; }
    bool isCaptionAbove() const { return captionAbove_; }
    int getCaptionWidth() const { return captionWidth_; }
    int getFieldWidth() const { return fieldWidth_; }

  private:
    bool captionAbove_ = false;
    int captionWidth_ = 0;
    int fieldWidth_ = 0;
    vqCaption* caption_ = nullptr;     // owned
    vqEditField* field_ = nullptr;     // owned
    vqScrollButton* spin_ = nullptr;   // owned
};
