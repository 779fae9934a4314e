#include "core/mem_cmd_io.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr size_t kMinimumBlock = 4096;

}  // namespace

MemCmdIO::MemCmdIO(CommandEnabler* root, bool presetMode) : ReaderCommandIO(root, presetMode) {}

MemCmdIO::~MemCmdIO() = default;

int MemCmdIO::setInputBlock(const GlobalMemBlock* block, int64_t startOffset) {
    if (!block || !block->data() || startOffset < 0 || uint64_t(startOffset) > block->size()) {
        return -1;
    }
    // Positions count from the start of the block, so messages name block offsets.
    auto reader = std::make_unique<AFileReader>(block->data(), int64_t(block->size()));
    reader->seek(startOffset);
    return startReaderInput(std::move(reader));
}

int MemCmdIO::setInputBytes(const void* data, int64_t size) {
    if (!data || size < 0) return -1;
    return startReaderInput(std::make_unique<AFileReader>(data, size));
}

int MemCmdIO::setOutputBlock(GlobalMemBlock* block, int64_t startOffset) {
    if (!block || startOffset < 0) return -1;
    if (outputLimit_ != 0 && uint64_t(startOffset) > outputLimit_) return -1;
    if (!block->data() || block->size() < uint64_t(startOffset)) {
        size_t size = std::max<size_t>(kMinimumBlock, size_t(startOffset) + kMinimumBlock);
        if (outputLimit_ != 0) size = std::min(size, outputLimit_);
        if (!block->resize(size)) return -1;
    }
    output_ = block;
    outPosition_ = startOffset;
    return 0;
}

int MemCmdIO::writeRaw(const char* text, int n) {
    if (!output_ || n < 0) return -1;
    size_t needed = size_t(outPosition_) + size_t(n);
    if (outputLimit_ != 0 && needed > outputLimit_) return -1;
    if (needed > output_->size()) {
        size_t size = std::max({needed, output_->size() * 2, kMinimumBlock});
        if (outputLimit_ != 0) size = std::min(size, outputLimit_);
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
