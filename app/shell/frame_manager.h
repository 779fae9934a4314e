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
// It also keeps what the workspace looked like, so that a restarted program or a reopened project
// shows it as it was left: the workspace window's place, each panel's last place as fractions of
// the frames area, the current layout and each panel's interface-state record. They travel as the
// manager's own keyword block ("begin OrvikFrameManager"), written after the scene settings of
// every project file and of the preferences file (frame_manager_layout.cpp); the last block read
// wins. The named workspaces it keeps besides are WorkspaceLists' (app/workspace/).
//
// Made once by the application's init and deleted by its destructor. UI thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/shell/panel_type.h"
#include "app/workspace/workspace_bar.h"
#include "app/workspace/workspace_lists.h"
#include "core/command_enabler.h"
#include "core/vq_rect.h"
#include "document/scene_manager.h"

class PreviewArrangement;
class vqFrameTree;
class vqFrameWindow;
class vqPanel;
class vqUIState;
class vqWindow;
struct UiContext;

class OrvikFrameManager : public SceneReplacementListener,
                          public CommandEnabler,
                          public WorkspaceKeeper {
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
    // Shows the stored layout in the workspace window (a copy fitted to its frames area) and
    // keeps a copy of it as the current layout. A layout that cannot be shown gives the first
    // factory layout instead; false then. What was mended or refused is reported as a
    // diagnostic.
    bool applyLayout(vqFrameTree& layout) override;

    // ---------------------------------------------------------------- the layout kept
    // (frame_manager_layout.cpp)
    // The block: the screen size now, the window's place, the panels' places, the current
    // layout and the interface-state records in id order. 0.
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "OrvikFrameManager"; }
    // The stored place of the workspace window (its outer corner in the frame's client, its
    // client size) and the screen size it was stored on.
    struct WindowPlace {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const WindowPlace&) const = default;
    };
    const WindowPlace& storedLocation() const { return location_; }
    int origScreenWidth() const { return origScreenWidth_; }
    int origScreenHeight() const { return origScreenHeight_; }
    void setOrigScreenSize(int width, int height);
    // With four values (x, y, width, height) they become the stored place; with null the
    // workspace window's place is taken.
    void storeWindowLocation(const int* xywh);
    // Where the workspace window is made on a screen of that size: the stored place scaled by
    // the ratio of that screen to the one it was stored on (each product truncated). A stored
    // place that is too small or far off any screen gives the first start's place instead.
    vqRect computeWindowRect(int screenWidth, int screenHeight) const;
    // Moves the workspace window to the stored place, unscaled.
    void applyWindowLocation();
    // With a tree: it becomes the current layout (the manager takes it). With null: the live
    // window's place, the panels' places, a copy of the live layout and the panels' interface
    // states are captured.
    void recordCurrentLayout(std::unique_ptr<vqFrameTree> tree);
    void recordCurrentLayout(std::nullptr_t);
    // The layout kept; null before one was recorded or shown.
    vqFrameTree* currentLayout() const { return currentLayout_.get(); }
    // Shows the current layout (the first factory layout when there is none).
    void ensureLayout();
    // Panel id's last place as fractions of the frames area (left, top, right, bottom); null for
    // an id outside the table.
    const double* panelPlace(int id) const;
    // The interface-state record of the id; null when its panel keeps none.
    vqUIState* uiState(int id) const;
    // Every made panel fills its record (save) or takes its record back (restore).
    void saveUIStates();
    void restoreUIStates();
    // A project was opened or a new document made: the named workspaces are read again; a
    // project's layout, place and panel states are shown at the loop's next turn
    // (showOpenedLayout); a new document keeps the workspace as it is.
    void documentOpened(bool newDocument);
    void showOpenedLayout();

    // ---------------------------------------------------------------- the workspaces
    // What the layouts keep of the 3D preview (null: nothing); it must outlive the manager.
    void setPreviewArrangement(PreviewArrangement* preview) { preview_ = preview; }
    WorkspaceLists& workspaces() override { return workspaces_; }
    const WorkspaceLists& workspaces() const { return workspaces_; }
    // A copy of the live layout over its own rectangle, with the 3D preview's arrangement, split
    // fractions and cameras (setPreviewArrangement); null without the workspace window.
    std::unique_ptr<vqFrameTree> copyLiveLayout() const override;
    // Shows the workspace of the index; false outside the list.
    bool applySystemWorkspace(int index);
    bool applyUserWorkspace(int index);
    // The live layout stored under the name as a user (or system) workspace, its file written;
    // the file's result.
    int saveWorkspaceAs(const char* name, bool asSystem) override;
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

    // The place of a first start: from (25, 25) to 175 pixels left of and 200 pixels above the
    // screen's far corner.
    static WindowPlace firstStartPlace(int screenWidth, int screenHeight);

  private:
    void registerKeywords();
    static int readOrigScreenSize(CommandIO& io, OrvikFrameManager& manager);
    static int readWindowLocation(CommandIO& io, OrvikFrameManager& manager);
    static int readPanelLocation(CommandIO& io, OrvikFrameManager& manager);
    static int readBegin(CommandIO& io, OrvikFrameManager& manager);
    static int readEnd(CommandIO& io, OrvikFrameManager& manager);
    // The trees read in the block go where their type says, at the block's end.
    void takeTreesRead();
    // The 3D preview takes a layout's arrangement and split fractions.
    void applyPreviewSettings(const vqFrameTree& layout);
    // Each holder's place in the frames area as the panel's last place (none: (0, 0, 0, 0)).
    void capturePanelPlaces();

    void makeHolders();
    // Says in the document's editing state which of the editing panels the manager holds.
    void tellEditingPanels() const;

    // A panel made or adopted listens to its record's kinds in the panel context.
    void listenAsRecorded(vqPanelChild& panel, const PanelType& type) const;

    std::span<const PanelType> types_;
    UiContext* context_ = nullptr;
    // By id, up to the records' largest.
    std::vector<std::unique_ptr<vqPanelChild>> panels_;
    std::vector<std::unique_ptr<vqPanel>> holders_;
    std::unique_ptr<vqFrameWindow> frameWindow_;

    int origScreenWidth_ = 0;
    int origScreenHeight_ = 0;
    WindowPlace location_;
    // By id: left, top, right, bottom.
    std::vector<std::array<double, 4>> panelPlaces_;
    std::unique_ptr<vqFrameTree> currentLayout_;
    std::vector<std::unique_ptr<vqUIState>> uiStates_;
    WorkspaceLists workspaces_;
    PreviewArrangement* preview_ = nullptr;
    // The posted call that shows an opened project's layout; 0 when none waits.
    int layoutCall_ = 0;
    // The layouts of the block being read, handed over at its end.
    std::vector<std::unique_ptr<vqFrameTree>> treesRead_;
};
