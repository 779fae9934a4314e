#pragma once
// StringsIO: the keyword stream over text lines in memory (built-in scenes and presets kept as
// arrays of lines, and lines collected from a writer).
//
// Input is an array of lines ended by a null entry, or an AStringArray; each line reads as if a
// line end followed it. Output splits what is written at its line ends and appends each line,
// without its line end, to an AStringArray. The stream reads and writes no raw bytes.

#include "core/arrays.h"
#include "core/command_io.h"

class StringsIO : public CommandIO {
  public:
    explicit StringsIO(CommandEnabler* root, bool presetMode = false);
    // Appends a last unfinished line to the output.
    ~StringsIO() override;

    // Reads the lines of a null-terminated array (the array and its texts stay alive while they
    // are read). 0, or -1 when the array is null or its first entry is the end marker.
    int attachInputLines(const char* const* lines);
    // Reads the lines of a string array (which stays alive and unchanged while it is read). 0, or
    // -1 for null or an empty array.
    int attachInputStrings(const AStringArray* lines);
    // Appends the lines written from now on to the array (not owned).
    void attachOutputLines(AStringArray* out);
    // Appends the unfinished last line, if any.
    void finishOutput();

    int writeBytes(const void* bytes, int n) override;
    int readBytes(void* buf, int n) override;

  protected:
    bool loadWindow() override;
    bool rewindInput(int64_t position) override;
    int writeRaw(const char* text, int n) override;

  private:
    // Reads from the first line of one of the two inputs.
    void startInput(const char* const* lines, const AStringArray* strings);
    // The text and length of line i, or null past the last line.
    const char* lineAt(int i, int* length) const;
    void showLine(int index, int64_t offsetInLine);

    const char* const* lines_ = nullptr;
    const AStringArray* strings_ = nullptr;
    int lineIndex_ = 0;              // the line being read
    bool atLineEnd_ = false;         // the window is the line end after it
    int64_t lineStartPosition_ = 0;  // input position of the line's first byte

    AStringArray* output_ = nullptr;
    AString pending_;  // the unfinished line written so far
};
