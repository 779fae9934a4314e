#pragma once
// The program's file types made known to the user's own desktop at each start: the desktop entry,
// the MIME package and the icons go into the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share) with the path of the program that runs, so that a program that was moved or
// copied still opens its files. The icons come from the resources compiled into the program.

#include <string>

#include "app/shell/file_associations.h"

// The writer that saves an icon resource of the program as a PNG file (through a file beside it,
// renamed into place, so that two programs starting at once never leave half an icon).
IconFileWriter iconResourcesAsPng();

// Writes the files into the user's data folder for the running program. Nothing stops the start
// when this fails: the files are written again at the next one. False, with the reason in *why
// when given, when a file could not be written.
bool writeUserDesktopFiles(std::string* why = nullptr);
