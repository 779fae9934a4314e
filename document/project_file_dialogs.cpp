// The project operations that ask the user for a file: Save As and Open through the file
// dialogs of vqFileSpec.

#include <cstdio>
#include <cstring>

#include "core/file_kind.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/window_geometry.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace {

// The chosen path, and as name its last component, into the choice's fields (cut to their size).
void setChosenPath(vqFileSpec& fileChoice, const char* path) {
    std::snprintf(fileChoice.path, sizeof fileChoice.path, "%s", path);
    std::snprintf(fileChoice.name, sizeof fileChoice.name, "%s", fileNameOfPath(path).c_str());
}

}  // namespace

int OrvikSceneManager::saveProjectAs(vqFileSpec& fileChoice, bool alwaysAsk, bool keepUndo) {
    windowGeometry().storeLayoutState();
    const AString formerName(fileChoice.name);
    if (alwaysAsk || keepUndo || fileChoice.name[0] == '\0') {
        static constexpr int kTypes[] = {kFileKindProjectVqa};
        int chosenType = 0, typeIndex = 0;
        if (!fileChoice.chooseFileToSave(1, kTypes, "Save Tolbrent Project", fileChoice.name,
                                         &chosenType, &typeIndex)) {
            return kProjectSaveCancelled;
        }
    }
    const AString path = withProjectExtension(fileChoice.path);
    const int result = saveProjectToPath(path.c_str(), keepUndo);
    if (result == 0) {
        setChosenPath(fileChoice, path.c_str());
        windowGeometry().renameDocumentWindows(formerName.c_str(), fileChoice.name);
    }
    return result;
}

bool OrvikSceneManager::openProjectWithDialog(vqFileSpec& fileChoice, bool loadSwatchLibraries) {
    offscreenCheckDone = false;
    static constexpr int kTypes[] = {kFileKindProjects, kFileKindProjectVqa, kFileKindProjectVqp,
                                     kFileKindAllFiles};
    vqFileSpec chosen(fileChoice);
    if (!chosen.chooseFileOfTypes(int(std::size(kTypes)), kTypes, nullptr,
                                  "Select Tolbrent Scene file")) {
        return false;
    }
    std::memcpy(fileChoice.path, chosen.path, sizeof fileChoice.path);
    std::memcpy(fileChoice.name, chosen.name, sizeof fileChoice.name);
    if (documentScene_) projectFileServices().savePreferences();
    ProjectOpenOptions options;
    options.refreshViews = true;
    options.skipStartupSwatchScan = true;
    options.loadSwatchLibraries = loadSwatchLibraries;
    options.releaseTextures = true;
    options.quiet = false;
    return openProject(fileChoice.path, options) == 0;
}
