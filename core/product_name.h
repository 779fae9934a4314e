#pragma once
// The product's name as its user reads it: the window title, the dialogs and messages, the file
// choosers' type names and the desktop entry. What the program stores keeps the name it has
// always written (kProductName in core/folders.h: the versioned file and folder names, the
// version line of projects and preferences, the file-type identifiers), so files of every
// earlier version are still found and read.

inline constexpr const char* kShownProductName = "Tolbrent";
