#include "core/name_hash_table.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/output_port.h"

namespace {

// The stored length of a name: its bytes up to the first NUL, at most 259.
int keyLength(const char* name) {
    const void* nul = std::memchr(name, '\0', NameHashEntry::kMaxNameLength);
    return nul ? int(static_cast<const char*>(nul) - name) : NameHashEntry::kMaxNameLength;
}

uint32_t hashBytes(const char* name, int length) {
    uint32_t hash = 0;
    for (int i = 0; i < length; ++i)
        hash ^= uint32_t(uint8_t(name[i])) << (i % 32);
    return hash;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Where the table files a name: FNV-1a over its bytes with ASCII case folded, so that names
// differing only in case share a chain and a case-blind look-up walks that one chain. The name
// hash of hashName, kept for its callers, gives long runs of numbered names ("Node 1" ...
// "Node 99999") a few thousand values at most, and filing by it made every look-up compare the
// names of a long chain.
uint32_t placementHash(const char* name, int length) {
    uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ uint8_t(lowerAscii(name[i]))) * 16777619u;
    return hash;
}

bool sameKey(const NameHashEntry* entry, const char* name, int length) {
    return std::memcmp(entry->name(), name, size_t(length)) == 0 && entry->name()[length] == '\0';
}

bool sameKeyIgnoringCase(const char* key, const char* name, int length) {
    for (int i = 0; i < length; ++i) {
        if (lowerAscii(key[i]) != lowerAscii(name[i])) return false;
    }
    return key[length] == '\0';
}

// The bucket count after `count`: the first prime above twice it, so that chains halve.
int grownBucketCount(int count) {
    constexpr int kLargest = 1 << 30;
    if (count >= kLargest / 2) return kLargest;
    auto isPrime = [](int n) {
        if (n % 2 == 0) return n == 2;
        for (int d = 3; d <= n / d; d += 2) {
            if (n % d == 0) return false;
        }
        return n > 1;
    };
    int next = 2 * count + 1;
    while (!isPrime(next))
        next += 2;
    return next;
}

}  // namespace

NameHashTable::Buckets* NameHashTable::makeBuckets(int count, int slot, Buckets* outgrown) {
    auto* buckets = new Buckets;
    buckets->count = count;
    buckets->slot = slot;
    buckets->heads = new std::atomic<NameHashEntry*>[size_t(count)];
    for (int i = 0; i < count; ++i)
        buckets->heads[i].store(nullptr, std::memory_order_relaxed);
    buckets->outgrown = outgrown;
    return buckets;
}

NameHashTable::NameHashTable(int buckets, NameTableGrowth growth)
    : buckets_(makeBuckets(buckets > 0 ? buckets : kDefaultBuckets, 0, nullptr)),
      grows_(growth == NameTableGrowth::grows) {}

NameHashTable::~NameHashTable() {
    Buckets* buckets = buckets_.load(std::memory_order_relaxed);
    for (int i = 0; i < buckets->count; ++i) {
        NameHashEntry* entry = buckets->heads[i].load(std::memory_order_relaxed);
        while (entry) {
            NameHashEntry* next = entry->next_[buckets->slot].load(std::memory_order_relaxed);
            delete entry;
            entry = next;
        }
    }
    while (detached_) {
        NameHashEntry* next = detached_->nextDetached_;
        delete detached_;
        detached_ = next;
    }
    while (buckets) {
        Buckets* outgrown = buckets->outgrown;
        delete[] buckets->heads;
        delete buckets;
        buckets = outgrown;
    }
}

void NameHashEntry::setValue(void* value) {
    // A handle of the name now gives another member, or none: what was found up to date through
    // it may not be.
    if (value_.load(std::memory_order_relaxed) != value) noteStalenessChange();
    value_.store(value, std::memory_order_release);
    if (!value) NameHashTable::vacancies_.fetch_add(1, std::memory_order_acq_rel);
}

uint32_t NameHashTable::hashName(const char* name) {
    if (!name) return 0;
    return hashBytes(name, keyLength(name));
}

NameHashEntry* NameHashTable::walkChain(const Buckets& buckets, const char* name, int length,
                                        uint32_t hash, int limit, bool& cut) {
    const int slot = buckets.slot;
    NameHashEntry* entry =
        buckets.heads[hash % uint32_t(buckets.count)].load(std::memory_order_acquire);
    for (int walked = 0; entry; entry = entry->next_[slot].load(std::memory_order_acquire)) {
        if (entry->hash_ == hash && sameKey(entry, name, length)) return entry;
        if (++walked > limit) {
            cut = true;
            return nullptr;
        }
    }
    return nullptr;
}

NameHashEntry* NameHashTable::lookupLocked(const char* name, int length, uint32_t hash) const {
    bool cut = false;
    return walkChain(*buckets_.load(std::memory_order_relaxed), name, length, hash, INT_MAX, cut);
}

NameHashEntry* NameHashTable::lookup(const char* name, int length, uint32_t hash) const {
    // A name found is the name asked for, whatever the table did meanwhile. A miss counts only
    // when the table did not grow during the walk: the chains walked may have been re-linked.
    for (;;) {
        Buckets* buckets = buckets_.load(std::memory_order_acquire);
        bool cut = false;
        const int limit = entryCount_.load(std::memory_order_relaxed) + 1;
        NameHashEntry* entry = walkChain(*buckets, name, length, hash, limit, cut);
        if (entry || (!cut && buckets_.load(std::memory_order_acquire) == buckets)) return entry;
    }
}

NameHashEntry* NameHashTable::find(const char* name) const {
    if (!name) name = "";
    return findKey(name, keyLength(name));
}

NameHashEntry* NameHashTable::find(const char* name, uint32_t /*hash*/) const {
    // The caller's hashName value is not where the table files the name.
    return find(name);
}

NameHashEntry* NameHashTable::insertLocked(const char* key, int length, uint32_t hash,
                                           void* value) {
    auto* entry = new NameHashEntry;
    std::memcpy(entry->key_, key, size_t(length));
    entry->key_[length] = '\0';
    entry->hash_ = hash;
    entry->value_.store(value, std::memory_order_relaxed);
    entry->refCount_.store(1, std::memory_order_relaxed);
    entry->linked_ = true;
    // Publishing at the head of the chain lets lock-free readers see a whole entry or none.
    Buckets* buckets = buckets_.load(std::memory_order_relaxed);
    std::atomic<NameHashEntry*>& head = buckets->heads[hash % uint32_t(buckets->count)];
    entry->next_[buckets->slot].store(head.load(std::memory_order_relaxed),
                                      std::memory_order_relaxed);
    head.store(entry, std::memory_order_release);
    const int entries = entryCount_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (grows_ && entries > buckets->count) growLocked();
    return entry;
}

void NameHashTable::growLocked() {
    Buckets* old = buckets_.load(std::memory_order_relaxed);
    const int count = grownBucketCount(old->count);
    if (count <= old->count) return;
    // The new chains run through the other link slot, so the old ones stay whole for readers
    // still walking them.
    Buckets* grown = makeBuckets(count, 1 - old->slot, old);
    for (int i = 0; i < old->count; ++i) {
        NameHashEntry* entry = old->heads[i].load(std::memory_order_relaxed);
        for (; entry; entry = entry->next_[old->slot].load(std::memory_order_relaxed)) {
            std::atomic<NameHashEntry*>& head = grown->heads[entry->hash_ % uint32_t(count)];
            entry->next_[grown->slot].store(head.load(std::memory_order_relaxed),
                                            std::memory_order_relaxed);
            head.store(entry, std::memory_order_relaxed);
        }
    }
    buckets_.store(grown, std::memory_order_release);
}

NameHashEntry* NameHashTable::findKey(const char* name, int length) const {
    if (!name || length < 0) return nullptr;
    if (length > NameHashEntry::kMaxNameLength) length = NameHashEntry::kMaxNameLength;
    return lookup(name, length, placementHash(name, length));
}

NameHashEntry* NameHashTable::findOrInsert(const char* name, void* value) {
    if (!name) name = "";
    int length = keyLength(name);
    uint32_t hash = placementHash(name, length);
    std::lock_guard<std::mutex> guard(lock_);
    NameHashEntry* entry = lookupLocked(name, length, hash);
    if (!entry) return insertLocked(name, length, hash, value);
    entry->refCount_.fetch_add(1, std::memory_order_relaxed);
    if (value) entry->setValue(value);
    return entry;
}

NameHashEntry* NameHashTable::findAndRetain(const char* name) {
    if (!name) name = "";
    std::lock_guard<std::mutex> guard(lock_);
    NameHashEntry* entry = find(name);
    if (entry) entry->refCount_.fetch_add(1, std::memory_order_relaxed);
    return entry;
}

bool NameHashTable::contains(const char* name, NameCase compare, NullValues nullValues) const {
    if (!name) name = "";
    auto counts = [nullValues](const NameHashEntry* entry) {
        return nullValues == NullValues::count || entry->value() != nullptr;
    };
    if (compare == NameCase::exact) {
        NameHashEntry* entry = find(name);
        return entry && counts(entry);
    }
    // The placement hash folds case, so every spelling of the name lies on its chain. A miss
    // counts only when the table did not grow during the walk, as for exact look-ups.
    const int length = keyLength(name);
    const uint32_t hash = placementHash(name, length);
    for (;;) {
        const Buckets* buckets = buckets_.load(std::memory_order_acquire);
        const int limit = entryCount_.load(std::memory_order_relaxed) + 1;
        NameHashEntry* entry =
            buckets->heads[hash % uint32_t(buckets->count)].load(std::memory_order_acquire);
        int walked = 0;
        for (; entry && walked <= limit;
             entry = entry->next_[buckets->slot].load(std::memory_order_acquire), ++walked) {
            if (entry->hash_ == hash && sameKeyIgnoringCase(entry->key_, name, length) &&
                counts(entry))
                return true;
        }
        if (walked <= limit && buckets_.load(std::memory_order_acquire) == buckets) return false;
    }
}

void NameHashTable::addRef(NameHashEntry* entry) {
    // The caller holds a reference, so the count cannot reach 0 meanwhile: no lock needed.
    if (entry) entry->refCount_.fetch_add(1, std::memory_order_relaxed);
}

void NameHashTable::release(NameHashEntry* entry) {
    if (!entry) return;
    std::lock_guard<std::mutex> guard(lock_);
    releaseLocked(entry);
}

void NameHashTable::unlinkLocked(NameHashEntry* entry) {
    if (entry->linked_) {
        Buckets* buckets = buckets_.load(std::memory_order_relaxed);
        const int slot = buckets->slot;
        std::atomic<NameHashEntry*>* link =
            &buckets->heads[entry->hash_ % uint32_t(buckets->count)];
        for (NameHashEntry* at = link->load(std::memory_order_relaxed); at && at != entry;
             at = link->load(std::memory_order_relaxed))
            link = &at->next_[slot];
        if (link->load(std::memory_order_relaxed) == entry)
            link->store(entry->next_[slot].load(std::memory_order_relaxed),
                        std::memory_order_release);
        entry->linked_ = false;
        entryCount_.fetch_sub(1, std::memory_order_relaxed);
        vacancies_.fetch_add(1, std::memory_order_acq_rel);
    } else {
        // A renamed entry waits in the detached list until its last handle lets go.
        NameHashEntry** link = &detached_;
        while (*link && *link != entry)
            link = &(*link)->nextDetached_;
        if (*link) *link = entry->nextDetached_;
        entry->nextDetached_ = nullptr;
    }
}

void NameHashTable::releaseLocked(NameHashEntry* entry) {
    // Forwarding chains are released iteratively: a long rename history must not recurse.
    while (entry) {
        if (entry->refCount_.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
        NameHashEntry* forward = entry->forward();
        unlinkLocked(entry);
        delete entry;
        entry = forward;
    }
}

int NameHashTable::rename(NameHashEntry* entry, const char* newName) {
    if (!entry) return -1;
    if (!newName) newName = "";
    int length = keyLength(newName);
    uint32_t hash = placementHash(newName, length);
    std::lock_guard<std::mutex> guard(lock_);
    entry = newest(entry);
    if (entry->hash_ == hash && sameKey(entry, newName, length)) return 0;
    void* value = entry->value();
    // The forwarding link holds its own reference on the new entry.
    NameHashEntry* target = lookupLocked(newName, length, hash);
    if (target) {
        target->refCount_.fetch_add(1, std::memory_order_relaxed);
        if (value) target->setValue(value);
    } else {
        target = insertLocked(newName, length, hash, value);
    }
    if (entry->linked_) {
        unlinkLocked(entry);
        entry->nextDetached_ = detached_;
        detached_ = entry;
    }
    entry->setValue(nullptr);
    entry->forward_.store(target, std::memory_order_release);
    return 0;
}

NameHashEntry* NameHashTable::newest(NameHashEntry* entry) {
    while (entry) {
        NameHashEntry* forward = entry->forward();
        if (!forward) break;
        entry = forward;
    }
    return entry;
}
