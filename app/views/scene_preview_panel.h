#pragma once
// The 3D Preview panel as it stands until its split view holder comes: a tool shelf along the top
// and one scene view below it, looking through the main camera, following the shelf's tool state.
// The digits 1 to 9 look through the standard cameras; F frames everything shown, f the selection.

#include <memory>

#include "app/panels/vq_panel_child.h"
#include "app/views/tool_modes.h"

class OrvikCameraManager;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikSceneView;
class OrvikToolShelf;
class OrvikTrackManager;

class ScenePreviewPanel : public vqPanelChild {
  public:
    // The panel's window ids of its shelf and its scene view.
    static constexpr int kToolShelfId = 1;
    static constexpr int kSceneViewId = 8;

    // A hidden child of parent, created at once, with its shelf and view.
    ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                      OrvikTrackManager* tracks);
    ~ScenePreviewPanel() override;

    // The user views and the select-all of the shelf (not owned; null: none).
    void setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects);

    void updatePanel(int) override;
    void refreshPanel(int) override;
    // The shelf takes the top, the view the rest.
    void setRect(const vqRect& rect) override;
    // The view's keys it does not use: the tool shortcuts of the panel.
    bool onKeyDown(vqEvent& event) override;

    OrvikSceneView* getSceneView() const { return view_.get(); }
    OrvikToolShelf* getToolShelf() const { return shelf_.get(); }
    ToolShelfState& getToolState();

  private:
    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<OrvikSceneView> view_;
};
