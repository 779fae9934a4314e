#include "io/dxf_colors.h"

#include <array>
#include <cstddef>

namespace {

using RGB = std::array<float, 3>;

constexpr int kPaletteSize = 257;

// Per brightness row, the value of each grade 0 to 4: full shades, then pale ones.
constexpr float kFull[5][5] = {{0, 0.247f, 0.498f, 0.749f, 1.0f},
                               {0, 0.161f, 0.325f, 0.486f, 0.651f},
                               {0, 0.122f, 0.247f, 0.373f, 0.498f},
                               {0, 0.075f, 0.149f, 0.224f, 0.298f},
                               {0, 0.035f, 0.075f, 0.110f, 0.149f}};
constexpr float kPale[5][5] = {{0.498f, 0.624f, 0.749f, 0.875f, 1.0f},
                               {0.325f, 0.404f, 0.486f, 0.569f, 0.651f},
                               {0.247f, 0.310f, 0.373f, 0.435f, 0.498f},
                               {0.149f, 0.184f, 0.224f, 0.263f, 0.298f},
                               {0.075f, 0.090f, 0.110f, 0.129f, 0.149f}};

// The grades (0 to 4) of red, green and blue in a hue column 0 to 23.
std::array<int, 3> hueGrades(int h) {
    if (h <= 4) return {4, h, 0};
    if (h <= 8) return {8 - h, 4, 0};
    if (h <= 12) return {0, 4, h - 8};
    if (h <= 16) return {0, 16 - h, 4};
    if (h <= 20) return {h - 16, 0, 4};
    return {4, 0, 24 - h};
}

std::array<RGB, kPaletteSize> makePalette() {
    std::array<RGB, kPaletteSize> palette{};
    const RGB firstNine[9] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1},
                              {1, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}};
    for (int n = 1; n <= 9; ++n)
        palette[size_t(n)] = firstNine[n - 1];
    for (int n = 10; n <= 249; ++n) {
        const int h = (n - 10) / 10, s = (n - 10) % 10;
        const auto grades = hueGrades(h);
        const auto& row = (s % 2 == 0) ? kFull[s / 2] : kPale[s / 2];
        palette[size_t(n)] = {row[grades[0]], row[grades[1]], row[grades[2]]};
    }
    const float greys[6] = {0.196f, 0.329f, 0.463f, 0.600f, 0.733f, 0.867f};
    for (int i = 0; i < 6; ++i)
        palette[size_t(250 + i)] = {greys[i], greys[i], greys[i]};
    palette[256] = {1, 1, 1};
    // Entries that break the rule.
    palette[24] = {0.498f, 0.121f, 0};
    palette[34] = {1, 1, 1};
    palette[62] = {0.496f, 0.651f, 0};
    palette[214] = {0.498f, 0, 0.506f};
    return palette;
}

const std::array<RGB, kPaletteSize>& palette() {
    static const std::array<RGB, kPaletteSize> table = makePalette();
    return table;
}

}  // namespace

int nearestDXFColor(const float rgba[4]) {
    double best = 400000.0;
    int number = 1;
    for (int n = 1; n < kPaletteSize; ++n) {
        const RGB& c = palette()[size_t(n)];
        double distance = 0;
        for (int i = 0; i < 3; ++i)
            distance += (double(c[size_t(i)]) - rgba[i]) * (double(c[size_t(i)]) - rgba[i]);
        if (distance < best) {
            best = distance;
            number = n;
        }
    }
    return number;
}

int dxfColorToRGBA(int number, float rgba[4]) {
    if (number < 1 || number >= kPaletteSize) return -1;
    const RGB& c = palette()[size_t(number)];
    rgba[0] = c[0];
    rgba[1] = c[1];
    rgba[2] = c[2];
    rgba[3] = 1.0f;
    return 0;
}
