#pragma once
// vqDragCtl: the base of controls that can be dragged onto other windows. A press records where
// it happened; while the button stays down, a move away from that point starts a drag when the
// control has drag data (non-zero) and agrees to start (canStartDrag). The drag asks each window
// the pointer enters whether it takes this source (canAcceptDrop), tells an accepting window of
// the moves over it (onDragOver) and of the pointer leaving it (onDragLeave). A release 5 or more
// pixels away from the press over an accepting window is a drop: the press ends without a click
// notification and the window's onDrop runs. Any other release is the plain vqControl release.
//
// Targets read the source's drag data (getDragData) to recognise sources of their own kind.
// A control never counts as a target of its own drag.

#include <memory>

#include "toolkit/controls/vq_control.h"

class vqDragCtl : public vqControl {
  public:
    vqDragCtl(const vqRect& rect, vqWindow* parent, const char* name, int id, int dragData);
    ~vqDragCtl() override;

    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;

    // Whether a drag of this control may start now; true.
    virtual bool canStartDrag() { return true; }
    // When set, the control sends its click notification at the press instead of the release.
    virtual void setNotifyOnPress(bool on) { notifyOnPress_ = on; }
    virtual bool getNotifyOnPress() { return notifyOnPress_; }
    virtual int getDragData() { return dragData_; }
    virtual void setDragData(int data) { dragData_ = data; }

    // The pointer is 5 pixels or more from the press point in x or y.
    static constexpr int kDropDistance = 5;

    // The window the running drag is over and has accepted it (null when none), for tests.
    vqWindow* getDropTarget() const { return target_; }

  protected:
    // Ends the press as the plain release does, without a click notification.
    void endPressQuietly();
    // The click notification of the controls built on this one: -12345 first when
    // notify-before-change is set, then 0.
    void notifyClick();

  private:
    // The toolkit window under the screen point, other than this control; null when none.
    vqWindow* windowAtScreen(const vqPoint& screen);
    // The event's point moved into w's client coordinates.
    vqEvent eventFor(vqWindow* w, const vqEvent& event, const vqPoint& screen);
    void trackDrag(vqEvent& event);
    void leaveTarget(vqEvent& event, const vqPoint& screen);
    vqPoint toScreen(const vqPoint& client);

    int dragData_ = 0;
    bool notifyOnPress_ = false;
    bool pressed_ = false;    // a press of this control is in progress
    bool dragging_ = false;   // the press became a drag
    vqPoint pressPoint_;
    vqWindow* over_ = nullptr;    // the window under the pointer at the last drag step
    vqWindow* target_ = nullptr;  // over_, when it accepted the drag
    std::shared_ptr<const bool> targetAlive_;
};
