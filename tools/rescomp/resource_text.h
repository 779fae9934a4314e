#pragma once
// Readers of the text formats of resources/. Each takes the file's text and a name for messages
// and throws ResourceError naming the line of the first fault.
//
// Common rules: one entry a line; blank lines and lines starting with '#' are skipped; texts are
// in double quotes with the escapes \" \\ \t \r \n; numbers are decimal.
//
//   menus/<id>.menu        POPUP "&File" [flags]      entries indented below it (spaces only)
//                          ITEM <id> "&New\tCtrl+N" [flags]   (a shortcut after \t must name a key)
//                          SEPARATOR
//                          flags: GRAYED DISABLED CHECKED DEFAULT
//   accelerators/<id>.acc  Ctrl+Shift+C 1012         (Ctrl, Shift, Alt; a letter, a digit or a
//                                                      key name such as F5, Delete, PageUp)
//   dialogs/<id>.dlg       DIALOG <id> "<title>" <w> <h> FONT "<face>" <points>
//                          ITEM <id> <kind> "<text>" <x> <y> <w> <h> [flags]
//                          kinds: defpush push check radio edit static group
//                          flags: multiline autohscroll hidden disabled right center number
//                                 border readonly password
//   strings.txt            <id> "<text>"             (an id may appear twice; order is kept)
//   cursors/cursors.txt    <id> <hotX> <hotY>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/shortcut.h"
#include "tools/rescomp/resource_model.h"

namespace rescomp {

Menu parseMenu(std::string_view text, int id, const std::string& fileName);
Accelerators parseAccelerators(std::string_view text, int id, const std::string& fileName);
Dialog parseDialog(std::string_view text, int id, const std::string& fileName);
std::vector<StringDef> parseStrings(std::string_view text, const std::string& fileName);

struct Hotspot {
    int id = 0;
    int x = 0, y = 0;
};
std::vector<Hotspot> parseHotspots(std::string_view text, const std::string& fileName);

// The key code of a key name as accelerator files write it ("R", "5", "F5", "Delete"); 0 if none.
using platform::keyFromName;

}  // namespace rescomp
