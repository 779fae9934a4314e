#pragma once
// vqPictureSlider: a picture with a value pointer. The control shows its button picture, or an
// image chooser covering it, and along its top edge a small triangular thumb (tip down) that the
// user drags sideways to set a value between a minimum and a maximum.
//
// Geometry, in client coordinates: the track runs from x = 5 to the client width - 5 (its length
// is the client width - 11, so that the value maps to 5 + (value - minimum) × length / range),
// and the thumb's tip lies at y = 5.
//
// Notifications (type 22): -12345 at a press; during a drag, 0 for each change while the real-time
// sliders preference (vqShellServices::realtimeSliders) differs from the Shift state, else one 0
// at the release (only after the pointer moved). Commands from the chooser are passed on: -12345
// first for 1, 2 and -12345, then the chooser's value. A disabled slider ignores the mouse and
// draws no thumb.

#include "toolkit/controls/vq_picture_button.h"

class vqPictureChooser;

class vqPictureSlider : public vqPictureButton {
  public:
    static constexpr int kInset = 5;
    static constexpr int kThumbHalfWidth = 6;

    vqPictureSlider(const vqRect& rect, vqWindow* parent, int id, double minimum, double maximum,
                    double value, bool withChooser);
    ~vqPictureSlider() override;

    void setToolTip(const char* text, bool force) override;
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Minimum, maximum and value 0, not dragging.
    void initialize() override;
    void disable() override { vqControl::disable(); }
    void enable() override { vqControl::enable(); }

    virtual double getRange() { return maximum_ - minimum_; }
    virtual double getValue() { return value_; }
    // As given, not clamped; redraws.
    virtual void setValue(double value);
    // The range's ends; a value beyond the new end is brought to it. Redraw.
    virtual void setMinimum(double x);
    virtual void setMaximum(double x);
    virtual double getMinimum() { return minimum_; }
    virtual double getMaximum() { return maximum_; }
    virtual vqPictureChooser* getChooser() { return chooser_; }
    virtual void drawSlider(vqDevice& device);
    virtual int getThumbLeft() { return positionFromValue() - kThumbHalfWidth; }
    virtual int getThumbRight() { return positionFromValue() + kThumbHalfWidth; }
    // The thumb's pixel x for the value, kept on the track.
    virtual int positionFromValue();
    virtual int getTrackY() { return getTrackTop() + kInset; }
    virtual int getTrackRight();
    virtual int getTrackLeft();
    virtual int getTrackTop() { return 0; }
    virtual int getTrackLength();
    // The value at the thumb position, not clamped.
    virtual double valueFromPosition();

    bool isDragging() const { return dragging_ != 0; }
    int getThumbPosition() const { return thumbPosition_; }

  private:
    vqPictureChooser* chooser_ = nullptr;  // owned
    double minimum_ = 0;
    double maximum_ = 0;
    int thumbPosition_ = 0;
    double value_ = 0;
    int dragging_ = 0;
    int lastX_ = 0;
    int pressX_ = 0;
    bool moving_ = false;
    int grabOffset_ = 0;
};
