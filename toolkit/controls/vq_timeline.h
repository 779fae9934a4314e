#pragma once
// vqTimeline: the time ruler above the track rows of the animation timeline. It shows a window
// (the visible range) onto a whole frame range: frames outside the range are tinted, the work
// area is shaded, ticks and labels give frame numbers or timecode, and three markers show the
// work-area start (green), the work-area end (red) and the current frame (yellow). Dragging along
// the ruler scrubs the current frame; the work-area markers drag the work area's ends; a drag past
// the visible part scrolls the visible range along. The owner zooms the visible range around a
// frame and converts between frames and pixels through the ruler, so that the rows below line up.
// All frames are whole frames.
//
// The ruler is the client rectangle with its left edge 5 pixels in, its top 3 down, its right 7
// in and its bottom 2 up (getRulerRect); pixel offsets are measured from its left edge.
//
// What the parent hears: a press drags the frame of the part it holds (int, with the drag part as
// the change's part: kDragCurrentFrame, kDragWorkStart, kDragWorkEnd), from the press to the
// release; a drag step that scrolled the view also reports the visible range (Vector2 of its
// start and end frames, part kVisibleRangePart) as a single change. The command of value 1
// reports the current frame. While a press is held the shell's timeline-scrubbing flag is set
// (vqShellServices).
//
// Bad values: a frame rate that is not a finite positive number is not taken; a visible range of
// no width converts as if it were one frame wide, and a ruler of no width puts every x at the
// visible start. Every computed frame and offset is kept within the range of its integer.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls/vq_control.h"

class vqDevice;

struct vqTimelineOptions {
    const char* label = "";
    int32_t currentFrame = 0;
    // The whole range, the work area and the visible range.
    int32_t startFrame = 0;
    int32_t endFrame = 150;
    int32_t workStart = 0;
    int32_t workEnd = 150;
    int32_t visibleStart = 0;
    int32_t visibleEnd = 150;
    // Frame numbers instead of timecode.
    bool showFrameNumbers = false;
    double frameRate = 30;
    // The current frame and the view are kept inside the range.
    bool constrain = false;
};

class vqTimeline : public vqControl {
  public:
    // What a press holds (getDragPart).
    static constexpr int kDragNothing = 0;
    static constexpr int kDragCurrentFrame = 1;
    static constexpr int kDragWorkStart = 2;
    static constexpr int kDragWorkEnd = 3;
    // The part of the visible range's changes.
    static constexpr int kVisibleRangePart = 4;
    // Room formatTimecode needs, the terminating zero included.
    static constexpr int kTimecodeTextSize = 48;
    // Offsets further off the ruler than this are drawn at this distance.
    static constexpr int kOffsetLimit = 1000000;

    // Stores the values (drag part, grab offset and content end cleared) and makes the window.
    vqTimeline(const vqRect& rect, vqWindow* parent, int id, const vqTimelineOptions& options = {});
    ~vqTimeline() override;

    // A command of value 1 redraws the ruler and reports the current frame.
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // 30 frames per second, frame 0 current, range, work area and visible range 0 to 150,
    // timecode labels, nothing dragged.
    void initialize() override;

    // The last frame with content: an unconstrained scrub reaches two seconds past it. No redraw.
    void setContentEnd(int32_t frame) { contentEnd_ = frame; }
    int32_t getCurrentFrame() const { return currentFrame_; }
    // Unconstrained as given. Constrained: kept inside the range, and when it then lies outside
    // the visible range the view jumps to start at it with the same width, pulled back to end at
    // the end frame when it would run more than 5 frames past it.
    void setCurrentFrame(int32_t frame);
    bool getShowFrameNumbers() const { return showFrameNumbers_; }
    void setShowFrameNumbers(bool on);
    double getFrameRate() const { return frameRate_; }
    // Not a finite positive number: nothing changes.
    void setFrameRate(double rate);
    int32_t getStartFrame() const { return startFrame_; }
    // Pulls the work area, the current frame and the visible start up to the new start (the
    // visible width kept, the visible end then no further than the end frame).
    void setStartFrame(int32_t frame);
    int32_t getEndFrame() const { return endFrame_; }
    // Pulls the work area, the current frame and the visible end down to the new end; a view
    // left narrower than 5 frames widens to 5 where the range allows.
    void setEndFrame(int32_t frame);
    int32_t getWorkStart() const { return workStart_; }
    // No earlier than the start frame.
    void setWorkStart(int32_t frame);
    int32_t getWorkEnd() const { return workEnd_; }
    // No later than the end frame.
    void setWorkEnd(int32_t frame);
    int32_t getVisibleStart() const { return visibleStart_; }
    void setVisibleStart(int32_t frame);
    int32_t getVisibleEnd() const { return visibleEnd_; }
    void setVisibleEnd(int32_t frame);
    int getDragPart() const { return dragPart_; }
    // Halves (doubles) the visible width around the frame, -1 meaning the current frame: a
    // visible frame keeps its place on the ruler, another one is centred. A view of 10 frames or
    // fewer is not zoomed in.
    void zoomIn(int32_t frame);
    void zoomOut(int32_t frame);
    // start -1 shows the whole range; then the current frame is pulled into the view.
    void setVisibleRange(int32_t start, int32_t end);
    // The drag part for the last pointer position, with the grab offset: the current-frame
    // marker, a work-area marker, or else the current frame jumps to the pointer's frame.
    int hitTestPress();

    void getRulerRect(vqRect& out);
    // The pixel offset of a frame from the ruler's left edge, truncated toward zero.
    int frameToOffset(int32_t frame);
    // The nearest frame under client x.
    int32_t frameAtX(int x);
    // The frame at an offset from the ruler's left edge (the track rows' positions).
    int32_t frameAtOffset(int offset) { return frameAtX(offset + kRulerLeftInset); }
    // The timecode of the frame at the frame rate into text (kTimecodeTextSize characters):
    // hours:minutes:seconds:frames with full set or an hour in it, else minutes:seconds:frames
    // when there are minutes, else seconds:frames.
    void formatTimecode(int32_t frame, char* text, bool full);

    // The label of a frame as the ruler draws it: the number, or the short timecode.
    std::string labelText(int32_t frame);
    // The frames between labels for q, the visible frames per label that fits.
    int64_t labelStep(int64_t framesPerLabel);
    // The frames the ruler draws a tick and a label at for labels labelWidth pixels wide: the
    // multiples of the label step after the visible start and before the visible end. None when
    // not even one label fits.
    std::vector<int32_t> tickFrames(int labelWidth);
    // The width of the visible end's label in the label font, measured on the device.
    int measureLabelWidth(vqDevice& device);

    bool isDragging() const { return dragging_; }
    bool isConstrained() const { return constrain_; }
    int32_t getContentEnd() const { return contentEnd_; }
    int getGrabOffset() const { return grabOffset_; }

  private:
    static constexpr int kRulerLeftInset = 5;

    // The frames visible: visible end - visible start, and 1 for a view of no width.
    int64_t visibleWidthForConversion() const;
    bool isFrameVisible(int64_t frame) const;
    // Moves both visible ends by delta.
    void shiftVisible(int64_t delta);
    // Constrained: the view kept inside the range; else its start no earlier than frame 0.
    void clampVisibleToRange();
    // The visible range a zoom chose, or, for one ending before frame 0, the range's start.
    void takeZoomedRange(int64_t start, int64_t end);
    // One drag step of the held part to the pointer's frame; whether the view scrolled.
    bool dragTo(int32_t frame);
    void drawRangeTint(vqDevice& device, const vqRect& ruler);
    void drawTicksAndLabels(vqDevice& device, const vqRect& ruler);
    void drawWorkArea(vqDevice& device, const vqRect& ruler);
    void drawWorkEndMarker(vqDevice& device, const vqRect& ruler);
    void drawWorkStartMarker(vqDevice& device, const vqRect& ruler);
    void drawCurrentFrameMarker(vqDevice& device, const vqRect& ruler);
    void endScrubbing();
    // The frame of the part a drag holds.
    int32_t partFrame(int part) const;

    bool showFrameNumbers_ = false;
    bool constrain_ = false;
    int32_t contentEnd_ = 0;
    double frameRate_ = 30.0;
    int32_t currentFrame_ = 0;
    int32_t startFrame_ = 0;
    int32_t endFrame_ = 0;
    int32_t workStart_ = 0;
    int32_t workEnd_ = 0;
    int32_t visibleStart_ = 0;
    int32_t visibleEnd_ = 0;
    bool dragging_ = false;
    vqPoint pressPoint_;
    vqPoint lastPoint_;
    int dragPart_ = kDragNothing;
    int grabOffset_ = 0;
    // Whether this ruler set the shell's scrubbing flag and has not cleared it yet.
    bool scrubbing_ = false;
};
