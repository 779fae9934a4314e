// Opening projects and new documents: the startup and preferences files, the read of the
// project, the default document that stands in for one that could not be opened, the naming of
// new documents and the steps after a load.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/object_selection_services.h"
#include "core/a_file.h"
#include "core/keyboard_state.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/default_scene.h"
#include "core/user_messages.h"
#include "document/preferences_file.h"
#include "document/project_file_reading.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/swatch_library_services.h"
#include "document/undo_snapshots.h"
#include "document/window_geometry.h"
#include "materials/image_map.h"
#include "render/scene_renderer.h"

namespace {

bool holdsMainCamera(const SceneX* scene) {
    return scene && scene->findMember(kMemberTypeCamera, kMainCameraName) != nullptr;
}

// Segments written by an older major version placed an extrusion's middle by its origin: each
// converts its own element placements (a segment of the current form is left alone).
void convertOlderSegmentOrigins(SceneX& scene) {
    for (int t = 0; t < getTrackCount(&scene); ++t) {
        AnimTrack* track = getTrack(&scene, t);
        if (!track) continue;
        for (int k = 0; k < track->getSegmentCount(); ++k)
            if (AnimTrackSegment* segment = track->getSegment(k)) segment->convertOldOrigins();
    }
}

}  // namespace

void moveToFrontOfRecentProjects(OrvikPrefs& preferences, const char* path) {
    preferences.pushRecent(path);
}

AString fileNameOfPath(const char* path) {
    const std::string text(path ? path : "");
    const size_t slash = text.rfind('/');
    return AString(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
}

AString OrvikSceneManager::nextUntitledName() {
    if (untitledCounter <= 0) {
        untitledCounter = 1;
        return AString("Untitled");
    }
    char name[32];
    std::snprintf(name, sizeof name, "Untitled %d", int(untitledCounter));
    ++untitledCounter;
    return AString(name);
}

std::pair<std::unique_ptr<SceneX>, std::unique_ptr<SceneX>> OrvikSceneManager::takeDocument() {
    // The scene handed out is private from now on: its changes are nobody's news, and nobody
    // keeps a pointer into it.
    tellDocumentGoing();
    if (documentScene_) documentScene_->attachAnnouncer(nullptr);
    return {std::move(documentScene_), std::move(lightBinScene_)};
}

// Steps 2 to 4 of an open: the startup file, read once and deleted, then the preferences file
// (with a path given, into a scene made only to receive its scene block; without one, into the
// new default document).
namespace {

void readStartupAndPreferences(OrvikSceneManager& manager, bool pathGiven,
                               const ProjectOpenOptions& options) {
    bool startupLoaded = false;
    const std::string startupPath = projectFileServices().startupFilePath();
    if (!startupPath.empty()) {
        AFile startup(startupPath.c_str());
        if (startup.openRead(512000) == 0) {
            ProjectReadOptions read;
            read.skipSwatchScan = options.skipStartupSwatchScan;
            manager.readProjectFile(startup, read);
            startupLoaded = true;
        }
    }
    manager.readingPrefs = true;
    const std::string prefsPath = projectFileServices().preferencesFilePath();
    if (!prefsPath.empty() && checkPreferencesFile(prefsPath)) {
        AFile prefs(prefsPath.c_str());
        if (prefs.openRead(512000) == 0) {
            if (pathGiven) {
                manager.setDocument(std::make_unique<SceneX>("Untitled"),
                                    manager.takeDocument().second);
            } else {
                manager.closeDocument(true, false);
                const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
                manager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", builtIns)),
                                    std::make_unique<SceneX>(kLightBinSceneName));
            }
            ProjectReadOptions read;
            read.checkImages = false;
            read.skipSwatchScan = true;
            read.newDocument = false;
            readPreferencesFile(manager, prefs, read);
            if (pathGiven) {
                auto [document, lightBin] = manager.takeDocument();
                manager.setDocument(nullptr, std::move(lightBin));
            } else {
                manager.evaluateDocumentAt(0.0, false);
            }
        }
    }
    manager.readingPrefs = false;
    if (SceneX* document = manager.getDocumentScene())
        document->setSceneName(manager.nextUntitledName().c_str());
    if (startupLoaded) {
        projectFileServices().savePreferences();
        std::remove(startupPath.c_str());
    }
}

}  // namespace

namespace {

// The globals of a document nobody timed yet (a new one, or a project saved without them) hold
// the work area's end at 0, which would leave nothing to play: it is the frame range's end
// instead. That is no edit of the document, which stays unmodified and writes no globals.
void giveUntouchedWorkAreaTheRange(SceneX& document) {
    auto* globals = dynamic_cast<AnimGlobals*>(document.getAnimGlobals());
    if (!globals || globals->isModified() || globals->getWorkFrameEnd() != 0) return;
    globals->setWorkFrameEnd(globals->getFrameEnd());
    globals->setModified(false);
}

}  // namespace

int OrvikSceneManager::openProject(const char* path, const ProjectOpenOptions& options) {
    const bool pathGiven = path && path[0] != '\0';
    const bool skipStartup = (heldKeys() == HeldKeys{.shift = true, .control = true});
    // Each project, opened or new, warns about tweaks once again.
    tweakWarningShown = false;

    // The open document is kept aside while a project is read: it comes back when the project
    // cannot be opened. A new document replaces it at once, except that Ctrl and Shift keep it
    // under a new name.
    std::unique_ptr<KeptDocument> kept;
    if (pathGiven) {
        kept = std::make_unique<KeptDocument>(*this);
    } else if (!skipStartup) {
        closeDocument(true, options.releaseTextures);
    }
    parseVersionBanner(makeVersionBanner().c_str(), version);
    preferences_.clearTextFavourites();
    preferences_.clearRecent();

    if (!skipStartup) {
        readStartupAndPreferences(*this, pathGiven, options);
    } else if (documentScene_) {
        documentScene_->setSceneName(nextUntitledName().c_str());
    }

    int result = 0;
    if (pathGiven) {
        AFile file(path);
        if (file.openRead(512000) != 0) {
            char text[1200];
            std::snprintf(text, sizeof text, "\rUnable to open:\r%s", path);
            showMessage(text);
            result = kProjectNotOpened;
        } else {
            ProjectReadOptions read;
            read.releaseTextures = options.releaseTextures;
            projectBeingRead = path;
            result = readProjectFile(file, read);
            projectBeingRead = APath();
            if (result == 0) documentScene_->setSceneName(fileNameOfPath(path).c_str());
            moveToFrontOfRecentProjects(preferences_, path);
        }
        // A project without the main camera is no document of this program: dropped silently.
        if (result == 0 && !holdsMainCamera(documentScene_.get())) result = kProjectNotOpened;
        if (result == 0) {
            kept->closeKept(options.releaseTextures);
            // The document stands as its file holds it, whatever its reading recorded.
            markSceneSaved(*documentScene_);
        } else {
            kept->giveBack();
        }
    }

    if (!documentScene_) {
        startNewDocument(nextUntitledName().c_str());
        applyNewDocumentRenderSettings();
    }
    if (!lightBinScene_) lightBinScene_ = std::make_unique<SceneX>(kLightBinSceneName);
    objectSelectionServices().clearObjectSelection();
    if (options.loadSwatchLibraries || options.skipStartupSwatchScan)
        swatchLibraryServices().loadSwatchLibraries();
    const bool newDocument = !pathGiven;
    afterDocumentLoaded(options.refreshViews, newDocument, options.quiet);
    return result;
}

void OrvikSceneManager::applyNewDocumentRenderSettings() {
    ViewRenderParams& params = renderer_->params;
    const Preferences& preferences = preferences_;
    params.outputWidth = params.frameWidth = 640;
    params.outputHeight = params.frameHeight = 480;
    params.renderMethod = 1;
    params.flattenOnBackground = 0;
    params.displayMode = 2;
    params.castShadows = 1;
    params.showGroundGrid = preferences.groundPlane;
    params.groundGridHeight = double(preferences.groundPlaneLevel);
}

void OrvikSceneManager::afterDocumentLoaded(bool refreshViews, bool newDocument, bool quiet) {
    if (!documentScene_) return;
    const Preferences& preferences = preferences_;
    documentScene_->getUndoHistory()->setDepth(
        std::clamp(int(preferences.numberUndos), 1, kMaxUndoLevels));
    if (newDocument) {
        textVariableFile = APath();
        textVariableBatchNumber = 1;
        textVariableBatches.clear();
    }
    giveUntouchedWorkAreaTheRange(*documentScene_);
    const ColorF background = renderer_->params.backgroundColor;
    if (SceneMember* map =
            documentScene_->findMember(kMemberTypeImageMap, kDefaultBackgroundMapName))
        map->setPermanent(true);
    windowGeometry().restoreWindowPlacement(*this);
    renderer_->params.backgroundColor = background;
    // Heard before this returns, and before the segments are prepared: the interface's answers
    // (text blocks linked under their nulls, the camera's current view, the timeline's rows, the
    // windows' titles) stand when the tracks are first placed. Inside a delivery already under
    // way the answers come in its next round instead.
    lastOpening_ = DocumentOpening{newDocument, refreshViews, quiet};
    openings_.announce(ChangeKind::documentOpened, nullptr, documentScene_.get());
    openings_.deliver();
    changes_.announce(ChangeKind::documentOpened, nullptr, documentScene_.get());
    const bool older = version.major < ownVersion().major;
    if (older) convertOlderSegmentOrigins(*documentScene_);
    // Only a document the program shows is prepared here. One opened with no program (to be
    // rendered) is left as read: its render prepares every segment itself, and a preparation
    // now, before the services that read a camera's view stand, would smooth a camera's node in
    // place of its view and mark the transition prepared, holding the camera still through it.
    if (sceneManagerServices().trackManager()) {
        // A segment read is only flagged for preparing, and a transition not prepared moves
        // nothing: each of its frames would show the elements wherever the frame before left
        // them. Only the flagged segments are prepared (a timeline rebuilt above has done it).
        for (int t = 0; t < getTrackCount(documentScene_.get()); ++t) {
            if (AnimTrack* track = getTrack(documentScene_.get(), t)) track->updateSegments(-1);
        }
        // The objects were written where they stood when the project was saved, which need not
        // be where the tracks put them at the saved frame: the scene is shown at its current
        // frame from the start, not first when the time next moves.
        evaluateDocumentAt(-1.0);
    }
    if (older)
        showMessage(
            "This project was created with an older version of the software. Conversion "
            "may cause slight changes in position.");
}
