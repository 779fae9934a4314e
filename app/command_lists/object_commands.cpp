// The Object menu's commands and its Create 3D Primitive submenu: the selection's placement and
// numeric transform, the 3D text window, and the objects made, imported or exported through the
// object manager (app/command_lists/scene_edits.h), whether or not the Object Controls panel is shown.

#include "app/commands/command_family.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/command_lists/scene_edits.h"
#include "app/dialogs/selection_transform_dialog.h"
#include "app/commands/menu_command_ids.h"
#include "app/panels/object_creation_commands.h"
#include "app/panels/orvik_object_list_command_bar.h"
#include "core/member_types.h"
#include "core/ptr_array.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "text/text_block.h"
#include "toolkit/dialogs/vq_message.h"

namespace {

using commandsteps::afterStoppingPlayback;
using commandsteps::notYetAvailable;
using commandsteps::anyObjectSelected;
using commandsteps::hasObjectManager;

bool canResetTransform(const UiContext& c) {
    return c.document && anyObjectSelected(c);
}

void resetTransform(UiContext& c) {
    sceneedits::placeSelection(*c.document, *c.objects(), c.tracks(),
                               sceneedits::Placement::reset);
}

void numericTransform(UiContext& c) {
    editSelectionTransform(*c.objects(), c.workspace());
}

bool canOpenTextWindow(const UiContext& c) {
    return c.objects() && c.scene();
}

void openTextWindow(UiContext& c) {
    sceneedits::openTextWindow(*c.objects(), *c.scene());
}

// Run from the Object List's command bar with Ctrl held, the object goes on a new track.
bool newTrackAsked(const UiContext& c) {
    const OrvikObjectListCommandBar* bar = commandsteps::focusWithin<OrvikObjectListCommandBar>(c);
    return bar && bar->asksNewTrack();
}

template <int Kind>
void createObject(UiContext& c) {
    sceneedits::createObject(*c.objects(), c.scene(), c.tracks(), Kind, newTrackAsked(c));
}

// A null or a lathe object goes on the selected track (or a new one): without a track to take
// it the user is told.
template <int Kind>
void createOnTrack(UiContext& c) {
    const int before = c.scene() ? c.scene()->getMemberCount(kMemberTypeObject) : 0;
    sceneedits::createObject(*c.objects(), c.scene(), c.tracks(), Kind, newTrackAsked(c));
    if (c.scene() && c.scene()->getMemberCount(kMemberTypeObject) == before)
        vqMessage(OrvikObjectListCommandBar::kNoTrackMessage, c.focus);
}

// The first selected member decides (the selection is asked, not the manager's cache, which
// may still name an object a command has just deleted).
SceneMember* firstSelected(const UiContext& c) {
    const PtrArray<SceneMember*>& selected = c.selection();
    return selected.count() > 0 ? selected[0] : nullptr;
}

// An extruded object has another kind to become.
bool canConvertExtrusion(const UiContext& c) {
    return c.objects() && ObjectX::fromMember(firstSelected(c)) != nullptr;
}

void convertExtrusion(UiContext& c) {
    c.objects()->convertSelection();
}

// The selection shows a text block: a character or its text block's null.
bool canConvertTextToOutlines(const UiContext& c) {
    return c.objects() && getObjectTextBlock(firstSelected(c)) != nullptr;
}

void convertTextToOutlines(UiContext& c) {
    c.objects()->convertTextToOutlines();
}

// One image, or a folder of them, as picture planes.
template <bool Folder>
void importImages(UiContext& c) {
    c.objects()->importImageObject(Folder, false);
}

using namespace menu_ids;

constexpr CommandType kObjectCommands[] = {
    {"object.resetTransform", "Reset Object Transform", kResetObjectTransform,
     &canResetTransform, &afterStoppingPlayback<&resetTransform>},
    {"object.numericTransform", "Numeric Transform", kNumericTransform, &anyObjectSelected,
     &afterStoppingPlayback<&numericTransform>},
    {"object.create.text", "Create 3D Text", kCreate3DText, &canOpenTextWindow,
     &afterStoppingPlayback<&openTextWindow>},
    {"object.create.lathe", "Create 3D Lathe", kCreate3DLathe, &hasObjectManager,
     &afterStoppingPlayback<&createOnTrack<newobjects::kLatheObject>>},
    // Ctrl+P: the sphere the primitive submenu's first entry makes too, by its own kind.
    {"object.create.sphereKey", "Create Sphere", kCreateSphereKey, &hasObjectManager,
     &afterStoppingPlayback<&createObject<newobjects::kSphereKey>>},
    {"object.create.null", "Create 3D Null", kCreate3DNull, &hasObjectManager,
     &afterStoppingPlayback<&createOnTrack<newobjects::kNull>>},
    {"object.create.flag", "Create 3D Flag", kCreate3DFlag, &hasObjectManager,
     &afterStoppingPlayback<&createObject<newobjects::kFlag>>},
    {"object.import.image", "Import Image Object", kImportImageObject, &hasObjectManager,
     &afterStoppingPlayback<&importImages<false>>},
    {"object.import.imageFolder", "Import Folder Of Images", kImportFolderOfImages,
     &hasObjectManager, &afterStoppingPlayback<&importImages<true>>},
    {"object.import.artwork", "Import Illustrator File", kImportIllustratorFile,
     &hasObjectManager, &afterStoppingPlayback<&createObject<newobjects::kArtwork>>},
    {"object.import.model", "Import 3D Model", kImport3DModel, &hasObjectManager,
     &afterStoppingPlayback<&createObject<newobjects::kModelImport>>},
    {"object.export.model", "Export 3D Model", kExport3DModel, &hasObjectManager,
     &afterStoppingPlayback<&createObject<newobjects::kModelExport>>},
    {"object.convertExtrusion", "Convert Extrusion", kConvertExtrusion, &canConvertExtrusion,
     &afterStoppingPlayback<&convertExtrusion>},
    {"object.convertTextToOutlines", "Convert Text To Outlines", kConvertTextToOutlines,
     &canConvertTextToOutlines, &afterStoppingPlayback<&convertTextToOutlines>},
};

// Create 3D Primitive: menu entry I makes the object kind kFirstPrimitive + I.
constexpr const char* kPrimitiveNames[] = {"Sphere", "Plane (Wall)", "Plane (Floor)", "Cube",
                                           "Slab",   "Cylinder",     "Cone",          "Torus",
                                           "Pyramid (3)", "Pyramid (4)"};
constexpr size_t kPrimitiveCount = std::size(kPrimitiveNames);
static_assert(kPrimitiveCount == size_t(kLastPrimitive - kFirstPrimitive + 1));

template <size_t I>
inline constexpr commandfamily::Text kPrimitiveId =
    commandfamily::numbered("object.create.primitive.", int(I) + 1);

constexpr auto kPrimitiveCommands = commandfamily::rows<kPrimitiveCount>([]<size_t I>() {
    return CommandType{kPrimitiveId<I>.chars, kPrimitiveNames[I], kFirstPrimitive + int(I),
                       &hasObjectManager,
                       &afterStoppingPlayback<&createObject<newobjects::kFirstPrimitive + int(I)>>};
});

}  // namespace

std::span<const CommandType> objectCommands() {
    return kObjectCommands;
}

std::span<const CommandType> primitiveCommands() {
    return kPrimitiveCommands;
}
