// The scene manager's Undo and Redo commands and the refresh of the views after a restore.

#include <iterator>

#include "core/alert_beep.h"
#include "core/busy_cursor.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_services.h"
#include "document/undo_snapshots.h"

namespace {

using Step = UndoRefreshStep;

// When a refresh step runs besides the panel having been created (which the binding sees to).
enum class When : unsigned char {
    always,
    trackManager,                   // a track manager exists
    controlsShown,                  // the animation controls panel is shown
    timelineShown,                  // the animation timeline panel is shown
    trackManagerUnlessModeFlagSet,  // a track manager exists and its mode flag is clear
};

struct RefreshCall {
    Step step;
    When when = When::always;
};

// Members shown in the object views: objects, styles, cameras, groups, image maps, materials,
// profiles.
constexpr RefreshCall kMemberRefresh[] = {
    {Step::materialEditorReload},
    {Step::materialDocksRefresh},
    {Step::objectDrawingRefresh},
    {Step::matchTextObjectsToTracks},
    {Step::resetTimelineRows, When::trackManager},
    {Step::rebuildTimeline, When::trackManager},
    {Step::goToCurrentFrame, When::trackManager},
    {Step::animationControlsRefresh, When::controlsShown},
    {Step::animationTimelineRefresh, When::timelineShown},
    {Step::animationTimelineRefreshTimeline, When::timelineShown},
    {Step::animationTimelineSetCurrentFrame, When::timelineShown},
    {Step::layOutTextBlocks},
    {Step::synchroniseTimelineRows, When::trackManager},
    {Step::objectListRebuildLayers},
    {Step::objectListRefresh},
    {Step::animationTimelineSetCurrentFrame},
    {Step::goToCurrentFrameFully, When::trackManager},
    {Step::updateObjectSelection},
    {Step::previewRefresh},
};

constexpr RefreshCall kLightRefresh[] = {
    {Step::lightEditorReload},
    {Step::resetTimelineRows, When::trackManager},
    {Step::rebuildTimeline, When::trackManager},
    {Step::objectListRebuildLayers},
    {Step::objectListRefresh},
    {Step::goToCurrentFrame, When::trackManager},
    {Step::previewRefresh},
};

constexpr RefreshCall kAnimGlobalsRefresh[] = {
    {Step::layOutTimelineRows, When::trackManager}, {Step::animationTimelineRefresh},
    {Step::animationTimelineSetCurrentFrame},       {Step::animationControlsRefresh},
    {Step::refreshTimeline, When::trackManager},    {Step::previewRefresh},
};

// Tracks, or the whole scene.
constexpr RefreshCall kSceneRefresh[] = {
    {Step::matchTextObjectsToTracks},
    {Step::resetTimelineRows, When::trackManager},
    {Step::rebuildTimeline, When::trackManager},
    {Step::objectListRebuildLayers},
    {Step::goToCurrentFrame, When::trackManager},
    {Step::animationControlsRefresh, When::controlsShown},
    {Step::animationTimelineRefresh, When::timelineShown},
    {Step::animationTimelineRefreshTimeline, When::timelineShown},
    {Step::animationTimelineSetCurrentFrame, When::timelineShown},
    {Step::synchroniseTimelineRows, When::trackManager},
    {Step::objectControlsRefresh},
    {Step::objectListRebuildLayers},
    {Step::objectListRefresh},
    {Step::previewRefresh},
    {Step::updateObjectSelection},
    {Step::animationTimelineSetCurrentFrame},
    {Step::goToCurrentFrame, When::trackManager},
    {Step::previewRefresh},
};

constexpr RefreshCall kTextBlockRefresh[] = {
    {Step::resetTimelineRows, When::trackManager},
    {Step::animationControlsRefresh, When::controlsShown},
    {Step::animationTimelineRefresh, When::timelineShown},
    {Step::animationTimelineRefreshTimeline, When::timelineShown},
    {Step::animationTimelineSetCurrentFrame, When::timelineShown},
    {Step::layOutTextBlocks},
    {Step::rebuildTimeline, When::trackManager},
    {Step::trackLooseFlaggedObjects, When::trackManagerUnlessModeFlagSet},
    {Step::synchroniseTimelineRows, When::trackManagerUnlessModeFlagSet},
    {Step::objectControlsRefresh},
    {Step::objectListRebuildLayers},
    {Step::objectListRefresh},
    {Step::updateObjectSelection},
    {Step::goToCurrentFrame, When::trackManager},
    {Step::animationTimelineSetCurrentFrame},
    {Step::previewRefresh},
};

bool holds(When when, UndoServices& panels) {
    switch (when) {
        case When::always:
            return true;
        case When::trackManager:
            return panels.hasTrackManager();
        case When::controlsShown:
            return panels.animationControlsShown();
        case When::timelineShown:
            return panels.animationTimelineShown();
        case When::trackManagerUnlessModeFlagSet:
            return panels.hasTrackManager() && !panels.trackManagerModeFlag();
    }
    return false;
}

template <size_t N>
void run(const RefreshCall (&calls)[N], UndoServices& panels) {
    for (const RefreshCall& call : calls)
        if (holds(call.when, panels)) panels.refresh(call.step);
}

}  // namespace

namespace {

// One step of the document's history in either direction, under the busy cursor; the beep alone
// when there is no step to take.
void stepDocumentHistory(OrvikSceneManager& manager, bool undo) {
    BusyCursor busy(true, false);
    int undoCount = 0, redoCount = 0;
    SceneX* document = manager.getDocumentScene();
    if (document) getSceneUndoCounts(*document, undoCount, redoCount);
    if ((undo ? undoCount : redoCount) == 0) {
        alertBeep();
        return;
    }
    manager.refreshAfterUndo(undo ? applyUndoSnapshot(*document) : applyRedoSnapshot(*document));
}

}  // namespace

void OrvikSceneManager::undo() {
    stepDocumentHistory(*this, true);
}

void OrvikSceneManager::redo() {
    stepDocumentHistory(*this, false);
}

void OrvikSceneManager::refreshAfterUndo(int code) {
    UndoServices& panels = undoServices();
    switch (code) {
        case kMemberTypeObject:
        case kMemberTypeObjectXStyle:
        case kMemberTypeCamera:
        case kMemberTypeGroup:
        case kMemberTypeImageMap:
        case kMemberTypeMaterial:
        case kMemberTypeProfile:
            run(kMemberRefresh, panels);
            break;
        case kMemberTypeLight:
            run(kLightRefresh, panels);
            break;
        case kMemberTypeAnimGlobals:
            run(kAnimGlobalsRefresh, panels);
            break;
        case kMemberTypeTrack:
            run(kSceneRefresh, panels);
            break;
        case kMemberTypeTextBlock:
            run(kTextBlockRefresh, panels);
            break;
        default:
            break;  // image files, the root and nothing restored refresh no view
    }
}
