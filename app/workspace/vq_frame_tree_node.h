#pragma once
// vqFrameTreeNode: one node of a workspace layout. A leaf is one frame (a cell of panel tabs);
// an inner node splits its rectangle in two, side by side or stacked, at a pixel distance from
// its left or top edge. Rectangles are in the frame holder's client coordinates.
//
// A node is live when its leaf owns a vqFrame window, stored when its leaf carries the ids of its
// panels instead (a saved workspace, a layout read from a file). Copying a live tree gives a
// stored one; realizeFrames makes a stored tree live.
//
// The rail operations (vq_frame_rails.cpp) move split lines and frame edges without changing the
// tree's shape, never leaving a frame narrower than MinFrameWidth or lower than MinFrameHeight.

#include <functional>
#include <memory>
#include <vector>

#include "core/command_enabler.h"
#include "core/vq_rect.h"

class vqFrame;
class vqPanel;
class vqWindow;

// Least size of a frame, in pixels.
inline constexpr int MinFrameWidth = 50;
inline constexpr int MinFrameHeight = 25;
// The frames area is the frame holder's client rectangle inset by this on every side; edges
// within it of the area's edge snap to the area's edge.
inline constexpr int AreaMargin = 4;
// Half-width of a rail for grabbing, and the width of a frame's border.
inline constexpr int RailGrab = 3;

// Split directions.
enum : int { kFrameLeaf = 0, kSplitSideBySide = 1, kSplitStacked = 2 };

// Rail flags of a node marked for an edge-mode drag.
enum : int {
    kRailTop = 1,
    kRailBottom = 2,
    kRailLeft = 4,
    kRailRight = 8,
    kRailOwnLine = 0x100,
};

// One queued move of a rail during a pushing drag.
struct RailMove {
    bool decreasing = false;
    int from = 0;
    int to = 0;
};

class vqFrameTreeNode : public CommandEnabler {
  public:
    // A walk's step: false ends the whole walk.
    using Visit = std::function<bool(vqFrameTreeNode& node)>;
    // The panel holder of a panel id that a stored leaf names (null: skipped).
    using PanelLookup = std::function<vqPanel*(int panelId)>;

    // A reset node: a stored leaf with an empty rectangle and no panels.
    vqFrameTreeNode();
    // A live leaf that owns the frame; its rectangle is the frame's.
    explicit vqFrameTreeNode(vqFrame* frame);
    // A stored deep copy of source scaled by (sx, sy) about area's top-left corner; edges that map
    // within AreaMargin of area's edge land on it.
    vqFrameTreeNode(vqFrameTreeNode& source, double sx, double sy, const vqRect& area);
    ~vqFrameTreeNode() override;
    vqFrameTreeNode(const vqFrameTreeNode&) = delete;
    vqFrameTreeNode& operator=(const vqFrameTreeNode&) = delete;

    // ---- keyword text (vq_frame_tree_keywords.cpp)
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "vqFrameTreeNode"; }

    // ---- shape
    bool isLeaf() const { return splitDirection == kFrameLeaf; }
    bool isInner() const { return !isLeaf(); }
    bool isLiveLeaf() const { return frame != nullptr; }
    // The frame's rectangle for a live leaf (kept in frameRect), else frameRect.
    const vqRect& refreshRect();
    // Sets the rectangle; a live leaf lays its frame out to it.
    void setRectAndLayout(const vqRect& rect);
    // The node's children walked: post-order visits first's subtree, second's, then the node.
    bool visitPostOrder(const Visit& visit);
    bool visitPreOrder(const Visit& visit);
    // The parent of node within this subtree; null when node is this one or not below it.
    vqFrameTreeNode* findParent(const vqFrameTreeNode* node);
    // The first child's share of this node's rectangle, and the second's, by the split amount.
    vqRect firstShare() const;
    vqRect secondShare() const;
    // Where the split line lies (x for side by side, y for stacked).
    int splitLine() const;
    // Depth of the subtree: 1 for a leaf.
    int depth() const;
    // Deletes both children (depth first).
    void deleteChildren();

    // ---- making frames
    // Makes a stored subtree live: every stored leaf gets a frame (child of holder) holding the
    // panels lookup gives for its ids, in order, selecting selectedPanel when there is such a
    // tab, else the first. An id given twice, or one already placed elsewhere in the tree, is
    // taken once. Every frame is then re-parented to holder.
    void realizeFrames(vqWindow* holder, const PanelLookup& lookup);

    // ---- layout and rails (vq_frame_rails.cpp)
    // Refits the subtree into newRect; edges on the old area's border (within tolerance) stay on
    // the new area's border, and split amounts keep room for the frames on each side.
    void resizeTo(const vqRect& newRect, const vqRect& oldArea, const vqRect& newArea,
                  int tolerance);
    // Side-by-side splits of the subtree whose lines lie before (or after) x; the splits that
    // stand side by side add up, stacked ones count their larger side.
    int countVerticalSplits(int x, bool before) const;
    int countHorizontalSplits(int y, bool before) const;
    // The highest ancestor of this node (this at most) with the same extent across the split.
    vqFrameTreeNode* findSpanRoot(vqFrameTreeNode* root);
    bool hasDirtyFrame() const;
    void markFramesDirty(bool dirty);
    // Edge mode: limits p by the marked edges and the node's own line, then moves them to p.
    void clampDrag(vqPoint& p) const;
    void applyDrag(const vqPoint& p);
    // Pushing mode: moves this inner node's split line towards p, pushing neighbouring rails so
    // that no frame gets smaller than the least size; p receives where the line went.
    void dragRail(vqPoint& p, vqFrameTreeNode* root);
    // One step of a pushing move over the subtree; the moves it causes are appended to queue.
    void applyRailMove(std::vector<RailMove>& queue, const RailMove& move, int direction);

    std::unique_ptr<vqFrame> frame;
    int splitDirection = kFrameLeaf;
    vqRect frameRect;
    int splitAmount = 0;
    std::unique_ptr<vqFrameTreeNode> first;
    std::unique_ptr<vqFrameTreeNode> second;
    std::vector<int> panelIds;
    int selectedPanel = 0;
    int railFlags = 0;

  private:
    void registerKeywords();
    void realizeLeaf(vqWindow* holder, const PanelLookup& lookup, std::vector<int>& placed);
    void realizeSubtree(vqWindow* holder, const PanelLookup& lookup, std::vector<int>& placed);
    // The limit of an inner node's amount for one step of a pushing move (stacked splits;
    // side by side through the same code with the axes swapped).
    void keepRoomAfterRailMove(std::vector<RailMove>& queue, const RailMove& move,
                               const vqRect& before, int amountBefore);
    void markChanged(const vqRect& before, int amountBefore);
};

// The edge of r along an axis: for side-by-side splits (direction 1) the left and right edges,
// for stacked ones the top and bottom.
int railNear(const vqRect& r, int direction);
int railFar(const vqRect& r, int direction);
void setRailNear(vqRect& r, int direction, int value);
void setRailFar(vqRect& r, int direction, int value);
// The least size of a frame across a split of that direction.
int minFrameExtent(int direction);
