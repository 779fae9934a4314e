#pragma once
// The program's file types on the desktop: the seven kinds of file it opens, each a MIME type with
// its icon, made known through a desktop entry and a shared-mime-info package.
//
// One table serves both places these files go: the install (share/ under the install prefix,
// written by the tolbrent-desktop-files program at `cmake --install`) and the user's own data
// folder ($XDG_DATA_HOME), where the program may write them again at each start so that a program
// that was moved or copied still opens its files.

#include <functional>
#include <string>
#include <vector>

struct FileAssociation {
    const char* extension;  // with the dot, lower case (".vqa")
    const char* typeName;   // the type's name, which doubles as its description
    int iconResource;       // the icon resource the type shows (resources/icons/<id>-<name>.png)
};

// The program's file types, in the order they are made known.
const std::vector<FileAssociation>& fileAssociations();

// The type's MIME type: "application/x-" and the type's name in lower case with '.' as '-'
// ("Tolbrent.Dravolenter.Project" is "application/x-tolbrent-dravolenter-project").
std::string mimeTypeOf(const FileAssociation& association);
// The icon name the desktop looks the type's icon up by: the MIME type with '/' as '-'.
std::string mimeIconNameOf(const FileAssociation& association);

// The program's icon name (share/icons/hicolor/48x48/apps/tolbrent.png) and its icon resource.
inline constexpr const char* kProgramIconName = "tolbrent";
inline constexpr int kProgramIconResource = 209;

// The desktop entry (applications/tolbrent.desktop) that starts the program at programPath with a
// file and lists the file types it opens.
std::string desktopEntryText(const std::string& programPath);
// The shared-mime-info package (mime/packages/tolbrent.xml) declaring the file types by their
// extensions, any letter case.
std::string mimePackageText();

// Writes the PNG file of an icon resource to a path whose folder exists; false when it cannot.
using IconFileWriter = std::function<bool(int iconResource, const std::string& path)>;
// The writer that copies the icon files of a folder of them ("<id>-<name>.png", resources/icons:
// what the install has at hand; the running program has its icons compiled in instead).
IconFileWriter iconFilesCopiedFrom(const std::string& iconFolder);

// Writes into a share folder (/usr/local/share, ~/.local/share): the desktop entry, the MIME
// package, and the program's and the file types' icons through writeIcon; folders are made as
// needed. The paths of the files written are appended to *written when given. False, with the
// reason in *why, when a file or an icon could not be written.
bool writeDesktopFiles(const std::string& shareFolder, const std::string& programPath,
                       const IconFileWriter& writeIcon, std::string* why,
                       std::vector<std::string>* written = nullptr);
