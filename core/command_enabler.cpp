#include "core/command_enabler.h"

#include <new>


CommandTable::~CommandTable() {
    records_.deleteAll();
    WrittenKeyword* node = firstWritten_.load(std::memory_order_relaxed);
    while (node) {
        WrittenKeyword* next = node->next.load(std::memory_order_relaxed);
        delete node;
        node = next;
    }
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
    auto same = [&](const CommandRecord* known) {
        return known && known->handler == handler && known->invoke == invoke;
    };
    // The same handler registered again (a class whose registration ran twice) changes nothing,
    // without taking a lock.
    if (same(findCommand(keyword))) return;
    std::lock_guard<std::mutex> guard(recordsLock_);
    const CommandRecord* known = findCommand(keyword);
    if (same(known)) return;
    CommandRecord record;
    record.handler = handler;
    record.invoke = invoke;
    if (known) record.writer = known->writer;
    store(keyword, record);
}

void CommandTable::setCommand(const char* keyword, CommandRecord::Erased handler,
                              CommandRecord::Invoker invoke, const CommandWriter& writer) {
    auto same = [&](const CommandRecord* known) {
        return known && known->handler == handler && known->invoke == invoke &&
               known->writer == writer;
    };
    if (same(findCommand(keyword))) return;
    std::lock_guard<std::mutex> guard(recordsLock_);
    if (same(findCommand(keyword))) return;
    store(keyword, CommandRecord{handler, invoke, writer});
}

// Runs with recordsLock_ held.
void CommandTable::store(const char* keyword, const CommandRecord& fields) {
    // A record is replaced, never changed in place, so a reader never sees half of one.
    auto* record = new CommandRecord(fields);
    records_.append(record);
    NameHashEntry* entry = find(keyword);
    if (entry) {
        entry->setValue(record);
    } else {
        entry = findOrInsert(keyword, record);
    }
    if (!record->writes()) return;
    for (WrittenKeyword* node = firstWritten_.load(std::memory_order_relaxed); node;
         node = node->next.load(std::memory_order_relaxed)) {
        if (node->entry == entry) return;  // it keeps its place
    }
    auto* node = new WrittenKeyword;
    node->entry = entry;
    if (lastWritten_) {
        lastWritten_->next.store(node, std::memory_order_release);
    } else {
        firstWritten_.store(node, std::memory_order_release);
    }
    lastWritten_ = node;
}

int CommandTable::writeKeywords(CommandIO& io, CommandEnabler& target) const {
    int first = 0;
    visitWritten([&](const char* keyword, const CommandRecord& record) {
        int result = record.writer.invoke(record.writer, io, target, keyword);
        if (result != 0 && first == 0) first = result;
    });
    return first;
}
