#pragma once
// Opening, reading and saving a project with the application's managers: the startup file beside
// the program, the preferences file in the per-user data folder, the camera views' and the forces
// manager's blocks. What stays the defaults' for want of a provider: the frame manager's block,
// the render queue and the current project path. The managers are brought up to a document
// opened by the answers to its announcement (app/opened_document_answers.h).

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
    // The layout as the workspace shows it now: captured first, then written.
    int writeFrameManager(CommandIO& io) override;
    // A new camera view for each "OrvikCameraView" block, the forces manager for its block;
    // other blocks: none.
    CommandEnabler* projectBlockReceiver(ProjectBlock kind, SceneX* owner) override;
    // The custom edges' profiles, read by the artwork reader.
    std::vector<ProfileI*> importArtworkProfiles(const char* path, SceneX& scene) override;

  private:
    const AppManagers& managers_;
};
