#include "materials/fast_angles.h"

#include <cmath>

namespace {

constexpr double kQuarterPi = 0.785398175;
constexpr double kThreeQuarterPi = 2.356194525;
constexpr double kHalfPiAtTableEnd = 1.57079635;
constexpr int kTableSteps = 1000;

struct AsinTable {
    AsinTable() {
        for (int i = 0; i <= kTableSteps; ++i)
            values[i] = std::asin(i * 0.001);
    }
    double values[kTableSteps + 1];
};

}  // namespace

double fastAtan2(double y, double x) {
    const double a = std::fabs(y) + 1e-10;
    double angle;
    if (x >= 0.0) {
        const double r = (x - a) / (x + a);
        angle = kQuarterPi - kQuarterPi * r;
    } else {
        const float r = float((x + a) / (a - x));
        angle = kThreeQuarterPi - kQuarterPi * r;
    }
    return y >= 0.0 ? angle : -angle;
}

double tableAsin(double x) {
    // Built once, by the first caller; C++ makes the other threads wait for it.
    static const AsinTable table;
    if (!(x == x) || x == 0.0) return 0.0;
    const double magnitude = std::fmin(std::fabs(x), 1.0);
    const int i = int(magnitude * kTableSteps);
    double result;
    if (i >= kTableSteps) {
        result = kHalfPiAtTableEnd;
    } else {
        const double f = (magnitude - i * 0.001) * kTableSteps;
        result = (1.0 - f) * table.values[i] + f * table.values[i + 1];
    }
    return x < 0.0 ? -result : result;
}
