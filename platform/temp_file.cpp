#include "platform/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/folders.h"

namespace platform {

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

std::string TempFile::tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && tmp[0] == '/' && isFolder(tmp)) return withoutTrailingSlashes(tmp);
    return "/tmp";
}

}  // namespace platform
