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
// The table starts with 4093 buckets and grows as names are entered, so that a chain holds about
// one name whatever the table's size: a scene of 100,000 members looks names up as fast as one of
// 100.
//
// Threads: findOrInsert, release, rename and addRef may run from several threads at once (OpenMP
// loops intern names); they share the table's lock. find, contains and the value readers do not
// lock: they are safe against concurrent inserts (also an insert that grows the table), but not
// against a release or rename that frees or unlinks an entry at the same time.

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
    // Clearing the value frees the name for a member to take (see NameHashTable::vacancies).
    void setValue(void* value);
    int refCount() const { return refCount_.load(std::memory_order_relaxed); }
    // The entry this one forwards to after a rename, or null.
    NameHashEntry* forward() const { return forward_.load(std::memory_order_acquire); }

  private:
    friend class NameHashTable;
    NameHashEntry() = default;

    // What a look-up or a handle reads comes first, in the entry's first cache line with the
    // start of the name: a scene of many members then reads one line per entry it passes.
    std::atomic<void*> value_{nullptr};
    std::atomic<NameHashEntry*> forward_{nullptr};
    // The bucket chains. Each bucket array of the table links its chains through one of the two
    // slots, and a growing table links the new array through the other: readers still walking
    // the old chains meanwhile find them as they were.
    std::atomic<NameHashEntry*> next_[2] = {nullptr, nullptr};
    uint32_t hash_ = 0;  // the placement hash of the name, before the bucket modulus
    std::atomic<int> refCount_{0};
    char key_[kKeySize];
    NameHashEntry* nextDetached_ = nullptr;  // the list of renamed entries still referenced
    bool linked_ = false;                    // in its bucket's chain (a renamed entry is taken out)
};

// Whether a table adds buckets as names are entered (a fixed table keeps its chains growing; for
// tests of the chains themselves).
enum class NameTableGrowth { grows, fixed };
// How contains compares names.
enum class NameCase { exact, ignoreCase };
// Whether contains counts entries whose value is null (names that no member bears).
enum class NullValues { count, skip };

class NameHashTable {
  public:
    static constexpr int kDefaultBuckets = 4093;

    explicit NameHashTable(int buckets = kDefaultBuckets,
                           NameTableGrowth growth = NameTableGrowth::grows);
    // Frees every entry, referenced or not: handles into the table must be gone by then.
    virtual ~NameHashTable();
    NameHashTable(const NameHashTable&) = delete;
    NameHashTable& operator=(const NameHashTable&) = delete;

    // The hash of a name: the exclusive-or of each byte shifted left by its position modulo 32
    // (over the first 259 bytes).
    static uint32_t hashName(const char* name);

    // The buckets the table files names in now: 4093 to start with, more as it grows.
    int bucketCount() const { return buckets_.load(std::memory_order_acquire)->count; }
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

    // A count, over every table, of the names that members gave up (an entry left its table or
    // its value was cleared). While it stays the same, a name found taken is still taken: a
    // search for a free name may go on from where the last one stopped.
    static uint64_t vacancies() { return vacancies_.load(std::memory_order_acquire); }

  private:
    // One array of chain heads, and the link slot of the entries that its chains run through.
    // Arrays outgrown stay (linked from the newer one) until the table goes: a reader may still
    // be walking them.
    struct Buckets {
        int count = 0;
        int slot = 0;
        std::atomic<NameHashEntry*>* heads = nullptr;
        Buckets* outgrown = nullptr;
    };
    static Buckets* makeBuckets(int count, int slot, Buckets* outgrown);

    // The entry of a name of known length and hash, or null. Without the lock a miss is checked
    // against a table that grew meanwhile.
    NameHashEntry* lookup(const char* name, int length, uint32_t hash) const;
    // The walk of one chain of one bucket array; stops after `limit` entries (a chain that an
    // insert re-links under a slow reader could lead it in a circle), setting `cut`.
    static NameHashEntry* walkChain(const Buckets& buckets, const char* name, int length,
                                    uint32_t hash, int limit, bool& cut);
    // These run with the lock held.
    NameHashEntry* lookupLocked(const char* name, int length, uint32_t hash) const;
    NameHashEntry* insertLocked(const char* key, int length, uint32_t hash, void* value);
    void growLocked();
    void releaseLocked(NameHashEntry* entry);
    void unlinkLocked(NameHashEntry* entry);

    friend class NameHashEntry;
    static inline std::atomic<uint64_t> vacancies_{0};

    std::atomic<Buckets*> buckets_;
    const bool grows_;
    NameHashEntry* detached_ = nullptr;  // renamed entries that handles still hold
    std::atomic<int> entryCount_{0};
    mutable std::mutex lock_;
};
