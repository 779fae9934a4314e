#pragma once
// CommandType: one command of the program as one object, whatever reaches it (a menu item, a key,
// a panel's button, a test): its stable id, its name (the menu text without the access letter and
// the shortcut, and the name of the undo step it records), its menu item, whether it can run in a
// context (the menus grey from it) and what it does. It acts on the document and the selection
// through the context it is given, so it runs whether or not a panel is shown.
//
// A parameterised family (the ten primitives, the panel toggles) is one row per member, generated
// from a table, not one command with a number. The rows are constant data: the registry holds
// pointers to them.

struct UiContext;

struct CommandType {
    const char* id;    // stable text id: "file.save", "edit.delete", "object.create.sphere"
    const char* name;  // the menu text without access letter and shortcut, and the undo step's name
    int menuItem = 0;  // its item id in resources/menus (0: no menu item)
    bool (*canRun)(const UiContext&) = nullptr;  // null: always; the menus grey from it
    void (*run)(UiContext&) = nullptr;           // does it: edits the document and the selection
    void (*invoke)(UiContext&) = nullptr;  // where it has one: a dialog or a drag first, which then runs it
};
