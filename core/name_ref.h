#pragma once
// NameRef: a counted handle to an interned name (a table and one of its entries); the way scene
// members refer to each other. NameRefArray: the growable array of such handles.
//
// A handle holds one reference on its entry. Every read resolves it first: when the name was
// changed since, the handle moves along the entry's forwarding links to the newest entry, so a
// rename reaches every handle without visiting them. The entry's value is the member that bears
// the name, or null while none does (a handle may name a member that does not exist yet).
//
// The table must outlive its handles. Because a read may move the handle itself, one handle is
// read by one thread at a time; threads that share handles resolve them (any read) before they
// fan out, which leaves nothing to move until the next rename.

#include "core/name_hash_table.h"
#include "core/ptr_array.h"

class NameRef {
  public:
    // The empty handle: no table, no entry.
    NameRef() = default;
    // The name's entry, entered with no value when absent (findOrInsert with null).
    NameRef(NameHashTable* table, const char* name);
    // A second handle on the other's (resolved) entry: one more reference.
    NameRef(const NameRef& other);
    NameRef(NameRef&& other) noexcept;
    ~NameRef();

    // Resolves the other, releases the own entry and shares the other's with one more reference;
    // assigning an empty handle empties this one.
    NameRef& operator=(const NameRef& other);
    NameRef& operator=(NameRef&& other) noexcept;

    // Takes over a reference the caller already holds (from NameHashTable::findOrInsert or
    // findAndRetain); a null entry gives the empty handle.
    static NameRef adopt(NameHashTable* table, NameHashEntry* entry);

    // Makes the handle name the given name of the table (findOrInsert with null), releasing its
    // old entry; a null table empties it.
    void set(NameHashTable* table, const char* name);
    // Releases the entry; the handle becomes empty.
    void clear();

    // Follows forwarding links to the newest entry and moves the handle there.
    void resolve() const;

    bool isEmpty() const { return entry_ == nullptr; }
    NameHashTable* getTable() const { return table_; }
    // The resolved entry, or null for the empty handle.
    NameHashEntry* getEntry() const;
    // The resolved entry's value (the member that bears the name), or null.
    void* getValue() const;
    template <typename T>
    T* getValueAs() const {
        return static_cast<T*>(getValue());
    }
    // The resolved name, "" for the empty handle.
    const char* getName() const;

    // Equal when both resolve to the same entry (two empty handles are equal).
    bool operator==(const NameRef& other) const { return getEntry() == other.getEntry(); }
    bool operator!=(const NameRef& other) const { return !(*this == other); }

  private:
    NameRef(NameHashTable* table, NameHashEntry* entry) : table_(table), entry_(entry) {}

    // Resolution moves a handle that is otherwise unchanged, so const readers may do it.
    mutable NameHashTable* table_ = nullptr;
    mutable NameHashEntry* entry_ = nullptr;
};

// The growable array of name handles, with the growth rule of PtrArray. Removed, cleared and
// overwritten slots release their handles, and so do slots left behind when the count goes down
// (by assignment or setCount); a larger block is filled by moving the handles, so each keeps its
// single reference.
class NameRefArray : public PtrArray<NameRef> {
  public:
    using PtrArray<NameRef>::PtrArray;
    // The copy has the source's count, capacity and growth step, each handle copied with one more
    // reference.
    NameRefArray(const NameRefArray& other);
    NameRefArray(NameRefArray&& other) noexcept = default;
    // Nothing when both share a block; otherwise the count is taken from the other and, when it
    // is not below the own capacity, the own handles are released and a block of the other's
    // capacity and growth step is made; then each handle is assigned. Handles beyond the new
    // count are released.
    NameRefArray& operator=(const NameRefArray& other);
    NameRefArray& operator=(NameRefArray&& other) noexcept = default;
    ~NameRefArray() = default;

    // Sets the count by the growth rule; handles beyond a smaller count are released, new slots
    // hold empty handles.
    void setCount(int n);

    // Appends a handle to the table's entry for a name.
    int appendName(NameHashTable* table, const char* name) { return append(NameRef(table, name)); }
};
