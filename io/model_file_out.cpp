#include "io/model_file_out.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kModelFileFlushBytes = 1 << 20;

}  // namespace

ModelFileOut::ModelFileOut(const char* path, const char* prefix)
    : path_(path ? path : ""), temp_(platform::TempFile::beside(path_, prefix)) {
    buffer_.reserve(kModelFileFlushBytes + 4096);
}

void ModelFileOut::bytes(std::span<const unsigned char> data) {
    buffer_.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (buffer_.size() >= kModelFileFlushBytes) flush();
}

void ModelFileOut::text(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kModelFileFlushBytes) flush();
}

void ModelFileOut::bigEndian16(uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value)};
    bytes(b);
}

void ModelFileOut::bigEndian32(uint32_t value) {
    const unsigned char b[4] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    bytes(b);
}

void ModelFileOut::bigEndianFloat(float value) {
    bigEndian32(std::bit_cast<uint32_t>(value));
}

void ModelFileOut::bigEndianDouble(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    bigEndian32(uint32_t(bits >> 32));
    bigEndian32(uint32_t(bits));
}

void ModelFileOut::zeros(int n) {
    if (n > 0) buffer_.append(size_t(n), '\0');
    if (buffer_.size() >= kModelFileFlushBytes) flush();
}

void ModelFileOut::patchBigEndian32(int64_t offset, uint32_t value) {
    const unsigned char b[4] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    if (offset >= flushed_) {
        const size_t at = size_t(offset - flushed_);
        if (at + 4 <= buffer_.size()) std::memcpy(buffer_.data() + at, b, 4);
        return;
    }
    flush();  // the field may reach into the buffered bytes
    writeAt(offset, b, 4);
}

int ModelFileOut::finish() {
    flush();
    if (failed_ || !isOpen() || temp_.replace(path_) != 0) return -1;
    return 0;
}

void ModelFileOut::flush() {
    writeAt(flushed_, reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
    flushed_ += int64_t(buffer_.size());
    buffer_.clear();
}

void ModelFileOut::writeAt(int64_t offset, const unsigned char* data, size_t n) {
    while (n > 0 && !failed_) {
        const ssize_t written = ::pwrite(temp_.fd(), data, n, off_t(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        data += written;
        offset += written;
        n -= size_t(written);
    }
}
