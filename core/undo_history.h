#pragma once
// UndoHistory: the ring of undo states of a scene. An UndoEntry is one slot of it; what goes into
// an entry (a snapshot scene holding copies of the affected members, and name handles into that
// snapshot) is decided by the project document, which records and restores states. The history
// only owns the slots and moves them.
//
// Slots: depth + 1 of them. The undo states occupy slots 0 to current - 1, oldest first, the redo
// states the next redo-count slots, and the last slot (index depth) is the spare slot in which an
// undo or redo builds the reverse state before swapping it into place.

#include "core/name_ref.h"
#include "core/ptr_array.h"

class Scene;

class UndoEntry {
  public:
    // What a state records: 0 whole scene, 1 whole scene before a structural change, 3 member
    // list, 4 rename. A new slot holds a member-list state.
    static constexpr int kDefaultKind = 3;

    UndoEntry();
    ~UndoEntry();
    UndoEntry(const UndoEntry&) = delete;
    UndoEntry& operator=(const UndoEntry&) = delete;

    // Releases the handles, then deletes the snapshot (the handles live in its name table); the
    // slot keeps its kind and flags.
    void free();
    // True without a snapshot and without handles.
    bool isEmpty() const { return !snapshot_ && names_.count() == 0; }

    // The snapshot scene, owned by the entry.
    Scene* getSnapshot() const { return snapshot_; }
    // Frees what the entry holds and takes ownership of the scene.
    void setSnapshot(Scene* snapshot);
    // The handles of the state, in recording order; they must name entries of the snapshot's
    // table (or be empty).
    NameRefArray& getNames() { return names_; }
    const NameRefArray& getNames() const { return names_; }

    int kind = kDefaultKind;
    int value = 0;          // a second integer of the state, 0 unless its recorder says otherwise
    bool copyFlag = false;  // the members were copied as snapshots (mode 5 rather than 3)

  private:
    Scene* snapshot_ = nullptr;
    NameRefArray names_{0, 10};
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
    // raises the current count once the slot is filled.
    int push();
    // Frees every slot; both counts 0.
    void clear();
    // Nothing when n is the depth; otherwise every slot and state is discarded and n + 1 empty
    // slots are made (a negative n counts as 0).
    void setDepth(int n);
    // Frees the snapshot and handles of slot i; nothing outside 0 to depth.
    void freeEntry(int i);
    // Exchanges two slots; nothing when either lies outside 0 to depth.
    void swapEntries(int i, int j);

    int getDepth() const { return depth_; }
    int getCurrentCount() const { return current_; }
    int getRedoCount() const { return redo_; }
    // The counts move within the slots: undo and redo states together never pass the depth, and
    // neither count goes below 0.
    void incrementCurrent();
    void decrementCurrent();
    void incrementRedo();
    void decrementRedo();

    // Slot i (0 to depth), or null outside.
    UndoEntry* getEntry(int i) const;
    UndoEntry* getSpareEntry() const { return getEntry(depth_); }

  private:
    void makeSlots(int depth);
    void discardSlots();

    PtrArray<UndoEntry*> slots_;  // owned
    int depth_ = 0;
    int current_ = 0;
    int redo_ = 0;
};
