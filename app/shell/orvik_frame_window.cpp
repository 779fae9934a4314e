#include "app/shell/orvik_frame_window.h"

#include <utility>

#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "core/alert_beep.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/object_scrap.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"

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
    SceneX* scene = here ? here->scene() : nullptr;
    if (!objects || !scene) return true;
    // A track's node stands for its track, which the track's duplication copies whole.
    const Object* first = Object::fromMember(scene->getFirstSelected());
    if (first && first->isTopLevel()) {
        objects->duplicateSelection(nullptr);
        return true;
    }
    // Otherwise through the clipboard, which keeps the copy (with nothing selected: the copy
    // sounds and the clipboard's content is pasted as a duplicate).
    copy();
    paste(true, true);
    return true;
}
