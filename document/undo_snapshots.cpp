#include "document/undo_snapshots.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "animation/anim_track.h"
#include "core/dag_node.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "core/undo_history.h"
#include "document/member_copier.h"
#include "document/undo_restore_notices.h"
#include "document/undo_scene_states.h"
#include "document/undo_shared_records.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"

namespace {

// The slot a recorder fills: a new one (push) or the spare slot, emptied. Null when the history
// takes no state, or when the record merges into the first state of its drag.
UndoEntry* slotToFill(UndoHistory& history, bool push, const UndoMergeKey& merge) {
    if (history.getDepth() < 1) return nullptr;
    if (push && history.continuesMerge(merge)) return nullptr;
    UndoEntry* entry = push ? history.getEntry(history.push()) : history.getSpareEntry();
    if (entry) entry->free();
    return entry;
}

// A state filled into a new slot joins the undo states, and opens its drag's merge.
void commitPushed(UndoHistory& history, const UndoMergeKey& merge) {
    history.incrementCurrent();
    history.openMerge(merge);
}

SceneX& newSnapshot(UndoEntry& entry, UndoStateKind kind, bool copyFlag, const UndoAction& action) {
    auto* snapshot = new SceneX();
    entry.setSnapshot(snapshot);
    entry.kind = kind;
    entry.copyFlag = copyFlag;
    entry.setAction(action);
    return *snapshot;
}

// What the Edit menu offers changed: a new state, or a step through the history.
void announceHistoryChanged(const SceneX& scene) {
    if (ChangeAnnouncer* announcer = scene.getAnnouncer())
        announcer->announce(ChangeKind::documentState);
}

// What the listed members of a new member-list state wrote when it was recorded: whether a
// gesture changed them after all.
struct ListedTexts : UndoStateData {
    std::vector<std::string> texts;
};

std::unique_ptr<ListedTexts> textsOf(const std::vector<SceneMember*>& members) {
    auto listed = std::make_unique<ListedTexts>();
    MemberTexts texts;
    for (SceneMember* member : members) {
        const std::optional<std::string_view> text = texts.written(*member);
        if (!text) return nullptr;  // a member that cannot be written is never found unchanged
        listed->texts.emplace_back(*text);
    }
    return listed;
}

// Whether the members the state lists (by the names it recorded) write what they wrote then.
bool listedMembersStand(SceneX& scene, const UndoEntry& state) {
    const auto* listed = dynamic_cast<const ListedTexts*>(state.getData());
    const NameRefArray& names = state.getNames();
    if (!listed || int(listed->texts.size()) > names.count()) return false;
    MemberTexts texts;
    for (size_t i = 0; i < listed->texts.size(); ++i) {
        SceneMember* live = scene.findMemberByName(names[int(i)].getName());
        const std::optional<std::string_view> text = live ? texts.written(*live) : std::nullopt;
        if (!text || *text != listed->texts[i]) return false;
    }
    return true;
}

// A member-list state of the listed members (up to the first null, each copied as a snapshot or a
// plain copy; after it, names only), the copies made in the copying order.
bool captureInOrder(UndoHistory& history, const std::vector<SceneMember*>& listed,
                    const std::vector<SceneMember*>& copying, bool push, bool copyFlag,
                    const UndoAction& action, const UndoMergeKey& merge) {
    UndoEntry* entry = slotToFill(history, push, merge);
    if (!entry) return false;
    try {
        SceneX& snapshot = newSnapshot(*entry, UndoStateKind::memberList, copyFlag, action);
        for (SceneMember* member : copying) {
            if (!copyFlag) copySharedStyleFirst(snapshot, *member);
            copyMember(snapshot, *member, copyFlag ? kCopySnapshot : kCopyCopy);
        }
        for (SceneMember* member : listed) {
            if (member)
                entry->getNames().appendName(snapshot.getNameTable(), member->getName());
            else
                entry->getNames().append(NameRef());
        }
        if (push) entry->setData(textsOf(copying));
    } catch (const std::bad_alloc&) {
        // A state that cannot be recorded leaves no history to undo into; the failure goes on
        // to the top of the run (core/errors.h).
        history.clear();
        throw;
    }
    if (push) commitPushed(history, merge);
    return true;
}

// The action a state carries, for its reverse state.
UndoAction actionOfState(const UndoEntry& state) {
    return {state.getActionName(), state.getActionChanges()};
}

// A whole-scene state of the document into a new slot (push) or the spare slot; with a state
// about to be restored, standing receives the members that stand as it holds them. True when a
// state was recorded.
bool recordWholeScene(SceneX& document, UndoStateKind kind, bool push, const UndoAction& action,
                      const UndoMergeKey& merge, const SceneState* restoring = nullptr,
                      StandingMembers* standing = nullptr) {
    UndoHistory& history = *document.getUndoHistory();
    UndoEntry* entry = slotToFill(history, push, merge);
    if (!entry) return false;
    entry->kind = kind;
    entry->copyFlag = false;
    entry->setAction(action);
    try {
        recordSceneState(document, *entry, restoring, standing);
    } catch (const std::bad_alloc&) {
        history.clear();
        throw;
    }
    if (push) commitPushed(history, merge);
    return true;
}

// A rename state into the entry: old name, then new name.
void fillRename(UndoEntry& entry, const char* oldName, const char* newName,
                const UndoAction& action) {
    SceneX& snapshot = newSnapshot(entry, UndoStateKind::rename, false, action);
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

// The restore of a whole-scene state. The reverse state is recorded from the live scene first,
// sharing the records of the members the scene holds as the state does, which stay as they are.
UndoResult restoreWholeScene(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                             UndoEntry& state, UndoRestoreNotices& notices) {
    const auto* recorded = dynamic_cast<const SceneState*>(state.getData());
    StandingMembers standing;
    recordWholeScene(scene, state.kind, false, actionOfState(state), {}, recorded, &standing);
    way.take(history);
    if (recorded) restoreSceneState(scene, *recorded, std::move(standing), notices);
    return {UndoRestored::wholeScene, {}};
}

// Builds the reverse of a member-list state in the spare slot: the live version of every
// recorded member (the recorded one where the live member is gone), under the same names.
void recordReverseMemberList(SceneX& scene, UndoHistory& history, UndoEntry& state) {
    UndoEntry& spare = *history.getSpareEntry();
    spare.free();
    try {
        SceneX& reverse =
            newSnapshot(spare, UndoStateKind::memberList, state.copyFlag, actionOfState(state));
        auto& recorded = static_cast<SceneX&>(*state.getSnapshot());
        const NameRefArray& names = state.getNames();
        // Copied one by one in the state's order, as the state itself was recorded: a merge of
        // the whole snapshot would bring a character's face before its object, whose copy would
        // then take a face of its own ("...-face.1") that the redo brought into the document.
        for (int i = 0; i < names.count(); ++i) {
            const char* name = names[i].getName();
            if (names[i].isEmpty() || !recorded.findMemberByName(name)) continue;
            SceneMember* live = scene.findMemberByName(name);
            SceneMember& source = live ? *live : *recorded.findMemberByName(name);
            if (!state.copyFlag) copySharedStyleFirst(reverse, source);
            copyMember(reverse, source, state.copyFlag ? kCopySnapshot : kCopyCopy);
        }
        for (int i = 0; i < names.count(); ++i)
            spare.getNames().appendName(reverse.getNameTable(), names[i].getName());
    } catch (const std::bad_alloc&) {
        history.clear();
        throw;
    }
}

// The listed members that are live, in the state's order, each once.
std::vector<RestoredMember> liveListedMembers(SceneX& scene, const NameRefArray& names) {
    std::vector<RestoredMember> members;
    for (int i = 0; i < names.count(); ++i) {
        const SceneMember* live =
            names[i].isEmpty() ? nullptr : scene.findMemberByName(names[i].getName());
        const bool listed =
            std::any_of(members.begin(), members.end(),
                        [live](const RestoredMember& m) { return m.member == live; });
        if (live && !listed) members.push_back({live, MemberType(live->getMemberType())});
    }
    return members;
}

// The copy-back of a member-list state overwrites every member of the same name. A text block's
// character objects are not part of a state about the block: they stay, where a merge would drop
// them for the incoming block's own.
int replaceKeepingTextObjects(SceneMember* existing, SceneMember* incoming) {
    return existing || incoming ? kMergeReplaceOld : kMergeRenameNew;
}

// The members every scene shares ("defaultMtl", "defaultObjXStyle") are never written over by a
// copy: a listed one takes its recorded settings here.
void writeBackSharedMembers(SceneX& scene, SceneX& snapshot, const NameRefArray& names) {
    for (int i = 0; i < names.count(); ++i) {
        if (names[i].isEmpty() || !isSharedByEveryScene(names[i].getName())) continue;
        SceneMember* recorded = snapshot.findMemberByName(names[i].getName());
        SceneMember* live = scene.findMemberByName(names[i].getName());
        if (recorded && live && live != recorded) assignMemberSettings(*live, *recorded);
    }
}

UndoResult restoreMemberList(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                             UndoEntry& state, UndoRestoreNotices& notices) {
    recordReverseMemberList(scene, history, state);
    way.take(history);
    auto& snapshot = static_cast<SceneX&>(*state.getSnapshot());
    notices.noteWriteBacks(state.getNames());
    // The copy-back replaces every track of the scene by those of a state that holds any.
    if (snapshot.getMemberCount(kMemberTypeTrack) > 0) notices.noteTracksReplaced();
    copyMembersToScene(scene, snapshot, replaceKeepingTextObjects, nullptr, state.copyFlag);
    writeBackSharedMembers(scene, snapshot, state.getNames());
    return {UndoRestored::memberList, liveListedMembers(scene, state.getNames())};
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

UndoResult restoreRename(SceneX& scene, UndoHistory& history, const RestoreDirection& way,
                         UndoEntry& state, const std::vector<NameRef>& selected,
                         UndoRestoreNotices& notices) {
    const std::string oldName = state.getNames()[0].getName();
    const std::string newName = state.getNames()[1].getName();
    UndoEntry& spare = *history.getSpareEntry();
    spare.free();
    fillRename(spare, newName.c_str(), oldName.c_str(), actionOfState(state));
    scene.clearSelection(true);
    way.take(history);

    UndoResult result{UndoRestored::rename, {}};
    if (SceneMember* live = scene.findMemberByName(newName.c_str())) {
        result.members.push_back({live, MemberType(live->getMemberType())});
        notices.noteRenamed(*live);
        if (AnimTrack* track = trackRenamedWith(scene, *live)) {
            track->rename(oldName.c_str());
            notices.noteRenamed(*track);
        } else {
            live->setName(oldName.c_str());
        }
    }
    reselect(scene, selected);
    return result;
}

UndoResult restore(SceneX& scene, const RestoreDirection& way) {
    timelinePlayback().stop();
    UndoHistory* history = scene.findUndoHistory();
    if (!history || way.available(*history) < 1) return {};
    const std::vector<NameRef> selected = selectionHandles(scene);
    const int slot = way.stateSlot(*history);
    UndoEntry& state = *history->getEntry(slot);
    UndoRestoreNotices notices(scene, state.getActionChanges());

    // A reverse state that cannot be made clears the history and its allocation failure goes on
    // to the top of the run.
    UndoResult result;
    switch (state.kind) {
        case UndoStateKind::wholeScene:
        case UndoStateKind::structure:
            result = restoreWholeScene(scene, *history, way, state, notices);
            break;
        case UndoStateKind::memberList:
            result = restoreMemberList(scene, *history, way, state, notices);
            break;
        case UndoStateKind::rename:
            result = restoreRename(scene, *history, way, state, selected, notices);
            break;
    }
    // The reverse state takes the restored state's place.
    history->freeEntry(slot);
    history->swapEntries(slot, history->getDepth());
    way.give(*history);
    notices.announce();
    return result;
}

}  // namespace

// ------------------------------------------------------------------------ recording

bool captureUndo(UndoHistory& history, const std::vector<SceneMember*>& members, bool push,
                 bool copyFlag, const UndoAction& action, const UndoMergeKey& merge) {
    std::vector<SceneMember*> copied;
    for (SceneMember* member : members) {
        if (!member) break;
        copied.push_back(member);
    }
    return captureInOrder(history, members, copied, push, copyFlag, action, merge);
}

void recordUndo(const std::vector<SceneMember*>& members, bool copyFlag, const UndoAction& action,
                const UndoMergeKey& merge) {
    if (members.empty() || !members.front()) return;
    auto* scene = dynamic_cast<SceneX*>(members.front()->getScene());
    if (!scene) return;
    if (captureUndo(*scene->getUndoHistory(), members, true, copyFlag, action, merge))
        announceHistoryChanged(*scene);
}

void recordUndoForMember(SceneMember* member, bool copyFlag, const UndoAction& action,
                         const UndoMergeKey& merge) {
    recordUndo({member}, copyFlag, action, merge);
}

void recordSceneUndo(SceneX& document, bool push, const UndoAction& action,
                     const UndoMergeKey& merge) {
    if (recordWholeScene(document, UndoStateKind::wholeScene, push, action, merge) && push)
        announceHistoryChanged(document);
}

void recordStructureUndo(SceneX& document, bool push, const UndoAction& action,
                         const UndoMergeKey& merge) {
    if (recordWholeScene(document, UndoStateKind::structure, push, action, merge) && push)
        announceHistoryChanged(document);
}

void recordRenameUndo(SceneX& scene, const char* oldName, const char* newName,
                      const UndoAction& action) {
    UndoHistory& history = *scene.getUndoHistory();
    UndoEntry* entry = slotToFill(history, true, {});
    if (!entry) return;
    fillRename(*entry, oldName ? oldName : "", newName ? newName : "", action);
    commitPushed(history, {});
    announceHistoryChanged(scene);
}

void endUndoMerge(SceneX& scene, const UndoMergeKey& merge) {
    if (UndoHistory* history = scene.findUndoHistory()) history->closeMerge(merge);
}

bool dropUnchangedUndoState(SceneX& scene) {
    UndoHistory* history = scene.findUndoHistory();
    if (!history || history->getCurrentCount() < 1 || history->getRedoCount() > 0) return false;
    UndoEntry& latest = *history->getEntry(history->getCurrentCount() - 1);
    bool unchanged = false;
    switch (latest.kind) {
        case UndoStateKind::wholeScene:
        case UndoStateKind::structure:
            if (const auto* state = dynamic_cast<const SceneState*>(latest.getData()))
                unchanged = sceneStandsAsState(scene, *state);
            break;
        case UndoStateKind::memberList:
            unchanged = listedMembersStand(scene, latest);
            break;
        case UndoStateKind::rename:
            break;  // recorded once the name has changed
    }
    if (!unchanged) return false;
    history->discardLatest();
    announceHistoryChanged(scene);
    return true;
}

// ------------------------------------------------------------------------ the history

void clearSceneUndo(SceneX& scene) {
    if (UndoHistory* history = scene.findUndoHistory()) {
        history->clear();
        announceHistoryChanged(scene);
    }
}

void setSceneUndoDepth(SceneX& scene, int depth) {
    UndoHistory& history = *scene.getUndoHistory();
    if (depth == history.getDepth()) return;
    history.setDepth(depth);
    announceHistoryChanged(scene);
}

void getSceneUndoCounts(const SceneX& scene, int& undoCount, int& redoCount) {
    const UndoHistory* history = scene.findUndoHistory();
    undoCount = history ? history->getCurrentCount() : 0;
    redoCount = history ? history->getRedoCount() : 0;
}

const char* getSceneUndoName(const SceneX& scene) {
    const UndoHistory* history = scene.findUndoHistory();
    return history ? history->getUndoName() : "";
}

const char* getSceneRedoName(const SceneX& scene) {
    const UndoHistory* history = scene.findUndoHistory();
    return history ? history->getRedoName() : "";
}

void markSceneSaved(SceneX& scene) {
    scene.getUndoHistory()->markSaved();
    announceHistoryChanged(scene);
}

bool sceneDiffersFromSave(const SceneX& scene) {
    const UndoHistory* history = scene.findUndoHistory();
    return history && !history->isAtSavedPoint();
}

// ------------------------------------------------------------------------ restoring

UndoResult applyUndoSnapshot(SceneX& scene) {
    return restore(scene, RestoreDirection{true});
}

UndoResult applyRedoSnapshot(SceneX& scene) {
    return restore(scene, RestoreDirection{false});
}
