#include "core/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/core/scene_test_members.h"

namespace {

// Records a state as the project document does: a slot from push, a snapshot scene holding a
// copy named after the state, and a handle to it in the snapshot's table.
int record(UndoHistory& history, const char* name) {
    int slot = history.push();
    if (slot < 0) return slot;
    UndoEntry* entry = history.getEntry(slot);
    auto* snapshot = new SceneX;
    new TestNode(snapshot, name);
    entry->setSnapshot(snapshot);
    entry->kind = UndoStateKind::wholeScene;
    entry->getNames().appendName(snapshot->getNameTable(), name);
    history.incrementCurrent();
    return slot;
}

std::string stateName(const UndoHistory& history, int slot) {
    UndoEntry* entry = history.getEntry(slot);
    if (!entry || entry->getNames().count() == 0) return "";
    return entry->getNames()[0].getName();
}

std::string undoStates(const UndoHistory& history) {
    std::string s;
    for (int i = 0; i < history.getCurrentCount(); ++i)
        s += stateName(history, i);
    return s;
}

TEST(UndoHistory, NewHistoryAndItsSlots) {
    UndoHistory history;
    EXPECT_EQ(history.getDepth(), 30);
    EXPECT_EQ(history.getCurrentCount(), 0);
    EXPECT_EQ(history.getRedoCount(), 0);
    ASSERT_NE(history.getSpareEntry(), nullptr);
    EXPECT_EQ(history.getEntry(30), history.getSpareEntry());
    EXPECT_EQ(history.getEntry(31), nullptr);
    EXPECT_EQ(history.getEntry(-1), nullptr);
    const UndoEntry* entry = history.getEntry(0);
    EXPECT_EQ(entry->kind, UndoStateKind::memberList);
    EXPECT_EQ(entry->value, 0);
    EXPECT_FALSE(entry->copyFlag);
    EXPECT_EQ(entry->getSnapshot(), nullptr);
    EXPECT_EQ(entry->getNames().step(), 10);
    EXPECT_TRUE(entry->isEmpty());

    // The scene makes its history on first use only.
    SceneX scene;
    EXPECT_EQ(scene.findUndoHistory(), nullptr);
    UndoHistory* made = scene.getUndoHistory();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scene.getUndoHistory(), made);
    EXPECT_EQ(made->getDepth(), UndoHistory::kDefaultDepth);
}

TEST(UndoHistory, RingDropsTheOldestStateBeyondItsDepth) {
    UndoHistory history(3);
    int destroyedBefore = TestNode::destroyed;
    EXPECT_EQ(record(history, "1"), 0);
    EXPECT_EQ(record(history, "2"), 1);
    EXPECT_EQ(record(history, "3"), 2);
    EXPECT_EQ(undoStates(history), "123");
    EXPECT_EQ(record(history, "4"), 2);
    EXPECT_EQ(history.getCurrentCount(), 3);
    EXPECT_EQ(undoStates(history), "234");
    EXPECT_EQ(TestNode::destroyed, destroyedBefore + 1);  // state 1's snapshot is gone
    EXPECT_EQ(record(history, "5"), 2);
    EXPECT_EQ(undoStates(history), "345");
    EXPECT_TRUE(history.getSpareEntry()->isEmpty());
}

TEST(UndoHistory, UndoRedoAndANewStateDroppingTheRedoStates) {
    UndoHistory history(4);
    for (const char* name : {"a", "b", "c"})
        record(history, name);
    // Two undos as the document does them: the reverse state is built in the spare slot, the
    // state's slot is freed and swapped with the spare, the redo count rises.
    for (const char* reverse : {"C", "B"}) {
        UndoEntry* spare = history.getSpareEntry();
        auto* snapshot = new SceneX;
        spare->setSnapshot(snapshot);
        spare->getNames().appendName(snapshot->getNameTable(), reverse);
        history.decrementCurrent();
        int slot = history.getCurrentCount();
        history.freeEntry(slot);
        history.swapEntries(slot, history.getDepth());
        history.incrementRedo();
    }
    EXPECT_EQ(history.getCurrentCount(), 1);
    EXPECT_EQ(history.getRedoCount(), 2);
    EXPECT_EQ(stateName(history, 1), "B");
    EXPECT_EQ(stateName(history, 2), "C");
    EXPECT_TRUE(history.getSpareEntry()->isEmpty());

    // A redo turns the first redo state back into an undo state.
    history.decrementRedo();
    history.incrementCurrent();
    EXPECT_EQ(history.getCurrentCount(), 2);
    EXPECT_EQ(history.getRedoCount(), 1);

    // A new state drops every redo state.
    EXPECT_EQ(record(history, "n"), 2);
    EXPECT_EQ(history.getRedoCount(), 0);
    EXPECT_EQ(undoStates(history), "aBn");
    EXPECT_TRUE(history.getEntry(3)->isEmpty());

    // Counts stay within the slots.
    history.clear();
    history.decrementCurrent();
    history.decrementRedo();
    EXPECT_EQ(history.getCurrentCount(), 0);
    EXPECT_EQ(history.getRedoCount(), 0);
    for (int i = 0; i < 10; ++i)
        history.incrementCurrent();
    history.incrementRedo();
    EXPECT_EQ(history.getCurrentCount(), 4);
    EXPECT_EQ(history.getRedoCount(), 0);
}

TEST(UndoHistory, DepthChangesDiscardEveryState) {
    UndoHistory history(3);
    record(history, "x");
    history.setDepth(3);
    EXPECT_EQ(undoStates(history), "x");
    history.setDepth(5);
    EXPECT_EQ(history.getDepth(), 5);
    EXPECT_EQ(history.getCurrentCount(), 0);
    EXPECT_TRUE(history.getEntry(0)->isEmpty());
    EXPECT_NE(history.getEntry(5), nullptr);
    EXPECT_EQ(history.getEntry(6), nullptr);

    history.setDepth(0);
    EXPECT_EQ(history.push(), -1);
    EXPECT_NE(history.getSpareEntry(), nullptr);
    history.setDepth(-4);
    EXPECT_EQ(history.getDepth(), 0);

    // Freeing outside the slots does nothing; swapping needs two slots.
    history.setDepth(2);
    record(history, "y");
    history.freeEntry(7);
    history.freeEntry(-1);
    history.swapEntries(0, 9);
    EXPECT_EQ(stateName(history, 0), "y");
    history.swapEntries(0, 2);
    EXPECT_EQ(stateName(history, 2), "y");
    history.freeEntry(2);
    EXPECT_TRUE(history.getEntry(2)->isEmpty());
}

TEST(UndoHistory, ActionsNameTheUndoAndRedoStates) {
    UndoHistory history(3);
    EXPECT_STREQ(history.getUndoName(), "");
    EXPECT_STREQ(history.getRedoName(), "");
    const UndoAction move{"Move", {ChangeKind::transform}};
    record(history, "a");
    history.getEntry(0)->setAction(move);
    EXPECT_STREQ(history.getUndoName(), "Move");
    EXPECT_EQ(history.getEntry(0)->getActionChanges(), UndoChangeKinds{ChangeKind::transform});
    EXPECT_TRUE(history.getEntry(0)->getActionChanges().has(ChangeKind::transform));
    EXPECT_FALSE(history.getEntry(0)->getActionChanges().has(ChangeKind::appearance));

    // A redo state names the redo; freeing a slot forgets its action.
    history.decrementCurrent();
    history.incrementRedo();
    EXPECT_STREQ(history.getUndoName(), "");
    EXPECT_STREQ(history.getRedoName(), "Move");
    history.freeEntry(0);
    EXPECT_STREQ(history.getRedoName(), "");
    EXPECT_TRUE(history.getEntry(0)->getActionChanges().empty());
}

// The merge stands for the latest undo state only: whatever else changes the history closes it.
TEST(UndoHistory, AMergeIsOpenUntilItsDragEndsOrTheHistoryMoves) {
    int source = 0;
    const UndoMergeKey drag(&source), other(&source, 1);
    UndoHistory history(4);
    const auto opened = [&] {
        record(history, "d");
        history.openMerge(drag);
        return history.continuesMerge(drag);
    };
    EXPECT_FALSE(history.continuesMerge(drag));  // no state yet
    EXPECT_FALSE(history.continuesMerge(UndoMergeKey()));

    const struct {
        const char* name;
        std::function<void()> change;
    } closers[] = {
        {"its end", [&] { history.closeMerge(drag); }},
        {"a new state", [&] { history.push(); }},
        {"undo", [&] { history.decrementCurrent(); }},
        {"clearing", [&] { history.clear(); }},
        {"a new depth", [&] { history.setDepth(5); }},
        {"another key's opening", [&] { history.openMerge(other); }},
        {"an empty key's opening", [&] { history.openMerge(UndoMergeKey()); }},
    };
    for (const auto& closer : closers) {
        SCOPED_TRACE(closer.name);
        history.clear();
        ASSERT_TRUE(opened());
        EXPECT_FALSE(history.continuesMerge(other));
        closer.change();
        EXPECT_FALSE(history.continuesMerge(drag));
    }
    // Another key's end leaves the merge open.
    history.clear();
    ASSERT_TRUE(opened());
    history.closeMerge(other);
    EXPECT_TRUE(history.continuesMerge(drag));
}

// Undo and redo as the document does them, the counts alone.
void undoOne(UndoHistory& history) {
    history.decrementCurrent();
    history.incrementRedo();
}

void redoOne(UndoHistory& history) {
    history.decrementRedo();
    history.incrementCurrent();
}

// The saved point stays where the save left it while the history steps to and fro, and is out of
// reach once the state after it is gone: dropped as a redo state by a new state, or as the oldest.
TEST(UndoHistory, TheSavedPointFollowsUndoAndRedoUntilItsStatesGo) {
    UndoHistory history(3);
    EXPECT_TRUE(history.isAtSavedPoint());  // nothing recorded: as read
    record(history, "a");
    EXPECT_FALSE(history.isAtSavedPoint());
    undoOne(history);
    EXPECT_TRUE(history.isAtSavedPoint());
    redoOne(history);
    record(history, "b");
    history.markSaved();  // saved after a and b
    EXPECT_TRUE(history.isAtSavedPoint());
    undoOne(history);
    EXPECT_FALSE(history.isAtSavedPoint());
    redoOne(history);
    EXPECT_TRUE(history.isAtSavedPoint());

    // The oldest state dropped: the places move down with the states.
    record(history, "c");
    record(history, "d");  // drops a
    EXPECT_EQ(undoStates(history), "bcd");
    undoOne(history);
    EXPECT_FALSE(history.isAtSavedPoint());
    undoOne(history);
    EXPECT_TRUE(history.isAtSavedPoint());  // after b again

    // A new state drops the redo states the saved point lay among.
    undoOne(history);
    record(history, "e");
    undoOne(history);
    EXPECT_FALSE(history.isAtSavedPoint());
    while (history.getRedoCount() > 0)
        redoOne(history);
    EXPECT_FALSE(history.isAtSavedPoint());

    // Saved before the oldest state, which is then dropped: out of reach.
    history.clear();
    EXPECT_FALSE(history.isAtSavedPoint());  // cleared away from the saved point
    history.markSaved();
    for (const char* name : {"1", "2", "3", "4"})
        record(history, name);
    while (history.getCurrentCount() > 0)
        undoOne(history);
    EXPECT_FALSE(history.isAtSavedPoint());

    // Clearing and a new depth keep whether the document stands as saved.
    history.markSaved();
    history.clear();
    EXPECT_TRUE(history.isAtSavedPoint());
    history.setDepth(5);
    EXPECT_TRUE(history.isAtSavedPoint());
    record(history, "x");
    history.setDepth(6);
    EXPECT_FALSE(history.isAtSavedPoint());
}

}  // namespace
