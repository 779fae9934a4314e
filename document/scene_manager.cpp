#include "document/scene_manager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "animation/object_selection_services.h"
#include "animation/orvik_track_manager.h"
#include "animation/scene_evaluation.h"
#include "core/busy_cursor.h"
#include "core/command_io.h"
#include "core/keyboard_state.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/vq_color.h"
#include "document/default_scene.h"
#include "document/swatch_library_services.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "objects/base/object.h"
#include "render/scene_renderer.h"

OrvikSceneManager::OrvikSceneManager()
    : imageCache_(std::make_unique<ImageCache>()),
      renderer_(std::make_unique<OrvikSceneRenderer>()) {
    renderer_->params.castShadows = 1;
    // Holding Alt and Shift while the program starts is the way out of a multi-threaded
    // renderer that misbehaves on some machine.
    multiThreadedRendering = !(heldKeys().alt && heldKeys().shift);
    parseVersionBanner(makeVersionBanner().c_str(), version);
    static std::once_flag registered;
    std::call_once(registered, [] { registerSceneSettingsCommands(classCommandTable<OrvikSceneManager>()); });
}

OrvikSceneManager::~OrvikSceneManager() {
    // The renderer's link to the background picture lives in the document's name table.
    if (renderer_) renderer_->params.backgroundImageMap.clear();
    if (documentScene_) {
        if (UndoHistory* history = documentScene_->findUndoHistory()) history->clear();
        lightBinScene_.reset();
        documentScene_.reset();
    }
    renderer_.reset();
    if (imageCache_) imageCache_->clearExternalMaps(false, false, true);
    imageCache_.reset();
}

CommandTable* OrvikSceneManager::getCommandTable() {
    return classCommandTable<OrvikSceneManager>();
}

int OrvikSceneManager::writeCommands(CommandIO& io) {
    return writeSceneSettings(io, *this);
}

OrvikPrefs& SceneManagerServices::preferences() {
    if (OrvikSceneManager* manager = sceneManager()) return manager->preferences();
    if (!withoutManager_) withoutManager_ = std::make_unique<OrvikPrefs>();
    return *withoutManager_;
}

void OrvikSceneManager::applyPreferences(const Preferences& values) {
    preferences_.assign(values);
    setDefaultHardShadingAngle(values.hardShadingAngle);
    changes_.announce(ChangeKind::preferences);
}

void OrvikSceneManager::addReplacementListener(SceneReplacementListener& listener) {
    if (std::find(replacementListeners_.begin(), replacementListeners_.end(), &listener) ==
        replacementListeners_.end())
        replacementListeners_.push_back(&listener);
}

void OrvikSceneManager::removeReplacementListener(SceneReplacementListener& listener) {
    std::erase(replacementListeners_, &listener);
}

void OrvikSceneManager::tellDocumentGoing() {
    if (!documentScene_) return;
    // A listener may remove itself or another while it is told: each is looked up again.
    const std::vector<SceneReplacementListener*> listeners = replacementListeners_;
    for (SceneReplacementListener* listener : listeners) {
        if (std::find(replacementListeners_.begin(), replacementListeners_.end(), listener) !=
            replacementListeners_.end())
            listener->sceneAboutToBeReplaced(*documentScene_);
    }
}

void OrvikSceneManager::setDocument(std::unique_ptr<SceneX> document,
                                    std::unique_ptr<SceneX> lightBin) {
    if (document.get() != documentScene_.get()) tellDocumentGoing();
    lightBinScene_ = std::move(lightBin);
    if (documentScene_) documentScene_->attachAnnouncer(nullptr);
    documentScene_ = std::move(document);
    if (documentScene_) documentScene_->attachAnnouncer(&changes_);
    changes_.announce(ChangeKind::sceneReplaced, nullptr, documentScene_.get());
}

void OrvikSceneManager::prepareReservedScenes() {
    SceneX* document = documentScene_.release();
    SceneX* lightBin = lightBinScene_.release();
    ::prepareReservedScenes(document, lightBin);
    documentScene_.reset(document);
    lightBinScene_.reset(lightBin);
}

void OrvikSceneManager::startNewDocument(const char* name) {
    if (documentScene_) closeDocument(false, false);
    setDocument(std::unique_ptr<SceneX>(buildDefaultScene(name, sceneManagerServices().builtInScene())),
                std::move(lightBinScene_));
    prepareReservedScenes();
    // A new document's frame: the interface's light grey behind it, anti-aliasing preset 6 and
    // shadow buffers of the preferences' default size.
    ViewRenderParams& params = renderer_->params;
    const vqColor grey(0);
    params.backgroundColor = ColorF{float(grey.getRed()) / 65535.0f,
                                    float(grey.getGreen()) / 65535.0f,
                                    float(grey.getBlue()) / 65535.0f, 1.0f};
    renderer_->setAntiAliasPreset(6);
    params.shadowMapSize = 512;
}

void OrvikSceneManager::relinkDefaultBackgroundImage() {
    ViewRenderParams& params = renderer_->params;
    SceneMember* map =
        documentScene_ ? documentScene_->findMember(kMemberTypeImageMap, kDefaultBackgroundMapName)
                       : nullptr;
    if (!map) {
        params.backgroundImageMap.clear();
        return;
    }
    map->setPermanent(true);
    if (auto* imageMap = dynamic_cast<ImageMap*>(map)) imageMap->setPremultiply(true);
    params.backgroundImageMap.set(documentScene_->getNameTable(), kDefaultBackgroundMapName);
}

namespace {

// The objects that stand on their own (state flag 8) go to the scene's selection, for the object
// manager to delete them with everything that hangs on them.
void selectStandaloneObjects(SceneX& scene) {
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, i));
        if (object && object->hasStateFlag(Object::kStateStandalone))
            scene.addToSelection(object, 0, false);
    }
}

}  // namespace

void OrvikSceneManager::evaluateDocumentAt(double frame, bool force) {
    const OrvikTrackManager* tracks = sceneManagerServices().trackManager();
    if (!documentScene_ || !tracks) return;
    SceneEvaluationOptions options = tracks->evaluationOptions();
    options.force = force;
    evaluateSceneAt(*documentScene_, frame, options);
}

void OrvikSceneManager::closeDocument(bool clearSwatchLists, bool releaseTextures) {
    SceneManagerServices& services = sceneManagerServices();
    services.deleteTemporaryObject();
    if (releaseTextures) imageCache_->releaseGLTextures();
    imageCheckQuiet = false;
    if (!documentScene_) return;

    // The document lets go of its history, selection and background picture.
    if (UndoHistory* history = documentScene_->findUndoHistory()) history->clear();
    objectSelectionServices().clearObjectSelection();
    renderer_->params.useBackgroundImage = 0;
    if (SceneMember* map = documentScene_->findMember(kMemberTypeImageMap, kDefaultBackgroundMapName))
        map->setPermanent(false);
    renderer_->params.backgroundImageMap.clear();

    // The libraries, in the order they hand swatches to one another. The panels that show them
    // or hold a copy from them let go when they hear that the document went.
    if (clearSwatchLists) {
        for (SwatchKind kind : {SwatchKind::material, SwatchKind::objectStyle, SwatchKind::light,
                                SwatchKind::lightingStyle})
            swatchLibraryServices().emptySwatchList(kind);
        changes_.announce(ChangeKind::swatches);
    }
    services.deleteNamedCameraViews();
    objectSelectionServices().clearObjectSelection();

    // Without an object manager the standalone objects go with the scene.
    selectStandaloneObjects(*documentScene_);
    objectSelectionServices().deleteSelectedObjects();
    documentScene_->clearSelection(false);
    services.resetCurrentObject();

    if (OrvikTrackManager* tracks = services.trackManager()) tracks->removeAllTracks(false);

    tellDocumentGoing();
    // The members going with the scene are covered by its replacement: no notice each.
    documentScene_->attachAnnouncer(nullptr);
    lightBinScene_.reset();
    documentScene_.reset();
    changes_.announce(ChangeKind::sceneReplaced);
}

int OrvikSceneManager::saveAllSwatchLibraries() {
    static constexpr SwatchKind kOrder[] = {SwatchKind::material, SwatchKind::objectStyle,
                                            SwatchKind::light, SwatchKind::lightingStyle};
    BusyCursor cursor(true);
    for (SwatchKind kind : kOrder) {
        if (int failure = swatchLibraryServices().saveSwatchLibrary(kind); failure != 0)
            return failure;
        cursor.advance();
    }
    return 0;
}

bool OrvikSceneManager::isStringInArray(const std::vector<AString>& array, const char* text) {
    if (!text) return false;
    const size_t length = std::strlen(text);
    for (const AString& element : array) {
        if (size_t(element.length()) == length && std::memcmp(element.c_str(), text, length) == 0)
            return true;
    }
    return false;
}
