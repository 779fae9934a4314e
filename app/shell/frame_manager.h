#pragma once
// OrvikFrameManager: the owner of the main workspace: the workspace window (a frame window divided
// into frames of panel tabs), the application panels with the holder each is shown in, through
// which the rest of the program reaches a panel by its id. The panels are those of the panel
// records it is given (the program's: app/command_lists/program_panels.h).
//
// The workspace window is a document window of the frame's multiple-document client. When it is
// made, every panel record gets its holder, holding a placeholder showing its title until
// makePanels puts the record's panel in its place (a record without a factory keeps the
// placeholder; a test may adopt any panel for an id instead). The workspace then shows the first
// factory layout; a layout that cannot be shown is replaced by it, and what was wrong is reported
// as a diagnostic.
//
// Without a multiple-document client the workspace window is made all the same, as a window
// object without a native window: the run, the titles and the loops still have their workspace
// window, nothing is shown.
//
// The stored window location, the recorded layout, the saved workspaces and the panels' interface
// states are kept by the window layout and the workspaces, which come later.
//
// Made once by the application's init and deleted by its destructor. UI thread only.

#include <memory>
#include <span>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/shell/panel_type.h"
#include "document/scene_manager.h"

class vqFrameTree;
class vqFrameWindow;
class vqPanel;
class vqWindow;
struct UiContext;

class OrvikFrameManager : public SceneReplacementListener {
  public:
    // The workspace window's title until the project names it.
    static constexpr const char* kUntitledWorkspaceName = "Untitled";

    // The panels are those of the records, which must outlive the manager.
    explicit OrvikFrameManager(std::span<const PanelType> types);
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

    // ---------------------------------------------------------------- the panels
    // The context every panel is given, as it is made or adopted (one that has its own keeps
    // it): the panels run their commands in it and hear the document's changes through it. It
    // must outlive the manager; null: the panels made from now on get none.
    void setPanelContext(UiContext* context) { context_ = context; }
    UiContext* panelContext() const { return context_; }
    // Every record's panel made by its factory, in the panel context, in place of the
    // placeholder (the records without a factory keep it). Nothing without the workspace window
    // (createFrameWindow) or without a context.
    void makePanels();
    // The records, in the Panel menu's order.
    std::span<const PanelType> panelTypes() const { return types_; }
    // How many panels the Panel menu offers.
    int panelCount() const { return int(types_.size()); }
    // The tab title of a panel id; null for an id no record has.
    const char* panelTitle(int id) const;
    // The panel of the id; null for an id no record has and for a panel not made.
    vqPanelChild* getPanel(int id) const;
    // The holder of a made panel: with evenUnavailable any, else only an available one.
    vqPanel* getPanelHolder(int id, bool evenUnavailable) const;
    // Takes the panel of the id (replacing and deleting the one there), listening to the change
    // kinds of the id's record in the panel context; a holder already made hosts the new one, shown and placed in its
    // frame when it is the frame's selected tab. An id no record has deletes the panel.
    void adoptPanel(int id, std::unique_ptr<vqPanelChild> panel);
    // The id at the menu position; -1 outside the menu.
    int panelIdAt(int index) const;
    // The menu position of the id; -1 for an id the menu does not offer.
    int indexOfPanelId(int id) const;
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

    // A panel made or adopted listens to its record's kinds in the panel context.
    void listenAsRecorded(vqPanelChild& panel, const PanelType& type) const;

    std::span<const PanelType> types_;
    UiContext* context_ = nullptr;
    // By id, up to the records' largest.
    std::vector<std::unique_ptr<vqPanelChild>> panels_;
    std::vector<std::unique_ptr<vqPanel>> holders_;
    std::unique_ptr<vqFrameWindow> frameWindow_;
};
