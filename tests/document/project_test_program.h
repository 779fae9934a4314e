#pragma once
// What the project file tests share: the program's classes and services as the start-up installs
// them, an application side that records what the scene manager tells it and shows, a private
// folder, and the projects the tests open and save.

#include <memory>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/global_mem_block.h"
#include "core/keyboard_state.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "tests/document/document_program.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace project_test {

using ProjectProgram = DocumentProgram;

// The messages shown, one entry each.
class ShownMessages : public UserMessagesRecorder {
  public:
    std::vector<std::string>& shown = messages;
};

// The application side: the startup and preferences files it names, the receivers it gives for
// the project blocks, and what it was told.
class ProjectAppServices : public SceneManagerServices,
                           public ProjectFileServices,
                           public KeyboardState {
  public:
    bool shiftDown() override { return ctrlAndShift; }
    bool controlDown() override { return ctrlAndShift; }
    std::string startupFilePath() override { return startupPath; }
    std::string preferencesFilePath() override { return prefsPath; }
    void savePreferences() override { ++preferencesSaved; }
    CommandEnabler* projectBlockReceiver(ProjectBlock kind, SceneX* owner) override {
        asked.push_back({kind, owner});
        return receiver;
    }

    bool ctrlAndShift = false;
    std::string startupPath;
    std::string prefsPath;
    int preferencesSaved = 0;
    struct Asked {
        ProjectBlock kind;
        SceneX* owner;
    };
    std::vector<Asked> asked;
    CommandEnabler* receiver = nullptr;
};

class ProjectFixtureBase {
  protected:
    ProjectProgram program;
    ShownMessages messages;
    ProjectAppServices app;
    ScopedService<SceneManagerServices> installedApp{app};
    ScopedService<ProjectFileServices> installedFiles{app};
    ScopedService<KeyboardState> installedKeys{app};
    TestFolders folders;

    std::string pathOf(const std::string& name) const { return folders.path(name); }
};

// The manager's whole project as it would be saved, written into memory (nothing purged).
inline std::string projectText(OrvikSceneManager& manager) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The whole text of a file.
inline std::string fileBytes(const std::string& path) {
    return TestFolders::readFile(path);
}

}  // namespace project_test
