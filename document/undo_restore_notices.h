#pragma once
// What an undo or redo announces (core/change_notices.h): the restore notes the scene before it
// writes anything back, and announce compares the notes with the scene as the restore left it.
// Members are compared by address and never dereferenced once noted: a member the restore
// deletes stays named in its memberRemoved notice only.
//
// What is announced:
//   every member            memberAdded and memberRemoved as the members differ from those
//                           noted, and hierarchy for a node whose parent changed
//   the tracks replaced     every track replaced (all, or those listed) removed, every track
//                           there now and not before added (also one that took a deleted track's
//                           address), and tracks about no track in particular
//   a member written back   (a member the state lists that was there before) the kinds of change
//                           the state's action lists that fit the member: transform and
//                           visibility for nodes, appearance for members other than tracks and
//                           the animation globals; tracks for a track, animationSettings for the
//                           animation globals; the scene-wide kinds the action lists, once
//   a rename                renamed, for each member renamed
//   the selection           selection, when the list differs from the one noted
//   always                  documentState: what undo and redo offer changed
// A scene attached to no announcer notes nothing and announces nothing.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/undo_history.h"

class DAGNode;
class NameRefArray;
class SceneMember;
class SceneX;

class UndoRestoreNotices {
  public:
    // Notes the selection and every member with its parent; changes: what the restored state's
    // action changes.
    UndoRestoreNotices(SceneX& scene, UndoChangeKinds changes);
    UndoRestoreNotices(const UndoRestoreNotices&) = delete;
    UndoRestoreNotices& operator=(const UndoRestoreNotices&) = delete;

    // The members a state lists and writes back by name (those before its first empty handle):
    // which member holds each name now, and its parent.
    void noteWriteBacks(const NameRefArray& names);
    void noteWriteBacks(const std::vector<std::string>& names);
    // Every track of the scene is about to be deleted and the recorded ones made again.
    void noteTracksReplaced();
    // These tracks are about to be deleted, and the recorded ones made again where they differ.
    void noteTracksReplaced(const std::vector<SceneMember*>& tracks);
    void noteRenamed(const SceneMember& member);

    // Announces what changed since the notes.
    void announce();

  private:
    struct WriteBack {
        std::string name;
        const SceneMember* before;
        const DAGNode* parentBefore;
    };

    void noteWriteBack(const char* name);
    bool isNew(const SceneMember* member) const;
    void announceWriteBack(const WriteBack& noted);
    void announceMemberChanges(const SceneMember& member);
    void announceMembershipChanges();

    SceneX& scene_;
    const bool listened_;  // the scene has an announcer
    const UndoChangeKinds changes_;
    std::vector<const SceneMember*> selection_;
    // Where a node stands: its parent and its place among the parent's children (both part of
    // its saved text), null and -1 for a member that is no node.
    struct Place {
        const DAGNode* parent = nullptr;
        int index = -1;
        bool operator==(const Place&) const = default;
    };
    static Place placeOf(SceneMember* member);
    // Every member with its place, in the scene's order and by address.
    std::vector<const SceneMember*> memberOrder_;
    std::unordered_map<const SceneMember*, Place> members_;
    std::unordered_set<const SceneMember*> replaced_;  // deleted, whatever holds the address now
    std::vector<WriteBack> writeBacks_;
    std::vector<const SceneMember*> renamed_;
    bool tracksReplaced_ = false;
};
