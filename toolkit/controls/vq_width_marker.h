#pragma once
// vqWidthMarker: a thin strip with one triangular marker (tip down) that the user drags sideways.
// The marker's position is a value in content pixels: the owner's offset is added to the pointer
// x to give the position and subtracted again to draw it, so the strip can stand for a wider
// content that scrolls under it. A drag keeps the position between a lower and an upper bound
// (the upper one wins when they cross); setPosition takes any value as it is.
//
// What the parent hears: the position (double), as a drag that begins at the press (with the
// position before the marker jumps to the pointer), continues at each drag step whether or not
// the position changed, and ends at the release. A disabled marker ignores the mouse and draws only
// its background.

#include "toolkit/controls/vq_control.h"

class vqDevice;

struct vqWidthMarkerOptions {
    // What a drag keeps the position between.
    double lowerBound = 0;
    double upperBound = 0;
    double position = 0;
};

class vqWidthMarker : public vqControl {
  public:
    // The marker's half width at its base and the depth of its tip.
    static constexpr int kHalfWidth = 8;
    static constexpr int kTipY = 10;
    static constexpr int kBaseY = 1;

    // No name; offset 0, not dragging; the native window is made here.
    vqWidthMarker(const vqRect& rect, vqWindow* parent, int id,
                  const vqWidthMarkerOptions& options = {});
    ~vqWidthMarker() override;

    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Bounds and position 0, not dragging.
    void initialize() override;

    double getPosition() const { return position_; }
    // As given, not clamped; redraws. A value that is not a number changes nothing.
    void setPosition(double position);
    // The bound, and a position beyond it brought to it; redraws. Not a number: nothing.
    void setLowerBound(double x);
    void setUpperBound(double x);
    // Takes effect at the next redraw.
    void setOffset(int32_t offset) { offset_ = offset; }
    virtual void drawMarker(vqDevice& device, int height);
    int getMarkerLeft() { return getPixelPosition() - 6; }
    int getMarkerRight() { return getPixelPosition() + 6; }
    // The position truncated toward zero, minus the offset; positions far outside any strip
    // are kept within kPixelLimit of it.
    int getPixelPosition();
    int getClientHeight();

    double getLowerBound() const { return lowerBound_; }
    double getUpperBound() const { return upperBound_; }
    int32_t getOffset() const { return offset_; }
    bool isDragging() const { return dragging_; }

    static constexpr int kPixelLimit = 1000000;

  private:
    double lowerBound_ = 0;
    double upperBound_ = 0;
    int32_t offset_ = 0;
    double position_ = 0;
    int32_t pressX_ = 0;
    bool dragging_ = false;
};
