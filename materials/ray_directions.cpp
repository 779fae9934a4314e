#include "materials/ray_directions.h"

#include <cmath>

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kPi = 3.141592653589793;

Vector3 normalized(const Vector3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return v;
    return {v[0] / length, v[1] / length, v[2] / length};
}

// The concentric square-to-disk mapping of (a, b) in [-1, 1]^2 onto a disk of radius 0.5.
Vector3 diskPoint(double a, double b) {
    double r = 0.0, phi = 0.0;
    if (a == 0.0 && b == 0.0) {
        // The centre of the square: the centre of the disk.
    } else if (b >= std::fabs(a)) {
        r = b;
        phi = kQuarterPi * (a / b);
    } else if (b >= -a) {
        r = a;
        phi = kQuarterPi * (2.0 - b / a);
    } else if (b <= a) {
        r = -b;
        phi = kQuarterPi * (4.0 + a / b);
    } else {
        r = -a;
        phi = kQuarterPi * (6.0 - b / a);
    }
    return {std::cos(phi) * r * 0.5, std::sin(phi) * r * 0.5, 0.0};
}

}  // namespace

void makeRayDirections(Vector3Array& out, int count, bool hemisphere, double spread) {
    out.removeAll();
    const int k = count > 0 ? int(std::sqrt(float(count))) : 0;
    const double s = spread * 0.001;
    if (hemisphere && k == 2) {
        for (const Vector3& v : {Vector3{0, 1, 0}, normalized({0, 1, 1}), normalized({1, 1, -1}),
                                 normalized({-1, 1, -1})}) {
            Vector3 d = v;
            if (s > 0.0) d = normalized({d[0] * s, 1.0, d[2] * s});
            out.append(d);
        }
        return;
    }
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
            Vector3 d;
            if (hemisphere) {
                const double theta = (double(i + 1) / k) * (kPi / 2.0);
                const double phi = j * 2.0 * kPi / k + (i % 2 == 1 ? kPi / k : 0.0);
                d = {std::sin(phi) * std::sin(theta), std::cos(theta) * 0.9 + 0.1,
                     std::cos(phi) * std::sin(theta)};
                if (s > 0.0) d = normalized({d[0] * s, 1.0, d[2] * s});
            } else {
                const double a = k > 1 ? (double(i) / (k - 1) - 0.5) * 2.0 : 0.0;
                const double b = k > 1 ? (double(j) / (k - 1) - 0.5) * 2.0 : 0.0;
                d = diskPoint(a, b);
                if (s > 0.0) d = normalized({d[0] * s, d[1] * s, d[2]});
            }
            out.append(d);
        }
    }
}
