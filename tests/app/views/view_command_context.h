#pragma once
// The context a 3D Preview panel and its views run their keys' commands in, for the tests that
// make the panel without the application: the scene views' and the 3D Preview's commands, those of
// the views' camera menu bars, the program's keymap, the notices the panels tell each other, the
// document.

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"

namespace viewtest {

struct ViewCommandContext {
    explicit ViewCommandContext(OrvikSceneManager* document) {
        commands.add(viewCommands());
        for (std::span<const CommandType> rows :
             {previewLayoutCommands(), previewRenderTestCommands(), previewCommands(),
              cameraBarCameraCommands(), cameraBarLensCommands(), cameraBarViewCommands(),
              cameraBarCommands()})
            commands.add(rows);
        keys.add(programKeyBindings());
        context.document = document;
        context.commands = &commands;
        context.keys = &keys;
        context.notices = &notices;
    }
    ViewCommandContext(const ViewCommandContext&) = delete;
    ViewCommandContext& operator=(const ViewCommandContext&) = delete;

    CommandRegistry commands;
    Keymap keys;
    UiNotices notices;
    UiContext context;
};

}  // namespace viewtest
