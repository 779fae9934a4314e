#include "core/mem_cmd_io.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMinimumBlock = 4096;

}  // namespace

MemCmdIO::MemCmdIO(CommandEnabler* root, bool presetMode) : CommandIO(root, presetMode) {}

MemCmdIO::~MemCmdIO() = default;

int MemCmdIO::startInput() {
    setWindow(nullptr, nullptr, reader_->tell());
    resetInputState();
    return 0;
}

int MemCmdIO::setInputBlock(const GlobalMemBlock* block, int64_t startOffset) {
    if (!block || !block->data() || startOffset < 0 || uint64_t(startOffset) > block->size()) {
        return -1;
    }
    // Positions count from the start of the block, so messages name block offsets.
    reader_ = std::make_unique<AFileReader>(block->data(), int64_t(block->size()));
    reader_->seek(startOffset);
    return startInput();
}

int MemCmdIO::setInputBytes(const void* data, int64_t size) {
    if (!data || size < 0) return -1;
    reader_ = std::make_unique<AFileReader>(data, size);
    return startInput();
}

bool MemCmdIO::loadWindow() {
    if (!reader_) return false;
    reader_->skip(windowLength());
    int64_t base = reader_->tell();
    int64_t length = 0;
    const uint8_t* bytes = reader_->window(&length);
    if (!bytes || length <= 0) {
        setWindow(nullptr, nullptr, base);
        return false;
    }
    setWindow(bytes, bytes + length, base);
    return true;
}

bool MemCmdIO::rewindInput(int64_t position) {
    if (!reader_ || reader_->seek(position) != 0) return false;
    setWindow(nullptr, nullptr, position);
    return true;
}

int MemCmdIO::setOutputBlock(GlobalMemBlock* block, int64_t startOffset) {
    if (!block || startOffset < 0) return -1;
    if (!block->data() || block->size() < uint64_t(startOffset)) {
        size_t size = std::max<size_t>(kMinimumBlock, size_t(startOffset) + kMinimumBlock);
        if (!block->resize(size)) return -1;
    }
    output_ = block;
    outPosition_ = startOffset;
    return 0;
}

int MemCmdIO::writeRaw(const char* text, int n) {
    if (!output_ || n < 0) return -1;
    size_t needed = size_t(outPosition_) + size_t(n);
    if (needed > output_->size()) {
        size_t size = std::max({needed, output_->size() * 2, kMinimumBlock});
        if (!output_->resize(size)) return -1;
    }
    std::memcpy(static_cast<char*>(output_->data()) + outPosition_, text, size_t(n));
    outPosition_ += n;
    return 0;
}

int MemCmdIO::writeBytes(const void* bytes, int n) {
    if (!bytes || n < 0) return -1;
    if (writeRaw(static_cast<const char*>(bytes), n) != 0) {
        markWriteError();
        return -1;
    }
    return 0;
}

int MemCmdIO::finishOutput() {
    if (!output_) return -1;
    static const char kClosing[] = "**EndOfStream**\n";
    static const char kNul = '\0';
    if (writeRaw(kClosing, int(sizeof kClosing) - 1) != 0 || writeRaw(&kNul, 1) != 0) {
        markWriteError();
        return -1;
    }
    // The block keeps the text and its NUL: the bytes written plus one.
    output_->resize(size_t(outPosition_));
    --outPosition_;
    return 0;
}
