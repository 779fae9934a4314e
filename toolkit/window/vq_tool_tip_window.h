#pragma once
// vqToolTipWindow: a pale yellow pop-up showing a tip with a "?" column; clicked, it expands to
// the window's help text. The newest one is the current help pop-up (the render window hides it
// when it opens).

#include "toolkit/window/vq_window.h"

class vqToolTipWindow : public vqWindow {
  public:
    vqToolTipWindow(const vqRect& rect, vqWindow* creator);
    ~vqToolTipWindow() override;

    void show() override { vqWindow::show(); }
    void hide() override { vqWindow::hide(); }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent&) override { return true; }
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;

    // Shows tip (or, expanded, help) for owner near the screen point (x, y): 12 to the right and
    // 16 below, kept inside the owner's edges when there is help and on the screen.
    void popUp(vqWindow* owner, const char* tip, const char* help, int x, int y, bool expanded);
    // Moves the pop-up to (x, y), pulled back so that it ends 5 pixels inside the screen.
    void moveKeepOnScreen(int x, int y);

    vqWindow* getCreator() const { return creator_; }
    vqWindow* getOwner() const { return owner_; }
    bool isExpanded() const { return expanded_; }
    bool isOverMarker() const { return overMarker_; }

    static constexpr int kMarkerWidth = 10;

  private:
    bool collapsedWithHelp() const;

    vqWindow* creator_ = nullptr;
    vqWindow* owner_ = nullptr;
    bool expanded_ = false;
    bool overMarker_ = false;
};

// The newest vqToolTipWindow, null when none lives.
vqToolTipWindow* vqGetCurrentHelpPopup();
