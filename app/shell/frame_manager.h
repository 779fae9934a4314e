#pragma once
// OrvikFrameManager: the owner of the main workspace: the workspace window that will show every
// panel, and the panel table through which the rest of the program reaches a panel by its id.
//
// This is the frame manager whose panels come later. What it does now is what the application
// shell calls: it makes, shows, hides and destroys the workspace window (an empty toolkit window,
// a document window of the frame's multiple-document client), and it answers the panel table
// with the ids and the Panel menu's order; no panel is built yet (the table holds what is
// adopted into it, nothing is toggled). The stored window location, the recorded layout and the panels' interface
// states have nothing to keep yet.
//
// Without a multiple-document client the workspace window is made all the same, as a window
// object without a native window (the toolkit gives a document window no place then): the run,
// the titles and the loops still have their workspace window, nothing is shown.
//
// Made once by the application's init and deleted by its destructor. UI thread only.

#include <array>
#include <memory>

#include "app/panels/vq_panel_child.h"
class vqWindow;

class OrvikFrameManager {
  public:
    // Panel ids run from 0 to kPanelIdCount - 1.
    static constexpr int kPanelIdCount = 17;
    // The panel ids the Panel menu offers, in its order: item i stands for kPanelMenuOrder[i].
    // The Forces panel (13) is not offered, and so never made.
    static constexpr int kPanelMenuOrder[] = {0, 1, 2, 3, 15, 4, 14, 5, 6, 7, 12, 8, 9, 10, 11, 16};
    // The workspace window's title until the project names it.
    static constexpr const char* kUntitledWorkspaceName = "Untitled";

    OrvikFrameManager();
    // Deletes the workspace window when it still exists.
    ~OrvikFrameManager();
    OrvikFrameManager(const OrvikFrameManager&) = delete;
    OrvikFrameManager& operator=(const OrvikFrameManager&) = delete;

    // ---------------------------------------------------------------- the workspace window
    // Makes the workspace window, hidden, on the stored location (from (25, 25) to 175 pixels left
    // of and 200 pixels above the screen's far corner) under kUntitledWorkspaceName. A window
    // that exists already is kept. The top bar and top-level choices belong to the workspace
    // window class still to come; this window is always a document window.
    void createFrameWindow(bool showTopBar, bool topLevel);
    void showFrameWindow();
    void hideFrameWindow();
    // The panels' interface states, the stored window location and the current layout: nothing
    // to restore, store or record yet.
    void restoreUIStates() {}
    void storeWindowLocation(vqWindow* window) { (void)window; }
    void recordCurrentLayout(vqWindow* window) { (void)window; }
    // Deletes the panels and the workspace window; the manager has none afterwards.
    void destroyPanels();
    // The workspace window; null before createFrameWindow and after destroyPanels.
    vqWindow* getFrameWindow() const { return frameWindow_.get(); }

    // ---------------------------------------------------------------- the panel table
    // How many panels the Panel menu offers.
    static int panelCount();
    // The panel of the id; null for an id outside the table and for a panel not made.
    vqPanelChild* getPanel(int id) const;
    // Takes the panel of the id into the table (replacing and deleting the one there); an id
    // outside the table deletes the panel. The panels are deleted with the workspace window.
    void adoptPanel(int id, std::unique_ptr<vqPanelChild> panel);
    // The id at the menu position; -1 outside the menu.
    static int panelIdAt(int index);
    // The menu position of the id; -1 for an id the menu does not offer.
    static int indexOfPanelId(int id);
    // Whether a frame of the workspace shows the panel: while there are no frames, every panel
    // made is shown while the workspace window exists.
    bool isPanelShown(int id) const;
    // Brings the panel into the workspace, or takes it out when it is the selected tab: nothing
    // without the panel.
    void togglePanel(int id);

  private:
    std::array<std::unique_ptr<vqPanelChild>, kPanelIdCount> panels_;
    std::unique_ptr<vqWindow> frameWindow_;
};
