#pragma once
// vqPictureSlider: a picture with a value pointer. The control shows its button picture, or an
// image chooser covering it, and along its top edge a small triangular thumb (tip down) that the
// user drags sideways to set a value between a minimum and a maximum.
//
// Geometry, in client coordinates: the track runs from x = 5 to the client width - 5 (its length
// is the client width - 11, so that the value maps to 5 + (value - minimum) × length / range),
// and the thumb's tip lies at y = 5.
//
// What the parent hears: the value (double), as a drag that begins at the press, continues at
// each change while the real-time sliders preference (vqShellServices::realtimeSliders) differs
// from the Shift state, and ends at the release; and the chooser's changes, passed on with part
// kChooserPart (the image's path, std::string). A disabled slider ignores the mouse and draws no
// thumb.

#include "toolkit/controls/vq_picture_button.h"

class vqPictureChooser;

struct vqPictureSliderOptions {
    double minimum = 0;
    double maximum = 100;
    double value = 0;
    // An image chooser covers the picture.
    bool withChooser = false;
};

class vqPictureSlider : public vqPictureButton {
  public:
    static constexpr int kInset = 5;
    static constexpr int kThumbHalfWidth = 6;
    // The part the chooser's changes are passed on as.
    static constexpr int kChooserPart = 1;

    vqPictureSlider(const vqRect& rect, vqWindow* parent, int id,
                    const vqPictureSliderOptions& options = {});
    ~vqPictureSlider() override;

    void setToolTip(const char* text, bool force) override;
    // The chooser's changes, passed on.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Minimum, maximum and value 0, not dragging.
    void initialize() override;
    void disable() override { vqControl::disable(); }
    void enable() override { vqControl::enable(); }

    double getRange() const { return maximum_ - minimum_; }
    double getValue() const { return value_; }
    // As given, not clamped; redraws.
    void setValue(double value);
    // The range's ends; a value beyond the new end is brought to it. Redraw.
    void setMinimum(double x);
    void setMaximum(double x);
    double getMinimum() const { return minimum_; }
    double getMaximum() const { return maximum_; }
    vqPictureChooser* getChooser() const { return chooser_; }
    virtual void drawSlider(vqDevice& device);
    int getThumbLeft() { return positionFromValue() - kThumbHalfWidth; }
    int getThumbRight() { return positionFromValue() + kThumbHalfWidth; }
    // The thumb's pixel x for the value, kept on the track.
    virtual int positionFromValue();
    int getTrackY() { return getTrackTop() + kInset; }
    int getTrackRight();
    int getTrackLeft();
    int getTrackTop() { return 0; }
    int getTrackLength();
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
