// The Material Editor's edited swatch: how it is chosen and replaced, the editor's temporary
// swatch (one outside the bin, listed so that the editor and the docks can refer to it, dropped
// when the editor moves on unless the user keeps it), and the new material the editor starts
// when it has nothing to edit.

#include <cstring>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_material_panel_ui_state.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_x.h"
#include "toolkit/controls/vq_edit_field.h"

namespace {

bool sameMaterialName(const MaterialX* a, const MaterialX* b) {
    return a && b && std::strcmp(a->getName(), b->getName()) == 0;
}

bool isOutsideBin(const OrvikMaterialStyle& swatch) {
    return swatch.getBinRow() == SwatchList::kUnplacedRow;
}

}  // namespace

SceneX* OrvikMaterialPanel::documentScene() const {
    return scenes_.getDocumentScene();
}

bool OrvikMaterialPanel::isListed(const OrvikMaterialStyle* swatch) const {
    return swatch && materials_ && materials_->swatches().indexOf(swatch) >= 0;
}

OrvikMaterialStyle* OrvikMaterialPanel::editedSwatch() const {
    // Listed first, so that the record read is alive.
    return isListed(editedSwatch_) && editedSwatch_->serial() == editedSerial_ ? editedSwatch_
                                                                               : nullptr;
}

void OrvikMaterialPanel::holdSwatch(OrvikMaterialStyle* swatch) {
    editedSwatch_ = swatch;
    editedSerial_ = swatch ? swatch->serial() : 0;
}

MaterialX* OrvikMaterialPanel::editedMaterial() const {
    OrvikMaterialStyle* swatch = editedSwatch();
    return swatch ? swatch->getMaterial() : nullptr;
}

bool OrvikMaterialPanel::refreshSwatchName(bool updateName) {
    if (OrvikMaterialStyle* swatch = editedSwatch(); swatch && updateName) {
        nameField_->setText(swatch->getName());
        nameField_->redraw();
        swatchControl_->updateToolTip();
    }
    return true;
}

void OrvikMaterialPanel::releaseSceneReferences() {
    // The library may keep the swatch listed a while longer, but its material's name lives in
    // the going scene's name table.
    holdSwatch(nullptr);
    ownEdit_ = {};
    hideRows();
}

void OrvikMaterialPanel::resetForNewScene() {
    // The swatch shown before (gone with the old document's libraries, or shown again), then a
    // new material: every project starts the editor on one.
    setEditedSwatch(editedSwatch());
    setEditedSwatch(nullptr);
}

void OrvikMaterialPanel::setEditedSwatch(OrvikMaterialStyle* swatch) {
    // A swatch the library does not list could not be kept valid: it counts as one without a
    // material, which leaves the edited swatch as it is.
    OrvikMaterialStyle* chosen = isListed(swatch) ? swatch : nullptr;
    const bool chosenHasMaterial = chosen && chosen->getMaterial();
    OrvikMaterialStyle* old = editedSwatch();
    holdSwatch(old);
    MaterialX* oldMaterial = old ? old->getMaterial() : nullptr;
    MaterialX* newMaterial = chosen ? chosen->getMaterial() : nullptr;
    OrvikMaterialStyle* toRemove = nullptr;

    // Whether the choice takes the edited swatch's place: a swatch without a material to edit,
    // the edited swatch itself or one of the same material leaves it where it is.
    const bool replaces = swatch == nullptr || !oldMaterial ||
                          (chosenHasMaterial && chosen != old &&
                           !sameMaterialName(newMaterial, oldMaterial));
    // Letting go of the editor's temporary swatch: kept when the user wants it (it is then in the
    // bin), else dropped once the new choice is made; one whose material is gone has nothing to
    // keep.
    if (old && replaces && isOutsideBin(*old)) {
        const bool kept = oldMaterial && !untouchedNewMaterial_ &&
                          materials_->offerToKeepEditedMaterial(*old);
        if (!kept) {
            if (oldMaterial) oldMaterial->setPermanent(false);
            toRemove = old;
        }
    }

    if (swatch == nullptr || !old || !oldMaterial) {
        startNewMaterial();
    } else if (replaces) {
        SceneX* document = documentScene();
        SceneMember* pristine =
            document ? document->findMember(kMemberTypeMaterial, kDefaultMaterialName) : nullptr;
        if (!pristine || !newMaterial->isEqual(*pristine)) untouchedNewMaterial_ = false;
        holdSwatch(chosen);
    }
    finishChoosing(toRemove);
}

void OrvikMaterialPanel::startNewMaterial() {
    SceneX* document = documentScene();
    if (!document || !materials_) {
        holdSwatch(nullptr);
        return;
    }
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(document, OrvikMaterialStyle::kDefaultName, name);
    auto* pristine =
        dynamic_cast<MaterialX*>(document->findMember(kMemberTypeMaterial, kDefaultMaterialName));
    // The scene owns the material from its making on.
    MaterialX* material =
        pristine ? new MaterialX(document, name, *pristine) : new MaterialX(document, name);
    holdSwatch(materials_->addSwatchForMaterial(*material));
    untouchedNewMaterial_ = true;
}

void OrvikMaterialPanel::finishChoosing(OrvikMaterialStyle* toRemove) {
    OrvikMaterialStyle* edited = editedSwatch();
    if (MaterialX* material = edited ? edited->getMaterial() : nullptr)
        material->setPermanent(true);
    redrawSwatchControl();
    // The temporary swatch let go of goes; the editor never stays on a swatch it removed.
    if (toRemove && toRemove != edited) materials_->swatches().remove(toRemove);
    showEditedMaterial();
}

// ---------------------------------------------------------------------------- interface state

void OrvikMaterialPanel::saveUIState(vqUIState* state) {
    auto* record = dynamic_cast<OrvikMaterialPanelUIState*>(state);
    if (!record) return;
    MaterialX* material = editedMaterial();
    record->currentMaterial = material ? material->getName() : "";
    record->channelOpen.clear();
    for (const auto& row : channelRows_)
        record->channelOpen.push_back(row->isOpen());
}

void OrvikMaterialPanel::restoreUIState(vqUIState* state) {
    auto* record = dynamic_cast<OrvikMaterialPanelUIState*>(state);
    if (!record) return;
    SceneX* document = documentScene();
    auto* material = document ? dynamic_cast<MaterialX*>(document->findMember(
                                    kMemberTypeMaterial, record->currentMaterial.c_str()))
                              : nullptr;
    OrvikMaterialStyle* swatch = nullptr;
    if (material && materials_) {
        swatch = materials_->findSwatchForMember(*material);
        if (!swatch) swatch = materials_->addSwatchForMaterial(*material);
    }
    setEditedSwatch(swatch);
    for (size_t i = 0; i < record->channelOpen.size() && i < channelRows_.size(); ++i) {
        if (record->channelOpen[i]) channelRows_[i]->open(true);
        else channelRows_[i]->close(true);
    }
    layoutRows(false);
}
