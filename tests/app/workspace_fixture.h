#pragma once
// A workspace on the headless layer: a top-level frame window of a chosen client size with the
// product's tab pictures, and a holder with a placeholder panel for every panel of the Panel
// menu, found by id as the frame manager finds them.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace workspacetest {

class WorkspaceTest : public tktest::ToolkitTest {
  protected:
    void TearDown() override {
        closeWindow();
        ToolkitTest::TearDown();
    }

    // A shown top-level frame window whose client area is width x height.
    vqFrameWindow* openWindow(int width, int height) {
        closeWindow();
        vqFrameWindowOptions options;
        options.topLevel = true;
        options.mdiChild = false;
        options.visible = true;
        window = std::make_unique<vqFrameWindow>(vqRect(0, 0, width, height), nullptr, "Workspace",
                                                 options, nullptr);
        for (const PanelType& entry : programPanels()) {
            const int id = int(entry.id);
            auto holder = std::make_unique<vqPanel>(vqRect(0, 0, 100, 100), window->getHolder(),
                                                    entry.title, id);
            holder->setContent(new vqPlaceholderPanel(window->getHolder(), entry.title,
                                                      entry.contentWidth, entry.contentHeight));
            holders[size_t(id)] = std::move(holder);
        }
        return window.get();
    }

    void closeWindow() {
        if (!window) return;
        window->getTree()->deleteRootNode();
        window->getTree()->deleteRetiredFrames();
        for (auto& holder : holders)
            holder.reset();
        window.reset();
    }

    vqFrameTreeNode::PanelLookup lookup() {
        return [this](int id) {
            return id >= 0 && id < int(holders.size()) ? holders[size_t(id)].get() : nullptr;
        };
    }
    vqPanel* holder(int id) { return holders[size_t(id)].get(); }
    vqFrameTree& tree() { return *window->getTree(); }

    // A frame window of the size showing the stored layout.
    void showLayout(vqFrameTree& layout, int width, int height) {
        openWindow(width, height);
        window->adoptTree(layout, lookup());
    }

    // The root as a single frame holding the panels of the ids, the first selected.
    vqFrame* singleFrame(std::initializer_list<int> ids) {
        vqFrame* frame = tree().root->frame.get();
        for (int id : ids)
            frame->addPanel(holder(id), frame->panelCount() == 0);
        return frame;
    }

    std::unique_ptr<vqFrameWindow> window;
    std::array<std::unique_ptr<vqPanel>, kProgramPanelSlots> holders;
};

inline std::string describe(const vqRect& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

// A mouse event at a frame-local point.
inline vqEvent mouseAt(int x, int y, bool control = false) {
    vqEvent event;
    event.point = vqPoint(x, y);
    event.controlDown = control;
    return event;
}

}  // namespace workspacetest
