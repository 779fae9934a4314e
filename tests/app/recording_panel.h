#pragma once
// An application panel for the panel tests: a child window that creates itself, counts its
// update and refresh calls and the resizes its holder gives it, and knows when it was deleted.

#include <memory>

#include "app/panels/vq_panel_child.h"

namespace panelstest {

class RecordingPanel : public vqPanelChild {
  public:
    RecordingPanel(vqWindow* parent, const char* name, int contentWidth, int contentHeight)
        : vqPanelChild(vqRect(0, 0, 50, 50), parent, name) {
        setContentWidth(contentWidth, false);
        setContentHeight(contentHeight, false);
        create();
    }
    ~RecordingPanel() override { *deleted = true; }

    void updatePanel() override { ++updates; }
    void refreshPanel() override { ++refreshes; }
    bool onResize(vqEvent& event) override {
        ++resizes;
        return vqPanelChild::onResize(event);
    }

    int updates = 0;
    int refreshes = 0;
    int resizes = 0;
    // Set when the panel is deleted; the test keeps its own share.
    std::shared_ptr<bool> deleted = std::make_shared<bool>(false);
};

}  // namespace panelstest
