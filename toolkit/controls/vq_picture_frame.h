#pragma once
// vqPictureFrame: one picture on a black ground inside a frame, selectable by a click. A selected
// frame shows a border 2 pixels thicker, in red. The frame keeps its own copy of the picture.
//
// What the parent hears: a click (the release) on a selectable frame selects it and reports the
// selection (bool, true); a double click first reports vqClick (2); setSelected reports the
// selection when asked. The frame never deselects itself: its owner decides what a selection
// means and clears the others with setSelected(false, ...).

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

class vqPicture;

class vqPictureFrame : public vqControl {
  public:
    // Black frame of 1 pixel, not selected, selectable; creates the window at once and starts
    // with a blank picture of the client size.
    vqPictureFrame(const vqRect& rect, vqWindow* parent, int id);
    ~vqPictureFrame() override;

    void getTypeName(char* out) const override;
    // Commands are not the frame's business.
    bool onCommand(vqEvent&) override { return true; }
    bool draw(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    // Presses and moves change nothing: only the release counts.
    bool onMouseDown(vqEvent&) override { return true; }
    bool onMouseMove(vqEvent&) override { return true; }
    bool onMouseUp(vqEvent& event) override;
    // The defaults of a new frame; the picture pointer is forgotten, not deleted.
    void initialize() override;

    // A copy of the picture (same size); null gives a blank 24-bit picture of the client size.
    void setPicture(const vqPicture* picture);
    // Only while selectable: stores the flag, redraws and, with notify, sends 0.
    void setSelected(bool selected, bool notify);
    // What a click does: 1, selected, 2 (nothing while not selectable).
    void select();

    bool isSelected() const { return selected_; }
    bool isSelectable() const { return selectable_; }
    const vqPicture* getPicture() const { return picture_; }
    const vqColor& getFrameColor() const { return frameColor_; }
    int getFrameThickness() const { return frameThickness_; }
    // The border's width as drawn now.
    int borderWidth() const { return frameThickness_ + (selected_ ? 2 : 0); }

  protected:
    vqColor frameColor_{0, 0, 0, vqColor::kRGB};
    int frameThickness_ = 1;
    bool selected_ = false;
    bool selectable_ = true;
    vqPicture* picture_ = nullptr;  // owned
};
