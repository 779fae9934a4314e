#pragma once
// Rgba: one colour of the shading (red, green, blue, alpha as 32-bit floats) with the
// component-wise arithmetic its phases use.
//
// The rounding is part of the contract, because pictures are compared bit for bit: a product
// or mix with a double is taken in double precision and rounded to float once per component; a
// product or sum of two colours is taken in float. Minimums keep std::min's order (the colour's
// own component first), so a component that is not a number stays one until the shading's last
// step clears it. data() gives the four floats to the pixel kernels (pixel_compositing.h) and to
// the channels, which write through it.

#include <algorithm>

#include "core/vectors.h"

struct Rgba {
    ColorF c{};

    constexpr Rgba() = default;
    constexpr Rgba(float r, float g, float b, float a) : c{r, g, b, a} {}
    constexpr explicit Rgba(const ColorF& colour) : c(colour) {}
    static Rgba from(const float* rgba) { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }

    float& operator[](int i) { return c[size_t(i)]; }
    float operator[](int i) const { return c[size_t(i)]; }
    float* data() { return c.data(); }
    const float* data() const { return c.data(); }
    float alpha() const { return c[3]; }

    // Applies f to red, green and blue; alpha stays.
    template <class F>
    Rgba mapRgb(F f) const {
        return {float(f(c[0])), float(f(c[1])), float(f(c[2])), c[3]};
    }
    // Red, green and blue times the other's; alpha stays.
    Rgba rgbTimes(const Rgba& o) const {
        return {c[0] * o.c[0], c[1] * o.c[1], c[2] * o.c[2], c[3]};
    }
    // Red, green and blue times alpha (always, unlike premultiply of the pixel kernels).
    Rgba timesAlpha() const { return {c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]}; }
    // Red, green and blue plus the other's; alpha stays.
    Rgba rgbPlus(const Rgba& o) const {
        return {c[0] + o.c[0], c[1] + o.c[1], c[2] + o.c[2], c[3]};
    }
    // Every component at most the limit.
    Rgba atMost(float limit) const {
        return {std::min(c[0], limit), std::min(c[1], limit), std::min(c[2], limit),
                std::min(c[3], limit)};
    }
    // Red, green and blue at most the other's; alpha stays.
    Rgba rgbAtMost(const Rgba& o) const {
        return {std::min(c[0], o.c[0]), std::min(c[1], o.c[1]), std::min(c[2], o.c[2]), c[3]};
    }

    Rgba& operator+=(const Rgba& o) {
        for (size_t i = 0; i < 4; ++i)
            c[i] += o.c[i];
        return *this;
    }
};

inline Rgba operator*(const Rgba& a, const Rgba& b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]};
}
inline Rgba operator*(const Rgba& a, double k) {
    return {float(a[0] * k), float(a[1] * k), float(a[2] * k), float(a[3] * k)};
}
// a x (1 - t) + b x t on all four components.
inline Rgba mix(const Rgba& a, const Rgba& b, double t) {
    Rgba out;
    for (int i = 0; i < 4; ++i)
        out[i] = float(a[i] * (1.0 - t) + b[i] * t);
    return out;
}
