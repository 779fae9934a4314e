// Whole-scene undo states that share the stored copies of unchanged members: a step stores copies
// of what changed only, states that share restore the scene exactly across many levels, and the
// depth drops old states without breaking the copies later ones share.

#include "document/undo_scene_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/undo_history.h"
#include "document/member_copier.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "tests/document/text_objects.h"
#include "tests/document/undo_copy_program.h"
#include "tests/document/undo_scene_text.h"

namespace {

constexpr int kSharingCubes = 40;

std::string cubeName(int i) {
    return "Cube " + std::to_string(i);
}

// A document of cubes under the root (the first painted with "Paint" and on a track), an extruded
// word on its own face profile and style, and a text block with its character objects.
// (Its members are public: the tables of edits reach them.)
class UndoSceneStatesTest : public ::testing::Test {
  public:
    UndoSceneStatesTest() {
        paint = new MaterialX(&scene, "Paint");
        for (int i = 0; i < kSharingCubes; ++i)
            ObjectP::createCubeObject(&scene, cubeName(i).c_str(), 1, 2, 3)
                ->linkParent(scene.getRoot());
        cube(0)->setPartMaterial(0, "Paint", Object::kFront);
        track = new AnimTrack(&scene, "Cube 0_AnimTrack", AnimTrack::kObjectTrack);
        track->setTrackNode(cube(0)->getNameRef());
        new ObjectXStyle(&scene, "Letters");
        face = new ProfileI(&scene, "Word face");
        face->setLayer("first");
        word = new ObjectX(&scene, "Word");
        word->setFace("Word face");
        word->setStyle("Letters");
        texttest::addTextObjects(scene, "Title", "Hi", "Letters", true);
    }

    ObjectP* cube(int i) {
        return dynamic_cast<ObjectP*>(scene.findMember(kMemberTypeObject, cubeName(i).c_str()));
    }
    void move(ObjectP& object, double x) { object.getTransform().setTranslate({x, 0.0, 0.0}); }

    // The whole-scene state in slot i.
    const SceneState& stateIn(int slot) {
        static const SceneState none;
        const UndoHistory* history = scene.findUndoHistory();
        const auto* state =
            dynamic_cast<const SceneState*>(history ? history->getEntry(slot)->getData() : nullptr);
        EXPECT_NE(state, nullptr);
        return state ? *state : none;
    }
    // Its records by member name.
    std::map<std::string, const MemberRecord*> recordsOf(int slot) {
        std::map<std::string, const MemberRecord*> records;
        for (const RecordedMember* member : stateIn(slot).members())
            records[member->record->name] = member->record.get();
        return records;
    }

    undocopy::StartedDocumentProgram program;
    SceneX scene;
    MaterialX* paint = nullptr;
    AnimTrack* track = nullptr;
    ProfileI* face = nullptr;
    ObjectX* word = nullptr;
};

// Between two whole-scene states, one edit: the second state stores a new copy of each member the
// edit changed, or whose inputs (its face profile, its material) it changed, and lists the first
// state's own copy of every other member. A member added is new; a member deleted or the order of
// the members changed makes no copy at all. The second state's list shares all but the runs
// around the change with the first.
TEST_F(UndoSceneStatesTest, AStepStoresCopiesOfWhatChangedOnly) {
    struct Case {
        const char* name;
        std::function<void(UndoSceneStatesTest&)> edit;
        std::set<std::string> copied;
    };
    const Case cases[] = {
        {"nothing", [](UndoSceneStatesTest&) {}, {}},
        {"move a cube", [](UndoSceneStatesTest& t) { t.move(*t.cube(3), 5); }, {"Cube 3"}},
        {"put a cube first among the root's children",
         [](UndoSceneStatesTest& t) { t.cube(7)->linkParent(t.scene.getRoot(), 0); }, {}},
        {"add a cube",
         [](UndoSceneStatesTest& t) { ObjectP::createCubeObject(&t.scene, "Added", 1, 1, 1); },
         {"Added"}},
        {"delete a cube", [](UndoSceneStatesTest& t) { delete t.cube(4); }, {}},
        {"rename a cube", [](UndoSceneStatesTest& t) { t.cube(5)->setName("Renamed"); },
         {"Renamed"}},
        {"put the last cube first",
         [](UndoSceneStatesTest& t) {
             t.scene.insertMember(t.cube(kSharingCubes - 1), kMemberTypeObject, -1);
         },
         {}},
        {"select a cube", [](UndoSceneStatesTest& t) { t.scene.addToSelection(t.cube(6), 1, false); },
         {"Cube 6"}},
        {"change the word's face", [](UndoSceneStatesTest& t) { t.face->setLayer("second"); },
         {"Word"}},
        {"change the first cube's paint",
         [](UndoSceneStatesTest& t) {
             const float red[4] = {1, 0, 0, 1};
             t.paint->setColor(red);
         },
         {"Cube 0"}},
        {"add a pose track",
         [](UndoSceneStatesTest& t) {
             new AnimTrack(&t.scene, "Second track", AnimTrack::kObjectTrack);
         },
         {"Second track"}},
        {"edit the text block",
         [](UndoSceneStatesTest& t) {
             auto* block = dynamic_cast<TextBlock*>(
                 t.scene.findMember(kMemberTypeTextBlock, "Title Block"));
             ASSERT_NE(block, nullptr);
             block->addChar()->Char = '!';
         },
         {"Title Block"}},
    };
    // Enough members for a state's list to make several runs.
    for (int i = 0; i < 800; ++i)
        ObjectP::createCubeObject(&scene, ("More " + std::to_string(i)).c_str(), 1, 2, 3)
            ->linkParent(scene.getRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSceneUndo(scene);
        recordSceneUndo(scene, true, undoactions::kDuplicate);
        c.edit(*this);
        recordSceneUndo(scene, true, undoactions::kDuplicate);
        const auto before = recordsOf(0);
        const auto after = recordsOf(1);
        std::set<std::string> copied;
        for (const auto& [name, record] : after) {
            const auto was = before.find(name);
            if (was == before.end() || was->second != record) copied.insert(name);
        }
        EXPECT_EQ(copied, c.copied);
        std::set<const RecordedRun*> runsBefore;
        for (const SharedRecordedRun& run : stateIn(0).runs)
            runsBefore.insert(run.get());
        int newRuns = 0;
        for (const SharedRecordedRun& run : stateIn(1).runs)
            newRuns += runsBefore.count(run.get()) == 0;
        EXPECT_GE(runsBefore.size(), 4u);
        EXPECT_LE(newRuns, std::string(c.name) == "nothing" ? 0 : 3);
        // Undone, the scene is the first state again.
        const std::string edited = undotest::undoSceneText(scene);
        ASSERT_TRUE(applyUndoSnapshot(scene));
        ASSERT_TRUE(applyUndoSnapshot(scene));
        ASSERT_TRUE(applyRedoSnapshot(scene));
        const std::string redone = undotest::undoSceneText(scene);
        EXPECT_TRUE(redone == edited) << undotest::firstDifference(edited, redone);
    }
}

// Rounds of edits recorded as the program records them, whole-scene states among member-list and
// rename states, so that states share copies across many levels: every undo and redo gives back
// the saved scene exactly. In each round a new word is recorded by a whole-scene state, its face
// changes (a member-list state of the face), and a whole-scene edit moves the word and changes the
// face again: undoing that edit writes the word back with its face as it was just before, which
// the copy of the word recorded before the face changed does not hold.
TEST_F(UndoSceneStatesTest, SharedStatesRestoreTheSceneExactlyAcrossManyLevels) {
    constexpr int kRounds = 5;
    for (int r = 0; r < kRounds; ++r)
        new ProfileI(&scene, ("Face " + std::to_string(r)).c_str());
    int round = 0;
    const auto named = [&round](const char* stem) { return stem + std::to_string(round); };
    const auto madeFace = [&] {
        return dynamic_cast<ProfileI*>(scene.findMemberByName(named("Face ").c_str()));
    };
    const std::vector<std::function<std::string()>> edits = {
        [&] {
            recordSceneUndo(scene, true, undoactions::kCreateObject);
            auto* made = new ObjectX(&scene, named("Word ").c_str());
            made->setFace(named("Face ").c_str());
            made->setStyle("Letters");
            return named("create word ");
        },
        [&] {
            recordSceneUndo(scene, true, undoactions::kDuplicate);
            copyMember(scene, *cube(1), kCopyCopy, named("Copy ").c_str());
            return named("duplicate cube ");
        },
        [&] {
            recordUndoForMember(madeFace(), true, undoactions::kDeletePoints);
            madeFace()->setLayer(named("changed ").c_str());
            return std::string("change the face");
        },
        [&] {
            recordSceneUndo(scene, true, undoactions::kEditText);
            auto* made = dynamic_cast<ObjectX*>(scene.findMemberByName(named("Word ").c_str()));
            made->getTransform().setTranslate({1.0, 2.0, 3.0});
            madeFace()->setLayer(named("edited ").c_str());
            return std::string("edit the word and its face");
        },
        [&] {
            recordUndoForMember(cube(2), false, undoactions::kMove);
            move(*cube(2), 3.0 * round);
            return std::string("move cube 2");
        },
        [&] {
            recordUndoForMember(paint, false, undoactions::kApplyMaterial);
            const float rgba[4] = {0.1f * float(round), 0.5f, 0.5f, 1};
            paint->setColor(rgba);
            return std::string("paint");
        },
        [&] {
            recordStructureUndo(scene, true, undoactions::kDelete);
            delete scene.findMemberByName(named("Word ").c_str());
            return named("delete word ");
        },
        [&] {
            const std::string copy = named("Copy ");
            recordRenameUndo(scene, copy.c_str(), named("Renamed ").c_str(), undoactions::kRename);
            scene.findMemberByName(copy.c_str())->setName(named("Renamed ").c_str());
            return std::string("rename the copy");
        },
        [&] {
            recordStructureUndo(scene, true, undoactions::kMoveSegments);
            scene.insertMember(cube(kSharingCubes - 1 - round), kMemberTypeObject, -1);
            return std::string("put a cube first");
        },
        [&] {
            recordStructureUndo(scene, true, undoactions::kMoveSegments);
            cube(10 + round)->linkParent(scene.getRoot(), 0);
            return std::string("put a cube first among the root's children");
        },
        [&] {
            recordStructureUndo(scene, true, undoactions::kDelete);
            delete cube(kSharingCubes - 1 - round);
            ++round;
            return std::string("delete a cube");
        },
    };
    const int count = int(edits.size()) * kRounds;
    int made = 0;
    // Announcements are not checked here: restoring a word's state writes back its face profile
    // too, which the restore does not announce.
    const int recorded = undotest::expectStepwiseUndoRedo(
        scene, count, [&] { return edits[size_t(made++) % edits.size()](); }, -1,
        undotest::AnnouncementCheck::none);
    EXPECT_EQ(recorded, count);
}

// With the depth below the number of steps, every step drops the oldest state. A copy only the
// dropped states listed goes with them; one a kept state shares stays, and the states kept undo
// and redo exactly.
TEST_F(UndoSceneStatesTest, TheDepthDropsOldStatesWithoutBreakingTheSharedOnes) {
    constexpr int kDepth = 4;
    setSceneUndoDepth(scene, kDepth);
    recordSceneUndo(scene, true, undoactions::kDuplicate);
    std::weak_ptr<const MemberRecord> unchanged, changed;
    const auto* first = dynamic_cast<const SceneState*>(scene.findUndoHistory()->getEntry(0)->getData());
    ASSERT_NE(first, nullptr);
    for (const RecordedMember* member : first->members()) {
        if (member->record->name == "Cube 1") unchanged = member->record;
        if (member->record->name == "Cube 2") changed = member->record;
    }
    ASSERT_FALSE(unchanged.expired());
    ASSERT_FALSE(changed.expired());
    int step = 0;
    const int recorded = undotest::expectStepwiseUndoRedo(
        scene, 3 * kDepth,
        [&] {
            ++step;
            recordSceneUndo(scene, true, undoactions::kMove);
            move(*cube(2 + step % 3), step);
            return "move cube " + std::to_string(2 + step % 3);
        },
        kDepth);
    EXPECT_EQ(recorded, 3 * kDepth);
    EXPECT_FALSE(unchanged.expired());  // every kept state lists it
    EXPECT_TRUE(changed.expired());     // only dropped states listed it
}

}  // namespace
