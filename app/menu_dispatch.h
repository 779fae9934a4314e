#pragma once
// The frame window's routing of a menu or accelerator id: the command of that menu item, run
// through the application's registry in its context.

class TolbrentApp;

// Runs the command of the id and answers true (the command may not have been able to run);
// false for an id no command has, which the frame window hands to the layer's default frame
// procedure.
bool dispatchMenuCommand(TolbrentApp& app, int id);
