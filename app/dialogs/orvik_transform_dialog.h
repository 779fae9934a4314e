#pragma once
// OrvikTransformDialog: the modal "Transform" dialog in which the user types a translation, a
// rotation (degrees) and a scale (percent) in three columns of number fields. It never changes
// the document itself: its opener fills it from a Transform (setTransform), runs the modal loop,
// and reads the result (readTransform) after OK, or, with a target window, each time the dialog
// sends the target its apply command (the Apply button, or every change while Auto Apply is on).
//
// The fields do not enforce their ranges: a text that is no number reads as 0, and a scale of 0
// or below passes through; the opener judges what it applies.

#include <memory>

#include "core/transform.h"
#include "toolkit/controls/vq_tabbed_window.h"

class vqButton;
class vqCapEd;
class vqCaption;
class vqCheckbox;
class vqFill;
class vqPictureButton;

class OrvikTransformDialog : public vqTabbedWindow {
  public:
    // Control ids, as the dialog's commands name them.
    enum : int {
        kOkId = 1,
        kCancelId = 2,
        kApplyId = 3,
        kAutoApplyId = 4,
        kTranslateHeadingId = 5,
        kTranslateFirstFieldId = 6,  // X, Y, Z: 6, 7, 8
        kTranslateResetId = 9,
        kRotateHeadingId = 10,
        kRotateFirstFieldId = 11,  // X, Y, Z: 11, 12, 13 (two axes: only 13)
        kRotateResetId = 14,
        kScaleLinkId = 15,
        kScaleHeadingId = 16,
        kScaleFirstFieldId = 17,  // X, Y, Z: 17, 18, 19
        kScaleResetId = 20,
    };
    // The link toggle's pictures, on and off.
    static constexpr int kLinkOnPicture = 1650;
    static constexpr int kLinkOffPicture = 1651;

    // Whether the scale fields move together: one state for every transform dialog of the
    // program, on at start, kept from one opening to the next.
    static inline bool scaleLinked = true;

    // A top-level window on rect with the title, shown at once. threeAxes: X, Y and Z rows
    // (otherwise X and Y, and one rotation field about Z); headingCheckboxes: the column headings
    // are check boxes choosing which columns apply; target: the window sent applyCommand (null:
    // no Apply button and no Auto Apply box); percent: the translation shown as -100 times its
    // value, with the headings "Translate %" and "Scale %".
    OrvikTransformDialog(const vqRect& rect, const char* title, bool threeAxes,
                         bool headingCheckboxes, vqWindow* target, int applyCommand, bool percent);
    ~OrvikTransformDialog() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // Fills the fields from the transform (scale as percent) and sets the heading check boxes;
    // the keyboard focus goes to the first field of the first column that is on.
    void setTransform(const Transform& transform, bool translateOn, bool rotateOn, bool scaleOn);
    // The transform the fields hold (orders "trs" and "xyz"); a missing field gives 0 (1 for a
    // scale). The flags (each may be null) are the heading boxes' states, true without boxes.
    // invertScale: each scale that is not 0 becomes its reciprocal.
    Transform readTransform(bool* translateOn, bool* rotateOn, bool* scaleOn,
                            bool invertScale) const;

    bool isAutoApply() const;
    void setAutoApply(bool on);
    // OK ended the dialog.
    bool isAccepted() const { return accepted_; }

    // The parts, for the opener's keys and the tests: null where the form has none.
    vqCapEd* translateField(int axis) const { return translateFields_[axis].get(); }
    vqCapEd* rotateField(int axis) const { return rotateFields_[axis].get(); }
    vqCapEd* scaleField(int axis) const { return scaleFields_[axis].get(); }
    vqPictureButton* scaleLinkButton() const { return scaleLinkButton_.get(); }

  private:
    struct Column;
    void layOutColumns(bool headingCheckboxes);
    void layOutButtons();
    void handleCommand(int id);
    void editLinkedScale(int axis);
    void setFields(const std::unique_ptr<vqCapEd> (&fields)[3], double value);
    void sendApply();
    void autoApply();

    Vector3 currentScale_{1.0, 1.0, 1.0};
    Vector3 baseScale_{1.0, 1.0, 1.0};
    vqWindow* target_ = nullptr;
    int applyCommand_ = 0;
    bool percent_ = false;
    bool threeAxes_ = true;
    bool accepted_ = false;
    // The client size the layout is made for.
    int width_ = 0;
    int height_ = 0;

    std::unique_ptr<vqButton> okButton_, cancelButton_, applyButton_;
    std::unique_ptr<vqCheckbox> autoApplyCheckbox_;
    std::unique_ptr<vqCaption> translateCaption_, rotateCaption_, scaleCaption_;
    std::unique_ptr<vqCheckbox> translateCheckbox_, rotateCheckbox_, scaleCheckbox_;
    std::unique_ptr<vqCapEd> translateFields_[3], rotateFields_[3], scaleFields_[3];
    std::unique_ptr<vqButton> translateReset_, rotateReset_, scaleReset_;
    std::unique_ptr<vqFill> firstDivider_, secondDivider_;
    std::unique_ptr<vqPictureButton> scaleLinkButton_;
};
