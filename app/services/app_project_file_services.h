#pragma once
// Opening, reading and saving a project with the application's managers: the startup file beside
// the program, the preferences file in the per-user data folder, the camera views' and the forces
// manager's blocks, and the managers brought up to date after a load. What stays the defaults'
// for want of a provider: the frame manager's block and workspace libraries, the render queue,
// the steps before an open, the OpenGL reset, the older tracks' conversion and the current
// project path.

#include "app/services/app_managers.h"
#include "document/project_file_services.h"

class AppProjectFileServices : public ProjectFileServices {
  public:
    explicit AppProjectFileServices(const AppManagers& managers) : managers_(managers) {}

    std::string startupFilePath() override;
    std::string preferencesFilePath() override;
    // Saved from the scene manager; nothing without one.
    void savePreferences() override;
    // The camera views through the camera manager and the forces manager's own block (nothing
    // without them).
    int writeNamedCameraViews(CommandIO& io) override;
    int writeForcesManager(CommandIO& io) override;
    // A new camera view for each "OrvikCameraView" block, the forces manager for its block;
    // other blocks: none.
    CommandEnabler* projectBlockReceiver(ProjectBlock kind, SceneX* owner) override;
    // The custom edges' profiles, read by the artwork reader.
    std::vector<ProfileI*> importArtworkProfiles(const char* path, SceneX& scene) override;
    // The text objects linked to their blocks, the camera manager's current view, the tracks'
    // timeline rows.
    void updateManagersAfterLoad(bool refreshViews, bool newDocument, bool quiet) override;
    // For a new document standard view 5.
    void documentOpened(const char* name, bool newDocument, bool quiet) override;

  private:
    const AppManagers& managers_;
};
