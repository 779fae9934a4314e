#pragma once
// ReaderCommandIO: the part of the keyword streams over files and memory blocks that reads its
// input through an AFileReader, window by window, without copying.

#include <memory>

#include "core/a_file_reader.h"
#include "core/command_io.h"

class ReaderCommandIO : public CommandIO {
  public:
    using CommandIO::CommandIO;

  protected:
    // Takes the reader and starts reading at its current position. 0, or -1 (and no input)
    // when the reader is not open.
    int startReaderInput(std::unique_ptr<AFileReader> reader);
    AFileReader* reader() { return reader_.get(); }

    bool loadWindow() override;
    bool rewindInput(int64_t position) override;

  private:
    std::unique_ptr<AFileReader> reader_;
};
