#pragma once
// UndoHistory: the ring of undo states of a scene. An UndoEntry is one slot of it; what goes into
// an entry (a snapshot scene holding copies of the affected members, and name handles into that
// snapshot) is decided by the project document, which records and restores states. The history
// only owns the slots and moves them.
//
// Slots: depth + 1 of them. The undo states occupy slots 0 to current - 1, oldest first, the redo
// states the next redo-count slots, and the last slot (index depth) is the spare slot in which an
// undo or redo builds the reverse state before swapping it into place.
//
// Every state carries the action it takes back (UndoAction): its name, for the Edit menu's "Undo
// Move", and what the action changes in the members it records, for what an undo announces.
//
// A recorder may keep more than a snapshot: whole-scene states share the stored copies of the
// members that did not change between them (document/undo_shared_records.h), so a slot can hold
// its recorder's own state data, and the history its recorder's index of the latest copies. The
// history owns both and frees them with the slot or with itself; it never looks inside.
//
// A drag records once: while a merge is open (openMerge), a record under its key makes no state
// of its own, so that the first record of the drag, which holds the state before it began, is
// the one undo takes back. The drag's end closes the merge; so does any new state, undo, redo or
// clearing, so that a merge only ever stands for the latest undo state.
//
// The saved point is the place in the history (a current count) at which the document stood as
// its file holds it: marked by a save (and by reading the file), it lets whether the document
// differs from its file follow undo and redo, back to the save and away from it. It stays where it
// was while states are undone and redone; a new state recorded while the saved point lay among
// the redo states (which the new state drops), or the oldest state dropped from beneath it, puts
// it out of reach: the document then differs from its file whatever is undone or redone, until
// the next save. Clearing the history, or a new depth, keeps whether the document is at it.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/change_notices.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"

class Scene;

// What a state records.
enum class UndoStateKind : uint8_t {
    wholeScene,  // every object, text block and track of the document, then its selection
    structure,   // the same, recorded before a structural change (deleting, track commands)
    memberList,  // copies of the listed members
    rename,      // a member's old name and its new name
};

// What an undo step changes.
using UndoChangeKinds = ChangeKinds;

// The action a state takes back: its name as the Edit menu shows it after "Undo " and "Redo ",
// and what it changes in the members it records (core/undo_actions.h lists the program's).
struct UndoAction {
    const char* name = "";
    UndoChangeKinds changes;
};

// Names the records of one drag: its source (the control or tool that drags, by address) and a
// part of the source (which of a panel's sliders). The empty key merges nothing.
class UndoMergeKey {
  public:
    constexpr UndoMergeKey() = default;
    explicit UndoMergeKey(const void* source, int part = 0) : source_(source), part_(part) {}
    explicit operator bool() const { return source_ != nullptr; }
    bool operator==(const UndoMergeKey&) const = default;

  private:
    const void* source_ = nullptr;
    int part_ = 0;
};

// What a slot holds beside (or instead of) its snapshot, of the recorder's own type.
class UndoStateData {
  public:
    virtual ~UndoStateData() = default;
};

// What the recorder keeps for the whole history rather than for one slot.
class UndoRecorderData {
  public:
    virtual ~UndoRecorderData() = default;
};

class UndoEntry {
  public:
    // A new slot holds a member-list state.
    static constexpr UndoStateKind kDefaultKind = UndoStateKind::memberList;

    UndoEntry();
    ~UndoEntry();
    UndoEntry(const UndoEntry&) = delete;
    UndoEntry& operator=(const UndoEntry&) = delete;

    // Releases the handles, then deletes the snapshot (the handles live in its name table) and
    // the state data, and forgets the action; the slot keeps its kind and flags.
    void free();
    // True without a snapshot, handles or state data.
    bool isEmpty() const { return !snapshot_ && names_.count() == 0 && !data_; }

    // The snapshot scene, owned by the entry.
    Scene* getSnapshot() const { return snapshot_; }
    // Frees what the entry holds and takes ownership of the scene.
    void setSnapshot(Scene* snapshot);
    // The handles of the state, in recording order; they must name entries of the snapshot's
    // table (or be empty).
    NameRefArray& getNames() { return names_; }
    const NameRefArray& getNames() const { return names_; }

    // The recorder's data of the state (null when it has none), owned by the entry; setting it
    // leaves the snapshot and the handles alone.
    UndoStateData* getData() const { return data_.get(); }
    void setData(std::unique_ptr<UndoStateData> data) { data_ = std::move(data); }

    // The action the state takes back ("" and no changes in a free slot).
    void setAction(const UndoAction& action);
    const char* getActionName() const { return actionName_.c_str(); }
    UndoChangeKinds getActionChanges() const { return actionChanges_; }

    UndoStateKind kind = kDefaultKind;
    int value = 0;          // a second integer of the state, 0 unless its recorder says otherwise
    bool copyFlag = false;  // the members were copied as snapshots (mode 5 rather than 3)

  private:
    Scene* snapshot_ = nullptr;
    NameRefArray names_{0, 10};
    std::unique_ptr<UndoStateData> data_;
    std::string actionName_;
    UndoChangeKinds actionChanges_;
};

class UndoHistory {
  public:
    static constexpr int kDefaultDepth = 30;

    explicit UndoHistory(int depth = kDefaultDepth);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // The slot for a new state: -1 when the depth is below 1. Otherwise every redo state is
    // dropped (its slot freed) and, when the undo states fill the depth, the oldest slot is
    // freed, every slot moves down by one and the freed slot goes last, the current count
    // dropping by one. Returns the current count: the index of the slot to fill. The recorder
    // raises the current count once the slot is filled. Closes the open merge.
    int push();
    // Frees the latest undo state's slot and takes it off (a recorded state that changed nothing);
    // nothing without one or with redo states. Closes the open merge.
    void discardLatest();
    // Frees every slot; both counts 0; no merge open. The saved point is 0 when the history stood
    // at it, else out of reach.
    void clear();
    // Nothing when n is the depth; otherwise every slot and state is discarded and n + 1 empty
    // slots are made (a negative n counts as 0), the saved point kept as clear keeps it.
    void setDepth(int n);
    // Frees the snapshot and handles of slot i; nothing outside 0 to depth.
    void freeEntry(int i);
    // Exchanges two slots; nothing when either lies outside 0 to depth.
    void swapEntries(int i, int j);

    int getDepth() const { return depth_; }
    int getCurrentCount() const { return current_; }
    int getRedoCount() const { return redo_; }
    // The counts move within the slots: undo and redo states together never pass the depth, and
    // neither count goes below 0. Taking a state off either side (an undo, a redo) closes the open
    // merge.
    void incrementCurrent();
    void decrementCurrent();
    void incrementRedo();
    void decrementRedo();

    // Slot i (0 to depth), or null outside.
    UndoEntry* getEntry(int i) const;
    UndoEntry* getSpareEntry() const { return getEntry(depth_); }

    // The names of the actions an undo and a redo would take back: the latest undo state's and
    // the first redo state's; "" when there is none.
    const char* getUndoName() const;
    const char* getRedoName() const;

    // The recorder's data for the whole history (null until it sets some); it lives as long as
    // the history, through clearing and new depths.
    UndoRecorderData* getRecorderData() const { return recorderData_.get(); }
    void setRecorderData(std::unique_ptr<UndoRecorderData> data) {
        recorderData_ = std::move(data);
    }

    // ---------------------------------------------------------------- the saved point
    // The document now stands as its file holds it: the saved point is the current count.
    void markSaved() { savedAt_ = current_; }
    // True when the history stands at the saved point (a new history does: nothing is recorded).
    bool isAtSavedPoint() const { return savedAt_ == current_; }

    // ---------------------------------------------------------------- merging a drag's records
    // True when a record under the key makes no state: the key's merge is open (an empty key's
    // never is).
    bool continuesMerge(const UndoMergeKey& key) const;
    // The latest undo state, just recorded, is the first of the key's drag: later records under
    // the key merge into it. An empty key opens nothing and closes what was open.
    void openMerge(const UndoMergeKey& key);
    // The key's drag ended: its next record makes a new state. Nothing when the key's merge is not
    // the open one.
    void closeMerge(const UndoMergeKey& key);

  private:
    void makeSlots(int depth);
    void discardSlots();
    // The saved point after the states are discarded: 0 when the history stood at it.
    int savedPointAfterDiscarding() const { return isAtSavedPoint() ? 0 : kOutOfReach; }

    static constexpr int kOutOfReach = -1;  // no place in the history is the saved one

    PtrArray<UndoEntry*> slots_;  // owned
    std::unique_ptr<UndoRecorderData> recorderData_;
    int depth_ = 0;
    int current_ = 0;
    int redo_ = 0;
    int savedAt_ = 0;
    UndoMergeKey openMerge_;
};
