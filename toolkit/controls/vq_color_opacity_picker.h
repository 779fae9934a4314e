#pragma once
// vqColorOpacityPicker: edits a colour or an opacity. A horizontal hue bar, a saturation/value
// field for the current hue and a vertical opacity bar, a screen-colour dropper, and under them
// four number fields with step arrows: three colour fields (R G B in mode 0, H S V in mode 1)
// and the opacity field A. One part is active at a time, the colour part (hue bar, field,
// dropper, colour fields) or the opacity part (opacity bar, A field), or neither; an inactive
// part is drawn pale and its fields are empty. The owner sets a colour (setColor, which makes the
// colour part active) or an opacity (setOpacity, the opacity part), and reads them back when the
// picker notifies it.
//
// The value is four fractions in 0..1: hue, transparency (1 - opacity), saturation and inverse
// value (1 - value, the distance from the field's top). Every change of the colour passes through
// a 16-bit HSV colour, so after a drag or an edit the colour fractions are multiples of 1/65535.
//
// What the parent hears: a drag on the hue bar or the saturation/value field reports the colour
// (vqColor, HSV) and one on the opacity bar the opacity (double), beginning at the press, at
// every move and ending at the release; a colour field read reports the colour, the opacity field
// the opacity, the dropper's pick the colour (single changes); a step arrow reports the
// component it steps (1 R, 2 G, 3 B, 4 H, 5 S, 6 V, 7 A) and the step (±1, ±10 with Shift) as a
// vqComponentStep, for the parent to apply.
//
// Out-of-range input stays harmless: fractions are clamped into 0..1 (a NaN counts as 0, a NaN
// opacity as opaque), numbers typed into the colour fields are taken as 0..255, and an opacity
// shown in its field is held to the range of an int.

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

class vqCaption;
class vqColorControl;
class vqDevice;
class vqDropper;
class vqEditField;
class vqPicture;
class vqPictureButton;

class vqColorOpacityPicker : public vqControl {
  public:
    enum Mode : int { kModeRGB = 0, kModeHSV = 1 };
    enum DragTarget : int { kDragNone = 0, kDragHue = 1, kDragField = 2, kDragOpacity = 3 };
    enum Component : int {
        kNoComponent = 0,
        kRed = 1,
        kGreen = 2,
        kBlue = 3,
        kHue = 4,
        kSaturation = 5,
        kValue = 6,
        kOpacity = 7
    };
    // The parts' ids (the fields' are their window ids).
    enum PartId : int {
        kDropperId = 1,
        kFirstFieldId = 2,
        kSecondFieldId = 5,
        kThirdFieldId = 8,
        kOpacityFieldId = 11
    };
    // The bitmaps of the step arrows (14 × 9) and the cursor over the saturation/value field.
    static constexpr int kUpArrowPicture = 1170;
    static constexpr int kUpArrowPressedPicture = 1171;
    static constexpr int kDownArrowPicture = 1172;
    static constexpr int kDownArrowPressedPicture = 1173;
    static constexpr int kFieldCursor = 218;

    // The layout follows the rectangle's width w and its height less 23 (the row of fields).
    vqColorOpacityPicker(const vqRect& rect, vqWindow* parent, int id);
    ~vqColorOpacityPicker() override;

    // The parts: fields read, step arrows, the dropper.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // The value all 0 (hue 0, opaque, saturation 0, value 1), mode 0, no part active, no pending
    // step, no cached pictures, no drag.
    void initialize() override;

    // Takes the colour's hue (takeHue) and its saturation and value (takeSaturationValue), shows
    // the colour in the colour fields (0..255, in the current mode), makes the colour part
    // active and redraws.
    void setColor(vqColor color, bool takeHue, bool takeSaturationValue);
    // The current colour as a 16-bit HSV colour.
    vqColor getColor() const;
    // Transparency 1 - p (clamped); the A field shows trunc(p × 255), p as given. Makes the
    // opacity part active and redraws.
    void setOpacity(double p);
    double getOpacity() const { return 1.0 - transparency_; }
    // 0 R G B, 1 H S V (labels and fields follow; other values keep the labels).
    void setMode(int mode);
    int getMode() const { return mode_; }
    // Which parts are active; the look and the fields follow, the cached pictures are dropped.
    void setActiveParts(bool colorActive, bool opacityActive);
    // The same operations under the names the panels know them by.
    void setColorMode(int mode) { setMode(mode); }
    void setPartsEnabled(bool colorActive, bool opacityActive) {
        setActiveParts(colorActive, opacityActive);
    }

    // ---- State and geometry, for the owner and the tests ----
    bool isColorActive() const { return colorActive_; }
    bool isOpacityActive() const { return opacityActive_; }
    int getDragTarget() const { return dragTarget_; }
    double getHueFraction() const { return hue_; }
    double getSaturationFraction() const { return saturation_; }
    double getInverseValueFraction() const { return inverseValue_; }
    double getTransparency() const { return transparency_; }
    const vqRect& getHueRect() const { return hueRect_; }
    const vqRect& getFieldRect() const { return fieldRect_; }
    const vqRect& getOpacityRect() const { return opacityRect_; }
    const vqRect& getOpacityHitRect() const { return opacityHit_; }
    // The colour fields 0..2 and the opacity field 3; their captions; the step arrows 0..7 (up
    // and down of each field in turn).
    vqEditField* getField(int index) const { return fields_[index]; }
    vqCaption* getCaption(int index) const { return captions_[index]; }
    vqPictureButton* getArrow(int index) const { return arrows_[index]; }
    vqDropper* getDropper() const { return dropper_; }
    vqColorControl* getHiddenSwatch() const { return swatch_; }
    // The cached pictures (null until the next drawing builds them).
    vqPicture* getHuePicture() const { return huePicture_; }
    vqPicture* getSaturationValuePicture() const { return fieldPicture_; }
    vqPicture* getOpacityPicture() const { return opacityPicture_; }

    // The cached pictures at a size, as the drawing makes them (24 bits, owned by the caller).
    vqPicture* buildHueImage(int width, int height) const;
    vqPicture* buildSaturationValueImage(int width, int height) const;
    vqPicture* buildOpacityImage(int width, int height) const;

  private:
    void makeParts();
    // The value of the part a drag or a field edits: the colour, or for the opacity the opacity.
    vqChangeValue partValue(bool opacity) const;
    void deletePictures();
    // The colour part of an HSV colour made of the current fractions with these replaced.
    vqColor hsvOf(double hue, double saturation, double inverseValue) const;
    // Step 2 of a command: the typed values taken, or the fields of inactive parts emptied.
    void readFields();
    void stepArrow(int component, bool up, bool shift);
    // The step an arrow's click asks for; false when the id is no arrow's.
    bool stepOfArrow(int arrowId, bool shift);
    // Tab in a colour field moves among the three, Shift+Tab backwards.
    void tabAmongFields(int fromId, bool backwards);
    void dragTo(const vqPoint& point);
    void drawFrames(vqDevice& device);
    void drawHueMarker(vqDevice& device);
    void drawOpacityMarker(vqDevice& device);

    int mode_ = kModeRGB;
    double hue_ = 0.0;
    double transparency_ = 0.0;
    double saturation_ = 0.0;
    double inverseValue_ = 0.0;
    bool colorActive_ = false;
    bool opacityActive_ = false;
    int dragTarget_ = kDragNone;
    vqPicture* huePicture_ = nullptr;
    vqPicture* fieldPicture_ = nullptr;
    vqPicture* opacityPicture_ = nullptr;
    vqRect hueRect_;
    vqRect hueHit_;
    vqRect fieldRect_;
    vqRect fieldHit_;
    vqRect opacityRect_;
    vqRect opacityHit_;
    vqColorControl* swatch_ = nullptr;
    vqDropper* dropper_ = nullptr;
    vqCaption* captions_[4] = {};
    vqEditField* fields_[4] = {};
    vqPictureButton* arrows_[8] = {};
};
