// The scene manager's Undo and Redo: only a beep when there is nothing to step, the busy cursor
// around a step, and the model work a step asks of the managers (the text objects of the blocks
// it gave another text laid out again, the tracks evaluated again at the current frame, the
// fragmented objects whose shape it wrote back cut again).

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
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "platform/beep.h"
#include "profiles/profile_i.h"
#include "tests/document/undo_copy_program.h"
#include "tests/support/busy_cursor_recorder.h"
#include "tests/support/timeline_playback_recorder.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using undocopy::StartedDocumentProgram;

// The managers, counting what they are asked; the timeline, counting its stops.
class RecordingUndoModel : public UndoServices, public TimelinePlaybackRecorder {
  public:
    void layOutTextBlocks(const std::vector<NameRef>& blocks) override {
        ++layOuts;
        for (const NameRef& block : blocks)
            laidOut.emplace_back(block.getName());
    }
    void evaluateTracksAtCurrentFrame() override { ++evaluations; }
    void rebuildFragments(const std::vector<NameRef>& objects) override {
        for (const NameRef& object : objects)
            recut.emplace_back(object.getName());
    }
    int layOuts = 0;
    std::vector<std::string> laidOut;  // the blocks of every lay-out, in order
    int evaluations = 0;
    std::vector<std::string> recut;  // the objects of every fragment rebuild, in order
};

class UndoCommandsTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
    RecordingUndoModel model;
    ScopedService<UndoServices> installed{model};
    ScopedService<TimelinePlayback> installedPlayback{model};
    OrvikSceneManager manager;

    // One undo and one redo: each asks the managers for the names expected, the undo first.
    void stepBackAndForth(std::vector<std::string>& asked,
                          const std::vector<std::string>& expected) {
        asked.clear();
        manager.undo();
        EXPECT_EQ(asked, expected);
        manager.redo();
        std::vector<std::string> twice = expected;
        twice.insert(twice.end(), expected.begin(), expected.end());
        EXPECT_EQ(asked, twice);
    }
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

// A member-list state that gives a text block another text has its text objects laid out again,
// the block's and no other's, once per step; a state that leaves every block's text as it was
// lays out nothing (a build of a text re-bases its track's poses, which the restore holds as they
// were), nor does a whole scene, which brings the text objects back with their blocks.
TEST_F(UndoCommandsTest, OnlyTheBlocksARestoreGaveAnotherTextAreLaidOutAgain) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    auto* ball = ObjectP::createSphereObject(&document, "Ball", 1);
    auto* style = new ObjectXStyle(&document, "Style");
    auto* paint = new MaterialX(&document, "Paint");
    auto* title = new TextBlock(&document, "Title Block");
    auto* other = new TextBlock(&document, "Other Block");
    auto* light = new LightX(&document, "Key");
    auto* track = new AnimTrack(&document, "Track A", AnimTrack::kObjectTrack);
    const auto typeInto = [](TextBlock* block) { block->addChar(new TextChar(uint16_t('A'))); };
    const std::vector<std::string> none, titleOnly{"Title Block"};
    const struct {
        const char* name;
        std::function<void()> recordAndEdit;
        std::vector<std::string> laidOut;  // by the undo, and again by the redo
    } cases[] = {
        {"the block, its text changed since",
         [&] {
             recordUndoForMember(title, false, undoactions::kEditText);
             typeInto(title);
         },
         titleOnly},
        {"the block and another, only the first changed",
         [&] {
             recordUndo({title, other}, false, undoactions::kEditText);
             typeInto(title);
         },
         titleOnly},
        {"the block, its text as it was",
         [&] { recordUndoForMember(title, false, undoactions::kEditText); }, none},
        {"an object", [&] { recordUndoForMember(ball, true, undoactions::kApplyMaterial); }, none},
        {"a style", [&] { recordUndoForMember(style, false, undoactions::kCopyStyles); }, none},
        {"a material", [&] { recordUndoForMember(paint, false, undoactions::kApplyMaterial); },
         none},
        {"a light", [&] { recordUndoForMember(light, false, undoactions::kApplyLight); }, none},
        {"a track", [&] { recordUndoForMember(track, false, undoactions::kMove); }, none},
        {"a rename", [&] { recordRenameUndo(document, "Ball", "Ball", undoactions::kRename); },
         none},
        {"the whole scene, the block's text changed since",
         [&] {
             recordSceneUndo(document, true, undoactions::kEditText);
             typeInto(title);
         },
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.recordAndEdit();
        model.layOuts = 0;
        stepBackAndForth(model.laidOut, c.laidOut);
        EXPECT_EQ(model.layOuts, c.laidOut.empty() ? 0 : 2);
    }
}

// Fragments are no part of a member-list state: a state that wrote back what a fragmented
// object's shape comes from (its face, its style, the style's perimeter or hole profile) has the
// object cut again, at the undo and at the redo; an object without fragments is not, nor is
// anything after a whole scene, which brings the fragments back with the outlines.
TEST_F(UndoCommandsTest, ObjectsWhoseShapeARestoreWroteBackAreCutAgain) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    SceneX& document = *manager.getDocumentScene();
    for (const char* name : {"Cut Face", "Whole Face", "Bevel", "Hole"})
        new ProfileI(&document, name);
    auto* style = new ObjectXStyle(&document, "Cut Style");
    style->setPerimProfile("Bevel");
    style->setTrackProfile(false);  // the holes have a bevel of their own
    style->setHoleProfile("Hole");
    auto* cut = new ObjectX(&document, "Cut");
    cut->setFace("Cut Face");
    cut->setStyle("Cut Style");
    cut->setStateFlag(Object::kStateHasFragments, true);
    auto* whole = new ObjectX(&document, "Whole");
    whole->setFace("Whole Face");
    whole->setStyle("Cut Style");
    const auto member = [&](const char* name) { return document.findMemberByName(name); };
    const std::vector<std::string> none, cutOnly{"Cut"};
    const struct {
        const char* name;
        std::function<void()> record;
        std::vector<std::string> recut;  // by the undo, and again by the redo
    } cases[] = {
        {"the face",
         [&] { recordUndoForMember(member("Cut Face"), true, undoactions::kDeletePoints); },
         cutOnly},
        {"the style", [&] { recordUndoForMember(style, false, undoactions::kCopyStyles); },
         cutOnly},
        {"the perimeter profile",
         [&] { recordUndoForMember(member("Bevel"), true, undoactions::kDeletePoints); }, cutOnly},
        {"the hole profile",
         [&] { recordUndoForMember(member("Hole"), true, undoactions::kDeletePoints); }, cutOnly},
        {"an unfragmented object's face",
         [&] { recordUndoForMember(member("Whole Face"), true, undoactions::kDeletePoints); },
         none},
        {"the object itself", [&] { recordUndoForMember(cut, true, undoactions::kMove); }, none},
        {"the whole scene", [&] { recordSceneUndo(document, true, undoactions::kDeletePoints); },
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        stepBackAndForth(model.recut, c.recut);
    }
}

// Every step evaluates the tracks at the current frame once, whatever its state was about: the
// tracks, what they move or follow, the frame itself (the animation settings), or nothing a track
// reads.
TEST_F(UndoCommandsTest, EveryStepPlacesTheNodesAgainAtTheCurrentFrame) {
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
    } cases[] = {
        {"track", [&] { recordUndoForMember(track, false, undoactions::kMove); }},
        {"object", [&] { recordUndoForMember(ball, false, undoactions::kMove); }},
        {"light", [&] { recordUndoForMember(light, false, undoactions::kApplyLight); }},
        {"material", [&] { recordUndoForMember(paint, false, undoactions::kApplyMaterial); }},
        {"whole scene", [&] { recordSceneUndo(document, true, undoactions::kEditText); }},
        {"animation settings",
         [&] { recordUndoForMember(globals, false, undoactions::kMotionBlur); }},
        {"rename", [&] { recordRenameUndo(document, "Ball", "Ball", undoactions::kRename); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        model.evaluations = 0;
        manager.undo();
        EXPECT_EQ(model.evaluations, 1);
        manager.redo();
        EXPECT_EQ(model.evaluations, 2);
    }
}

}  // namespace
