#include "io/file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

DescriptorBytes::DescriptorBytes(int fd) : fd_(fd) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size_ = int64_t(info.st_size);
}

size_t DescriptorBytes::readAt(int64_t offset, void* out, size_t n) const {
    if (offset < 0 || offset >= size_ || n == 0) return 0;
    n = size_t(std::min<int64_t>(int64_t(n), size_ - offset));
    uint8_t* to = static_cast<uint8_t*>(out);
    // Large reads go straight to the file; small ones through the window.
    if (n > kWindow / 2) {
        size_t done = 0;
        while (done < n) {
            const ssize_t got = pread(fd_, to + done, n - done, off_t(offset + int64_t(done)));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        return done;
    }
    const int64_t windowEnd = windowStart_ + int64_t(window_.size());
    if (windowStart_ < 0 || offset < windowStart_ || offset + int64_t(n) > windowEnd) {
        window_.resize(kWindow);
        size_t filled = 0;
        while (filled < kWindow) {
            const ssize_t got =
                pread(fd_, window_.data() + filled, kWindow - filled, off_t(offset) + off_t(filled));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            filled += size_t(got);
        }
        window_.resize(filled);
        windowStart_ = offset;
    }
    const size_t available =
        size_t(std::max<int64_t>(0, windowStart_ + int64_t(window_.size()) - offset));
    const size_t count = std::min(n, available);
    std::memcpy(to, window_.data() + (offset - windowStart_), count);
    return count;
}

size_t MemoryBytes::readAt(int64_t offset, void* out, size_t n) const {
    if (offset < 0 || uint64_t(offset) >= size_) return 0;
    const size_t count = std::min(n, size_ - size_t(offset));
    std::memcpy(out, data_ + offset, count);
    return count;
}
