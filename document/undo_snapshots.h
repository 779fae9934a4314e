#pragma once
// Undo states: what goes into a slot of a scene's UndoHistory (core/undo_history.h) and how a slot
// is turned back into scene state.
//
// A state is never a difference: each holds every member it is about, and restoring it gives
// them back as they were whatever happened in between. The kinds of state (UndoStateKind):
//   wholeScene, structure  the whole document scene (structure: recorded before a structural
//         change): every object, text block and track, then the names of the members that were
//         selected (document/undo_scene_states.h). The members are stored as records that
//         consecutive states share where a member did not change (document/undo_shared_records.h),
//         held in the slot's state data.
//   memberList  a private snapshot scene holding copies of the listed members (made with the
//         member copier, document/member_copier.h) and handles into the snapshot's table naming
//         them; an empty handle for a null element, and every element after the first null one
//         recorded by name only. Restoring copies the snapshot's members back by name.
//   rename  an empty snapshot and two handles, the old name then the new name
// Undoing a state first builds the reverse state in the history's spare slot, then swaps it into
// the undone state's place as a redo state (and the same the other way for redo). The reverse
// state carries the same action, so that redo is named as undo was.
//
// Whole-scene states bring recorded members back and replace the tracks that differ; the objects
// and text blocks made after the state was recorded go, and the recorded ones take their recorded
// order, so that undoing and redoing a delete or a creation gives back the scene as it was. Every
// recorded node goes back under the parent it had, also when that parent was deleted and comes
// back with the state. Members the scene holds as the state does are left as they are.
//
// Every record names its action (core/undo_actions.h). The records of one drag carry the drag's
// merge key: the first makes the state, the others merge into it, until the drag ends
// (endUndoMerge) or another record, an undo or a redo comes between.
//
// Announcements (core/change_notices.h), in a scene attached to an announcer: a new state, an
// undo and a redo announce documentState (what undo and redo offer). A restore announces what it
// changed: each member it writes back (added when its name was free, otherwise the kinds of
// change its action lists, and hierarchy when its parent changed), the members a whole-scene
// restore removes (the tracks that differ, and what went with them), the tracks, a rename, and
// the selection when it differs.

#include <optional>
#include <vector>

#include "core/member_types.h"
#include "core/undo_history.h"

class SceneMember;
class SceneX;

// What an undo or redo restored.
enum class UndoRestored : uint8_t {
    nothing,  // no state to restore
    wholeScene,
    memberList,
    rename,
};

struct RestoredMember {
    const SceneMember* member = nullptr;
    MemberType type = kMemberTypeNode;
};

struct UndoResult {
    UndoRestored what = UndoRestored::nothing;
    // A member list: its members that are live after the restore, in the state's order. A rename:
    // the renamed member (none when no member held the name). A whole scene: none.
    std::vector<RestoredMember> members;

    explicit operator bool() const { return what != UndoRestored::nothing; }
    // The type of the first member: what the state was recorded about. None without members.
    std::optional<MemberType> firstType() const {
        if (members.empty()) return std::nullopt;
        return members.front().type;
    }
};

// ---------------------------------------------------------------- recording
// (Nothing is recorded when the history's depth is below 1, nor by a record that merges into its
// drag's first state. A failure to allocate while a state is recorded clears the scene's whole
// history, and the failure goes on to the top of the run.)

// The recorder of member-list states: into a new slot (push) or the spare slot, the members
// copied as snapshots (copyFlag: mode 5) or plain copies (mode 3). True when a state was
// recorded.
bool captureUndo(UndoHistory& history, const std::vector<SceneMember*>& members, bool push,
                 bool copyFlag, const UndoAction& action, const UndoMergeKey& merge = {});
// A member-list state in the history of the scene of the first member; an empty list records
// nothing.
void recordUndo(const std::vector<SceneMember*>& members, bool copyFlag, const UndoAction& action,
                const UndoMergeKey& merge = {});
void recordUndoForMember(SceneMember* member, bool copyFlag, const UndoAction& action,
                         const UndoMergeKey& merge = {});
// A whole-scene state of the document scene, or one recorded before a structural change, into a
// new slot or (push clear) the spare slot.
void recordSceneUndo(SceneX& document, bool push, const UndoAction& action,
                     const UndoMergeKey& merge = {});
void recordStructureUndo(SceneX& document, bool push, const UndoAction& action,
                         const UndoMergeKey& merge = {});
// A rename state.
void recordRenameUndo(SceneX& scene, const char* oldName, const char* newName,
                      const UndoAction& action);
// The drag of the key ended: the next record under it makes a new state.
void endUndoMerge(SceneX& scene, const UndoMergeKey& merge);
// A gesture that recorded its step and then changed nothing (a dialog cancelled, a drop
// refused) leaves no step: the latest undo state goes when the scene holds what it recorded as it
// recorded it (a member-list state's members written as then, a whole-scene state's members,
// order and places as then). False, and nothing changes, when it would restore something, when
// there are redo states, or when the state is not one a record just made (a rename, a reverse
// state of undo or redo).
bool dropUnchangedUndoState(SceneX& scene);

// ---------------------------------------------------------------- the history
// Frees every state of the scene's history (when it has one); both counts 0.
void clearSceneUndo(SceneX& scene);
// The depth of the scene's history, which is made when the scene has none.
void setSceneUndoDepth(SceneX& scene, int depth);
// The undo and redo counts; both 0 without a history (none is made).
void getSceneUndoCounts(const SceneX& scene, int& undoCount, int& redoCount);
// The names of the actions undo and redo would take back; "" when there is none (no history is
// made).
const char* getSceneUndoName(const SceneX& scene);
const char* getSceneRedoName(const SceneX& scene);
// The scene stands as its file holds it (saved, or just read): the history's saved point is
// marked (the history made when the scene has none), and documentState announced, since whether
// the document differs from its file may have changed.
void markSceneSaved(SceneX& scene);
// True when the scene differs from its file: its history stands away from the saved point, after
// an edit, or after undo or redo took it away from the save. False without a history.
bool sceneDiffersFromSave(const SceneX& scene);

// ---------------------------------------------------------------- restoring
// Undoes the latest state (redoes the first redo state) of the scene's history and announces
// what changed. Nothing restored when there was no state.
UndoResult applyUndoSnapshot(SceneX& scene);
UndoResult applyRedoSnapshot(SceneX& scene);
