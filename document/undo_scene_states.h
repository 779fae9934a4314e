#pragma once
// Whole-scene undo states (the kinds wholeScene and structure, core/undo_history.h): every
// object, text block and track of the document, then the names of the members that were
// selected. The members are held as records that consecutive states share
// (document/undo_shared_records.h): recording a state copies only the members that changed since
// their latest record, and restoring one writes back only the members the scene does not hold as
// the state does.
//
// Restoring makes the scene the state again. The members it holds as they were stay as they are;
// the others are written back by name from their records' copies. The tracks the state does not
// hold as they are go first, and its own come back as new members, in its order. The objects
// and text blocks made since the state was recorded go, and the recorded ones take their recorded
// order, so that undoing and redoing a delete or a creation gives back the scene as it was. Every
// node written back goes under the parent it had, also when that parent was deleted and comes back
// with the state, and the recorded children of every parent take their recorded order. A record
// whose kind is not copied ends the write-back there, as a handle naming no copy did.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/undo_history.h"
#include "document/undo_shared_records.h"

class DAGNode;
class SceneMember;
class SceneX;
class UndoRestoreNotices;

class SceneState : public UndoStateData {
  public:
    // The objects, text blocks and tracks in the document's order, in runs that consecutive
    // states share.
    std::vector<SharedRecordedRun> runs;
    std::vector<std::string> selected;  // the names of the members that were selected
    // The names of the members the objects' copies bring along (profiles, extrusion styles,
    // materials, image maps and image files) that the document held, kind by kind in its order:
    // restoring the state lets those made since go once nothing uses them, and gives those that
    // come back (after a save dropped them unused) their places.
    std::shared_ptr<const std::vector<std::vector<std::string>>> broughtAlong;
    // The brought-along members that no recorded member reads (a deleted character's face, left
    // pointing at no character), as records of their own: nothing else holds what they were.
    std::vector<SharedMemberRecord> loose;

    // Every member in order.
    std::vector<const RecordedMember*> members() const;
};

// The members of a state about to be restored that the live scene holds as the state does: for
// each member of the state, the live member its record stands for (null when it must be written
// back), and that member's parent then.
struct StandingMembers {
    std::vector<SceneMember*> live;
    std::vector<const DAGNode*> parents;
};

// Records the document's whole scene as the entry's state data, each member sharing its latest
// record while the record stands for it. With a state about to be restored, standing receives the
// members whose latest record is one of that state's and stands for them.
void recordSceneState(SceneX& document, UndoEntry& entry, const SceneState* restoring = nullptr,
                      StandingMembers* standing = nullptr);

// True when the document holds the state's members as the state holds them, in its order and
// places: restoring the state would change none of its objects, text blocks and tracks.
bool sceneStandsAsState(SceneX& document, const SceneState& state);

// Makes the scene the state again (the members that stand as the state holds them, from the
// recording of its reverse state); notes for the notices what it writes back and deletes. The
// members brought along by the objects it writes back come back under their recorded names: an
// unused member that holds such a name goes first. The brought-along members made since the state
// was recorded that the restore leaves unused go; one that nothing used before stays. The state's
// loose members that changed take their recorded settings, and come back where they went.
void restoreSceneState(SceneX& scene, const SceneState& state, StandingMembers standing,
                       UndoRestoreNotices& notices);
