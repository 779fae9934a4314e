#include "io/big_endian_input.h"

#include <algorithm>
#include <bit>
#include <cstring>

BigEndianInput::BigEndianInput(AFile& file)
    : file_(file), size_(file.getSize()), position_(file.tell() > 0 ? file.tell() : 0) {}

void BigEndianInput::read(void* out, int64_t n) {
    auto* bytes = static_cast<unsigned char*>(out);
    std::memset(bytes, 0, size_t(n));
    if (n > remaining()) ended_ = true;
    int64_t done = 0;
    while (done < n && position_ < size_) {
        const int chunk = int(std::min<int64_t>(n - done, 1 << 20));
        const int got = file_.read(bytes + done, chunk);
        if (got <= 0) {
            ended_ = true;
            position_ = size_;
            break;
        }
        done += got;
        position_ += got;
    }
}

uint8_t BigEndianInput::u8() {
    uint8_t b = 0;
    read(&b, 1);
    return b;
}

uint16_t BigEndianInput::u16() {
    unsigned char b[2];
    read(b, 2);
    return uint16_t((b[0] << 8) | b[1]);
}

uint32_t BigEndianInput::u32() {
    unsigned char b[4];
    read(b, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

float BigEndianInput::f32() {
    return std::bit_cast<float>(u32());
}

double BigEndianInput::f64() {
    const uint64_t high = u32();
    return std::bit_cast<double>((high << 32) | u32());
}

std::string BigEndianInput::string16(size_t maxKept) {
    const uint16_t length = u16();
    std::string text;
    char chunk[256];
    for (size_t left = length; left > 0 && !ended_;) {
        const size_t n = std::min(left, sizeof chunk);
        read(chunk, int64_t(n));
        if (text.size() < maxKept) text.append(chunk, std::min(n, maxKept - text.size()));
        left -= n;
    }
    return text;
}

void BigEndianInput::seek(int64_t position) {
    if (position < 0) position = 0;
    if (position > size_) {
        ended_ = true;
        position = size_;
    }
    position_ = position;
    file_.markPosition();
    file_.seekFromMark(position - file_.tell());
}
