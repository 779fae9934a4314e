// Text turned into outlines: every character object of a text block keeps its shape as an
// ordinary outline object (its face a vector copy of the glyph's outline), the block goes, and the
// block's null becomes a plain null holding them. The text can no longer be edited as text.

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"

namespace {

// The text-block null the object stands for: itself, or the null a character hangs under.
ObjectP* textBlockNullOf(Object* object) {
    if (!object) return nullptr;
    if (object->isTextBlockNull()) return ObjectP::fromMember(object);
    if (!isTextObject(object)) return nullptr;
    for (DAGNode* up = object->getParent(); up; up = up->getParent())
        if (auto* null = ObjectP::fromMember(up); null && null->isTextBlockNull()) return null;
    return nullptr;
}

}  // namespace

bool OrvikObjectManager::convertTextToOutlines() {
    SceneX* document = documentScene();
    ObjectP* null = textBlockNullOf(getFirstSelectedObject());
    if (!document || !null) {
        showMessage(kOnlyTextConvertsToOutlinesText);
        return false;
    }
    if (documentDialogs().askThreeButtonQuestion(kTextToOutlinesQuestion, "Yes", "No", "", "") !=
        1)
        return false;
    TextBlock* block = findTextBlockByText(null->getScene(), null->getName());
    if (!block) {
        showMessage(kTextConversionErrorText);
        return false;
    }
    recordSceneUndo(*document, true, undoactions::kConvertTextToOutlines);

    PtrArray<Object*> characters(0, 10);
    collectTextBlockObjects(*block, *block, characters);
    for (Object* character : characters)
        if (ObjectX* extruded = ObjectX::fromMember(character)) extruded->convertToVectorProfile();
    delete block;
    null->setNullType(ObjectP::kNull3D);

    OrvikTrackManager* tracks = appTrackManager();
    if (tracks) tracks->recomputeTracks(nullptr);
    // The glyph profiles and the block's own members that nothing uses now go with it.
    document->purgeUnusedMembers(1, true);
    refreshAfterEdit(true, true);
    if (tracks) tracks->goToTime(getSceneCurrentFrame(), true, false, true);
    return true;
}
