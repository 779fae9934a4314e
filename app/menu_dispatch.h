#pragma once
// The frame window's routing of a menu or accelerator command to the application's handler of
// its id range (app/menu_command_ids.h). A Panel command is followed by a menu update, so that
// the Panel menu's check marks follow the toggled panel.

class TolbrentApp;

using MenuCommandHandler = void (TolbrentApp::*)(int id);

// The handler of the id's range; null for an id in no range.
MenuCommandHandler menuCommandHandler(int id);

// Calls the handler of the id's range and answers true (the handler may still do nothing with
// the id); false for an id in no range, which the frame window hands to the layer's default
// frame procedure.
bool dispatchMenuCommand(TolbrentApp& app, int id);

// The panel that carries a menu command out: the panel its command is sent to, or the panel a
// Panel menu item toggles (its id in the frame manager's panel table); -1 for the commands the
// application carries out itself. A command whose panel is not made does nothing, and the menus
// grey it.
int panelOfMenuCommand(int id);
