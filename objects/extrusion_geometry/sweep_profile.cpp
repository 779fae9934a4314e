#include "objects/extrusion_geometry/sweep_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "profiles/profile_property.h"

namespace {

// A closed contour whose ends lie farther apart than this (squared) is closed by a repeat.
constexpr double kOpenEndsSquared = 0.0001;
// How near an interval's end must come to a point's fraction to hold it.
constexpr double kIntervalSlack = 0.001;
// The share of the first segment at which an end leaving flat gets its shoulder point.
constexpr double kShoulder = 0.9;

// An end of an open bevel contour this near the face (as a share of the contour's largest
// sideways reach) or this near the front or back (in percent of the depth) is taken to lie on it.
constexpr double kEndOnFaceShare = 0.01;
constexpr double kEndOnCapPercent = 0.05;

bool isFinite(const Vector2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

Vector2 mix(const Vector2& a, const Vector2& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
}

Vector2 unit(const Vector2& from, const Vector2& to) {
    const Vector2 d = {to[0] - from[0], to[1] - from[1]};
    const double len = std::hypot(d[0], d[1]);
    return len > 0.0 ? Vector2{d[0] / len, d[1] / len} : d;
}

// Subdivides every segment longer than the meshing length (measured in object units), not
// splitting the inserted pieces again and not growing past the contour limit.
void meshEdges(Vector2Array& points, const SweepProfileSource& s) {
    const double step = s.edgeMeshing;
    if (!(step > 0.0)) return;
    const double sx = s.lathe ? 1.0 : s.depth * s.xScale * 0.01;
    const double sy = s.lathe ? 1.0 : s.depth * 0.01;
    for (int i = 0; i + 1 < points.count(); ++i) {
        const Vector2 a = points[i], b = points[i + 1];
        const double dx = (b[0] - a[0]) * sx, dy = (b[1] - a[1]) * sy;
        const double squared = dx * dx + dy * dy;
        if (!(squared > step * step)) continue;
        const double room = Geo2Interface::kMaxContourIndices - points.count();
        const int k = int(std::min(std::trunc(std::sqrt(squared) / step), room));
        for (int j = 0; j < k; ++j)
            points.insertAfter(mix(a, b, double(j + 1) / (k + 1)), i + j);
        i += k;
    }
}

// The shoulder points next to ends that leave flat, decided by the outline's first composite.
void addShoulders(Vector2Array& points, const InputProfile2* outline) {
    const int n = points.count();
    if (!outline || n < 2) return;
    const CompositeCurve2* first = outline->getComposite(0);
    if (!first) return;
    Vector2 p[4];
    const double at[4] = {0.0, 0.001, 0.999, 1.0};
    for (int i = 0; i < 4; ++i)
        if (!first->getPointAtFraction(at[i], p[i])) return;
    const bool flatStart = unit(p[0], p[1])[0] > 0.9;
    const bool flatEnd = unit(p[2], p[3])[0] < -0.9;
    if (!flatStart && !flatEnd) return;
    Vector2Array rebuilt;
    rebuilt.append(points[0]);
    if (flatStart)
        rebuilt.append({kShoulder * points[0][0] + (1.0 - kShoulder) * points[1][0], points[0][1]});
    for (int i = 1; i + 1 < n; ++i)
        rebuilt.append(points[i]);
    if (flatEnd)
        rebuilt.append({kShoulder * points[n - 1][0] + (1.0 - kShoulder) * points[n - 2][0],
                        points[n - 1][1]});
    rebuilt.append(points[n - 1]);
    points = rebuilt;
}

// Walks the material intervals along the points (fractions t), emitting split points where the
// material changes. -1 when the intervals end before the contour.
int emitWithIntervals(const Vector2Array& points, const DoubleArray& t,
                      const MtlIntervalArray& iv, int m, SweepRecord& out) {
    const int count = iv.count();
    if (count == 0) return -1;
    int cur = 0;
    double end = iv[0].end;
    if (m == 0 && count > 1) {
        end = std::max(iv[0].end, iv[1].end);
        cur = 1;
    }
    int part = iv[cur].mtlIndex;
    for (int i = 0; i < points.count(); ++i) {
        while (end + kIntervalSlack < t[i]) {
            if (++cur >= count) return -1;
            double start = iv[cur].start;
            end = iv[cur].end;
            if (cur == m && cur + 1 < count) {
                start = std::min(start, iv[cur + 1].end);
                end = std::max(end, iv[cur + 1].end);
                ++cur;
            }
            part = iv[cur].mtlIndex;
            if (i == 0) continue;
            const double span = t[i] - t[i - 1];
            const double f = span > 0.0 ? std::clamp((start - t[i - 1]) / span, 0.0, 1.0) : 0.0;
            out.append(mix(points[i - 1], points[i], f), 1.0 - start, part);
        }
        out.append(points[i], 1.0 - t[i], part);
    }
    return 0;
}

// The ends of an open bevel contour that lie a hair off the face or off the front or back moved
// onto them: the caps are the face itself at the front and back, so an end ring a little beside
// it would leave a slit between the walls and the cap. A flattened curve can end so.
void snapEndsToCaps(Vector2Array& points) {
    const int n = points.count();
    if (n < 2) return;
    double reach = 0.0;
    for (const Vector2& p : points)
        reach = std::max(reach, std::fabs(p[0]));
    for (Vector2* end : {&points[0], &points[n - 1]}) {
        Vector2& p = *end;
        if (p[0] != 0.0 && std::fabs(p[0]) <= kEndOnFaceShare * reach) p[0] = 0.0;
        if (std::fabs(p[1]) <= kEndOnCapPercent) p[1] = 0.0;
        if (std::fabs(p[1] - 100.0) <= kEndOnCapPercent) p[1] = 100.0;
    }
}

}  // namespace

void SweepRecord::clear() {
    points.setCount(0);
    params.setCount(0);
    partIds.setCount(0);
}

void SweepRecord::append(const Vector2& p, double v, int part) {
    points.append(p);
    params.append(v);
    partIds.append(part);
}

int prepareSweepProfile(const SweepProfileSource& source, int contourIndex, SweepRecord& out) {
    out.clear();
    if (!source.flattened) {
        diagnostic("bad sweep profile (1)!\n");
        return -1;
    }
    const ProfileGeometry& profile = *source.flattened;
    if (contourIndex < 0 || contourIndex >= profile.getContourCount()) return -1;
    int kind = 0, tag = 0;
    IntArray indices, normals, thirds;
    profile.getContour(contourIndex, kind, tag, indices, normals, thirds);
    Vector2Array points;
    for (int index : indices) {
        const Vector2* p = profile.getPoint(index);
        if (p && isFinite(*p)) points.append(*p);
    }
    const int n = points.count();

    if (source.lathe && n > 0) {
        double lo = points[0][0], hi = points[0][0];
        for (const Vector2& p : points) {
            lo = std::min(lo, p[0]);
            hi = std::max(hi, p[0]);
        }
        if ((lo + hi) * 0.5 < 0.0)
            for (Vector2& p : points)
                p[0] = -p[0];
    }
    if (kind != kContourClosed && !source.lathe) snapEndsToCaps(points);
    if (kind == kContourClosed && n > 0) {
        const double dx = points[n - 1][0] - points[0][0], dy = points[n - 1][1] - points[0][1];
        if (dx * dx + dy * dy > kOpenEndsSquared) points.append(Vector2(points[0]));
    }
    if (source.meshingOn) meshEdges(points, source);
    addShoulders(points, source.outline);

    // Arc-length fractions; a contour without length keeps every fraction at 0.
    DoubleArray t;
    t.setCount(points.count());
    double along = 0.0;
    for (int i = 0; i < points.count(); ++i) {
        if (i > 0)
            along += std::hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
        t[i] = along;
    }
    if (along > 0.0)
        for (double& value : t)
            value /= along;

    int result = 0;
    if (!source.property) {
        for (int i = 0; i < points.count(); ++i)
            out.append(points[i], 1.0 - t[i], 0);
    } else {
        result = emitWithIntervals(points, t, source.property->intervals, source.mergeIndex, out);
    }
    if (!source.lathe)
        for (Vector2& p : out.points)
            p = {p[0] * 0.01, p[1] * 0.01};
    return result;
}
