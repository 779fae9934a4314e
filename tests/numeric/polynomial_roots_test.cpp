// Real roots of polynomials built from known roots, the quadratic special cases and the degree
// lowering of zero leading coefficients.

#include "numeric/polynomial_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using numeric::polynomialRoots;

// The coefficients, leading first, of lead * (x - r1)(x - r2)...
std::vector<double> fromRoots(const std::vector<double>& roots, double lead = 1) {
    std::vector<double> c{lead};
    for (double r : roots) {
        c.push_back(0);
        for (size_t i = c.size() - 1; i > 0; --i)
            c[i] -= r * c[i - 1];
    }
    return c;
}

struct RootCase {
    const char* name;
    std::vector<double> roots;  // ascending, multiple roots repeated
    double lead = 1;
};

TEST(PolynomialRoots, FindsEveryRealRootOfPolynomialsUpToDegreeEight) {
    const RootCase cases[] = {
        {"linear", {2.5}},
        {"quadratic", {-3, 4}},
        {"quadratic double root", {1.5, 1.5}},
        {"cubic", {-2, 0.5, 3}},
        {"cubic with a double root", {-1, 2, 2}},
        {"triple root at zero", {0, 0, 0}},
        {"quartic", {-4, -1, 1, 4}, -2},
        {"quartic with two double roots", {-1, -1, 3, 3}},
        {"quintic", {-2, -1, 0, 1, 2}},
        {"sextic", {-3, -2, -0.5, 0.25, 1, 5}, 0.5},
        {"septic with a double root", {-2, -1, 0, 0, 1, 2, 3}},
        {"octic", {-4, -3, -2, -1, 1, 2, 3, 4}},
        {"octic with double roots", {-2, -2, -0.5, 0.5, 1, 1, 3, 3.5}, 3},
    };
    for (const RootCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        const std::vector<double> c = fromRoots(rc.roots, rc.lead);
        const int n = int(rc.roots.size());
        std::vector<double> out(n + 1, std::nan(""));
        ASSERT_EQ(polynomialRoots(n, c.data(), out.data()), n);
        for (int i = 0; i < n; ++i) {
            const bool multiple = (i > 0 && rc.roots[i - 1] == rc.roots[i]) ||
                                  (i + 1 < n && rc.roots[i + 1] == rc.roots[i]);
            // A double root moves by about the square root of the rounding of the coefficients:
            // where the value at the critical point is not exactly 0 it splits into two close
            // roots (or none), so it is held to 1e-6, a simple root to 1e-9.
            EXPECT_NEAR(out[i], rc.roots[i], multiple ? 1e-6 : 1e-9) << "root " << i;
        }
    }
}

TEST(PolynomialRoots, PolynomialsWithoutRealRootsOrWithFewerThanTheirDegree) {
    // x^2 + 1, (x^2 + 1)(x - 2), (x^2 + 1)(x^2 + 4): none, one, none.
    const double square[] = {1, 0, 1};
    const double cubic[] = {1, -2, 1, -2};
    const double quartic[] = {1, 0, 5, 0, 4};
    double out[4];
    EXPECT_EQ(polynomialRoots(2, square, out), 0);
    ASSERT_EQ(polynomialRoots(3, cubic, out), 1);
    EXPECT_NEAR(out[0], 2, 1e-12);
    EXPECT_EQ(polynomialRoots(4, quartic, out), 0);
}

TEST(PolynomialRoots, LeadingZerosLowerTheDegree) {
    double out[4];
    const double zeros[] = {0, 0, 0, 0};
    EXPECT_EQ(polynomialRoots(3, zeros, out), -1);
    const double constant[] = {0, 0, 0, 7};
    EXPECT_EQ(polynomialRoots(3, constant, out), 0);
    const double linear[] = {0, 0, 2, -3};
    ASSERT_EQ(polynomialRoots(3, linear, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
    const double quadratic[] = {0, 1, -2, 1};  // (x - 1)^2: the single root written twice
    ASSERT_EQ(polynomialRoots(3, quadratic, out), 2);
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 1);
    ASSERT_EQ(numeric::cubicRoots(1, -6, 11, -6, out), 3);
    EXPECT_NEAR(out[0], 1, 1e-12);
    EXPECT_NEAR(out[2], 3, 1e-12);
}

TEST(PolynomialRoots, NotANumberEndsWithoutHanging) {
    const double c[] = {1, std::nan(""), 2, -1, 3};
    double out[4];
    const int found = polynomialRoots(4, c, out);
    EXPECT_GE(found, 0);
    EXPECT_LE(found, 4);
}

TEST(Quadratics, SpecialCasesAndHomogeneousForm) {
    struct Case {
        double a, b, c;
        int count;
        double r1, r2;
    };
    const Case cases[] = {
        {0, 2, -3, 1, 1.5, 0},        // linear
        {0, 0, 0, 3, 0, 0},           // every x
        {0, 0, 1, 0, 0, 0},           // no x
        {2, 0, 0, 1, 0, 0},           // b = c = 0
        {1, 0, -4, 2, -2, 2},         // b = 0
        {1, 0, 4, 0, 0, 0},           // b = 0, no real root
        {1, -3, 2, 2, 1, 2},          // two roots, ascending
        {1, 2, 1, 1, -1, 0},          // double root
        {1, 1, 1, 0, 0, 0},           // negative discriminant
        {1, 1e8, 1, 2, -1e8, -1e-8},  // no cancellation in the small root
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c);
        double r1 = 0, r2 = 0;
        ASSERT_EQ(numeric::solveQuadratic(k.a, k.b, k.c, r1, r2), k.count);
        if (k.count >= 1 && k.count <= 2) {
            EXPECT_NEAR(r1, k.r1, 1e-12 * std::fabs(k.r1) + 1e-15);
        }
        if (k.count == 2) {
            EXPECT_NEAR(r2, k.r2, 1e-12 * std::fabs(k.r2) + 1e-15);
        }
    }
    // x^2 - 5xw + 6w^2: roots 2 and 3 as pairs; x^2 + 2xw + w^2: -1; x^2 + w^2: none; 0 = 0: all.
    double x1 = 0, w1 = 0, x2 = 0, w2 = 0;
    ASSERT_EQ(numeric::solveHomogeneousQuadratic(1, -2.5, 6, x1, w1, x2, w2), 2);
    EXPECT_NEAR(x1 / w1, 3, 1e-12);
    EXPECT_NEAR(x2 / w2, 2, 1e-12);
    ASSERT_EQ(numeric::solveHomogeneousQuadratic(1, 1, 1, x1, w1, x2, w2), 1);
    EXPECT_DOUBLE_EQ(x1 / w1, -1);
    EXPECT_EQ(numeric::solveHomogeneousQuadratic(1, 0, 1, x1, w1, x2, w2), 0);
    EXPECT_EQ(numeric::solveHomogeneousQuadratic(0, 0, 0, x1, w1, x2, w2), 3);
}

TEST(PolynomialEvaluation, EndsOfTheRangeGiveTheSignThere) {
    const double big = std::numeric_limits<double>::max();
    const double cubic[] = {-2, 0, 0, 1};
    EXPECT_EQ(numeric::evaluatePolynomial(3, cubic, big), -big);
    EXPECT_EQ(numeric::evaluatePolynomial(3, cubic, -big), big);
    const double quartic[] = {3, 1, 0, 0, 0};
    EXPECT_EQ(numeric::evaluatePolynomial(4, quartic, -big), big);
    double bound = 0;
    EXPECT_DOUBLE_EQ(numeric::evaluatePolynomialWithBound(3, cubic, 2, bound), -15);
    EXPECT_DOUBLE_EQ(bound, 16);  // products -4, -8, -16; the value -15
}

}  // namespace
