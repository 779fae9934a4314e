#pragma once
// The program's folders and the file operations built on them: the per-user data folder, the
// product's folders in the user's documents, the program's own data, folder listing, copying
// files, and installing the factory libraries.
//
// The folders themselves come from platform/folders.h (XDG rules, redirected by the environment).

#include <memory>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "core/a_string.h"

// The maker's folder in the documents folder and the first word of versioned file names.
inline constexpr const char* kMakerFolderName = "Tolbrent";
// The product, as it names its versioned files and its documents folder.
inline constexpr const char* kProductName = "Dravolenter";
// The version number that versioned folder and file names carry.
inline constexpr int kVersionNumber = 6;
// The folder of the program's data that holds the factory copies of the user's libraries.
inline constexpr const char* kFactoryFilesFolderName = "Support Files - Do not edit";

// The program's per-user data folder ($XDG_DATA_HOME/tolbrent, created when missing), then '/'
// and the name when one is given.
void getAppDataFolder(APath* out, const char* name = nullptr);

// A folder in the user's documents folder: the documents folder, the maker's folder "Tolbrent",
// the folder name followed by a blank and the version number ("Libraries" goes without the
// number), then the sub-name when given. Without a folder name: the documents folder, then the
// sub-name. With create set, every folder of the result is created when missing.
void getDocumentsFolder(APath* out, const char* folder, const char* sub = nullptr,
                        bool create = false);

// The program's own data folder (platform::programDataFolder), then '/' and the sub-name when
// given, then '/' and the name. The empty path when the result would be longer than 259 bytes.
void getProgramDataPath(APath* out, const char* name, const char* sub = nullptr);

// "Tolbrent", the product name, the version number and the word, joined by single blanks
// ("Tolbrent Dravolenter 6 Prefs").
AString makeVersionedFolderName(const char* productName, const char* word);

// The folder's n-th entry (n from 1) as folder + '/' + name, in the order the file system lists
// the folder, "." and ".." included. Null past the end, for n < 1, or when the folder cannot be
// listed. The flag is not used.
std::unique_ptr<APath> getFolderEntry(const APath& folder, int n, int flag = 0);
// The names of the folder's entries in the order getFolderEntry gives them (n = 1, 2, ...), from
// one reading of the folder: a caller that visits every entry lists the folder once rather than
// reading it from its start for each entry. Empty when the folder cannot be listed.
std::vector<std::string> listFolderEntryNames(const APath& folder);

// Copies a file's contents to the destination, replacing it. The copy is written to a temporary
// file beside the destination and renamed over it at the end, so a failed copy leaves no partial
// file and an existing destination intact. The same path (or the same file) counts as success.
bool copyFile(const APath& source, const APath& destination);

// Makes the user's copies of the factory libraries from the "Support Files - Do not edit" folder
// of the program's data:
//  - into the library folder (getDocumentsFolder (libraryFolder)): the folders "Tolbrent
//    Swatches", "Tolbrent Environments" and "Tolbrent Maps" (forced by swatches), "Animator
//    Presets" (forced by animationPresets), "Custom Edges" (never forced) and "Tolbrent
//    Gradients" (forced by gradients);
//  - into the per-user data folder: the System, User and Button workspace files (forced by
//    workspaces) and the "Prefs" file (forced by prefs), named as makeVersionedFolderName names
//    them for the product.
// A missing item is always copied. A forced folder is first moved to the trash, then copied
// afresh with its subfolders; a forced file is replaced. When the factory copy is missing the
// user's item is left alone. Failures are not reported.
void installFactoryFiles(const char* libraryFolder, bool swatches, bool workspaces,
                         bool animationPresets, bool gradients, bool prefs);
