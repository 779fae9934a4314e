#include "managers/orvik_lighting_style_manager.h"

#include "managers/document_changes.h"
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/a_file.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/document_dialogs.h"
#include "document/member_copier.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"

namespace {

constexpr const char* kLightingConflictFallback =
    "\rDuring this load operation there has been a name conflict! Some incoming (new) lighting "
    "styles have the same name as existing (old) lighting styles.";
// The question of a load, asked once (the answer is kept for the rest of it) as the other
// libraries ask theirs, except that an alert that could not be shown (another one is up) keeps
// both styles rather than dropping the incoming one.
ConflictAnswer askStyleConflict(ConflictAnswer& remembered) {
    if (remembered != ConflictAnswer::none) return remembered;
    const char* text =
        managerServices().uiString(SwatchLibraryManager::kLightingStyleConflictText);
    if (!text || !*text) text = kLightingConflictFallback;
    const int button = documentDialogs().askThreeButtonQuestion(
        text, "Replace old", "Rename new", "Ignore new", nullptr);
    remembered = button == 1   ? ConflictAnswer::replaceOld
                 : button == 3 ? ConflictAnswer::ignoreNew
                               : ConflictAnswer::renameNew;
    return remembered;
}

SceneMember* lightAt(SceneX& scene, int index) {
    return scene.getMember(kMemberTypeLight, index);
}

}  // namespace

OrvikLightingStyleManager::OrvikLightingStyleManager()
    : SwatchLibraryManager(SwatchKind::lightingStyle, kColumns) {
    registerOncePerClass(this, &OrvikLightingStyleManager::registerCommands);
}

OrvikLightingStyleManager::~OrvikLightingStyleManager() = default;

void OrvikLightingStyleManager::registerCommands() {
    registerBeginReader();
}

const char* OrvikLightingStyleManager::recordClassName() const {
    return OrvikLightingStyle::kClassName;
}

std::unique_ptr<OrvikStyle> OrvikLightingStyleManager::newReadingRecord(SceneX* scene) {
    return std::make_unique<OrvikLightingStyle>(scene, nullptr);
}

// ---------------------------------------------------------------- library files

int OrvikLightingStyleManager::writeCommands(CommandIO& io) {
    for (int i = 0; i < swatches().count(); ++i) {
        auto* style = static_cast<OrvikLightingStyle*>(swatches().at(i));
        // A style without its lights has nothing to write; its block would not read back.
        if (!isPlacedSwatch(*style) || !style->getStyleScene()) continue;
        // A library read back must name its styles as they were written.
        if (const int result = style->writeLibraryBlock(io); result != 0) return result;
    }
    return 0;
}

void OrvikLightingStyleManager::loadLibrary(AFile& file, bool replaceAll) {
    if (replaceAll) removeSwatches(false, true);
    const int oldRowCount = swatches().rowCount();
    LibraryRead read = readLibraryFile(file);
    if (!read.opened) return;
    ConflictAnswer answer = ConflictAnswer::none;
    for (int i = 0; i < read.incoming->count(); ++i) {
        auto* incoming = static_cast<OrvikLightingStyle*>(read.incoming->at(i));
        mergeIncomingStyle(*incoming, oldRowCount, answer);
    }
    read = LibraryRead();
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikLightingStyleManager::mergeIncomingStyle(OrvikLightingStyle& incoming, int oldRowCount,
                                                   ConflictAnswer& answer) {
    SceneX* document = documentScene();
    // A block whose lights did not read is left out; the other styles still come in.
    if (!document || !incoming.getStyleScene()) return;
    int row = incoming.getBinRow() + oldRowCount;
    int column = incoming.getBinColumn();
    char name[Scene::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", incoming.getName());
    if (OrvikStyle* old = swatches().find(name)) {
        switch (askStyleConflict(answer)) {
            case ConflictAnswer::replaceOld:
                row = old->getBinRow();
                column = old->getBinColumn();
                swatches().remove(old);
                break;
            case ConflictAnswer::renameNew:
                // Both stay: the new style takes a name no listed style holds.
                document->makeUnreferencedName(name);
                break;
            default:
                return;
        }
    }
    auto made = std::make_unique<OrvikLightingStyle>(document, incoming, name, kCopyDuplicate);
    if (swatches().add(made.get(), row, column)) made.release();
}

// ---------------------------------------------------------------- applying

void OrvikLightingStyleManager::applyLightingStyle(OrvikLightingStyle* style, SceneX* scene) {
    SceneX* styleScene = style ? style->getStyleScene() : nullptr;
    if (!scene || !styleScene) return;
    const int count = scene->getMemberCount(kMemberTypeLight);
    // Too few lights: nothing is touched, the style's names included.
    if (styleScene->getMemberCount(kMemberTypeLight) < count) return;

    std::vector<SceneMember*> sceneLights;
    for (int i = 0; i < count; ++i) {
        SceneMember* sceneLight = lightAt(*scene, i);
        SceneMember* styleLight = lightAt(*styleScene, i);
        if (!sceneLight || !styleLight) return;
        sceneLights.push_back(sceneLight);
        // The style's light takes the scene light's name, so the copy below lands on it; a style
        // member holding that name already steps aside.
        const char* wanted = sceneLight->getName();
        if (std::strcmp(styleLight->getName(), wanted) == 0) continue;
        if (SceneMember* holder = styleScene->findMemberByName(wanted)) {
            char free[Scene::kNameBufferSize];
            std::snprintf(free, sizeof free, "%s", wanted);
            styleScene->makeUniqueName(free);
            holder->setName(free);
        }
        styleLight->setName(wanted);
    }

    recordUndo(sceneLights, true, undoactions::kApplyLightingStyle);
    // Each light takes the style's light of its name; one the copy cannot make keeps its own.
    for (int i = 0; i < count; ++i)
        copyMember(*scene, *lightAt(*styleScene, i), kCopyReplace);
    // Several of the document's lights changed.
    announceDocumentChange(ChangeKind::appearance);
}

// ---------------------------------------------------------------- drops

std::unique_ptr<OrvikStyle> OrvikLightingStyleManager::copyDroppedSwatch(OrvikStyle& dragged) {
    auto& style = static_cast<OrvikLightingStyle&>(dragged);
    return std::make_unique<OrvikLightingStyle>(style.getOwnerScene(), style, style.getName(),
                                                kCopyDuplicate);
}

void OrvikLightingStyleManager::applySwatch(OrvikStyle& swatch, int /*dropFlag*/) {
    applyLightingStyle(static_cast<OrvikLightingStyle*>(&swatch), documentScene());
}

// The common course; after a double click or a drop onto an empty cell the panel also updates
// itself (a reorder only redraws it).
int OrvikLightingStyleManager::handleSwatchDrop(SwatchControlView& source,
                                                SwatchControlView* target, int dropFlag) {
    OrvikStyle* shown = target ? target->shownSwatch() : nullptr;
    const bool reorder = shown && isPlacedSwatch(*shown);
    const int result = SwatchLibraryManager::handleSwatchDrop(source, target, dropFlag);
    if (result && !reorder) announceLibraryChange(ChangeKind::swatches);
    return result;
}
