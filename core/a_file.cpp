#include "core/a_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool isLineBreak(int c) {
    return c == '\r' || c == '\n';
}

}  // namespace

AFile::AFile(const APath& path) : path_(&path) {}

AFile::AFile(const char* path) : ownPath_(std::make_unique<APath>(path)), path_(ownPath_.get()) {}

AFile::~AFile() {
    close();
}

int AFile::openWith(int flags) {
    close();
    if (path_->isEmpty()) return -1;
    int fd;
    do {
        fd = ::open(path_->c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // A folder is not a file to read or write.
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    fd_ = fd;
    mark_ = 0;
    return 0;
}

int AFile::openRead(int /*bufferSize*/) {
    return openWith(O_RDONLY);
}

int AFile::create(int /*fileType*/, int /*creator*/, int /*sizeOrFlags*/) {
    return openWith(O_WRONLY | O_CREAT | O_TRUNC);
}

int AFile::openAppend() {
    return openWith(O_WRONLY | O_CREAT | O_APPEND);
}

int AFile::openReadWrite() {
    return openWith(O_RDWR | O_CREAT);
}

void AFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = len_ = 0;
    bufferStart_ = 0;
}

int64_t AFile::getSize() {
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0) return 0;
    return int64_t(info.st_size);
}

bool AFile::fill() {
    if (pos_ < len_) return true;
    if (fd_ < 0) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kReadBufferSize);
    // With a buffer in use the descriptor stands at its end; otherwise at the logical position.
    int64_t start = len_ > 0 ? bufferStart_ + len_ : int64_t(lseek(fd_, 0, SEEK_CUR));
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.get(), kReadBufferSize);
    } while (n < 0 && errno == EINTR);
    pos_ = 0;
    len_ = n > 0 ? int(n) : 0;
    bufferStart_ = start;
    return len_ > 0;
}

bool AFile::dropReadBuffer() {
    if (len_ == 0) return true;
    bool ok = true;
    if (pos_ < len_) ok = lseek(fd_, bufferStart_ + pos_, SEEK_SET) >= 0;
    pos_ = len_ = 0;
    return ok;
}

int AFile::read(void* buf, int n) {
    if (fd_ < 0 || !buf || n <= 0) return 0;
    char* out = static_cast<char*>(buf);
    int done = 0;
    while (done < n) {
        if (pos_ < len_) {
            int take = len_ - pos_ < n - done ? len_ - pos_ : n - done;
            std::memcpy(out + done, buffer_.get() + pos_, size_t(take));
            pos_ += take;
            done += take;
            continue;
        }
        if (n - done >= kReadBufferSize) {
            // Large reads bypass the buffer; the descriptor is at the logical position.
            dropReadBuffer();
            ssize_t got;
            do {
                got = ::read(fd_, out + done, size_t(n - done));
            } while (got < 0 && errno == EINTR);
            if (got <= 0) break;
            done += int(got);
            continue;
        }
        if (!fill()) break;
    }
    return done;
}

int AFile::write(const void* buf, int n) {
    if (fd_ < 0 || !buf || n <= 0) return 0;
    if (!dropReadBuffer()) return 0;
    const char* data = static_cast<const char*>(buf);
    int done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, data + done, size_t(n - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += int(put);
    }
    return done;
}

int64_t AFile::tell() const {
    if (fd_ < 0) return -1;
    if (len_ > 0) return bufferStart_ + pos_;
    return int64_t(lseek(fd_, 0, SEEK_CUR));
}

int AFile::markPosition() {
    int64_t position = tell();
    if (position < 0) return -1;
    mark_ = position;
    return 0;
}

int AFile::seekFromMark(int64_t offset) {
    if (fd_ < 0) return -1;
    int64_t target = mark_ + offset;
    if (target < 0) return -1;
    // A target inside the buffered bytes needs no system call (chunk readers skip often).
    if (len_ > 0 && target >= bufferStart_ && target <= bufferStart_ + len_) {
        pos_ = int(target - bufferStart_);
        return 0;
    }
    pos_ = len_ = 0;
    return lseek(fd_, target, SEEK_SET) >= 0 ? 0 : -1;
}

int AFile::readExact(uint8_t* bytes, int n) {
    int got = 0;
    while (got < n) {
        int c = nextByte();
        if (c < 0) break;
        bytes[got++] = uint8_t(c);
    }
    return got;
}

int AFile::readByte(uint8_t* out) {
    int c = nextByte();
    if (c >= 0 && out) *out = uint8_t(c);
    return 0;
}

int AFile::readBigEndian16(uint16_t* out) {
    if (!out) return 0;
    uint8_t b[2] = {uint8_t(*out >> 8), uint8_t(*out)};
    readExact(b, 2);
    *out = uint16_t((b[0] << 8) | b[1]);
    return 0;
}

int AFile::readBigEndian32(uint32_t* out) {
    if (!out) return 0;
    uint8_t b[4] = {uint8_t(*out >> 24), uint8_t(*out >> 16), uint8_t(*out >> 8), uint8_t(*out)};
    readExact(b, 4);
    *out = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    return 0;
}

int AFile::readBigEndianFloat(float* out) {
    if (!out) return 0;
    uint32_t bits;
    std::memcpy(&bits, out, 4);
    readBigEndian32(&bits);
    std::memcpy(out, &bits, 4);
    return 0;
}

int AFile::writeByte(int value) {
    uint8_t b = uint8_t(value);
    write(&b, 1);
    return 0;
}

int AFile::writeBigEndian16(uint16_t value) {
    uint8_t b[2] = {uint8_t(value >> 8), uint8_t(value)};
    write(b, 2);
    return 0;
}

int AFile::writeBigEndian32(uint32_t value) {
    uint8_t b[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                    uint8_t(value)};
    write(b, 4);
    return 0;
}

int AFile::writeBigEndianFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return writeBigEndian32(bits);
}

int AFile::readLine(char* buf, int size) {
    if (!buf) return 0;
    if (size < 0) size = 0;
    // Line breaks before the first other byte are passed over.
    int c;
    while ((c = peekByte()) >= 0 && isLineBreak(c))
        ++pos_;
    int count = 0;
    while (count < size && (pos_ < len_ || fill())) {
        // Copy the run up to the next line break within this buffer and this line's room.
        const char* start = buffer_.get() + pos_;
        int avail = len_ - pos_ < size - count ? len_ - pos_ : size - count;
        const char* end = static_cast<const char*>(std::memchr(start, '\n', size_t(avail)));
        int run = end ? int(end - start) : avail;
        if (const void* cr = std::memchr(start, '\r', size_t(run))) {
            run = int(static_cast<const char*>(cr) - start);
        }
        std::memcpy(buf + count, start, size_t(run));
        count += run;
        pos_ += run;
        if (run < avail) {
            ++pos_;  // the line break ends the line and is consumed
            break;
        }
    }
    buf[count] = '\0';
    return count;
}

int AFile::readRawLine(char* buf, int max) {
    if (!buf) return 0;
    if (max < 0) max = 0;
    int count = 0;
    int c = nextByte();
    if (c < 0) {
        buf[0] = '\0';
        return 0;
    }
    if (isLineBreak(c)) {
        if (c == '\r' && peekByte() == '\n') ++pos_;
        if (max == 0) {
            buf[0] = '\0';
            return 0;
        }
        buf[0] = ' ';
        buf[1] = '\0';
        return 1;
    }
    pos_--;  // c came from the buffer; read it again below
    while (count < max) {
        c = nextByte();
        if (c < 0) break;
        if (isLineBreak(c)) {
            if (c == '\r' && peekByte() == '\n') ++pos_;
            buf[count] = '\0';
            return count;
        }
        buf[count++] = char(c);
    }
    // A line of exactly max bytes: its line break belongs to it, not to an empty next line.
    if (count == max) {
        c = peekByte();
        if (isLineBreak(c)) {
            ++pos_;
            if (c == '\r' && peekByte() == '\n') ++pos_;
        }
    }
    buf[count] = '\0';
    return count;
}
