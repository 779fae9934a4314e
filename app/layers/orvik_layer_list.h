#pragma once
// OrvikLayerList: the hierarchical, collapsible list of layer rows (OrvikLayer), in one of three
// kinds fixed at construction:
//   1 the Object List panel's list: one track row per animation track, its nodes nested below,
//     with a scroll bar;
//   2 the timeline's name column: the same rows, no scroll bar (the timeline scrolls it through
//     setScrollOffset);
//   3 the batch render queue: one render-item row per queued project, with a scroll bar.
// The list owns its top-level rows and every row owns its children. The rows are child windows
// of an OrvikLayerHolder, which hands their commands to the list and takes clicks and drops on
// the empty area below them.
//
// The list turns what the rows report into scene operations: selection (the scene selection
// through the object manager, so the 3D Preview shows it), toggles handed on to the other
// selected rows, and drops that move rows and make the scene's track order follow them (with
// one whole-scene undo step). After each change it tells its parent one short notification,
// an int through vqControl::notifyParent: kSelectionChanged, kHierarchyChanged or
// kExpansionChanged.
//
// The other way round the list follows the document: a selection made in a view refreshes the
// rows' selected states, and a change of tracks, hierarchy, names or members rebuilds the rows
// from the scene (the expand states live in the nodes, so they survive). Both arrive as the
// announcer's notices, once per turn of the event loop.
//
// Files: orvik_layer_list.cpp (construction, layout, scrolling, queries),
// orvik_layer_list_build.cpp (rows from the scene and the render queue),
// orvik_layer_list_commands.cpp (what the rows and the holder report),
// orvik_layer_list_drop.cpp (moving rows and the track order). UI thread only.

#include <memory>
#include <vector>

#include "app/layers/orvik_layer_host.h"
#include "core/change_notices.h"
#include "core/ptr_array.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_control.h"

class AnimTrack;
class DAGNode;
class OrvikLayer;
class OrvikLayerHolder;
class RenderItemUnit;
class SceneMember;
class vqScrollbar;

// What a list is made with.
struct OrvikLayerListOptions {
    int kind = 2;
    bool withScrollBar = false;
    // The managers the rows' changes go through (null: the list works on the scene alone).
    OrvikTrackManager* tracks = nullptr;
    OrvikObjectManager* objects = nullptr;
    // The announcer whose selection and structure changes the list follows (null: none).
    ChangeAnnouncer* announcer = nullptr;
    // The document's manager, whose replacement of the scene the list follows: before it the
    // rows let go of the outgoing scene (null: none).
    OrvikSceneManager* scenes = nullptr;
};

class OrvikLayerList : public vqControl,
                       public OrvikLayerHost,
                       public ChangeListener,
                       public SceneReplacementListener {
  public:
    enum Kind : int { kObjectList = 1, kTimeline = 2, kRenderQueue = 3 };
    // The list's own control ids.
    static constexpr int kScrollBarId = 1000000;
    static constexpr int kHolderId = 1000016;
    static constexpr int kFirstOwnId = 1000000;
    // What the list tells its parent after a change.
    static constexpr int kSelectionChanged = 0;
    static constexpr int kHierarchyChanged = 1;
    static constexpr int kExpansionChanged = 2;
    // Values the holder reports.
    static constexpr int kEmptyAreaClick = -100;
    static constexpr int kEmptyAreaDrop = -104;
    // The room the scroll bar and the command bar take.
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kCommandBarHeight = 22;
    // Refusal codes of checkDrop.
    enum DropRefusal : int {
        kDropAllowed = 0,
        kTargetSelected = 1,
        kLockedRows = 2,
        kHierarchyLoop = 8,
        kWarpPlacement = 9,
        kBetweenWarps = 10,
        kTracksBesideTracks = 11,
    };
    // The message each refusal shows; null for kDropAllowed.
    static const char* dropRefusalText(int code);

    OrvikLayerList(const vqRect& rect, vqWindow* parent, int id,
                   const OrvikLayerListOptions& options);
    ~OrvikLayerList() override;

    void getTypeName(char* out) const override;
    int getKind() const { return kind_; }
    OrvikLayerHolder* getHolder() const { return holder_.get(); }
    vqScrollbar* getScrollBar() const { return scrollBar_.get(); }

    // ---------------------------------------------------------------- shape
    // Places the scroll bar and the holder, then the rows.
    void setRect(const vqRect& rect) override;
    bool onMouseWheel(float dx, float dy) override;
    void onMouseEnter(const vqPoint& point) override;
    void onMouseLeave(const vqPoint& point) override;

    // ---------------------------------------------------------------- building rows
    // A new row of the kind in the holder at (0, count x 20), not yet in any row array.
    OrvikLayer* appendLayer(int rowKind);
    void appendTopRow(OrvikLayer* row);
    // One track row bound to node with the elements nested by their depth below it (the array
    // loses the node itself when it leads it).
    struct TrackRowFlags {
        bool warp = false;
        bool warpsMayFollow = true;
        bool objectTrack = true;
    };
    OrvikLayer* addTrackRows(DAGNode* node, PtrArray<DAGNode*>& elements,
                             const TrackRowFlags& flags, int rowKind);
    // Every row made again from the current scene's tracks (kinds 1 and 2).
    void rebuildFromScene();
    // Every row made again from the queue (kind 3): one render-item row per item, each with its
    // own copy.
    void rebuildFromQueue(const std::vector<RenderItemUnit>& items);
    // Deletes the top-level row at the index; nothing outside the rows.
    void deleteTopRow(int index);
    void removeAllLayers();

    // ---------------------------------------------------------------- queries
    int getLayerCount() const { return rows_.count(); }
    OrvikLayer* getLayer(int index) const;
    int countRows(bool visibleOnly) const;
    OrvikLayer* rowAt(int n);
    OrvikLayer* visibleRowAt(int position) override;
    int visibleIndexOf(OrvikLayer* row) override;
    void collectRows(PtrArray<OrvikLayer*>& out);
    int indexOfRow(const OrvikLayer* row);
    OrvikLayer* rowForMember(const SceneMember* member);
    bool containsMember(const SceneMember* member) const;
    // The row holding the row among its children (null for a top-level row) and its index there.
    OrvikLayer* findParentRow(OrvikLayer* row, int* index);
    OrvikLayer* findParentRow(OrvikLayer* row) override { return findParentRow(row, nullptr); }
    bool findRowSlot(const OrvikLayer* row, PtrArray<OrvikLayer*>** slot, int* index);
    OrvikLayer* firstSelectedVisibleRow() override;

    // ---------------------------------------------------------------- upkeep
    void deselectAll() override;
    // Every row takes its controls and selection from its member again.
    void refreshRows();
    void commitRenames() override;
    void layoutRows();
    void updateScrollRange();
    // Kind 2: the first row shown (the timeline's scroll position).
    void setScrollOffset(int n);
    int getScrollOffset() const { return scrollOffset_; }
    // The first shown row: the scroll bar's value, or the scroll offset without one.
    int scrollPosition() const;
    void assignRowIds();
    // Rows whose members are gone are taken out; true when any was.
    bool pruneDeletedRows();
    // The scene's track order follows the top-level rows.
    void applyRowOrder();

    // ---------------------------------------------------------------- commands (the rows' and
    // the holder's reports, orvik_layer_list_commands.cpp)
    bool onCommand(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The command with its modifier keys given (what onCommand runs).
    bool handleCommand(int id, int value, bool shift, bool ctrl);

    // ---------------------------------------------------------------- moving rows
    // (orvik_layer_list_drop.cpp)
    // The selected rows, depth first, not entering a selected row's children unless descend; a
    // selected object track brings the warp tracks right after it.
    void collectMovingRows(PtrArray<OrvikLayer*>& out, bool descend);
    // The whole drop of the selected rows on the target (the flags as the target's feedback
    // set them). 0 when they moved, else the refusal code (shown to the user) or -1 when
    // nothing was to move.
    int dropRows(OrvikLayer* target, bool above, bool onto);
    int checkDrop(const PtrArray<OrvikLayer*>& moving, OrvikLayer* target, bool above, bool onto);
    void adjustDropTarget(OrvikLayer*& target, bool& above, bool& onto);
    void detachRows(const PtrArray<OrvikLayer*>& rows);
    void insertRows(const PtrArray<OrvikLayer*>& rows, OrvikLayer* target, bool above, bool onto);

    // ---------------------------------------------------------------- the host's services
    OrvikTrackManager* trackManager() override { return tracks_; }
    OrvikObjectManager* objectManager() override { return objects_; }
    // The object manager the rows' changes go through from now on (null: the scene alone).
    void setObjectManager(OrvikObjectManager* objects) { objects_ = objects; }
    SceneX* currentScene() override;
    // The keys the rows do not take go to the list's parent (the panel hands them on to the
    // workspace's shortcuts: Ctrl+Z while a row has the focus is Undo).
    bool forwardKeyDown(vqEvent& event) override;
    bool forwardKeyUp(vqEvent& event) override;

    // ---------------------------------------------------------------- following the document
    void onChanges(const ChangeSet& changes) override;
    // A rebuild the notices asked for while a command ran.
    void onIdle() override;
    bool isRebuildWanted() const { return rebuildWanted_; }
    // The rows hold their members by the outgoing scene's names: they go now, and come back
    // from the new scene with its "scene replaced" notice.
    void sceneAboutToBeReplaced(SceneX& outgoing) override;

  private:
    void notifyOwner(int value);
    // The steps of handleCommand.
    bool handleRowCommand(int id, int value, bool shift, bool ctrl);
    void handleOwnCommand(int id, int value);
    void clearSceneSelection();
    void announceSelection();
    // A click on a track row where the timeline has no rows of its own: the row's track and its
    // node are selected (Shift adds, Ctrl toggles).
    void selectTrackRowByClick(OrvikLayer* row, bool shift, bool ctrl);
    // The timeline's tracks take their nodes' selection (a selection made in a view).
    void followSceneSelectionInTracks();
    void handToSelectedRows(OrvikLayer* source, int offset);
    void copyAcrossSweep(OrvikLayer* source, int offset, int rows);
    void scrollBy(int rows);
    void afterRowChange();
    // The track a top-level row stands for (its node's "_AnimTrack"), or null.
    AnimTrack* trackOfRow(const OrvikLayer* row) const;

    int kind_;
    int scrollOffset_ = 0;
    PtrArray<OrvikLayer*> rows_{0, 10};  // owned
    std::unique_ptr<vqScrollbar> scrollBar_;
    std::unique_ptr<OrvikLayerHolder> holder_;
    OrvikTrackManager* tracks_ = nullptr;
    OrvikObjectManager* objects_ = nullptr;
    ChangeAnnouncer* announcer_ = nullptr;
    OrvikSceneManager* scenes_ = nullptr;
    // A rebuild never runs under a row's own command (the row would be deleted under its
    // caller, for instance while a refusal's message box runs its loop): it waits for the end of
    // the commands, at the next idle pass.
    int commandDepth_ = 0;
    bool rebuildWanted_ = false;
};
