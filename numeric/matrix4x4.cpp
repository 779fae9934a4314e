#include "numeric/matrix4x4.h"

#include <cmath>

namespace numeric {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 out;
    for (auto& row : out.m)
        for (double& e : row)
            e = 0;
    return out;
}

Matrix4x4 Matrix4x4::outerProduct(const Vector4D& u, const Vector4D& v) {
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = u[i] * v[j];
    return out;
}

void Matrix4x4::setColumn(int j, const Vector4D& c) {
    for (int i = 0; i < 4; ++i)
        m[i][j] = c[i];
}

Matrix4x4& Matrix4x4::operator+=(const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += b.m[i][j];
    return *this;
}

Matrix4x4& Matrix4x4::operator-=(const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= b.m[i][j];
    return *this;
}

Matrix4x4& Matrix4x4::operator*=(double s) {
    for (auto& row : m)
        for (double& e : row)
            e *= s;
    return *this;
}

Matrix4x4 Matrix4x4::negated() const {
    Matrix4x4 out = *this;
    return out *= -1;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out = Matrix4x4::zero();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                out.m[i][j] += a.m[i][k] * b.m[k][j];
    return out;
}

Vector4D operator*(const Matrix4x4& a, const Vector4D& v) {
    Vector4D out;
    for (int i = 0; i < 4; ++i)
        out[i] = a.m[i][0] * v.x + a.m[i][1] * v.y + a.m[i][2] * v.z + a.m[i][3] * v.w;
    return out;
}

void Matrix4x4::multiplyRight(const Matrix4x4& b) {
    *this = *this * b;
}

void Matrix4x4::reorthonormalize() {
    Vector4D c[4];
    for (int j = 0; j < 4; ++j) {
        c[j] = column(j);
        c[j] *= 1 - (dot(c[j], c[j]) - 1) / 2;
    }
    for (int j = 0; j < 4; ++j) {
        Vector4D corrected = c[j];
        for (int k = 0; k < 4; ++k)
            if (k != j) corrected -= (dot(c[j], c[k]) / 2) * c[k];
        setColumn(j, corrected);
    }
}

namespace {

// The determinant of the 3 x 3 minor left when row `row` and column `col` are struck out.
double minor3(const Matrix4x4& a, int row, int col) {
    int r[3], c[3];
    for (int i = 0, n = 0; i < 4; ++i)
        if (i != row) r[n++] = i;
    for (int j = 0, n = 0; j < 4; ++j)
        if (j != col) c[n++] = j;
    const auto e = [&](int i, int j) { return a.m[r[i]][c[j]]; };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(2, 1) * e(1, 2)) -
           e(0, 1) * (e(1, 0) * e(2, 2) - e(2, 0) * e(1, 2)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(2, 0) * e(1, 1));
}

double cofactor(const Matrix4x4& a, int row, int col) {
    return ((row + col) % 2 ? -1 : 1) * minor3(a, row, col);
}

}  // namespace

double Matrix4x4::determinant() const {
    double det = 0;
    for (int j = 0; j < 4; ++j)
        det += m[0][j] * cofactor(*this, 0, j);
    return det;
}

Matrix4x4 Matrix4x4::inverse() const {
    const double det = determinant();
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[j][i] = cofactor(*this, i, j) / det;
    return out;
}

Vector4D Matrix4x4::solve(const Vector4D& v) const {
    return inverse() * v;
}

namespace {

Vector4D normalized4(const Vector4D& v) {
    return (1 / length(v)) * v;
}

// The six 2 x 2 minors p_ij = a_i b_j - a_j b_i of two columns (i < j).
struct PlaneMinors {
    double p01, p02, p03, p12, p13, p23;
    PlaneMinors(const Vector4D& a, const Vector4D& b)
        : p01(a[0] * b[1] - a[1] * b[0]),
          p02(a[0] * b[2] - a[2] * b[0]),
          p03(a[0] * b[3] - a[3] * b[0]),
          p12(a[1] * b[2] - a[2] * b[1]),
          p13(a[1] * b[3] - a[3] * b[1]),
          p23(a[2] * b[3] - a[3] * b[2]) {}
};

bool outsideBand(double p) {
    return p < -0.4 || p > 0.4;
}

}  // namespace

void Matrix4x4::completeFrame(int k) {
    if (k <= 0) {
        *this = Matrix4x4{};
        return;
    }
    if (k == 1) {
        const Vector4D c0 = column(0);
        setColumn(1, {-c0.y, c0.x, -c0.w, c0.z});
    }
    const PlaneMinors p(column(0), column(1));
    if (k <= 2) {
        // The first of three candidates perpendicular to both columns that is well away from 0.
        Vector4D c2;
        if (outsideBand(p.p01) || outsideBand(p.p02) || outsideBand(p.p12))
            c2 = {p.p12, -p.p02, p.p01, 0};
        else if (outsideBand(p.p13) || outsideBand(p.p03))
            c2 = {p.p13, -p.p03, 0, p.p01};
        else
            c2 = {p.p23, 0, -p.p03, p.p02};
        setColumn(2, normalized4(c2));
    }
    // The four-dimensional cross product of the first three columns.
    const Vector4D c = column(2);
    setColumn(
        3,
        {c[2] * p.p13 - c[1] * p.p23 - c[3] * p.p12, c[0] * p.p23 - c[2] * p.p03 + c[3] * p.p02,
         c[1] * p.p03 - c[0] * p.p13 - c[3] * p.p01, c[0] * p.p12 - c[1] * p.p02 + c[2] * p.p01});
}

Matrix4x4 Matrix4x4::completeFrame(const Vector4D& c0) {
    Matrix4x4 out;
    out.setColumn(0, c0);
    out.completeFrame(1);
    return out;
}

Matrix4x4 Matrix4x4::completeFrame(const Vector4D& c0, const Vector4D& c1) {
    Matrix4x4 out;
    out.setColumn(0, c0);
    out.setColumn(1, c1);
    out.completeFrame(2);
    return out;
}

Matrix4x4 Matrix4x4::completeFrame(const Vector4D& c0, const Vector4D& c1, const Vector4D& c2) {
    Matrix4x4 out;
    out.setColumn(0, c0);
    out.setColumn(1, c1);
    out.setColumn(2, c2);
    out.completeFrame(3);
    return out;
}

Matrix4x4 Matrix4x4::rotationBetween(const Vector4D& u, const Vector4D& v) {
    Vector4D w = perpendicularPart(v, u);
    const double s = length(w);
    const double c = dot(v - w, u);
    if (s == 0) return c >= 0 ? Matrix4x4{} : Matrix4x4{}.negated();
    w *= 1 / s;
    Matrix4x4 out;
    Matrix4x4 plane = outerSquare(u);
    plane += outerSquare(w);
    plane *= c - 1;
    Matrix4x4 turn = outerProduct(w, u);
    turn -= outerProduct(u, w);
    turn *= s;
    out += plane;
    out += turn;
    return out;
}

}  // namespace numeric
