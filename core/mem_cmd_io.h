#pragma once
// MemCmdIO: the keyword stream over a memory block (a project kept in memory while the workspace
// is rebuilt, warp settings copied between layers).
//
// Input runs from a start offset of the block to its end, or to the token "**EndOfStream**",
// whichever comes first. Output is written into a block from a start offset on, growing the block
// as needed; finishOutput closes it with the line "**EndOfStream**" and cuts the block to the
// bytes written plus one (a NUL after the text).

#include "core/global_mem_block.h"
#include "core/reader_command_io.h"

class MemCmdIO : public ReaderCommandIO {
  public:
    explicit MemCmdIO(CommandEnabler* root, bool presetMode = false);
    ~MemCmdIO() override;

    // Reads the block from startOffset to its end; the block must stay alive and unchanged while
    // it is read. 0, or -1 for a null block or an offset outside it.
    int setInputBlock(const GlobalMemBlock* block, int64_t startOffset = 0);
    // Reads size bytes at data (not copied). 0, or -1 for null data or a negative size.
    int setInputBytes(const void* data, int64_t size);

    // Writes into the block from startOffset on; a block that holds nothing yet is allocated.
    // 0, or -1 for a null block, a negative offset or a block that cannot be had.
    int setOutputBlock(GlobalMemBlock* block, int64_t startOffset = 0);
    // Writes the line "**EndOfStream**" and a NUL, and cuts the block to the bytes written plus
    // one. 0, or -1 without an output block or when the block could not grow.
    int finishOutput();
    // The most bytes the block may hold from its start, the closing line and NUL included; a
    // write that would pass it fails (0: no limit). Set before setOutputBlock.
    void setOutputLimit(size_t maxBytes) { outputLimit_ = maxBytes; }
    // The end of the text written so far, as an offset in the block.
    int64_t outputEnd() const { return outPosition_; }

    int writeBytes(const void* bytes, int n) override;

  protected:
    int writeRaw(const char* text, int n) override;

  private:
    GlobalMemBlock* output_ = nullptr;
    int64_t outPosition_ = 0;
    size_t outputLimit_ = 0;
};
