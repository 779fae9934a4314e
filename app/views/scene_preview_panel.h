#pragma once
// The 3D Preview panel as it stands until its panel state and camera menu bars come: a tool shelf
// along the top and, below it, a split view holder with four scene views (the main camera, top,
// front and right) following the shelf's tool state. It opens with the main camera's view alone;
// the shelf's "Multi-View" menu shows one, two or four. The digits 1 to 9 look through the
// standard cameras in the active view (the one last clicked in); the views take their own keys.

#include <memory>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/views/swatch_drops.h"
#include "app/views/tool_modes.h"

class OrvikCameraManager;
class OrvikMultiSceneView;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikSceneView;
class OrvikToolShelf;
class OrvikTrackManager;

class ScenePreviewPanel : public vqPanelChild {
  public:
    // The panel's window ids of its shelf, its view holder and its first scene view (the others
    // follow it).
    static constexpr int kToolShelfId = 1;
    static constexpr int kViewHolderId = 7;
    static constexpr int kSceneViewId = 8;
    static constexpr int kViewCount = 4;

    // A hidden child of parent, created at once, with its shelf and view.
    ScenePreviewPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes,
                      OrvikTrackManager* tracks);
    ~ScenePreviewPanel() override;

    // The user views and the select-all of the shelf (not owned; null: none).
    void setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects);
    // Where swatches dropped on the views go.
    void setSwatchDropManagers(const SwatchDropManagers& managers);

    void updatePanel(int) override;
    void refreshPanel(int) override;
    // The shelf takes the top, the views the rest.
    void setRect(const vqRect& rect) override;
    // The digits, and the views' keys while none of them has the focus (for the active view).
    bool onKeyDown(vqEvent& event) override;

    // The view through the main camera (the first pane).
    OrvikSceneView* getSceneView() const { return views_.front().get(); }
    OrvikSceneView* getView(int index) const;
    OrvikMultiSceneView* getViewHolder() const { return holder_.get(); }
    OrvikToolShelf* getToolShelf() const { return shelf_.get(); }
    ToolShelfState& getToolState();

  private:
    OrvikSceneView& activeView() const;

    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<OrvikMultiSceneView> holder_;
    std::vector<std::unique_ptr<OrvikSceneView>> views_;
};
