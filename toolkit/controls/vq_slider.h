#pragma once
// vqSlider: the toolkit's numeric slider, in its single-handle form: a horizontal track with one
// triangular handle under it and the control's name as a label at its left (in the interface
// font, style 0). Dragging the handle
// (or pressing beside it, which jumps it under the pointer) sets the value between the minimum
// and the maximum, optionally snapping to a snap value.
//
// Notifications (notifyParent, type 22): -12345 when a change begins (the press); 0 for each
// change while dragging when vqRealtimeSliders differs from the Shift state, else one 0 at the
// release. A disabled slider ignores the mouse and draws no handle.
//
// A low slider (client height 7 or less) has no room for a label: its track runs from 6 pixels
// inside each end.

#include "toolkit/controls/vq_control.h"

// Whether sliders report every change while they are dragged (the preference); with Shift held
// the choice is the other way round.
extern bool vqRealtimeSliders;

class vqSlider : public vqControl {
  public:
    // `name` is the label (may be empty); further options are taken as 0.
    vqSlider(const char* name, const vqRect& rect, vqWindow* parent, int id, double minimum,
             double maximum, double value);
    ~vqSlider() override;

    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;

    virtual double getRange() { return maximum_ - minimum_; }
    virtual double getValue() { return value_; }
    // The value as given (not clamped); redraws.
    virtual void setValueRaw(double value);
    // The range's ends; the value is brought inside.
    virtual void setMinimum(double x);
    virtual void setMaximum(double x);
    virtual double getMinimum() { return minimum_; }
    virtual double getMaximum() { return maximum_; }
    virtual void setSnapValue(int value);
    // Scale marks under the track; off draws none (the thin slider of a menu slider).
    virtual void setShowScale(bool on);
    bool getShowScale() const { return showScale_; }

    // ---- Geometry, in client coordinates ----
    virtual int getTrackLeft();
    virtual int getTrackRight();
    virtual int getTrackY();
    virtual int getTrackLength() { return getTrackRight() - getTrackLeft(); }
    virtual int getHandleLeft() { return positionFromValue() - 5; }
    virtual int getHandleRight() { return positionFromValue() + 6; }
    virtual int getHandleTop() { return getTrackY() + 5; }
    // The handle's pixel x for the value, kept on the track.
    virtual int positionFromValue();
    // The value at a pixel x of the track (snapped when a snap value is set), not clamped.
    virtual double valueAt(int x);

  private:
    bool low();
    int labelWidth();
    void drawHandle(vqDevice& device);
    void drawScale(vqDevice& device);

    double minimum_ = 0;
    double maximum_ = 0;
    double value_ = 0;
    int labelWidth_ = -1;
    int pressX_ = 0;
    int grabOffset_ = 0;
    bool moving_ = false;
    bool dragging_ = false;
    bool snap_ = false;
    int snapValue_ = 0;
    bool showScale_ = true;
};
