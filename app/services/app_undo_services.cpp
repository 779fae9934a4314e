#include "app/services/app_undo_services.h"

#include "animation/orvik_track_manager.h"
#include "objects/base/object.h"
#include "managers/orvik_object_manager.h"
#include "text/text_block.h"

void AppUndoServices::layOutTextBlocks(const std::vector<NameRef>& blocks) {
    OrvikObjectManager* objects = managers_.objectManager;
    if (!objects) return;
    // Only the document's blocks of text objects have editors; a handle may name a block that a
    // rebuild before it deleted.
    for (const NameRef& handle : blocks) {
        TextBlock* block = TextBlock::liveBlock(handle);
        if (!block || !block->hasEditorTextBlock()) continue;
        block->resetOriginalIndices();
        objects->rebuildTextBlock(block, false);
    }
}

void AppUndoServices::evaluateTracksAtCurrentFrame() {
    OrvikTrackManager* tracks = managers_.trackManager;
    if (!tracks) return;
    // The restored copies of the tracks carry none of their segments' prepared state: each is
    // prepared again before the scene is evaluated (forced: the frame is the one shown, the
    // tracks under it are not).
    tracks->recomputeTracks(nullptr);
    tracks->goToTime(-1, true, false, true);
}

void AppUndoServices::rebuildFragments(const std::vector<NameRef>& objects) {
    OrvikObjectManager* manager = managers_.objectManager;
    if (!manager) return;
    PtrArray<Object*> list(0, 10);
    for (const NameRef& handle : objects)
        if (Object* object = Object::fromMember(handle.getValueAs<SceneMember>()))
            list.append(object);
    manager->recutEditedObjects(list);
}
