#pragma once
// vqFrameTree: a named workspace layout: the tree of frames, where the layout belongs (the
// current layout, a system, user or button workspace) and the settings of the 3D preview panel
// that a workspace restores with it (the tree itself never touches that panel).
//
// The shape operations split a frame to add a panel, remove an emptied frame, place a panel near
// a remembered rectangle and carry out a dropped tab. A frame that leaves the tree is hidden at
// once and deleted later (deleteRetiredFrames, at the frame window's next paint): the frame whose
// mouse handler removed it is still on the call stack.

#include <memory>
#include <string>
#include <vector>

#include "app/workspace/vq_frame_tree_node.h"
#include "core/a_string.h"

class vqFrame;
class vqPanel;
class vqWindow;

class vqFrameTree : public CommandEnabler {
  public:
    enum TreeType : int { kCurrent = 0, kSystem = 1, kUser = 2, kButton = 3 };
    static constexpr int kNameCapacity = 255;

    vqFrameTree();
    // A stored copy of source's tree (source must have a root), scaled as vqFrameTreeNode's copy;
    // empty name, type Current, default view settings.
    vqFrameTree(vqFrameTree& source, double sx, double sy, const vqRect& area);
    // A one-leaf stored tree over rect with the panels of the leaf (its frame's, or its own ids).
    vqFrameTree(vqFrameTreeNode& leaf, const vqRect& rect);
    ~vqFrameTree() override;
    vqFrameTree(const vqFrameTree&) = delete;
    vqFrameTree& operator=(const vqFrameTree&) = delete;

    // ---- keyword text (vq_frame_tree_keywords.cpp)
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "vqFrameTree"; }
    // "Current", "System", "User", "Button" (exactly); anything else is Current (0).
    static int treeTypeFromText(const char* text);
    // "One", "Two Vertical", "Two Horizontal", "Four"; anything else is undefined (0).
    static int viewTypeFromText(const char* text);
    static const char* treeTypeText(int type);
    static const char* viewTypeText(int type);

    // ---- shape
    // With a panel: a new frame for it beside node (side 1 above, 2 below, 3 left, 4 right)
    // taking fraction of node's height or width (0.5 when not strictly between 0 and 1).
    // Without a panel: node becomes the root; false (and the message) when there is one.
    bool splitNode(int side, vqFrameTreeNode* node, vqPanel* panel, double fraction);
    // A stored root leaf over rect with the panel ids 0 .. panelCount - 1; nothing when the tree
    // has a root.
    void createRootNode(int panelCount, const vqRect& rect);
    // Removes one leaf whose frame holds no panel; its sibling grows over its place. A root leaf
    // is never removed.
    bool removeEmptyFrame();
    void removePanel(vqPanel* panel);
    // Adds panel near target (a rectangle of the frames area); false and a message when no place
    // is found.
    bool insertPanel(vqPanel* panel, const vqRect& target, vqWindow* holder);
    // The tab at tabIndex of source was dropped at p (frame holder coordinates): adds it to the
    // frame under p or splits that frame at the edge p lies on.
    bool dropPanel(vqFrame* source, int tabIndex, const vqPoint& p);

    // ---- queries and broadcasts
    vqFrameTreeNode* findNodeAt(const vqPoint& p);
    bool findFrameWithPanel(vqPanel* panel, bool* isSelected);
    void activatePanel(vqPanel* panel);
    void hoverFrames(const vqPoint& p);
    void refreshFrames(bool clearHighlight);
    void refreshDirtyFrames(bool clearHighlight);
    // Every live leaf's frame, in pre-order.
    std::vector<vqFrame*> frames();
    vqFrameTreeNode* findLeafOf(const vqFrame* frame);

    // ---- layout and rails (vq_frame_rails.cpp)
    void layoutAll();
    void layoutDirty();
    // Appends the inner nodes whose split line passes within RailGrab of (x, y).
    void collectRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list);
    // Clears every node's rail flags, then marks and appends the nodes with an edge or split
    // line on (x, y).
    void markRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list);

    // ---- life of frames
    void setName(const char* text);
    void deleteRootNode() { root.reset(); }
    void retireFrame(std::unique_ptr<vqFrame> frame);
    void deleteRetiredFrames();
    int retiredFrameCount() const { return int(retiredFrames_.size()); }

    AString name;
    int treeType = kCurrent;
    std::unique_ptr<vqFrameTreeNode> root;
    int threeDPanelViewType = 0;
    double threeDPanelHorizSplit = 0.5;
    double threeDPanelVertSplit = 0.5;
    AString threeDPanelCameras[4];

  private:
    void registerKeywords();
    // Moves the panel to a new frame over the side's share of node (see splitNode).
    void splitWithPanel(int side, vqFrameTreeNode* node, vqPanel* panel, double fraction);
    // The leaf chosen by evaluatePlacement for target, with its side and fraction.
    vqFrameTreeNode* findPlacement(vqPanel* panel, const vqRect& target, vqRect& candidate,
                                   int& side, double& fraction);
    bool placeByTarget(vqPanel* panel, const vqRect& target, vqFrameTreeNode* best, int side,
                       double fraction);
    bool isEmptyRootFrame() const;
    bool dropOnLeaf(vqFrameTreeNode& leaf, vqFrame* source, int tabIndex, const vqPoint& p,
                    bool& done);

    std::vector<std::unique_ptr<vqFrame>> retiredFrames_;
};

// The message a drop or a split shows when the frame has no room for another.
inline constexpr const char* kNoRoomToSplitText =
    "\rThere is not enough room to split this frame here.";
inline constexpr const char* kInsertPanelErrorText =
    "\rInsert Panel Error. Please contact Tolbrent. And try again.";
inline constexpr const char* kBadTreeTopText = "Bad Tree Top!";
