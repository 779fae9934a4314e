// Saving projects: the file's content (saveToFile) and the save to a path, which writes a file
// beside the destination and renames it into place, so the project that was there is never left
// half written.


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/folders.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/project_file_reading.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "document/window_geometry.h"
#include "platform/temp_file.h"

namespace {

// The kinds whose members a save keeps whether used or not (SceneX::purgeUnusedMembers): a project
// keeps its objects and tracks and drops the styles and materials nothing uses; the preferences
// file keeps its styles and materials too.
constexpr int kKeepObjects = 1;
constexpr int kKeepLibraryKinds = 1 | 2 | 4;

int reportSaveFailure(const char* path, int error) {
    char text[1400];
    std::snprintf(text, sizeof text, "\rUnable to save:\r%s\r\r%s", path, std::strerror(error));
    showMessage(text);
    return kProjectSaveFailed;
}

// The window placements of the frame window and the workspace, kept with the project.
void storeWindowPlacement(OrvikSceneManager& manager) {
    SceneManagerServices& services = sceneManagerServices();
    if (!services.trackManager()) return;
    int32_t rect[4] = {};
    bool maximized = false;
    if (!windowGeometry().frameWindowRect(rect, maximized)) return;
    manager.storeOuterWindowPlacement(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    manager.innerWindowMaximized = maximized;
}

bool isPreferencesOrStartupName(const AString& name) {
    const std::string prefs = projectFileServices().preferencesFilePath();
    return std::strcmp(name.c_str(), kStartupFileName) == 0 ||
           (!prefs.empty() && name == fileNameOfPath(prefs.c_str())) ||
           name == makeVersionedFolderName(kProductName, "Prefs");
}

}  // namespace

AString withProjectExtension(const char* name) {
    const std::string text(name ? name : "");
    const size_t dot = text.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot + 4 >= text.size();
    return AString((hasExtension ? text : text + kProjectExtension).c_str());
}

namespace {

// The project's content into the open file: the window placements, unused members purged, then
// the whole file. 0, or -1 when the output failed. The undo history stays: the steps before the
// save can still be undone.
int writeProjectContent(OrvikSceneManager& manager, AFile& file) {
    storeWindowPlacement(manager);
    if (SceneX* document = manager.getDocumentScene()) {
        document->purgeUnusedMembers(document->isWritingPrefs() ? kKeepLibraryKinds : kKeepObjects,
                                     true);
        document->updateMemberLinks(1, true);
    }
    // Top-level lines go unindented: the manager is not an entry of the stream's stack.
    // The preferences file keeps its pictures in the binary form whatever the projects use.
    AFileIO io(nullptr);
    SceneX* document = manager.getDocumentScene();
    const bool writingPrefs = document && document->isWritingPrefs();
    io.setThumbnailsAsText(manager.preferences().saveMode && !writingPrefs);
    io.attachOutputFile(&file);
    int result = manager.writeCommands(io);
    if (io.flush() != 0 || io.hasWriteError()) result = -1;
    return result;
}

// A project saved under its path: the document stands as its file holds it, which the history's
// saved point marks, and the path goes to the front of the recent projects, the preferences saved
// with the list; the startup and preferences files are no projects.
void noteSavedProject(OrvikSceneManager& manager, const char* path) {
    if (SceneX* document = manager.getDocumentScene()) markSceneSaved(*document);
    if (isPreferencesOrStartupName(fileNameOfPath(path))) return;
    moveToFrontOfRecentProjects(manager.preferences(), path);
    projectFileServices().savePreferences();
}

}  // namespace

int OrvikSceneManager::saveToFile(AFile& file, bool keepUndo) {
    // The preferences file is no project (it may be written through a file of another name),
    // and neither is what is written without a document: the settings alone.
    const bool project = documentScene_ && !documentScene_->isWritingPrefs();
    const int result = writeProjectContent(*this, file);
    if (result == 0 && !keepUndo && project) noteSavedProject(*this, file.path().c_str());
    return result;
}

namespace {

// The project written to the path through a file beside it renamed into place. 0, or the errno
// of the step that failed (EIO when the writer gave none); nothing shown.
int writeProjectFileAt(OrvikSceneManager& manager, const std::string& destination) {
    platform::TempFile temp = platform::TempFile::beside(destination, ".tolbrent-project-");
    if (!temp.isValid()) return errno != 0 ? errno : EIO;
    {
        AFile file(temp.path().c_str());
        if (file.openReadWrite() != 0) return errno != 0 ? errno : EIO;
        errno = 0;
        const int result = writeProjectContent(manager, file);
        const int error = errno;
        file.close();
        if (result != 0) return error != 0 ? error : EIO;
    }
    if (temp.replace(destination) != 0) return errno != 0 ? errno : EIO;
    return 0;
}

}  // namespace

int OrvikSceneManager::saveProjectToPath(const char* path, bool keepUndo) {
    if (!path || !path[0]) return reportSaveFailure("", ENOENT);
    if (const int error = writeProjectFileAt(*this, path); error != 0)
        return reportSaveFailure(path, error);
    if (!keepUndo) noteSavedProject(*this, path);
    return 0;
}

int OrvikSceneManager::writeProjectCopy(const char* path) {
    if (!path || !path[0]) return kProjectSaveFailed;
    return writeProjectFileAt(*this, path) == 0 ? 0 : kProjectSaveFailed;
}
