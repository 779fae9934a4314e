// Converting the selected extruded objects between the two kinds that share a style: a vector
// object (its face extruded along depth, bevelled by the style's profiles) and a lathe object (the
// style's perimeter profile revolved about its axis). Each selected one becomes the other kind;
// text characters are extruded objects too but keep their kind, since their outline belongs to
// their text block.

#include <algorithm>
#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "core/scene_member.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/built_in_scene.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "text/text_block.h"

namespace {

// The bevel an object that becomes a vector object takes: the library's standard bevel, brought
// into the document once and shared by every conversion after.
const char* conversionBevelName(SceneX& document) {
    const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
    if (!builtIns) return kDefaultBevelName;
    const int index = builtIns->findProfileIndex(kDefaultBevelName);
    Profile* bevel = index >= 0 ? builtIns->addProfile(&document, index) : nullptr;
    return bevel ? bevel->getName() : kDefaultBevelName;
}

}  // namespace

void OrvikObjectManager::convertSelection() {
    SceneX* document = documentScene();
    if (!primary_ || !document) {
        showMessage(kNothingToConvertText);
        return;
    }
    bool sawText = false;
    std::vector<ObjectX*> convertible;
    for (Object* object : collectSelectedObjects()) {
        if (isTextObject(object)) sawText = true;
        else if (object->getObjectKind() == Object::kKindExtruded)
            if (ObjectX* extruded = ObjectX::fromMember(object)) convertible.push_back(extruded);
    }
    if (convertible.empty()) {
        showMessage(sawText ? kTextCannotBeConvertedText : kOnlyExtrusionsConvertText);
        return;
    }
    if (userMessages().askQuestion(kConversionLossQuestion, "Yes", "No", nullptr) != 1) return;

    // One step gives back the tracks (whose rows show the objects' kinds), the objects, their
    // styles (which keep the kind) and the outlines the conversion changes (a face that becomes
    // the mirrored lathe path).
    PtrArray<SceneMember*> tracks(0, 10);
    if (appTrackManager()) OrvikTrackManager::listTracksAndNodes(tracks, false);
    std::vector<SceneMember*> undoSet(tracks.begin(), tracks.end());
    undoSet.insert(undoSet.end(), convertible.begin(), convertible.end());
    for (ObjectX* object : convertible) {
        ObjectXStyle* style = object->getStyle();
        for (SceneMember* member : {static_cast<SceneMember*>(style),
                                    static_cast<SceneMember*>(object->getFace()),
                                    static_cast<SceneMember*>(style ? style->getPerimProfile()
                                                                    : nullptr)})
            if (member && std::find(undoSet.begin(), undoSet.end(), member) == undoSet.end())
                undoSet.push_back(member);
    }
    recordUndo(undoSet, true, undoactions::kConvertExtrusion);

    const std::string bevel = conversionBevelName(*document);
    for (ObjectX* object : convertible) {
        object->toggleLatheExtrusion(bevel.c_str());
        object->announceChange(ChangeKind::appearance);
    }
    updateSelection(false);
    if (sawText) showMessage(kOnlyNonTextConvertedText);
}
