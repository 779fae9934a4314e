#include "animation/smoothing_path.h"

#include <algorithm>
#include <cmath>

#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"

namespace {

Vector3 lerp(const Vector3& a, const Vector3& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// |v|, a length whose square is not positive counting as 0.
double lengthOf(const Vector3& v) {
    const double squared = dotVector3(v, v);
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

}  // namespace

SmoothingPath::SmoothingPath() {
    controlPoints_.setCount(kControlPointCount);
}

const Vector3& SmoothingPath::getControlPoint(int i) const {
    static const Vector3 kOrigin{0.0, 0.0, 0.0};
    return i >= 0 && i < controlPoints_.count() ? controlPoints_[i] : kOrigin;
}

void SmoothingPath::setControlPoint(int i, const Vector3& point) {
    if (i >= 0 && i < controlPoints_.count()) controlPoints_[i] = point;
}

void SmoothingPath::clearSamples() {
    params_.setCount(0);
    positions_.setCount(0);
    tangents_.setCount(0);
    ups_.setCount(0);
}

void SmoothingPath::evaluateCurve(Vector3& outPosition, double t, Vector3* outTangent,
                                  Vector3* outUp) const {
    // De Casteljau down to the last two points, whose difference is the curve's direction.
    Vector3 w[kControlPointCount];
    const int c = std::min(controlPoints_.count(), kControlPointCount);
    for (int i = 0; i < c; ++i)
        w[i] = controlPoints_[i];
    for (int n = c; n > 2; --n) {
        for (int j = 0; j + 1 < n; ++j)
            w[j] = lerp(w[j], w[j + 1], t);
    }
    if (outTangent) {
        Vector3 d = subtractVectors3(w[1], w[0]);
        const double len = lengthOf(d);
        if (len > 0.0) d = {d[0] / len, d[1] / len, d[2] / len};
        *outTangent = d;
        if (outUp) {
            const Vector3 y{0.0, 1.0, 0.0};
            *outUp = crossVector3(crossVector3(y, d), d);
        }
    }
    outPosition = lerp(w[0], w[1], t);
}

void SmoothingPath::buildSamples(int n) {
    n = std::max(n, 1);
    params_.setCount(n + 1);
    positions_.setCount(n + 1);
    tangents_.setCount(n + 1);
    ups_.setCount(n + 1);
    const double step = 1.0 / (n + 1);
    Vector3 end, endTangent, endUp;
    evaluateCurve(startPosition_, 0.0, &startTangent_, &startUp_);
    const Vector3& start = startPosition_;
    evaluateCurve(end, 1.0, &endTangent, &endUp);
    for (int i = 0; i < n; ++i) {
        evaluateCurve(positions_[i], (i + 1) * step, &tangents_[i], &ups_[i]);
        const Vector3& before = i == 0 ? start : positions_[i - 1];
        params_[i] =
            (i == 0 ? 0.0 : params_[i - 1]) + lengthOf(subtractVectors3(positions_[i], before));
    }
    positions_[n] = end;
    tangents_[n] = endTangent;
    ups_[n] = endUp;
    params_[n] = 1.0;
    // The fractions of the whole length; a curve of no length keeps them as they are.
    const double total = lengthOf(subtractVectors3(end, positions_[n - 1])) + params_[n - 1];
    const double k = total >= 0.0001 ? 1.0 / total : 1.0;
    for (int i = 0; i < n; ++i)
        params_[i] *= k;
}

Vector3& SmoothingPath::pointAtFraction(Vector3& outPosition, double s, Vector3* outTangent,
                                        Vector3* outUp) const {
    const int n = params_.count();
    if (n == 0) {
        evaluateCurve(outPosition, s, outTangent, outTangent ? outUp : nullptr);
        return outPosition;
    }
    // The first sample at or beyond the fraction (the fractions ascend).
    const int i = int(std::lower_bound(params_.begin(), params_.end(), s) - params_.begin());
    if (i >= n || !(s <= params_[i])) {
        outPosition = positions_[n - 1];
        return outPosition;
    }
    // The stretch from the sample (or the curve's start) before the fraction to the one at it.
    const double from = i == 0 ? 0.0 : params_[i - 1];
    const Vector3& p0 = i == 0 ? startPosition_ : positions_[i - 1];
    const Vector3& t0 = i == 0 ? startTangent_ : tangents_[i - 1];
    const Vector3& u0 = i == 0 ? startUp_ : ups_[i - 1];
    const double span = params_[i] - from;
    const double f = span > 0.0 ? std::clamp((s - from) / span, 0.0, 1.0) : 1.0;
    outPosition = lerp(p0, positions_[i], f);
    if (outTangent) *outTangent = normalizeVector3(lerp(t0, tangents_[i], f));
    if (outUp) *outUp = normalizeVector3(lerp(u0, ups_[i], f));
    return outPosition;
}
