#pragma once
// vqPlaceholderPanel: what the workspace shows for a panel whose own class is not in the program
// yet: a child window of the panel's title and content size that paints its title in the middle
// of a plain background, so that its tab can be selected, reordered, dragged out, closed and
// reopened like any other. It keeps no interface state; updates and refreshes only repaint it.

#include "app/panels/vq_panel_child.h"

class vqPlaceholderPanel : public vqPanelChild {
  public:
    // A hidden child of parent, created at once, of the content size.
    vqPlaceholderPanel(vqWindow* parent, const char* title, int contentWidth, int contentHeight);
    ~vqPlaceholderPanel() override;

    void updatePanel() override { invalidate(1, 1); }
    void refreshPanel() override { invalidate(1, 1); }
    bool draw(vqEvent& event) override;
};
