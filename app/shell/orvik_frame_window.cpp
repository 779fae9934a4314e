#include "app/shell/orvik_frame_window.h"

#include <utility>

#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "core/alert_beep.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/object_scrap.h"
#include "managers/orvik_object_manager.h"

OrvikFrameWindow::OrvikFrameWindow(const vqRect& rect, const char* name,
                                   const vqFrameWindowOptions& options,
                                   std::function<UiContext*()> context)
    : vqFrameWindow(rect, nullptr, name, options, nullptr), context_(std::move(context)) {}

bool OrvikFrameWindow::onKeyDown(vqEvent& event) {
    UiContext* here = context();
    // The focus stays the context's focus: Copy goes to the focused window when it takes it.
    if (here) runBoundKey(here, KeyContext::workspaceWindow, event, here->focus ? here->focus : this);
    // Keys that reach the workspace window get no default handling.
    return false;
}

bool OrvikFrameWindow::canCopy() {
    UiContext* here = context();
    SceneX* scene = here ? here->scene() : nullptr;
    return scene && scene->getSelectionCount() > 0;
}

bool OrvikFrameWindow::canPaste() {
    UiContext* here = context();
    ObjectScrap* clipboard = here ? here->clipboard() : nullptr;
    return clipboard && (clipboard->hasObjects() || clipboard->getCopiedCurves().count() > 0);
}

bool OrvikFrameWindow::copy() {
    UiContext* here = context();
    OrvikObjectManager* objects = here ? here->objects() : nullptr;
    ObjectScrap* clipboard = here ? here->clipboard() : nullptr;
    if (!objects || !clipboard) return true;
    switch (objects->copySelection(*clipboard)) {
        case OrvikObjectManager::CopyOutcome::nothingSelected:
            alertBeep();
            break;
        case OrvikObjectManager::CopyOutcome::trackNode:
            userMessages().showMessage(OrvikObjectManager::kCannotCopyTracksText, this);
            break;
        case OrvikObjectManager::CopyOutcome::copied:
            break;
    }
    return true;
}

bool OrvikFrameWindow::cut() {
    if (!canCopy()) {
        alertBeep();
        return true;
    }
    copy();
    // Cut deletes what it was asked to, as Delete does, also when a track's node was refused.
    if (OrvikObjectManager* objects = context()->objects())
        objects->deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
    return true;
}

bool OrvikFrameWindow::paste(bool asDuplicate, bool /*onNewLayer*/) {
    UiContext* here = context();
    OrvikObjectManager* objects = here ? here->objects() : nullptr;
    ObjectScrap* clipboard = here ? here->clipboard() : nullptr;
    if (!objects || !clipboard) return false;
    return !objects->pasteObjects(*clipboard, asDuplicate).empty();
}

bool OrvikFrameWindow::duplicate() {
    UiContext* here = context();
    OrvikObjectManager* objects = here ? here->objects() : nullptr;
    if (!objects) return true;
    if (!canCopy()) {
        // Nothing to copy: the clipboard's content is pasted as a duplicate.
        alertBeep();
        paste(true, true);
        return true;
    }
    // The selection's tracks, texts and nested objects each duplicate their own way (a nested
    // object through the clipboard, which keeps the copy).
    objects->duplicateSelection(nullptr);
    return true;
}
