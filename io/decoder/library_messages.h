#pragma once
// The image library's messages, and libtiff's, gathered while one file is read or written.
//
// Both libraries report through process-wide handlers. Once the handlers are installed, every
// error said while a LibraryMessages object lives on the thread is counted against the file that
// object watches, so a file the library half-read (a cut-short JPEG, a damaged TIFF strip) counts
// as failed even when the library hands back a picture. Warnings are dropped unless they say the
// picture may be incomplete; libtiff's "unknown tag" noise, which the image library's metadata
// reader provokes on every TIFF, is dropped too.

#include <string>

// Installs both libraries' handlers. Call after the image library is started.
void installLibraryMessageHandlers();

class LibraryMessages {
  public:
    LibraryMessages();
    ~LibraryMessages();
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

    bool failed() const { return failed_; }
    // The first error said, without its line ends; "" when none.
    const std::string& firstError() const { return firstError_; }

    // Counts an error against the innermost watch on this thread (none: dropped).
    static void noteError(const char* text);

  private:
    LibraryMessages* previous_;
    bool failed_ = false;
    std::string firstError_;
};
