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
// A class registers its keywords (registerCommand) once, when its first object is made
// (core/class_registration.h, or a static registration run once from the constructor); later
// objects find the table filled. Registering a keyword again replaces its handler.
//
// A keyword may also carry a writer (core/keyword_fields.h registers fields that way). The
// keywords with a writer form the table's written list, in the order they were first registered
// with one: writeFields runs it, so a class writes its lines in the order it registers them, its
// bases' keywords included where the bases registered them. Registering a keyword again keeps its
// place in that list; registering it without a writer keeps the writer it had.

#include <atomic>
#include <cstdint>
#include <mutex>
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
    // True when "begin <className>" lines belong to this object's own block wherever they
    // appear: met inside a nested block, they show that the nested block lost its "end" line,
    // and the reader closes it there (core/command_io.h). The scene claims its member classes;
    // other objects claim none.
    virtual bool claimsBlock(const char* className) {
        (void)className;
        return false;
    }
    virtual ~CommandEnabler() = default;
};

// A keyword handler reads the keyword's values from the stream into the target and returns 0, or
// -1 (or another non-zero code) on failure. Handlers are written for their own class:
// int readName (CommandIO& io, MyClass& target).
//
// How a field's value is written after its keyword (core/keyword_fields.h builds these).
enum class FieldStyle : uint8_t {
    none,
    printf,    // an integer through `conversion`, one printf conversion such as "%d"
    shortest,  // each number in the shortest text that reads back as the same value
    quoted,    // text in double quotes, escaped by escapeQuotes
    digit,     // a flag as 1 or 0
    onOff,     // a flag as "on" or "off"
};
struct FieldForm {
    FieldStyle style = FieldStyle::none;
    const char* conversion = nullptr;  // a string literal, for FieldStyle::printf

    bool operator==(const FieldForm&) const = default;
};

using ErasedFunction = void (*)();

// The write side of a keyword: `invoke` writes the keyword's line(s) for the target, given the
// keyword; the rest is what it needs (a custom write function or a field's written form and the
// condition under which it is written). A writer without `invoke` writes nothing.
struct CommandWriter {
    using Invoker = int (*)(const CommandWriter& writer, CommandIO& io, CommandEnabler& target,
                            const char* keyword);

    Invoker invoke = nullptr;
    ErasedFunction function = nullptr;
    ErasedFunction condition = nullptr;
    FieldForm form;

    bool operator==(const CommandWriter&) const = default;
};

struct CommandRecord {
    using Erased = ErasedFunction;
    using Invoker = int (*)(Erased handler, CommandIO& io, CommandEnabler& target);

    int run(CommandIO& io, CommandEnabler& target) const { return invoke(handler, io, target); }
    bool writes() const { return writer.invoke != nullptr; }

    Erased handler = nullptr;
    Invoker invoke = nullptr;
    CommandWriter writer;
};

class CommandTable : public NameHashTable {
  public:
    CommandTable() = default;
    ~CommandTable() override;

    // The handler of a keyword, or null.
    const CommandRecord* findCommand(const char* keyword) const;
    // The same for a keyword whose length (at most 259) is known, as the reader knows it.
    const CommandRecord* findCommand(const char* keyword, int length) const;

    // Enters a keyword and its handler, replacing an earlier handler of the keyword and keeping
    // its writer.
    void setCommand(const char* keyword, CommandRecord::Erased handler,
                    CommandRecord::Invoker invoke);
    // Enters a keyword with its handler and its writer, replacing both; a keyword new to the
    // written list joins its end.
    void setCommand(const char* keyword, CommandRecord::Erased handler,
                    CommandRecord::Invoker invoke, const CommandWriter& writer);

    int commandCount() const { return records_.count(); }

    // Runs the writers of the written list in order on the target (an object of the table's
    // class). 0, or the first non-zero result of a writer (the later ones still run).
    int writeKeywords(CommandIO& io, CommandEnabler& target) const;
    // Calls visit (const char* keyword, const CommandRecord& record) for each keyword of the
    // written list that has a writer, in order: what the class writes, and in which form.
    template <typename Visit>
    void visitWritten(Visit&& visit) const {
        for (const WrittenKeyword* node = firstWritten_.load(std::memory_order_acquire); node;
             node = node->next.load(std::memory_order_acquire)) {
            const auto* record = static_cast<const CommandRecord*>(node->entry->value());
            if (record && record->writes()) visit(node->entry->name(), *record);
        }
    }

  private:
    // One keyword of the written list. Nodes are only appended, and published through `next`,
    // so a writer walking the list never meets a half-made node.
    struct WrittenKeyword {
        NameHashEntry* entry = nullptr;
        std::atomic<WrittenKeyword*> next{nullptr};
    };

    void store(const char* keyword, const CommandRecord& record);

    PtrArray<CommandRecord*> records_;  // owned; the entries' values point into them
    std::atomic<WrittenKeyword*> firstWritten_{nullptr};
    WrittenKeyword* lastWritten_ = nullptr;  // changed under recordsLock_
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

// Enters a keyword with its handler and its writer in a keyword table.
template <typename T>
void registerCommand(CommandTable* table, const char* keyword, int (*handler)(CommandIO&, T&),
                     const CommandWriter& writer) {
    static_assert(std::is_base_of_v<CommandEnabler, T>, "handlers take a persistent class");
    if (!table || !keyword || !handler) return;
    table->setCommand(keyword, reinterpret_cast<CommandRecord::Erased>(handler),
                      &detail::invokeCommand<T>, writer);
}

template <typename T>
void registerCommand(CommandEnabler* object, const char* keyword, int (*handler)(CommandIO&, T&),
                     const CommandWriter& writer) {
    if (object) registerCommand(object->getCommandTable(), keyword, handler, writer);
}

namespace detail {
template <typename T>
int invokeCustomWriter(const CommandWriter& writer, CommandIO& io, CommandEnabler& target,
                       const char* keyword) {
    auto typed = reinterpret_cast<int (*)(CommandIO&, T&, const char*)>(writer.function);
    return typed(io, static_cast<T&>(target), keyword);
}
}  // namespace detail

// A keyword whose lines are not one plain field: its handler reads it, and `write` writes its
// line(s) for the target (or none), given the keyword, and returns 0 or a failure code. It takes
// its place in the written list like a field.
template <typename T, typename Destination>
void registerCommand(Destination* destination, const char* keyword, int (*handler)(CommandIO&, T&),
                     int (*write)(CommandIO&, T&, const char*)) {
    CommandWriter writer;
    writer.invoke = &detail::invokeCustomWriter<T>;
    writer.function = reinterpret_cast<ErasedFunction>(write);
    registerCommand(destination, keyword, handler, writer);
}
