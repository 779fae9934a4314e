#pragma once
// The 3D Preview panel as it stands until its split view holder and tool shelf come: one scene
// view filling the panel, looking through the main camera, following the panel's tool state.

#include <memory>

#include "app/panels/vq_panel_child.h"
#include "app/views/tool_modes.h"

class OrvikSceneManager;
class OrvikSceneView;
class OrvikTrackManager;

class ScenePreviewPanel : public vqPanelChild {
  public:
    // The panel's window id of its scene view.
    static constexpr int kSceneViewId = 8;

    // A hidden child of parent, created at once, with its view.
    ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                      OrvikTrackManager* tracks);
    ~ScenePreviewPanel() override;

    void updatePanel(int) override;
    void refreshPanel(int) override;
    // The view follows the panel's size.
    void setRect(const vqRect& rect) override;
    // The view's keys it does not use: the tool shortcuts of the panel.
    bool onKeyDown(vqEvent& event) override;

    OrvikSceneView* getSceneView() const { return view_.get(); }
    ToolShelfState& getToolState() { return tools_; }

  private:
    ToolShelfState tools_;
    std::unique_ptr<OrvikSceneView> view_;
};
