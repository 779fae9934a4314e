#pragma once
// vqFrameHolderWindow: the window of the frame window that holds the workspace's frames and,
// hidden, the panels that are in no frame. Its client coordinates are those in which frames are
// placed and the frame tree keeps its rectangles. It paints the 4-pixel margin round the frames
// area dark grey, and yellow on the side where a tab dragged to the outer edge would dock.

#include "app/panels/vq_panel.h"

class vqFrameHolderWindow : public vqPanel {
  public:
    static constexpr const char* kName = "Frame Holder";

    vqFrameHolderWindow(const vqRect& rect, vqWindow* parent);
    ~vqFrameHolderWindow() override;

    bool draw(vqEvent& event) override;
    // The frame window's outer edge under a dragged tab: 2 left, 3 right, 4 top, 5 bottom.
    int outerEdge() const;
};
