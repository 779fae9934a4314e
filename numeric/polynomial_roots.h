#pragma once
// Real roots of polynomials of any degree. A polynomial of degree n is its n + 1 coefficients,
// leading first: c[0] x^n + c[1] x^(n-1) + ... + c[n].
//
// The roots are isolated between the real roots of the derivative (found the same way, down to
// degree one), where the polynomial is monotone, and polished by Newton's method started on the
// side from which it converges without overshooting: the inflection points found on the way tell
// which side that is. Double roots come out twice, triple roots three times.

#include <limits>

namespace numeric {

// The number of real roots of a x^2 + b x + c = 0 in r1 and r2 (ascending), 3 when every x
// solves it.
int solveQuadratic(double a, double b, double c, double& r1, double& r2);
// The two roots for a non-negative discriminant d = b^2 - 4ac, computed without cancellation;
// 1 when they are equal (both outputs hold it), else 2 in ascending order.
int quadraticRootsFromDiscriminant(double a, double b, double c, double d, double& r1, double& r2);
// The roots of A x^2 + 2 B x w + C w^2 = 0 as pairs (x, w), the root being x / w (w = 0 is a root
// at infinity): 0, 1 or 2 pairs, 3 when every pair solves it.
int solveHomogeneousQuadratic(double a, double b, double c, double& x1, double& w1, double& x2,
                              double& w2);

// Horner's rule; at the two ends of the double range, the sign the polynomial has there.
double evaluatePolynomial(int n, const double* c, double x);
// The same, with `bound` the largest magnitude among the products formed and the result: the
// scale below which a value counts as zero for the convergence test (not written at the ends).
double evaluatePolynomialWithBound(int n, const double* c, double x, double& bound);
// Newton's method from x0 (f(x0) = f0). `c` holds the n + 1 coefficients of f followed by the n
// of its derivative.
double polishRoot(int n, const double* c, double x0, double f0);

// The largest finite double, written after each level's roots.
inline constexpr double kRootListEnd = std::numeric_limits<double>::max();

// All real roots of f (n at least 1), ascending, written to `out` followed by kRootListEnd; then,
// from out + n + 1, those of f' with their end, and so on down to degree one. `c` has room after
// the coefficients for those of every derivative, which each level writes behind its own.
// Returns the number of roots of f.
int realRoots(int n, double* c, double* out);
// The real roots of the polynomial, ascending, in `out` (room for n): leading coefficients that
// are exactly zero lower the degree. -1 when every coefficient is zero.
int polynomialRoots(int n, const double* c, double* out);
// The real roots of a x^3 + b x^2 + c x + d.
int cubicRoots(double a, double b, double c, double d, double* out);

}  // namespace numeric
