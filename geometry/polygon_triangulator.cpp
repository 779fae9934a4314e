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

// A uniform grid over the points of the polygon being clipped, so that an ear test looks only
// at the points near its triangle instead of at every remaining point. Points leave the grid as
// their corners are clipped. A point whose coordinates are not finite cannot be placed, so it is
// tested by every ear, as all points were before the grid.
class PointGrid {
  public:
    static constexpr int kGridFrom = 64;

    PointGrid(const std::vector<Vector2>& points, const std::vector<int>& polygon)
        : points_(points), polygon_(polygon), alive_(polygon.size(), 1) {
        const int n = int(polygon.size());
        // A small polygon is scanned whole: one cell.
        if (n < kGridFrom) {
            unplaced_.resize(size_t(n));
            for (int k = 0; k < n; ++k)
                unplaced_[size_t(k)] = k;
            start_.assign(2, 0);
            return;
        }
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (int k = 0; k < n; ++k) {
            const Vector2& p = points[polygon[k]];
            if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]);
            y1 = std::max(y1, p[1]);
        }
        if (x0 <= x1 && y0 <= y1) {
            // About one point per cell, the cells as square as the box allows.
            const double w = x1 - x0, h = y1 - y0;
            const double cells = std::max(1.0, double(n));
            double aspect = (w > 0.0 && h > 0.0) ? w / h : 1.0;
            if (!std::isfinite(aspect)) aspect = 1.0;
            columns_ = int(std::clamp(std::sqrt(cells * aspect), 1.0, cells));
            rows_ = int(std::clamp(cells / columns_, 1.0, cells));
            minX_ = x0;
            minY_ = y0;
            scaleX_ = w > 0.0 ? columns_ / w : 0.0;
            scaleY_ = h > 0.0 ? rows_ / h : 0.0;
            // A box too thin to divide (or too wide to measure) is one cell across.
            if (!std::isfinite(scaleX_) || scaleX_ == 0.0) {
                scaleX_ = 0.0;
                columns_ = 1;
            }
            if (!std::isfinite(scaleY_) || scaleY_ == 0.0) {
                scaleY_ = 0.0;
                rows_ = 1;
            }
        }
        // Bucket the points by cell (a counting sort).
        start_.assign(size_t(columns_) * rows_ + 1, 0);
        std::vector<int> cellOf(size_t(n), -1);
        for (int k = 0; k < n; ++k) {
            const Vector2& p = points[polygon[k]];
            if (!std::isfinite(p[0]) || !std::isfinite(p[1])) {
                unplaced_.push_back(k);
                continue;
            }
            cellOf[size_t(k)] = cellIndex(column(p[0]), row(p[1]));
            ++start_[size_t(cellOf[size_t(k)]) + 1];
        }
        for (size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        items_.resize(size_t(start_.back()));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (int k = 0; k < n; ++k) {
            if (cellOf[size_t(k)] >= 0) items_[size_t(fill[size_t(cellOf[size_t(k)])]++)] = k;
        }
    }

    void remove(int k) { alive_[size_t(k)] = 0; }

    // Whether a remaining point other than the triangle's own corners (by point index: bridge
    // points repeat) lies inside the triangle or on its edges.
    bool anyInside(const Vector2& pa, const Vector2& pb, const Vector2& pc, int ia, int ib,
                   int ic) const {
        auto blocks = [&](int k) {
            if (!alive_[size_t(k)]) return false;
            const int idx = polygon_[size_t(k)];
            if (idx == ia || idx == ib || idx == ic) return false;
            return insideTriangle(pa, pb, pc, points_[size_t(idx)]);
        };
        for (int k : unplaced_) {
            if (blocks(k)) return true;
        }
        // The triangle's box, widened a little: a point just outside the box can still pass the
        // rounded edge tests of a nearly flat triangle.
        const double lx = std::min({pa[0], pb[0], pc[0]}), hx = std::max({pa[0], pb[0], pc[0]});
        const double ly = std::min({pa[1], pb[1], pc[1]}), hy = std::max({pa[1], pb[1], pc[1]});
        const double margin = 1e-9 * (hx - lx + hy - ly + std::fabs(lx) + std::fabs(hx) +
                                      std::fabs(ly) + std::fabs(hy));
        const int c0 = lowCell((lx - margin - minX_) * scaleX_, columns_);
        const int c1 = highCell((hx + margin - minX_) * scaleX_, columns_);
        const int r0 = lowCell((ly - margin - minY_) * scaleY_, rows_);
        const int r1 = highCell((hy + margin - minY_) * scaleY_, rows_);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int cell = cellIndex(c, r);
                for (int i = start_[size_t(cell)]; i < start_[size_t(cell) + 1]; ++i) {
                    if (blocks(items_[size_t(i)])) return true;
                }
            }
        }
        return false;
    }

  private:
    // The cell of a point (finite coordinates), clamped into the grid. Rounding is monotonic, so
    // a point inside a box lands in a cell between those of the box's corners; a box corner that
    // is not a number widens the search to the grid's edge.
    int column(double x) const { return lowCell((x - minX_) * scaleX_, columns_); }
    int row(double y) const { return lowCell((y - minY_) * scaleY_, rows_); }
    static int lowCell(double v, int cells) {
        if (!(v > 0.0)) return 0;
        if (v >= cells - 1) return cells - 1;
        return int(v);
    }
    static int highCell(double v, int cells) {
        if (!(v < cells - 1)) return cells - 1;
        if (v <= 0.0) return 0;
        return int(v);
    }
    int cellIndex(int c, int r) const { return r * columns_ + c; }

    const std::vector<Vector2>& points_;
    const std::vector<int>& polygon_;
    std::vector<char> alive_;
    int columns_ = 1, rows_ = 1;
    double minX_ = 0.0, minY_ = 0.0, scaleX_ = 0.0, scaleY_ = 0.0;
    std::vector<int> start_;
    std::vector<int> items_;
    std::vector<int> unplaced_;
};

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
                          std::vector<std::array<int, 3>>& out) {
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
    PointGrid grid(points, polygon);
    int current = 0, remaining = n, sinceLastEar = 0;
    while (remaining > 3) {
        const int a = prev[current], c = next[current];
        const Vector2& pa = points[polygon[a]];
        const Vector2& pb = points[polygon[current]];
        const Vector2& pc = points[polygon[c]];
        // Bridge points repeat: a copy of a corner does not block its own ear.
        const bool ear = cross(pa, pb, pc) > 0.0 &&
                         !grid.anyInside(pa, pb, pc, polygon[a], polygon[current], polygon[c]);
        // Nothing clipped for a whole round (a self-crossing or collinear rest): drop the corner,
        // keeping its triangle only when it turns the right way.
        if (ear || sinceLastEar > remaining) {
            if (cross(pa, pb, pc) > 0.0) out.push_back({polygon[a], polygon[current], polygon[c]});
            next[a] = c;
            prev[c] = a;
            grid.remove(current);
            --remaining;
            current = c;
            sinceLastEar = 0;
        } else {
            current = c;
            ++sinceLastEar;
        }
    }
    const int a = prev[current], c = next[current];
    if (cross(points[polygon[a]], points[polygon[current]], points[polygon[c]]) > 0.0) {
        out.push_back({polygon[a], polygon[current], polygon[c]});
    }
    return true;
}
