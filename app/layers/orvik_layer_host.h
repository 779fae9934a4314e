#pragma once
// OrvikLayerHost: what a layer row asks of the list that holds it. A row handles its own clicks,
// toggles and renames, but a few of its answers depend on the rows around it (a Shift click
// selects a run of visible rows, every click ends the renames of the other rows) or on the
// application around the list (the track manager, the object manager, the frame window's
// shortcuts). The list (OrvikLayerList) implements this interface and hands itself to its rows
// with OrvikLayer::setHost; a row without a host answers with its own subtree alone and skips
// the application's steps.

class OrvikLayer;
class OrvikObjectManager;
class OrvikTrackManager;
class SceneX;
class vqEvent;

class OrvikLayerHost {
  public:
    virtual ~OrvikLayerHost() = default;

    // ---- The list's rows
    // Ends every rename in progress in the list (OrvikLayer::commitRename on each row).
    virtual void commitRenames() = 0;
    // The first selected row (OrvikLayer::isSelected) in the list's visible order, or null.
    virtual OrvikLayer* firstSelectedVisibleRow() = 0;
    // Deselects every row of the list, the scene selection with it (OrvikLayer::deselectTree).
    virtual void deselectAll() = 0;
    // The row whose children hold the row; null for a top-level row or a row not in the list.
    virtual OrvikLayer* findParentRow(OrvikLayer* row) = 0;
    // The row's position in the list's visible order, -1 when it is not shown.
    virtual int visibleIndexOf(OrvikLayer* row) = 0;
    // The row at a position of the list's visible order, or null.
    virtual OrvikLayer* visibleRowAt(int position) = 0;

    // ---- The application around the list (null or nothing when absent)
    virtual OrvikTrackManager* trackManager() { return nullptr; }
    virtual OrvikObjectManager* objectManager() { return nullptr; }
    // The current document's scene (new group nulls are made there); null without a document.
    virtual SceneX* currentScene() { return nullptr; }
    // The keys a row does not take, for the frame window's shortcut handling; its answer.
    virtual bool forwardKeyDown(vqEvent& /*event*/) { return true; }
    virtual bool forwardKeyUp(vqEvent& /*event*/) { return true; }
    // A row of kind 1 was dropped on another row's icon area: the timeline's "Move To New
    // Track" command, when the Animation Timeline panel exists.
    virtual void requestMoveToNewTrack() {}
};
