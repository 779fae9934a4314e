#include "core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"

namespace {

const char* const kTransformOrders[] = {"trs", "tsr", "rts", "rst", "str", "srt"};
const char* const kRotateOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

// makeEulerRotationMatrix takes pi as 3.1415927, so a turn built from degrees is off by up to
// about 1e-7 of its length.
constexpr double kTurnTolerance = 1e-6;

void expectTransformVectorNear(const Vector3& a, const Vector3& b, double tolerance,
                               const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " [" << i << "]";
}

void expectTransformMatrixNear(const Matrix4& a, const Matrix4& b, double tolerance,
                               const std::string& what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << what << " element " << i;
}

Transform makeTransform(const char* transformOrder, const char* rotateOrder, const Vector3& origin,
                        const Vector3& translate, const Vector3& rotate, const Vector3& scale) {
    Transform t(transformOrder, rotateOrder);
    t.setOrigin(origin);
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
    return t;
}

TEST(Transform, FreshTransformIsTheIdentity) {
    for (const char* order : kTransformOrders) {
        Transform t(order, "zyx");
        EXPECT_EQ(t.getOrigin(), (Vector3{0, 0, 0}));
        EXPECT_EQ(t.getTranslate(), (Vector3{0, 0, 0}));
        EXPECT_EQ(t.getRotate(), (Vector3{0, 0, 0}));
        EXPECT_EQ(t.getScale(), (Vector3{1, 1, 1}));
        EXPECT_STREQ(t.getTransformOrder(), order);
        EXPECT_STREQ(t.getRotateOrder(), "zyx");
        EXPECT_EQ(t.getMatrix(), Matrix4());
        EXPECT_EQ(t.getRotationMatrix(), Matrix4());
    }

    Transform defaults;
    EXPECT_STREQ(defaults.getTransformOrder(), "trs");
    EXPECT_STREQ(defaults.getRotateOrder(), "xyz");
    Transform nulls(nullptr, nullptr);
    EXPECT_STREQ(nulls.getTransformOrder(), "trs");
    EXPECT_STREQ(nulls.getRotateOrder(), "xyz");
    EXPECT_TRUE(nulls == defaults);

    // Order texts keep four characters at most.
    Transform longText("trsqrst", "XYZWV");
    EXPECT_STREQ(longText.getTransformOrder(), "trsq");
    EXPECT_STREQ(longText.getRotateOrder(), "XYZW");
}

TEST(Transform, TransformArrayElementsStartAsDefaultTransforms) {
    TransformArray array;
    array.setCount(25);
    ASSERT_EQ(array.count(), 25);
    for (const Transform& t : array) {
        EXPECT_STREQ(t.getTransformOrder(), "trs");
        EXPECT_STREQ(t.getRotateOrder(), "xyz");
        EXPECT_EQ(t.getScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(t.getMatrix(), Matrix4());
    }

    const Transform placed =
        makeTransform("tsr", "zyx", {1, 2, 3}, {4, 5, 6}, {10, 20, 30}, {2, 2, 2});
    array[3] = placed;
    EXPECT_EQ(array.indexOf(placed), 3);
    TransformArray copy(array);
    ASSERT_EQ(copy.count(), 25);
    EXPECT_TRUE(copy[3] == placed);
    EXPECT_STREQ(copy[3].getTransformOrder(), "tsr");
    EXPECT_EQ(copy[3].getMatrix(), placed.getMatrix());
}

// Where single points go shows what the orders mean for row vectors: the last letter acts first.
TEST(Transform, OrderTextsActFromTheLastLetter) {
    // Scale 2 along x and a quarter turn about z.
    const Vector3 rotate{0, 0, 90}, scale{2, 1, 1};
    struct Case {
        const char* order;
        Vector3 translate;
        Vector3 point;
        Vector3 expected;
    };
    const Case cases[] = {
        // Scale first (x doubled), then the turn takes x to y, then the translate.
        {"trs", {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
        {"TRS", {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
        // The turn first takes x to y, which the x scale leaves alone.
        {"tsr", {10, 0, 0}, {1, 0, 0}, {10, 1, 0}},
        // Translate first, then scale, then turn: (1 + 10) * 2 lands on y.
        {"rst", {10, 0, 0}, {1, 0, 0}, {0, 22, 0}},
        // Scale, translate, then turn.
        {"rts", {10, 0, 0}, {1, 0, 0}, {0, 12, 0}},
        // Translate, turn, then scale: (11, 0, 0) turned to (0, 11, 0), scale leaves y.
        {"srt", {10, 0, 0}, {1, 0, 0}, {0, 11, 0}},
        // Turn, translate, scale: (0, 1, 0) + (10, 0, 0) doubled in x.
        {"str", {10, 0, 0}, {1, 0, 0}, {20, 1, 0}},
        // Texts that are not t, r and s each once compose as "trs".
        {"trt", {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
        {"tr", {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
        {"", {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
    };
    for (const Case& c : cases) {
        const Transform t = makeTransform(c.order, "xyz", {0, 0, 0}, c.translate, rotate, scale);
        expectTransformVectorNear(transformPoint(t.getMatrix(), c.point), c.expected,
                                  kTurnTolerance, std::string("order \"") + c.order + "\"");
    }
}

TEST(Transform, OriginIsThePivotOfRotationAndScale) {
    const Vector3 origin{5, -3, 2}, translate{1, 2, 3};
    for (const char* order : kTransformOrders) {
        const Transform t =
            makeTransform(order, "yzx", origin, translate, {25, -35, 70}, {1.5, 0.5, 2});
        const Transform plain =
            makeTransform(order, "yzx", {0, 0, 0}, translate, {25, -35, 70}, {1.5, 0.5, 2});
        // The whole product is bracketed by the origin: M = T(-o) x P x T(o).
        const Matrix4 expected = multiplyMatrices(
            multiplyMatrices(makeTranslationMatrix(-origin[0], -origin[1], -origin[2]),
                             plain.getMatrix()),
            makeTranslationMatrix(origin[0], origin[1], origin[2]));
        expectTransformMatrixNear(t.getMatrix(), expected, 1e-12, order);
    }
    // With translate acting last the pivot lands on origin + translate, which is where the
    // world pivot of a node is taken to be.
    const Transform trs = makeTransform("trs", "xyz", origin, translate, {25, -35, 70}, {3, 2, 1});
    expectTransformVectorNear(transformPoint(trs.getMatrix(), origin), {6, -1, 5}, 1e-12, "pivot");
}

// The selection tools scale a member in its own axes about its pivot with
// T(-p) x Rot(-θ, "zyx") x S x Rot(θ, "xyz") x T(p); under the "trs" convention that is exactly
// the member's scale multiplied by S.
TEST(Transform, LocalScaleAboutThePivotMatchesTheToolFormula) {
    const Vector3 origin{2, 1, -4}, rotate{20, -50, 130};
    const Transform member = makeTransform("trs", "xyz", origin, {7, -3, 9}, rotate, {1, 2, 3});
    const Vector3 pivot = transformPoint(member.getMatrix(), origin);
    Matrix4 m = makeTranslationMatrix(-pivot[0], -pivot[1], -pivot[2]);
    m = multiplyMatrices(m, makeEulerRotationMatrix(-rotate[0], -rotate[1], -rotate[2], "zyx"));
    m = multiplyMatrices(m, makeScaleMatrix(0.5, 3, 2));
    m = multiplyMatrices(m, makeEulerRotationMatrix(rotate[0], rotate[1], rotate[2], "xyz"));
    m = multiplyMatrices(m, makeTranslationMatrix(pivot[0], pivot[1], pivot[2]));

    Transform scaled = member;
    scaled.setMatrix(multiplyMatrices(member.getMatrix(), m));
    expectTransformVectorNear(scaled.getScale(), {0.5, 6, 6}, kTurnTolerance, "scale");
    expectTransformVectorNear(scaled.getRotate(), rotate, kTurnTolerance, "rotate");
    expectTransformVectorNear(scaled.getTranslate(), {7, -3, 9}, kTurnTolerance, "translate");
}

// Matrix then decomposition back, for every transform order and rotate order, with an origin,
// non-uniform scales and one mirrored axis.
TEST(Transform, DecompositionRecoversTheComponentsInEveryOrder) {
    struct Components {
        Vector3 origin, translate, rotate, scale;
    };
    const Components cases[] = {
        {{0, 0, 0}, {10, 20, -7}, {30, -20, 40}, {2, 0.5, 3}},
        {{3, -2, 5}, {-1.5, 0, 8}, {-75, 60, 85}, {0.25, 4, 1}},
        {{-40, 12, 0.5}, {0, 0, 0}, {5, -85, -60}, {1, 1, 1}},
        {{3, -2, 5}, {10, 20, -7}, {30, -20, 40}, {-2, 0.5, 3}},
        {{1, 1, 1}, {4, -4, 2}, {-10, 15, 25}, {1.5, -0.75, 2}},
        {{0, 9, -9}, {-3, 6, 1}, {12, 8, -30}, {3, 1, -0.5}},
    };
    for (const char* transformOrder : kTransformOrders) {
        for (const char* rotateOrder : kRotateOrders) {
            for (const Components& c : cases) {
                const std::string what = std::string(transformOrder) + "/" + rotateOrder;
                const Transform source = makeTransform(transformOrder, rotateOrder, c.origin,
                                                       c.translate, c.rotate, c.scale);
                const Matrix4 m = source.getMatrix();

                const Transform built(m, c.origin, transformOrder, rotateOrder);
                const Transform made =
                    Transform::fromMatrix(m, c.origin, transformOrder, rotateOrder);
                EXPECT_EQ(built.getMatrix(), m) << what;  // the given matrix is kept as it is
                EXPECT_TRUE(built == made) << what;
                EXPECT_EQ(built.getOrigin(), c.origin) << what;
                expectTransformVectorNear(built.getTranslate(), c.translate, 1e-9,
                                          what + " translate");
                expectTransformVectorNear(built.getRotate(), c.rotate, 1e-9, what + " rotate");
                expectTransformVectorNear(built.getScale(), c.scale, 1e-9, what + " scale");
                EXPECT_TRUE(built.isNear(source, true, 1e-9)) << what;
            }
        }
    }
}

// At gimbal lock, and for angles outside the ranges the decomposition returns, the angles differ
// but the rebuilt matrix is the same.
TEST(Transform, DecompositionRebuildsTheSameMatrixForAliasedAngles) {
    const Vector3 rotations[] = {{40, 90, -25}, {10, -90, 60}, {200, 30, -300}, {720, 45, 0}};
    for (const char* transformOrder : kTransformOrders) {
        for (const char* rotateOrder : kRotateOrders) {
            for (const Vector3& rotate : rotations) {
                const std::string what = std::string(transformOrder) + "/" + rotateOrder;
                const Transform source = makeTransform(transformOrder, rotateOrder, {1, 2, 3},
                                                       {4, 5, 6}, rotate, {2, 3, 4});
                Transform rebuilt(source.getMatrix(), {1, 2, 3}, transformOrder, rotateOrder);
                rebuilt.setScale(rebuilt.getScale());  // compose again from the components
                expectTransformMatrixNear(rebuilt.getMatrix(), source.getMatrix(), 1e-5, what);
            }
        }
    }
}

TEST(Transform, MirrorsShearsAndFlatScalesDecomposeSensibly) {
    // A pure mirror of one axis comes back as that axis's negative scale and no turn.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 s{1, 1, 1};
        s[axis] = -1;
        for (const char* order : {"trs", "tsr"}) {
            const Transform t(makeScaleMatrix(s[0], s[1], s[2]), {0, 0, 0}, order, "xyz");
            EXPECT_EQ(t.getScale(), s) << order << " axis " << axis;
            expectTransformVectorNear(t.getRotate(), {0, 0, 0}, 1e-12, "mirror rotate");
        }
    }

    // Every matrix with a negative determinant gets exactly one negative scale and rebuilds to
    // itself.
    const Matrix4 inversion = makeScaleMatrix(-1, -1, -1);
    // (A mirror with unequal scales is not shear-free in both scale positions.)
    const Matrix4 turnedMirror =
        multiplyMatrices(makeScaleMatrix(2, -2, 2), makeEulerRotationMatrix(100, 20, -130));
    for (const Matrix4& m : {inversion, turnedMirror}) {
        for (const char* order : kTransformOrders) {
            Transform t(m, {0, 0, 0}, order, "xyz");
            const Vector3 s = t.getScale();
            EXPECT_EQ((s[0] < 0) + (s[1] < 0) + (s[2] < 0), 1) << order;
            t.setScale(s);
            expectTransformMatrixNear(t.getMatrix(), m, 1e-5, std::string("mirror ") + order);
        }
    }

    // A shear is dropped: rows are orthonormalised x first, and each scale is the row's part
    // along its own axis.
    Matrix4 shear;
    shear.at(1, 0) = 0.5;  // y picks up half of x
    Transform sheared(shear, {0, 0, 0}, "trs", "xyz");
    expectTransformVectorNear(sheared.getScale(), {1, 1, 1}, 1e-12, "shear scale");
    expectTransformVectorNear(sheared.getRotate(), {0, 0, 0}, 1e-12, "shear rotate");
    sheared.setTranslate(sheared.getTranslate());
    EXPECT_EQ(sheared.getMatrix(), Matrix4());

    // A flattened axis gets scale 0; its turn is completed from the other axes.
    const Matrix4 rotation = makeEulerRotationMatrix(30, 40, 50, "zxy");
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 s{2, 3, 4};
        s[axis] = 0;
        for (const char* order : {"trs", "tsr"}) {
            const bool scaleFirst = std::strcmp(order, "trs") == 0;
            const Matrix4 scale = makeScaleMatrix(s[0], s[1], s[2]);
            Matrix4 m =
                scaleFirst ? multiplyMatrices(scale, rotation) : multiplyMatrices(rotation, scale);
            m[12] = 7;
            const Transform t(m, {1, 1, 1}, order, "zxy");
            const std::string what = std::string("flat ") + order + " axis " + std::to_string(axis);
            expectTransformVectorNear(t.getScale(), s, 1e-9, what);
            expectTransformVectorNear(t.getRotate(), {30, 40, 50}, 1e-9, what);
        }
    }

    // Nothing left at all: scale 0 and no turn, the translation kept.
    Matrix4 zero = makeScaleMatrix(0, 0, 0);
    zero[13] = 4;
    const Transform flat(zero, {0, 0, 0}, "trs", "xyz");
    EXPECT_EQ(flat.getScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(flat.getRotate(), (Vector3{0, 0, 0}));
    EXPECT_EQ(flat.getTranslate(), (Vector3{0, 4, 0}));
}

TEST(Transform, MatrixAndComponentsHandOverTheValue) {
    const Matrix4 m =
        makeTransform("trs", "xyz", {0, 0, 0}, {4, 5, 6}, {10, 20, 30}, {2, 3, 4}).getMatrix();

    // A component set after setMatrix keeps the others as the matrix gave them.
    Transform t;
    t.setMatrix(m);
    EXPECT_EQ(t.getMatrix(), m);
    t.setTranslate({-1, -2, -3});
    expectTransformVectorNear(t.getRotate(), {10, 20, 30}, 1e-9, "rotate kept");
    expectTransformVectorNear(t.getScale(), {2, 3, 4}, 1e-9, "scale kept");
    expectTransformVectorNear(t.getMatrix().getTranslation(), {-1, -2, -3}, 1e-12, "new translate");

    // The same for the origin: the turn and scale are kept about the new pivot, which moves a
    // turned placement.
    Transform pivoted;
    pivoted.setMatrix(m);
    pivoted.setOrigin({1, 0, 0});
    expectTransformVectorNear(pivoted.getTranslate(), {4, 5, 6}, 1e-9, "translate kept");
    expectTransformVectorNear(transformPoint(pivoted.getMatrix(), {1, 0, 0}), {5, 5, 6}, 1e-9,
                              "pivot");

    // Matrix read, origin set, matrix set back: the placement stays and the translate takes the
    // difference.
    Transform moved = makeTransform("trs", "xyz", {0, 0, 0}, {4, 5, 6}, {10, 20, 30}, {2, 3, 4});
    const Matrix4 kept = moved.getMatrix();
    moved.setOrigin({1, -2, 3});
    moved.setMatrix(kept);
    expectTransformVectorNear(moved.getRotate(), {10, 20, 30}, 1e-9, "rotate");
    expectTransformVectorNear(moved.getScale(), {2, 3, 4}, 1e-9, "scale");
    moved.setScale(moved.getScale());
    expectTransformMatrixNear(moved.getMatrix(), kept, 1e-9, "placement kept");
    expectTransformVectorNear(
        transformPoint(kept, {1, -2, 3}),
        {1 + moved.getTranslate()[0], -2 + moved.getTranslate()[1], 3 + moved.getTranslate()[2]},
        1e-9, "pivot at origin + translate");
}

TEST(Transform, OrderChangesDoNotMarkTheMatrixStale) {
    Transform t = makeTransform("trs", "xyz", {0, 0, 0}, {1, 2, 3}, {30, 40, 50}, {1, 2, 3});
    const Matrix4 before = t.getMatrix();
    t.setRotateOrder("zyx");
    t.setTransformOrder("tsr");
    EXPECT_EQ(t.getMatrix(), before);
    EXPECT_EQ(t.getRotate(), (Vector3{30, 40, 50}));
    // The next component change composes in the new orders.
    t.setTranslate({1, 2, 3});
    EXPECT_NE(t.getMatrix(), before);
    expectTransformMatrixNear(
        t.getMatrix(),
        makeTransform("tsr", "zyx", {0, 0, 0}, {1, 2, 3}, {30, 40, 50}, {1, 2, 3}).getMatrix(),
        1e-12, "new orders");

    // A matrix-only transform is decomposed in the orders it has when it is read: angles for
    // "yxz" that rebuild the same turn.
    const Matrix4 turn = makeEulerRotationMatrix(15, -25, 35, "xyz");
    Transform reader;
    reader.setRotateOrder("YXZ");
    reader.setOrigin({4, 4, 4});
    reader.setMatrix(turn);
    const Vector3 r = reader.getRotate();
    expectTransformMatrixNear(makeEulerRotationMatrix(r[0], r[1], r[2], "yxz"), turn, 1e-9, "yxz");
}

TEST(Transform, RotationMatrixAlwaysUsesXyz) {
    for (const char* order : kRotateOrders) {
        const Transform t =
            makeTransform("tsr", order, {1, 2, 3}, {4, 5, 6}, {10, -70, 120}, {2, 2, 2});
        EXPECT_EQ(t.getRotationMatrix(), makeEulerRotationMatrix(10, -70, 120, "xyz")) << order;
    }
    // From a matrix-only transform it is the decomposed angles' turn.
    Transform t;
    t.setMatrix(multiplyMatrices(makeScaleMatrix(3, 1, 2), makeEulerRotationMatrix(5, 6, 7)));
    expectTransformMatrixNear(t.getRotationMatrix(), makeEulerRotationMatrix(5, 6, 7), 1e-9,
                              "derived");
}

TEST(Transform, EqualityIsExact) {
    const Transform a = makeTransform("trs", "xyz", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3});
    Transform b = a;
    EXPECT_TRUE(a == b);

    Transform off = a;
    off.setTranslate({4, 5, 6 + 1e-12});
    EXPECT_FALSE(a == off);
    off = a;
    off.setOrigin({1, 2, 3.5});
    EXPECT_FALSE(a == off);
    off = a;
    off.setRotateOrder("zyx");  // same components, other order
    EXPECT_FALSE(a == off);
    off = a;
    off.setTransformOrder("tsr");
    EXPECT_FALSE(a == off);

    // A matrix-only transform compares by the components decomposed from it.
    Transform derived;
    derived.setMatrix(makeTranslationMatrix(1, 2, 3));
    Transform direct;
    direct.setTranslate({1, 2, 3});
    EXPECT_TRUE(derived == direct);
}

TEST(Transform, IsNearComparesComponentsWithinTheTolerance) {
    const Transform a = makeTransform("trs", "xyz", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3});
    struct Case {
        Vector3 origin, translate, rotate, scale;
        bool nearWithoutOrigin, nearWithOrigin;
    };
    const Case cases[] = {
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, true, true},
        {{1, 2, 3}, {4.25, 5, 6}, {7, 8, 9}, {1, 2, 3}, true, true},  // exactly the tolerance
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5}, {1, 2, 3}, false, false},
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1.5, 3}, false, false},
        {{9, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, true, false},
    };
    for (const Case& c : cases) {
        const Transform b = makeTransform("trs", "xyz", c.origin, c.translate, c.rotate, c.scale);
        EXPECT_EQ(a.isNear(b, false, 0.25), c.nearWithoutOrigin);
        EXPECT_EQ(a.isNear(b, true, 0.25), c.nearWithOrigin);
    }

    // Matrix-only transforms are decomposed first.
    Transform derived;
    derived.setOrigin(a.getOrigin());
    derived.setMatrix(a.getMatrix());
    EXPECT_TRUE(derived.isNear(a, true, 1e-9));

    // A value that is not a number is near nothing.
    const Transform broken =
        makeTransform("trs", "xyz", {1, 2, 3}, {4, 5, NAN}, {7, 8, 9}, {1, 2, 3});
    EXPECT_FALSE(a.isNear(broken, false, 1e9));
}

TEST(Transform, InterpolateBlendsComponentsLinearly) {
    const Transform a =
        makeTransform("tsr", "zyx", {0, 2, 4}, {10, 0, -10}, {0, 10, 20}, {1, 1, 1});
    const Transform b =
        makeTransform("trs", "xyz", {4, 2, 0}, {20, 10, 0}, {90, 30, -20}, {3, 2, 1});
    Transform out("srt", "yzx");
    Transform& returned = a.interpolate(out, b, 0.25, false);
    EXPECT_EQ(&returned, &out);
    EXPECT_STREQ(out.getTransformOrder(), "trs");
    EXPECT_STREQ(out.getRotateOrder(), "xyz");
    EXPECT_EQ(out.getOrigin(), (Vector3{1, 2, 3}));
    EXPECT_EQ(out.getTranslate(), (Vector3{12.5, 2.5, -7.5}));
    EXPECT_EQ(out.getRotate(), (Vector3{22.5, 15, 10}));
    EXPECT_EQ(out.getScale(), (Vector3{1.5, 1.25, 1}));
    EXPECT_EQ(out.getMatrix(), makeTransform("trs", "xyz", {1, 2, 3}, {12.5, 2.5, -7.5},
                                             {22.5, 15, 10}, {1.5, 1.25, 1})
                                   .getMatrix());

    // Out may be one of the inputs.
    Transform self = a;
    self.interpolate(self, b, 1, false);
    EXPECT_EQ(self.getTranslate(), b.getTranslate());
    Transform other = b;
    a.interpolate(other, other, 0, false);
    EXPECT_EQ(other.getTranslate(), a.getTranslate());

    // Matrix-only inputs are decomposed first.
    Transform derived;
    derived.setMatrix(makeTranslationMatrix(8, 0, 0));
    Transform start;
    start.interpolate(out, derived, 0.5, false);
    EXPECT_EQ(out.getTranslate(), (Vector3{4, 0, 0}));
}

TEST(Transform, InterpolateWrapsAnglesTheShortWay) {
    struct Case {
        Vector3 a, b;
        double t;
        bool wrap;
        Vector3 expected;
    };
    const Case cases[] = {
        // Without wrapping the angles blend as given.
        {{350, 0, 0}, {10, 0, 0}, 0.5, false, {180, 0, 0}},
        // Across the wrap: the one below moves a turn up.
        {{350, 0, 0}, {10, 0, 0}, 0.5, true, {360, 0, 0}},
        {{10, 0, 0}, {350, 0, 0}, 0.25, true, {365, 0, 0}},
        {{-10, 0, 0}, {10, 0, 0}, 0.5, true, {360, 0, 0}},
        // Each angle into [0, 360) first, by whole turns either way.
        {{0, 725, -725}, {0, 10, 0}, 0.5, true, {0, 7.5, 357.5}},
        {{0, 0, 0}, {0, 0, 360}, 0.5, true, {0, 0, 0}},
        // Exactly half a turn apart stays as it is.
        {{0, 90, 0}, {0, 270, 0}, 0.5, true, {0, 180, 0}},
        // x and z nearly half a turn apart, y close: B's x and z come half a turn toward A's,
        // from the unwrapped angles.
        {{10, 20, 30}, {190, 26, 210}, 0.5, true, {10, 23, 30}},
        {{200, 0, 200}, {20, 4, 20}, 0.5, true, {200, 2, 200}},
        {{-170, 0, -170}, {10, 2, 10}, 0.5, true, {-170, 1, -170}},
        {{0, 0, 0}, {178, 10, 182}, 1, true, {-2, 10, 2}},
        // No such move when only one of x and z is that far, when y is far too, or without
        // wrapping.
        {{10, 20, 30}, {190, 26, 40}, 0.5, true, {100, 23, 35}},
        {{10, 0, 30}, {190, 175, 210}, 0.5, true, {100, 87.5, 120}},
        {{10, 20, 30}, {190, 26, 210}, 0.5, false, {100, 23, 120}},
    };
    for (const Case& c : cases) {
        const Transform a = makeTransform("trs", "xyz", {0, 0, 0}, {0, 0, 0}, c.a, {1, 1, 1});
        const Transform b = makeTransform("trs", "xyz", {0, 0, 0}, {0, 0, 0}, c.b, {1, 1, 1});
        Transform out;
        a.interpolate(out, b, c.t, c.wrap);
        expectTransformVectorNear(out.getRotate(), c.expected, 1e-9,
                                  "from " + std::to_string(c.a[0]) + "," + std::to_string(c.a[1]) +
                                      "," + std::to_string(c.a[2]) + " to " +
                                      std::to_string(c.b[0]) + "," + std::to_string(c.b[1]) + "," +
                                      std::to_string(c.b[2]));
    }

    // Angles too large to wrap turn by turn, and angles that are not finite, still end.
    const Transform huge =
        makeTransform("trs", "xyz", {0, 0, 0}, {0, 0, 0}, {1e300, INFINITY, -1e20}, {1, 1, 1});
    Transform out;
    huge.interpolate(out, Transform(), 0.5, true);
    EXPECT_FALSE(std::isfinite(out.getRotate()[1]));
    EXPECT_GE(out.getRotate()[0], 0);
    EXPECT_LT(out.getRotate()[0], 360);
}

// The turn that lookAt gives, applied to the local -z axis, points at the target, and the local
// y axis keeps pointing upward.
TEST(Transform, LookAtTurnsMinusZTowardTheTarget) {
    const Vector3 directions[] = {{0, 0, -5}, {0, 0, 5},   {3, 0, 0},      {-3, 0, 0},
                                  {1, 1, 1},  {-2, -1, 4}, {0.5, -3, -0.5}};
    for (const Vector3& d : directions) {
        Transform eye;
        eye.setTranslate({1, 2, 3});
        Transform target;
        target.setTranslate({1 + d[0], 2 + d[1], 3 + d[2]});
        Transform out = makeTransform("tsr", "zyx", {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});
        Transform& returned = eye.lookAt(out, target, false, false);
        EXPECT_EQ(&returned, &out);
        const std::string what = "toward " + std::to_string(d[0]) + "," + std::to_string(d[1]) +
                                 "," + std::to_string(d[2]);
        EXPECT_STREQ(out.getTransformOrder(), "trs") << what;
        EXPECT_STREQ(out.getRotateOrder(), "xyz") << what;
        EXPECT_EQ(out.getOrigin(), (Vector3{0, 0, 0})) << what;
        EXPECT_EQ(out.getTranslate(), (Vector3{0, 0, 0})) << what;
        EXPECT_EQ(out.getScale(), (Vector3{1, 1, 1})) << what;
        const Matrix4& m = out.getMatrix();
        expectTransformVectorNear(transformVector(m, {0, 0, -1}), normalizeVector3(d),
                                  kTurnTolerance, what);
        EXPECT_GT(transformVector(m, {0, 1, 0})[1], 0) << what;
        EXPECT_NEAR(transformVector(m, {1, 0, 0})[1], 0, kTurnTolerance) << what;  // level
    }

    // Looking down -z already: the frame's half turn about z and the added 180 make a whole
    // turn.
    Transform eye, target, out;
    target.setTranslate({0, 0, -1});
    eye.lookAt(out, target, false, false);
    expectTransformMatrixNear(out.getRotationMatrix(), Matrix4(), kTurnTolerance, "straight ahead");
}

TEST(Transform, LookAtVerticalTargetsAndScale) {
    struct Case {
        Vector3 d;
        Vector3 rotate;
    };
    const Case cases[] = {
        {{0, 7, 0}, {90, 0, 0}},
        {{0, -7, 0}, {-90, 0, 0}},
        // Within 0.0001 of vertical in the unit direction counts as vertical.
        {{0.00005, 1, -0.00005}, {90, 0, 0}},
        {{0.00009, -1, 0}, {-90, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform eye;
        Transform target;
        target.setTranslate(c.d);
        Transform out;
        eye.lookAt(out, target, false, false);
        EXPECT_EQ(out.getRotate(), c.rotate);
    }
    // Just outside the band the general frame is used, and still points the right way.
    Transform eye, target, out;
    target.setTranslate({0.0002, 1, 0});
    eye.lookAt(out, target, false, false);
    EXPECT_NE(out.getRotate(), (Vector3{90, 0, 0}));
    expectTransformVectorNear(transformVector(out.getMatrix(), {0, 0, -1}),
                              normalizeVector3({0.0002, 1, 0}), kTurnTolerance, "near vertical");

    // With the scale: the distance on every axis. With the origins: positions are origin +
    // translate.
    Transform from;
    from.setTranslate({1, 0, 0});
    from.setOrigin({0, 0, 4});
    Transform to;
    to.setTranslate({1, 3, 0});
    to.setOrigin({0, 0, 0});
    from.lookAt(out, to, false, true);
    EXPECT_EQ(out.getScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(out.getRotate(), (Vector3{90, 0, 0}));
    from.lookAt(out, to, true, true);
    EXPECT_EQ(out.getScale(), (Vector3{5, 5, 5}));
    expectTransformVectorNear(transformVector(out.getRotationMatrix(), {0, 0, -1}), {0, 0.6, -0.8},
                              kTurnTolerance, "with origins");

    // No distance: no turn, and a zero scale when asked for the scale.
    Transform same;
    same.setTranslate({1, 0, 0});
    from.lookAt(out, same, false, true);
    EXPECT_EQ(out.getRotate(), (Vector3{0, 0, 0}));
    EXPECT_EQ(out.getScale(), (Vector3{0, 0, 0}));

    // Out may be this transform.
    Transform self;
    self.setTranslate({0, 0, 0});
    Transform up;
    up.setTranslate({0, 2, 0});
    self.lookAt(self, up, false, true);
    EXPECT_EQ(self.getRotate(), (Vector3{90, 0, 0}));
    EXPECT_EQ(self.getScale(), (Vector3{2, 2, 2}));
}

}  // namespace
