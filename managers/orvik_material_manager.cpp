#include "managers/orvik_material_manager.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/class_registration.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "core/vq_rect.h"
#include "document/editing_state.h"
#include "document/member_copier.h"
#include "document/missing_pictures.h"
#include "document/scene_manager_services.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "document/view_point_picking.h"
#include "managers/document_changes.h"
#include "managers/document_tracks.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"

namespace {

constexpr const char* kLibrarySceneName = "MaterialLib";
constexpr const char* kDropCameraName = "dflt_cam";
// The material an empty dock stands for.
constexpr const char* kDefaultMaterialName = "defaultMtl";

constexpr const char* kKeepEditedFallback =
    "\rDo you want to save the material (%s) in the editor? If not it will be permanently "
    "removed.";
constexpr const char* kCopyPlacedFallback =
    "\rA swatch of this material (%s) is already in the bin.  Would you like to make a copy?";
constexpr const char* kMaterialConflictFallback =
    "\rDuring this load operation there has been a name conflict! Some incoming (new) materials "
    "have the same name as existing (old) materials.";

OrvikMaterialStyle* asMaterialSwatch(OrvikStyle* swatch) {
    return dynamic_cast<OrvikMaterialStyle*>(swatch);
}

// "Yes" of a Yes/No question built from an interface string and the swatch's name.
bool askYesNo(int textId, const char* fallback, const char* name) {
    const char* format = managerServices().uiString(textId);
    char text[1024];
    std::snprintf(text, sizeof text, format ? format : fallback, name);
    return userMessages().askQuestion(text, "Yes", "No", nullptr) == 1;
}

// The dock part a control stands for, or -1 for any other control.
int dockPartOf(const SwatchControlView* control) {
    if (!control) return -1;
    const int part = control->controlId() - OrvikMaterialManager::kFirstDockId;
    return part >= 0 && part < OrvikMaterialManager::kDockCount ? part : -1;
}

bool isBinCell(const SwatchControlView* control) {
    return control && control->cellRow() >= 0 && control->cellColumn() >= 0;
}

std::vector<SceneMember*> selectedMembers(SceneX& scene) {
    const PtrArray<SceneMember*>& selection = scene.getSelectionList();
    return std::vector<SceneMember*>(selection.begin(), selection.end());
}

}  // namespace

// What one drop works with, and what it leaves for its common end.
struct OrvikMaterialManager::Drop {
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

// ================================================================================ the manager

OrvikMaterialManager::OrvikMaterialManager() : SwatchLibraryManager(SwatchKind::material, kColumns) {
    registerOncePerClass(this, &OrvikMaterialManager::registerCommands);
}

OrvikMaterialManager::~OrvikMaterialManager() = default;

void OrvikMaterialManager::registerCommands() {
    registerBeginReader();
}

const char* OrvikMaterialManager::recordClassName() const {
    return OrvikMaterialStyle::kClassName;
}

std::unique_ptr<OrvikStyle> OrvikMaterialManager::newReadingRecord(SceneX* scene) {
    return std::make_unique<OrvikMaterialStyle>(scene);
}

std::unique_ptr<OrvikStyle> OrvikMaterialManager::copyDroppedSwatch(OrvikStyle& dragged) {
    auto& holder = static_cast<OrvikMaterialStyle&>(dragged);
    return std::make_unique<OrvikMaterialStyle>(holder.getOwnerScene(), holder, holder.getName(),
                                                kCopyDuplicate);
}

// A double click on a material swatch is the editor's business (handleSwatchDrop).
void OrvikMaterialManager::applySwatch(OrvikStyle& swatch, int /*dropFlag*/) {
    OrvikMaterialStyle* edited = editedSwatch();
    auto* material = asMaterialSwatch(&swatch);
    if (!edited || !material || edited == material) return;
    material->applyBasicsTo(*edited);
    announceLibraryChange(ChangeKind::appearance, edited->getMaterial());
}

const OrvikStyle* OrvikMaterialManager::editorHeldSwatch() const {
    return editedSwatch();
}

OrvikMaterialStyle* OrvikMaterialManager::editedSwatch() const {
    // The editor keeps its swatch in the editing state; one the library no longer lists is gone.
    EditingState* editing = documentEditingState();
    if (!editing || !editing->isOpen(EditingPanel::materialEditor)) return nullptr;
    OrvikMaterialStyle* swatch = editing->editedMaterial();
    return swatch && swatches().indexOf(swatch) >= 0 ? swatch : nullptr;
}

bool OrvikMaterialManager::isOpen(EditingPanel panel) {
    EditingState* editing = documentEditingState();
    return editing && editing->isOpen(panel);
}

void OrvikMaterialManager::editSwatch(OrvikMaterialStyle* swatch) {
    if (EditingState* editing = documentEditingState()) editing->setEditedMaterial(swatch);
}

void OrvikMaterialManager::giveDockSwatch(int part, OrvikMaterialStyle* swatch) {
    EditingState* editing = documentEditingState();
    OrvikObjectManager* objects = managers().objectManager;
    SceneX* document = documentScene();
    if (!editing || !isOpen(EditingPanel::materialDocks) || part < 0 || part >= kDockCount)
        return;
    editing->setDockMaterial(part, swatch);
    if (!objects || !document) return;
    if (swatch) {
        objects->applyMaterialToSelectedParts(part, swatch->getMemberRef(), false, true);
        return;
    }
    const NameRef defaults(document->getNameTable(), kDefaultMaterialName);
    objects->applyMaterialToSelectedParts(part, defaults, true, false);
}

bool OrvikMaterialManager::isDockMaterial(const MaterialX* material) const {
    OrvikObjectManager* objects = managers().objectManager;
    if (!material || !objects) return false;
    for (int part = 0; part < kDockCount; ++part) {
        const NameRef* name = objects->getPrimaryPartMaterialName(part);
        if (name && *name == material->getNameRef()) return true;
    }
    return false;
}

void OrvikMaterialManager::redrawMaterialPanels() {
    announceLibraryChange(ChangeKind::swatches);
}

// ================================================================================ library files

void OrvikMaterialManager::exportLibrary(AFile& file) {
    SceneX library(kLibrarySceneName);
    for (int i = 0; i < swatches().count(); ++i) {
        auto* swatch = asMaterialSwatch(swatches().at(i));
        MaterialX* material = swatch ? swatch->getMaterial() : nullptr;
        if (material && isPlacedSwatch(*swatch)) copyMemberToScene(library, *material);
    }
    writeLibraryFile(file, library);
}

int OrvikMaterialManager::askMaterialNameConflict(SceneMember* /*existing*/,
                                                  SceneMember* /*incoming*/) {
    const ConflictAnswer answer =
        askNameConflict(loadConflictAnswer_, kMaterialConflictText, kMaterialConflictFallback);
    return clashCodeFor(answer) | kMergeForAll;
}

void OrvikMaterialManager::loadLibrary(AFile& file, bool replaceAll) {
    if (replaceAll) removeSwatches(false, true);
    SceneX* document = documentScene();
    // The editor's material is not kept permanent while the load may replace it.
    OrvikMaterialStyle* edited = editedSwatch();
    if (MaterialX* material = edited ? edited->getMaterial() : nullptr)
        material->setPermanent(false);

    const int oldRows = swatches().rowCount();
    LibraryRead read = readLibraryFile(file);
    if (document && read.scene && read.incoming) {
        checkSceneImageFiles(read.scene.get(), findMissingImage, nullptr, true, 0, false);
        loadConflictAnswer_ = ConflictAnswer::none;
        const auto ask = [this](SceneMember* existing, SceneMember* incoming) {
            return askMaterialNameConflict(existing, incoming);
        };
        const int clash = copyMembersToScene(*document, *read.scene, ask, nullptr, false);
        if ((clash & ~kMergeForAll) != kMergeIgnoreNew)
            mergeIncomingSwatches(*read.incoming, *read.scene, oldRows,
                                  loadConflictAnswer_ == ConflictAnswer::ignoreNew);
    }
    read = LibraryRead();

    edited = editedSwatch();
    if (MaterialX* material = edited ? edited->getMaterial() : nullptr)
        material->setPermanent(true);
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialManager::mergeIncomingSwatches(SwatchList& incoming, SceneX& libraryScene,
                                                 int oldRows, bool ignoreNew) {
    SceneX* document = documentScene();
    for (int i = 0; i < libraryScene.getMemberCount(kMemberTypeMaterial); ++i) {
        SceneMember* libraryMaterial = libraryScene.getMember(kMemberTypeMaterial, i);
        const char* name = libraryMaterial->getName();
        auto* documentMaterial =
            dynamic_cast<MaterialX*>(document->findMember(kMemberTypeMaterial, name));
        auto* arriving = asMaterialSwatch(incoming.find(name));
        if (!documentMaterial || !arriving) continue;

        int row = arriving->getBinRow() + oldRows;
        int column = arriving->getBinColumn();
        OrvikStyle* old = swatches().find(name);
        if (old && ignoreNew) continue;
        if (old && isPlacedSwatch(*old)) {
            row = old->getBinRow();
            column = old->getBinColumn();
        }
        auto swatch = std::make_unique<OrvikMaterialStyle>(document, *arriving,
                                                           documentMaterial->getName(), kCopyShare);
        const bool wasEdited = old && old == editedSwatch();
        // The old swatch goes before the new one is listed: its going clears the permanent mark
        // of the material the two share, which the new one's cell then sets again.
        if (old) swatches().remove(old);
        OrvikMaterialStyle* added = swatch.get();
        if (swatches().add(swatch.get(), row, column)) swatch.release();
        if (wasEdited) editSwatch(added);
    }
}

// ================================================================================ the library

void OrvikMaterialManager::removeSwatches(bool onlyMarked, bool deleteFiles) {
    const bool docksExist = isOpen(EditingPanel::materialDocks);
    const bool editorExists = isOpen(EditingPanel::materialEditor);
    OrvikMaterialStyle* edited = editedSwatch();
    for (int i = swatches().count() - 1; i >= 0; --i) {
        auto* swatch = asMaterialSwatch(swatches().at(i));
        if (!swatch || (onlyMarked && swatch->getMark() == 0)) continue;
        const bool isEdited = swatch == edited;
        if (!docksExist || isDockMaterial(swatch->getMaterial()) || isEdited) {
            swatch->setBinPosition(SwatchList::kUnplacedRow, SwatchList::kUnplacedRow);
            if (!editorExists || isEdited) {
                if (MaterialX* material = swatch->getMaterial()) material->setPermanent(true);
                if (deleteFiles) deleteSwatchFile(SwatchKind::material, *swatch);
            }
            swatch->clearMark();
            continue;
        }
        if (deleteFiles) deleteSwatchFile(SwatchKind::material, *swatch);
        swatches().remove(swatch);
    }
    if (SceneX* document = documentScene()) {
        clearSceneUndo(*document);
        document->purgeUnusedMembers(1, true);
    }
    swatches().updateRowCount();
    if (deleteFiles) {
        swatches().packBinPositions();
        saveLibraryFolder(nullptr);
    }
    redrawMaterialPanels();
}

OrvikMaterialStyle* OrvikMaterialManager::addSwatchForMaterial(MaterialX& material) {
    SceneX* document = documentScene();
    if (!document) return nullptr;
    auto swatch = std::make_unique<OrvikMaterialStyle>(document, material, kCopyShare);
    OrvikMaterialStyle* added = swatch.get();
    if (!swatches().add(added, SwatchList::kUnplacedRow, SwatchList::kUnplacedRow))
        return nullptr;
    swatch.release();
    return added;
}

OrvikMaterialStyle* OrvikMaterialManager::createSwatchFrom(OrvikMaterialStyle& swatch,
                                                           bool placeInBin) {
    auto copy = std::make_unique<OrvikMaterialStyle>(swatch.getOwnerScene(), swatch,
                                                     swatch.getName(), kCopyDuplicate);
    // A swatch without its material's copy would give whoever takes it nothing to show.
    if (!copy->getMaterial()) return nullptr;
    // The copy's name is free in the document, but an unplaced swatch whose material was purged
    // (unused after an undo) may still bear it: that swatch then stands for the copy.
    const int position = placeInBin ? SwatchList::kFirstFree : SwatchList::kUnplacedRow;
    return asMaterialSwatch(listNewSwatch(std::move(copy), position, position));
}

OrvikMaterialStyle* OrvikMaterialManager::copyIfAlreadyInBin(OrvikMaterialStyle& swatch) {
    OrvikStyle* placed = swatches().find(swatch.getName());
    if (!placed || placed->getBinRow() < 0) return &swatch;
    if (!askYesNo(kCopyPlacedSwatchText, kCopyPlacedFallback, swatch.getName())) return &swatch;
    return new OrvikMaterialStyle(swatch.getOwnerScene(), swatch, swatch.getName(),
                                  kCopyDuplicate);
}

bool OrvikMaterialManager::offerToKeepEditedMaterial(OrvikMaterialStyle& swatch) {
    MaterialX* material = swatch.getMaterial();
    if (!material || swatch.getBinRow() != SwatchList::kUnplacedRow) return false;
    material->setPermanent(false);
    SceneX* document = documentScene();
    if (document && document->isMemberInUse(material)) return false;
    if (!askYesNo(kKeepEditedMaterialText, kKeepEditedFallback, swatch.getName())) return false;
    swatches().add(&swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
    announceLibraryChange(ChangeKind::swatches);
    saveLibraryFolder(&swatch);
    return true;
}

void OrvikMaterialManager::selectUnusedSwatches() {
    swatches().selectSwatch(nullptr, false);
    const bool docksExist = isOpen(EditingPanel::materialDocks);
    OrvikMaterialStyle* edited = editedSwatch();
    SceneX* document = documentScene();
    for (int i = 0; i < swatches().count(); ++i) {
        auto* swatch = asMaterialSwatch(swatches().at(i));
        MaterialX* material = swatch ? swatch->getMaterial() : nullptr;
        if (!material || swatch == edited || (docksExist && isDockMaterial(material))) continue;
        // A placed swatch's material is permanent, which counts as used: the question is whether
        // anything else uses it.
        const bool permanent = material->isPermanent();
        material->setPermanent(false);
        if (document && !document->isMemberInUse(material)) swatches().selectSwatch(swatch, true);
        material->setPermanent(permanent);
    }
}

OrvikMaterialStyle* OrvikMaterialManager::findSwatchForMember(const MaterialX& material) const {
    const NameRef& own = material.getNameRef();
    for (int i = 0; i < swatches().count(); ++i) {
        OrvikStyle* swatch = swatches().at(i);
        const NameRef& ref = swatch->getMemberRef();
        if (ref.getTable() == own.getTable() && ref.getEntry() == own.getEntry())
            return asMaterialSwatch(swatch);
    }
    return nullptr;
}

// ================================================================================ drops on views

void OrvikMaterialManager::applyDroppedMaterial(const ViewRenderParams& params,
                                                OrvikMaterialStyle& swatch, const vqRect& viewRect,
                                                const vqPoint& dropPoint, bool keep,
                                                Camera* camera, const NameRefArray* pickList) {
    SceneX* document = documentScene();
    OrvikObjectManager* objects = managers().objectManager;
    if (!document || !objects) return;
    if (!camera) camera = dynamic_cast<Camera*>(document->findMember(kMemberTypeCamera, kDropCameraName));

    // The dropped material comes into the document under a name of its own; with keep the
    // material is taken as it stands.
    char name[256];
    std::snprintf(name, sizeof name, "%s", swatch.getName());
    std::unique_ptr<OrvikMaterialStyle> temporary;
    if (!keep) {
        makeUniqueSceneName(document, swatch.getName(), name);
        if (OrvikStyle* old = swatches().find(name)) swatches().remove(old);
        temporary = std::make_unique<OrvikMaterialStyle>(document, swatch, name, kCopyCopy);
        std::snprintf(name, sizeof name, "%s", temporary->getName());
    }

    bool applied = false;
    PtrArray<Object*> changed;
    Object* hit = nullptr;
    const int part = camera ? pickPartOfObjectAt(params, *camera, viewRect.width(),
                                                 viewRect.height(), dropPoint.x, dropPoint.y, hit,
                                                 pickList)
                            : -1;
    if (hit && part >= 0) {
        const NameRef material(document->getNameTable(), name);
        int cursor = 0;
        SceneMember* unit = hit->getSelectableUnit();
        if (unit && unit->isSelected() && objects->nextSelectedObject(cursor)) {
            const int ownerPart = objects->mapPartIndexToOwner(hit, part);
            applied = objects->applyMaterialToSelectedParts(ownerPart, material, true, true);
            for (SceneMember* member : document->getSelectionList())
                if (auto* object = dynamic_cast<Object*>(member)) changed.append(object);
        } else {
            applied = objects->applyMaterialToObjectPart(hit, part, material);
            changed.append(hit);
        }
    }
    objects->updateSelection(false);
    if (temporary) {
        MaterialX* material = temporary->getMaterial();
        temporary.reset();
        if (material) material->setPermanent(true);
    }
    if (applied) updateDocumentTracksForObjects(changed);
}

// ================================================================================ drops on swatches

int OrvikMaterialManager::handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                                           int /*dropFlag*/) {
    if (source.controlKind() != controlKind()) return 0;
    if (target && target->controlKind() != controlKind()) return 0;
    auto* dragged = asMaterialSwatch(SwatchControlView::draggedSwatch());
    if (!dragged || (target && target->shownSwatch() == dragged)) return 0;

    Drop drop{source, target, *dragged};
    if (reorderInBin(drop)) return 1;

    const int sourceDock = dockPartOf(&source);
    if (sourceDock >= 0 && dockPartOf(target) >= 0) {
        dropOntoDock(drop);
    } else if ((!target || drop.targetIsEditor()) && !drop.sourceIsEditor()) {
        dropOntoEditor(drop);
    } else if (drop.sourceIsEditor() && target && !isBinCell(target)) {
        dropFromEditorOntoDock(drop);
    } else if (drop.sourceIsEditor() && isBinCell(target)) {
        dropFromEditorOntoBin(drop);
    } else if (isBinCell(&source) && target && !isBinCell(target)) {
        dropFromBinOntoDock(drop);
    } else if (isBinCell(target)) {
        dropOntoBinCell(drop);
    }

    // Marks: the double-clicked swatch alone, none after a drop on the editor, else the swatch
    // the target now shows.
    if (!target) {
        swatches().selectSwatch(source.shownSwatch(), false);
    } else if (drop.targetIsEditor()) {
        swatches().selectSwatch(nullptr, false);
    } else {
        // A dock shows what the drop gave it once the docks follow the editing state.
        EditingState* editing = documentEditingState();
        const int targetDock = dockPartOf(target);
        OrvikStyle* shown = isBinCell(target)
                                ? swatches().swatchAt(target->cellRow(), target->cellColumn())
                            : targetDock >= 0 && editing ? editing->dockMaterial(targetDock)
                                                         : target->shownSwatch();
        swatches().selectSwatch(shown, false);
    }

    if (drop.toEdit && isOpen(EditingPanel::materialEditor)) editSwatch(drop.toEdit);
    swatches().packBinPositions();
    redrawMaterialPanels();
    saveLibraryFolder(drop.listed);
    return 1;
}

// Reordering inside the bin: the placed swatches from the target on move one cell forward and the
// dragged swatch takes the target's former cell. One from outside the bin (a dock's, the
// editor's) is listed there, which in the packed bin is its first free cell.
bool OrvikMaterialManager::reorderInBin(Drop& drop) {
    OrvikStyle* shown = drop.target ? drop.target->shownSwatch() : nullptr;
    if (!shown || !isBinCell(drop.target)) return false;
    const bool draggedPlaced = isPlacedSwatch(drop.dragged);
    reorderForDrop(drop.dragged, *shown);
    if (swatches().indexOf(&drop.dragged) < 0)
        swatches().add(&drop.dragged, drop.dragged.getBinRow(), drop.dragged.getBinColumn());
    swatches().updateRowCount();
    swatches().packBinPositions();
    redrawMaterialPanels();
    saveLibraryFolder(draggedPlaced ? nullptr : &drop.dragged);
    return true;
}

// A drop that gives a dock a swatch changes that part of every selected object; an extruded
// object keeps its parts' materials in its style, which the selection's material undo step
// holds too. (A double click that only hands the editor a swatch changes no object.)
void OrvikMaterialManager::recordDockUndo() {
    if (OrvikObjectManager* objects = managers().objectManager) {
        objects->recordSelectionMaterialUndo();
    } else if (SceneX* document = documentScene()) {
        recordUndo(selectedMembers(*document), false, undoactions::kApplyMaterial);
    }
}

void OrvikMaterialManager::dropOntoDock(Drop& drop) {
    const int targetPart = dockPartOf(drop.target);
    if (drop.source.copiesOnDrop()) {
        OrvikMaterialStyle* copy = createSwatchFrom(drop.dragged, false);
        // Without a copy the drop changes nothing: an empty dock would mean the default material.
        if (!copy) return;
        recordDockUndo();
        giveDockSwatch(targetPart, copy);
        drop.listed = copy;
        return;
    }
    recordDockUndo();
    giveDockSwatch(targetPart, &drop.dragged);
    giveDockSwatch(dockPartOf(&drop.source), nullptr);
}

void OrvikMaterialManager::dropOntoEditor(Drop& drop) {
    if (drop.source.copiesOnDrop()) {
        applySwatch(drop.dragged, 0);
        return;
    }
    if (EditingState* editing = documentEditingState())
        editing->askToShow(EditingPanel::materialEditor);
    drop.toEdit = &drop.dragged;
}

void OrvikMaterialManager::dropFromEditorOntoDock(Drop& drop) {
    const int part = dockPartOf(drop.target);
    if (part < 0) return;
    recordDockUndo();
    giveDockSwatch(part, &drop.dragged);
}

void OrvikMaterialManager::dropFromEditorOntoBin(Drop& drop) {
    if (OrvikMaterialStyle* copy = placeChosenAtTarget(drop, copyIfAlreadyInBin(drop.dragged)))
        drop.toEdit = copy;
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikMaterialManager::dropFromBinOntoDock(Drop& drop) {
    const int part = dockPartOf(drop.target);
    if (part < 0) return;
    OrvikMaterialStyle* given = &drop.dragged;
    if (!drop.source.copiesOnDrop()) {
        given = createSwatchFrom(drop.dragged, false);
        // Without a copy the drop changes nothing: an empty dock would mean the default material.
        if (!given) return;
        drop.listed = given;
    }
    recordDockUndo();
    giveDockSwatch(part, given);
}

void OrvikMaterialManager::dropOntoBinCell(Drop& drop) {
    const int sourceDock = dockPartOf(&drop.source);
    OrvikMaterialStyle* chosen = sourceDock >= 0 ? copyIfAlreadyInBin(drop.dragged) : &drop.dragged;
    OrvikMaterialStyle* copy = placeChosenAtTarget(drop, chosen);
    announceLibraryChange(ChangeKind::swatches);
    if (!copy) return;
    recordDockUndo();
    giveDockSwatch(sourceDock, copy);
}

// The user's "Yes" to the copy question is carried out whatever the list holds: when a swatch
// outside the bin still bears the name the copy's material took (its own material purged), the
// list refuses the copy and that swatch, given the copy's material and the target cell, stands
// for it.
OrvikMaterialStyle* OrvikMaterialManager::placeChosenAtTarget(Drop& drop,
                                                              OrvikMaterialStyle* chosen) {
    const int row = drop.target->cellRow();
    const int column = drop.target->cellColumn();
    if (chosen == &drop.dragged) {
        swatches().add(chosen, row, column);
        return nullptr;
    }
    std::unique_ptr<OrvikMaterialStyle> copy(chosen);
    // A copy that could not take its material's copy would put an empty swatch into the bin.
    if (!copy->getMaterial()) return nullptr;
    drop.listed = asMaterialSwatch(listNewSwatch(std::move(copy), row, column));
    return drop.listed;
}
