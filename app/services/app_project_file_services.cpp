#include "app/services/app_project_file_services.h"

#include "app/shell/frame_manager.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "document/preferences_file.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "io/ai_parser.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_camera_view.h"
#include "managers/orvik_forces_manager.h"
#include "platform/folders.h"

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

int AppProjectFileServices::writeFrameManager(CommandIO& io) {
    OrvikFrameManager* frames = managers_.frameManager;
    if (!frames) return 0;
    frames->recordCurrentLayout(nullptr);
    return writeBlock(frames, io);
}

CommandEnabler* AppProjectFileServices::projectBlockReceiver(ProjectBlock kind, SceneX* owner) {
    if (kind == ProjectBlock::cameraView && managers_.cameraManager)
        return managers_.cameraManager->newViewForReading();
    if (kind == ProjectBlock::forcesManager && managers_.forcesManager)
        return managers_.forcesManager;
    if (kind == ProjectBlock::frameManager && managers_.frameManager)
        return managers_.frameManager;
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
