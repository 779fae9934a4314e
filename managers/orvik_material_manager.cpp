#include "managers/orvik_material_manager.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/class_registration.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/editing_state.h"
#include "document/member_copier.h"
#include "document/missing_pictures.h"
#include "document/scene_manager_services.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/document_changes.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_x.h"

namespace {

constexpr const char* kLibrarySceneName = "MaterialLib";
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

std::vector<SceneMember*> selectedMembers(SceneX& scene) {
    const PtrArray<SceneMember*>& selection = scene.getSelectionList();
    return std::vector<SceneMember*>(selection.begin(), selection.end());
}

}  // namespace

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

// A material swatch applied goes to the editor.
void OrvikMaterialManager::applySwatch(OrvikStyle& swatch, int /*dropFlag*/) {
    if (auto* material = asMaterialSwatch(&swatch)) giveEditedSwatchBasicsOf(*material);
}

void OrvikMaterialManager::giveEditedSwatchBasicsOf(OrvikMaterialStyle& swatch) {
    OrvikMaterialStyle* edited = editedSwatch();
    if (!edited || edited == &swatch) return;
    swatch.applyBasicsTo(*edited);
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

// ================================================================================ what drops do

OrvikMaterialManager::DroppedMaterial::DroppedMaterial(OrvikMaterialManager& manager,
                                                       OrvikMaterialStyle& swatch, bool keep) {
    std::snprintf(name_, sizeof name_, "%s", swatch.getName());
    SceneX* document = documentScene();
    if (keep || !document) return;
    makeUniqueSceneName(document, swatch.getName(), name_);
    if (OrvikStyle* old = manager.swatches().find(name_)) manager.swatches().remove(old);
    copy_ = std::make_unique<OrvikMaterialStyle>(document, swatch, name_, kCopyCopy);
    std::snprintf(name_, sizeof name_, "%s", copy_->getName());
}

OrvikMaterialManager::DroppedMaterial::~DroppedMaterial() {
    if (!copy_) return;
    // The record goes, the copy of its material stays the document's.
    MaterialX* material = copy_->getMaterial();
    copy_.reset();
    if (material) material->setPermanent(true);
}

int OrvikMaterialManager::handleSwatchDrop(SwatchControlView&, SwatchControlView*, int) {
    return 0;
}

void OrvikMaterialManager::placeInFrontOf(OrvikMaterialStyle& swatch, OrvikStyle& target) {
    const bool wasPlaced = isPlacedSwatch(swatch);
    reorderForDrop(swatch, target);
    if (swatches().indexOf(&swatch) < 0)
        swatches().add(&swatch, swatch.getBinRow(), swatch.getBinColumn());
    swatches().updateRowCount();
    swatches().packBinPositions();
    redrawMaterialPanels();
    saveLibraryFolder(wasPlaced ? nullptr : &swatch);
}

OrvikMaterialStyle* OrvikMaterialManager::listAt(std::unique_ptr<OrvikMaterialStyle> made, int row,
                                                 int column) {
    // A swatch that could not take its material's copy would put an empty swatch into the bin.
    if (!made || !made->getMaterial()) return nullptr;
    return asMaterialSwatch(listNewSwatch(std::move(made), row, column));
}

void OrvikMaterialManager::recordDockUndo() {
    if (OrvikObjectManager* objects = managers().objectManager) {
        objects->recordSelectionMaterialUndo();
    } else if (SceneX* document = documentScene()) {
        recordUndo(selectedMembers(*document), false, undoactions::kApplyMaterial);
    }
}
