#pragma once
// Reading an open file at an offset, and the little-endian fields of file headers, for the
// decoder's own small readers.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

// Reads up to size bytes from offset (the file position is left alone); the count read, short
// past the end or on an error.
inline size_t readAt(int fd, int64_t offset, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

inline uint32_t littleEndian16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
