#include "app/commands/command_registry.h"

#include "core/diagnostics.h"

void CommandRegistry::add(std::span<const CommandType> rows) {
    for (const CommandType& row : rows) {
        const bool idTaken = !row.id || byId_.count(row.id) > 0;
        const bool itemTaken = row.menuItem != 0 && byMenuItem_.count(row.menuItem) > 0;
        if (idTaken || itemTaken) {
            diagnostic("Command %s refused: its %s is taken\n", row.id ? row.id : "(no id)",
                       idTaken ? "id" : "menu item");
            ++refused_;
            continue;
        }
        all_.push_back(&row);
        byId_.emplace(row.id, &row);
        if (row.menuItem != 0) byMenuItem_.emplace(row.menuItem, &row);
    }
}

const CommandType* CommandRegistry::find(std::string_view id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

const CommandType* CommandRegistry::findByMenuItem(int menuItem) const {
    auto found = byMenuItem_.find(menuItem);
    return found == byMenuItem_.end() ? nullptr : found->second;
}

bool CommandRegistry::canRun(const CommandType& command, const UiContext& context) {
    return !command.canRun || command.canRun(context);
}

bool CommandRegistry::canRun(std::string_view id, const UiContext& context) const {
    const CommandType* command = find(id);
    return command && canRun(*command, context);
}

bool CommandRegistry::run(const CommandType& command, UiContext& context) {
    if (!canRun(command, context)) return false;
    if (command.invoke) {
        command.invoke(context);
    } else if (command.run) {
        command.run(context);
    }
    return true;
}

bool CommandRegistry::run(std::string_view id, UiContext& context) const {
    const CommandType* command = find(id);
    return command && run(*command, context);
}
