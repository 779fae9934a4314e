#pragma once
// CommandEnabler: the base of every persistent class, and the keyword tables its classes read
// through.
//
// A persistent object writes itself as a block of keyword lines (writeCommands) and is read back
// through the keyword table of its class: each keyword maps to a handler that reads the keyword's
// values from the stream into the target object. The class name is also the block keyword
// ("begin <class>" ... "end <class>").
//
// Each class has one table, a NameHashTable whose values are the handlers. A class reaches it
// through classCommandTable<Class>(), a function-local static: it is made empty the first time
// the class asks for it (before any object of the class registers a keyword, whether that is
// during static initialisation or later) and destroyed at exit, so no order of static
// initialisation can find it missing.
//
// Constructors register their class's keywords (registerCommand). Registering a keyword again
// replaces its handler; since constructors register the same handlers each time, the table does
// not change after the first object.

#include <type_traits>

#include "core/name_hash_table.h"
#include "core/ptr_array.h"

class CommandIO;
class CommandEnabler;
class CommandTable;

class CommandEnabler {
  public:
    // Writes the object's own keyword lines into the stream; 0 on success.
    virtual int writeCommands(CommandIO& io) = 0;
    // The keyword table of the object's class.
    virtual CommandTable* getCommandTable() = 0;
    // The class name, which is also the block keyword.
    virtual const char* getClassName() = 0;
    virtual ~CommandEnabler() = default;
};

// A keyword handler reads the keyword's values from the stream into the target and returns 0, or
// -1 (or another non-zero code) on failure. Handlers are written for their own class:
// int readName (CommandIO& io, MyClass& target).
struct CommandRecord {
    using Erased = void (*)();
    using Invoker = int (*)(Erased handler, CommandIO& io, CommandEnabler& target);

    int run(CommandIO& io, CommandEnabler& target) const { return invoke(handler, io, target); }

    Erased handler = nullptr;
    Invoker invoke = nullptr;
};

class CommandTable : public NameHashTable {
  public:
    CommandTable() = default;
    ~CommandTable() override;

    // The handler of a keyword, or null.
    const CommandRecord* findCommand(const char* keyword) const;
    // The same for a keyword whose length (at most 259) is known, as the reader knows it.
    const CommandRecord* findCommand(const char* keyword, int length) const;

    // Enters a keyword and its handler, replacing an earlier handler of the keyword.
    void setCommand(const char* keyword, CommandRecord::Erased handler,
                    CommandRecord::Invoker invoke);

    int commandCount() const { return records_.count(); }

  private:
    PtrArray<CommandRecord*> records_;  // owned; the entries' values point into them
    std::mutex recordsLock_;
};

// The keyword table of class T.
template <typename T>
CommandTable* classCommandTable() {
    static CommandTable table;
    return &table;
}

namespace detail {
template <typename T>
int invokeCommand(CommandRecord::Erased handler, CommandIO& io, CommandEnabler& target) {
    auto typed = reinterpret_cast<int (*)(CommandIO&, T&)>(handler);
    return typed(io, static_cast<T&>(target));
}
}  // namespace detail

// Enters a keyword and its handler in a keyword table. The handler's target type T is the table's
// class or one of its persistent bases.
template <typename T>
void registerCommand(CommandTable* table, const char* keyword, int (*handler)(CommandIO&, T&)) {
    static_assert(std::is_base_of_v<CommandEnabler, T>, "handlers take a persistent class");
    if (!table || !keyword || !handler) return;
    table->setCommand(keyword, reinterpret_cast<CommandRecord::Erased>(handler),
                      &detail::invokeCommand<T>);
}

// Enters a keyword and its handler in the keyword table of the object's class (a base registers
// its keywords into each derived class's table).
template <typename T>
void registerCommand(CommandEnabler* object, const char* keyword, int (*handler)(CommandIO&, T&)) {
    if (object) registerCommand(object->getCommandTable(), keyword, handler);
}
