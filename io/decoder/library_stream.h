#pragma once
// An open file handed to the image library as a stream, so the library never opens a file by
// name (its messages quote names into a fixed buffer) and every write it makes is checked.
//
// The library ignores the result of most of its writes: a stream remembers the first failed
// write, seek or read error, so a save onto a full disk is seen as failed whatever the library
// says.

#include <FreeImage.h>

#include <cstdio>

class LibraryStream {
  public:
    // Takes a descriptor of its own (dup of fd; the caller's stays open) positioned at the start
    // of the file where it can be; mode as fopen's. isOpen() is false when that failed.
    LibraryStream(int fd, const char* mode);
    ~LibraryStream();
    LibraryStream(const LibraryStream&) = delete;
    LibraryStream& operator=(const LibraryStream&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    FreeImageIO* io() { return &io_; }
    fi_handle handle() { return this; }

    // Writes out what is buffered; false (with the errno kept) when it, or any write before it,
    // failed.
    bool flush();
    // 0, or the errno of the first failure.
    int error() const { return error_; }

  private:
    static unsigned readProc(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static int seekProc(fi_handle handle, long offset, int origin);
    static long tellProc(fi_handle handle);
    void noteFailure();

    std::FILE* file_ = nullptr;
    FreeImageIO io_{};
    int error_ = 0;
};
