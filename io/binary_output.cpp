#include "io/binary_output.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "core/diagnostics.h"

namespace {

constexpr size_t kBinaryFlushBytes = 1 << 20;

// The value's bytes in the order asked.
template <typename T>
void ordered(T value, BinaryInput::ByteOrder order, uint8_t* out) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = order == BinaryInput::ByteOrder::Little ? i : sizeof(T) - 1 - i;
        out[i] = uint8_t(value >> (8 * shift));
    }
}

}  // namespace

BinaryOutput::BinaryOutput(const char* path, ByteOrder order, const char* tempPrefix)
    : path_(path ? path : ""), temp_(platform::TempFile::beside(path_, tempPrefix)), order_(order) {
    buffer_.reserve(kBinaryFlushBytes + 64);
}

BinaryOutput::~BinaryOutput() = default;

void BinaryOutput::u8(uint8_t value) {
    buffer_.push_back(value);
    if (buffer_.size() >= kBinaryFlushBytes) flush();
}

void BinaryOutput::u16(uint16_t value) {
    uint8_t b[2];
    ordered(value, order_, b);
    bytes(b, 2);
}

void BinaryOutput::u32(uint32_t value) {
    uint8_t b[4];
    ordered(value, order_, b);
    bytes(b, 4);
}

void BinaryOutput::f32(float value) {
    u32(std::bit_cast<uint32_t>(value));
}

void BinaryOutput::f64(double value) {
    uint8_t b[8];
    ordered(std::bit_cast<uint64_t>(value), order_, b);
    bytes(b, 8);
}

void BinaryOutput::zeros(int n) {
    if (n > 0) buffer_.resize(buffer_.size() + size_t(n), 0);
    if (buffer_.size() >= kBinaryFlushBytes) flush();
}

void BinaryOutput::bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
    if (buffer_.size() >= kBinaryFlushBytes) flush();
}

void BinaryOutput::cString(const char* text) {
    bytes(text, std::strlen(text) + 1);
}

void BinaryOutput::patchU32(int64_t offset, uint32_t value) {
    uint8_t b[4];
    ordered(value, order_, b);
    patch(offset, b, 4);
}

void BinaryOutput::patchU16(int64_t offset, uint16_t value) {
    uint8_t b[2];
    ordered(value, order_, b);
    patch(offset, b, 2);
}

void BinaryOutput::patch(int64_t offset, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int64_t at = offset + int64_t(i);
        if (at >= flushed_) {
            if (size_t(at - flushed_) < buffer_.size()) buffer_[size_t(at - flushed_)] = data[i];
        } else if (!failed_ && ::pwrite(temp_.fd(), data + i, 1, at) != 1) {
            failed_ = true;
        }
    }
}

void BinaryOutput::flush() {
    const uint8_t* p = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0 && !failed_ && isOpen()) {
        const ssize_t n = ::pwrite(temp_.fd(), p, left, flushed_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        p += n;
        left -= size_t(n);
        flushed_ += n;
    }
    flushed_ += int64_t(left);  // what could not be written still counts, so offsets stay true
    buffer_.clear();
}

int BinaryOutput::finish() {
    flush();
    if (!isOpen() || failed_ || temp_.replace(path_) != 0) {
        diagnostic("Cannot write '%s'.\n", path_.c_str());
        return -1;
    }
    return 0;
}
