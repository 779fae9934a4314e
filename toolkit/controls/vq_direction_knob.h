#pragma once
// vqDirectionKnob: a round dial for one angle, or for two angles and the arc between them, with
// its name as a label on the left and optionally numeric fields that show and take the angles in
// whole degrees.
//
// Angles are degrees measured from straight up, clockwise on the screen (90 points right, 180
// down). Values keep whole turns (450 is a turn and a quarter); only their directions, reduced to
// [0, 360), are drawn and compared. A press near a value's pointer (25 degrees) grabs it; a press
// elsewhere moves the nearer value there, or, with two values, a press on the arc between them
// grabs both. A drag without Shift snaps a value within 10 degrees of a quarter turn onto it.
//
// What the parent hears: the angle (double; with two values the pair, Vector2), as a drag that
// begins at the press, continues at each step when the real-time sliders preference
// (vqShellServices::realtimeSliders) differs from the Shift state and ends at the release; a
// typed angle as a single change.
//
// Bad input stays harmless: values that are not finite are refused by the setters and by the
// fields (the value stays as it was), and a press on the dial's exact centre, which has no
// direction, counts as 90 degrees.

#include "toolkit/controls/vq_control.h"

class vqDevice;
class vqEditField;
class vqPicture;

struct vqDirectionKnobOptions {
    const char* label = "";
    // Degrees (not finite: 0).
    double value1 = 0;
    double value2 = 0;
    bool twoValues = false;
    // Fields that show and take the angles.
    bool showEditFields = false;
    // The other set of dial pictures.
    bool alternatePictures = false;
};

class vqDirectionKnob : public vqControl {
  public:
    enum DragMode : int { kDragNone = 0, kDragFirst = 1, kDragSecond = 2, kDragBoth = 3 };
    // The dial pictures (32 × 32) and their disabled forms, in the two picture sets.
    static constexpr int kDialPicture = 28130;
    static constexpr int kDisabledDialPicture = 28131;
    static constexpr int kAlternateDialPicture = 20602;
    static constexpr int kAlternateDisabledDialPicture = 20603;
    // The label column left of the dial.
    static constexpr int kLabelColumn = 85;
    // How near (degrees) a press must come to a value's pointer to grab it.
    static constexpr double kGrabReach = 25.0;

    // With fields, the first is made at (10, 20), 30 × 16, and with two values the second at
    // (45, 20); both are digits-only, carry the knob's id as their window id and are in the
    // knob's Tab list.
    vqDirectionKnob(const vqRect& rect, vqWindow* parent, int id,
                    const vqDirectionKnobOptions& options = {});
    ~vqDirectionKnob() override;

    // The fields' typed angles, and Tab among them.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Values, offset and mode 0; the fields are deleted.
    void initialize() override;
    void disable() override;
    // Also redraws and writes the values into the fields.
    void enable() override;
    bool takeTabFocus() override;
    bool takeBackTabFocus() override;

    // Unless disabled, the first field takes the keyboard focus.
    void focusEditField();
    double getValue1() const { return value1_; }
    double getValue2() const { return value2_; }
    // Store and redraw; the fields are left as they are. A value that is not finite is refused.
    void setValue1(double value);
    void setValue2(double value);
    // With fields, the fitting set (the second with two values only) is made anew when it no
    // longer fits. Redraws.
    void setTwoValues(bool twoValues);
    bool hasTwoValues() const { return twoValues_; }

    // Writes each value, truncated toward zero, into its field.
    void updateEditFields();
    // The direction (degrees in [0, 360)) from the dial's centre to a point of the client area.
    double pointerAngle(const vqPoint& point) const;
    // One drag step of value towards the pointer's direction less the grab offset, snapped to a
    // quarter turn when snap is set; answers the turn made before snapping.
    double dragStep(double& value, bool snap);

    int getDragMode() const { return dragMode_; }
    double getGrabOffset() const { return grabOffset_; }
    bool isDragging() const { return dragging_; }
    vqPoint getCentre() const { return vqPoint(centreX_, centreY_); }
    int getRadius() const { return radius_; }
    vqEditField* getFirstField() { return field1_; }
    vqEditField* getSecondField() { return field2_; }
    vqPicture* getDialPicture() { return dial_; }
    vqPicture* getDisabledDialPicture() { return disabledDial_; }

  private:
    // The dial's radius and centre from the client area.
    void layOutDial();
    void makeEditFields();
    void deleteEditFields();
    // The grab of a press at the angle: mode, offset and, for a press beside the pointers, the
    // value moved there.
    void grabAt(double angle);
    void drawArc(vqDevice& device);
    void drawPointer(vqDevice& device, double value, int red, int green, int blue);
    // What the parent is told: the angle, or both.
    vqChangeValue reportedValue() const;

    vqPicture* dial_ = nullptr;
    vqPicture* disabledDial_ = nullptr;
    bool showEditFields_ = false;
    vqEditField* field1_ = nullptr;
    vqEditField* field2_ = nullptr;
    double value1_ = 0;
    double value2_ = 0;
    bool twoValues_ = false;
    int centreX_ = 0;
    int centreY_ = 0;
    int radius_ = 0;
    bool dragging_ = false;
    vqPoint press_;
    vqPoint current_;
    int dragMode_ = kDragNone;
    double grabOffset_ = 0;
};

