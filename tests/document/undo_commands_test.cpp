// The scene manager's Undo and Redo: only a beep when there is nothing to step, the busy cursor
// around a step, and which panels and managers are told after a restore, in which order, for
// each kind of restored state.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/busy_cursor.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/scene_manager.h"
#include "document/undo_services.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/light.h"
#include "platform/beep.h"
#include "tests/document/undo_copy_program.h"
#include "tests/support/busy_cursor_recorder.h"
#include "tests/support/timeline_playback_recorder.h"

namespace {

using undocopy::StartedDocumentProgram;
using S = UndoRefreshStep;

// The panels and managers, recording what they are told.
class RecordingPanels : public UndoServices, public TimelinePlaybackRecorder {
  public:
    void refresh(UndoRefreshStep step) override { steps.push_back(step); }
    bool animationControlsShown() override { return controlsShown; }
    bool animationTimelineShown() override { return timelineShown; }
    bool hasTrackManager() override { return trackManager; }
    bool trackManagerModeFlag() override { return modeFlag; }

    std::vector<UndoRefreshStep> steps;
    bool controlsShown = true;
    bool timelineShown = true;
    bool trackManager = true;
    bool modeFlag = false;
};

class UndoCommandsTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
    RecordingPanels panels;
    ScopedService<UndoServices> installed{panels};
    ScopedService<TimelinePlayback> installedPlayback{panels};
    OrvikSceneManager manager;
};

// Each code's calls with every panel shown and a track manager whose mode flag is clear.
TEST_F(UndoCommandsTest, RefreshCallsPerRestoredKind) {
    const std::vector<S> members = {S::materialEditorReload,
                                    S::materialDocksRefresh,
                                    S::objectDrawingRefresh,
                                    S::matchTextObjectsToTracks,
                                    S::resetTimelineRows,
                                    S::rebuildTimeline,
                                    S::goToCurrentFrame,
                                    S::animationControlsRefresh,
                                    S::animationTimelineRefresh,
                                    S::animationTimelineRefreshTimeline,
                                    S::animationTimelineSetCurrentFrame,
                                    S::layOutTextBlocks,
                                    S::synchroniseTimelineRows,
                                    S::objectListRebuildLayers,
                                    S::objectListRefresh,
                                    S::animationTimelineSetCurrentFrame,
                                    S::goToCurrentFrameFully,
                                    S::updateObjectSelection,
                                    S::previewRefresh};
    const std::vector<S> light = {
        S::lightEditorReload, S::resetTimelineRows, S::rebuildTimeline, S::objectListRebuildLayers,
        S::objectListRefresh, S::goToCurrentFrame,  S::previewRefresh};
    const std::vector<S> globals = {S::layOutTimelineRows,
                                    S::animationTimelineRefresh,
                                    S::animationTimelineSetCurrentFrame,
                                    S::animationControlsRefresh,
                                    S::refreshTimeline,
                                    S::previewRefresh};
    const std::vector<S> scene = {S::matchTextObjectsToTracks,
                                  S::resetTimelineRows,
                                  S::rebuildTimeline,
                                  S::objectListRebuildLayers,
                                  S::goToCurrentFrame,
                                  S::animationControlsRefresh,
                                  S::animationTimelineRefresh,
                                  S::animationTimelineRefreshTimeline,
                                  S::animationTimelineSetCurrentFrame,
                                  S::synchroniseTimelineRows,
                                  S::objectControlsRefresh,
                                  S::objectListRebuildLayers,
                                  S::objectListRefresh,
                                  S::previewRefresh,
                                  S::updateObjectSelection,
                                  S::animationTimelineSetCurrentFrame,
                                  S::goToCurrentFrame,
                                  S::previewRefresh};
    const std::vector<S> text = {S::resetTimelineRows,
                                 S::animationControlsRefresh,
                                 S::animationTimelineRefresh,
                                 S::animationTimelineRefreshTimeline,
                                 S::animationTimelineSetCurrentFrame,
                                 S::layOutTextBlocks,
                                 S::rebuildTimeline,
                                 S::trackLooseFlaggedObjects,
                                 S::synchroniseTimelineRows,
                                 S::objectControlsRefresh,
                                 S::objectListRebuildLayers,
                                 S::objectListRefresh,
                                 S::updateObjectSelection,
                                 S::goToCurrentFrame,
                                 S::animationTimelineSetCurrentFrame,
                                 S::previewRefresh};
    const struct {
        int code;
        const std::vector<S>& steps;
    } cases[] = {
        {1, members}, {2, members}, {4, members},  {5, members}, {6, members}, {8, members},
        {9, members}, {3, light},   {11, globals}, {12, scene},  {15, text},
    };
    for (const auto& c : cases) {
        panels.steps.clear();
        manager.refreshAfterUndo(c.code);
        EXPECT_EQ(panels.steps, c.steps) << "code " << c.code;
    }
    // Image files, the root, nodes, nothing restored and unknown codes refresh nothing.
    for (int code : {7, 10, 0, -1, 13, 14, 16, 99}) {
        panels.steps.clear();
        manager.refreshAfterUndo(code);
        EXPECT_TRUE(panels.steps.empty()) << "code " << code;
    }
}

// Hidden panels and a missing track manager drop exactly their calls.
TEST_F(UndoCommandsTest, ConditionalRefreshCalls) {
    const auto countOf = [&](S step) {
        return int(std::count(panels.steps.begin(), panels.steps.end(), step));
    };
    struct Case {
        bool controls, timeline, trackManager, modeFlag;
        int code;
        S step;
        int expected;
    };
    const Case cases[] = {
        {false, true, true, false, 1, S::animationControlsRefresh, 0},
        {true, false, true, false, 1, S::animationTimelineRefresh, 0},
        // the timeline's current frame is also set once unconditionally
        {true, false, true, false, 12, S::animationTimelineSetCurrentFrame, 1},
        {true, true, false, false, 12, S::goToCurrentFrame, 0},
        {true, true, false, false, 3, S::rebuildTimeline, 0},
        {true, true, true, true, 15, S::trackLooseFlaggedObjects, 0},
        {true, true, true, true, 15, S::synchroniseTimelineRows, 0},
        {true, true, true, false, 15, S::trackLooseFlaggedObjects, 1},
        {false, false, false, false, 11, S::animationControlsRefresh, 1},  // not "when shown"
    };
    for (const Case& c : cases) {
        panels.controlsShown = c.controls;
        panels.timelineShown = c.timeline;
        panels.trackManager = c.trackManager;
        panels.modeFlag = c.modeFlag;
        panels.steps.clear();
        manager.refreshAfterUndo(c.code);
        EXPECT_EQ(countOf(c.step), c.expected) << "code " << c.code << " step " << int(c.step);
        EXPECT_EQ(countOf(S::previewRefresh) > 0, true) << "code " << c.code;
    }
}

// Nothing to step: the beep and nothing else, with or without a document and with undo off.
TEST_F(UndoCommandsTest, NothingToStepOnlyBeeps) {
    const auto stepOnce = [&](bool undo) {
        const int beeps = platform::beepCount();
        panels.steps.clear();
        panels.playbackStops = 0;
        undo ? manager.undo() : manager.redo();
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_TRUE(panels.steps.empty());
        EXPECT_EQ(panels.playbackStops, 0);
    };
    stepOnce(true);  // no document
    stepOnce(false);
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    stepOnce(true);  // an empty history
    stepOnce(false);
    SceneX& document = *manager.getDocumentScene();
    auto* light = new LightX(&document, "Key");
    setSceneUndoDepth(document, 0);  // undo off
    recordUndoForMember(light, false);
    stepOnce(true);
    EXPECT_EQ(document.getUndoHistory()->getCurrentCount(), 0);
}

TEST_F(UndoCommandsTest, UndoAndRedoStepTheDocumentUnderTheBusyCursor) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* light = new LightX(&document, "Key");
    light->setIntensity(1);
    recordUndoForMember(light, false);
    light->setIntensity(5);

    BusyCursorRecorder cursor;
    const int beeps = platform::beepCount();
    manager.undo();
    EXPECT_EQ(light->getIntensity(), 1);
    EXPECT_EQ(panels.steps.front(), S::lightEditorReload);  // a light's refresh
    EXPECT_EQ(panels.playbackStops, 1);
    ASSERT_FALSE(cursor.shown.empty());
    EXPECT_EQ(cursor.shown.front(), BusyCursor::kPlainFirstCursorId);
    EXPECT_EQ(cursor.arrows, 1);

    panels.steps.clear();
    manager.redo();
    EXPECT_EQ(light->getIntensity(), 5);
    EXPECT_EQ(panels.steps.front(), S::lightEditorReload);
    EXPECT_EQ(platform::beepCount(), beeps);
}

}  // namespace
