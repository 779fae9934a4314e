#pragma once
// The preferences file: "Tolbrent Dravolenter 6 Prefs" in the per-user data folder, the settings
// block of the scene manager written in preferences mode (with the recent projects, the text
// favourites, the document's animation globals and the managers' blocks).
//
// A save writes a file beside it and renames it into place, so the file is always whole, also
// when two instances of the program save at once. Our files open with kPreferencesFileHeader and
// end with the stream's end mark: a file that opens with the header and lacks the end mark was
// cut short. A file that is cut short or fails to read is renamed aside (kept for the user), the
// preferences stay at their defaults and a warning says so; the next save writes a new file.

#include <string>

class AFile;
class OrvikSceneManager;
struct ProjectReadOptions;

inline constexpr const char* kPreferencesFileHeader = "# Tolbrent preferences";
// What a damaged preferences file is renamed to, with " 2", " 3"... when that name is taken.
inline constexpr const char* kDamagedPreferencesSuffix = ".damaged";

// Renames a damaged settings file beside itself, with kDamagedPreferencesSuffix (and " 2",
// " 3"... when that name is taken, so no earlier damaged copy is overwritten). The name it now
// has, or "" when it could not be moved (it then stays).
std::string moveDamagedFileAside(const std::string& path);

// The preferences file's path in the per-user data folder (the folder made when missing).
std::string preferencesFilePath();

// The message for a settings file that cannot be written, naming the file (not its path).
void showUnwritableSettingsFile(const char* fileName);

// Writes the preferences file from the manager's settings and the document (whose undo history
// is cleared), then the user-drawn bevel library. 0, or the failure's code after the "Unable to
// open" message; the file that was there is then unchanged.
int savePrefs(OrvikSceneManager& manager);

// True when the file at the path may be read: it is not empty and, when it opens with our header,
// it ends with the end mark. Otherwise the file is renamed aside and the warning shown.
bool checkPreferencesFile(const std::string& path);

// Reads the open preferences file into the manager (as OrvikSceneManager::readProjectFile): its
// preference lines into a record that the manager applies, in one call, once the whole file read.
// When a line fails, what the file had set is undone (the preferences are left as they were, the
// program-wide switches, the renderer's settings and the window placements as they were before,
// no favourites), the file is renamed aside and the warning shown. The read's result.
int readPreferencesFile(OrvikSceneManager& manager, AFile& file, const ProjectReadOptions& options);
