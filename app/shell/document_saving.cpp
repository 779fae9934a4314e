#include "app/shell/document_saving.h"

#include <string>

#include "app/shell/render_window_registry.h"
#include "document/project_file.h"
#include "document/scene_manager.h"

int saveDocument(OrvikSceneManager& document, ProjectFileChoice& file, bool alwaysAsk,
                 RenderWindowRegistry* renderWindows) {
    const std::string formerName = file.name;
    const int result = document.saveProjectAs(file, alwaysAsk, false);
    if (result == 0 && renderWindows)
        renderWindows->renameProjectInTitles(formerName.c_str(), file.name.c_str());
    return result;
}
