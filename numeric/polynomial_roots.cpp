#include "numeric/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace numeric {

int quadraticRootsFromDiscriminant(double a, double b, double c, double d, double& r1, double& r2) {
    const double q = b >= 0 ? b + std::sqrt(d) : b - std::sqrt(d);
    r1 = -q / (2 * a);
    r2 = -2 * c / q;
    if (r1 == r2) return 1;
    if (r1 > r2) std::swap(r1, r2);
    return 2;
}

int solveQuadratic(double a, double b, double c, double& r1, double& r2) {
    if (a == 0) {
        if (b != 0) {
            r1 = -c / b;
            return 1;
        }
        return c == 0 ? 3 : 0;
    }
    if (b == 0) {
        if (c == 0) {
            r1 = 0;
            return 1;
        }
        const double q = -c / a;
        if (q <= 0) return 0;
        r1 = -std::sqrt(q);
        r2 = std::sqrt(q);
        return 2;
    }
    const double d = b * b - 4 * a * c;
    if (d < 0) return 0;
    return quadraticRootsFromDiscriminant(a, b, c, d, r1, r2);
}

int solveHomogeneousQuadratic(double a, double b, double c, double& x1, double& w1, double& x2,
                              double& w2) {
    const double d = b * b - a * c;
    if (d < 0) return 0;
    if (d > 0) {
        const double q = b >= 0 ? -b - std::sqrt(d) : -b + std::sqrt(d);
        x1 = q;
        w1 = a;
        x2 = c;
        w2 = q;
        return 2;
    }
    if (a != 0) {
        x1 = -b;
        w1 = a;
        return 1;
    }
    if (c != 0) {
        x1 = c;
        w1 = -2 * b;
        return 1;
    }
    return 3;
}

namespace {

// The polynomial's value at either end of the double range: the largest double with the sign
// of c0 x^n there. Nothing for any other x.
bool valueAtEnd(int n, const double* c, double x, double& value) {
    if (x == kRootListEnd) {
        value = std::copysign(kRootListEnd, c[0]);
        return true;
    }
    if (x == -kRootListEnd) {
        value = std::copysign(kRootListEnd, c[0]) * (n % 2 ? -1 : 1);
        return true;
    }
    return false;
}

int signOf(double v) {
    return (v > 0) - (v < 0);
}

}  // namespace

double evaluatePolynomial(int n, const double* c, double x) {
    double v = 0;
    if (valueAtEnd(n, c, x, v)) return v;
    v = c[0];
    for (int i = 1; i <= n; ++i)
        v = v * x + c[i];
    return v;
}

double evaluatePolynomialWithBound(int n, const double* c, double x, double& bound) {
    double v = 0;
    if (valueAtEnd(n, c, x, v)) return v;
    v = c[0];
    double largest = 0;
    for (int i = 1; i <= n; ++i) {
        const double product = v * x;
        largest = std::max(largest, std::fabs(product));
        v = product + c[i];
    }
    bound = std::max(largest, std::fabs(v));
    return v;
}

double polishRoot(int n, const double* c, double x0, double f0) {
    const double* derivative = c + n + 1;
    double bound = 0;
    double slope = evaluatePolynomialWithBound(n - 1, derivative, x0, bound);
    double x = x0, f = f0;
    int settled = 0, previousSign = 0;
    // Newton converges quadratically near a simple root and linearly near a multiple one; the
    // cap only ends a walk that the sign and settling tests would never stop.
    constexpr int kMaxIterations = 500;
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        if (slope == 0) return x;
        const double step = f / slope;
        const double next = x - step;
        const bool isSettled = std::fabs(step) < 1e-13 * std::fabs(x) ||
                               (std::fabs(x) < 1e-80 && std::fabs(next) < 1e-80) ||
                               std::fabs(f) < 1e-13 * bound;
        if (isSettled && ++settled == 2) return next;
        // Past the first steps a step that turns back has crossed the root: it is as close as
        // the arithmetic gets.
        const int stepSign = signOf(step);
        if (iteration >= 4 && stepSign != previousSign) return next;
        previousSign = stepSign;
        x = next;
        f = evaluatePolynomialWithBound(n, c, x, bound);
        if (f == 0) return x;
        slope = evaluatePolynomial(n - 1, derivative, x);
    }
    return x;
}

int realRoots(int n, double* c, double* out) {
    if (n == 1) {
        out[0] = -c[1] / c[0];
        out[1] = kRootListEnd;
        return 1;
    }
    // The derivative's coefficients behind f's, and its roots (the critical points) behind f's
    // roots; its own call leaves the roots of f'' (the inflection points) behind those.
    double* derivative = c + n + 1;
    for (int i = 0; i < n; ++i)
        derivative[i] = (n - i) * c[i];
    double* critical = out + n + 1;
    realRoots(n - 1, derivative, critical);

    int found = 0;
    if (n == 2) {
        double r1 = 0, r2 = 0;
        const int roots = solveQuadratic(c[0], c[1], c[2], r1, r2);
        if (roots == 1 || roots == 2) {
            out[found++] = r1;
            out[found++] = roots == 1 ? r1 : r2;
        }
        out[found] = kRootListEnd;
        return found;
    }

    const double* inflection = critical + n;
    double prevX = -kRootListEnd;
    int prevSign = signOf(c[0]) * (n % 2 ? -1 : 1);
    bool convex = prevSign == 1;
    double lastIP = -kRootListEnd, lastIPValue = 0;
    bool passedIP = false;
    const double* cursor = inflection;
    for (const double* at = critical;; ++at) {
        const double x = *at;
        const double fx = evaluatePolynomial(n, c, x);
        int curSign = 0;
        if (fx == 0) {
            out[found++] = x;
        } else {
            curSign = signOf(fx);
            if (prevSign == 0) {
                out[found++] = prevX;  // the last critical point was a double root
            } else if (prevSign != curSign) {
                // One root between prevX and x. Inflection points before it narrow the bracket
                // and turn the curvature.
                double lo = prevX;
                passedIP = false;
                double stopValue = 0;
                bool stoppedBelowX = false;
                while (*cursor < x) {
                    const double value = evaluatePolynomial(n, c, *cursor);
                    if (signOf(value) == curSign) {
                        stopValue = value;
                        stoppedBelowX = true;
                        break;
                    }
                    lo = *cursor;
                    convex = !convex;
                    lastIP = *cursor;
                    lastIPValue = value;
                    passedIP = true;
                    ++cursor;
                }
                // Newton from the side where the curve bends away from the axis.
                double start = 0, startValue = 0;
                if (convex == (curSign == 1)) {
                    if (stoppedBelowX) {
                        start = *cursor;
                        startValue = stopValue;
                    } else {
                        start = std::max(prevX, lastIP) + 1.0;
                        startValue = evaluatePolynomial(n, c, start);
                    }
                } else if (passedIP) {
                    start = lastIP;
                    startValue = lastIPValue;
                } else if (lastIP > -kRootListEnd) {
                    start = lastIP;
                    startValue = evaluatePolynomial(n, c, start);
                } else {
                    start = std::min(x, *cursor) - 1.0;
                    startValue = evaluatePolynomial(n, c, start);
                }
                out[found++] = std::max(polishRoot(n, c, start, startValue), lo);
            }
        }
        // Past the inflection points below x, each turning the curvature.
        while (*cursor < x) {
            convex = !convex;
            lastIP = *cursor;
            ++cursor;
        }
        prevX = x;
        prevSign = curSign;
        if (x == kRootListEnd) break;
    }
    out[found] = kRootListEnd;
    return found;
}

int polynomialRoots(int n, const double* c, double* out) {
    while (n >= 0 && c[0] == 0) {
        ++c;
        --n;
    }
    if (n < 0) return -1;
    if (n == 0) return 0;
    if (n == 1) {
        out[0] = -c[1] / c[0];
        return 1;
    }
    if (n == 2) {
        double r1 = 0, r2 = 0;
        const int roots = solveQuadratic(c[0], c[1], c[2], r1, r2);
        if (roots == 0) return 0;
        out[0] = r1;
        out[1] = roots == 1 ? r1 : r2;
        return 2;
    }
    // One work array: the coefficients of f and its derivatives in the first half, the roots of
    // every level in the second.
    const size_t size = size_t(n + 2) * size_t(n + 1);
    std::unique_ptr<double[]> work(new double[size]);
    std::copy(c, c + n + 1, work.get());
    double* roots = work.get() + size / 2;
    const int found = realRoots(n, work.get(), roots);
    std::copy(roots, roots + found, out);
    return found;
}

int cubicRoots(double a, double b, double c, double d, double* out) {
    const double coefficients[4] = {a, b, c, d};
    return polynomialRoots(3, coefficients, out);
}

}  // namespace numeric
