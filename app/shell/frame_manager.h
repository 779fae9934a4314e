#pragma once
// OrvikFrameManager: the owner of the main workspace: the workspace window (a frame window divided
// into frames of panel tabs), the application panels with the holder each is shown in, and the
// panel table through which the rest of the program reaches a panel by its id.
//
// The workspace window is a document window of the frame's multiple-document client. When it is
// made, every panel the Panel menu offers gets its holder; a panel whose own class is not in the
// program yet is a placeholder showing its title (the table holds whatever panel was adopted for
// an id instead). The workspace then shows the first factory layout; a layout that cannot be shown
// is replaced by it, and what was wrong is reported as a diagnostic.
//
// Without a multiple-document client the workspace window is made all the same, as a window
// object without a native window: the run, the titles and the loops still have their workspace
// window, nothing is shown.
//
// The stored window location, the recorded layout, the saved workspaces and the panels' interface
// states are kept by the window layout and the workspaces, which come later.
//
// Made once by the application's init and deleted by its destructor. UI thread only.

#include <array>
#include <memory>

#include "app/panels/vq_panel_child.h"
#include "document/scene_manager.h"

class vqFrameTree;
class vqFrameWindow;
class vqPanel;
class vqWindow;

class OrvikFrameManager : public SceneReplacementListener {
  public:
    // Panel ids run from 0 to kPanelIdCount - 1.
    static constexpr int kPanelIdCount = 17;
    // The panel ids the Panel menu offers, in its order: item i stands for kPanelMenuOrder[i].
    // The Forces panel (13) is not offered, and so never made.
    static constexpr int kPanelMenuOrder[] = {0, 1, 2, 3, 15, 4, 14, 5, 6, 7, 12, 8, 9, 10, 11, 16};
    // The workspace window's title until the project names it.
    static constexpr const char* kUntitledWorkspaceName = "Untitled";

    OrvikFrameManager();
    // Deletes the panels and the workspace window when they still exist.
    ~OrvikFrameManager() override;
    OrvikFrameManager(const OrvikFrameManager&) = delete;
    OrvikFrameManager& operator=(const OrvikFrameManager&) = delete;

    // ---------------------------------------------------------------- the workspace window
    // Makes the workspace window, hidden, on the stored location (from (25, 25) to 175 pixels left
    // of and 200 pixels above the screen's far corner) under kUntitledWorkspaceName, with a holder
    // for every panel of the Panel menu, and shows the first factory layout. A window that exists
    // already is kept.
    void createFrameWindow(bool showTopBar, bool topLevel);
    void showFrameWindow();
    void hideFrameWindow();
    // The panels' interface states, the stored window location and the current layout: kept by
    // the window layout, which comes later.
    void restoreUIStates() {}
    void storeWindowLocation(vqWindow* window) { (void)window; }
    void recordCurrentLayout(vqWindow* window) { (void)window; }
    // Shows the stored layout in the workspace window (a copy fitted to its frames area). A layout
    // that cannot be shown gives the first factory layout instead; false then. What was mended or
    // refused is reported as a diagnostic.
    bool applyLayout(vqFrameTree& layout);
    // Deletes the panels and the workspace window; the manager has none afterwards.
    void destroyPanels();
    // The workspace window; null before createFrameWindow and after destroyPanels.
    vqWindow* getFrameWindow() const;
    vqFrameWindow* getWorkspace() const { return frameWindow_.get(); }

    // Every window of the workspace, children before their parent, drops what it keeps of the
    // scene.
    void releaseSceneReferences();
    // Told by the scene manager before its document scene goes, while the scene is alive: the
    // walk above.
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    // After a project was loaded (or a new one made): every panel made takes the new document
    // (vqPanelChild::updatePanel with 0).
    void resetPanelsForNewScene();

    // ---------------------------------------------------------------- the panel table
    // How many panels the Panel menu offers.
    static int panelCount();
    // The tab title of a panel id; null outside the table.
    static const char* panelTitle(int id);
    // The panel of the id; null for an id outside the table and for a panel not made.
    vqPanelChild* getPanel(int id) const;
    // The holder of a made panel: with evenUnavailable any, else only an available one.
    vqPanel* getPanelHolder(int id, bool evenUnavailable) const;
    // Takes the panel of the id into the table (replacing and deleting the one there); a holder
    // already made hosts the new one, shown and placed in its frame when it is the frame's
    // selected tab. An id outside the table deletes the panel.
    void adoptPanel(int id, std::unique_ptr<vqPanelChild> panel);
    // The id at the menu position; -1 outside the menu.
    static int panelIdAt(int index);
    // The menu position of the id; -1 for an id the menu does not offer.
    static int indexOfPanelId(int id);
    // Whether a frame of the workspace holds the panel's holder.
    bool isPanelShown(int id) const;
    // Brings the panel into the workspace (near its last place) or selects its tab.
    void showPanel(int id);
    // As showPanel, but a panel that is its frame's selected tab is taken out of the workspace.
    void togglePanel(int id);

  private:
    void makeHolders();
    // Says in the document's editing state which of the editing panels the manager holds.
    void tellEditingPanels() const;
    void showDefaultLayout();

    std::array<std::unique_ptr<vqPanelChild>, kPanelIdCount> panels_;
    std::array<std::unique_ptr<vqPanel>, kPanelIdCount> holders_;
    std::unique_ptr<vqFrameWindow> frameWindow_;
};
