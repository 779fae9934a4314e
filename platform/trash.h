#pragma once
// Moving files and folders to the user's trash, the freedesktop way, so that a replaced library
// can still be restored from the desktop's trash can.
//
// The home trash is userDataFolder() + "/Trash": the item goes to "files/<name>" and a
// "info/<name>.trashinfo" records where it came from and when. Names already in the trash get
// ".2", ".3", ... appended. An item on another file system is copied and then removed.

#include <string>

namespace platform {

// The home trash folder ($XDG_DATA_HOME/Trash).
std::string trashFolder();

// Moves a file, link or folder (with all its contents) to the trash. 0 on success; -1 when the
// path does not exist, ends in "." or "..", or could not be moved, in which case it stays where
// it was.
int moveToTrash(const std::string& path);

}  // namespace platform
