#pragma once
// What undo and redo ask of the panels and managers above the document (the services pattern is
// in core/services.h). The panels and the track manager refresh themselves after a state is
// restored; which of them are told, and in which order, depends on what the state held
// (OrvikSceneManager::refreshAfterUndo). The defaults are those of a program without panels:
// nothing is told.

#include "core/services.h"

// One refresh call of a panel or manager. The binding skips panels that were not created; the
// conditions "when shown" and "when a track manager exists" are asked separately.
enum class UndoRefreshStep : int {
    materialEditorReload,  // reload, re-select its edited swatch, re-read the swatch name
    materialDocksRefresh,
    objectDrawingRefresh,      // the panel's two refresh calls
    matchTextObjectsToTracks,  // object manager
    layOutTextBlocks,          // object manager: blocks laid out, objects of changed blocks rebuilt
    updateObjectSelection,     // object manager
    resetTimelineRows,         // track manager
    layOutTimelineRows,        // track manager
    rebuildTimeline,           // track manager
    refreshTimeline,           // track manager
    synchroniseTimelineRows,   // track manager
    goToCurrentFrame,          // track manager
    goToCurrentFrameFully,     // track manager, with full update
    trackLooseFlaggedObjects,  // track manager: objects with flag 8 and no track on "Object
                               // Track.1"
    animationControlsRefresh,
    animationTimelineRefresh,
    animationTimelineRefreshTimeline,
    animationTimelineSetCurrentFrame,
    lightEditorReload,  // reload of its edited light, refresh
    objectListRebuildLayers,
    objectListRefresh,
    objectControlsRefresh,
    previewRefresh,  // the 3D preview
};

class UndoServices {
  public:
    virtual ~UndoServices() = default;
    // One refresh call. Nothing.
    virtual void refresh(UndoRefreshStep /*step*/) {}
    // Whether the animation controls and the animation timeline panels are shown. No.
    virtual bool animationControlsShown() { return false; }
    virtual bool animationTimelineShown() { return false; }
    // Whether a track manager exists, and its mode flag (set: flagged objects are left off
    // tracks). No.
    virtual bool hasTrackManager() { return false; }
    virtual bool trackManagerModeFlag() { return false; }
};

inline UndoServices& undoServices() {
    return Service<UndoServices>::get();
}
