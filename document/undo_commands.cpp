// The scene manager's Undo and Redo commands. What a step changed reaches the views and panels
// as the restore's announcements (document/undo_snapshots.h); what remains here is the model work
// a restored state implies, asked of the managers above (UndoServices).

#include "core/alert_beep.h"
#include "core/busy_cursor.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_services.h"
#include "document/undo_snapshots.h"

namespace {

// Whether a state recorded about members of the type can change the text objects: the text
// blocks themselves, and the members text objects are made of or shown with. A whole scene
// brings the text objects back as they were; lights, the animation globals and tracks leave them.
bool affectsTextObjects(MemberType type) {
    switch (type) {
        case kMemberTypeObject:
        case kMemberTypeObjectXStyle:
        case kMemberTypeCamera:
        case kMemberTypeGroup:
        case kMemberTypeImageMap:
        case kMemberTypeMaterial:
        case kMemberTypeProfile:
        case kMemberTypeTextBlock:
            return true;
        default:
            return false;
    }
}

// Whether a state can change where the tracks put their nodes at the current frame: the tracks
// themselves, a whole scene, and the members the tracks move, follow or are built from. An image
// file, the root and the animation settings leave the nodes where they stand.
bool movesTrackedNodes(const UndoResult& result) {
    if (result.what == UndoRestored::wholeScene) return true;
    const std::optional<MemberType> type = result.firstType();
    if (!type) return false;
    switch (*type) {
        case kMemberTypeObject:
        case kMemberTypeObjectXStyle:
        case kMemberTypeLight:
        case kMemberTypeCamera:
        case kMemberTypeGroup:
        case kMemberTypeImageMap:
        case kMemberTypeMaterial:
        case kMemberTypeProfile:
        case kMemberTypeTrack:
        case kMemberTypeTextBlock:
            return true;
        default:
            return false;
    }
}

// What a state is about is the type of the first member it was recorded for. The text objects
// are laid out first: the tracks then place what they became.
void completeRestore(const UndoResult& result) {
    const std::optional<MemberType> type = result.firstType();
    if (type && affectsTextObjects(*type)) undoServices().layOutTextBlocks();
    if (movesTrackedNodes(result)) undoServices().evaluateTracksAtCurrentFrame();
}

// One step of the document's history in either direction, under the busy cursor; the beep alone
// when there is no step to take.
void stepDocumentHistory(OrvikSceneManager& manager, bool undo) {
    BusyCursor busy(true, false);
    int undoCount = 0, redoCount = 0;
    SceneX* document = manager.getDocumentScene();
    if (document) getSceneUndoCounts(*document, undoCount, redoCount);
    if ((undo ? undoCount : redoCount) == 0) {
        alertBeep();
        return;
    }
    completeRestore(undo ? applyUndoSnapshot(*document) : applyRedoSnapshot(*document));
}

}  // namespace

void OrvikSceneManager::undo() {
    stepDocumentHistory(*this, true);
}

void OrvikSceneManager::redo() {
    stepDocumentHistory(*this, false);
}
