// The clipboard of scene objects: copying refuses a track's node and copies nested objects;
// pasting puts the copies on the timeline as the selection, a duplicate moved by the duplication
// offset; an empty clipboard pastes nothing and changes nothing but the undo state it recorded.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_track.h"
#include "core/scene_x.h"
#include "document/object_scrap.h"
#include "document/preferences.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "tests/managers/manager_fixture.h"

namespace object_clipboard_test {

class ClipboardTest : public manager_fixture::ManagerTest {
  protected:
    ClipboardTest() {
        setSceneUndoDepth(scene(), 20);
        track = new AnimTrack(&scene(), "Cubes_AnimTrack", AnimTrack::kObjectTrack);
        node = addNull("Cubes");
        cube = addPrimitive("Cube", node);
        cube->getTransform().setTranslate({1.0, 2.0, 3.0});
        PtrArray<DAGNode*> elements;
        elements.append(cube);
        track->setAssociatedObjects(elements);
    }
    int objectCount() { return scene().getMemberCount(kMemberTypeObject); }
    int undoSteps() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }

    ObjectScrap clipboard;
    AnimTrack* track = nullptr;
    ObjectP* node = nullptr;
    ObjectP* cube = nullptr;
};

TEST_F(ClipboardTest, CopyRefusesNothingAndTrackNodesAndTakesNestedObjects) {
    select({});
    EXPECT_EQ(objectManager.copySelection(clipboard),
              OrvikObjectManager::CopyOutcome::nothingSelected);
    select({cube, node});
    EXPECT_EQ(objectManager.copySelection(clipboard), OrvikObjectManager::CopyOutcome::trackNode);
    EXPECT_FALSE(clipboard.hasObjects());
    select({cube});
    EXPECT_EQ(objectManager.copySelection(clipboard), OrvikObjectManager::CopyOutcome::copied);
    EXPECT_TRUE(clipboard.hasObjects());
}

TEST_F(ClipboardTest, PasteMakesSelectedCopiesOnTheTimelineMovedOnlyWhenDuplicating) {
    sceneManager.preferences().duplicationOffset = {10.0, -5.0, 2.0};
    select({cube});
    ASSERT_EQ(objectManager.copySelection(clipboard), OrvikObjectManager::CopyOutcome::copied);
    struct Case {
        bool asDuplicate;
        Vector3 at;
    };
    for (const Case& c : {Case{false, {1.0, 2.0, 3.0}}, Case{true, {11.0, -3.0, 5.0}}}) {
        SCOPED_TRACE(c.asDuplicate);
        const int before = objectCount();
        const int steps = undoSteps();
        const std::vector<Object*> made = objectManager.pasteObjects(clipboard, c.asDuplicate);
        ASSERT_EQ(made.size(), 1u);
        Object* copy = made[0];
        EXPECT_STRNE(copy->getName(), "Cube");
        // No timeline row is selected: the copy goes on a new track, whose node is new too.
        EXPECT_EQ(objectCount(), before + 2);
        EXPECT_EQ(undoSteps(), steps + 1);
        const Vector3 at = copy->getTransform().getTranslate();
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(at[axis], c.at[axis], 1e-9) << axis;
        EXPECT_NE(trackManager.findTrackOfNode(copy), nullptr);
        ASSERT_EQ(scene().getSelectionCount(), 1);
        EXPECT_EQ(scene().getFirstSelected(), copy);

        const std::string name = copy->getName();
        sceneManager.undo();
        EXPECT_EQ(scene().findMember(kMemberTypeObject, name.c_str()), nullptr);
        EXPECT_EQ(objectCount(), before);
    }
}

TEST_F(ClipboardTest, AnEmptyClipboardPastesNothingAndOnlyRecordsItsStep) {
    select({cube});
    const int before = objectCount();
    const int steps = undoSteps();
    EXPECT_TRUE(objectManager.pasteObjects(clipboard, false).empty());
    EXPECT_EQ(objectCount(), before);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(scene().getFirstSelected(), cube);
}

}  // namespace object_clipboard_test
