#pragma once
// vqScrollbar: the toolkit's own scroll bar, drawn entirely here: an arrow box at each end, a
// track between them and a thumb. It holds an integer range, a value and a page size, and
// scrolls nothing itself: the parent hears what to do (vqScrollStep, with the bar's value) and
// moves its content.
//
//   lineBack    line up or left (first arrow)      lineForward  line down or right (second arrow)
//   pageBack    page up or left (track before)     pageForward  page down or right (track after)
//   position    thumb position (a drag, or Alt with a press outside the thumb)
//   jump        Alt with a press on the thumb
//
// A press on an arrow or the track reports its step at once and, while the button stays down,
// steps the value itself and reports it again every 250 milliseconds on the idle path (timed
// with the system tick count, one tick shared by all bars); each is a single change. Dragging
// the thumb sets the value: a drag from the press to the release, its positions on the way.
// The setters keep the value inside the range and never redraw: an owner changes range, page and
// value together and redraws once.

#include <cstdint>

#include "toolkit/controls/vq_control.h"

class vqDevice;

struct vqScrollbarOptions {
    bool vertical = true;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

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

    vqScrollbar(const vqRect& rect, vqWindow* parent, int id,
                const vqScrollbarOptions& options = {});
    ~vqScrollbar() override;

    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void onIdle() override;
    void initialize() override;

    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setValue(int value);
    int getMinimum() const { return minimum_; }
    int getMaximum() const { return maximum_; }
    int getValue() const { return value_; }
    void setPageSize(int size) { pageSize_ = size; }
    int getPageSize() const { return pageSize_; }
    void pageBy(int pages);
    void lineBy(int lines);
    void setRange(int minimum, int maximum);
    void setRangeAndValue(int minimum, int maximum, int value);
    // Carries out a step the bar reported to its parent: a line or a page either way, or the
    // thumb's position. False for a jump, which moves nothing.
    bool applyStep(const vqScrollStep& step);
    // Tells the parent the value as a thumb position.
    void notifyValue();
    // A value above the maximum becomes the maximum; then one below the minimum the minimum.
    void clampValue();

    bool isVertical() const { return vertical_; }
    bool isTooShort() const { return tooShort_; }
    int getPressedPart() const { return pressedPart_; }
    // The thumb geometry for the current size, range and value; sets the too-short flag (except
    // for an empty range, where nothing is computed).
    ThumbLayout computeThumbLayout();
    // The value a pointer coordinate along the bar stands for (not clamped).
    int valueFromPoint(int p);
    static vqScrollAction scrollActionForPart(int part);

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
