#pragma once
// The Object Drawing panel as it stands until the panels come: a tool shelf along the top and
// one vector drawing view below it, showing the outline of the selected extruded object. The
// shelf has buttons for the Arrow, Track and Zoom; the drawing tools are chosen by key:
//   a  Arrow, points        v  Arrow, paths        o  Arrow, whole outlines
//   p  Pen    n  Pencil     c  Corner     s  Shape     x  Split
//   h  Track  z  Zoom (Alt: out)
// (the view itself takes F, + and - and its edit keys).

#include <memory>

#include "app/panels/vq_panel_child.h"

class OrvikSceneManager;
class OrvikSceneViewVector;
class OrvikToolShelf;
class ToolShelfState;

class ObjectDrawingPanel : public vqPanelChild {
  public:
    static constexpr int kToolShelfId = 1;

    // A hidden child of parent, created at once, with its shelf and view; the tool is the Arrow
    // with PointSelect.
    ObjectDrawingPanel(vqWindow* parent, const char* title, OrvikSceneManager& scenes);
    ~ObjectDrawingPanel() override;

    void updatePanel(int) override;
    void refreshPanel(int) override;
    // The shelf takes the top, the view the rest.
    void setRect(const vqRect& rect) override;
    bool onKeyDown(vqEvent& event) override;

    OrvikSceneViewVector* getView() const { return view_.get(); }
    ToolShelfState& getToolState();
    // Chooses a tool with its sub-tool (-1: the one it had); false when the shelf refuses it.
    bool selectTool(int tool, int subTool);

  private:
    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<OrvikSceneViewVector> view_;
};
