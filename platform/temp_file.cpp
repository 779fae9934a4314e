#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/folders.h"

namespace platform {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The creation mask, read without changing it (umask() would, for every thread at once).
mode_t creationMask() {
    unsigned mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        }
        std::fclose(status);
    }
    return mode_t(mask);
}

// The permissions a file written in the destination's place takes: the replaced file's, or
// those of a new file.
mode_t permissionsFor(const std::string& destination) {
    struct stat info {};
    if (stat(destination.c_str(), &info) == 0) return info.st_mode & 07777;
    return 0666 & ~creationMask();
}

}  // namespace

TempFile::TempFile(const std::string& folder, const std::string& prefix) {
    std::string base = withoutTrailingSlashes(folder.empty() ? tempFolder() : folder);
    std::string pattern = (base == "/" ? "" : base) + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return;
    fd_ = fd;
    path_ = name.data();
    owned_ = true;
}

TempFile::~TempFile() {
    closeFile();
    if (owned_ && !path_.empty()) unlink(path_.c_str());
}

int TempFile::closeFile() {
    if (fd_ < 0) return 0;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : -1;
}

int TempFile::renameTo(const std::string& destination) {
    if (!isValid() || !owned_) return -1;
    if (closeFile() != 0) return -1;
    if (std::rename(path_.c_str(), destination.c_str()) != 0) return -1;
    owned_ = false;
    path_ = destination;
    return 0;
}

TempFile TempFile::beside(const std::string& destination, const std::string& prefix) {
    return TempFile(folderOf(destination), prefix);
}

int TempFile::replace(const std::string& destination) {
    if (fd_ < 0) return -1;
    if (fsync(fd_) != 0 || fchmod(fd_, permissionsFor(destination)) != 0) return -1;
    return renameTo(destination);
}

std::string TempFile::tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && tmp[0] == '/' && isFolder(tmp)) return withoutTrailingSlashes(tmp);
    return "/tmp";
}

}  // namespace platform
