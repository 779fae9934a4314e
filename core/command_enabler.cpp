#include "core/command_enabler.h"

#include <new>


CommandTable::~CommandTable() {
    records_.deleteAll();
}

const CommandRecord* CommandTable::findCommand(const char* keyword) const {
    NameHashEntry* entry = find(keyword);
    return entry ? static_cast<const CommandRecord*>(entry->value()) : nullptr;
}

const CommandRecord* CommandTable::findCommand(const char* keyword, int length) const {
    NameHashEntry* entry = findKey(keyword, length);
    return entry ? static_cast<const CommandRecord*>(entry->value()) : nullptr;
}

void CommandTable::setCommand(const char* keyword, CommandRecord::Erased handler,
                              CommandRecord::Invoker invoke) {
    auto same = [&](const NameHashEntry* entry) {
        const auto* known = entry ? static_cast<const CommandRecord*>(entry->value()) : nullptr;
        return known && known->handler == handler && known->invoke == invoke;
    };
    // Every object of a class registers on construction: the common case finds the same handler
    // and changes nothing, without taking a lock.
    if (same(find(keyword))) return;
    std::lock_guard<std::mutex> guard(recordsLock_);
    NameHashEntry* entry = find(keyword);
    if (same(entry)) return;
    // A record is replaced, never changed in place, so a reader never sees half of one.
    auto* record = new CommandRecord{handler, invoke};
    records_.append(record);
    if (entry) {
        entry->setValue(record);
    } else {
        findOrInsert(keyword, record);
    }
}
