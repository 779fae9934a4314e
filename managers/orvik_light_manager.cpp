#include "managers/orvik_light_manager.h"

#include "managers/document_changes.h"
#include "core/a_file.h"
#include "core/class_registration.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/editing_state.h"
#include "document/member_copier.h"
#include "document/swatch_style.h"
#include "objects/cameras/light.h"

namespace {

SceneX* lightBinScene() {
    OrvikSceneManager* manager = appSceneManager();
    return manager ? manager->getLightBinScene() : nullptr;
}

}  // namespace

OrvikLightManager::OrvikLightManager() : SwatchLibraryManager(SwatchKind::light, kColumns) {
    registerOncePerClass(this, &OrvikLightManager::registerCommands);
}

OrvikLightManager::~OrvikLightManager() = default;

void OrvikLightManager::registerCommands() {
    registerBeginReader();
}

const char* OrvikLightManager::recordClassName() const {
    return OrvikLightStyle::kClassName;
}

std::unique_ptr<OrvikStyle> OrvikLightManager::newReadingRecord(SceneX* scene) {
    return std::make_unique<OrvikLightStyle>(scene);
}

// ---------------------------------------------------------------- library files

int OrvikLightManager::exportLibrary(AFile& file) {
    SceneX* lightBin = lightBinScene();
    if (!lightBin) return -1;
    // Every light of the bin goes out, used by a swatch or not, as the file is the bin's copy.
    EveryMemberWritten every(*lightBin);
    return writeLibraryFile(file, *lightBin);
}

int OrvikLightManager::renameNewAlways(SceneMember* /*existing*/, SceneMember* /*incoming*/) {
    return kMergeForAll | kMergeRenameNew;
}

void OrvikLightManager::loadLibrary(AFile& file, bool replaceAll) {
    SceneX* lightBin = lightBinScene();
    if (!lightBin) return;
    if (replaceAll) removeSwatches(false, true);
    const int oldRowCount = swatches().rowCount();
    LibraryRead read = readLibraryFile(file);
    if (!read.opened) return;
    copyMembersToScene(*lightBin, *read.scene, &renameNewAlways, nullptr, false);
    listIncomingSwatches(*read.scene, *read.incoming, *lightBin, oldRowCount);
    read = LibraryRead();
    announceLibraryChange(ChangeKind::swatches);
}

// The copy renamed clashing library lights in the library scene itself, and the incoming
// swatches' handles followed them: light and swatch still share a name.
void OrvikLightManager::listIncomingSwatches(SceneX& libraryScene, SwatchList& incoming,
                                             SceneX& lightBin, int oldRowCount) {
    const int lights = libraryScene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < lights; ++i) {
        SceneMember* light = libraryScene.getMember(kMemberTypeLight, i);
        if (!light) continue;
        SceneMember* binLight = lightBin.findMember(kMemberTypeLight, light->getName());
        auto* swatch = static_cast<OrvikLightStyle*>(incoming.find(light->getName()));
        if (!binLight || !swatch) continue;
        auto made = std::make_unique<OrvikLightStyle>(&lightBin, *swatch, binLight->getName(),
                                                      kCopyShare);
        if (swatches().add(made.get(), swatch->getBinRow() + oldRowCount,
                           swatch->getBinColumn()))
            made.release();
    }
}

// ---------------------------------------------------------------- the list

void OrvikLightManager::discardSwatches() {
    swatches().deleteAll();
}

// The light goes with its swatch, files or not: a light-bin light without a swatch would only
// be written into every later library.
void OrvikLightManager::beforeRemovingSwatch(OrvikStyle& swatch) {
    SceneMember* light = swatch.getMember();
    SceneX* lightBin = lightBinScene();
    if (light && lightBin && light->getScene() == lightBin) delete light;
}

OrvikLightStyle* OrvikLightManager::createSwatchForLight(LightX& light, int row, int column) {
    SceneX* lightBin = lightBinScene();
    if (!lightBin) return nullptr;
    return static_cast<OrvikLightStyle*>(listNewSwatch(
        std::make_unique<OrvikLightStyle>(lightBin, light, kCopyDuplicate), row, column));
}

OrvikLightStyle* OrvikLightManager::createSwatchFrom(OrvikLightStyle& swatch, bool placeInBin) {
    const int cell = placeInBin ? SwatchList::kFirstFree : SwatchList::kUnplacedRow;
    return static_cast<OrvikLightStyle*>(
        listNewSwatch(std::make_unique<OrvikLightStyle>(swatch.getOwnerScene(), swatch,
                                                        swatch.getName(), kCopyDuplicate),
                      cell, cell));
}

std::unique_ptr<OrvikStyle> OrvikLightManager::copyDroppedSwatch(OrvikStyle& dragged) {
    auto& light = static_cast<OrvikLightStyle&>(dragged);
    return std::make_unique<OrvikLightStyle>(light.getOwnerScene(), light, light.getName(),
                                             kCopyDuplicate);
}

// ---------------------------------------------------------------- drops

OrvikLightStyle* OrvikLightManager::editedLightHolder() {
    EditingState* editing = documentEditingState();
    return editing ? editing->editedLight() : nullptr;
}

void OrvikLightManager::redrawSwatchPanels() {
    announceLibraryChange(ChangeKind::swatches);
}

const OrvikStyle* OrvikLightManager::editorHeldSwatch() const {
    return editedLightHolder();
}

void OrvikLightManager::applySwatch(OrvikStyle& swatch, int /*dropFlag*/) {
    applyToEditedLight(swatch);
}

// The edited light takes the swatch's settings (keeping its own on/off switch), and the editor
// and the preview show it.
void OrvikLightManager::applyToEditedLight(OrvikStyle& dragged) {
    auto& swatch = static_cast<OrvikLightStyle&>(dragged);
    OrvikLightStyle* holder = editedLightHolder();
    if (!swatch.getLight() || !holder || holder == &swatch) return;
    swatch.applyTo(*holder);
    announceLibraryChange(ChangeKind::appearance, holder->getLight());
}

int OrvikLightManager::handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                                        int /*dropFlag*/) {
    if (source.controlKind() != controlKind()) return 0;
    if (target && target->controlKind() != controlKind()) return 0;
    OrvikStyle* dragged = SwatchControlView::draggedSwatch();
    if (!dragged || (target && target->shownSwatch() == dragged)) return 0;

    const bool ontoBin = target && !target->isEditorControl();
    OrvikStyle* shown = ontoBin ? target->shownSwatch() : nullptr;
    if (shown && isPlacedSwatch(*shown)) return reorderDrop(*dragged, *shown);

    OrvikStyle* made = nullptr;
    if (ontoBin) {
        if (!dropOnEmptyCell(*dragged, source, *target, made)) return 0;
        announceLibraryChange(ChangeKind::swatches);
    } else {
        applyToEditedLight(*dragged);
    }
    markAfterDrop(ontoBin ? target : nullptr);
    swatches().packBinPositions();
    redrawSwatchPanels();
    saveLibraryFolder(made);
    return 1;
}

// The edited light, when it is not in the bin yet, first becomes a swatch of its own, which is
// the one that moves in front of the target.
int OrvikLightManager::reorderDrop(OrvikStyle& dragged, OrvikStyle& target) {
    OrvikStyle* moved = &dragged;
    OrvikLightStyle* holder = editedLightHolder();
    if (&dragged == holder && !isPlacedSwatch(dragged)) {
        LightX* edited = holder->getLight();
        if (!edited) return 0;
        moved = createSwatchForLight(*edited, SwatchList::kFirstFree, SwatchList::kFirstFree);
        if (!moved) return 0;
        announceLibraryChange(ChangeKind::swatches);
    }
    reorderForDrop(*moved, target);
    swatches().updateRowCount();
    swatches().packBinPositions();
    redrawSwatchPanels();
    saveLibraryFolder(nullptr);
    return 1;
}

// The target's cell takes the dragged swatch, a new swatch of the edited light, or a copy of
// the dragged swatch from a copying control (made: the new swatch, when one was made). False
// when nothing could be placed.
bool OrvikLightManager::dropOnEmptyCell(OrvikStyle& dragged, SwatchControlView& source,
                                        SwatchControlView& target, OrvikStyle*& made) {
    const int row = target.cellRow();
    const int column = target.cellColumn();
    OrvikLightStyle* holder = editedLightHolder();
    if (&dragged == holder) {
        LightX* edited = holder->getLight();
        made = edited ? createSwatchForLight(*edited, row, column) : nullptr;
        return made != nullptr;
    }
    if (source.copiesOnDrop() && target.shownSwatch() != holder) {
        made = createSwatchFrom(static_cast<OrvikLightStyle&>(dragged), true);
        if (!made) return false;
        swatches().add(made, row, column);
        return true;
    }
    swatches().add(&dragged, row, column);
    return true;
}
