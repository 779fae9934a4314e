#pragma once
// The context a 3D Preview panel and its views run their keys' commands in, for the tests that
// make the panel without the application: the scene views' and the 3D Preview's commands, the
// program's keymap, the document.

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"

namespace viewtest {

struct ViewCommandContext {
    explicit ViewCommandContext(OrvikSceneManager* document) {
        commands.add(viewCommands());
        for (std::span<const CommandType> rows :
             {previewLayoutCommands(), previewRenderTestCommands(), previewCommands()})
            commands.add(rows);
        keys.add(programKeyBindings());
        context.document = document;
        context.commands = &commands;
        context.keys = &keys;
    }
    ViewCommandContext(const ViewCommandContext&) = delete;
    ViewCommandContext& operator=(const ViewCommandContext&) = delete;

    CommandRegistry commands;
    Keymap keys;
    UiContext context;
};

}  // namespace viewtest
