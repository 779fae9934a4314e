#pragma once
// CommandRegistry: the program's commands by id and by menu item. The application owns one (not a
// global) and fills it at start-up from one list per area (app/command_lists/command_lists.h); a test
// fills its own. Menus, keys, panel buttons and tests reach a command through it.
//
// Lookups are hashed: a menu opening asks every item's availability, a key press finds its command
// by id, and neither walks the list. UI thread only.

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/commands/command.h"

class CommandRegistry {
  public:
    CommandRegistry() = default;
    CommandRegistry(const CommandRegistry&) = delete;
    CommandRegistry& operator=(const CommandRegistry&) = delete;

    // Adds the rows, which must outlive the registry (constant tables). A row whose id or menu
    // item is taken already is a fault of the lists: it is refused, said as a diagnostic, and
    // the registry counts it (refusedCount).
    void add(std::span<const CommandType> rows);
    void add(const CommandType& row) { add(std::span<const CommandType>(&row, 1)); }

    // The command of the id or of the menu item; null when there is none.
    const CommandType* find(std::string_view id) const;
    const CommandType* findByMenuItem(int menuItem) const;

    // Whether the command can run in the context: false for an unknown id.
    bool canRun(std::string_view id, const UiContext& context) const;
    static bool canRun(const CommandType& command, const UiContext& context);
    // Runs the command (its invoke step when it has one, else its run) when it can; false when
    // the id is unknown or the command cannot run in the context.
    bool run(std::string_view id, UiContext& context) const;
    static bool run(const CommandType& command, UiContext& context);

    // Every command in the order added.
    const std::vector<const CommandType*>& all() const { return all_; }
    int refusedCount() const { return refused_; }

  private:
    std::vector<const CommandType*> all_;
    std::unordered_map<std::string_view, const CommandType*> byId_;
    std::unordered_map<int, const CommandType*> byMenuItem_;
    int refused_ = 0;
};
