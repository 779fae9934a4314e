#include "core/a_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "core/file_kind.h"
#include "core/folders.h"

// Paths are stored in arrays and records and copied as plain bytes.
static_assert(sizeof(APath) == APath::kBufferSize);
static_assert(APath::kBufferSize == PATH_MAX, "a path holds every path the system opens");
static_assert(std::is_trivially_copyable_v<APath>);

namespace {

// The number of bytes of text (length bytes) that fit in max bytes without splitting a UTF-8
// character. Bytes that are not UTF-8 are cut where they fall (a character is at most 4 bytes).
int fittingLength(const char* text, int length, int max) {
    if (length <= max) return length;
    int n = max;
    for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80;
         ++back) {
        --n;
    }
    if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n = max;  // not UTF-8 after all
    return n;
}

void copyCut(const char* text, int length, char* buf, int size) {
    if (!buf || size <= 0) return;
    int n = fittingLength(text, length, size - 1);
    std::memcpy(buf, text, size_t(n));
    buf[n] = '\0';
}

// Where the dot of a file name's extension stands for setExtension and overwriteBeforeExtension:
// names longer than 4 characters with a '.' at one of their last five positions, the one nearest
// the end. -1 otherwise.
int extensionDot(const char* name, int length) {
    if (length <= 4) return -1;
    for (int i = length - 1; i >= length - 5; --i) {
        if (name[i] == '.') return i;
    }
    return -1;
}

}  // namespace

APath::APath(const char* text) {
    *this = text;
}

APath& APath::operator=(const char* text) {
    if (!text) {
        text_[0] = '\0';
        return *this;
    }
    assign(text, int(strnlen(text, kBufferSize + 4)));
    return *this;
}

void APath::assign(const char* text, int length) {
    int n = fittingLength(text, length, kMaxLength);
    std::memmove(text_, text, size_t(n));  // the text may be part of this path
    text_[n] = '\0';
}

bool APath::operator==(const char* text) const {
    return text && std::strcmp(text_, text) == 0;
}

bool APath::operator==(const APath& other) const {
    return std::strcmp(text_, other.text_) == 0;
}

int APath::length() const {
    return int(std::strlen(text_));
}

void APath::copyTo(char* buf, int size) const {
    copyCut(text_, length(), buf, size);
}

void APath::setPath(const char* text, bool convert) {
    *this = text;
    // A path starting with '/' is this system's own: a backslash in it is part of a name.
    if (!convert || text_[0] == '/') return;
    if (std::strchr(text_, '\\')) {
        for (char* c = text_; *c; ++c) {
            if (*c == '\\') *c = '/';
        }
    } else if (!std::strchr(text_, '/')) {
        for (char* c = text_; *c; ++c) {
            if (*c == ':') *c = '/';
        }
    }
}

void APath::setPlain(const char* text) {
    *this = text;
    for (char* c = text_; *c; ++c) {
        if (*c == '\\') *c = '/';
    }
}

void APath::setFromText(const char* text) {
    if (!text || text[0] == '\0' || text[0] == ',') {
        text_[0] = '\0';
        return;
    }
    // Stored paths may be followed by two integers ("path,12,34"); the path ends before them.
    int length = int(std::strlen(text));
    int end = length;
    for (int field = 0; field < 2; ++field) {
        int i = end;
        while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9')
            --i;
        bool digits = i < end;
        if (digits && i > 0 && (text[i - 1] == '-' || text[i - 1] == '+')) --i;
        if (!digits || i == 0 || text[i - 1] != ',') {
            end = length;
            break;
        }
        end = i - 1;
    }

    char work[kBufferSize + 16];
    int n = fittingLength(text, end, int(sizeof work) - 1);
    std::memcpy(work, text, size_t(n));
    work[n] = '\0';
    // As in setPath: a path starting with '/' is this system's own, its backslashes are names'.
    if (work[0] != '/' && std::memchr(work, '\\', size_t(n))) {
        for (int i = 0; i < n; ++i) {
            if (work[i] == '\\') work[i] = '/';
        }
        assign(work, n);
    } else if (std::memchr(work, ':', size_t(n)) && !std::memchr(work, '/', size_t(n))) {
        // A colon path names a volume first; volumes are mounted below /Volumes.
        for (int i = 0; i < n; ++i) {
            if (work[i] == ':') work[i] = '/';
        }
        if (work[0] == '/') {
            assign(work, n);
        } else {
            char prefixed[kBufferSize + 32];
            int total = std::snprintf(prefixed, sizeof prefixed, "/Volumes/%s", work);
            assign(prefixed, total < int(sizeof prefixed) ? total : int(sizeof prefixed) - 1);
        }
    } else {
        assign(work, n);
    }
}

void APath::append(const char* component) {
    appendComponent(component, true);
}

void APath::appendName(const char* name) {
    appendComponent(name, false);
}

void APath::appendComponent(const char* component, bool backslashSeparates) {
    if (!component) return;
    int length = this->length();
    bool needSlash = length > 0 && text_[length - 1] != '/';
    // A path ending in '/' takes the component without its leading '/', so none is doubled.
    if (length > 0 && !needSlash) {
        while (*component == '/' || (backslashSeparates && *component == '\\'))
            ++component;
    }
    char work[kBufferSize + 1];
    int n = 0;
    if (needSlash && length < kMaxLength) work[n++] = '/';
    for (const char* c = component; *c && n < int(sizeof work) - 1; ++c) {
        work[n++] = backslashSeparates && *c == '\\' ? '/' : *c;
    }
    int room = kMaxLength - length;
    if (room <= 0) return;
    n = fittingLength(work, n, room);
    std::memcpy(text_ + length, work, size_t(n));
    text_[length + n] = '\0';
}

void APath::copyAndAppend(APath* out, const char* component) const {
    if (!out) return;
    *out = *this;
    out->append(component);
}

int APath::fileNameStart() const {
    const char* slash = std::strrchr(text_, '/');
    return slash ? int(slash - text_) + 1 : 0;
}

void APath::getFileName(char* buf, int size) const {
    int start = fileNameStart();
    copyCut(text_ + start, length() - start, buf, size);
}

void APath::setFileName(const char* name) {
    if (!name) return;
    int start = fileNameStart();
    int room = kMaxLength - start;
    int n = fittingLength(name, int(strnlen(name, kBufferSize + 4)), room);
    std::memmove(text_ + start, name, size_t(n));
    text_[start + n] = '\0';
}

void APath::removeLastComponent(bool keepSlash) {
    const char* slash = std::strrchr(text_, '/');
    if (!slash) return;
    int at = int(slash - text_);
    text_[keepSlash ? at + 1 : at] = '\0';
}

void APath::setExtension(const char* extension) {
    if (!extension) return;
    if (*extension == '.') ++extension;
    int start = fileNameStart();
    int nameLength = length() - start;
    if (nameLength <= 4) return;
    int dot = extensionDot(text_ + start, nameLength);
    int cut = dot >= 0 ? start + dot + 1 : start + nameLength;
    char tail[kBufferSize + 2];
    int n = std::snprintf(tail, sizeof tail, "%s%s", dot >= 0 ? "" : ".", extension);
    if (n < 0) return;
    text_[cut] = '\0';
    int room = kMaxLength - cut;
    n = fittingLength(tail, n < int(sizeof tail) ? n : int(sizeof tail) - 1, room);
    std::memcpy(text_ + cut, tail, size_t(n));
    text_[cut + n] = '\0';
}

void APath::setKindExtension(int fileKind) {
    const char* extension = fileKindExtension(fileKind);
    if (!extension) return;  // the removed extension would only be put back
    int start = fileNameStart();
    int end = length();
    for (int i = end - 1; i >= end - 4 && i > start; --i) {
        if (text_[i] == '.') {
            end = i;
            break;
        }
    }
    text_[end] = '\0';
    int n = fittingLength(extension, int(std::strlen(extension)), kMaxLength - end);
    std::memcpy(text_ + end, extension, size_t(n));
    text_[end + n] = '\0';
}

void APath::overwriteBeforeExtension(const char* text) {
    if (!text) return;
    int start = fileNameStart();
    int nameLength = length() - start;
    int dot = extensionDot(text_ + start, nameLength);
    int count = int(std::strlen(text));
    if (dot < 0 || dot < count) return;
    std::memcpy(text_ + start + dot - count, text, size_t(count));
}

bool APath::exists() const {
    struct stat info {};
    return text_[0] != '\0' && stat(text_, &info) == 0;
}

bool APath::createFolder(const char* name) const {
    APath folder = *this;
    if (name) folder.append(name);
    return !folder.isEmpty() && mkdir(folder.text_, 0777) == 0;
}

int APath::remove() const {
    if (isEmpty()) return 0;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(text_), error);
    return error ? -1 : 0;
}

int APath::moveTo(const char* destination) const {
    if (!destination || !*destination || isEmpty()) return -1;
    if (renameat2(AT_FDCWD, text_, AT_FDCWD, destination, RENAME_NOREPLACE) == 0) return 0;
    if (errno == EINVAL || errno == ENOSYS) {
        // The file system cannot rename without replacing: check first.
        struct stat info {};
        if (lstat(destination, &info) == 0) return -1;
        if (std::rename(text_, destination) == 0) return 0;
    }
    if (errno != EXDEV) return -1;
    // Another file system: a file is copied and the original removed; folders do not move.
    struct stat info {};
    if (lstat(text_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    if (lstat(destination, &info) == 0) return -1;
    if (!copyFile(*this, APath(destination))) return -1;
    if (unlink(text_) != 0) {
        unlink(destination);
        return -1;
    }
    return 0;
}
