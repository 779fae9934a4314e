// The scene manager's Undo and Redo: only a beep when there is nothing to step, the busy cursor
// around a step, and the model work a step asks of the managers for what it restored (the text
// objects laid out again, the tracks evaluated again at the current frame).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "core/busy_cursor.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/undo_history.h"
#include "document/scene_manager.h"
#include "document/undo_services.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "platform/beep.h"
#include "tests/document/undo_copy_program.h"
#include "tests/support/busy_cursor_recorder.h"
#include "tests/support/timeline_playback_recorder.h"
#include "text/text_block.h"

namespace {

using undocopy::StartedDocumentProgram;

// The managers, counting what they are asked; the timeline, counting its stops.
class RecordingUndoModel : public UndoServices, public TimelinePlaybackRecorder {
  public:
    void layOutTextBlocks() override { ++layOuts; }
    void evaluateTracksAtCurrentFrame() override { ++evaluations; }
    int layOuts = 0;
    int evaluations = 0;
};

class UndoCommandsTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
    RecordingUndoModel model;
    ScopedService<UndoServices> installed{model};
    ScopedService<TimelinePlayback> installedPlayback{model};
    OrvikSceneManager manager;
};

// Nothing to step: the beep and nothing else, with or without a document and with undo off.
TEST_F(UndoCommandsTest, NothingToStepOnlyBeeps) {
    const auto stepOnce = [&](bool undo) {
        const int beeps = platform::beepCount();
        model.layOuts = 0;
        model.playbackStops = 0;
        undo ? manager.undo() : manager.redo();
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_EQ(model.layOuts, 0);
        EXPECT_EQ(model.playbackStops, 0);
    };
    stepOnce(true);  // no document
    stepOnce(false);
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    stepOnce(true);  // an empty history
    stepOnce(false);
    SceneX& document = *manager.getDocumentScene();
    auto* light = new LightX(&document, "Key");
    setSceneUndoDepth(document, 0);  // undo off
    recordUndoForMember(light, false, undoactions::kApplyLight);
    stepOnce(true);
    EXPECT_EQ(document.getUndoHistory()->getCurrentCount(), 0);
}

TEST_F(UndoCommandsTest, UndoAndRedoStepTheDocumentUnderTheBusyCursor) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* light = new LightX(&document, "Key");
    light->setIntensity(1);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    light->setIntensity(5);

    BusyCursorRecorder cursor;
    const int beeps = platform::beepCount();
    manager.undo();
    EXPECT_EQ(light->getIntensity(), 1);
    EXPECT_EQ(model.playbackStops, 1);
    ASSERT_FALSE(cursor.shown.empty());
    EXPECT_EQ(cursor.shown.front(), BusyCursor::kPlainFirstCursorId);
    EXPECT_EQ(cursor.arrows, 1);

    manager.redo();
    EXPECT_EQ(light->getIntensity(), 5);
    EXPECT_EQ(platform::beepCount(), beeps);
}

// The animation settings of a document that never changed them hold their defaults and no
// modified mark: undoing the first change to any of them gives the defaults back (and the mark as
// it was, so a save writes no block for them), and redo gives the change again, whichever way the
// state was recorded.
TEST_F(UndoCommandsTest, UndoOfTheFirstChangeToTheAnimationSettingsGivesThemBack) {
    struct Case {
        const char* name;
        std::function<void(AnimGlobals&)> change;
        std::function<double(const AnimGlobals&)> read;
    };
    const Case cases[] = {
        {"motion blur passes", [](AnimGlobals& g) { g.setMotionBlurPasses(16); },
         [](const AnimGlobals& g) { return double(g.getMotionBlurPasses()); }},
        {"shutter", [](AnimGlobals& g) { g.setMotionBlurShutter(45); },
         [](const AnimGlobals& g) { return g.getMotionBlurShutter(); }},
        {"frame end", [](AnimGlobals& g) { g.setFrameEnd(90); },
         [](const AnimGlobals& g) { return double(g.getFrameEnd()); }},
        {"frame rate", [](AnimGlobals& g) { g.setFramesPerSecond(25); },
         [](const AnimGlobals& g) { return double(g.getFramesPerSecond()); }},
        {"frame display", [](AnimGlobals& g) { g.setDisplayAsFrames(true); },
         [](const AnimGlobals& g) { return double(g.getDisplayAsFrames()); }},
    };
    for (const Case& c : cases) {
        for (bool copyFlag : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (copyFlag ? ", snapshot copy" : ", plain copy"));
            manager.setDocument(std::make_unique<SceneX>(), nullptr);
            auto* globals = getAnimGlobals(manager.getDocumentScene());
            ASSERT_NE(globals, nullptr);
            ASSERT_FALSE(globals->isModified());
            const double before = c.read(*globals);
            recordUndoForMember(globals, copyFlag, undoactions::kMotionBlur);
            c.change(*globals);
            const double changed = c.read(*globals);
            ASSERT_NE(changed, before);

            manager.undo();
            EXPECT_EQ(c.read(*globals), before);
            EXPECT_FALSE(globals->isModified());
            manager.redo();
            EXPECT_EQ(c.read(*globals), changed);
            EXPECT_TRUE(globals->isModified());
            manager.undo();
            EXPECT_EQ(c.read(*globals), before);
        }
    }
}

// A state about other members holds no animation settings: stepping it leaves a change made to
// them since as it is.
TEST_F(UndoCommandsTest, AStateOfOtherMembersLeavesTheAnimationSettings) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* light = new LightX(&document, "Key");
    light->setIntensity(1);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    light->setIntensity(5);
    auto* globals = getAnimGlobals(&document);
    globals->setMotionBlurPasses(8);
    manager.undo();
    EXPECT_EQ(light->getIntensity(), 1);
    EXPECT_EQ(globals->getMotionBlurPasses(), 8);
    manager.redo();
    EXPECT_EQ(light->getIntensity(), 5);
    EXPECT_EQ(globals->getMotionBlurPasses(), 8);
}

// The text objects are laid out again, once per step, after the states about members they are
// made of or shown with, and not after the others: lights, tracks and whole scenes leave them as
// the state had them.
TEST_F(UndoCommandsTest, TextObjectsAreLaidOutAgainAfterTheStatesThatCanChangeThem) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* ball = ObjectP::createSphereObject(&document, "Ball", 1);
    auto* style = new ObjectXStyle(&document, "Style");
    auto* paint = new MaterialX(&document, "Paint");
    auto* block = new TextBlock(&document, "TextBlock.1");
    auto* light = new LightX(&document, "Key");
    auto* track = new AnimTrack(&document, "Track A", AnimTrack::kObjectTrack);
    const struct {
        const char* name;
        std::function<void()> record;
        bool laidOut;
    } cases[] = {
        {"object", [&] { recordUndoForMember(ball, false, undoactions::kMove); }, true},
        {"style", [&] { recordUndoForMember(style, false, undoactions::kCopyStyles); }, true},
        {"material", [&] { recordUndoForMember(paint, false, undoactions::kApplyMaterial); }, true},
        {"text block", [&] { recordUndoForMember(block, false, undoactions::kEditText); }, true},
        {"object rename", [&] { recordRenameUndo(document, "Ball", "Ball", undoactions::kRename); },
         true},
        // What a state is about is its first member.
        {"material first",
         [&] {
             recordUndo({paint, light}, false, undoactions::kApplyLight);
         },
         true},
        {"light", [&] { recordUndoForMember(light, false, undoactions::kApplyLight); }, false},
        {"light first",
         [&] {
             recordUndo({light, paint}, false, undoactions::kApplyLight);
         },
         false},
        {"track", [&] { recordUndoForMember(track, false, undoactions::kMove); }, false},
        {"light rename", [&] { recordRenameUndo(document, "Key", "Key", undoactions::kRename); },
         false},
        {"whole scene", [&] { recordSceneUndo(document, true, undoactions::kEditText); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        model.layOuts = 0;
        manager.undo();
        EXPECT_EQ(model.layOuts, c.laidOut ? 1 : 0);
        manager.redo();
        EXPECT_EQ(model.layOuts, c.laidOut ? 2 : 0);
    }
}

// The tracks place their nodes again at the current frame, once per step, after the states that
// can change where they stand (the tracks themselves, what they move or follow, a whole scene),
// and not after a state of the animation settings, which the timeline shows itself.
TEST_F(UndoCommandsTest, TheTracksPlaceTheNodesAgainAfterTheStatesThatCanMoveThem) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* ball = ObjectP::createSphereObject(&document, "Ball", 1);
    auto* light = new LightX(&document, "Key");
    auto* paint = new MaterialX(&document, "Paint");
    auto* track = new AnimTrack(&document, "Track A", AnimTrack::kObjectTrack);
    AnimGlobals* globals = getAnimGlobals(&document);
    ASSERT_NE(globals, nullptr);
    const struct {
        const char* name;
        std::function<void()> record;
        bool evaluated;
    } cases[] = {
        {"track", [&] { recordUndoForMember(track, false, undoactions::kMove); }, true},
        {"object", [&] { recordUndoForMember(ball, false, undoactions::kMove); }, true},
        {"light", [&] { recordUndoForMember(light, false, undoactions::kApplyLight); }, true},
        {"material", [&] { recordUndoForMember(paint, false, undoactions::kApplyMaterial); }, true},
        {"whole scene", [&] { recordSceneUndo(document, true, undoactions::kEditText); }, true},
        {"animation settings",
         [&] { recordUndoForMember(globals, false, undoactions::kMotionBlur); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        model.evaluations = 0;
        manager.undo();
        EXPECT_EQ(model.evaluations, c.evaluated ? 1 : 0);
        manager.redo();
        EXPECT_EQ(model.evaluations, c.evaluated ? 2 : 0);
    }
}

}  // namespace
