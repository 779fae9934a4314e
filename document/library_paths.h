#pragma once
// Paths in the program's library folder: the product's folder in the user's documents (the
// documents folder, "Tolbrent", then the product's versioned folder), which holds the swatch
// libraries, the picture libraries the missing-picture search looks in, and the user's workspace
// and preference files.

class APath;

// The library folder, then the folder, then the subfolder when one is given (created when it is
// missing and the folder exists), then the file name as it is (nothing for null; a backslash in it is part of the name). The library folder
// itself is created when missing; when it still does not exist, out is left as it was.
void makeLibraryPath(const char* folder, const char* subfolder, const char* fileName, APath* out);
