#pragma once
// vqControl: the base of every control. On top of the tabbed window it adds a control id, the
// press-and-release click protocol with mouse capture, hover tracking with status text, enabling
// and disabling, hit testing, the entry points of focus arriving by Tab, and notifyParent, the one
// way a control reports to its parent: a command event at the parent, delivered at once.
//
// Notification values (always with type 22, kControlNotification): 0 clicked, 1 double-clicked,
// 12345 the pointer entered or left a hover-tracking control, -12345 a change is about to be
// reported.

#include "toolkit/window/vq_tabbed_window.h"

inline constexpr int kControlNotification = 22;
inline constexpr int kNotifyClicked = 0;
inline constexpr int kNotifyDoubleClicked = 1;
inline constexpr int kNotifyHover = 12345;
inline constexpr int kNotifyBeforeChange = -12345;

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
    virtual void setId(int id) { id_ = id; }
    virtual void disable();
    virtual void enable();
    virtual bool isDisabled() { return disabled_; }
    // Focus arriving by Tab and by Shift+Tab: setFocus(0), true.
    virtual bool takeTabFocus();
    virtual bool takeBackTabFocus();
    // Copies at most 255 characters and turns hover tracking on.
    virtual void setStatusText(const char* text);
    virtual const char* getStatusText() { return statusText_; }
    virtual void setHoverTracking(bool on) { hoverTracking_ = on; }
    virtual bool isHoverTracking() { return hoverTracking_; }
    virtual void setHoverState(bool on) { hoverState_ = on; }
    virtual bool getHoverState() { return hoverState_; }
    virtual void setNotifyBeforeChange(bool on) { notifyBeforeChange_ = on; }
    virtual bool getNotifyBeforeChange() { return notifyBeforeChange_; }
    virtual bool isMouseInside() { return mouseInside_; }
    virtual bool isPressed() { return mouseInside_ && isMouseDown(); }
    virtual bool isMouseDown() { return mouseDown_; }
    virtual void enableHoverHighlight() { hoverHighlight_ = true; }
    virtual void disableHoverHighlight() { hoverHighlight_ = false; }
    // Unless disabled: the parent's sendCommand(id, value, type), which runs its onCommand now.
    virtual void notifyParent(int value, int type);

  protected:
    // Whether the pointer at the event's point counts as over the control.
    bool pointerOver(const vqEvent& event);

    bool mouseDown_ = false;
    char statusText_[256] = {};
    bool hoverTracking_ = false;
    bool hoverState_ = false;
    bool notifyBeforeChange_ = false;
    bool disabled_ = false;
    int id_ = 0;
    bool mouseInside_ = false;
    bool hoverHighlight_ = false;
    bool suppressClick_ = false;
};
