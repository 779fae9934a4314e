#include "core/name_hash_table.h"

#include <cstring>
#include <new>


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

// Where the table files a name: FNV-1a over its bytes. The name hash of hashName, kept for its
// callers, gives long runs of numbered names ("Node 1" ... "Node 99999") a few thousand values at
// most, and filing by it made every look-up compare the names of a long chain.
uint32_t placementHash(const char* name, int length) {
    uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ uint8_t(name[i])) * 16777619u;
    return hash;
}

bool sameKey(const NameHashEntry* entry, const char* name, int length) {
    return std::memcmp(entry->name(), name, size_t(length)) == 0 && entry->name()[length] == '\0';
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool sameKeyIgnoringCase(const char* key, const char* name, int length) {
    for (int i = 0; i < length; ++i) {
        if (lowerAscii(key[i]) != lowerAscii(name[i])) return false;
    }
    return key[length] == '\0';
}

}  // namespace

NameHashTable::NameHashTable(int buckets) : bucketCount_(buckets > 0 ? buckets : kDefaultBuckets) {
    buckets_ = new std::atomic<NameHashEntry*>[size_t(bucketCount_)];
    for (int i = 0; i < bucketCount_; ++i)
        buckets_[i].store(nullptr, std::memory_order_relaxed);
}

NameHashTable::~NameHashTable() {
    for (int i = 0; i < bucketCount_; ++i) {
        NameHashEntry* entry = buckets_[i].load(std::memory_order_relaxed);
        while (entry) {
            NameHashEntry* next = entry->next_;
            delete entry;
            entry = next;
        }
    }
    while (detached_) {
        NameHashEntry* next = detached_->next_;
        delete detached_;
        detached_ = next;
    }
    delete[] buckets_;
}

uint32_t NameHashTable::hashName(const char* name) {
    if (!name) return 0;
    return hashBytes(name, keyLength(name));
}

NameHashEntry* NameHashTable::lookup(const char* name, int length, uint32_t hash) const {
    NameHashEntry* entry = buckets_[hash % uint32_t(bucketCount_)].load(std::memory_order_acquire);
    for (; entry; entry = entry->next_) {
        if (entry->hash_ == hash && sameKey(entry, name, length)) return entry;
    }
    return nullptr;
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
    std::atomic<NameHashEntry*>& head = buckets_[hash % uint32_t(bucketCount_)];
    entry->next_ = head.load(std::memory_order_relaxed);
    head.store(entry, std::memory_order_release);
    entryCount_.fetch_add(1, std::memory_order_relaxed);
    return entry;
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
    NameHashEntry* entry = lookup(name, length, hash);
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
    // The hash depends on case, so a case-blind search walks every chain.
    int length = keyLength(name);
    for (int i = 0; i < bucketCount_; ++i) {
        NameHashEntry* entry = buckets_[i].load(std::memory_order_acquire);
        for (; entry; entry = entry->next_) {
            if (sameKeyIgnoringCase(entry->key_, name, length) && counts(entry)) return true;
        }
    }
    return false;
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
        std::atomic<NameHashEntry*>& head = buckets_[entry->hash_ % uint32_t(bucketCount_)];
        NameHashEntry* at = head.load(std::memory_order_relaxed);
        if (at == entry) {
            head.store(entry->next_, std::memory_order_release);
        } else {
            while (at && at->next_ != entry)
                at = at->next_;
            if (at) at->next_ = entry->next_;
        }
        entry->linked_ = false;
        entryCount_.fetch_sub(1, std::memory_order_relaxed);
    } else {
        // A renamed entry waits in the detached list until its last handle lets go.
        if (detached_ == entry) {
            detached_ = entry->next_;
        } else {
            NameHashEntry* at = detached_;
            while (at && at->next_ != entry)
                at = at->next_;
            if (at) at->next_ = entry->next_;
        }
    }
    entry->next_ = nullptr;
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
    NameHashEntry* target = lookup(newName, length, hash);
    if (target) {
        target->refCount_.fetch_add(1, std::memory_order_relaxed);
        if (value) target->setValue(value);
    } else {
        target = insertLocked(newName, length, hash, value);
    }
    if (entry->linked_) {
        unlinkLocked(entry);
        entry->next_ = detached_;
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
