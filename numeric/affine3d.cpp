#include "numeric/affine3d.h"

#include <cmath>

namespace numeric {

Affine3D Affine3D::composed(const Affine3D& a, const Affine3D& b) {
    return {a.r * b.r, a.r * b.t + a.t};
}

Affine3D Affine3D::composedWithoutFirstTranslation(const Affine3D& a, const Affine3D& b) {
    return {a.r * b.r, a.r * b.t};
}

Affine3D Affine3D::composedKeepingFirstTranslation(const Affine3D& a, const Affine3D& b) {
    return {a.r * b.r, a.t};
}

Affine3D Affine3D::inverse() const {
    const Matrix3x3 inv = r.inverse();
    return {inv, -(inv * t)};
}

bool Affine3D::screwDecompose(Vector3D& point, Vector3D& axis, double& slide, double& angle) const {
    const Vector3D w{r.m[2][1] - r.m[1][2], r.m[0][2] - r.m[2][0], r.m[1][0] - r.m[0][1]};
    const double size = length(w);
    if (size != 0) {
        axis = w / size;
        angle = r.rotationAngle();
        slide = dot(t, axis);
        const Vector3D across = t - slide * axis;
        point = 0.5 * (across + (1 / std::tan(angle / 2)) * cross(axis, across));
        return true;
    }
    angle = 0;
    point = {};
    const double squared = dot(t, t);
    if (squared == 0) {
        axis = {1, 0, 0};
        slide = 0;
    } else {
        slide = std::sqrt(squared);
        axis = t / slide;
    }
    return false;
}

}  // namespace numeric
