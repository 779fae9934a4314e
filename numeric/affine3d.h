#pragma once
// A rigid (or any affine) motion x -> R x + t, and its screw decomposition.

#include "numeric/matrix3x3.h"

namespace numeric {

struct Affine3D {
    Matrix3x3 r;
    Vector3D t;

    Vector3D apply(const Vector3D& x) const { return r * x + t; }

    // this = this composed with b, b applied first.
    void compose(const Affine3D& b) { *this = composed(*this, b); }
    // a after b: R = R_a R_b, t = R_a t_b + t_a.
    static Affine3D composed(const Affine3D& a, const Affine3D& b);
    // The same without a's translation: t = R_a t_b.
    static Affine3D composedWithoutFirstTranslation(const Affine3D& a, const Affine3D& b);
    // The same keeping a's translation only: t = t_a.
    static Affine3D composedKeepingFirstTranslation(const Affine3D& a, const Affine3D& b);

    // R' = R^-1 (adjugate over determinant), t' = -R' t.
    Affine3D inverse() const;
    void invert() { *this = inverse(); }

    // The motion as a turn by `angle` about the axis through `point` along the unit `axis`,
    // with a slide `slide` along it. False for a pure translation (angle 0, point the origin,
    // axis along t, or x for no motion at all).
    bool screwDecompose(Vector3D& point, Vector3D& axis, double& slide, double& angle) const;
};

}  // namespace numeric
