#pragma once
// TerminalIO: the keyword stream on the console, for diagnostics: commands typed line by line,
// lines written to the terminal. It reads and writes no raw bytes. Any pair of C streams may stand
// in for the console.

#include <cstdio>

#include "core/command_io.h"

class TerminalIO : public CommandIO {
  public:
    explicit TerminalIO(CommandEnabler* root, bool presetMode = false, std::FILE* input = stdin,
                        std::FILE* output = stdout);
    ~TerminalIO() override;

    int writeBytes(const void* bytes, int n) override;
    int readBytes(void* buf, int n) override;

  protected:
    bool loadWindow() override;
    int writeRaw(const char* text, int n) override;

  private:
    std::FILE* input_;
    std::FILE* output_;
    char* line_ = nullptr;  // the line read last (getline's buffer)
    size_t lineCapacity_ = 0;
    int64_t position_ = 0;  // input position after the line read last
};
