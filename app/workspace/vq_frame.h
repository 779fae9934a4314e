#pragma once
// vqFrame: one cell of the workspace. It holds an ordered list of panel holders (not owned), shows
// one tab per panel along its top and the selected panel below the tabs. When the tabs do not fit,
// a thin thumb above them scrolls the tab row.
//
// The user selects a panel by clicking its tab, closes the selected one with the box at the left
// of its tab, reorders tabs by dragging along the row, drags a tab out to drop its panel on
// another frame or an edge (carried out by the frame window), and resizes frames by dragging an
// edge or corner, which moves the rails of the frame tree (vq_frame_gestures.cpp).
//
// A frame is a child of the frame holder; its parent's parent is the frame window, which owns the
// tab pictures and the tree. A panel taken out of a frame is hidden and parked in the holder.

#include <vector>

#include "toolkit/controls/vq_control.h"

class vqFrameTreeNode;
class vqFrameWindow;
class vqFramePictures;
class vqPanel;

class vqFrame : public vqControl {
  public:
    // Drop zones (dropZoneAt) and highlights (highlightZone).
    enum DropZone : int { kNoZone = 0, kTabZone = 1, kLeftZone = 2, kRightZone = 4,
                          kTopZone = 8, kBottomZone = 16 };
    enum Highlight : int { kNoHighlight = 0, kTabHighlight = 1, kLeftHighlight = 2,
                           kRightHighlight = 3, kTopHighlight = 4, kBottomHighlight = 5 };
    // Fixed measures of the frame's drawing.
    static constexpr int kBorder = 3;
    static constexpr int kBandGap = 2;
    static constexpr int kTabGap = 1;
    static constexpr int kLabelMargin = 4;

    vqFrame(const vqRect& rect, vqWindow* parent);
    ~vqFrame() override;

    bool onCommand(vqEvent&) override { return true; }
    bool draw(vqEvent& event) override;
    bool onResize(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    // Marks the frame, and the selected panel, for redraw.
    void redraw() override;

    // ---- panels
    // Places the frame (frame holder coordinates) and lays its panels out below the tabs.
    void setFrameRect(const vqRect& rect);
    int measureTabs();
    void addPanel(vqPanel* panel, bool select);
    void addAndSelectPanel(vqPanel* panel) { addPanel(panel, true); }
    vqPanel* removePanelAt(int index);
    void removePanel(vqPanel* panel);
    void selectPanel(int index, bool notify);
    void activatePanel(vqPanel* panel);
    vqPanel* getPanelAt(int index) const;
    bool findPanel(vqPanel* panel, bool* isSelected) const;
    int panelCount() const { return int(panels_.size()); }
    int getSelectedIndex() const { return selectedIndex_; }
    void scrollTabIntoView(int index);
    void reparent(vqWindow* parent);
    // Whether this frame is a better home than best for a panel remembered at target; see the
    // frame tree's insertPanel.
    bool evaluatePlacement(const vqRect& target, int minWidth, int minHeight, vqRect& best,
                           int& side, double& fraction) const;

    // ---- geometry
    // Width of a tab whose label is labelWidth wide (tabs are measured with the selected tab's
    // pictures).
    int tabWidth(int labelWidth) const;
    // Top of the tab row: below the scroller band when the tabs overflow.
    int tabRowTop() const;
    int tabHeight() const;
    // Where the panels go: below the tab row, inside the border.
    vqRect contentRect(const vqRect& rect) const;
    bool tabsOverflow() const;
    int getTotalTabWidth() const { return totalTabWidth_; }
    int getThumbWidth() const { return thumbWidth_; }
    int getThumbPos() const { return thumbPos_; }
    int getTabScroll() const { return tabScroll_; }
    // The tab index under a frame-local x (tab row assumed); -1 for none.
    int tabIndexAt(int x) const;

    // ---- drop feedback
    int dropZoneAt(const vqPoint& p) const;
    void updateDropHighlight(const vqPoint& p);
    void clearHighlight();
    bool containsLocalPoint(const vqPoint& p) const;
    bool isInTabRow(const vqPoint& p) const;
    int getHighlightZone() const { return highlightZone_; }
    bool isDraggingOut() const { return draggingOut_; }
    bool isReordering() const { return reordering_; }
    int getPressedIndex() const { return pressedIndex_; }

    // Set when the frame's size changed; cleared when it is drawn. The frame tree polls it.
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

    // The frame window (the parent's parent), or null.
    vqFrameWindow* frameWindow() const;

  private:
    const vqFramePictures* pictures() const;
    int pictureWidth(int id) const;
    int pictureHeight(int id) const;
    int clientWidth() const;
    int clientHeight() const;
    void clampThumb();
    void storeFrameFraction(vqPanel* panel, const vqRect& rect) const;
    // Drawing (vq_frame_draw.cpp).
    void drawScroller(vqDevice& device, int width);
    int drawTab(vqDevice& device, int index, int x, int top);
    void drawHighlight(vqDevice& device, int width, int height, int top);
    // Gestures (vq_frame_gestures.cpp).
    bool grabEdge(int x, int y, bool controlDown);
    void pressScroller(int x, int y);
    void pressTab(int x);
    void dragRails(int x, int y);
    void dragTab(int x, int y);
    void reorderTab(int x);
    void moveTab(int from, int to);
    void hoverCursor(int x, int y);
    void clickTab(int x, int y);
    // The edge or corner zone of a frame-local point: the grab kinds 1-8, 0 for none.
    int edgeZoneAt(int x, int y) const;
    vqPoint toHolder(int x, int y) const;

    std::vector<vqPanel*> panels_;
    int selectedIndex_ = -1;
    int totalTabWidth_ = 0;
    int highlightZone_ = kNoHighlight;
    bool thumbDragging_ = false;
    int thumbPos_ = 0;
    int tabScroll_ = 0;
    int thumbWidth_ = 0;
    int thumbPosAtGrab_ = 0;
    int grabOffset_ = 0;
    bool reordering_ = false;
    bool draggingOut_ = false;
    bool tabPressed_ = false;
    int pressedIndex_ = -1;
    int pressX_ = 0;
    bool edgeGrab_ = false;
    bool cascadeRails_ = false;
    int grabKind_ = 0;
    vqPoint pressPoint_;
    std::vector<vqFrameTreeNode*> rails_;
    vqPoint anchor_;
    bool dirty_ = false;
};
