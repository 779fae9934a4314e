#pragma once
// Reading a whole resources/ folder:
//   strings.txt, menus/<id>.menu, accelerators/<id>.acc, dialogs/<id>.dlg,
//   bitmaps/<id>[-name].png, icons/<id>[-name].png, cursors/<id>[-name].png with
//   cursors/cursors.txt holding every cursor's hotspot, and an optional README.md.
// Anything else, two resources of one kind with one id, or a cursor without hotspot is a fault.

#include <string>

#include "tools/rescomp/resource_model.h"

namespace rescomp {

// Every resource of the folder, each kind sorted by id. Throws ResourceError.
ResourceSet loadResourceFolder(const std::string& folder);

// The id at the start of a resource file's name ("22000-tab-thumb-left.png" -> 22000); -1 when
// the name does not start with a positive number followed by '-' or the extension.
int idFromFileName(const std::string& fileName);

}  // namespace rescomp
