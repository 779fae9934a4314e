#include "document/preferences_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/a_file.h"
#include "core/command_io.h"
#include "core/folders.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "platform/temp_file.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"

std::string preferencesFilePath() {
    APath path;
    getAppDataFolder(&path, makeVersionedFolderName(kProductName, "Prefs").c_str());
    return path.c_str();
}

void showUnwritableSettingsFile(const char* fileName) {
    char text[600];
    std::snprintf(text, sizeof text,
                  "\rUnable to open '%s' file for writing.\r\rSettings may not be saved properly.",
                  fileName);
    showMessage(text);
}

// ------------------------------------------------------------------------------------ saving

namespace {

int reportUnwritable(int error) {
    showUnwritableSettingsFile(makeVersionedFolderName(kProductName, "Prefs").c_str());
    return error != 0 ? -error : -1;
}

// The document's own content stays out of the preferences while they are written: only its
// libraries and animation globals belong to the user.
class PreferencesMark {
  public:
    explicit PreferencesMark(SceneX* document) : document_(document) { mark(true); }
    ~PreferencesMark() { mark(false); }
    PreferencesMark(const PreferencesMark&) = delete;
    PreferencesMark& operator=(const PreferencesMark&) = delete;

  private:
    void mark(bool writing) {
        if (!document_) return;
        document_->setWritingPrefs(writing);
        document_->setObjectsSavable(!writing);
        document_->setTracksSavable(!writing);
        document_->setTextBlocksSavable(!writing);
    }
    SceneX* document_;
};

int writeEndMark(AFile& file) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s\n", CommandIO::kEndOfStream);
    return file.write(line, n) == n ? 0 : -1;
}

}  // namespace

int savePrefs(OrvikSceneManager& manager) {
    const std::string path = preferencesFilePath();
    errno = 0;
    platform::TempFile temp = platform::TempFile::beside(path, ".tolbrent-prefs-");
    if (!temp.isValid()) return reportUnwritable(errno);
    AFile file(temp.path().c_str());
    if (file.openReadWrite() != 0) return reportUnwritable(errno);

    int result = 0;
    {
        PreferencesMark mark(manager.getDocumentScene());
        const std::string header = std::string(kPreferencesFileHeader) + "\n";
        if (file.write(header.data(), int(header.size())) != int(header.size())) result = -1;
        if (result == 0) result = manager.saveToFile(file, false);
        if (result == 0) result = writeEndMark(file);
    }
    file.close();
    if (result != 0) return reportUnwritable(errno != 0 ? errno : EIO);
    if (temp.replace(path) != 0) return reportUnwritable(errno);
    manager.preferences().saveUserDrawnBevels();
    return 0;
}

// ------------------------------------------------------------------------------------ reading

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string moveDamagedFileAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + kDamagedPreferencesSuffix;
        if (n > 1) aside += " " + std::to_string(n);
        if (fileExists(aside)) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

namespace {

void setDamagedFileAside(const std::string& path) {
    const std::string aside = moveDamagedFileAside(path);
    const AString name = makeVersionedFolderName(kProductName, "Prefs");
    char text[1600];
    if (aside.empty()) {
        std::snprintf(text, sizeof text,
                      "\rThe preferences file '%s' is damaged and was not read.\r\rThe default "
                      "settings are used until the preferences are saved again.",
                      name.c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "\rThe preferences file '%s' is damaged and was not read.\r\rThe default "
                      "settings are used; the damaged file was kept as:\r%s",
                      name.c_str(), aside.c_str());
    }
    showMessage(text);
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool endsWithEndMark(const std::string& text) {
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos) return false;
    const size_t length = std::strlen(CommandIO::kEndOfStream);
    return last + 1 >= length && text.compare(last + 1 - length, length, CommandIO::kEndOfStream) == 0;
}

// What a read of the preferences file may change beyond the preferences themselves (which it
// reads into a record of its own), as it was before.
struct SettingsBefore {
    explicit SettingsBefore(OrvikSceneManager& manager)
        : switches(manager.switches),
          hardShadingAngle(getDefaultHardShadingAngle()),
          maxRayDepth(getMaxRayDepth()),
          renderParams(manager.getRenderer().params),
          restoreOuterWindow(manager.restoreOuterWindow),
          innerWindowMaximized(manager.innerWindowMaximized),
          placements{manager.outerWindowX, manager.outerWindowY, manager.outerWindowWidth,
                     manager.outerWindowHeight, manager.fragDialogX, manager.fragDialogY} {}

    void restore(OrvikSceneManager& manager) const {
        manager.preferences().clearTextFavourites();
        manager.switches = switches;
        setDefaultHardShadingAngle(hardShadingAngle);
        setMaxRayDepth(maxRayDepth);
        manager.getRenderer().params = renderParams;
        manager.restoreOuterWindow = restoreOuterWindow;
        manager.innerWindowMaximized = innerWindowMaximized;
        manager.outerWindowX = placements[0];
        manager.outerWindowY = placements[1];
        manager.outerWindowWidth = placements[2];
        manager.outerWindowHeight = placements[3];
        manager.setFragDialogPos(placements[4], placements[5]);
    }

    ProgramSwitches switches;
    double hardShadingAngle;
    int maxRayDepth;
    ViewRenderParams renderParams;
    bool restoreOuterWindow;
    bool innerWindowMaximized;
    int32_t placements[6];
};

}  // namespace

bool checkPreferencesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // a missing file is skipped by the open, silently
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ours = text.compare(0, std::strlen(kPreferencesFileHeader), kPreferencesFileHeader) == 0;
    if (!isBlank(text) && (!ours || endsWithEndMark(text))) return true;
    setDamagedFileAside(path);
    return false;
}

int readPreferencesFile(OrvikSceneManager& manager, AFile& file, const ProjectReadOptions& options) {
    const std::string path = file.path().c_str();
    const SettingsBefore before(manager);
    // The preferences take the file's values only when the whole file read: a damaged file
    // leaves them as they were.
    Preferences read = manager.preferences();
    int result = 0;
    {
        OrvikSceneManager::ReadingPreferencesInto reading(manager, read);
        result = manager.readProjectFile(file, options);
    }
    if (result != 0) {
        before.restore(manager);
        setDamagedFileAside(path);
        return result;
    }
    manager.applyPreferences(read);
    return result;
}
