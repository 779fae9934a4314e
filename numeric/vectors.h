#pragma once
// Vectors of two, three and four doubles: plain values with the arithmetic the matrices and the
// clipping need. Nothing here checks its input: a zero-length vector normalises to non-finite
// components, as the arithmetic gives.

#include <algorithm>
#include <cmath>

namespace numeric {

struct Vector2D {
    double x = 0, y = 0;
};

struct Vector3D {
    double x = 0, y = 0, z = 0;

    Vector3D& operator+=(const Vector3D& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3D& operator-=(const Vector3D& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3D& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    double maxAbs() const { return std::max({std::fabs(x), std::fabs(y), std::fabs(z)}); }
    // Turns this vector by `angle` about the unit axis `u` (right-handed).
    void rotateAbout(double angle, const Vector3D& u);
    // Turns this vector toward `w` by the angle |w| (a step on the sphere); nothing for w = 0.
    void rotateToward(const Vector3D& w);
};

inline Vector3D operator+(Vector3D a, const Vector3D& b) {
    return a += b;
}
inline Vector3D operator-(Vector3D a, const Vector3D& b) {
    return a -= b;
}
inline Vector3D operator-(const Vector3D& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3D operator*(double s, Vector3D a) {
    return a *= s;
}
inline Vector3D operator*(Vector3D a, double s) {
    return a *= s;
}
inline Vector3D operator/(const Vector3D& a, double s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline double dot(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3D cross(const Vector3D& a, const Vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vector3D& a) {
    return std::sqrt(dot(a, a));
}
inline Vector3D normalized(const Vector3D& a) {
    return a / length(a);
}

inline void Vector3D::rotateAbout(double angle, const Vector3D& u) {
    const Vector3D along = dot(*this, u) * u;
    const Vector3D across = *this - along;
    *this = along + std::cos(angle) * across + std::sin(angle) * cross(u, across);
}

inline void Vector3D::rotateToward(const Vector3D& w) {
    const double r = length(w);
    if (r == 0) return;
    *this = std::cos(r) * *this + (std::sin(r) / r) * w;
}

struct Vector4D {
    double x = 0, y = 0, z = 0, w = 0;

    Vector4D& operator+=(const Vector4D& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        w += b.w;
        return *this;
    }
    Vector4D& operator-=(const Vector4D& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        w -= b.w;
        return *this;
    }
    Vector4D& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    double maxAbs() const {
        return std::max({std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(w)});
    }
    // As the three-dimensional form: a step of angle |w| toward `w`; nothing for w = 0.
    void rotateToward(const Vector4D& w);
};

inline Vector4D operator+(Vector4D a, const Vector4D& b) {
    return a += b;
}
inline Vector4D operator-(Vector4D a, const Vector4D& b) {
    return a -= b;
}
inline Vector4D operator*(double s, Vector4D a) {
    return a *= s;
}
inline double dot(const Vector4D& a, const Vector4D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline double length(const Vector4D& a) {
    return std::sqrt(dot(a, a));
}

inline void Vector4D::rotateToward(const Vector4D& dir) {
    const double r = length(dir);
    if (r == 0) return;
    *this = std::cos(r) * *this + (std::sin(r) / r) * dir;
}

// The part of `v` perpendicular to the unit vector `u`, measured from u: (v - u) less its
// component along u.
inline Vector4D perpendicularPart(const Vector4D& v, const Vector4D& u) {
    const Vector4D d = v - u;
    return d - dot(d, u) * u;
}

}  // namespace numeric
