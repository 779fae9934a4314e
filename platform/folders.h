#pragma once
// The folders the program reads and writes, found the freedesktop way.
//
// Every folder can be redirected through the environment, which is how tests keep away from the
// real home folder:
//   HOME                 the home folder (else the password database's entry)
//   XDG_DATA_HOME        the user's data folder (default ~/.local/share); absolute paths only
//   XDG_CONFIG_HOME      where user-dirs.dirs is looked for (default ~/.config)
//   XDG_DOCUMENTS_DIR    the documents folder when user-dirs.dirs does not name one
//   TOLBRENT_RESOURCES   the program's own read-only data folder
// Results are absolute paths without a trailing '/', except the root itself. Nothing here creates
// a folder.

#include <string>

namespace platform {

// The user's home folder.
std::string homeFolder();

// $XDG_DATA_HOME, or ~/.local/share.
std::string userDataFolder();

// The program's per-user data folder: userDataFolder() + "/tolbrent".
std::string appDataFolder();

// The user's documents folder as `xdg-user-dir DOCUMENTS` gives it: XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs, else from the environment, else ~/Documents.
std::string documentsFolder();

// The absolute path of the running executable (read once from /proc/self/exe).
std::string executablePath();

// The folder that holds the running executable.
std::string executableFolder();

// The program's own read-only data: $TOLBRENT_RESOURCES when set; else the "resources" folder
// beside the executable; else the installed "../share/tolbrent" from the executable's folder;
// else, for a program run from its build tree, the build tree's or the source tree's "resources"
// folder. The search runs once; the environment is read at each call.
std::string programDataFolder();

// The path without trailing '/' characters ("/" itself stays).
std::string withoutTrailingSlashes(std::string path);

// True when the path names an existing folder (symbolic links followed).
bool isFolder(const std::string& path);

// Creates the folder and any missing parents (mode 0777 less the umask). True when the folder
// exists afterwards.
bool makeFolders(const std::string& path);

}  // namespace platform
