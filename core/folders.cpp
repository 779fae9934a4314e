#include "core/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/temp_file.h"
#include "platform/trash.h"
#include "platform/write_all.h"

namespace {

std::string folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, size_t(slash - path));
}

// out = folder + '/' + name; false when the name did not fit whole.
bool appendWhole(const APath& folder, const char* name, APath* out) {
    folder.copyAndAppend(out, name);
    const int length = folder.length();
    const int slash = length > 0 && folder.c_str()[length - 1] != '/' ? 1 : 0;
    return out->length() == length + slash + int(std::strlen(name));
}

// Copies every entry of a folder into another, creating folders as needed. Entries that are
// neither files nor folders are passed over, and so are folders reached through a link (a link
// to a folder above would copy without end) and entries whose path does not fit in an APath
// (the cut path would name another entry, or the folder itself).
void copyFolderTree(const APath& source, const APath& destination) {
    if (!destination.exists() && !destination.createFolder(nullptr)) return;
    DIR* dir = opendir(source.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        APath from, to;
        if (!appendWhole(source, entry->d_name, &from) ||
            !appendWhole(destination, entry->d_name, &to)) {
            continue;
        }
        struct stat info {};
        if (lstat(from.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            copyFolderTree(from, to);
        } else if (S_ISREG(info.st_mode) ||
                   (S_ISLNK(info.st_mode) && stat(from.c_str(), &info) == 0 &&
                    S_ISREG(info.st_mode))) {
            copyFile(from, to);
        }
    }
    closedir(dir);
}

// A library folder: copied when the user has none; with force, the user's folder goes to the
// trash first. Without a factory copy the user's folder is never touched.
void installFolder(const APath& factory, const APath& library, const char* name, bool force) {
    APath source, target;
    factory.copyAndAppend(&source, name);
    library.copyAndAppend(&target, name);
    if (!platform::isFolder(source.c_str())) return;
    if (target.exists()) {
        if (!force) return;
        if (platform::moveToTrash(target.c_str()) != 0) return;
    }
    copyFolderTree(source, target);
}

void installFile(const APath& factory, const APath& appData, const char* word, bool force) {
    AString name = makeVersionedFolderName(kProductName, word);
    APath source, target;
    factory.copyAndAppend(&source, name.c_str());
    appData.copyAndAppend(&target, name.c_str());
    if (!source.exists()) return;
    if (target.exists() && !force) return;
    copyFile(source, target);
}

}  // namespace

void getAppDataFolder(APath* out, const char* name) {
    if (!out) return;
    std::string folder = platform::appDataFolder();
    platform::makeFolders(folder);
    *out = folder.c_str();
    if (name) out->append(name);
}

void getDocumentsFolder(APath* out, const char* folder, const char* sub, bool create) {
    if (!out) return;
    *out = platform::documentsFolder().c_str();
    if (folder) {
        out->append(kMakerFolderName);
        char named[APath::kBufferSize];
        if (std::strcmp(folder, "Libraries") == 0) {
            std::snprintf(named, sizeof named, "%s", folder);
        } else {
            std::snprintf(named, sizeof named, "%s %d", folder, kVersionNumber);
        }
        out->append(named);
    }
    if (sub) out->append(sub);
    if (create) platform::makeFolders(out->c_str());
}

void getProgramDataPath(APath* out, const char* name, const char* sub) {
    if (!out) return;
    std::string path = platform::programDataFolder();
    if (sub) path += std::string("/") + sub;
    if (name) path += std::string("/") + name;
    *out = path.size() > size_t(APath::kMaxLength) ? "" : path.c_str();
}

AString makeVersionedFolderName(const char* productName, const char* word) {
    AString name(kMakerFolderName);
    name += " ";
    name += productName ? productName : "";
    name += " ";
    name += AString(kVersionNumber);
    name += " ";
    name += word ? word : "";
    return name;
}

std::unique_ptr<APath> getFolderEntry(const APath& folder, int n, int /*flag*/) {
    if (n < 1) return nullptr;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return nullptr;
    const dirent* entry = nullptr;
    for (int i = 0; i < n; ++i) {
        entry = readdir(dir);
        if (!entry) break;
    }
    std::unique_ptr<APath> path;
    if (entry) {
        // The entry's name is this system's own: a backslash in it is part of the name.
        path = std::make_unique<APath>(folder);
        path->appendName(entry->d_name);
    }
    closedir(dir);
    return path;
}

std::vector<std::string> listFolderEntryNames(const APath& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

bool copyFile(const APath& source, const APath& destination) {
    if (source.isEmpty() || destination.isEmpty()) return false;
    if (source == destination) return true;

    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat from {};
    struct stat to {};
    if (fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
        close(in);
        return false;
    }
    if (stat(destination.c_str(), &to) == 0 && to.st_dev == from.st_dev &&
        to.st_ino == from.st_ino) {
        close(in);
        return true;  // another name of the same file
    }

    platform::TempFile temp(folderOf(destination.c_str()), ".tolbrent-copy-");
    bool ok = temp.isValid();
    std::vector<char> buffer(ok ? 256 * 1024 : 0);
    while (ok) {
        ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = platform::writeAll(temp.fd(), buffer.data(), size_t(n));
    }
    close(in);
    if (ok) ok = fchmod(temp.fd(), from.st_mode & 0777) == 0;
    // The temporary file goes with `temp` unless it was renamed into place.
    return ok && temp.renameTo(destination.c_str()) == 0;
}

void installFactoryFiles(const char* libraryFolder, bool swatches, bool workspaces,
                         bool animationPresets, bool gradients, bool prefs) {
    APath factory;
    getProgramDataPath(&factory, kFactoryFilesFolderName);
    if (factory.isEmpty()) return;

    APath library;
    getDocumentsFolder(&library, libraryFolder, nullptr, true);
    installFolder(factory, library, "Tolbrent Swatches", swatches);
    installFolder(factory, library, "Tolbrent Environments", swatches);
    installFolder(factory, library, "Tolbrent Maps", swatches);
    installFolder(factory, library, "Animator Presets", animationPresets);
    installFolder(factory, library, "Custom Edges", false);
    installFolder(factory, library, "Tolbrent Gradients", gradients);

    APath appData;
    getAppDataFolder(&appData);
    installFile(factory, appData, "System Workspaces", workspaces);
    installFile(factory, appData, "User Workspaces", workspaces);
    installFile(factory, appData, "Button Workspaces", workspaces);
    installFile(factory, appData, "Prefs", prefs);
}
