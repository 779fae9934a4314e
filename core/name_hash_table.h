#pragma once
// NameHashTable: the table of interned names. Every scene keeps its member names in one, and every
// persistent class keeps its keywords in one.
//
// An entry holds the name (at most 259 bytes in a 260-byte key), a value (for a scene, the member
// that bears the name; null while no member does), a reference count, and a forwarding link set
// when the name was changed: handles (NameRef) to the old entry follow the link at their next
// resolve, so a rename reaches every reference without visiting them.
//
// Names are compared as exact bytes; a name longer than 259 bytes is cut to its first 259 bytes,
// both when it is entered and when it is looked up.
//
// Threads: findOrInsert, release, rename and addRef may run from several threads at once (OpenMP
// loops intern names); they share the table's lock. find, contains and the value readers do not
// lock: they are safe against concurrent inserts, but not against a release or rename that frees
// or unlinks an entry at the same time.

#include <atomic>
#include <cstdint>
#include <mutex>

class NameHashTable;

class NameHashEntry {
  public:
    static constexpr int kKeySize = 260;
    static constexpr int kMaxNameLength = kKeySize - 1;

    const char* name() const { return key_; }
    void* value() const { return value_.load(std::memory_order_acquire); }
    void setValue(void* value) { value_.store(value, std::memory_order_release); }
    int refCount() const { return refCount_.load(std::memory_order_relaxed); }
    // The entry this one forwards to after a rename, or null.
    NameHashEntry* forward() const { return forward_.load(std::memory_order_acquire); }

  private:
    friend class NameHashTable;
    NameHashEntry() = default;

    char key_[kKeySize];
    uint32_t hash_ = 0;  // the placement hash of the name, before the bucket modulus
    std::atomic<void*> value_{nullptr};
    std::atomic<int> refCount_{0};
    std::atomic<NameHashEntry*> forward_{nullptr};
    NameHashEntry* next_ = nullptr;  // the bucket chain
    bool linked_ = false;            // in its bucket's chain (a renamed entry is taken out)
};

// How contains compares names.
enum class NameCase { exact, ignoreCase };
// Whether contains counts entries whose value is null (names that no member bears).
enum class NullValues { count, skip };

class NameHashTable {
  public:
    static constexpr int kDefaultBuckets = 4093;

    explicit NameHashTable(int buckets = kDefaultBuckets);
    // Frees every entry, referenced or not: handles into the table must be gone by then.
    virtual ~NameHashTable();
    NameHashTable(const NameHashTable&) = delete;
    NameHashTable& operator=(const NameHashTable&) = delete;

    // The hash of a name: the exclusive-or of each byte shifted left by its position modulo 32
    // (over the first 259 bytes).
    static uint32_t hashName(const char* name);

    int bucketCount() const { return bucketCount_; }
    // Entries reachable by name (renamed entries still referenced are not counted).
    int entryCount() const { return entryCount_.load(std::memory_order_relaxed); }

    // The entry of a name, or null; adds no reference.
    NameHashEntry* find(const char* name) const;
    // The same for a caller that computed hashName (name); the table files names by a hash of
    // its own, so the value is not needed.
    NameHashEntry* find(const char* name, uint32_t hash) const;
    // The entry of the first length bytes of name (a length above 259 counts as 259), or null.
    NameHashEntry* findKey(const char* name, int length) const;

    // The entry of the name with one more reference; an absent name is entered with a count of 1.
    // A non-null value is stored in the entry (replacing the old one); a null value leaves it.
    // A null name is taken as "".
    NameHashEntry* findOrInsert(const char* name, void* value);

    // The entry of a name with one more reference, or null when the name is absent (nothing is
    // entered). For callers that must not create names while they look.
    NameHashEntry* findAndRetain(const char* name);

    // Whether the name is in the table, compared exactly or ignoring ASCII case, and counting or
    // skipping entries whose value is null.
    bool contains(const char* name, NameCase compare = NameCase::exact,
                  NullValues nullValues = NullValues::count) const;

    // One more reference to an entry already held.
    void addRef(NameHashEntry* entry);

    // Drops one reference; at 0 the entry is taken out of the table and freed (and the reference
    // its forwarding link held on the newer entry is dropped in turn).
    void release(NameHashEntry* entry);

    // Enters the new name with the entry's value (the rule of findOrInsert) and makes the entry
    // forward to the new one; the old entry leaves the table, so its name is free again, and its
    // value is cleared. Handles follow at their next resolve. The new name is not checked for
    // being free: a value already there is replaced. Renaming to the same name changes nothing.
    // Returns 0 (-1 for a null entry).
    int rename(NameHashEntry* entry, const char* newName);

    // The newest entry reached from this one through forwarding links.
    static NameHashEntry* newest(NameHashEntry* entry);

  private:
    // The entry of a name of known length and hash in its bucket's chain, or null.
    NameHashEntry* lookup(const char* name, int length, uint32_t hash) const;
    // These run with the lock held.
    NameHashEntry* insertLocked(const char* key, int length, uint32_t hash, void* value);
    void releaseLocked(NameHashEntry* entry);
    void unlinkLocked(NameHashEntry* entry);

    int bucketCount_;
    std::atomic<NameHashEntry*>* buckets_;
    NameHashEntry* detached_ = nullptr;  // renamed entries that handles still hold
    std::atomic<int> entryCount_{0};
    mutable std::mutex lock_;
};
