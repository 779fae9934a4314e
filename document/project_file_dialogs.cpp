// The project operations that ask the user for a file: Save As and Open through the document's
// file dialogs.

#include <string>

#include "core/file_kind.h"
#include "document/document_dialogs.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/window_geometry.h"

int OrvikSceneManager::saveProjectAs(ProjectFileChoice& fileChoice, bool alwaysAsk, bool keepUndo) {
    windowGeometry().storeLayoutState();
    std::string chosen = fileChoice.path;
    if (alwaysAsk || keepUndo || fileChoice.name.empty()) {
        DocumentDialogs::SaveChoice choice;
        choice.kinds = {kFileKindProjectVqa};
        choice.prompt = "Save Tolbrent Project";
        choice.proposedName = fileChoice.name;
        if (!documentDialogs().chooseFileToSave(choice)) return kProjectSaveCancelled;
        chosen = choice.path;
    }
    const AString path = withProjectExtension(chosen.c_str());
    const int result = saveProjectToPath(path.c_str(), keepUndo);
    if (result == 0) fileChoice = ProjectFileChoice::at(path.c_str());
    return result;
}

bool OrvikSceneManager::openProjectWithDialog(ProjectFileChoice& fileChoice,
                                              bool loadSwatchLibraries) {
    offscreenCheckDone = false;
    DocumentDialogs::OpenChoice choice;
    choice.kinds = {kFileKindProjects, kFileKindProjectVqa, kFileKindProjectVqp,
                    kFileKindAllFiles};
    choice.title = "Select Tolbrent Scene file";
    if (!documentDialogs().chooseFileOfKinds(choice)) return false;
    fileChoice = ProjectFileChoice::at(choice.path.c_str());
    if (documentScene_) projectFileServices().savePreferences();
    ProjectOpenOptions options;
    options.refreshViews = true;
    options.skipStartupSwatchScan = true;
    options.loadSwatchLibraries = loadSwatchLibraries;
    options.releaseTextures = true;
    options.quiet = false;
    return openProject(fileChoice.path.c_str(), options) == 0;
}
