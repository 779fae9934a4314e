#include "geometry/polygon_triangulator.h"

#include <algorithm>
#include <cmath>

namespace {

double cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

bool insideTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p) {
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

// Joins a hole (clockwise) to the polygon (counter-clockwise) through its rightmost point and a
// polygon point that it can see (Eberly's bridge).
void bridgeHole(const std::vector<Vector2>& pts, std::vector<int>& polygon,
                const std::vector<int>& hole) {
    int mIndex = 0;
    for (int i = 1; i < int(hole.size()); ++i) {
        if (pts[hole[i]][0] > pts[hole[mIndex]][0]) mIndex = i;
    }
    const Vector2 m = pts[hole[mIndex]];
    // The nearest polygon edge crossed by the ray from m towards +x.
    int best = -1;
    double bestX = 1e300;
    const int n = int(polygon.size());
    for (int i = 0; i < n; ++i) {
        const Vector2& a = pts[polygon[i]];
        const Vector2& b = pts[polygon[(i + 1) % n]];
        if ((a[1] > m[1]) == (b[1] > m[1]) && a[1] != m[1] && b[1] != m[1]) continue;
        if (a[1] == b[1]) {
            if (a[1] != m[1]) continue;
            const double x = std::min(a[0], b[0]);
            if (x >= m[0] && x < bestX) {
                bestX = x;
                best = a[0] < b[0] ? i : (i + 1) % n;
            }
            continue;
        }
        const double t = (m[1] - a[1]) / (b[1] - a[1]);
        if (t < 0.0 || t > 1.0) continue;
        const double x = a[0] + t * (b[0] - a[0]);
        if (x >= m[0] && x < bestX) {
            bestX = x;
            best = a[0] > b[0] ? i : (i + 1) % n;
        }
    }
    if (best < 0) {
        // No edge to the right (the hole is not inside): join through the nearest point.
        double bestD = 1e300;
        for (int i = 0; i < n; ++i) {
            const Vector2& a = pts[polygon[i]];
            const double d = (a[0] - m[0]) * (a[0] - m[0]) + (a[1] - m[1]) * (a[1] - m[1]);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
    } else {
        // A reflex polygon point inside the triangle (m, crossing, candidate) may hide the
        // candidate; then the one at the smallest angle to the ray is seen instead.
        const Vector2 crossing = {bestX, m[1]};
        const Vector2 p = pts[polygon[best]];
        double bestAngle = 1e300;
        int seen = best;
        for (int i = 0; i < n; ++i) {
            if (i == best) continue;
            const Vector2& q = pts[polygon[i]];
            const Vector2& prev = pts[polygon[(i + n - 1) % n]];
            const Vector2& next = pts[polygon[(i + 1) % n]];
            if (cross(prev, q, next) > 0.0) continue;  // convex
            const bool inside = p[1] >= m[1] ? insideTriangle(m, crossing, p, q)
                                             : insideTriangle(m, p, crossing, q);
            if (!inside || q[0] < m[0]) continue;
            const double angle = std::atan2(std::fabs(q[1] - m[1]), q[0] - m[0]);
            if (angle < bestAngle) {
                bestAngle = angle;
                seen = i;
            }
        }
        best = seen;
    }
    std::vector<int> joined;
    joined.reserve(polygon.size() + hole.size() + 2);
    joined.insert(joined.end(), polygon.begin(), polygon.begin() + best + 1);
    for (int k = 0; k <= int(hole.size()); ++k)
        joined.push_back(hole[(mIndex + k) % hole.size()]);
    joined.insert(joined.end(), polygon.begin() + best, polygon.end());
    polygon.swap(joined);
}

}  // namespace

double loopArea2(const std::vector<Vector2>& points, const std::vector<int>& loop) {
    double area = 0.0;
    const int n = int(loop.size());
    for (int i = 0; i < n; ++i) {
        const Vector2& a = points[loop[i]];
        const Vector2& b = points[loop[(i + 1) % n]];
        area += a[0] * b[1] - a[1] * b[0];
    }
    return area;
}

bool pointInLoop(const std::vector<Vector2>& points, const std::vector<int>& loop,
                 const Vector2& p) {
    bool inside = false;
    const int n = int(loop.size());
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = points[loop[i]];
        const Vector2& b = points[loop[j]];
        if ((a[1] > p[1]) != (b[1] > p[1]) &&
            p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) {
            inside = !inside;
        }
    }
    return inside;
}

bool triangulatePolygon2D(const std::vector<Vector2>& points, const std::vector<int>& outer,
                          const std::vector<std::vector<int>>& holes,
                          std::vector<std::array<int, 3>>& out, bool watertight) {
    if (outer.size() < 3) return false;
    const double area = loopArea2(points, outer);
    if (area == 0.0) return false;
    std::vector<int> polygon = outer;
    if (area < 0.0) std::reverse(polygon.begin(), polygon.end());

    // Holes clockwise, joined from the rightmost first so later bridges cannot cross earlier ones.
    std::vector<std::vector<int>> sorted;
    for (const auto& h : holes) {
        if (h.size() < 3) continue;
        sorted.push_back(h);
        if (loopArea2(points, sorted.back()) > 0.0)
            std::reverse(sorted.back().begin(), sorted.back().end());
    }
    auto maxX = [&](const std::vector<int>& loop) {
        double x = -1e300;
        for (int i : loop)
            x = std::max(x, points[i][0]);
        return x;
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const auto& a, const auto& b) { return maxX(a) > maxX(b); });
    for (const auto& h : sorted)
        bridgeHole(points, polygon, h);

    // Ear clipping over a circular list.
    int n = int(polygon.size());
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    int current = 0, remaining = n, sinceLastEar = 0;
    while (remaining > 3) {
        const int a = prev[current], c = next[current];
        const Vector2& pa = points[polygon[a]];
        const Vector2& pb = points[polygon[current]];
        const Vector2& pc = points[polygon[c]];
        bool ear = cross(pa, pb, pc) > 0.0;
        if (ear) {
            for (int k = next[c]; k != a; k = next[k]) {
                const int idx = polygon[k];
                // Bridge points repeat: a copy of a corner does not block its own ear.
                if (idx == polygon[a] || idx == polygon[current] || idx == polygon[c]) continue;
                if (insideTriangle(pa, pb, pc, points[idx])) {
                    ear = false;
                    break;
                }
            }
        }
        // Nothing clipped for a whole round (a self-crossing or collinear rest): drop the corner,
        // keeping its triangle only when it turns the right way.
        if (ear || sinceLastEar > remaining) {
            if (watertight || cross(pa, pb, pc) > 0.0) {
                out.push_back({polygon[a], polygon[current], polygon[c]});
            }
            next[a] = c;
            prev[c] = a;
            --remaining;
            current = c;
            sinceLastEar = 0;
        } else {
            current = c;
            ++sinceLastEar;
        }
    }
    const int a = prev[current], c = next[current];
    if (watertight ||
        cross(points[polygon[a]], points[polygon[current]], points[polygon[c]]) > 0.0) {
        out.push_back({polygon[a], polygon[current], polygon[c]});
    }
    return true;
}
