// The project operations that ask the user for a file: Save As and Open through the file
// dialogs of vqFileSpec.

#include <cstdio>
#include <cstring>

#include "core/file_kind.h"
#include "document/scene_manager.h"
#include "toolkit/dialogs/vq_file_spec.h"

namespace {

// The chosen path, and as name its last component, into the spec's fields (cut to their size).
void setSpecPath(vqFileSpec& spec, const char* path) {
    std::snprintf(spec.path, sizeof spec.path, "%s", path);
    std::snprintf(spec.name, sizeof spec.name, "%s", fileNameOfPath(path).c_str());
}

}  // namespace

int OrvikSceneManager::saveProjectAs(vqFileSpec& spec, bool alwaysAsk, bool keepUndo) {
    SceneManagerServices& services = sceneManagerServices();
    services.storeLayoutState();
    const AString formerName(spec.name);
    if (alwaysAsk || keepUndo || spec.name[0] == '\0') {
        static constexpr int kTypes[] = {kFileKindProjectVqa};
        int chosenType = 0, typeIndex = 0;
        if (!spec.chooseFileToSave(1, kTypes, "Save Dravolenter Project", spec.name, &chosenType,
                                   &typeIndex)) {
            return kProjectSaveCancelled;
        }
    }
    const AString path = withProjectExtension(spec.path);
    const int result = saveProjectToPath(path.c_str(), keepUndo);
    if (result == 0) {
        setSpecPath(spec, path.c_str());
        services.renameDocumentWindows(formerName.c_str(), spec.name);
    }
    return result;
}

bool OrvikSceneManager::openProjectWithDialog(vqFileSpec& spec, bool loadSwatchLibraries) {
    offscreenCheckDone = false;
    static constexpr int kTypes[] = {kFileKindProjects, kFileKindProjectVqa, kFileKindProjectVqp,
                                     kFileKindAllFiles};
    vqFileSpec chosen(spec);
    if (!chosen.chooseFileOfTypes(int(std::size(kTypes)), kTypes, nullptr,
                                  "Select Dravolenter Scene file")) {
        return false;
    }
    std::memcpy(spec.path, chosen.path, sizeof spec.path);
    std::memcpy(spec.name, chosen.name, sizeof spec.name);
    if (documentScene_) sceneManagerServices().savePreferences();
    ProjectOpenOptions options;
    options.refreshViews = true;
    options.skipStartupSwatchScan = true;
    options.loadSwatchLibraries = loadSwatchLibraries;
    options.releaseTextures = true;
    options.quiet = false;
    return openProject(spec.path, options) == 0;
}
