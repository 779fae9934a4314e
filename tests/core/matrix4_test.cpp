#include "core/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"

namespace {

void expectMatrixNear(const Matrix4& a, const Matrix4& b, double tolerance,
                      const std::string& what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " element " << i;
}

void expectVectorNear(const Vector3& a, const Vector3& b, double tolerance,
                      const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " [" << i << "]";
}

// Elements 1 to 16, so that every element's place shows in a product.
Matrix4 countingMatrix() {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = i + 1;
    return m;
}

const char* const kOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

// The rotation about one axis alone, through the public function.
Matrix4 single(char axis, const Vector3& angles) {
    switch (axis) {
        case 'x':
            return makeEulerRotationMatrix(angles[0], 0, 0);
        case 'y':
            return makeEulerRotationMatrix(0, angles[1], 0);
        default:
            return makeEulerRotationMatrix(0, 0, angles[2]);
    }
}

TEST(Matrix4, ConstructionAndLayout) {
    Matrix4 identity;
    EXPECT_TRUE(identity.isIdentity());
    EXPECT_EQ(identity, makeIdentityMatrix());
    for (double v : makeZeroMatrix().m)
        EXPECT_EQ(v, 0.0);

    Matrix4 t = makeTranslationMatrix(1, 2, 3);
    EXPECT_EQ(t[12], 1);
    EXPECT_EQ(t[13], 2);
    EXPECT_EQ(t[14], 3);
    EXPECT_EQ(t.getTranslation(), (Vector3{1, 2, 3}));
    Matrix4 s = makeScaleMatrix(2, 3, 4);
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[5], 3);
    EXPECT_EQ(s[10], 4);
    EXPECT_EQ(s[15], 1);

    Matrix4 frame;
    frame.setAxesAndOrigin({7, 8, 9}, {1, 2, 3}, {4, 5, 6}, {-1, -2, -3});
    EXPECT_EQ(frame.getAxis(0), (Vector3{1, 2, 3}));
    EXPECT_EQ(frame.getAxis(1), (Vector3{4, 5, 6}));
    EXPECT_EQ(frame.getAxis(2), (Vector3{-1, -2, -3}));
    EXPECT_EQ(frame.getTranslation(), (Vector3{7, 8, 9}));
    EXPECT_EQ(frame[3], 0);
    EXPECT_EQ(frame[7], 0);
    EXPECT_EQ(frame[11], 0);
    EXPECT_EQ(frame[15], 1);

    // Arrays of matrices are filled with identities.
    Matrix4Array array;
    array.setCount(3);
    EXPECT_TRUE(array[2].isIdentity());
}

TEST(Matrix4, IsIdentityWithinTolerance) {
    Matrix4 m;
    m[5] += 0.9e-5;
    m[12] -= 0.9e-5;
    EXPECT_TRUE(m.isIdentity());
    m[7] = 2e-5;
    EXPECT_FALSE(m.isIdentity());
    Matrix4 nan;
    nan[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(nan.isIdentity());
    EXPECT_FALSE(nan == nan);  // exact equality, element by element
}

TEST(Matrix4, PointsAreRowVectors) {
    const Matrix4 m = countingMatrix();
    // x' = m0 x + m4 y + m8 z + m12 with (x, y, z) = (1, 2, 3).
    EXPECT_EQ(transformPoint(m, {1, 2, 3}), (Vector3{51, 58, 65}));
    EXPECT_EQ(transformVector(m, {1, 2, 3}), (Vector3{38, 44, 50}));
    // x' = m0 x + m1 y + m2 z + m3.
    EXPECT_EQ(transformPointTransposed(m, {1, 2, 3}), (Vector3{18, 46, 74}));
    EXPECT_EQ(transformPoint2D(m, 1, 2), (Vector2{24, 28}));
    EXPECT_EQ(transformPointF(m, Vector3F{1, 2, 3}), (Vector3F{51, 58, 65}));
    EXPECT_EQ(transformPointTransposed(m, {1, 2, 3}),
              transformPoint(transposeMatrix(m), {1, 2, 3}));

    // a x b applies a first: translate, then scale.
    const Matrix4 translateThenScale =
        multiplyMatrices(makeTranslationMatrix(1, 0, 0), makeScaleMatrix(2, 2, 2));
    EXPECT_EQ(transformPoint(translateThenScale, {1, 1, 1}), (Vector3{4, 2, 2}));
}

TEST(Matrix4, ElementwiseHelpers) {
    const Matrix4 m = countingMatrix();
    const Matrix4 t = transposeMatrix(m);
    EXPECT_EQ(t.at(1, 0), m.at(0, 1));
    EXPECT_EQ(t.at(3, 2), m.at(2, 3));
    EXPECT_EQ(transposeMatrix(t), m);
    const Matrix4 half = scaleMatrixElements(m, 0.5);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(half[i], (i + 1) * 0.5);
    // Only the upper-left 3 x 3 counts: (1 + 2 + 3 + 5 + 6 + 7 + 9 + 10 + 11)^2 terms halved.
    double expected = 0;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        expected += std::pow((i + 1) * 0.5, 2);
    EXPECT_DOUBLE_EQ(linearPartDistanceSquared(m, half), expected);
    EXPECT_EQ(linearPartDistanceSquared(makeTranslationMatrix(5, 6, 7), Matrix4()), 0.0);

    const auto all = m.toFloats(false);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(all[i], static_cast<float>(i + 1));
    const auto linear = m.toFloats(true);
    const float expectedLinear[] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(linear[i], expectedLinear[i]);
    for (int i = 9; i < 16; ++i)
        EXPECT_EQ(linear[i], 0.0f);
}

TEST(Matrix4, InverseTimesMatrixIsIdentity) {
    const Matrix4 matrices[] = {
        multiplyMatrices(multiplyMatrices(makeScaleMatrix(2, -0.5, 3),
                                          makeEulerRotationMatrix(30, -40, 125, "zxy")),
                         makeTranslationMatrix(10, -20, 5)),
        // A zero in the first pivot place needs a row exchange.
        Matrix4({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 3, 4, 5, 1}),
        // Small but regular.
        makeScaleMatrix(1e-4, 1e-4, 1e-4),
        // A general matrix with a projective column.
        Matrix4({4, 7, 2, 0.5, 3, 6, 1, 0.25, 2, 5, 3, 1, 1, 2, 3, 4}),
    };
    for (const Matrix4& m : matrices) {
        Matrix4 inverse = m;
        ASSERT_EQ(inverse.invert(), 0);
        EXPECT_TRUE(multiplyMatrices(inverse, m).isIdentity());
        EXPECT_TRUE(multiplyMatrices(m, inverse).isIdentity());
        int status = 1;
        EXPECT_EQ(invertMatrix(m, &status), inverse);
        EXPECT_EQ(status, 0);
    }
}

TEST(Matrix4, SingularInversionFailsAndLeavesTheMatrix) {
    const Matrix4 singular[] = {
        makeScaleMatrix(1, 0, 1),
        // A flattened axis hidden between two rotations: the zeros become rounding residue.
        multiplyMatrices(
            multiplyMatrices(makeEulerRotationMatrix(10, 20, 30), makeScaleMatrix(2, 0, 3)),
            makeEulerRotationMatrix(-35, 50, 5, "zyx")),
        Matrix4({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}),  // two parallel rows
        makeZeroMatrix(),
        Matrix4(
            {1, 0, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
    };
    for (const Matrix4& m : singular) {
        Matrix4 copy = m;
        EXPECT_EQ(copy.invert(), -1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(copy[i], m[i]);
        int status = 0;
        Matrix4 result = invertMatrix(m, &status);
        EXPECT_EQ(status, -1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(result[i], m[i]);
    }
}

TEST(EulerRotation, SingleAxesTurnCounterClockwise) {
    // 90 degrees with the program's pi (3.1415927) leaves residues near 4e-8.
    expectVectorNear(transformPoint(makeEulerRotationMatrix(0, 0, 90), {1, 0, 0}), {0, 1, 0}, 1e-7,
                     "z takes x to y");
    expectVectorNear(transformPoint(makeEulerRotationMatrix(90, 0, 0), {0, 1, 0}), {0, 0, 1}, 1e-7,
                     "x takes y to z");
    expectVectorNear(transformPoint(makeEulerRotationMatrix(0, 90, 0), {0, 0, 1}), {1, 0, 0}, 1e-7,
                     "y takes z to x");
    // The shortened pi shows: cos 90 is not the double's residue of 6e-17.
    EXPECT_NEAR(makeEulerRotationMatrix(0, 0, 90)[0], std::cos(3.1415927 / 2), 1e-15);
}

TEST(EulerRotation, OrdersComposeFromTheLastLetter) {
    const Vector3 angles = {30, -50, 70};
    for (const char* order : kOrders) {
        // The last letter's rotation is applied first: R(l2) x R(l1) x R(l0).
        const Matrix4 expected =
            multiplyMatrices(multiplyMatrices(single(order[2], angles), single(order[1], angles)),
                             single(order[0], angles));
        expectMatrixNear(makeEulerRotationMatrix(angles[0], angles[1], angles[2], order), expected,
                         1e-12, order);
    }
    // "zyx" turns about x first: (0, 1, 0) -> (0, 0, 1) -> (1, 0, 0); "xyz" turns about y first,
    // which keeps (0, 1, 0), then about x.
    expectVectorNear(transformPoint(makeEulerRotationMatrix(90, 90, 0, "zyx"), {0, 1, 0}),
                     {1, 0, 0}, 1e-7, "zyx");
    expectVectorNear(transformPoint(makeEulerRotationMatrix(90, 90, 0, "xyz"), {0, 1, 0}),
                     {0, 0, 1}, 1e-7, "xyz");

    // Null, upper case and unusable texts.
    const Matrix4 xyz = makeEulerRotationMatrix(10, 20, 30, "xyz");
    EXPECT_EQ(makeEulerRotationMatrix(10, 20, 30), xyz);
    EXPECT_EQ(makeEulerRotationMatrix(10, 20, 30, nullptr), xyz);
    EXPECT_EQ(makeEulerRotationMatrix(10, 20, 30, "ZYX"),
              makeEulerRotationMatrix(10, 20, 30, "zyx"));
    for (const char* bad : {"", "xy", "xxz", "abc", "xyzx", "trs"}) {
        EXPECT_EQ(makeEulerRotationMatrix(10, 20, 30, bad), xyz) << bad;
    }
}

TEST(EulerRotation, AnglesComeBackForEveryOrder) {
    const Vector3 regular[] = {
        {30, -50, 70}, {0, 0, 0}, {-170, 10, 179}, {135, 89, -45}, {-5, -89.5, 100}};
    for (const char* order : kOrders) {
        const int middle = order[1] - 'x';
        for (Vector3 angles : regular) {
            // The table lists the middle angle in y; move it to the order's middle axis.
            std::swap(angles[1], angles[middle]);
            const Matrix4 m = makeEulerRotationMatrix(angles[0], angles[1], angles[2], order);
            const Vector3 back = m.getEulerAngles(order);
            expectVectorNear(back, angles, 1e-6, std::string(order) + " angles");
            // A scale in the rows leaves the angles alone.
            const Vector3 scaled =
                multiplyMatrices(makeScaleMatrix(2, 0.5, 7), m).getEulerAngles(order);
            expectVectorNear(scaled, angles, 1e-6, std::string(order) + " scaled");
        }
    }
}

TEST(EulerRotation, GimbalLockRoundTripsThroughTheMatrix) {
    for (const char* order : kOrders) {
        const int middle = order[1] - 'x';
        const int last = order[2] - 'x';
        for (double lock : {90.0, -90.0}) {
            for (Vector3 angles : {Vector3{30, 0, 70}, Vector3{-120, 0, 15}, Vector3{0, 0, 0}}) {
                angles[middle] = lock;
                const Matrix4 m = makeEulerRotationMatrix(angles[0], angles[1], angles[2], order);
                const Vector3 back = m.getEulerAngles(order);
                const std::string what = std::string(order) + " at " + std::to_string(lock);
                EXPECT_DOUBLE_EQ(back[middle], lock) << what;
                EXPECT_EQ(back[last], 0.0) << what;
                expectMatrixNear(makeEulerRotationMatrix(back[0], back[1], back[2], order), m, 1e-6,
                                 what);
            }
        }
    }
}

TEST(EulerRotation, RandomMatricesRoundTrip) {
    srand(11);
    auto angle = [] { return (rand() % 72000) / 100.0 - 360.0; };
    for (int n = 0; n < 300; ++n) {
        const char* order = kOrders[n % 6];
        const Matrix4 m = makeEulerRotationMatrix(angle(), angle(), angle(), order);
        const Vector3 a = m.getEulerAngles(order);
        expectMatrixNear(makeEulerRotationMatrix(a[0], a[1], a[2], order), m, 1e-9, order);
    }
}

TEST(AxisAngle, TurnsAboutTheAxis) {
    for (double theta : {0.0, 0.3, 1.0, 2.5, -1.2}) {
        expectVectorNear(transformPoint(makeAxisAngleMatrix({0, 0, 1}, theta), {1, 0, 0}),
                         {std::cos(theta), std::sin(theta), 0}, 1e-15, "about z");
        // The axis need not be unit.
        expectMatrixNear(makeAxisAngleMatrix({0, 0, 5}, theta),
                         makeAxisAngleMatrix({0, 0, 1}, theta), 1e-15, "axis length");
    }
    // An arbitrary axis against Rodrigues' formula on a point.
    const Vector3 n = normalizeVector3({1, -2, 3});
    const Vector3 p = {0.5, 4, -1};
    const double theta = 0.7;
    const Vector3 cross = crossVector3(n, p);
    const double along = dotVector3(n, p) * (1 - std::cos(theta));
    Vector3 expected;
    for (int i = 0; i < 3; ++i) {
        expected[i] = p[i] * std::cos(theta) + cross[i] * std::sin(theta) + n[i] * along;
    }
    expectVectorNear(transformPoint(makeAxisAngleMatrix({1, -2, 3}, theta), p), expected, 1e-12,
                     "Rodrigues");
    // About x it agrees with the Euler rotation (whose degrees use pi = 3.1415927).
    expectMatrixNear(makeAxisAngleMatrix({1, 0, 0}, 0.5),
                     makeEulerRotationMatrix(0.5 * 180 / 3.1415927, 0, 0), 1e-12, "about x");
    EXPECT_TRUE(makeAxisAngleMatrix({0, 0, 0}, 1.0).isIdentity());

    // The rotation vector form: |v| radians about v.
    expectMatrixNear(makeAxisAngleRotationMatrix({0, 0.6, 0.8}),
                     makeAxisAngleMatrix({0, 0.6, 0.8}, 1.0), 1e-15, "rotation vector");
    EXPECT_EQ(makeAxisAngleRotationMatrix({0, 0, 0.000009}), Matrix4());
    EXPECT_NE(makeAxisAngleRotationMatrix({0, 0, 0.00002}), Matrix4());
}

TEST(AxisAngle, RotationBetweenVectors) {
    const Vector3 targets[] = {{0, 1, 0}, {0, -1, 0},   {1, 0, 0},     {0, 0, -1},
                               {1, 1, 1}, {-3, 2, 0.5}, {1e-9, -1, 0}, {0.2, 0.1, -5}};
    for (const Vector3& from : {Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0.3, -0.4, 0.5}}) {
        for (const Vector3& target : targets) {
            const Matrix4 m = makeRotationBetweenVectors(from, target);
            expectVectorNear(transformVector(m, normalizeVector3(from)), normalizeVector3(target),
                             1e-12, "from onto to");
            // A pure rotation: orthonormal rows, determinant +1, no translation.
            EXPECT_TRUE(multiplyMatrices(m, transposeMatrix(m)).isIdentity());
            const Vector3 z = crossVector3(m.getAxis(0), m.getAxis(1));
            expectVectorNear(z, m.getAxis(2), 1e-12, "right-handed");
            EXPECT_EQ(m.getTranslation(), (Vector3{0, 0, 0}));
        }
    }
    EXPECT_TRUE(makeRotationBetweenVectors({0, 0, 0}, {0, 1, 0}).isIdentity());
}

TEST(VectorOps, NormalizeKeepsZeroAndReportsLength) {
    double length = -1;
    EXPECT_EQ(normalizeVector3({3, 0, 4}, &length), (Vector3{0.6, 0, 0.8}));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(normalizeVector3({0, 0, 0}, &length), (Vector3{0, 0, 0}));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(crossVector3({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
}

}  // namespace
