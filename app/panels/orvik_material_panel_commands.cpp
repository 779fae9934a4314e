// The Material Editor's commands: the one place where its controls' changes and the commands
// sent to it are carried out.
//
// onControlChange takes a control's typed change as it comes (the committed name, the menu's
// choice, a box's state, a row's notice); onCommand takes the same commands sent by id. Both
// write the material, record it for undo and tell the rest of the program. One gesture is one
// undo step: the record a gesture's start makes carries the control's merge key, so the steps
// of a drag merge into the record its press made, until the drag ends.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/alert_beep.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/scene_naming.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/document_changes.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_stack_services.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/window/vq_event.h"

namespace {

bool isRowId(int id) {
    return id >= OrvikMaterialPanel::kFirstRowId &&
           id < OrvikMaterialPanel::kFirstRowId + OrvikMaterialPanel::kRowCount;
}

bool isStyleBoxId(int id) {
    return id >= OrvikMaterialPanel::kFirstStyleBoxId &&
           id < OrvikMaterialPanel::kFirstStyleBoxId + OrvikMaterialPanel::kStyleBoxCount;
}

// The vertex data the material asks of the meshes that wear it.
uint32_t meshNeedsOf(const MaterialX& material) {
    AttributeRequest request;
    material.requiredAttributes(request);
    return request.attributeBits;
}

// Whether an object's material stacks, front or back, name the material.
bool objectUsesMaterial(Object& object, const MaterialX& material) {
    for (int side : {Object::kFront, Object::kBack}) {
        const NameRefArray refs = object.collectReferencedMembers(side);
        for (const NameRef& ref : refs)
            if (ref == material.getNameRef()) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------- controls

bool OrvikMaterialPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    const int id = change.id;
    if (id == kNameFieldId) {
        // The text committed (Return, Tab, the focus leaving); the Tab that follows moves on.
        if (change.holds<std::string>()) renameEditedSwatch();
    } else if (id == kCommandMenuId) {
        if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) takeMenuCommand(choice->value);
    } else if (id == kSwatchControlId) {
        // A click selects the edited swatch in the library, added to the selection when Shift
        // was held at the press (the release may come after Shift is let go).
        if (const vqClick* click = change.get<vqClick>(); click && click->count == 1)
            selectEditedSwatchInLibrary(swatchControl_->wasShiftAtPress());
    } else if (id == kOptionsButtonId || id == kPreviewTextureButtonId) {
        // Their dialogs are not in the program: the buttons are greyed, and a click is an undo
        // step that changes nothing.
        if (const vqClick* click = change.get<vqClick>(); click && click->count == 1) {
            recordMaterialUndo(id);
            endMaterialDrag(id);
        }
    } else if (isStyleBoxId(id)) {
        // The style records its own undo step as it is set.
        if (change.holds<bool>()) chooseStyle(kStyleBoxes[size_t(id - kFirstStyleBoxId)].style);
    } else if (isRowId(id)) {
        onRowChange(id, change);
    } else {
        return vqPanelChild::onControlChange(control, change);
    }
    updateCommandMenu();
    return true;
}

void OrvikMaterialPanel::onRowChange(int id, const vqControlChange& change) {
    // The row's pane opened or closed.
    if (change.holds<bool>()) {
        layoutRows(true);
        return;
    }
    const int* notice = change.get<int>();
    if (!notice) return;
    // An edit begins before the row has anything to take: the material as it stands is the
    // gesture's undo step.
    if (change.phase == vqChangePhase::begins) {
        recordMaterialUndo(id);
        return;
    }
    if (*notice == OrvikMaterialChannel::kChangeCancelled) {
        // A cancelled dialog is no step.
        endMaterialDrag(id);
        if (SceneX* document = documentScene()) dropUnchangedUndoState(*document);
        return;
    }
    // The steps of a gesture show a draft thumbnail; its end and a change complete in itself
    // the full one.
    draftThumbnail_ = change.phase == vqChangePhase::continues;
    onRowCommand(id - kFirstRowId, *notice);
    draftThumbnail_ = false;
    const bool edit = *notice == OrvikMaterialChannel::kEntriesChanged ||
                      *notice == OrvikMaterialChannel::kSettingChanged;
    if (edit && (change.phase == vqChangePhase::single || change.phase == vqChangePhase::ends))
        finishGesture(id);
}

// ---------------------------------------------------------------------------- commands

bool OrvikMaterialPanel::onCommand(vqEvent& event) {
    if (event.type != kEventCommand) return vqPanelChild::onCommand(event);
    const int value = event.commandValue() == kEventNoValue ? 0 : event.commandValue();
    switch (event.id) {
        case kNameFieldId:
            if (value == kNameCommitted) renameEditedSwatch();
            break;
        case kCommandMenuId:
            takeMenuCommand(value);
            break;
        case kSwatchControlId:
            selectEditedSwatchInLibrary(event.shiftDown);
            break;
        default:
            if (isStyleBoxId(event.id))
                chooseStyle(kStyleBoxes[size_t(event.id - kFirstStyleBoxId)].style);
            else if (isRowId(event.id))
                onRowCommand(event.id - kFirstRowId, value);
            break;
    }
    updateCommandMenu();
    return false;
}

void OrvikMaterialPanel::takeMenuCommand(int value) {
    onMaterialCommand(value);
    commandMenu_->selectIndex(0);
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialPanel::recordMaterialUndo(int controlId) {
    if (MaterialX* material = editedMaterial())
        recordUndoForMember(material, false, undoactions::kEditMaterial,
                            UndoMergeKey(this, controlId));
}

void OrvikMaterialPanel::endMaterialDrag(int controlId) {
    if (SceneX* document = documentScene()) endUndoMerge(*document, UndoMergeKey(this, controlId));
}

void OrvikMaterialPanel::finishGesture(int controlId) {
    endMaterialDrag(controlId);
    // Once per gesture, not at every step of a drag.
    saveEditedSwatch();
}

// ---------------------------------------------------------------------------- rows

void OrvikMaterialPanel::onRowCommand(int index, int value) {
    OrvikMaterialChannel& row = *getRow(index);
    switch (value) {
        case OrvikMaterialChannel::kSelecting:
            // One selection over the whole editor: the row selects its thumbnail after this.
            deselectAllShaderBlocks();
            break;
        case OrvikMaterialChannel::kEntriesChanged:
            row.setOpenHeight(row.layoutAndMeasure());
            row.open(true);
            applyEditedRow(index, true);
            break;
        case OrvikMaterialChannel::kSettingChanged:
            applyEditedRow(index, false);
            break;
        default:
            break;
    }
    layoutRows(true);
}

void OrvikMaterialPanel::applyEditedRow(int index, bool layersChanged) {
    MaterialX* material = editedMaterial();
    if (!material) return;
    const uint32_t meshNeedsBefore = meshNeedsOf(*material);
    if (!applyRow(index)) return;
    redrawSwatchControl();
    // A value of a channel is read as the objects are drawn; new layers, or layers that need
    // other vertex data (a picture's texture coordinates), need the meshes built again.
    refreshUsersOfMaterial(*material, layersChanged || meshNeedsOf(*material) != meshNeedsBefore);
    material->announceChange(ChangeKind::appearance);
    noteOwnEdit();
    publishMaterialChange();
}

// ---------------------------------------------------------------------------- style boxes

void OrvikMaterialPanel::chooseStyle(int style) {
    OrvikMaterialStyle* swatch = editedSwatch();
    MaterialX* material = swatch ? swatch->getMaterial() : nullptr;
    if (!material) {
        showStyle(MaterialX::kStandard);
        return;
    }
    // Cartoon and Fresnel shade with what the other styles leave aside (the ramp, the second
    // set): a change to or from either renders the material's users again.
    const int before = material->getStyle();
    const bool usersChange = before == MaterialX::kCartoon || style == MaterialX::kCartoon ||
                             style == MaterialX::kFresnel;
    swatch->setMaterialStyle(style);
    showEditedMaterial();
    if (usersChange) refreshUsersOfMaterial(*material, true);
    material->announceChange(ChangeKind::appearance);
    noteOwnEdit();
    publishMaterialChange();
    saveEditedSwatch();
}

// ---------------------------------------------------------------------------- renaming

void OrvikMaterialPanel::renameEditedSwatch() {
    OrvikMaterialStyle* swatch = editedSwatch();
    char text[Scene::kNameBufferSize];
    std::snprintf(text, sizeof text, "%s", nameField_->committedText());
    // The bins list the swatches by name whatever the outcome.
    announceLibraryChange(ChangeKind::swatches);
    if (!swatch || text[0] == '\0' || std::strcmp(text, swatch->getName()) == 0) return;
    if (!validateNewName(text, kRenameKindMaterial)) {
        // The user gave up: the typed text stays to be mended.
        nameField_->setFocus(0);
        return;
    }
    const std::string oldName = swatch->getName();
    // The member is renamed first: only a name it took may move the swatch's file, so a refused
    // name leaves the swatch and its file as they were.
    if (!swatch->setName(text, int(sizeof text))) {
        nameField_->setText(swatch->getName());
        nameField_->setFocus(0);
        return;
    }
    renameSwatchFile(SwatchKind::material, oldName.c_str(), swatch->getName());
    nameField_->setText(swatch->getName());
    redrawSwatchControl();
    noteOwnEdit();
    saveEditedSwatch();
}

// ---------------------------------------------------------------------------- the library

void OrvikMaterialPanel::selectEditedSwatchInLibrary(bool extend) {
    OrvikMaterialStyle* swatch = editedSwatch();
    if (!swatch) return;
    materials_->swatches().selectSwatch(swatch, extend);
    redrawSwatchControl();
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialPanel::onMaterialCommand(int value) {
    switch (value) {
        case kNewMaterial:
            setEditedSwatch(nullptr);
            saveEditedSwatch();
            break;
        case kDuplicateMaterial:
            duplicateEditedMaterial();
            break;
        case kSaveMaterialToBin:
            saveEditedMaterialToBin();
            break;
        case kDeleteSelectedShaderBlock:
            if (getSelectionKind() != kBlockSelected || !deleteSelectedShaderBlock()) alertBeep();
            break;
        case kDuplicateSelectedShaderBlock:
            if (getSelectionKind() != kBlockSelected || !duplicateSelectedShaderBlock())
                alertBeep();
            break;
        case kCopySelection:
            copy();
            break;
        case kPasteSelection:
            pasteSelection();
            break;
        default:
            break;
    }
}

void OrvikMaterialPanel::duplicateEditedMaterial() {
    OrvikMaterialStyle* swatch = editedSwatch();
    if (!swatch || !materials_) return;
    OrvikMaterialStyle* copy = materials_->createSwatchFrom(*swatch, false);
    if (!copy) return;
    if (MaterialX* material = copy->getMaterial()) material->setPermanent(true);
    setEditedSwatch(copy);
    saveEditedSwatch();
}

void OrvikMaterialPanel::saveEditedMaterialToBin() {
    OrvikMaterialStyle* swatch = editedSwatch();
    if (!swatch || swatch->getBinRow() != SwatchList::kUnplacedRow) return;
    materials_->swatches().add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
    saveEditedSwatch();
}

void OrvikMaterialPanel::saveEditedSwatch() {
    if (OrvikMaterialStyle* swatch = editedSwatch())
        saveSwatchLibrary(SwatchKind::material, swatch, false);
}

// ---------------------------------------------------------------------------- telling the rest

void OrvikMaterialPanel::refreshUsersOfMaterial(MaterialX& material, bool restack) {
    SceneX* document = documentScene();
    if (!document) return;
    bool used = false;
    for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(document->getMember(kMemberTypeObject, i));
        if (!object || !objectUsesMaterial(*object, material)) continue;
        object->setUpdateFlag(Object::kUpdateShading);
        // Taking the stacks again builds the object's mesh anew: only for what the mesh holds
        // of the material.
        if (restack) object->syncMaterialStacks();
        object->announceChange(ChangeKind::appearance);
        used = true;
    }
    // The preview textures are made again from the material as it is now.
    if (used) material.markTexturesStale(true);
}

void OrvikMaterialPanel::publishMaterialChange() {
    untouchedNewMaterial_ = false;
    OrvikMaterialStyle* swatch = editedSwatch();
    if (swatch) {
        swatch->setThumbnailStale(true);
        swatch->setDraftThumbnail(draftThumbnail_);
        swatch->rebuildThumbnail();
        swatch->setDraftThumbnail(false);
    }
    redrawSwatchControl();
    // The bins, the docks and the object styles that use the material show its thumbnail.
    if (swatch) announceLibraryChange(ChangeKind::swatches, swatch->getMaterial());
}

void OrvikMaterialPanel::noteOwnEdit() {
    ownEdit_.pending = true;
    if (SceneX* document = documentScene())
        getSceneUndoCounts(*document, ownEdit_.undoCount, ownEdit_.redoCount);
}

// ---------------------------------------------------------------------------- listening

void OrvikMaterialPanel::onChanges(const ChangeSet& changes) {
    if (changes.has(ChangeKind::editingState)) followEditingState();
    const OwnEdit own = ownEdit_;
    ownEdit_.pending = false;
    MaterialX* material = editedMaterial();
    if (!material) return;
    // Nothing was undone or redone since the panel's own edit (a rename, a setting): it shows
    // already, and the name field keeps what the user typed.
    bool shownAlready = false;
    if (own.pending) {
        int undoCount = 0, redoCount = 0;
        if (SceneX* document = documentScene())
            getSceneUndoCounts(*document, undoCount, redoCount);
        shownAlready = undoCount == own.undoCount && redoCount == own.redoCount;
    }
    if (shownAlready) return;
    // A rename the editor did not make (an undo of one): the field shows the name again.
    if (changes.concerns(ChangeKind::renamed, material)) {
        refreshSwatchName(true);
        redrawSwatchControl();
    }
    if (!changes.concerns(ChangeKind::appearance, material)) return;
    showEditedMaterial();
    refreshUsersOfMaterial(*material, true);
    publishMaterialChange();
}
