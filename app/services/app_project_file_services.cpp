#include "app/services/app_project_file_services.h"

#include "animation/orvik_track_manager.h"
#include "app/shell/render_window_registry.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "document/preferences_file.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "io/ai_parser.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_camera_view.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_object_manager.h"
#include "platform/folders.h"

namespace {

// The view shown when a new document opens: the first raised three-quarter view.
constexpr int kNewDocumentStandardView = 5;

}  // namespace

std::string AppProjectFileServices::startupFilePath() {
    // Settings handed to the program once, beside its executable; the open that reads it
    // deletes it.
    return platform::executableFolder() + "/" + kStartupFileName;
}

std::string AppProjectFileServices::preferencesFilePath() {
    return ::preferencesFilePath();
}

void AppProjectFileServices::savePreferences() {
    if (managers_.sceneManager) savePrefs(*managers_.sceneManager);
}

int AppProjectFileServices::writeNamedCameraViews(CommandIO& io) {
    return managers_.cameraManager ? managers_.cameraManager->writeViews(io) : 0;
}

int AppProjectFileServices::writeForcesManager(CommandIO& io) {
    return managers_.forcesManager ? writeBlock(managers_.forcesManager, io) : 0;
}

CommandEnabler* AppProjectFileServices::projectBlockReceiver(ProjectBlock kind, SceneX* owner) {
    if (kind == ProjectBlock::cameraView && managers_.cameraManager)
        return managers_.cameraManager->newViewForReading();
    if (kind == ProjectBlock::forcesManager && managers_.forcesManager)
        return managers_.forcesManager;
    return ProjectFileServices::projectBlockReceiver(kind, owner);
}

std::vector<ProfileI*> AppProjectFileServices::importArtworkProfiles(const char* path,
                                                                     SceneX& scene) {
    AIParser parser(&scene);
    parser.setPath(path);
    std::vector<ProfileI*> profiles;
    if (!parser.importFile(true, nullptr, false, false)) return profiles;
    for (const auto& record : parser.getPaths())
        if (record->profile) profiles.push_back(record->profile);
    return profiles;
}

void AppProjectFileServices::updateManagersAfterLoad(bool refreshViews, bool, bool) {
    // A loaded document's text blocks get their characters under their text-block nulls (older
    // projects have none) before anything walks the objects.
    if (managers_.objectManager) managers_.objectManager->linkTextBlocks();
    if (managers_.cameraManager) managers_.cameraManager->documentLoaded(refreshViews);
    // The closed document's rows went with it: the loaded tracks get theirs.
    OrvikTrackManager* tracks = managers_.trackManager;
    if (tracks && tracks->getTimeline() && tracks->getRowCount() == 0) tracks->rebuildTimeline();
}

void AppProjectFileServices::documentOpened(const char* name, bool newDocument, bool) {
    if (managers_.cameraManager && newDocument)
        managers_.cameraManager->setStandardView(kNewDocumentStandardView, false);
    // However it was opened (the command line, the start-up dialog's recent list, the File
    // menu), the workspace window's caption and its Window menu entry name the document now.
    if (managers_.renderWindows) managers_.renderWindows->renameProjectInTitles("", name);
}
