#include "document/undo_snapshots.h"

#include <cstring>
#include <new>
#include <string>

#include "animation/anim_track.h"
#include "core/dag_node.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "core/undo_history.h"
#include "document/member_copier.h"
#include "document/undo_services.h"
#include "objects/base/object.h"

namespace {

// The slot a recorder fills: a new one (push) or the spare slot, emptied. Null when the history
// takes no state.
UndoEntry* slotToFill(UndoHistory& history, bool push) {
    if (history.getDepth() < 1) return nullptr;
    UndoEntry* entry = push ? history.getEntry(history.push()) : history.getSpareEntry();
    if (entry) entry->free();
    return entry;
}

SceneX& newSnapshot(UndoEntry& entry, int kind, bool copyFlag) {
    auto* snapshot = new SceneX();
    entry.setSnapshot(snapshot);
    entry.kind = kind;
    entry.copyFlag = copyFlag;
    return *snapshot;
}

// Every object, text block and track of the document, a null, then the selected members.
std::vector<SceneMember*> wholeSceneList(const SceneX& document) {
    std::vector<SceneMember*> list;
    for (int type : {int(kMemberTypeObject), int(kMemberTypeTextBlock), int(kMemberTypeTrack)})
        for (int i = 0; i < document.getMemberCount(type); ++i)
            list.push_back(document.getMember(type, i));
    list.push_back(nullptr);
    for (int i = 0; i < document.getSelectionCount(); ++i)
        list.push_back(document.getSelected(i));
    return list;
}

void recordWholeScene(SceneX& document, int kind, bool push) {
    captureUndo(*document.getUndoHistory(), wholeSceneList(document), kind, push, false);
}

// A rename state into the entry: old name, then new name.
void fillRename(UndoEntry& entry, const char* oldName, const char* newName) {
    SceneX& snapshot = newSnapshot(entry, kUndoRename, false);
    entry.getNames().appendName(snapshot.getNameTable(), oldName);
    entry.getNames().appendName(snapshot.getNameTable(), newName);
}

// ------------------------------------------------------------------------ restoring

// Which way a restore goes: undo takes the latest undo state, redo the first redo state.
struct RestoreDirection {
    bool undo;
    int available(const UndoHistory& h) const {
        return undo ? h.getCurrentCount() : h.getRedoCount();
    }
    int stateSlot(const UndoHistory& h) const {
        return undo ? h.getCurrentCount() - 1 : h.getCurrentCount();
    }
    // The state leaves its side of the history...
    void take(UndoHistory& h) const { undo ? h.decrementCurrent() : h.decrementRedo(); }
    // ...and its reverse joins the other side.
    void give(UndoHistory& h) const { undo ? h.incrementRedo() : h.incrementCurrent(); }
};

std::vector<NameRef> selectionHandles(SceneX& scene) {
    std::vector<NameRef> handles;
    for (int i = 0; i < scene.getSelectionCount(); ++i)
        handles.emplace_back(scene.getNameTable(), scene.getSelected(i)->getName());
    return handles;
}

void reselect(SceneX& scene, const std::vector<NameRef>& handles) {
    scene.clearSelection(true);
    for (const NameRef& handle : handles)
        if (auto* member = handle.getValueAs<SceneMember>(); member && scene.containsMember(member))
            scene.addToSelection(member, 1, false);
}

void deleteTracks(SceneX& scene) {
    for (int i = scene.getMemberCount(kMemberTypeTrack) - 1; i >= 0; --i)
        delete scene.getMember(kMemberTypeTrack, i);
}

// A recorded node and the name of the parent it had when the state was recorded.
struct RecordedParent {
    DAGNode* node;
    std::string parent;
};

// The copy-back overwrites a node that still exists without moving it, and links a new copy
// only under a parent that exists already: a node whose parent the command deleted (an object
// under its track's node, which goes with the track) or that is copied back ahead of its parent
// goes under its recorded parent once every recorded member is back.
void restoreParents(SceneX& scene, const std::vector<RecordedParent>& parents) {
    for (const RecordedParent& entry : parents) {
        if (entry.parent.empty()) continue;
        DAGNode* parent = DAGNode::fromMember(scene.findMemberByName(entry.parent.c_str()));
        if (parent && parent != entry.node->getParent()) entry.node->linkParent(parent);
    }
}

int restoreWholeScene(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                      UndoEntry& state) {
    recordWholeScene(scene, state.kind, false);
    scene.clearSelection(true);
    deleteTracks(scene);
    way.take(history);

    const NameRefArray& names = state.getNames();
    int separator = 0;
    while (separator < names.count() && !names[separator].isEmpty())
        ++separator;
    // A recorded member whose name the snapshot no longer holds ends the copy-back.
    std::vector<RecordedParent> parents;
    for (int i = 0; i < separator; ++i) {
        auto* recorded = names[i].getValueAs<SceneMember>();
        if (!recorded) break;
        SceneMember* live = copyMember(scene, *recorded, kCopyReplace);
        DAGNode* node = live ? DAGNode::fromMember(live) : nullptr;
        if (const DAGNode* was = DAGNode::fromMember(recorded); node && was)
            parents.push_back({node, was->getParentName()});
    }
    restoreParents(scene, parents);
    for (int i = separator + 1; i < names.count(); ++i)
        if (SceneMember* live = scene.findMemberByName(names[i].getName()))
            scene.addToSelection(live, 1, false);
    return kUndoResultWholeScene;
}

// Builds the reverse of a member-list state in the spare slot: the live version of every
// recorded member (the recorded one where the live member is gone), under the same names.
void recordReverseMemberList(SceneX& scene, UndoHistory& history, UndoEntry& state) {
    UndoEntry& spare = *history.getSpareEntry();
    spare.free();
    try {
        SceneX& reverse = newSnapshot(spare, kUndoMemberList, state.copyFlag);
        copyMembersToScene(reverse, static_cast<SceneX&>(*state.getSnapshot()), nullptr, &scene,
                           state.copyFlag);
        const NameRefArray& names = state.getNames();
        for (int i = 0; i < names.count(); ++i)
            spare.getNames().appendName(reverse.getNameTable(), names[i].getName());
    } catch (const std::bad_alloc&) {
        history.clear();
        throw;
    }
}

int restoreMemberList(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                      UndoEntry& state) {
    recordReverseMemberList(scene, history, state);
    way.take(history);
    copyMembersToScene(scene, static_cast<SceneX&>(*state.getSnapshot()), alwaysReplace, nullptr,
                       state.copyFlag);
    const NameRefArray& names = state.getNames();
    SceneMember* first = names.count() > 0 ? scene.findMemberByName(names[0].getName()) : nullptr;
    return first ? first->getMemberType() : kUndoResultNothing;
}

// A primitive, null or imported-mesh object under the root renames with its track.
AnimTrack* trackRenamedWith(SceneX& scene, SceneMember& member) {
    auto* object = dynamic_cast<Object*>(&member);
    if (!object || object->getObjectKind() != Object::kKindPrimitive ||
        (object->getParent() && object->getParent() != static_cast<DAGNode*>(scene.getRootNode())))
        return nullptr;
    const std::string trackName = std::string(member.getName()) + AnimTrack::kNameSuffix;
    return dynamic_cast<AnimTrack*>(scene.findMember(kMemberTypeTrack, trackName.c_str()));
}

int restoreRename(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                  UndoEntry& state, const std::vector<NameRef>& selected) {
    const std::string oldName = state.getNames()[0].getName();
    const std::string newName = state.getNames()[1].getName();
    UndoEntry& spare = *history.getSpareEntry();
    spare.free();
    fillRename(spare, newName.c_str(), oldName.c_str());
    scene.clearSelection(true);
    way.take(history);

    int result = kUndoResultNothing;
    if (SceneMember* live = scene.findMemberByName(newName.c_str())) {
        result = live->getMemberType();
        if (AnimTrack* track = trackRenamedWith(scene, *live))
            track->rename(oldName.c_str());
        else
            live->setName(oldName.c_str());
    }
    reselect(scene, selected);
    return result;
}

int restore(SceneX& scene, const RestoreDirection& way) {
    timelinePlayback().stop();
    UndoHistory* history = scene.findUndoHistory();
    if (!history || way.available(*history) < 1) return kUndoResultNothing;
    const std::vector<NameRef> selected = selectionHandles(scene);
    const int slot = way.stateSlot(*history);
    UndoEntry& state = *history->getEntry(slot);

    // A reverse state that cannot be made clears the history and its allocation failure goes on
    // to the top of the run.
    int result = kUndoResultNothing;
    switch (state.kind) {
        case kUndoWholeScene:
        case kUndoStructure:
            result = restoreWholeScene(scene, *history, way, state);
            break;
        case kUndoMemberList:
            result = restoreMemberList(scene, *history, way, state);
            break;
        case kUndoRename:
            result = restoreRename(scene, *history, way, state, selected);
            break;
        default:
            reselect(scene, selected);
            return kUndoResultNothing;
    }
    // The reverse state takes the restored state's place.
    history->freeEntry(slot);
    history->swapEntries(slot, history->getDepth());
    way.give(*history);
    return result;
}

}  // namespace

// ------------------------------------------------------------------------ recording

void captureUndo(UndoHistory& history, const std::vector<SceneMember*>& members, int kind,
                 bool push, bool copyFlag) {
    UndoEntry* entry = slotToFill(history, push);
    if (!entry) return;
    try {
        SceneX& snapshot = newSnapshot(*entry, kind, copyFlag);
        bool copying = true;
        for (SceneMember* member : members) {
            if (!member) {
                copying = false;
                entry->getNames().append(NameRef());
                continue;
            }
            if (copying) copyMember(snapshot, *member, copyFlag ? kCopySnapshot : kCopyCopy);
            entry->getNames().appendName(snapshot.getNameTable(), member->getName());
        }
    } catch (const std::bad_alloc&) {
        // A state that cannot be recorded leaves no history to undo into; the failure goes on
        // to the top of the run (core/errors.h).
        history.clear();
        throw;
    }
    if (push) history.incrementCurrent();
}

void recordUndo(const std::vector<SceneMember*>& members, bool copyFlag) {
    if (members.empty() || !members.front()) return;
    auto* scene = dynamic_cast<SceneX*>(members.front()->getScene());
    if (!scene) return;
    captureUndo(*scene->getUndoHistory(), members, kUndoMemberList, true, copyFlag);
}

void recordUndoForMember(SceneMember* member, bool copyFlag) {
    recordUndo({member}, copyFlag);
}

void recordSceneUndo(SceneX& document, bool push) {
    recordWholeScene(document, kUndoWholeScene, push);
}

void recordStructureUndo(SceneX& document, bool push) {
    recordWholeScene(document, kUndoStructure, push);
}

void recordRenameUndo(SceneX& scene, const char* oldName, const char* newName) {
    UndoHistory& history = *scene.getUndoHistory();
    UndoEntry* entry = slotToFill(history, true);
    if (!entry) return;
    fillRename(*entry, oldName ? oldName : "", newName ? newName : "");
    history.incrementCurrent();
}

// ------------------------------------------------------------------------ the history

void clearSceneUndo(SceneX& scene) {
    if (UndoHistory* history = scene.findUndoHistory()) history->clear();
}

void setSceneUndoDepth(SceneX& scene, int depth) {
    scene.getUndoHistory()->setDepth(depth);
}

void getSceneUndoCounts(const SceneX& scene, int& undoCount, int& redoCount) {
    const UndoHistory* history = scene.findUndoHistory();
    undoCount = history ? history->getCurrentCount() : 0;
    redoCount = history ? history->getRedoCount() : 0;
}

// ------------------------------------------------------------------------ restoring

int applyUndoSnapshot(SceneX& scene) {
    return restore(scene, RestoreDirection{true});
}

int applyRedoSnapshot(SceneX& scene) {
    return restore(scene, RestoreDirection{false});
}
