#include "io/decoder/library_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

LibraryStream::LibraryStream(int fd, const char* mode) {
    io_.read_proc = readProc;
    io_.write_proc = writeProc;
    io_.seek_proc = seekProc;
    io_.tell_proc = tellProc;
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return;
    lseek(own, 0, SEEK_SET);  // a stream that cannot be rewound is read from where it stands
    file_ = fdopen(own, mode);
    if (!file_) close(own);
}

LibraryStream::~LibraryStream() {
    if (file_) std::fclose(file_);
}

void LibraryStream::noteFailure() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool LibraryStream::flush() {
    if (!file_) return false;
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) noteFailure();
    return error_ == 0;
}

unsigned LibraryStream::readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* self = static_cast<LibraryStream*>(handle);
    errno = 0;
    const size_t n = std::fread(buffer, size, count, self->file_);
    if (n < count && std::ferror(self->file_)) self->noteFailure();
    return unsigned(n);
}

unsigned LibraryStream::writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* self = static_cast<LibraryStream*>(handle);
    errno = 0;
    const size_t n = std::fwrite(buffer, size, count, self->file_);
    if (n < count) self->noteFailure();
    return unsigned(n);
}

int LibraryStream::seekProc(fi_handle handle, long offset, int origin) {
    auto* self = static_cast<LibraryStream*>(handle);
    errno = 0;
    const int result = std::fseek(self->file_, offset, origin);
    if (result != 0) self->noteFailure();
    return result;
}

long LibraryStream::tellProc(fi_handle handle) {
    return std::ftell(static_cast<LibraryStream*>(handle)->file_);
}
