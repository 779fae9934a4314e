#pragma once
// OrvikLayerHolder: the window every row of a layer list lives in. It hands the rows' commands
// to its list unchanged, and is itself a drop target of the rows' drag kind: a press on the empty
// area below the rows reports OrvikLayerList::kEmptyAreaClick, a row dropped there
// kEmptyAreaDrop, both under the holder's id. The holder itself is never dragged.

#include "toolkit/controls/vq_drag_ctl.h"

class OrvikLayerList;

class OrvikLayerHolder : public vqDragCtl {
  public:
    OrvikLayerHolder(const vqRect& rect, OrvikLayerList* list, int id);
    ~OrvikLayerHolder() override;

    void getTypeName(char* out) const override;
    int getDragKind() override;

    // The rows' commands go to the list as they came.
    bool onCommand(vqEvent& event) override;
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback) override;
    bool onDragLeave(vqDragCtl* source, vqEvent& event) override;
    bool onDrop(vqDragCtl* source, vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent&) override { return false; }
    bool onMouseMove(vqEvent&) override { return false; }

  private:
    OrvikLayerList* list_;
};
