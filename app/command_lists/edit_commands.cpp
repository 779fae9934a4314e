// The Edit menu's commands: Undo and Redo of the document's steps; the clipboard commands, which
// the Material Editor takes first while something is selected in it, then the window of the
// keyboard focus when it takes them, else the workspace window; and the edits of the document's
// objects and selection (app/command_lists/scene_edits.h), which need no panel.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/command_lists/scene_edits.h"
#include "app/commands/command_registry.h"
#include "app/commands/menu_command_ids.h"
#include "app/panels/preview_3d_command_ids.h"
#include "app/shell/orvik_frame_window.h"
#include "core/keyboard_state.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "toolkit/window/vq_window.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::anyObjectSelected;
using commandsteps::notYetAvailable;
using commandsteps::editTarget;
using commandsteps::hasDocument;
using commandsteps::hasObjectManager;
using commandsteps::hasTrackManager;
using commandsteps::materialEditor;

// ---------------------------------------------------------------------------- Undo and Redo

int undoSteps(const UiContext& c, bool redo) {
    SceneX* scene = c.scene();
    if (!scene) return 0;
    int undo = 0, redoCount = 0;
    getSceneUndoCounts(*scene, undo, redoCount);
    return redo ? redoCount : undo;
}

bool canUndo(const UiContext& c) {
    return c.document && undoSteps(c, false) > 0;
}

bool canRedo(const UiContext& c) {
    return c.document && undoSteps(c, true) > 0;
}

void undo(UiContext& c) {
    c.document->undo();
}

void redo(UiContext& c) {
    c.document->redo();
}

// ---------------------------------------------------------------------------- the clipboard

// The clipboard commands need the workspace window, the target of last resort.
bool canCopy(const UiContext& c) {
    vqWindow* target = editTarget(c);
    if (!c.workspace() || !target) return false;
    vqWindow* editor = materialEditor(c);
    return (editor && editor->canCopy()) || target->canCopy();
}

bool canPaste(const UiContext& c) {
    vqWindow* target = editTarget(c);
    if (!c.workspace() || !target) return false;
    vqWindow* editor = materialEditor(c);
    return (editor && editor->canPaste()) || target->canPaste();
}

// Delete: the Material Editor's selection, else the selected objects.
bool canDelete(const UiContext& c) {
    vqWindow* editor = materialEditor(c);
    return (editor && editor->canCopy()) || anyObjectSelected(c);
}

// Duplicate: the Material Editor's selection, the window of the focus when it takes the Edit
// menu's commands (other than the workspace window, whose duplicate is of the selected objects),
// else the selected objects.
bool canDuplicate(const UiContext& c) {
    vqWindow* editor = materialEditor(c);
    const bool focusTakesIt = c.focus && !dynamic_cast<OrvikFrameWindow*>(c.focus) &&
                              c.focus->handlesEditCommands();
    return (editor && editor->canCopy()) || focusTakesIt || anyObjectSelected(c);
}

// Cut or Copy: offered to the Material Editor, then the edit target, then the workspace window
// when the target was another; the first that takes it ends the offer.
template <bool (vqWindow::*Offer)()>
void offerToClipboardTargets(UiContext& c) {
    if (vqWindow* editor = materialEditor(c); editor && (editor->*Offer)()) return;
    vqWindow* target = editTarget(c);
    if (target && (target->*Offer)()) return;
    if (vqWindow* workspace = c.workspace(); workspace && workspace != target)
        (workspace->*Offer)();
}

void pasteOnNewLayer(UiContext& c) {
    if (vqWindow* workspace = c.workspace()) workspace->paste(false, true);
}

void paste(UiContext& c) {
    // Shift turns a plain paste into a paste on a new layer, whatever has the focus.
    if (keyboardState().shiftDown()) {
        pasteOnNewLayer(c);
        return;
    }
    if (vqWindow* editor = materialEditor(c); editor && editor->paste(false, false))
        return;
    if (vqWindow* target = editTarget(c); target && target->paste(false, false)) return;
    if (vqWindow* workspace = c.workspace(); workspace && workspace != editTarget(c))
        workspace->paste(false, false);
}

void duplicate(UiContext& c) {
    if (vqWindow* editor = materialEditor(c); editor && editor->duplicate()) return;
    vqWindow* target = editTarget(c);
    if (target && target->duplicate()) return;
    if (vqWindow* workspace = c.workspace(); workspace && workspace != target)
        workspace->duplicate();
}

// ---------------------------------------------------------------------------- the objects

void deleteSelection(UiContext& c) {
    if (vqWindow* editor = materialEditor(c); editor && editor->deleteOwnSelection()) return;
    sceneedits::deleteSelection(*c.objects());
}

void clearObjects(UiContext& c) {
    sceneedits::clearObjects(*c.document, c.objects());
}

void clearScene(UiContext& c) {
    if (sceneedits::userConfirmsClearingScene() && c.shell) c.shell->startNewProject();
}

bool canClearBackground(const UiContext& c) {
    return c.workspace() && c.document && sceneedits::hasBackgroundImage(*c.document);
}

void clearBackground(UiContext& c) {
    // The 3D Preview's chooser shows the picture too: it clears both, so that they agree.
    if (c.commands && c.commands->canRun(preview3dcommands::kClearBackground, c))
        c.commands->run(preview3dcommands::kClearBackground, c);
    else
        sceneedits::clearBackgroundImage(*c.document);
}

template <sceneedits::Selection S>
void changeSelection(UiContext& c) {
    sceneedits::changeSelection(*c.objects(), S);
}

void moveToCenter(UiContext& c) {
    sceneedits::placeSelection(*c.document, *c.objects(), c.tracks(),
                               sceneedits::Placement::toCenter);
}

bool canPlaceSelection(const UiContext& c) {
    return c.document && anyObjectSelected(c);
}

void resetTweaks(UiContext& c) {
    sceneedits::resetTweaksOfSelectedPoses(*c.tracks(), c.notices);
}

using namespace menu_ids;
using sceneedits::Selection;

constexpr CommandType kEditCommands[] = {
    {"edit.undo", "Undo", kUndo, &canUndo, &afterStoppingPlayback<&undo>},
    {"edit.redo", "Redo", kRedo, &canRedo, &afterStoppingPlayback<&redo>},
    {"edit.cut", "Cut", kCut, &canCopy, &afterStoppingPlayback<&offerToClipboardTargets<&vqWindow::cut>>},
    {"edit.copy", "Copy", kCopy, &canCopy, &afterStoppingPlayback<&offerToClipboardTargets<&vqWindow::copy>>},
    {"edit.paste", "Paste", kPaste, &canPaste, &afterStoppingPlayback<&paste>},
    {"edit.pasteOnNewLayer", "Paste On New Layer", kPasteOnNewLayer, &hasDocument,
     &afterStoppingPlayback<&pasteOnNewLayer>},
    {"edit.delete", "Delete", kDelete, &canDelete,
     &afterStoppingPlayback<&deleteSelection>},
    {"edit.clearObjects", "Clear Objects", kClearObjects, &hasDocument,
     &afterStoppingPlayback<&clearObjects>},
    {"edit.clearScene", "Clear Scene", kClearScene, &hasDocument,
     &afterStoppingPlayback<&clearScene>},
    {"edit.clearBackground", "Clear Background", kClearBackground, &canClearBackground,
     &afterStoppingPlayback<&clearBackground>},
    {"edit.duplicate", "Duplicate", kDuplicate, &canDuplicate,
     &afterStoppingPlayback<&duplicate>},
    {"edit.selectAll", "Select All", kSelectAll, &hasObjectManager,
     &afterStoppingPlayback<&changeSelection<Selection::all>>},
    {"edit.selectInvisible", "Select Invisible", kSelectInvisible, &hasObjectManager,
     &afterStoppingPlayback<&changeSelection<Selection::withInvisible>>},
    {"edit.deselectAll", "Deselect All", kDeselectAll, &hasObjectManager,
     &afterStoppingPlayback<&changeSelection<Selection::none>>},
    {"edit.moveTo3DCenter", "Move To 3D Center", kMoveTo3DCenter, &canPlaceSelection,
     &afterStoppingPlayback<&moveToCenter>},
    // A track of its own for the selected objects comes with the timeline's track commands;
    // greyed until then.
    {"edit.moveToNewTrack", "Move To New Track", kMoveToNewTrack, &notYetAvailable},
    {"edit.resetTweaks", "Reset Tweaks", kResetTweaks, &hasTrackManager,
     &afterStoppingPlayback<&resetTweaks>},
    // Naming a segment comes with the track manager's segment labels; greyed until then.
    {"edit.segmentLabel", "Edit Segment Label", kEditSegmentLabel, &notYetAvailable},
};

}  // namespace

std::span<const CommandType> editCommands() {
    return kEditCommands;
}
