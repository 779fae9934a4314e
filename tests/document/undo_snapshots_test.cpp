// Undo states: a long run of random edits undone and redone state by state against the saved
// text of each state, and the kinds of state one by one (whole scene, member list, rename), the
// depth and the counts.

#include "document/undo_snapshots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/undo_history.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "tests/document/undo_copy_program.h"
#include "tests/document/undo_random_edits.h"
#include "tests/document/undo_scene_text.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using undocopy::StartedDocumentProgram;

using undotest::membersOfType;
using undotest::undoSceneText;

class UndoSnapshotsTest : public ::testing::Test {
  protected:
    StartedDocumentProgram program;
    SceneX scene;
};

// The number of members of each type.
std::vector<int> memberCounts(const SceneX& scene) {
    std::vector<int> counts;
    for (int type = 0; type < kMemberTypeCount; ++type)
        counts.push_back(scene.getMemberCount(type));
    return counts;
}

// The seeds of the random run: four (2 once undid a move into a new copy of a profile), and for a
// long run the seeds 1 to TOLBRENT_UNDO_SEEDS too.
std::vector<uint64_t> randomRunSeeds() {
    std::vector<uint64_t> seeds{2, 45, 54, 70};
    if (const char* more = std::getenv("TOLBRENT_UNDO_SEEDS"))
        for (uint64_t seed = 1; seed <= std::strtoull(more, nullptr, 10); ++seed)
            seeds.push_back(seed);
    return seeds;
}

// Random edits of every kind on a rich scene, each recorded as its command records it, undone
// one by one back to the first (each undo gives back the saved text of the state before its
// edit, so undoing them all gives back the original save byte for byte), then redone to the last
// (each redo the text after its edit): no cycle adds or loses a member.
TEST_F(UndoSnapshotsTest, RandomEditsOfEveryKindUndoneAndRedoneStateByState) {
    const bool longRun = std::getenv("TOLBRENT_UNDO_SEEDS") != nullptr;
    for (const uint64_t seed : randomRunSeeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SceneX rich;
        undotest::buildRichScene(rich, 2026);
        const std::vector<int> original = memberCounts(rich);
        undotest::RandomEditor editor(rich, seed);
        constexpr int kEdits = 150;
        // Every undo and redo announces what it changed (members that only refer to a renamed
        // one follow its rename).
        const int recorded = undotest::expectStepwiseUndoRedo(
            rich, kEdits, [&] { return editor.edit(); });
        EXPECT_GE(recorded, kEdits * 3 / 4);  // edits that found nothing to do recorded nothing
        for (int drawn : editor.drawn())
            EXPECT_GT(drawn, 0);  // every kind of edit was made
        if (longRun) {
            std::printf("seed %llu: %d edits, %d states;", static_cast<unsigned long long>(seed),
                        kEdits, recorded);
            for (int kind = 0; kind < undotest::RandomEditor::kKindCount; ++kind)
                std::printf(" %s %d", undotest::RandomEditor::kKinds[kind],
                            editor.drawn()[size_t(kind)]);
            std::printf("\n");
        }
        const std::vector<int> edited = memberCounts(rich);
        int undoCount = 0, redoCount = 0;
        getSceneUndoCounts(rich, undoCount, redoCount);
        EXPECT_EQ(undoCount, recorded);
        EXPECT_EQ(redoCount, 0);
        while (applyUndoSnapshot(rich)) {
        }
        EXPECT_EQ(memberCounts(rich), original);
        while (applyRedoSnapshot(rich)) {
        }
        EXPECT_EQ(memberCounts(rich), edited);
    }
    // At a depth below the number of edits the oldest states drop as the run goes, while the
    // states kept share their copies: the last states still undo and redo exactly.
    SceneX rich;
    undotest::buildRichScene(rich, 2026);
    undotest::RandomEditor editor(rich, 45);
    EXPECT_GT(undotest::expectStepwiseUndoRedo(rich, 150, [&] { return editor.edit(); }, 12), 12);
}

// The result of each kind of state says what it restored: the kind, and the members with their
// types.
TEST_F(UndoSnapshotsTest, ResultsPerKindOfState) {
    auto* light = new LightX(&scene, "Key");
    auto* material = new MaterialX(&scene, "Paint");
    auto* ball = ObjectP::createSphereObject(&scene, "Ball", 1);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    recordUndo({material, light}, false, undoactions::kApplyMaterial);
    recordRenameUndo(scene, "Ball", "Ball 2", undoactions::kRename);
    ball->setName("Ball 2");
    recordSceneUndo(scene, true, undoactions::kDuplicate);

    using Members = std::vector<std::pair<const SceneMember*, MemberType>>;
    const auto members = [](const UndoResult& result) {
        Members out;
        for (const RestoredMember& m : result.members)
            out.emplace_back(m.member, m.type);
        return out;
    };
    const Members pair = {{material, kMemberTypeMaterial}, {light, kMemberTypeLight}};
    const struct {
        bool undo;
        UndoRestored what;
        Members members;
    } steps[] = {
        {true, UndoRestored::wholeScene, {}},
        {true, UndoRestored::rename, {{ball, kMemberTypeObject}}},
        {true, UndoRestored::memberList, pair},
        {true, UndoRestored::memberList, {{light, kMemberTypeLight}}},
        {true, UndoRestored::nothing, {}},
        {false, UndoRestored::memberList, {{light, kMemberTypeLight}}},
        {false, UndoRestored::memberList, pair},
        {false, UndoRestored::rename, {{ball, kMemberTypeObject}}},
        {false, UndoRestored::wholeScene, {}},
        {false, UndoRestored::nothing, {}},
    };
    for (const auto& step : steps) {
        const UndoResult result = step.undo ? applyUndoSnapshot(scene) : applyRedoSnapshot(scene);
        EXPECT_EQ(result.what, step.what);
        EXPECT_EQ(members(result), step.members);
        EXPECT_EQ(bool(result), step.what != UndoRestored::nothing);
        if (step.what == UndoRestored::rename) {
            EXPECT_STREQ(ball->getName(), step.undo ? "Ball" : "Ball 2");
        }
    }
}

// A whole-scene state gives back the objects as they were: the deleted one comes back, the one
// made after the state goes; the redo takes the scene back to after the edits.
TEST_F(UndoSnapshotsTest, WholeSceneStatesBringDeletedObjectsBackAndRemoveAddedOnes) {
    ObjectP::createSphereObject(&scene, "Kept", 1);
    auto* doomed = ObjectP::createCubeObject(&scene, "Doomed", 1, 1, 1);
    new AnimTrack(&scene, "Track A", AnimTrack::kObjectTrack);
    scene.addToSelection(doomed, 1, false);
    recordStructureUndo(scene, true, undoactions::kDelete);
    delete doomed;
    ObjectP::createConeObject(&scene, "Added", 1, 2);
    new AnimTrack(&scene, "Track B", AnimTrack::kObjectTrack);

    EXPECT_EQ(applyUndoSnapshot(scene).what, UndoRestored::wholeScene);
    SceneMember* back = scene.findMember(kMemberTypeObject, "Doomed");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Added"), nullptr);  // made after the state
    ASSERT_EQ(scene.getMemberCount(kMemberTypeTrack), 1);              // tracks as recorded
    EXPECT_STREQ(scene.getMember(kMemberTypeTrack, 0)->getName(), "Track A");
    ASSERT_EQ(scene.getSelectionCount(), 1);
    EXPECT_EQ(scene.getSelected(0), back);

    EXPECT_EQ(applyRedoSnapshot(scene).what, UndoRestored::wholeScene);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeTrack), 2);
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Doomed"), nullptr);
    EXPECT_NE(scene.findMember(kMemberTypeObject, "Added"), nullptr);
    EXPECT_EQ(scene.getSelectionCount(), 0);
}

// A whole-scene undo puts every recorded node back under the parent it had: one whose parent
// was deleted after the state (the parent comes back after it in the member order), and one moved
// from the root to another parent.
TEST_F(UndoSnapshotsTest, WholeSceneStatesPutNodesBackUnderTheirRecordedParents) {
    auto* child = ObjectP::createCubeObject(&scene, "Child", 1, 1, 1);
    auto* holder = ObjectP::createNullObject(&scene, "Holder", ObjectP::kNull3D);
    auto* loose = ObjectP::createSphereObject(&scene, "Loose", 1);
    holder->linkParent(scene.getRoot());
    child->linkParent(holder);
    loose->linkParent(scene.getRoot());
    recordStructureUndo(scene, true, undoactions::kDelete);
    delete holder;  // its child goes to the root
    loose->linkParent(child);
    ASSERT_EQ(child->getParent(), scene.getRoot());

    EXPECT_EQ(applyUndoSnapshot(scene).what, UndoRestored::wholeScene);
    auto* back = dynamic_cast<DAGNode*>(scene.findMember(kMemberTypeObject, "Holder"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), scene.getRoot());
    EXPECT_EQ(child->getParent(), back);
    EXPECT_EQ(loose->getParent(), scene.getRoot());
}

TEST_F(UndoSnapshotsTest, ANewStateDropsTheRedoStates) {
    auto* light = new LightX(&scene, "Key");
    light->setIntensity(1);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    light->setIntensity(2);
    applyUndoSnapshot(scene);
    EXPECT_EQ(light->getIntensity(), 1);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    light->setIntensity(3);
    EXPECT_FALSE(applyRedoSnapshot(scene));
    EXPECT_EQ(light->getIntensity(), 3);
    EXPECT_EQ(applyUndoSnapshot(scene).firstType(), kMemberTypeLight);
    EXPECT_EQ(light->getIntensity(), 1);
}

TEST_F(UndoSnapshotsTest, RenameOfATopLevelPrimitiveRenamesItsTrack) {
    auto* ball = ObjectP::createSphereObject(&scene, "Ball", 1);
    auto* track = new AnimTrack(&scene, "Ball_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(ball);
    recordRenameUndo(scene, "Ball", "Orb", undoactions::kRename);
    track->rename("Orb");
    ASSERT_STREQ(ball->getName(), "Orb");
    EXPECT_EQ(applyUndoSnapshot(scene).firstType(), kMemberTypeObject);
    EXPECT_STREQ(ball->getName(), "Ball");
    EXPECT_STREQ(track->getName(), "Ball_AnimTrack");
}

TEST_F(UndoSnapshotsTest, DepthCountsAndClearing) {
    int undoCount = -1, redoCount = -1;
    getSceneUndoCounts(scene, undoCount, redoCount);
    EXPECT_EQ(undoCount, 0);
    EXPECT_EQ(redoCount, 0);
    EXPECT_FALSE(scene.hasUndoHistory());  // asking makes none

    auto* light = new LightX(&scene, "Key");
    for (int i = 0; i < 31; ++i) {
        light->setIntensity(i);
        recordUndoForMember(light, false, undoactions::kApplyLight);
    }
    getSceneUndoCounts(scene, undoCount, redoCount);
    EXPECT_EQ(undoCount, 30);  // the first state dropped
    for (int i = 0; i < 30; ++i)
        applyUndoSnapshot(scene);
    EXPECT_EQ(light->getIntensity(), 1);

    clearSceneUndo(scene);
    getSceneUndoCounts(scene, undoCount, redoCount);
    EXPECT_EQ(undoCount + redoCount, 0);

    setSceneUndoDepth(scene, 0);
    recordUndoForMember(light, false, undoactions::kApplyLight);
    recordSceneUndo(scene, true, undoactions::kDuplicate);
    recordRenameUndo(scene, "Key", "Fill", undoactions::kRename);
    getSceneUndoCounts(scene, undoCount, redoCount);
    EXPECT_EQ(undoCount, 0);
    recordUndo({}, false, undoactions::kMove);  // an empty list records nothing, and does not fail
}

// A style listed after the object that uses it is copied a second time under a numbered name;
// its handle names the first copy.
TEST_F(UndoSnapshotsTest, MemberListOrderDecidesHowOftenAStyleIsCopied) {
    auto* style = new ObjectXStyle(&scene, "Style");
    auto* object = new ObjectX(&scene, "Word");
    object->setStyle(style->getName());
    recordUndo({object, style}, false, undoactions::kApplyObjectStyle);
    recordUndo({style, object}, false, undoactions::kApplyObjectStyle);
    UndoHistory* history = scene.findUndoHistory();
    ASSERT_NE(history, nullptr);
    Scene* after = history->getEntry(0)->getSnapshot();
    Scene* before = history->getEntry(1)->getSnapshot();
    EXPECT_EQ(after->getMemberCount(kMemberTypeObjectXStyle), 2);
    EXPECT_NE(after->findMemberByName("Style.1"), nullptr);
    EXPECT_EQ(history->getEntry(0)->getNames()[1].getValue(), after->findMemberByName("Style"));
    EXPECT_EQ(before->getMemberCount(kMemberTypeObjectXStyle), 1);
}

// The records of a drag merge into its first: one undo takes the whole drag back to where it
// began. The drag's end, a record under another key or under none, and an undo each end the
// merge.
TEST_F(UndoSnapshotsTest, TheRecordsOfADragMergeIntoOneState) {
    auto* light = new LightX(&scene, "Key");
    int sliderA = 0, sliderB = 0;
    const UndoMergeKey dragA(&sliderA), dragB(&sliderB), otherPartOfA(&sliderA, 1);
    // A drag of n steps, each recorded before it changes the intensity.
    const auto drag = [&](const UndoMergeKey& key, int from, int steps) {
        for (int i = 1; i <= steps; ++i) {
            recordUndoForMember(light, false, undoactions::kApplyLight, key);
            light->setIntensity(from + i);
        }
    };
    const auto undoCount = [&] {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene, undo, redo);
        return undo;
    };

    light->setIntensity(0);
    drag(dragA, 0, 10);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(applyUndoSnapshot(scene));
    EXPECT_EQ(light->getIntensity(), 0);  // before the drag
    EXPECT_TRUE(applyRedoSnapshot(scene));
    EXPECT_EQ(light->getIntensity(), 10);  // its end

    // A drag after an undo starts a new state even under the same key.
    clearSceneUndo(scene);
    drag(dragA, 10, 3);
    applyUndoSnapshot(scene);
    drag(dragA, 10, 3);
    EXPECT_EQ(undoCount(), 1);

    // Two drags under one key, ended between: two states.
    clearSceneUndo(scene);
    light->setIntensity(0);
    drag(dragA, 0, 4);
    endUndoMerge(scene, dragB);  // another drag's end closes nothing
    drag(dragA, 4, 4);
    endUndoMerge(scene, dragA);
    drag(dragA, 8, 4);
    EXPECT_EQ(undoCount(), 2);
    applyUndoSnapshot(scene);
    EXPECT_EQ(light->getIntensity(), 8);
    applyUndoSnapshot(scene);
    EXPECT_EQ(light->getIntensity(), 0);

    // A record of another key, another part of the source, or none between the steps of a drag
    // ends its merge: the drag's later steps make a state of their own.
    for (const UndoMergeKey& between : {dragB, otherPartOfA, UndoMergeKey()}) {
        clearSceneUndo(scene);
        light->setIntensity(0);
        drag(dragA, 0, 2);
        recordUndoForMember(light, false, undoactions::kApplyLight, between);
        light->setIntensity(100);
        drag(dragA, 100, 2);
        EXPECT_EQ(undoCount(), 3);
        applyUndoSnapshot(scene);
        EXPECT_EQ(light->getIntensity(), 100);
    }

    // Records without a key never merge.
    clearSceneUndo(scene);
    drag(UndoMergeKey(), 0, 3);
    EXPECT_EQ(undoCount(), 3);
}

// The names of the actions undo and redo would take back follow the history: the reverse state
// of every kind keeps its action's name, a new state drops the redo names, a merged record keeps
// the first record's name.
TEST_F(UndoSnapshotsTest, UndoAndRedoNamesFollowTheHistory) {
    auto* light = new LightX(&scene, "Key");
    ObjectP::createSphereObject(&scene, "Ball", 1);
    const auto names = [&] {
        return std::string(getSceneUndoName(scene)) + "|" + getSceneRedoName(scene);
    };
    EXPECT_EQ(names(), "|");
    EXPECT_FALSE(scene.hasUndoHistory());

    recordUndoForMember(light, false, undoactions::kApplyLight);
    recordRenameUndo(scene, "Ball", "Orb", undoactions::kRename);
    recordStructureUndo(scene, true, undoactions::kDelete);
    recordUndoForMember(light, false, undoactions::kLens, UndoMergeKey(light));
    recordUndoForMember(light, false, undoactions::kMove, UndoMergeKey(light));
    EXPECT_EQ(names(), "Lens|");

    const char* const undone[] = {"Delete|Lens", "Rename|Delete", "Apply Light|Rename",
                                  "|Apply Light"};
    for (const char* expected : undone) {
        applyUndoSnapshot(scene);
        EXPECT_EQ(names(), expected);
    }
    const char* const redone[] = {"Apply Light|Rename", "Rename|Delete", "Delete|Lens", "Lens|"};
    for (const char* expected : redone) {
        applyRedoSnapshot(scene);
        EXPECT_EQ(names(), expected);
    }
    applyUndoSnapshot(scene);
    applyUndoSnapshot(scene);
    recordSceneUndo(scene, true, undoactions::kDuplicate);
    EXPECT_EQ(names(), "Duplicate|");
    clearSceneUndo(scene);
    EXPECT_EQ(names(), "|");
}

}  // namespace
