#pragma once
// OrvikPane: the area a swatch bin's swatches and fields stand in. Their changes pass through it
// to the bin panel (its parent) unchanged, and it takes swatches of the bin's own kind dropped on
// its empty part: the panel hears such a drop under the pane's id as an int change, kDropFromBin
// when the swatch came from a cell of a bin, else kDropFromElsewhere (an editor, a dock); a click
// on the empty part is a vqClick. A pane of kind 0 takes no drop, and a pane never starts a drag
// of its own. It draws only its background.
//
// The Material Swatches and Object Style Swatches bins take drops this way (kinds 1 and 3); the
// light and lighting-style bins' panes are of kind 0.

#include "toolkit/controls/vq_drag_ctl.h"

class OrvikPane : public vqDragCtl {
  public:
    OrvikPane(const vqRect& rect, vqWindow* parent, int id, int dragKind);
    ~OrvikPane() override;

    bool draw(vqEvent& event) override;
    int getDragKind() override { return dragKind_; }
    bool canStartDrag() override { return false; }
    bool onMouseMove(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragLeave(vqDragCtl*, vqEvent&) override { return true; }
    bool onDragOver(vqDragCtl*, vqEvent&, bool*) override { return true; }
    bool onDrop(vqDragCtl* source, vqEvent& event) override;

    // What the pane tells its panel of a drop: 1 a swatch from a bin's cell, 2 from elsewhere.
    static constexpr int kDropFromBin = 1;
    static constexpr int kDropFromElsewhere = 2;

  private:
    int dragKind_;
};
