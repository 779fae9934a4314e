// The Object Controls panel's header commands, on the primary selection: the name field renames
// it (with its track when it stands for one), Select All Children selects what hangs below it,
// Reload reads its artwork or model file again, Replace takes another file in its place, and Edit
// Text opens the 3D Text window on its text. Each says why when it cannot be done.

#include <strings.h>

#include <cstring>
#include <string>

#include "animation/anim_track.h"
#include "app/panels/orvik_object_panel.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/scene_naming.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/dialogs/vq_message.h"

namespace {

constexpr const char* kNameInUseMessage = "That name already exists. Please choose another.";
constexpr const char* kReloadMeshMessage = "Unable to reload the selected object(s).";
constexpr const char* kReloadLayersMessage =
    "You can only \"Reload\" object(s) that have been created with the \"Open as Layers\" option "
    "turned on.";
constexpr const char* kReplaceOneMessage = "You can only replace a single object at a time.";
constexpr const char* kReplaceNothingMessage = "Select an object to be replaced.";
constexpr const char* kReplaceKindMessage = "Selected type of object cannot be replaced.";

// The results the replacing operations give (managers/orvik_object_manager.h).
constexpr int kSeveralSelectedResult = 202, kNothingSelectedResult = 203, kWrongKindResult = 204;

// The track an object at the top of the scene stands for, or null.
AnimTrack* trackNamedFor(SceneX& scene, const Object& object) {
    if (!object.isTopLevel()) return nullptr;
    const std::string name = std::string(object.getName()) + AnimTrack::kNameSuffix;
    return dynamic_cast<AnimTrack*>(scene.findMember(kMemberTypeTrack, name.c_str()));
}

}  // namespace

void OrvikObjectPanel::runHeaderCommand(int id, int value, CommandState& state) {
    OrvikObjectManager* objects = managers_.objects;
    // A click or a committed text carries 0; any other value is no header command.
    if (!objects || value != 0) return;
    Object* primary = objects->getFirstSelectedObject();
    switch (id) {
        case kNameFieldId:
            if (primary) renamePrimaryObject(*primary);
            return;
        case kSelectChildrenId:
            if (primary) {
                objects->selectNodeTree(primary, true);
                objects->updateSelection(false);
            }
            return;
        case kReloadId:
            if (objects->reloadFromSourceFiles() != 0)
                vqMessage(
                    dynamic_cast<ObjectP*>(primary) ? kReloadMeshMessage : kReloadLayersMessage,
                    getParent());
            state.selectionChanged = true;
            return;
        case kReplaceId:
            replacePrimaryObject(primary);
            state.selectionChanged = true;
            return;
        case kEditTextId:
            if (primary) objects->editTextOfObject(primary);
            return;
        default:
            if (id == kConvertToOutlinesId) objects->convertTextToOutlines();
            return;
    }
}

// A warp track's object keeps its name; a name another member has is refused (a change of case of
// the object's own name is a rename).
void OrvikObjectPanel::renamePrimaryObject(Object& primary) {
    SceneX* scene = documentScene();
    if (!scene) return;
    char text[vqEditField::kReadLimit] = {};
    nameField_->getText(text);
    const std::string old = primary.getName();
    AnimTrack* track = trackNamedFor(*scene, primary);
    if (track && track->getTrackType() == AnimTrack::kWarpTrack) return;
    if (!*text || old == text) return;
    if (sceneHasName(scene, text, true) && strcasecmp(text, old.c_str()) != 0) {
        vqMessage(kNameInUseMessage, getParent());
        nameField_->setText(old.c_str());
        return;
    }
    if (track) {
        track->rename(text);
    } else {
        primary.setName(text);
    }
    // The step records the name the object took, which may be cleaned from the one typed (a
    // cluster's keeps no quote, backslash or byte beyond ASCII): the undo finds it by that name.
    if (old != primary.getName())
        recordRenameUndo(*scene, old.c_str(), primary.getName(), undoactions::kRename);
    managers_.objects->refreshAfterEdit(true, true);
    managers_.objects->updateSelection(false);
}

void OrvikObjectPanel::replacePrimaryObject(Object* primary) {
    int result = kWrongKindResult;
    if (primary && primary->getObjectKind() == Object::kKindExtruded) {
        result = managers_.objects->replaceIllustratorFile();
    } else if (primary && primary->getObjectKind() == Object::kKindPrimitive) {
        result = managers_.objects->replaceImportedModel();
    }
    const char* message = result == kSeveralSelectedResult   ? kReplaceOneMessage
                          : result == kNothingSelectedResult ? kReplaceNothingMessage
                          : result == kWrongKindResult       ? kReplaceKindMessage
                                                             : nullptr;
    if (message) vqMessage(message, getParent());
}
