#pragma once
// What the project file tests share: the program's classes and services as the start-up installs
// them, an application side that records what the scene manager tells it and shows, a private
// folder, and the projects the tests open and save.

#include <memory>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "tests/support/user_messages_recorder.h"
#include "document/scene_manager.h"
#include "dynamics/vq_flag_simulation.h"
#include "dynamics/warp_evaluation.h"
#include "objects/flag_cluster.h"
#include "objects/object_c.h"
#include "objects/object_x_geometry_builders.h"
#include "render/render_service_bindings.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/material_x_services.h"
#include "tests/support/test_folders.h"

namespace project_test {

class ObjectsWithCloth : public RenderObjectServices {
  public:
    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
        return ::makeFlagSimulation(unit);
    }
};

// Every member class registered; the geometry of extruded objects, warps and cloth at hand.
class ProjectProgram {
  public:
    ProjectProgram() {
        registerDocumentTestClasses();
        registerObjectCClass();
        registerFlagClusterClass();
    }

  private:
    ObjectXGeometryBuilderSet geometry_;
    ScopedService<ObjectXGeometryBuilders> installedGeometry_{geometry_};
    WarpEvaluationDeformer deformer_;
    ScopedService<WarpDeformer> installedDeformer_{deformer_};
    ObjectsWithCloth objects_;
    ScopedService<ObjectServices> installedObjects_{objects_};
    RenderMaterialServices materials_;
    ScopedService<MaterialServices> installedMaterials_{materials_};
    ScopedMaterialXServices materialX_;
};

// The messages shown, one entry each.
class ShownMessages : public UserMessagesRecorder {
  public:
    std::vector<std::string>& shown = messages;
};

// The application side: the startup and preferences files it names, the receivers it gives for
// the project blocks, and what it was told.
class ProjectAppServices : public SceneManagerServices {
  public:
    bool ctrlAndShiftWithoutAlt() override { return ctrlAndShift; }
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
