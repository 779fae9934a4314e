#pragma once
// Undo states: what goes into a slot of a scene's UndoHistory (core/undo_history.h) and how a slot
// is turned back into scene state.
//
// A state is never a difference: it is a private snapshot scene holding copies of the affected
// members (made with the member copier, document/member_copier.h) and a list of name handles
// into the snapshot's table saying which members the state is about. Restoring copies the
// snapshot's members back by name. The kinds of state:
//   0, 1  the whole document scene (1: recorded before a structural change): copies of every
//         object, text block and track, handles to them, an empty handle, then handles naming
//         the members that were selected
//   3     a member list: copies of the listed members; an empty handle for a null element, and
//         every element after the first null one recorded by name only
//   4     a rename: an empty snapshot and two handles, the old name then the new name
// Undoing a state first builds the reverse state in the history's spare slot, then swaps it into
// the undone state's place as a redo state (and the same the other way for redo).
//
// Whole-scene states bring recorded members back and replace the tracks as a whole; members made
// after the state was recorded stay. Every recorded node goes back under the parent it had, also
// when that parent was deleted and comes back with the state.

#include <vector>

class SceneMember;
class SceneX;
class UndoHistory;

enum UndoStateKind : int {
    kUndoWholeScene = 0,
    kUndoStructure = 1,
    kUndoMemberList = 3,
    kUndoRename = 4,
};

// What applyUndoSnapshot and applyRedoSnapshot return for a whole-scene state, and for nothing
// restored.
constexpr int kUndoResultWholeScene = 12;
constexpr int kUndoResultNothing = -1;

// ---------------------------------------------------------------- recording
// (Nothing is recorded when the history's depth is below 1. A failure to allocate while a state
// is recorded clears the scene's whole history, and the failure goes on to the top of the run.)

// The common recorder of the kinds 0, 1 and 3: into a new slot (push) or the spare slot, the
// members copied as snapshots (copyFlag: mode 5) or plain copies (mode 3).
void captureUndo(UndoHistory& history, const std::vector<SceneMember*>& members, int kind,
                 bool push, bool copyFlag);
// A member-list state in the history of the scene of the first member; an empty list records
// nothing.
void recordUndo(const std::vector<SceneMember*>& members, bool copyFlag);
void recordUndoForMember(SceneMember* member, bool copyFlag);
// A whole-scene state of the document scene (kind 0), or one recorded before a structural change
// (kind 1), into a new slot or (push clear) the spare slot.
void recordSceneUndo(SceneX& document, bool push);
void recordStructureUndo(SceneX& document, bool push);
// A rename state.
void recordRenameUndo(SceneX& scene, const char* oldName, const char* newName);

// ---------------------------------------------------------------- the history
// Frees every state of the scene's history (when it has one); both counts 0.
void clearSceneUndo(SceneX& scene);
// The depth of the scene's history, which is made when the scene has none.
void setSceneUndoDepth(SceneX& scene, int depth);
// The undo and redo counts; both 0 without a history (none is made).
void getSceneUndoCounts(const SceneX& scene, int& undoCount, int& redoCount);

// ---------------------------------------------------------------- restoring
// Undoes the latest state (redoes the first redo state) of the scene's history. Returns what
// changed, for the views' refresh: kUndoResultWholeScene, the member type code of the first
// recorded member of a member list or of the renamed member, or kUndoResultNothing when there
// was nothing to restore (or the member is gone).
int applyUndoSnapshot(SceneX& scene);
int applyRedoSnapshot(SceneX& scene);
