#pragma once
// Writing a whole buffer to a file descriptor: write() may take fewer bytes than asked or be
// interrupted by a signal, so it is called again until everything is written.

#include <cstddef>

namespace platform {

// True when all size bytes were written; false on the first error (errno tells which).
bool writeAll(int fd, const void* data, size_t size);

}  // namespace platform
