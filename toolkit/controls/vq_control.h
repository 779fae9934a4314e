#pragma once
// vqControl: the base of every control. On top of the tabbed window it adds a control id, the
// press-and-release click protocol with mouse capture, hover tracking with status text, enabling
// and disabling, hit testing, the entry points of focus arriving by Tab, and notifyParent, the one
// way a control reports to its parent: a vqControlChange handed to the parent's onControlChange,
// delivered at once.
//
// What the base reports: a click (vqClick, 1) at a release inside the control unless the control
// suppresses it, a double click (vqClick, 2), and the pointer entering or leaving a
// hover-tracking control (vqHover). Each control's header says what it reports besides.

#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_tabbed_window.h"

class vqControl : public vqTabbedWindow {
  public:
    // A visible child window (not top-level, not an MDI child, not resizable) with the id; the
    // native window is made by the concrete class (create()).
    vqControl(const vqRect& rect, vqWindow* parent, const char* name, int id);
    ~vqControl() override;

    bool isHoverHighlightEnabled() override { return hoverHighlight_; }
    void getTypeName(char* out) const override;
    int getId() const override { return id_; }
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void onMouseEnter(const vqPoint& point) override;
    void onMouseLeave(const vqPoint& point) override;
    // Every flag and the status text cleared, id 0.
    void initialize() override;

    // Whether the point (the event's coordinates: the host's for a windowless control, the
    // control's client area otherwise) lies on the control, edges included, and on no shown,
    // enabled native child of a windowed control.
    virtual bool hitTest(const vqPoint& point);
    virtual void redraw() { requestRedraw(); }
    virtual void disable();
    virtual void enable();
    // Focus arriving by Tab and by Shift+Tab: setFocus(0), true.
    virtual bool takeTabFocus();
    virtual bool takeBackTabFocus();

    void setId(int id) { id_ = id; }
    bool isDisabled() const { return disabled_; }
    // Copies at most 255 characters and turns hover tracking on.
    void setStatusText(const char* text);
    const char* getStatusText() const { return statusText_; }
    void setHoverTracking(bool on) { hoverTracking_ = on; }
    bool isHoverTracking() const { return hoverTracking_; }
    void setHoverState(bool on) { hoverState_ = on; }
    bool getHoverState() const { return hoverState_; }
    bool isMouseInside() const { return mouseInside_; }
    bool isPressed() const { return mouseInside_ && isMouseDown(); }
    bool isMouseDown() const { return mouseDown_; }
    void enableHoverHighlight() { hoverHighlight_ = true; }
    void disableHoverHighlight() { hoverHighlight_ = false; }

    // The id the control reports under: its control id, or for a control that reports under its
    // window id (an edit field), that one.
    int getReportedId() const { return reportsWindowId_ ? getWindowId() : id_; }
    // Whether a drag this control reported has begun and not ended.
    bool isDragReported() const { return dragReported_; }

    // Hands the change, stamped with getReportedId, to the parent's onControlChange; nothing while
    // the control is disabled, except the end of a drag the parent heard begin. The phases stay
    // in order: a drag step with no drag begun is reported as its beginning, the beginning of a
    // drag already begun as a step of it, and the end of no drag not at all.
    void notifyParent(vqControlChange change);

  protected:
    // The change kinds, as the controls report them.
    void notifyChange(vqChangeValue value, int part = 0);
    void notifyDragBegins(vqChangeValue value, int part = 0);
    void notifyDragContinues(vqChangeValue value, int part = 0);
    void notifyDragEnds(vqChangeValue value, int part = 0);
    // A composite control passes a part's change on as its own, naming the part.
    void forwardChange(const vqControlChange& change, int part);

    // Whether the pointer at the event's point counts as over the control.
    bool pointerOver(const vqEvent& event);

    bool mouseDown_ = false;
    char statusText_[256] = {};
    bool hoverTracking_ = false;
    bool hoverState_ = false;
    bool disabled_ = false;
    int id_ = 0;
    bool mouseInside_ = false;
    bool hoverHighlight_ = false;
    bool suppressClick_ = false;
    bool reportsWindowId_ = false;

  private:
    bool dragReported_ = false;
};
