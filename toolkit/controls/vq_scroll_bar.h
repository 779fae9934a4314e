#pragma once
// vqScrollbar: the toolkit's own scroll bar, drawn entirely here: an arrow box at each end, a
// track between them and a thumb. It holds an integer range, a value and a page size, and
// scrolls nothing itself: the parent hears the scroll notifications (the scroll event types as
// the command type, the bar's value as the command value) and moves its content.
//
//   15 line up or left (first arrow)      14 line down or right (second arrow)
//   17 page up or left (track before)     16 page down or right (track after)
//   18 thumb position (a drag, or Alt with a press outside the thumb)
//   19 Alt with a press on the thumb
//
// A press on an arrow or the track reports its step at once and, while the button stays down,
// steps the value itself and reports it again every 250 milliseconds on the idle path (timed
// with the system tick count, one tick shared by all bars). Dragging the thumb sets the value.
// The setters keep the value inside the range and never redraw: an owner changes range, page and
// value together and redraws once.

#include <cstdint>

#include "toolkit/controls/vq_control.h"

class vqDevice;

class vqScrollbar : public vqControl {
  public:
    // What a press hit.
    enum Part : int {
        kPartNone = 0,
        kPartTrackBefore = 1,
        kPartTrackAfter = 2,
        kPartThumb = 3,
        kPartFirstArrow = 4,
        kPartSecondArrow = 5,
    };
    // The thumb's geometry along the bar, in pixels from the start of the track.
    struct ThumbLayout {
        double scale = 0;  // pixels per unit
        int size = 16;
        int offset = 0;
    };
    static constexpr uint32_t kRepeatMilliseconds = 250;

    vqScrollbar(const vqRect& rect, vqWindow* parent, int id, bool vertical, int minimum,
                int maximum, int value);
    ~vqScrollbar() override;

    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void onIdle() override;
    void initialize() override;

    virtual void setMinimum(int minimum);
    virtual void setMaximum(int maximum);
    virtual void setValue(int value);
    virtual int getMinimum() { return minimum_; }
    virtual int getMaximum() { return maximum_; }
    virtual int getValue() { return value_; }
    virtual void setPageSize(int size) { pageSize_ = size; }
    virtual int getPageSize() { return pageSize_; }
    virtual void pageBy(int pages);
    virtual void lineBy(int lines);
    virtual void setRange(int minimum, int maximum);
    virtual void setRangeAndValue(int minimum, int maximum, int value);
    // Tells the parent the value as a thumb position (18).
    virtual void notifyValue();
    // A value above the maximum becomes the maximum; then one below the minimum the minimum.
    virtual void clampValue();

    bool isVertical() const { return vertical_; }
    bool isTooShort() const { return tooShort_; }
    int getPressedPart() const { return pressedPart_; }
    // The thumb geometry for the current size, range and value; sets the too-short flag (except
    // for an empty range, where nothing is computed).
    ThumbLayout computeThumbLayout();
    // The value a pointer coordinate along the bar stands for (not clamped).
    int valueFromPoint(int p);
    static int scrollTypeForPart(int part);

    static void drawTrack(vqDevice& device, bool vertical, bool pressed, const vqRect& r);
    static void drawArrowBox(vqDevice& device, bool upOrLeft, bool vertical, bool pressed,
                             const vqRect& r);
    static void drawThumb(vqDevice& device, bool vertical, bool pressed, const vqRect& r);

  private:
    // The client length along the bar.
    int length();
    // Stores a value computed in a wider type, kept within what an int holds, then clamps it.
    void setClamped(int64_t value);

    bool vertical_ = true;
    bool tooShort_ = false;
    int pressedPart_ = kPartNone;
    int grabOffset_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    int value_ = 0;
    int pageSize_ = 100;
};
