#pragma once
// NearArray: a small vector or colour of a settings record that counts as equal to another within
// a tolerance per component, so that a record's defaulted comparison keeps the tolerances its
// values were always compared with (a setting typed in a panel and one read back from a file
// differ in their last bits). It is the std::array it derives from everywhere else: indexed,
// read and written in the keyword text as that array, passed where the array is taken.
//
// A NaN component is never near anything, itself included.

#include <array>
#include <cmath>
#include <cstddef>

// Components closer than one millionth.
struct WithinMillionth {
    static bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }
};

// Components closer than one millionth in single precision (a value that went through a float
// on its way, as warp centres do).
struct WithinSingleMillionth {
    static bool near(double a, double b) { return std::fabs(a - b) < double(1e-6f); }
};

// Components at most a thousandth apart (a colour channel's step in a panel).
struct WithinThousandth {
    static bool near(float a, float b) { return std::fabs(a - b) <= 0.001f; }
};

// Values at most a thousandth apart, in double precision (a measured size).
struct WithinThousandthOfUnit {
    static bool near(double a, double b) { return std::fabs(a - b) <= 0.001; }
};

template <typename Number, std::size_t N, typename Tolerance>
struct NearArray : std::array<Number, N> {
    bool operator==(const NearArray& other) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (!Tolerance::near((*this)[i], other[i])) return false;
        }
        return true;
    }
};

// One number compared the same way. It reads as the number it holds; assigning a number sets it.
// Its constructor is explicit so that comparing it with a plain number compares the numbers.
template <typename Number, typename Tolerance>
struct NearValue {
    Number value{};

    NearValue() = default;
    explicit NearValue(Number v) : value(v) {}
    NearValue& operator=(Number v) {
        value = v;
        return *this;
    }
    NearValue& operator+=(Number v) {
        value += v;
        return *this;
    }
    operator Number() const { return value; }
    bool operator==(const NearValue& other) const { return Tolerance::near(value, other.value); }
};

using NearVector2 = NearArray<double, 2, WithinMillionth>;
using NearVector3 = NearArray<double, 3, WithinMillionth>;
using NearColorF = NearArray<float, 4, WithinThousandth>;
using NearSinglePoint3 = NearArray<double, 3, WithinSingleMillionth>;
using NearSize = NearValue<double, WithinThousandthOfUnit>;
