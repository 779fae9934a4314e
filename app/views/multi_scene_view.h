#pragma once
// OrvikMultiSceneView: the holder of a panel's scene views (its panes, up to four), laid out in
// one of the layouts of split_layout.h, with dividers the user drags (a double click in a gap
// centres them). The holder remembers the active pane, the one last pressed in, which the panel's
// keys act on. It never owns its panes: the panel creates and deletes them. A pane is a scene
// view, or a drawing window of another kind (the vector canvas), which is placed like the others
// and passed by where an operation concerns scene views only. UI thread only.

#include <memory>
#include <vector>

#include "toolkit/controls/vq_control.h"

class OrvikSceneView;
class OrvikSceneViewTopMenu;

class OrvikMultiSceneView : public vqControl {
  public:
    // The strip along the top of a pane that its camera menu bar covers, inside the pane's
    // border.
    static constexpr int kMenuBarHeight = 27;
    static constexpr int kPaneBorder = 1;

    // The holder's native window is made at once; one pane shown, both dividers centred.
    OrvikMultiSceneView(const vqRect& rect, vqWindow* parent, int id);
    ~OrvikMultiSceneView() override;

    // Appends a pane (null: ignored). withMenuBar gives it a camera menu bar, owned by the holder,
    // over the top strip of its cell, inside the view's border: the bar lies on the pane rather than taking the strip from
    // it, so that a view keeps its picture's size and framing with or without its bar. Nothing
    // moves until the next setRect.
    void addView(OrvikSceneView* view, bool withMenuBar);
    // Appends a drawing pane that is no scene view (null: ignored), without a menu bar.
    void addDrawingPane(vqControl* pane);
    // Forgets a pane that goes before the holder (the active pane falls back to pane 0).
    void removeView(vqControl* pane);
    int paneCount() const { return int(panes_.size()); }
    // The scene view of a pane; null for a drawing pane of another kind and outside the panes.
    OrvikSceneView* pane(int index) const;
    // The window of a pane, whatever its kind; null outside the panes.
    vqControl* paneWindow(int index) const;
    // The camera menu bar of a pane; null for a pane without one and outside the panes.
    OrvikSceneViewTopMenu* menuBar(int index) const;

    // A layout the holder has the panes for is taken, any other request is ignored; relayout
    // lays the panes out again (also when the layout did not change).
    void setLayoutMode(int mode, bool relayout);
    int getLayoutMode() const { return layout_; }
    // The divider fractions, clamped to [0, 1]; they take effect at the next layout.
    void setSplitX(double fraction);
    void setSplitY(double fraction);
    double getSplitX() const { return splitX_; }
    // Where a floating pane 1 that is no scene view lies in the inset layout: its edges as
    // fractions of the holder's width and height (a scene view keeps its own).
    void setInsets(double left, double top, double right, double bottom);
    double getSplitY() const { return splitY_; }
    void relayout();

    // The pane the user last pressed in; pane 0 until then (null without panes). A pane the
    // layout hides is never active: switching the layout falls back to pane 0.
    OrvikSceneView* getActiveView() const;
    void setActiveView(OrvikSceneView* view);

    // Every pane rebuilds its display lists / takes the drag-along-object-axes switch.
    void updatePaneNodeLists();
    void setObjectAxisMode(bool on);

    void getTypeName(char* out) const override;
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;

  private:
    bool isPlaced(int index) const;
    void placePanes(int width, int height);

    struct Pane {
        vqControl* window;
        OrvikSceneView* view;  // null: a drawing pane of another kind
        std::unique_ptr<OrvikSceneViewTopMenu> menuBar;
    };
    std::vector<Pane> panes_;
    int layout_ = 1;
    int placedCount_ = 0;
    double splitX_ = 0.5, splitY_ = 0.5;
    double insets_[4] = {0.65, 0.65, 1.0, 1.0};  // left, top, right, bottom
    int dragMode_ = 0;
    int grabX_ = 0, grabY_ = 0;
    int active_ = 0;
};
