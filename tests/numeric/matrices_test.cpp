// Rotations, rigid motions, inverses and frames of the double-precision matrices, checked by the
// properties that define them rather than by restating their formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "numeric/affine3d.h"
#include "numeric/matrix2x2.h"
#include "numeric/matrix4x4.h"
#include "numeric/parallelepiped.h"
#include "numeric/stream_output.h"

namespace {

using namespace numeric;
constexpr double kPi = std::numbers::pi;

void expectNear(const Vector3D& a, const Vector3D& b, double tolerance = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

template <typename M>
double distanceFromIdentity(const M& m, int size) {
    double worst = 0;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            worst = std::max(worst, std::fabs(m.m[i][j] - (i == j)));
    return worst;
}

TEST(Rotations, AxisAngleTurnsRightHandedAndReadsBack) {
    // A quarter turn about z carries x to y: the first column is the image of the x axis.
    const Matrix3x3 quarter = Matrix3x3::fromAxisAngle({0, 0, 1}, kPi / 2);
    expectNear(quarter * Vector3D{1, 0, 0}, {0, 1, 0});
    expectNear(quarter.column(0), {0, 1, 0});
    const Vector3D axis = normalized({1, 2, -2});
    const Matrix3x3 turn(axis, 0.7);
    Vector3D readAxis;
    double angle = 0;
    ASSERT_TRUE(turn.rotationAxisAngle(readAxis, angle));
    expectNear(readAxis, axis);
    EXPECT_NEAR(angle, 0.7, 1e-12);
    EXPECT_NEAR(turn.determinant(), 1, 1e-12);
    // A vector turned about the axis agrees with the matrix.
    Vector3D v{0.3, -1, 2};
    const Vector3D byMatrix = turn * v;
    v.rotateAbout(0.7, axis);
    expectNear(v, byMatrix);
    // The identity and a half-turn have no axis to read.
    EXPECT_FALSE(Matrix3x3{}.rotationAxisAngle(readAxis, angle));
    EXPECT_FALSE(Matrix3x3(-1, 0, 0, 0, -1, 0, 0, 0, 1).rotationAxisAngle(readAxis, angle));
}

TEST(Rotations, BetweenTwoDirections) {
    const Vector3D u{2, 0, 0}, v{0, 0, 5};
    expectNear(rotationBetween(u, v) * Vector3D{1, 0, 0}, {0, 0, 1});
    EXPECT_LT(distanceFromIdentity(rotationBetween(u, 3 * u), 3), 1e-15);
    // Unit vectors in opposite directions: a half-turn about a perpendicular.
    const Vector3D a = normalized({1, 1, 0});
    expectNear(rotationBetweenUnit(a, -a) * a, -a);
    Vector3D first, second;
    perpendicularPair(a, first, second);
    EXPECT_NEAR(dot(first, a), 0, 1e-15);
    EXPECT_NEAR(dot(second, a), 0, 1e-15);
    EXPECT_NEAR(dot(first, second), 0, 1e-15);
    EXPECT_NEAR(length(second), 1, 1e-15);
}

TEST(Rotations, ReorthonormalizingLeavesARotationAndMendsADriftingOne) {
    Matrix3x3 exact(normalized({1, 1, 1}), 1.1);
    const Matrix3x3 before = exact;
    exact.reorthonormalize();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(exact.m[i][j], before.m[i][j], 1e-15);
    Matrix3x3 drifted = before;
    drifted.m[0][1] += 1e-3;
    drifted.m[2][2] *= 1.002;
    const auto drift = [](const Matrix3x3& m) {
        return distanceFromIdentity(m * m.transposed(), 3);
    };
    const double was = drift(drifted);
    drifted.reorthonormalize();
    drifted.reorthonormalize();
    EXPECT_LT(drift(drifted), was / 100);
}

TEST(Inverses, EveryFormInvertsItsMatrix) {
    const Matrix3x3 general(2, -1, 0.5, 0.3, 4, 1, -2, 0.1, 3);
    EXPECT_LT(distanceFromIdentity(general * general.inverse(), 3), 1e-14);
    expectNear(general * general.solve({1, 2, 3}), {1, 2, 3}, 1e-13);
    // A symmetric positive definite matrix through each of its own inverses.
    const Matrix3x3 spd(4, 1, 0.5, 1, 3, -0.25, 0.5, -0.25, 2);
    for (const Matrix3x3& inverse : {spd.invertSymmetric(), spd.invertPositiveDefinite(), [&] {
                                         Matrix3x3 m = spd;
                                         m.invertRegularized();
                                         return m;
                                     }()}) {
        EXPECT_LT(distanceFromIdentity(spd * inverse, 3), 1e-14);
    }
    // A singular one stays finite when regularized.
    Matrix3x3 singular(1, 1, 0, 1, 1, 0, 0, 0, 1);
    singular.invertRegularized();
    for (const auto& row : singular.m)
        for (double e : row)
            EXPECT_TRUE(std::isfinite(e));

    const Matrix2x2 two{3, 1, 2, 5};
    const Vector2D x = two.solve({4, 7});
    EXPECT_NEAR(3 * x.x + x.y, 4, 1e-14);
    EXPECT_NEAR(2 * x.x + 5 * x.y, 7, 1e-14);

    Matrix4x4 four;
    const double rows[4][4] = {{2, 1, 0, 0.5}, {0, 3, 1, 0}, {1, 0, 4, 1}, {0.5, 0, 1, 5}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            four.m[i][j] = rows[i][j];
    EXPECT_LT(distanceFromIdentity(four * four.inverse(), 4), 1e-14);
    const Vector4D solved = four.solve({1, 2, 3, 4});
    const Vector4D back = four * solved;
    EXPECT_NEAR(back.w, 4, 1e-13);
}

TEST(RigidMotions, ComposeInvertAndDecomposeAsAScrew) {
    // A turn of 0.9 about the axis through (1, 2, 0) along z, with a slide of 3 along it.
    const Vector3D through{1, 2, 0}, axis{0, 0, 1};
    Affine3D screw;
    screw.r = Matrix3x3(axis, 0.9);
    screw.t = through - screw.r * through + 3.0 * axis;
    Vector3D point, readAxis;
    double slide = 0, angle = 0;
    ASSERT_TRUE(screw.screwDecompose(point, readAxis, slide, angle));
    expectNear(readAxis, axis);
    EXPECT_NEAR(slide, 3, 1e-12);
    EXPECT_NEAR(angle, 0.9, 1e-12);
    expectNear(point, through, 1e-12);

    Affine3D both = screw;
    both.compose(screw.inverse());
    EXPECT_LT(distanceFromIdentity(both.r, 3), 1e-14);
    expectNear(both.t, {}, 1e-14);
    const Vector3D x{0.5, -1, 2};
    expectNear(Affine3D::composed(screw, screw).apply(x), screw.apply(screw.apply(x)));

    Affine3D slideOnly;
    slideOnly.t = {0, 4, 0};
    EXPECT_FALSE(slideOnly.screwDecompose(point, readAxis, slide, angle));
    expectNear(readAxis, {0, 1, 0});
    EXPECT_EQ(slide, 4);
    EXPECT_FALSE(Affine3D{}.screwDecompose(point, readAxis, slide, angle));
    expectNear(readAxis, {1, 0, 0});
}

TEST(FourDimensions, FramesAreOrthonormalAndRotationsCarryUToV) {
    const Vector4D c0 = (1 / std::sqrt(30.0)) * Vector4D{1, 2, 3, 4};
    for (int given = 1; given <= 3; ++given) {
        SCOPED_TRACE(given);
        const Matrix4x4 seed = Matrix4x4::completeFrame(c0);
        const Matrix4x4 frame = given == 1 ? seed
                                : given == 2
                                    ? Matrix4x4::completeFrame(c0, seed.column(1))
                                    : Matrix4x4::completeFrame(c0, seed.column(1), seed.column(2));
        Matrix4x4 transposed;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                transposed.m[i][j] = frame.m[j][i];
        EXPECT_LT(distanceFromIdentity(transposed * frame, 4), 1e-14);
    }
    const Vector4D u{1, 0, 0, 0}, v = (1 / std::sqrt(2.0)) * Vector4D{0, 1, 0, 1};
    const Matrix4x4 turn = Matrix4x4::rotationBetween(u, v);
    const Vector4D moved = turn * u;
    EXPECT_NEAR(length(moved - v), 0, 1e-15);
    const Vector4D fixed = turn * Vector4D{0, 0, 1, 0};
    EXPECT_NEAR(fixed.z, 1, 1e-15);
    EXPECT_NEAR(turn.determinant(), 1, 1e-14);
    EXPECT_NEAR(Matrix4x4::rotationBetween(u, -1.0 * u).m[2][2], -1, 0);
}

TEST(Parallelepiped, FacesAndNormals) {
    const Parallelepiped box{{1, 1, 1}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    const auto normals = box.faceNormals();
    expectNear(normals[0], {0, 0, 1});
    expectNear(normals[1], {1, 0, 0});
    expectNear(normals[2], {0, 1, 0});
    const auto faces = box.faceCorners();
    expectNear(faces[1][2], {3, 4, 5});
    expectNear(faces[3][0], {3, 1, 1});
}

TEST(StreamOutput, VectorsAndMatricesInTheStreamsFormat) {
    std::ostringstream out;
    out << Vector2D{1, 2} << Vector3D{1.5, -2, 0} << Vector4D{1, 2, 3, 4} << '\n'
        << Matrix3x3{} << Affine3D{Matrix3x3{}, {7, 8, 9}};
    EXPECT_EQ(out.str(),
              "<1,2><1.5,-2,0><1,2,3,4>\n"
              " <1, 0, 0>\n <0, 1, 0>\n <0, 0, 1>\n"
              " <1, 0, 0; 7>\n <0, 1, 0; 8>\n <0, 0, 1; 9>\n");
}

}  // namespace
