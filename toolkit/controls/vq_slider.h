#pragma once
// vqSlider: the toolkit's numeric slider: a horizontal track with one or two triangular handles
// under it, the control's name as a label, and optionally one or two numeric edit fields at the
// top right that show the handle values and take typed ones.
//
// A single slider sets one value. A double slider sets a pair: its handles may be kept from
// crossing (the value stays at most the second value), held at most a span apart (the other
// handle follows at exactly the span), and dragged together by a small grip between them.
// Values map to pixels linearly, or through a knee scale that gives the values from the minimum
// up to the knee the left half of the track and the rest the right half along a power curve.
//
// What the parent hears: the value, a double (a double slider's pair of values, Vector2). A drag
// begins at the press and ends at the release; while it runs, each change is reported when the
// real-time sliders preference (vqShellServices::realtimeSliders) differs from the Shift state.
// An arrow key and a typed value are single changes; Tab in a field is passed on (vqTabOut).
// A disabled slider ignores the mouse and draws no handles; typed values are still taken.
//
// A low slider (client height 7 or less) has no room for a label: its track runs from 6 pixels
// inside each end.
//
// Bad input stays harmless: an empty range, a zero-length track or a knee at the minimum map
// every value to the track's left end (the knee scale then falls back to the linear mapping), a
// range given backwards clamps into the interval between its ends, and a field text that is not
// a number leaves the value as it was.

#include <string>

#include "toolkit/controls/vq_control.h"

class vqEditField;
class vqDevice;

// The upper half of a knee scale: value = outMin + outRange × ((t - inOffset) / inScale)^p for a
// track fraction t. Made from the range and knee when the knee scale is switched on and kept
// until it is made again.
struct vqKneeCurve {
    double inOffset = 0.0;
    double inScale = 1.0;
    double outMin = 0.0;
    double outRange = 0.0;
    double p = 1.0;
};

struct vqSliderOptions {
    const char* label = "";  // the control's name (may be empty)
    double minimum = 0;
    double maximum = 100;
    double value = 0;
    int decimals = 0;         // digits after the point of the values shown
    int labelStyle = 0;       // 0: the label left of the track; 1: along the top
    bool withFields = false;  // number fields at the top right that show and take the values
    bool kneeScale = false;
    double knee = 0;            // the value at the middle of a knee scale; 0: a tenth of the range
    bool doubleSlider = false;  // two handles
    bool handlesMayCross = false;
    double secondValue = 0;
    bool spanGrip = false;  // a grip between the handles drags both
};

class vqSlider : public vqControl {
  public:
    // What a drag moves.
    enum DragMode : int { kDragNone = 0, kDragFirst = 1, kDragSecond = 2, kDragBoth = 3 };
    // The span value meaning "no maximum span" (and every value below it).
    static constexpr double kNoSpan = -10000.0;

    vqSlider(const vqRect& rect, vqWindow* parent, int id, const vqSliderOptions& options = {});
    ~vqSlider() override;

    void setRect(const vqRect& rect) override;
    void setFocus(int) override;
    // The fields' typed values, and Tab in them.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    void initialize() override;
    void disable() override;
    void enable() override;
    bool takeTabFocus() override;
    bool takeBackTabFocus() override;

    double getRange() const { return maximum_ - minimum_; }
    void setHandlesBelowTrack(bool on);
    bool getHandlesBelowTrack() const { return handlesBelow_; }
    void setDoubleSlider(bool on);
    bool isDoubleSlider() const { return double_; }
    void setMaximumSpan(double span);
    double getMaximumSpan() const { return maxSpan_; }
    void setHandlesMayCross(bool on) { mayCross_ = on; }
    bool getHandlesMayCross() const { return mayCross_; }
    void setShowSpanGrip(bool on);
    bool getShowSpanGrip() const { return spanGrip_; }
    double getValue() const { return value_; }
    // The value as given (not clamped); redraws, the fields untouched.
    void setValueRaw(double value);
    // The value as given, on the track and in the fields; the parent is not told.
    void showValue(double value) {
        setValueRaw(value);
        updateEditFields();
    }
    double getSecondValue() const { return second_; }
    // Raised to the value when the handles of a double slider may not cross.
    void setSecondValue(double value);
    void setClampToHardLimits(bool on);
    // Off lets the fields take any number (±400000000).
    void setClampMinimum(bool on);
    void setClampMaximum(bool on);
    void setHardLimits(double low, double high);
    void setHardMinimum(double x);
    void setHardMaximum(double x);
    void setKneeScale(bool on, double knee);
    void setSnapValue(int value);
    // The range's ends; the value is brought inside (the second value is not).
    void setMinimum(double x);
    void setMaximum(double x);
    void setNumberFormat(int decimals);
    void setRange(double minimum, double maximum, int decimals);
    double getMinimum() const { return minimum_; }
    double getMaximum() const { return maximum_; }
    // Both values into minimum..maximum of the hard limits whose clamp flag is set.
    virtual void clampToHardLimits();
    // Scale marks under the track; off draws none (the thin slider of a menu slider).
    void setShowScale(bool on);
    bool getShowScale() const { return showScale_; }

    // ---- Drawing parts ----
    virtual void drawTrack(vqDevice& device);
    virtual void drawSlider(vqDevice& device, bool first);
    virtual void drawHandleMarker(vqDevice& device);

    // ---- Geometry, in client coordinates ----
    int getTrackLeft();
    int getTrackRight();
    int getTrackY();
    int getTrackLength() { return getTrackRight() - getTrackLeft(); }
    int getHandleLeft(bool first = true);
    int getHandleRight(bool first = true);
    int getHandleTop();
    // The pixel x of the first or second handle's value, kept on the track.
    virtual int positionFromValue(bool first = true);
    // Sets the first or second value from the stored pixel position of that handle (snapped
    // when a snap value is set, not clamped).
    virtual void valueFromPosition(bool first);
    // The value at a pixel x of the track, as valueFromPosition makes it, without storing it.
    double valueAt(int x);

    int getDecimals() const { return decimals_; }
    int getLabelStyle() const { return labelStyle_; }
    int getDragMode() const { return dragMode_; }
    bool isKneeScale() const { return knee_; }
    double getKneeValue() const { return kneeValue_; }
    const vqKneeCurve* getKneeCurve() const { return curve_; }
    vqEditField* getFirstField() { return field1_; }
    vqEditField* getSecondField() { return field2_; }
    // Writes the values into their fields (decimals 0: each rounded half away from zero and
    // stored back as rounded).
    void updateEditFields();
    // The text a field shows for a value when the slider is drawn: with decimals, trailing zeros
    // and a trailing point removed; else the whole part.
    std::string drawnFieldText(double value) const;
    // The text of a value in a style-1 label: the decimals' precision, else the whole part.
    std::string labelValueText(double value) const;

  private:
    bool low();
    int labelWidth();
    void drawScale(vqDevice& device);
    void drawLabel(vqDevice& device, const vqRect& client);
    // The span rule of a double slider: the follower is pulled to at most the span from the
    // other value.
    void applySpan(bool secondFollows);
    // One drag step to the pointer x; true when a value changed.
    bool dragTo(int x);
    void clampIntoRange(double& v) const;
    void makeKneeCurve();
    bool kneeUsable() const;
    vqEditField* makeField(int x);
    void deleteFields();
    // Redraws, writes the fields and tells the parent of a change as the drag rule says.
    void reportDragChange();
    // What the parent is told: the value, or a double slider's pair.
    vqChangeValue reportedValue() const;

    vqEditField* field1_ = nullptr;
    vqEditField* field2_ = nullptr;
    double minimum_ = 0;
    double maximum_ = 0;
    bool clampMin_ = true;
    bool clampMax_ = true;
    double hardMin_ = 0;
    double hardMax_ = 0;
    int labelStyle_ = 0;
    int labelWidth_ = -1;
    double value_ = 0;
    double second_ = 0;
    int pos1_ = 0;
    int pos2_ = 0;
    int lastX_ = 0;
    int pressX_ = 0;
    bool moving_ = false;
    int grabOffset_ = 0;
    int grabOffset2_ = 0;
    int decimals_ = 0;
    bool knee_ = false;
    vqKneeCurve* curve_ = nullptr;
    double kneeValue_ = 0;
    bool snap_ = false;
    int snapValue_ = 0;
    bool handlesBelow_ = true;
    bool double_ = false;
    bool mayCross_ = false;
    double maxSpan_ = kNoSpan;
    bool spanGrip_ = false;
    int dragMode_ = kDragNone;
    // The handle the arrow keys move: the last one pressed.
    bool keyMovesFirst_ = true;
    bool showScale_ = true;
};
