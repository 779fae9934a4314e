#include "core/name_ref.h"

#include <algorithm>
#include <utility>

NameRef::NameRef(NameHashTable* table, const char* name) {
    if (!table) return;
    table_ = table;
    entry_ = table->findOrInsert(name, nullptr);
}

NameRef::NameRef(const NameRef& other) {
    other.resolve();
    if (!other.entry_) return;
    table_ = other.table_;
    entry_ = other.entry_;
    table_->addRef(entry_);
}

NameRef::NameRef(NameRef&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)), entry_(std::exchange(other.entry_, nullptr)) {}

NameRef::~NameRef() {
    clear();
}

NameRef& NameRef::operator=(const NameRef& other) {
    other.resolve();
    if (other.entry_ == entry_ && other.table_ == table_) return *this;
    // The reference is taken before the old one goes, so self-sharing entries stay alive.
    if (other.entry_) other.table_->addRef(other.entry_);
    clear();
    table_ = other.entry_ ? other.table_ : nullptr;
    entry_ = other.entry_;
    return *this;
}

NameRef& NameRef::operator=(NameRef&& other) noexcept {
    if (this != &other) {
        clear();
        table_ = std::exchange(other.table_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

NameRef NameRef::adopt(NameHashTable* table, NameHashEntry* entry) {
    if (!table || !entry) return NameRef();
    return NameRef(table, entry);
}

void NameRef::set(NameHashTable* table, const char* name) {
    NameRef fresh(table, name);
    *this = std::move(fresh);
}

void NameRef::clear() {
    if (entry_) table_->release(entry_);
    table_ = nullptr;
    entry_ = nullptr;
}

void NameRef::resolve() const {
    if (!entry_ || !entry_->forward()) return;
    NameHashEntry* newest = NameHashTable::newest(entry_);
    table_->addRef(newest);
    table_->release(entry_);
    entry_ = newest;
}

NameHashEntry* NameRef::getEntry() const {
    resolve();
    return entry_;
}

void* NameRef::getValue() const {
    NameHashEntry* entry = getEntry();
    return entry ? entry->value() : nullptr;
}

const char* NameRef::getName() const {
    NameHashEntry* entry = getEntry();
    return entry ? entry->name() : "";
}

NameRefArray::NameRefArray(const NameRefArray& other) : PtrArray<NameRef>(0, other.step()) {
    if (other.capacity() > 0) {
        data_ = allocateBlock(other.capacity());
        capacity_ = other.capacity();
        std::copy(other.begin(), other.end(), data_);
        count_ = other.count();
    }
}

NameRefArray& NameRefArray::operator=(const NameRefArray& other) {
    int oldCount = count();
    PtrArray<NameRef>::operator=(other);
    for (int i = count(); i < oldCount && i < capacity(); ++i)
        data_[i].clear();
    return *this;
}

void NameRefArray::setCount(int n) {
    if (n < 0) n = 0;
    for (int i = n; i < count_; ++i)
        data_[i].clear();
    PtrArray<NameRef>::setCount(n);
}
