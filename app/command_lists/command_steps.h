#pragma once
// What the command lists share: the playback stopped before a command, the common conditions of
// availability, and the windows the Edit menu's clipboard commands go to.

#include "app/commands/ui_context.h"
#include "core/timeline_playback.h"
#include "toolkit/window/vq_window.h"

namespace commandsteps {

// The run after the timeline's playback stopped: every command but the panel toggles, About and
// Help stops the playback before it changes or asks anything.
template <void (*Run)(UiContext&)>
void afterStoppingPlayback(UiContext& context) {
    timelinePlayback().stop();
    Run(context);
}

bool hasDocument(const UiContext& context);
bool hasObjectManager(const UiContext& context);
bool hasTrackManager(const UiContext& context);
bool anyObjectSelected(const UiContext& context);
// Never: a command whose work the program does not have yet, greyed until it does.
bool notYetAvailable(const UiContext& context);

// The Material Editor, which takes the clipboard commands and Delete before anything else while
// a channel, shader block or shader is selected in it (the window's Edit operations); null
// without it.
vqWindow* materialEditor(const UiContext& context);
// Where Cut, Copy and a plain Paste go: the window of the keyboard focus when it takes the Edit
// menu's commands, else the workspace window; null without either.
vqWindow* editTarget(const UiContext& context);

// The window of the keyboard focus, or its nearest ancestor, that is a W: what a key's command
// acts on where the key was pressed (the text window of its editor, the bin of a swatch); null
// when the focus is in none.
template <typename W>
W* focusWithin(const UiContext& context) {
    for (vqWindow* at = context.focus; at; at = at->getParent()) {
        if (auto* found = dynamic_cast<W*>(at)) return found;
    }
    return nullptr;
}

template <typename W>
bool focusIsWithin(const UiContext& context) {
    return focusWithin<W>(context) != nullptr;
}

}  // namespace commandsteps
