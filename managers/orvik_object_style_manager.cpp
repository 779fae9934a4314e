#include "managers/orvik_object_style_manager.h"

#include <cstring>
#include <set>
#include <string>

#include "core/a_file.h"
#include "core/class_registration.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/member_copier.h"
#include "document/missing_pictures.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/document_changes.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"

namespace {

constexpr const char* kStyleConflictFallback =
    "\rDuring this load operation there has been a name conflict! Some incoming (new) object "
    "styles have the same name as existing (old) object styles.";
constexpr const char* kStyleMaterialConflictFallback =
    "\rName conflicts! Some of the materials in the incoming object style have the same name as "
    "existing materials.";
// What purgeUnusedMembers keeps: what the objects and tracks use (and the permanent members).
constexpr int kKeepWhatObjectsUse = 1;

}  // namespace

OrvikObjectStyleManager::OrvikObjectStyleManager() : SwatchLibraryManager(SwatchKind::objectStyle, 1) {
    registerOncePerClass(this, &OrvikObjectStyleManager::registerCommands);
}

OrvikObjectStyleManager::~OrvikObjectStyleManager() = default;

void OrvikObjectStyleManager::registerCommands() {
    registerBeginReader();
}

const char* OrvikObjectStyleManager::recordClassName() const {
    return OrvikObjectStyle::kClassName;
}

std::unique_ptr<OrvikStyle> OrvikObjectStyleManager::newReadingRecord(SceneX* scene) {
    return std::make_unique<OrvikObjectStyle>(scene);
}

// ---------------------------------------------------------------- library files

int OrvikObjectStyleManager::exportLibrary(AFile& file) {
    SceneX scene(kLibrarySceneName);
    for (int i = 0; i < swatches().count(); ++i) {
        auto* swatch = static_cast<OrvikObjectStyle*>(swatches().at(i));
        // The style's profiles and materials come along.
        if (ObjectXStyle* style = swatch->getStyleMember()) copyMember(scene, *style, kCopyShare);
    }
    EveryMemberWritten every(scene);
    return writeLibraryFile(file, scene);
}

int OrvikObjectStyleManager::askStyleNameConflict(SceneMember* existing, SceneMember* incoming) {
    if (!existing || !incoming) return kMergeRenameNew;
    switch (incoming->getMemberType()) {
        case kMemberTypeObjectXStyle: {
            const ConflictAnswer answer =
                askNameConflict(styleAnswer_, kObjectStyleConflictText, kStyleConflictFallback);
            if (answer == ConflictAnswer::ignoreNew) ignoredStyles_.insert(incoming->getName());
            return clashCodeFor(answer);
        }
        case kMemberTypeMaterial:
            return clashCodeFor(askNameConflict(materialAnswer_, kStyleMaterialConflictText,
                                                kStyleMaterialConflictFallback));
        case kMemberTypeProfile:
            return kMergeReplaceOld;
        default:
            return kMergeRenameNew;
    }
}

void OrvikObjectStyleManager::loadLibrary(AFile& file, bool replaceAll) {
    SceneX* document = documentScene();
    if (!document) return;
    if (replaceAll) removeSwatches(false, true);
    const int rowsBefore = swatches().rowCount();
    LibraryRead read = readLibraryFile(file);
    if (!read.opened) return;
    if (OrvikSceneManager* manager = appSceneManager())
        manager->checkSceneImageFiles(read.scene.get(), findMissingImage, nullptr, true, 0, false);

    styleAnswer_ = ConflictAnswer::none;
    materialAnswer_ = ConflictAnswer::none;
    ignoredStyles_.clear();
    const auto ask = [this](SceneMember* existing, SceneMember* incoming) {
        return askStyleNameConflict(existing, incoming);
    };
    copyMembersToScene(*document, *read.scene, ask, nullptr, false);

    // Styles the user chose to ignore keep the old style and swatch; the others come in.
    for (const std::string& name : ignoredStyles_) {
        if (OrvikStyle* swatch = read.incoming->find(name.c_str())) read.incoming->remove(swatch);
    }
    mergeIncoming(*read.incoming, *read.scene, rowsBefore);
    read = LibraryRead();
    // Replacing swatches took their cells out of list order.
    swatches().sortByBinPosition();
    redrawSwatchPanels();
}

void OrvikObjectStyleManager::mergeIncoming(SwatchList& incoming, SceneX& libraryScene,
                                            int rowsBefore) {
    SceneX* document = documentScene();
    SwatchList& list = swatches();
    const int styles = libraryScene.getMemberCount(kMemberTypeObjectXStyle);
    for (int i = 0; i < styles; ++i) {
        SceneMember* style = libraryScene.getMember(kMemberTypeObjectXStyle, i);
        if (!style) continue;
        // After a rename the library's style carries the new name, as does its swatch.
        ObjectXStyle* documentStyle = findObjectXStyle(*document, style->getName());
        auto* swatch = static_cast<OrvikObjectStyle*>(incoming.find(style->getName()));
        if (!documentStyle || !swatch) continue;
        int row = swatch->getBinRow() + rowsBefore;
        int column = swatch->getBinColumn();
        if (OrvikStyle* old = list.find(documentStyle->getName())) {
            if (styleAnswer_ == ConflictAnswer::ignoreNew) continue;
            row = old->getBinRow();
            column = old->getBinColumn();
            list.remove(old);
        }
        auto made = std::make_unique<OrvikObjectStyle>(document, *swatch,
                                                       documentStyle->getName(), kCopyShare);
        if (list.add(made.get(), row, column)) made.release();
    }
}

// ---------------------------------------------------------------- removing and finding

void OrvikObjectStyleManager::afterRemovingSwatches() {
    SceneX* document = documentScene();
    if (!document) return;
    clearSceneUndo(*document);
    document->purgeUnusedMembers(kKeepWhatObjectsUse, true);
}

OrvikObjectStyle* OrvikObjectStyleManager::findSwatchByName(const char* name) const {
    return static_cast<OrvikObjectStyle*>(swatches().find(name));
}

void OrvikObjectStyleManager::selectUnusedSwatches() {
    SwatchList& list = swatches();
    list.selectSwatch(nullptr, false);
    for (int i = 0; i < list.count(); ++i) {
        auto* swatch = static_cast<OrvikObjectStyle*>(list.at(i));
        ObjectXStyle* style = swatch->getStyleMember();
        SceneX* scene = style ? dynamic_cast<SceneX*>(style->getScene()) : nullptr;
        if (!scene) continue;
        const bool permanent = style->isPermanent();
        style->setPermanent(false);
        if (!scene->isMemberInUse(style)) list.selectSwatch(swatch, true);
        style->setPermanent(permanent);
    }
}

void OrvikObjectStyleManager::markNeedsUpdate(const char* objectName) {
    SceneX* document = documentScene();
    if (!document || !objectName) return;
    auto* object = dynamic_cast<ObjectX*>(document->findMember(kMemberTypeObject, objectName));
    ObjectXStyle* style = object ? object->getStyle() : nullptr;
    if (!style) return;
    if (auto* swatch = static_cast<OrvikObjectStyle*>(swatches().find(style->getName())))
        swatch->setNeedsUpdate(true);
}

// ---------------------------------------------------------------- drops

void OrvikObjectStyleManager::redrawSwatchPanels() {
    announceLibraryChange(ChangeKind::swatches);
}

std::unique_ptr<OrvikStyle> OrvikObjectStyleManager::copyDroppedSwatch(OrvikStyle& dragged) {
    auto& style = static_cast<OrvikObjectStyle&>(dragged);
    return std::make_unique<OrvikObjectStyle>(style.getOwnerScene(), style, style.getName(),
                                              kCopyDuplicate);
}

void OrvikObjectStyleManager::applySwatch(OrvikStyle& swatch, int dropFlag) {
    ObjectXStyle* style = static_cast<OrvikObjectStyle&>(swatch).getStyleMember();
    OrvikObjectManager* objects = managers().objectManager;
    if (style && objects) objects->applyObjectStyle(style, dropFlag != 0);
}

// One swatch to a row: the swatches from the target's on move a row down and the dragged one
// takes the target's row. A drop within its own row changes nothing.
void OrvikObjectStyleManager::reorderForDrop(OrvikStyle& dragged, OrvikStyle& target) {
    if (dragged.getBinRow() == target.getBinRow()) return;
    SwatchList& list = swatches();
    const int targetRow = target.getBinRow();
    const int targetIndex = list.indexOf(&target);
    for (int i = list.count() - 1; i >= targetIndex && i >= 0; --i) {
        OrvikStyle* swatch = list.at(i);
        if (isPlacedSwatch(*swatch)) swatch->setBinPosition(swatch->getBinRow() + 1, 0);
    }
    dragged.setBinPosition(targetRow, 0);
}

int OrvikObjectStyleManager::handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                                              int dropFlag) {
    if (source.controlKind() != controlKind()) return 0;
    if (target && target->controlKind() != controlKind()) return 0;
    // A swatch dropped back onto its own cell: handled, nothing to do.
    if (target && target->shownSwatch() &&
        target->shownSwatch() == SwatchControlView::draggedSwatch())
        return 1;
    return SwatchLibraryManager::handleSwatchDrop(source, target, dropFlag);
}
