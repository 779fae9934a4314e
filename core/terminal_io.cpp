#include "core/terminal_io.h"

#include <cstdlib>

TerminalIO::TerminalIO(CommandEnabler* root, bool presetMode, std::FILE* input, std::FILE* output)
    : CommandIO(root, presetMode), input_(input), output_(output) {}

TerminalIO::~TerminalIO() {
    if (output_) std::fflush(output_);
    std::free(line_);
}

bool TerminalIO::loadWindow() {
    if (!input_) return false;
    ssize_t length = getline(&line_, &lineCapacity_, input_);
    if (length <= 0) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(line_);
    setWindow(bytes, bytes + length, position_);
    position_ += length;
    return true;
}

int TerminalIO::writeRaw(const char* text, int n) {
    if (!output_) return -1;
    if (std::fwrite(text, 1, size_t(n), output_) != size_t(n)) return -1;
    return 0;
}

int TerminalIO::writeBytes(const void* /*bytes*/, int /*n*/) {
    return -1;
}

int TerminalIO::readBytes(void* /*buf*/, int /*n*/) {
    return -1;
}
