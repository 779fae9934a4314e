#pragma once
// The program's commands, one list per area: the rows of the File, Edit, Object, Panel and Window
// menus (resources/menus/100.menu) and of the frame window's keys (resources/keymaps). Adding a command is one row in its area's list; addProgramCommands fills a
// registry with every list, as the application does at start-up and the tests do for theirs.

#include <span>

#include "app/commands/command.h"
#include "app/commands/keymap.h"

class CommandRegistry;

std::span<const CommandType> fileCommands();
std::span<const CommandType> recentSceneCommands();
std::span<const CommandType> editCommands();
std::span<const CommandType> objectCommands();
std::span<const CommandType> primitiveCommands();
std::span<const CommandType> panelCommands();
std::span<const CommandType> windowCommands();
std::span<const CommandType> renderWindowCommands();
std::span<const CommandType> viewCommands();
std::span<const CommandType> textWindowCommands();
std::span<const CommandType> textFavouriteCommands();
std::span<const CommandType> timelineCommands();
std::span<const CommandType> timelinePresetCommands();
std::span<const CommandType> swatchCommands();
std::span<const CommandType> drawingViewCommands();
std::span<const CommandType> drawingToolCommands();
std::span<const CommandType> objectListCommands();
// The 3D Preview's: its layouts, the Render Test of each view, and the rest.
std::span<const CommandType> previewLayoutCommands();
std::span<const CommandType> previewRenderTestCommands();
std::span<const CommandType> previewCommands();
// A scene view's camera menu bar: its cameras, lenses, standard views and the rest.
std::span<const CommandType> cameraBarCameraCommands();
std::span<const CommandType> cameraBarLensCommands();
std::span<const CommandType> cameraBarViewCommands();
std::span<const CommandType> cameraBarCommands();

void addProgramCommands(CommandRegistry& registry);

// The program's key bindings, every context's (app/command_lists/key_bindings.cpp).
std::span<const KeyBinding> programKeyBindings();
