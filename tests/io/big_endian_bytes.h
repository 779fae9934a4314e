#pragma once
// Binary model files written byte by byte in the tests: big-endian numbers, strings with a 16-bit
// length, and reading back what a writer produced.

#include <bit>
#include <cstdint>
#include <string>

namespace big_endian_bytes {

class Bytes {
  public:
    Bytes& u8(int v) {
        data.push_back(char(uint8_t(v)));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(int(v >> 8)).u8(int(v)); }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Bytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    Bytes& f64(double v) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        return u32(uint32_t(bits >> 32)).u32(uint32_t(bits));
    }
    Bytes& text(const std::string& t) {
        data += t;
        return *this;
    }
    Bytes& string16(const std::string& t) { return u16(uint32_t(t.size())).text(t); }
    Bytes& bytes(const Bytes& other) { return text(other.data); }
    Bytes& zeros(int n) {
        data.append(size_t(n), '\0');
        return *this;
    }
    size_t size() const { return data.size(); }

    std::string data;
};

// Reading a written file: numbers at offsets.
inline uint32_t u32At(const std::string& data, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && at + i < data.size(); ++i)
        v = (v << 8) | uint8_t(data[at + i]);
    return v;
}
inline uint16_t u16At(const std::string& data, size_t at) {
    return uint16_t((uint8_t(data[at]) << 8) | uint8_t(data[at + 1]));
}
inline float f32At(const std::string& data, size_t at) {
    return std::bit_cast<float>(u32At(data, at));
}

}  // namespace big_endian_bytes
