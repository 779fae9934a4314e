#include "geometry/edge_line.h"

#include <cmath>

void EdgeLine::set(const Vector2& start, const Vector2& end) {
    start_ = start;
    direction_ = {end[0] - start[0], end[1] - start[1]};
    const double squared = direction_[0] * direction_[0] + direction_[1] * direction_[1];
    if (squared <= 1e-5) {
        normal_ = {1.0, 0.0};
    } else {
        const double len = std::sqrt(squared);
        normal_ = {-direction_[1] / len, direction_[0] / len};
    }
    constant_ = -(normal_[0] * start_[0] + normal_[1] * start_[1]);
}

double EdgeLine::length() const {
    return std::sqrt(direction_[0] * direction_[0] + direction_[1] * direction_[1]);
}

EdgeLine EdgeLine::shifted(double distance) const {
    EdgeLine line = *this;
    line.start_ = {start_[0] + normal_[0] * distance, start_[1] + normal_[1] * distance};
    line.constant_ = constant_ - distance;
    return line;
}

Vector2 EdgeLine::pointAt(double t) const {
    return {start_[0] + t * direction_[0], start_[1] + t * direction_[1]};
}

double EdgeLine::signedDistance(const Vector2& p) const {
    return normal_[0] * p[0] + normal_[1] * p[1] + constant_;
}

int EdgeLine::intersectLine(const EdgeLine& other, double& t, Vector2& point) const {
    const double v0 = other.signedDistance(start_);
    const double v1 = other.signedDistance(end());
    if (std::fabs(v0 - v1) < 1e-5) return 0;
    t = v0 / (v0 - v1);
    point = pointAt(t);
    return 1;
}

bool intersectSegments2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d,
                         Vector2& out) {
    const double abx = b[0] - a[0], aby = b[1] - a[1];
    const double cdx = d[0] - c[0], cdy = d[1] - c[1];
    const double acx = a[0] - c[0], acy = a[1] - c[1];
    const double den = abx * cdy - aby * cdx;
    const double numA = cdx * acy - acx * cdy;
    const double numB = acy * abx - acx * aby;
    if (den != 0.0) {
        const double ua = numA / den, ub = numB / den;
        if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0) return false;
        out = {a[0] + ua * abx, a[1] + ua * aby};
        return true;
    }
    // Collinear only when each segment lies on the other's line: a segment shrunk to a point
    // makes one numerator 0 wherever the point lies.
    if (numA == 0.0 && numB == 0.0) {
        out = d[0] < c[0] ? d : c;
        return true;
    }
    return false;
}
