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
// A control never counts as a target of its own drag. While the drag runs, a dotted rectangle of
// the control's size follows the pointer in the control's windowed host, unless the window under
// the pointer accepts the drag and clears the feedback flag in its onDragOver.
//
// The program's current drag kind: set at every press to the pressed control's getDragKind (or
// by publishDragKind, for a drag begun from another handler) and cleared at every release. While
// it is not 0 a drag starts whatever canStartDrag says.
//
// Row sweeps: while pressed, a control whose track-while-idle flag is set tells its parent the
// number of its own heights the pointer is below it (negative: above, vqRowSweep) each time that
// number changes to one other than 0, so that dragging down a column of buttons reports 1, 2,
// 3 ...
//
// A double click tells the parent vqClick (2) and ends without a click; clicks resume with the
// next press.

#include <memory>

#include "toolkit/controls/vq_control.h"

class vqDragCtl : public vqControl {
  public:
    vqDragCtl(const vqRect& rect, vqWindow* parent, const char* name, int id, int dragData);
    ~vqDragCtl() override;

    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;

    // Whether a drag of this control may start now; true.
    virtual bool canStartDrag() { return true; }
    // The kind of what the control drags, published at its press; 0.
    virtual int getDragKind() { return 0; }
    // The drag feedback, drawn by inversion: a second call removes it.
    virtual void drawDragFeedback();
    // When set, the control sends its click notification at the press instead of the release.
    void setNotifyOnPress(bool on) { notifyOnPress_ = on; }
    bool getNotifyOnPress() const { return notifyOnPress_; }
    int getDragData() const { return dragData_; }
    void setDragData(int data) { dragData_ = data; }

    // Makes this control's getDragKind the program's current drag kind.
    void publishDragKind();
    // The program's current drag kind: 0 outside a press.
    static int currentDragKind();

    // The pointer is 5 pixels or more from the press point in x or y.
    static constexpr int kDropDistance = 5;

    // The window the running drag is over and has accepted it (null when none), for tests.
    vqWindow* getDropTarget() const { return target_; }
    bool isDragStarted() const { return dragging_; }
    bool isFeedbackShown() const { return feedbackShown_; }
    // The pointer at the last drag step, in the control's event coordinates.
    const vqPoint& getLastDragPoint() const { return lastDragPoint_; }
    bool wasAltAtPress() const { return altAtPress_; }
    // (-1, -1) before the first press.
    const vqPoint& getPressPoint() const { return pressPoint_; }

  protected:
    // Ends the press as the plain release does, without a click notification.
    void endPressQuietly();
    // The click of the controls built on this one (vqClick, 1).
    void notifyClick();

  private:
    // The toolkit window under the screen point, other than this control; null when none.
    vqWindow* windowAtScreen(const vqPoint& screen);
    // The event's point moved into w's client coordinates.
    vqEvent eventFor(vqWindow* w, const vqEvent& event, const vqPoint& screen);
    void trackDrag(vqEvent& event);
    void leaveTarget(vqEvent& event, const vqPoint& screen);
    vqPoint toScreen(const vqPoint& client);
    // Removes the feedback when it is shown.
    void eraseFeedback();
    // The row sweep of a move while pressed.
    void reportRow(const vqEvent& event);

    int dragData_ = 0;
    bool notifyOnPress_ = false;
    bool pressed_ = false;    // a press of this control is in progress
    bool dragging_ = false;   // the press became a drag
    bool altAtPress_ = false;
    bool movedSincePress_ = false;
    bool feedbackShown_ = false;
    int lastRow_ = 0;
    vqPoint pressPoint_{-1, -1};
    vqPoint lastDragPoint_;
    vqWindow* over_ = nullptr;    // the window under the pointer at the last drag step
    vqWindow* target_ = nullptr;  // over_, when it accepted the drag
    std::shared_ptr<const bool> targetAlive_;
};
