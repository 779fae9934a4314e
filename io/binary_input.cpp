#include "io/binary_input.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/a_file.h"
#include "core/a_file_reader.h"

BinaryInput::BinaryInput(const char* path, ByteOrder order)
    : file_(std::make_unique<AFile>(path ? path : "")), order_(order) {
    if (file_->openRead() != 0) return;
    size_ = file_->getSize();
    reader_ = std::make_unique<AFileReader>(*file_);
}

BinaryInput::BinaryInput(const void* block, int64_t length, ByteOrder order)
    : reader_(std::make_unique<AFileReader>(block, std::max<int64_t>(length, 0))),
      order_(order),
      size_(std::max<int64_t>(length, 0)) {}

BinaryInput::~BinaryInput() = default;

bool BinaryInput::isOpen() const {
    return reader_ && reader_->isOpen();
}

int64_t BinaryInput::tell() const {
    return reader_ ? reader_->tell() : 0;
}

void BinaryInput::seek(int64_t position) {
    if (reader_) reader_->seek(std::clamp<int64_t>(position, 0, size_));
}

bool BinaryInput::bytes(void* out, int n) {
    const int got = (reader_ && n > 0) ? reader_->read(out, n) : 0;
    if (got < n) {
        std::memset(static_cast<uint8_t*>(out) + std::max(got, 0), 0, size_t(n - std::max(got, 0)));
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t BinaryInput::u8() {
    uint8_t b = 0;
    bytes(&b, 1);
    return b;
}

uint16_t BinaryInput::u16() {
    uint8_t b[2];
    bytes(b, 2);
    return order_ == ByteOrder::Little ? uint16_t(b[0] | b[1] << 8) : uint16_t(b[0] << 8 | b[1]);
}

uint32_t BinaryInput::u32() {
    uint8_t b[4];
    bytes(b, 4);
    if (order_ == ByteOrder::Little)
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

float BinaryInput::f32() {
    return std::bit_cast<float>(u32());
}

double BinaryInput::f64() {
    const uint64_t first = u32();
    const uint64_t second = u32();
    return std::bit_cast<double>(order_ == ByteOrder::Big ? first << 32 | second
                                                          : second << 32 | first);
}

std::string BinaryInput::string16(size_t maxKept) {
    const uint16_t length = u16();
    std::string text;
    char chunk[256];
    for (size_t left = length; left > 0 && !failed_;) {
        const size_t n = std::min(left, sizeof chunk);
        bytes(chunk, int(n));
        if (text.size() < maxKept) text.append(chunk, std::min(n, maxKept - text.size()));
        left -= n;
    }
    return text;
}
