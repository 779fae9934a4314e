#include "render/software/supersampling_patterns.h"

#include <iterator>

namespace {

constexpr SupersampleTap kLevel2[] = {
    {0, 0, 0.126313242},       {0.6, 0.2, 0.217160832},   {0.2, 0.4, 0.217160832},
    {0.77, 0.63, 0.222204262}, {0.4, 0.8, 0.217160832},
};
constexpr SupersampleTap kLevel3[] = {
    {0, 0, 0.07838115386},        {0.63, 0.12, 0.1253514528}, {0.27, 0.27, 0.1353766},
    {0.88, 0.37, 0.1253514528},   {0.5, 0.5, 0.1567623078},   {0.12, 0.63, 0.1253514528},
    {0.77, 0.77, 0.1280741},      {0.37, 0.88, 0.1253514528},
};
constexpr SupersampleTap kLevel4[] = {
    {0, 0, 0.05596667050},       {0.73, 0.16, 0.08443296956}, {0.45, 0.23, 0.1019366030},
    {0.18, 0.26, 0.08566948914}, {0.89, 0.44, 0.08631460534}, {0.64, 0.49, 0.1227854842},
    {0.33, 0.53, 0.1174136273},  {0.12, 0.68, 0.08327189433}, {0.5, 0.77, 0.1025873889},
    {0.78, 0.78, 0.08614827392}, {0.3, 0.97, 0.07347299386},
};
constexpr SupersampleTap kLevel5[] = {
    {0, 0, 0.03869521066},       {0.46, 0.1, 0.05906807215},  {0.21, 0.17, 0.05608959907},
    {0.69, 0.2, 0.06303518511},  {0.94, 0.26, 0.05147855113}, {0.39, 0.33, 0.07788791191},
    {0.15, 0.42, 0.06269349043}, {0.62, 0.44, 0.08562549474}, {0.87, 0.51, 0.06173541565},
    {0.41, 0.6, 0.08558132973},  {0.69, 0.66, 0.07308517959}, {0.19, 0.66, 0.06358374688},
    {0.93, 0.75, 0.05175083594}, {0.48, 0.83, 0.06521290852}, {0.25, 0.91, 0.05299851733},
    {0.74, 0.94, 0.05147855113},
};

template <size_t N>
std::vector<SupersampleTap> listOf(const SupersampleTap (&taps)[N]) {
    return std::vector<SupersampleTap>(std::begin(taps), std::end(taps));
}

}  // namespace

std::vector<SupersampleTap> supersamplingPattern(int level) {
    switch (level) {
        case 2: return listOf(kLevel2);
        case 3: return listOf(kLevel3);
        case 4: return listOf(kLevel4);
        case 5: return listOf(kLevel5);
        default: break;
    }
    std::vector<SupersampleTap> grid;
    if (level < 2) return grid;
    const double weight = 1.0 / (double(level) * double(level));
    for (int j = 0; j < level; ++j)
        for (int i = 0; i < level; ++i)
            grid.push_back({(i + 0.5) / level, (j + 0.5) / level, weight});
    return grid;
}
