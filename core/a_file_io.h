#pragma once
// AFileIO: the keyword stream over files.
//
// Input comes from a file opened by path (openInputFile) or from an open AFile that the caller
// owns (attachInputFile), read from its current position through AFileReader's 512000-byte
// buffer. Output goes to an open AFile that the caller owns (attachOutputFile) through a buffer
// of the stream's own. The buffer is written out whenever the target stack is back at the depth
// it had when the file was attached (after each top-level line and after each top-level block),
// so a caller that closes the file after its last complete block loses nothing. A caller that
// closes the file while blocks are still open must call flush () first.

#include <memory>

#include "core/a_file.h"
#include "core/reader_command_io.h"

class AFileIO : public ReaderCommandIO {
  public:
    static constexpr int kOutputBufferSize = 64 * 1024;

    explicit AFileIO(CommandEnabler* root, bool presetMode = false);
    // Writes out what is still buffered.
    ~AFileIO() override;

    // Reads the file at the path. 0, or -1 when it cannot be opened for reading.
    int openInputFile(const APath& path);
    // Reads an open file (not owned) from its current position. 0, or -1 for null or a closed
    // file.
    int attachInputFile(AFile* file);
    // Writes into an open file (not owned). 0, or -1 for null.
    int attachOutputFile(AFile* file);

    int writeLine() override;
    int writeBytes(const void* bytes, int n) override;
    // Writes the buffered output into the file. 0, or -1 when the file took less.
    int flush();

  protected:
    int writeRaw(const char* text, int n) override;

  private:
    AFile* output_ = nullptr;
    std::unique_ptr<char[]> outBuffer_;
    int outLength_ = 0;
    int flushDepth_ = 0;  // the target depth at which the output is written out
};
