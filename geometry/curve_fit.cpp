#include "geometry/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/vector_helpers.h"

namespace {

constexpr int kMaxNewtonRounds = 8;

class CubicFitter {
  public:
    CubicFitter(const std::vector<Vector2>& points, double tolerance)
        : p_(points), errorSquared_(tolerance * tolerance) {}

    // Fits the points first..last (inclusive) and appends the pieces to out.
    void fitRun(int first, int last, CubicPieceArray& out) {
        fit(first, last, leftTangent(first, last), rightTangent(first, last), out);
    }

  private:
    // The direction in which the run leaves its first point: towards the first point at least
    // twice the tolerance away, which keeps the jitter of hand-drawn points out of it.
    Vector2 leftTangent(int first, int last) const {
        const double reach = 4.0 * errorSquared_;
        int j = first + 1;
        while (j < last && squared(subtractVectors2(p_[j], p_[first])) < reach)
            ++j;
        return normalizeVector2(subtractVectors2(p_[j], p_[first]));
    }
    Vector2 rightTangent(int first, int last) const {
        const double reach = 4.0 * errorSquared_;
        int j = last - 1;
        while (j > first && squared(subtractVectors2(p_[j], p_[last])) < reach)
            --j;
        return normalizeVector2(subtractVectors2(p_[j], p_[last]));
    }

    static double squared(const Vector2& v) { return v[0] * v[0] + v[1] * v[1]; }

    void fit(int first, int last, const Vector2& tangent1, const Vector2& tangent2,
             CubicPieceArray& out) {
        const int n = last - first + 1;
        if (n == 2) {
            const double d = distance2D(p_[first], p_[last]) / 3.0;
            out.append(CubicPiece{p_[first], addVectors2(p_[first], scaleVector2(tangent1, d)),
                                  addVectors2(p_[last], scaleVector2(tangent2, d)), p_[last]});
            return;
        }
        std::vector<double> u = chordLengthParameters(first, last);
        CubicPiece bezier = generate(first, last, u, tangent1, tangent2);
        int split = 0;
        double worst = maxError(first, last, bezier, u, split);
        if (worst < errorSquared_) {
            out.append(bezier);
            return;
        }
        // Close enough that better parameters may do: a few Newton rounds.
        if (worst < 16.0 * errorSquared_) {
            for (int round = 0; round < kMaxNewtonRounds; ++round) {
                reparameterize(first, last, bezier, u);
                bezier = generate(first, last, u, tangent1, tangent2);
                worst = maxError(first, last, bezier, u, split);
                if (worst < errorSquared_) {
                    out.append(bezier);
                    return;
                }
            }
        }
        // Split at the worst point, both halves sharing the tangent there.
        split = std::clamp(split, first + 1, last - 1);
        Vector2 centre = normalizeVector2(subtractVectors2(p_[split - 1], p_[split + 1]));
        if (centre[0] == 0.0 && centre[1] == 0.0) {
            centre = normalizeVector2(subtractVectors2(p_[split - 1], p_[split]));
        }
        fit(first, split, tangent1, centre, out);
        fit(split, last, scaleVector2(centre, -1.0), tangent2, out);
    }

    std::vector<double> chordLengthParameters(int first, int last) const {
        std::vector<double> u(last - first + 1, 0.0);
        for (int i = first + 1; i <= last; ++i) {
            u[i - first] = u[i - first - 1] + distance2D(p_[i], p_[i - 1]);
        }
        const double total = u.back();
        for (double& v : u)
            v = total > 0.0 ? v / total : 0.0;
        return u;
    }

    // The least-squares handle lengths along the two end tangents (Schneider's method), falling
    // back to a third of the chord when the system is singular or gives a handle that points
    // backwards.
    CubicPiece generate(int first, int last, const std::vector<double>& u, const Vector2& t1,
                        const Vector2& t2) const {
        const Vector2& p0 = p_[first];
        const Vector2& p3 = p_[last];
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (int i = 0; i <= last - first; ++i) {
            const double t = u[i], s = 1.0 - t;
            const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
            const Vector2 a1 = scaleVector2(t1, b1);
            const Vector2 a2 = scaleVector2(t2, b2);
            c00 += dotVector2(a1, a1);
            c01 += dotVector2(a1, a2);
            c11 += dotVector2(a2, a2);
            const Vector2 rest = {p_[first + i][0] - (b0 + b1) * p0[0] - (b2 + b3) * p3[0],
                                  p_[first + i][1] - (b0 + b1) * p0[1] - (b2 + b3) * p3[1]};
            x0 += dotVector2(a1, rest);
            x1 += dotVector2(a2, rest);
        }
        const double det = c00 * c11 - c01 * c01;
        double alpha1 = 0.0, alpha2 = 0.0;
        if (std::fabs(det) > 1e-12) {
            alpha1 = (x0 * c11 - x1 * c01) / det;
            alpha2 = (c00 * x1 - c01 * x0) / det;
        }
        const double chord = distance2D(p0, p3);
        const double minimum = 1e-6 * chord;
        if (alpha1 < minimum || alpha2 < minimum) alpha1 = alpha2 = chord / 3.0;
        return {p0, addVectors2(p0, scaleVector2(t1, alpha1)),
                addVectors2(p3, scaleVector2(t2, alpha2)), p3};
    }

    double maxError(int first, int last, const CubicPiece& bezier, const std::vector<double>& u,
                    int& split) const {
        double worst = 0.0;
        split = (first + last) / 2;
        for (int i = first + 1; i < last; ++i) {
            const double e = squared(subtractVectors2(cubicPointAt(bezier, u[i - first]), p_[i]));
            if (e >= worst) {
                worst = e;
                split = i;
            }
        }
        return worst;
    }

    // One Newton step per point towards the parameter of the curve point nearest to it.
    void reparameterize(int first, int last, const CubicPiece& b, std::vector<double>& u) const {
        CubicPiece d1;  // first derivative as a quadratic: three points
        for (int k = 0; k < 3; ++k)
            d1[k] = scaleVector2(subtractVectors2(b[k + 1], b[k]), 3.0);
        Vector2 d2[2];
        for (int k = 0; k < 2; ++k)
            d2[k] = scaleVector2(subtractVectors2(d1[k + 1], d1[k]), 2.0);
        for (int i = first + 1; i < last; ++i) {
            double& t = u[i - first];
            const double s = 1.0 - t;
            const Vector2 q = cubicPointAt(b, t);
            const Vector2 q1 = {s * s * d1[0][0] + 2 * s * t * d1[1][0] + t * t * d1[2][0],
                                s * s * d1[0][1] + 2 * s * t * d1[1][1] + t * t * d1[2][1]};
            const Vector2 q2 = {s * d2[0][0] + t * d2[1][0], s * d2[0][1] + t * d2[1][1]};
            const Vector2 diff = subtractVectors2(q, p_[i]);
            const double numerator = dotVector2(diff, q1);
            const double denominator = dotVector2(q1, q1) + dotVector2(diff, q2);
            if (std::fabs(denominator) > 1e-12)
                t = std::clamp(t - numerator / denominator, 0.0, 1.0);
        }
        // Parameters must keep their order for the fit to make sense.
        for (int i = 1; i <= last - first; ++i)
            u[i] = std::max(u[i], u[i - 1]);
    }

    const std::vector<Vector2>& p_;
    double errorSquared_;
};

// The turning angle (degrees) at point i, measured between the directions to neighbours at
// least reach away along the stroke, so that the jitter of single points does not count.
double turningAngle(const std::vector<Vector2>& p, int i, double reach) {
    const double reachSquared = reach * reach;
    auto far = [&](int step) {
        int j = i + step;
        while (j > 0 && j < int(p.size()) - 1) {
            const Vector2 d = subtractVectors2(p[j], p[i]);
            if (d[0] * d[0] + d[1] * d[1] >= reachSquared) break;
            j += step;
        }
        return j;
    };
    const Vector2 in = normalizeVector2(subtractVectors2(p[i], p[far(-1)]));
    const Vector2 out = normalizeVector2(subtractVectors2(p[far(1)], p[i]));
    const double c = std::clamp(dotVector2(in, out), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

}  // namespace

FittedSegmentArray fitCubicBeziers(const Vector2Array& points, double tolerance,
                                   double cornerness) {
    FittedSegmentArray result;
    tolerance = std::max(tolerance, 1e-3);
    cornerness = std::clamp(cornerness, 0.0, 1.0);

    std::vector<Vector2> p;
    p.reserve(points.count());
    for (const Vector2& q : points) {
        if (p.empty() || pointsDiffer2D(p.back(), q)) p.push_back(q);
    }
    const int n = int(p.size());
    if (n < 2) return result;

    // Corners: points whose turn exceeds the threshold and is the sharpest of its neighbourhood.
    std::vector<int> cuts = {0};
    if (cornerness > 0.0 && n > 2) {
        const double threshold = 180.0 - 150.0 * cornerness;
        const double reach = 2.0 * tolerance;
        std::vector<double> turn(n, 0.0);
        for (int i = 1; i < n - 1; ++i)
            turn[i] = turningAngle(p, i, reach);
        for (int i = 1; i < n - 1; ++i) {
            if (turn[i] <= threshold) continue;
            // Keep only the sharpest point among those within reach of each other.
            bool sharpest = true;
            for (int j = i - 1; j > 0 && distance2D(p[j], p[i]) < reach; --j) {
                if (turn[j] >= turn[i]) sharpest = false;
            }
            for (int j = i + 1; j < n - 1 && distance2D(p[j], p[i]) < reach; ++j) {
                if (turn[j] > turn[i]) sharpest = false;
            }
            if (sharpest && i > cuts.back()) cuts.push_back(i);
        }
    }
    cuts.push_back(n - 1);

    CubicFitter fitter(p, tolerance);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        CubicPieceArray pieces;
        fitter.fitRun(cuts[k], cuts[k + 1], pieces);
        result.append(std::move(pieces));
    }
    return result;
}
