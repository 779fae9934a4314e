#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// Percent-encodes a path for the "Path=" line; '/' and the unreserved characters stay.
std::string escapePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return std::string();
    return std::string(cwd) + "/" + path;
}

enum class CrossMove { Done, CopyFailed, RemoveFailed };

// Moves across file systems: copies everything, then removes the original. When the copy fails
// the partial copy goes and the original stays; when only the removal fails the full copy stays
// in the trash (with its record) beside what is left of the original.
CrossMove copyThenRemove(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        fs::remove_all(to, error);
        return CrossMove::CopyFailed;
    }
    fs::remove_all(from, error);
    return error ? CrossMove::RemoveFailed : CrossMove::Done;
}

}  // namespace

std::string trashFolder() {
    return userDataFolder() + "/Trash";
}

int moveToTrash(const std::string& givenPath) {
    if (givenPath.empty()) return -1;  // never "the current folder"
    std::string path = withoutTrailingSlashes(absolutePath(givenPath));
    struct stat info {};
    if (path.empty() || path == "/" || lstat(path.c_str(), &info) != 0) return -1;

    std::string trash = trashFolder();
    if (!makeFolders(trash)) return -1;
    chmod(trash.c_str(), 0700);
    std::string files = trash + "/files";
    std::string infos = trash + "/info";
    mkdir(files.c_str(), 0700);
    mkdir(infos.c_str(), 0700);
    if (!isFolder(files) || !isFolder(infos)) return -1;

    std::string base = path.substr(path.rfind('/') + 1);
    // "dir/." and "dir/.." name a folder through another one: rename refuses them, and the
    // copy-then-remove across file systems would empty the folder they stand for.
    if (base == "." || base == "..") return -1;

    char date[32];
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string record = "[Trash Info]\nPath=" + escapePath(path) + "\nDeletionDate=" + date + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
        std::string infoPath = infos + "/" + name + ".trashinfo";
        std::string target = files + "/" + name;
        // The info file is claimed first, exclusively: it reserves the name against other
        // programs trashing at the same moment.
        int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat existing {};
        if (lstat(target.c_str(), &existing) == 0) {
            ::close(fd);
            unlink(infoPath.c_str());
            continue;
        }
        bool written = writeAll(fd, record.data(), record.size());
        if (::close(fd) != 0) written = false;
        if (!written) {
            unlink(infoPath.c_str());
            return -1;
        }
        if (std::rename(path.c_str(), target.c_str()) == 0) return 0;
        if (errno == EXDEV) {
            CrossMove moved = copyThenRemove(path, target);
            if (moved == CrossMove::Done) return 0;
            if (moved == CrossMove::RemoveFailed) return -1;
        }
        unlink(infoPath.c_str());
        return -1;
    }
    return -1;
}

}  // namespace platform
