#pragma once
// OrvikObjectListPanel: the Object List panel (panel id 15), where the user sees every object of
// the scene as rows, one top-level row per animation track with the track's nodes nested below,
// and the selected objects in a small preview above the rows. From top to bottom: a tool shelf
// (Tumble, Track, Dolly, the camera view menu and the Auto-Fit box), the preview (a scene view
// through the document's camera "|ObjectPreviewCam", showing the selected objects only), a
// splitter bar that sets the preview's height, a band kept for the View Sets, a black line and
// the layer list of the object-list kind with its command bar along its bottom.
//
// The list follows the document by itself (its announcer's notices); the panel adds what only the
// Object List does to the tracks when it rebuilds the rows (rebuildLayerList): each track and its
// node are renamed into the pattern "<name>_AnimTrack" / "<name>", an object track that lost its
// node gets a new null of its name, and the scene's object array follows the rows' order. It also
// answers the queries other parts ask of the Object List (the parent menu of the animation
// controls, whether a member has a row, a row's visibility) and keeps the preview framed.
//
// The eight View Set buttons are not on the panel yet: their band stays empty, while the sets a
// workspace record carries are kept and written back unchanged. The preview's shading follows
// the record's view quality, which the shelf has no button for yet.
//
// Files: orvik_object_list_panel.cpp (construction, layout, splitter, life cycle, UI state),
// orvik_object_list_panel_rows.cpp (rows from the tracks, the scene's order, the parent menu and
// the row queries), orvik_object_list_command_bar.{h,cpp} (the command bar). UI thread only.

#include <memory>
#include <vector>

#include "app/panels/orvik_object_list_panel_ui_state.h"
#include "app/panels/vq_panel_child.h"
#include "core/a_string.h"
#include "managers/manager_services.h"

class AnimTrack;
class DAGNode;
class OrvikLayerList;
class OrvikObjectListCommandBar;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikSceneView;
class OrvikToolShelf;
class OrvikTrackManager;
class SceneMember;
class SceneX;
class vqFill;
class vqMenu;

class OrvikObjectListPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::objectList);
    // The control ids of the panel's parts.
    static constexpr int kToolShelfId = 1, kPreviewId = 2, kLayerListId = 3;
    static constexpr const char* kPreviewCameraName = "|ObjectPreviewCam";
    static constexpr const char* kTitle = "This panel lists every object in the scene";
    static const char* const kDescription;
    // Layout: the preview's top, the splitter's thickness, the limits of the preview's height.
    static constexpr int kPreviewTop = 41, kSplitterHeight = 6, kMinPreviewHeight = 20,
                         kRoomBelowPreview = 121, kDefaultPreviewHeight = 185;
    // The View Sets' band and the black line below it, from the preview's bottom.
    static constexpr int kSeparatorOffset = 34;
    // The parent menu's fixed values, and the first value of an external tracker's item.
    static constexpr int kNoParentValue = 1, kCameraParentValue = 2, kFirstLayerValue = 3,
                         kExternalTrackerBase = 32000;

    struct Managers {
        OrvikSceneManager& scenes;
        OrvikTrackManager* tracks = nullptr;
        OrvikObjectManager* objects = nullptr;
    };
    // A hidden child of parent, bound to the scene manager's document; the managers may be null
    // (the list then works on the scene alone and the command bar does nothing).
    OrvikObjectListPanel(vqWindow* parent, const Managers& managers);
    ~OrvikObjectListPanel() override;

    // ---------------------------------------------------------------- life cycle
    // A new document: the shown objects are forgotten and the panel binds to it.
    void updatePanel() override;
    // The rows and the preview shown again (the preview framed when the shown objects changed
    // and it fits itself to them).
    void refreshPanel() override;
    void syncUIState(vqUIState* state) override;
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;
    // The preview camera found or made, the preview bound to it, the rows emptied.
    void attachToScene();
    // The deferred rebuild (after a time change), and the list's own.
    void onIdle() override;

    // ---------------------------------------------------------------- rows (the _rows file)
    // Every row made again from the tracks, after the tracks' names and missing nodes were put
    // right; with reorder the scene's object array then follows the rows.
    void rebuildLayerList(bool reorder);
    // The scene's objects in the rows' order, depth first.
    void reorderSceneObjects();
    // The node's row takes rows for the node's current children.
    void rebuildChildRows(DAGNode* node);
    // The parent-choice menu: "No Parent" (1), a separator, "Camera" (2), then every object
    // track's node with its nested rows (values from 3), then the external trackers (32000 + n).
    // The excluded track's rows are left out.
    void buildParentMenu(vqMenu* menu, const AnimTrack* excludedTrack);
    bool hasLayerFor(const SceneMember* member);
    // The Object Visibility state of the member's row; false without one.
    bool isLayerVisible(const SceneMember* member);
    // The scene's track order follows the rows.
    void syncTrackOrder();
    // Without force, only while auto-fit is on: the preview framed on what it shows.
    void fitPreview(bool force);
    // After the track manager moved the scene to another time.
    void afterTimeChange();

    // ---------------------------------------------------------------- window
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The command bar runs its buttons' commands in the context, and greys them from it.
    void setCommandContext(UiContext* context) override;

    int getPreviewHeight() const { return previewHeight_; }
    // Clamped as a drag clamps it; lays the panel out again.
    void setPreviewHeight(int height);
    bool isAutoFit() const { return autoFit_; }
    void setAutoFit(bool on);
    // The band from the preview's bottom that a press drags.
    vqRect splitterRect() const;
    OrvikToolShelf* getToolShelf() const { return shelf_.get(); }
    OrvikSceneView* getPreview() const { return preview_.get(); }
    OrvikLayerList* getLayerList() const { return list_.get(); }
    OrvikObjectListCommandBar* getCommandBar() const { return commandBar_.get(); }
    // The names the preview was last handed, in the scene's order.
    const std::vector<AString>& getShownObjects() const { return shownObjects_; }
    bool isRebuildPending() const { return rebuildPending_; }

  private:
    SceneX* documentScene() const;
    void createShelf();
    void createPreview();
    void createList();
    void placeParts();
    // What the list reported: a selection change, rows moved, members deleted.
    void onListChange(int value);
    // The preview takes the shown objects; true when they changed.
    bool updateShownObjects();
    void applyPreviewLook();
    void ensurePreviewCamera(SceneX& scene);
    int clampedPreviewHeight(int height);

    OrvikSceneManager& scenes_;
    OrvikTrackManager* tracks_;
    OrvikObjectManager* objects_;
    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<OrvikSceneView> preview_;
    std::unique_ptr<vqFill> separator_;
    std::unique_ptr<OrvikLayerList> list_;
    std::unique_ptr<OrvikObjectListCommandBar> commandBar_;
    int previewHeight_ = kDefaultPreviewHeight;
    bool autoFit_ = true;
    int viewQuality_ = 2;
    bool dragging_ = false;
    int grabOffset_ = 0;
    bool rebuildPending_ = false;
    std::vector<AString> shownObjects_;
    // The View Sets of the last record applied, written back as they came until the panel
    // keeps sets of its own.
    std::vector<OrvikViewSetFlat> viewSets_;
};
