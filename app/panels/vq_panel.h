#pragma once
// vqPanel: the holder a frame shows as one of its tabs. The frame manager wraps each application
// panel (vqPanelChild) in one; the holder knows the panel's id and the width of its tab label,
// remembers where in the frames area its frame last put it, and scrolls the panel inside itself
// when the panel's content is larger than the space the frame gives it.
//
// Scrolling moves and resizes the content window in steps of 20 pixels; no pixels are copied.
// Two of the toolkit's scroll bars, 15 pixels thick, appear as needed: id 1010 along the bottom
// edge, id 1011 along the right edge. They are made the first time a shown layout needs them and
// afterwards only parked off the window and shown again. The holder paints only the square
// between two shown bars, or its whole area while it holds no panel.
//
// Deleting the holder deletes its bars and its panel.

#include <cstdint>

#include "toolkit/controls/vq_tabbed_window.h"

class vqPanelChild;
class vqScrollbar;

class vqPanel : public vqTabbedWindow {
  public:
    static constexpr int kHorizontalBarId = 1010;
    static constexpr int kVerticalBarId = 1011;
    // The panel id of the frame holder's own vqPanel.
    static constexpr int32_t kFrameHolderPanelId = -1000;
    // Where a bar that is not needed waits, and its size there.
    static constexpr int kParkedPosition = -500;
    static constexpr int kParkedSize = 16;
    // The page size a new bar gets, in steps.
    static constexpr int kBarPageSize = 100;
    // The grey of the area the holder paints: 0.7726 of full scale in each channel.
    static constexpr int kBackgroundChannel = 50632;

    // A hidden child window of parent, created at once; tabLabelWidth is the width of name.
    vqPanel(const vqRect& rect, vqWindow* parent, const char* name, int32_t panelId);
    ~vqPanel() override;

    bool draw(vqEvent& event) override;
    // One step per whole notch, each direction on its own bar; false (and nothing done) while the
    // holder has no bar.
    bool onMouseWheel(float horizontal, float vertical) override;
    // The scroll steps of the holder's own bars (true); other changes are not the holder's.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // Hosts child (made a child of this holder); the previous panel is neither deleted nor
    // given another parent.
    void setContent(vqPanelChild* child);
    vqPanelChild* getContent() const { return content_; }
    // Which directions may show a bar; takes effect at the next layout.
    void setScrollbarsEnabled(bool horizontal, bool vertical);
    bool isHorizontalEnabled() const { return horizontalEnabled_; }
    bool isVerticalEnabled() const { return verticalEnabled_; }
    // Places the holder at rect and, with a panel, its bars and (when visible) the panel. A
    // hidden layout makes no bars and leaves the panel where it is.
    void layout(const vqRect& rect, bool visible);
    // layout at the current place and shown state; then the panel is marked for redraw.
    void relayout();

    // The frame manager acts only on available panels.
    bool isAvailable() const { return available_; }
    void setAvailable(bool available) { available_ = available; }
    int32_t getPanelId() const { return panelId_; }
    int32_t getTabLabelWidth() const { return tabLabelWidth_; }
    // The frame rectangle that last laid the panel out, as fractions of the frames area:
    // left, top, right, bottom.
    void setFrameFraction(double left, double top, double right, double bottom);
    const double* getFrameFraction() const { return frameFraction_; }

    // The bars, or null before a shown layout needed them.
    vqScrollbar* getHorizontalBar() const { return horizontalBar_; }
    vqScrollbar* getVerticalBar() const { return verticalBar_; }

  private:
    // Shows, updates, makes or parks one bar for a layout.
    void placeBar(vqScrollbar*& bar, bool needed, const vqRect& rect, int steps, int id,
                  bool vertical, bool visible);
    // A bar's value, 0 without the bar.
    static int barValue(vqScrollbar* bar);

    vqPanelChild* content_ = nullptr;  // owned
    bool available_ = true;
    int32_t panelId_ = 0;
    double frameFraction_[4] = {0, 0, 0, 0};
    vqScrollbar* horizontalBar_ = nullptr;  // owned
    vqScrollbar* verticalBar_ = nullptr;    // owned
    bool horizontalEnabled_ = true;
    bool verticalEnabled_ = true;
    int32_t tabLabelWidth_ = 0;
};
