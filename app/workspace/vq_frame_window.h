#pragma once
// vqFrameWindow: the window that shows a workspace: the frame holder with the live frame tree
// filling the space between an optional top bar and the workspace bar along the bottom
// (WorkspaceBar, the named layouts' menu and buttons). It owns
// the tree and the pictures its frames draw with, and carries out what frames ask of the tree:
// drops of dragged tabs (on a frame or on the outer edge of the whole area), rail drags, panels
// inserted near their last place and emptied frames removed.
//
// The frames area is the holder's client rectangle inset by AreaMargin; it starts at (4, 4) of the
// holder, which the tree's squeeze and copy formulas rely on.

#include <memory>
#include <vector>

#include "app/workspace/vq_frame_tree.h"
#include "toolkit/window/vq_window.h"

class vqFrame;
class vqFrameHolderWindow;
class vqFramePictures;
class vqPanel;
class vqPicture;
class WorkspaceBar;
class WorkspaceKeeper;

struct vqFrameWindowOptions {
    bool showTopBar = false;
    bool topLevel = false;
    bool mdiChild = true;
    bool visible = false;
};

class vqFrameWindow : public vqWindow {
  public:
    // Height of the workspace bar along the bottom (the height of its picture).
    static constexpr int kBottomBarHeight = 20;
    static constexpr int kTopBarHeight = 25;

    // The window over rect; with source, the layout is a copy of it over its own root rectangle
    // (adoptTree fits one to the area), else one empty frame. The native window is created.
    vqFrameWindow(const vqRect& rect, vqWindow* parent, const char* name,
                  const vqFrameWindowOptions& options, vqFrameTree* source);
    ~vqFrameWindow() override;

    bool draw(vqEvent& event) override;
    bool onResize(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent&) override { return true; }
    bool onMouseUp(vqEvent& event) override;

    // ---- the layout
    // A new tree of one empty frame over the frames area.
    void createDefaultTree();
    // Replaces the layout by a copy of the stored tree fitted to the frames area, its leaves'
    // panels found by lookup.
    void adoptTree(vqFrameTree& stored, const vqFrameTreeNode::PanelLookup& lookup);
    vqFrameTree* getTree() const { return tree_.get(); }
    vqFrameHolderWindow* getHolder() const { return holder_; }
    const vqFramePictures* getFramePictures() const { return framePictures_.get(); }
    // The root's rectangle, or (0, 0, 1, 1) without a root.
    vqRect getFramesArea() const;
    int getTopBarHeight() const { return showTopBar_ ? kTopBarHeight : 0; }
    int getOuterEdge() const { return outerEdge_; }

    // ---- the workspace bar along the bottom (workspace_bar.h)
    // The keeper of the workspaces the bar offers (null: none); the bar is rebuilt.
    void setWorkspaceKeeper(WorkspaceKeeper* keeper);
    // Refills the bar's menu and buttons from the keeper's lists.
    void rebuildWorkspaceMenu();
    WorkspaceBar* getWorkspaceBar() const { return workspaceBar_.get(); }

    // ---- panels
    void insertPanel(vqPanel* panel);
    void removePanel(vqPanel* panel);
    void activatePanel(vqPanel* panel);
    bool findFrameWithPanel(vqPanel* panel, bool* isSelected);
    void removeEmptyFrame();

    // ---- what the frames ask during their gestures
    bool isOnOuterMargin(const vqPoint& p) const;
    void trackOuterEdge(const vqPoint& p);
    void updateDragFeedback(vqFrame* source, int tabIndex, const vqPoint& p);
    void dropPanel(vqFrame* source, int tabIndex, const vqPoint& p);
    vqFrameTreeNode* findNodeAt(const vqPoint& p) { return tree_->findNodeAt(p); }
    void collectRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list);
    void markRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list);
    void layoutAll() { tree_->layoutAll(); }
    void layoutDirty() { tree_->layoutDirty(); }
    void refreshDirty();

    // The holder's client size.
    int holderWidth() const;
    int holderHeight() const;

  private:
    vqRect framesAreaOfHolder() const;
    vqRect bottomBarRect();
    // The side of the outer edge a tab went to: the panel in a new full-length column or row.
    void dropOnOuterEdge(vqFrame* source, int tabIndex);

    vqFrameHolderWindow* holder_ = nullptr;  // owned
    std::unique_ptr<WorkspaceBar> workspaceBar_;
    std::unique_ptr<vqFrameTree> tree_;
    std::unique_ptr<vqFramePictures> framePictures_;
    std::unique_ptr<vqPicture> bottomBarPicture_;
    std::unique_ptr<vqPicture> topBarPicture_;
    bool showTopBar_ = false;
    int outerEdge_ = 0;
};
