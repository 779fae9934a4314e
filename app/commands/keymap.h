#pragma once
// Keymap: which command a key runs, by where the keyboard focus is (the context) and the key with
// its modifiers. The program's bindings are one table (app/command_lists/key_bindings.cpp, programKeyBindings), written
// as a keymap file would be ("Ctrl+R", "Shift+F", "Escape"); the frame window's accelerator
// table is made from its rows, and the views ask the keymap before their own gesture keys.
//
// Lookups are hashed: a key press finds its command without walking the table. UI thread only.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/resources.h"

class CommandRegistry;
class vqEvent;
class vqWindow;
struct UiContext;

// Where the keyboard focus is when a key is pressed: the frame window (its accelerators), a
// scene view, the Object Drawing panel and its drawing view, the 3D text window (its editor and font
// list), the timeline's rows, a layer list, a swatch bin and the material palette. A control asks the keymap in its own context before
// its gesture keys.
enum class KeyContext : uint8_t {
    frameWindow,
    // The keys that reach the workspace window: what no panel or control took on its way up.
    workspaceWindow,
    sceneView,
    drawingView,
    objectEditor,
    textWindow,
    timeline,
    layerList,
    swatchBin,
    materialPalette,
};

// One binding as the table writes it: the modifiers ("-" for none, "Ctrl+Shift"), the key by its
// name (vqkeys::bindingKeyNamed) and the command's id.
struct KeyBinding {
    KeyContext context;
    const char* modifiers;
    const char* key;
    const char* command;
};

class Keymap {
  public:
    // Adds the rows, which must outlive the keymap (constant tables). A row whose key or
    // modifiers are not known names, or whose key is bound already in its context, is a fault of
    // the table: refused, said as a diagnostic and counted (refusedCount).
    void add(std::span<const KeyBinding> rows);

    // The command id of the key (a vqkeys binding key) with the modifiers (platform::Mod bits) in
    // the context; null when it is bound to nothing.
    const char* commandFor(KeyContext context, int key, uint32_t mods) const;

    // The frame window's rows as an accelerator table, each command by its menu item in the
    // registry (rows whose command has no menu item are left out). The entries live in the
    // keymap.
    const platform::AccelResource* frameAccelerators(const CommandRegistry& commands);

    int refusedCount() const { return refused_; }

  private:
    static uint64_t slot(KeyContext context, int key, uint32_t mods);

    std::unordered_map<uint64_t, const char*> bindings_;
    struct FrameRow {
        uint32_t mods;
        int key;
        const char* command;
    };
    std::vector<FrameRow> frameRows_;
    std::vector<platform::AccelEntry> accelEntries_;
    platform::AccelResource accelerators_{};
    int refused_ = 0;
};

// The modifiers of a key-down event as a keymap names them (platform::Mod bits); a typed
// capital letter or a shifted punctuation character counts as Shift held.
uint32_t keyModifiersOf(const vqEvent& event);

// A key-down event as a control hands it to the keymap: runs the command the context's keymap
// binds to it in `where`, with `focus` as the context's focus. True when the key is bound,
// whether or not its command could run now (a bound key is the control's either way); false
// for a key bound to nothing, or without a context, its keymap or its registry.
bool runBoundKey(const UiContext* context, KeyContext where, const vqEvent& event,
                 vqWindow* focus);
