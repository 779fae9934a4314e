#include "core/undo_history.h"

#include <utility>

#include "core/scene.h"

UndoEntry::UndoEntry() = default;

UndoEntry::~UndoEntry() {
    free();
}

void UndoEntry::free() {
    // The handles point into the snapshot's name table: they go before the table does.
    names_.clear();
    delete snapshot_;
    snapshot_ = nullptr;
    data_.reset();
    actionName_.clear();
    actionChanges_ = {};
}

void UndoEntry::setAction(const UndoAction& action) {
    actionName_ = action.name ? action.name : "";
    actionChanges_ = action.changes;
}

void UndoEntry::setSnapshot(Scene* snapshot) {
    if (snapshot == snapshot_) return;
    free();
    snapshot_ = snapshot;
}

UndoHistory::UndoHistory(int depth) {
    makeSlots(depth < 0 ? 0 : depth);
}

UndoHistory::~UndoHistory() {
    discardSlots();
}

void UndoHistory::makeSlots(int depth) {
    depth_ = depth;
    slots_.setCapacity(depth + 1);
    for (int i = 0; i <= depth; ++i)
        slots_.append(new UndoEntry);
    current_ = 0;
    redo_ = 0;
}

void UndoHistory::discardSlots() {
    slots_.deleteAll();
    slots_.clear();
    current_ = 0;
    redo_ = 0;
    openMerge_ = {};
}

int UndoHistory::push() {
    openMerge_ = {};
    if (depth_ < 1) return -1;
    for (int i = current_; i < current_ + redo_; ++i)
        freeEntry(i);
    redo_ = 0;
    // A saved point among the redo states went with them.
    if (savedAt_ > current_) savedAt_ = kOutOfReach;
    if (current_ >= depth_) {
        UndoEntry* oldest = slots_[0];
        oldest->free();
        for (int i = 0; i < depth_ - 1; ++i)
            slots_[i] = slots_[i + 1];
        slots_[depth_ - 1] = oldest;
        current_ = depth_ - 1;
        // The places move down by one; the place before the oldest state is gone.
        if (savedAt_ != kOutOfReach) savedAt_ = savedAt_ > 0 ? savedAt_ - 1 : kOutOfReach;
    }
    return current_;
}

void UndoHistory::discardLatest() {
    openMerge_ = {};
    if (current_ < 1 || redo_ > 0) return;
    freeEntry(current_ - 1);
    --current_;
}

void UndoHistory::clear() {
    const int savedAt = savedPointAfterDiscarding();
    for (UndoEntry* entry : slots_)
        entry->free();
    current_ = 0;
    redo_ = 0;
    savedAt_ = savedAt;
    openMerge_ = {};
}

void UndoHistory::setDepth(int n) {
    if (n < 0) n = 0;
    if (n == depth_) return;
    const int savedAt = savedPointAfterDiscarding();
    discardSlots();
    makeSlots(n);
    savedAt_ = savedAt;
}

void UndoHistory::freeEntry(int i) {
    if (UndoEntry* entry = getEntry(i)) entry->free();
}

void UndoHistory::swapEntries(int i, int j) {
    if (!getEntry(i) || !getEntry(j)) return;
    std::swap(slots_[i], slots_[j]);
}

void UndoHistory::incrementCurrent() {
    if (current_ + redo_ < depth_) ++current_;
}

void UndoHistory::decrementCurrent() {
    openMerge_ = {};
    if (current_ > 0) --current_;
}

void UndoHistory::incrementRedo() {
    if (current_ + redo_ < depth_) ++redo_;
}

void UndoHistory::decrementRedo() {
    openMerge_ = {};
    if (redo_ > 0) --redo_;
}

UndoEntry* UndoHistory::getEntry(int i) const {
    return i >= 0 && i <= depth_ && i < slots_.count() ? slots_[i] : nullptr;
}

const char* UndoHistory::getUndoName() const {
    const UndoEntry* entry = current_ > 0 ? getEntry(current_ - 1) : nullptr;
    return entry ? entry->getActionName() : "";
}

const char* UndoHistory::getRedoName() const {
    const UndoEntry* entry = redo_ > 0 ? getEntry(current_) : nullptr;
    return entry ? entry->getActionName() : "";
}

bool UndoHistory::continuesMerge(const UndoMergeKey& key) const {
    return key && key == openMerge_ && current_ > 0 && redo_ == 0;
}

void UndoHistory::openMerge(const UndoMergeKey& key) {
    openMerge_ = key;
}

void UndoHistory::closeMerge(const UndoMergeKey& key) {
    if (key == openMerge_) openMerge_ = {};
}
