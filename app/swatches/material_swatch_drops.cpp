#include "app/swatches/material_swatch_drops.h"

#include <memory>

#include "document/editing_state.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/orvik_material_manager.h"

namespace {

// The dock part a control stands for, or -1 for any other control.
int dockPartOf(const SwatchControlView* control) {
    if (!control) return -1;
    const int part = control->controlId() - OrvikMaterialManager::kFirstDockId;
    return part >= 0 && part < OrvikMaterialManager::kDockCount ? part : -1;
}

bool isBinCell(const SwatchControlView* control) {
    return control && control->cellRow() >= 0 && control->cellColumn() >= 0;
}

}  // namespace

// What one drop works with, and what it leaves for its common end.
struct MaterialSwatchDrops::Drop {
    SwatchControlView& source;
    SwatchControlView* target;
    OrvikMaterialStyle& dragged;
    // The swatch the editor takes at the end, and a swatch this drop listed (its file alone is
    // then saved).
    OrvikMaterialStyle* toEdit = nullptr;
    OrvikMaterialStyle* listed = nullptr;

    bool sourceIsEditor() const { return source.isEditorControl(); }
    bool targetIsEditor() const { return target && target->isEditorControl(); }
};

// ================================================================================ among controls

int MaterialSwatchDrops::dropAmongControls(SwatchControlView& source, SwatchControlView* target) {
    constexpr int kind = SwatchControlView::kMaterialKind;
    if (source.controlKind() != kind || (target && target->controlKind() != kind)) return 0;
    auto* dragged = dynamic_cast<OrvikMaterialStyle*>(SwatchControlView::draggedSwatch());
    if (!dragged || (target && target->shownSwatch() == dragged)) return 0;

    // Onto a filled cell of the bin: the bin's own order changes, and nothing else.
    if (OrvikStyle* shown = target ? target->shownSwatch() : nullptr; shown && isBinCell(target)) {
        materials_.placeInFrontOf(*dragged, *shown);
        return 1;
    }

    Drop drop{source, target, *dragged};
    if (dockPartOf(&source) >= 0 && dockPartOf(target) >= 0) {
        ontoDock(drop);
    } else if ((!target || drop.targetIsEditor()) && !drop.sourceIsEditor()) {
        ontoEditor(drop);
    } else if (drop.sourceIsEditor() && target && !isBinCell(target)) {
        fromEditorOntoDock(drop);
    } else if (drop.sourceIsEditor() && isBinCell(target)) {
        fromEditorOntoBin(drop);
    } else if (isBinCell(&source) && target && !isBinCell(target)) {
        fromBinOntoDock(drop);
    } else if (isBinCell(target)) {
        ontoBinCell(drop);
    }

    markAfter(drop);
    EditingState* editing = documentEditingState();
    if (drop.toEdit && editing && editing->isOpen(EditingPanel::materialEditor))
        editing->setEditedMaterial(drop.toEdit);
    materials_.swatches().packBinPositions();
    announceLibraryChange(ChangeKind::swatches);
    materials_.saveLibraryFolder(drop.listed);
    return 1;
}

void MaterialSwatchDrops::markAfter(const Drop& drop) {
    SwatchList& swatches = materials_.swatches();
    if (!drop.target) {
        swatches.selectSwatch(drop.source.shownSwatch(), false);
        return;
    }
    if (drop.targetIsEditor()) {
        swatches.selectSwatch(nullptr, false);
        return;
    }
    // A dock shows what the drop gave it once the docks follow the editing state.
    EditingState* editing = documentEditingState();
    const int targetDock = dockPartOf(drop.target);
    OrvikStyle* shown = isBinCell(drop.target)
                            ? swatches.swatchAt(drop.target->cellRow(), drop.target->cellColumn())
                        : targetDock >= 0 && editing ? editing->dockMaterial(targetDock)
                                                     : drop.target->shownSwatch();
    swatches.selectSwatch(shown, false);
}

void MaterialSwatchDrops::ontoDock(Drop& drop) {
    const int targetPart = dockPartOf(drop.target);
    if (drop.source.copiesOnDrop()) {
        OrvikMaterialStyle* copy = materials_.createSwatchFrom(drop.dragged, false);
        // Without a copy the drop changes nothing: an empty dock would mean the default material.
        if (!copy) return;
        materials_.recordDockUndo();
        materials_.giveDockSwatch(targetPart, copy);
        drop.listed = copy;
        return;
    }
    materials_.recordDockUndo();
    materials_.giveDockSwatch(targetPart, &drop.dragged);
    materials_.giveDockSwatch(dockPartOf(&drop.source), nullptr);
}

void MaterialSwatchDrops::ontoEditor(Drop& drop) {
    if (drop.source.copiesOnDrop()) {
        materials_.giveEditedSwatchBasicsOf(drop.dragged);
        return;
    }
    if (EditingState* editing = documentEditingState())
        editing->askToShow(EditingPanel::materialEditor);
    drop.toEdit = &drop.dragged;
}

void MaterialSwatchDrops::fromEditorOntoDock(Drop& drop) {
    const int part = dockPartOf(drop.target);
    if (part < 0) return;
    materials_.recordDockUndo();
    materials_.giveDockSwatch(part, &drop.dragged);
}

void MaterialSwatchDrops::fromEditorOntoBin(Drop& drop) {
    if (OrvikMaterialStyle* copy =
            placeChosenAtTarget(drop, materials_.copyIfAlreadyInBin(drop.dragged)))
        drop.toEdit = copy;
    announceLibraryChange(ChangeKind::swatches);
}

void MaterialSwatchDrops::fromBinOntoDock(Drop& drop) {
    const int part = dockPartOf(drop.target);
    if (part < 0) return;
    OrvikMaterialStyle* given = &drop.dragged;
    if (!drop.source.copiesOnDrop()) {
        given = materials_.createSwatchFrom(drop.dragged, false);
        // Without a copy the drop changes nothing: an empty dock would mean the default material.
        if (!given) return;
        drop.listed = given;
    }
    materials_.recordDockUndo();
    materials_.giveDockSwatch(part, given);
}

void MaterialSwatchDrops::ontoBinCell(Drop& drop) {
    const int sourceDock = dockPartOf(&drop.source);
    OrvikMaterialStyle* chosen =
        sourceDock >= 0 ? materials_.copyIfAlreadyInBin(drop.dragged) : &drop.dragged;
    OrvikMaterialStyle* copy = placeChosenAtTarget(drop, chosen);
    announceLibraryChange(ChangeKind::swatches);
    if (!copy) return;
    materials_.recordDockUndo();
    materials_.giveDockSwatch(sourceDock, copy);
}

// The user's "Yes" to the copy question is carried out whatever the list holds: when a swatch
// outside the bin still bears the name the copy's material took (its own material purged), the
// list refuses the copy and that swatch, given the copy's material and the target cell, stands
// for it.
OrvikMaterialStyle* MaterialSwatchDrops::placeChosenAtTarget(Drop& drop,
                                                             OrvikMaterialStyle* chosen) {
    const int row = drop.target->cellRow();
    const int column = drop.target->cellColumn();
    if (chosen == &drop.dragged) {
        materials_.swatches().add(chosen, row, column);
        return nullptr;
    }
    drop.listed = materials_.listAt(std::unique_ptr<OrvikMaterialStyle>(chosen), row, column);
    return drop.listed;
}

// ================================================================================ by kind

int dropAmongSwatchControls(SwatchLibraryManager& manager, SwatchControlView& source,
                            SwatchControlView* target, int dropFlag) {
    if (auto* materials = dynamic_cast<OrvikMaterialManager*>(&manager))
        return MaterialSwatchDrops(*materials).dropAmongControls(source, target);
    return manager.handleSwatchDrop(source, target, dropFlag);
}
