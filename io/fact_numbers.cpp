#include "io/fact_numbers.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kBias = 16383;
constexpr int kInfiniteExponent = 32767;

}  // namespace

double extendedToDouble(const uint8_t bytes[kFactExtendedBytes]) {
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[i];
    const int word = bytes[10] | (bytes[11] << 8);
    const int exponent = word & 0x7FFF;
    const bool negative = (word & 0x8000) != 0;
    const uint32_t hi = uint32_t(significand >> 32), lo = uint32_t(significand);
    double value = 0;
    if (exponent == kInfiniteExponent) {
        value = std::numeric_limits<double>::infinity();
    } else if (exponent != 0 || significand != 0) {
        value = std::ldexp(double(hi), exponent - kBias - 31) +
                std::ldexp(double(lo), exponent - kBias - 63);
    }
    return negative ? -value : value;
}

FactExtended doubleToExtended(double value) {
    FactExtended bytes{};
    if (value == 0 || std::isnan(value)) return bytes;
    int word = 0;
    uint64_t significand = uint64_t(1) << 63;
    if (std::isinf(value)) {
        word = kInfiniteExponent;
    } else {
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
        significand = uint64_t(std::ldexp(fraction, 64));
        word = exponent + kBias - 1;
    }
    if (value < 0) word |= 0x8000;
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = uint8_t(significand >> (8 * i));
    bytes[10] = uint8_t(word);
    bytes[11] = uint8_t(word >> 8);
    return bytes;
}

Matrix4 mirrorFactMatrix(const Matrix4& m) {
    Matrix4 out = m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if ((r == 2) != (c == 2)) out.at(r, c) = -out.at(r, c);
    return out;
}
