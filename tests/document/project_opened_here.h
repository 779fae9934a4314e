#pragma once
// A saved project opened in this process through a scene manager of its own, with what the
// program's start installs for the document (no window of the program's): what a test compares
// the program with, or renders as the program would. scene() is null when the project could not
// be opened.

#include <memory>
#include <string>

#include "animation/animation_services.h"
#include "core/services.h"
#include "document/scene_manager.h"
#include "tests/document/document_program.h"

namespace projecthere {

// The track manager works on the scene the application names: the document's.
class DocumentAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return manager ? manager->getDocumentScene() : nullptr; }
    OrvikSceneManager* manager = nullptr;
};

class ProjectOpenedHere {
  public:
    explicit ProjectOpenedHere(const std::string& project) {
        animation_.manager = manager_.get();
        opened_ = manager_->openProject(project.c_str(), {}) == 0;
    }
    ~ProjectOpenedHere() { animation_.manager = nullptr; }
    ProjectOpenedHere(const ProjectOpenedHere&) = delete;
    ProjectOpenedHere& operator=(const ProjectOpenedHere&) = delete;

    SceneX* scene() const { return opened_ ? manager_->getDocumentScene() : nullptr; }
    OrvikSceneManager& manager() { return *manager_; }

  private:
    DocumentProgram documentProgram_;
    DocumentAnimation animation_;
    ScopedService<AnimationServices> installedAnimation_{animation_};
    std::unique_ptr<OrvikSceneManager> manager_ = std::make_unique<OrvikSceneManager>();
    bool opened_ = false;
};

}  // namespace projecthere
