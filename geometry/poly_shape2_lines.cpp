// PolyShape2's cuts along straight lines: the tile grid and the build-angle sector.
//
// A line splits the plane into a negative and a positive side (a point on the line counts as
// positive). Every edge from one side to the other gets its crossing point; with a split, the
// stretches of the line between consecutive points on it become separators of the shape's
// arrangement, which rebuilds the loops on each side. Stretches outside the material leave no
// trace, and loops that touch or run along the line come out right without pairing crossings.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "geometry/poly_shape2.h"
#include "geometry/poly_shape2_arrangement.h"
#include "geometry/poly_shape2_detail.h"

class PolyShapeLineCut {
  public:
    // A line through origin with direction d. Axis lines keep their fixed coordinate exact.
    enum Axis { kVertical, kHorizontal, kGeneral };
    struct Line {
        Vector2 origin;
        Vector2 direction;  // unit
        Axis axis;
    };

    static Line vertical(double x) { return {{x, 0.0}, {0.0, 1.0}, kVertical}; }
    static Line horizontal(double y) { return {{0.0, y}, {1.0, 0.0}, kHorizontal}; }
    // The line through c at the angle (degrees clockwise from +y); axis lines for multiples of 90.
    static Line atAngle(const Vector2& c, double degrees) {
        const double quarter = degrees / 90.0;
        if (quarter == std::floor(quarter)) {
            const int k = int(std::fmod(std::fmod(quarter, 4.0) + 4.0, 4.0));
            return k % 2 == 0 ? Line{c, {0.0, 1.0}, kVertical} : Line{c, {1.0, 0.0}, kHorizontal};
        }
        const double a = degrees * M_PI / 180.0;
        return {c, {std::sin(a), std::cos(a)}, kGeneral};
    }

    // Inserts the crossing points of the loops with the line; given separators, also appends
    // the stretches of the line between consecutive points on it (splitting edges that run along
    // the line at the points on them). -1 (after the console message, nothing changed) when the
    // numbers of entering and leaving crossings differ, as they can only in a damaged list.
    static int cut(PolyShape2& shape, const Line& line,
                   std::vector<std::pair<int, int>>* separators);
    // Cuts along the lines and rebuilds the loops on every side of them; the result of the
    // first line that fails, else 0.
    static int split(PolyShape2& shape, const std::vector<Line>& lines);

  private:
    struct Crossing {
        int edge;      // the record whose edge crosses
        bool atStart;  // the crossing is the edge's start point
        bool atEnd;    // ... its end point
        Vector2 point;
    };

    static double side(const Line& line, const Vector2& p) {
        switch (line.axis) {
            case kVertical:
                return p[0] - line.origin[0];
            case kHorizontal:
                return line.origin[1] - p[1];
            default:
                return line.direction[1] * (p[0] - line.origin[0]) -
                       line.direction[0] * (p[1] - line.origin[1]);
        }
    }
    static double along(const Line& line, const Vector2& p) {
        return line.direction[0] * (p[0] - line.origin[0]) +
               line.direction[1] * (p[1] - line.origin[1]);
    }
    static Vector2 crossingPoint(const Line& line, const Vector2& a, const Vector2& b, double sa,
                                 double sb) {
        const double t = sa / (sa - sb);
        switch (line.axis) {
            case kVertical:
                return {line.origin[0], a[1] + t * (b[1] - a[1])};
            case kHorizontal:
                return {a[0] + t * (b[0] - a[0]), line.origin[1]};
            default:
                return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
        }
    }
};

int PolyShapeLineCut::cut(PolyShape2& shape, const Line& line,
                          std::vector<std::pair<int, int>>* separators) {
    auto& records = shape.records_;
    auto& points = shape.points_;

    // Find the crossings without changing anything yet.
    std::vector<Crossing> crossings;
    int entering = 0, leaving = 0;
    const int recordCount = records.count();
    for (int r = 0; r < recordCount; ++r) {
        if (records[r].isDeleted()) continue;
        const int next = records[r].next;
        if (next >= recordCount || records[next].isDeleted()) continue;  // damaged: no edge
        const Vector2& a = points[records[r].point];
        const Vector2& b = points[records[next].point];
        const double sa = side(line, a), sb = side(line, b);
        const bool positiveA = sa >= 0.0, positiveB = sb >= 0.0;
        if (positiveA == positiveB) continue;
        ++(positiveA ? leaving : entering);
        Crossing c{r, positiveA && sa == 0.0, positiveB && sb == 0.0, {}};
        if (!c.atStart && !c.atEnd) {
            // Worked out from the lower point index, so that an edge run both ways (two loops
            // parted by an earlier cut) gets one crossing point.
            c.point = records[r].point < records[next].point ? crossingPoint(line, a, b, sa, sb)
                                                             : crossingPoint(line, b, a, sb, sa);
            // A crossing that rounds onto an end is that end.
            c.atEnd = c.point == b;
            c.atStart = c.point == a;
        }
        crossings.push_back(c);
    }
    if (entering != leaving) {
        diagnostic("exception:  number of cuts sites differs in 2d clip.\n");
        return -1;
    }

    // Insert the crossing points; note the points on the line.
    std::vector<std::pair<double, int>> onLine;  // (along, point)
    std::map<std::pair<int, int>, int> made;     // the crossing point of each edge, both ways
    for (const Crossing& c : crossings) {
        int p;
        if (c.atStart) {
            p = records[c.edge].point;
        } else if (c.atEnd) {
            p = records[records[c.edge].next].point;
        } else {
            const int a = records[c.edge].point, b = records[records[c.edge].next].point;
            const auto [it, isNew] =
                made.insert({{std::min(a, b), std::max(a, b)}, points.count()});
            if (isNew) points.append(c.point);
            p = it->second;
            records[c.edge].next = records.append({p, records[c.edge].next});
        }
        onLine.push_back({along(line, points[p]), p});
    }
    shape.invalidateCutting();
    if (!separators) return 0;
    for (const auto& r : records) {
        if (!r.isDeleted() && side(line, points[r.point]) == 0.0)
            onLine.push_back({along(line, points[r.point]), r.point});
    }
    std::sort(onLine.begin(), onLine.end());
    onLine.erase(std::unique(onLine.begin(), onLine.end()), onLine.end());

    // Edges along the line take the points on the line between their ends.
    for (int r = 0; r < records.count(); ++r) {
        if (!shape.hasEdge(r)) continue;
        const int next = records[r].next;
        const Vector2& a = points[records[r].point];
        const Vector2& b = points[records[next].point];
        if (side(line, a) != 0.0 || side(line, b) != 0.0) continue;
        const double ua = along(line, a), ub = along(line, b);
        auto first =
            std::upper_bound(onLine.begin(), onLine.end(),
                             std::make_pair(std::min(ua, ub), std::numeric_limits<int>::max()));
        auto last =
            std::lower_bound(onLine.begin(), onLine.end(),
                             std::make_pair(std::max(ua, ub), std::numeric_limits<int>::min()));
        std::vector<int> inner;
        for (auto it = first; it < last; ++it)
            inner.push_back(it->second);
        if (ua > ub) std::reverse(inner.begin(), inner.end());
        int after = r;
        for (int p : inner) {
            const int added = records.append({p, records[after].next});
            records[after].next = added;
            after = added;
        }
    }
    for (size_t i = 0; i + 1 < onLine.size(); ++i) {
        const int a = onLine[i].second, b = onLine[i + 1].second;
        if (a != b && points[a] != points[b]) separators->push_back({a, b});
    }
    return 0;
}

int PolyShapeLineCut::split(PolyShape2& shape, const std::vector<Line>& lines) {
    std::vector<std::pair<int, int>> separators;
    int result = 0;
    for (const Line& line : lines) {
        result = cut(shape, line, &separators);
        if (result != 0) break;
    }
    if (separators.empty()) return result;
    PolyShapeArrangement arrangement(shape);
    // Loops that crossed or touched one another before become a plane graph first.
    arrangement.splitEdges(0.0, true);
    arrangement.keepPositiveRegion(separators, true);
    return result;
}

// ------------------------------------------------------------------------------------ the grid

namespace {

// The grid lines origin + i step strictly inside (low, high): the first and last i, or an empty
// range (first > last) when there are none or the step is not positive.
void gridRange(double low, double high, double origin, double step, double& first, double& last) {
    first = 1.0;
    last = 0.0;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(origin)) return;
    first = std::floor((low - origin) / step);
    last = std::ceil((high - origin) / step);
}

}  // namespace

int PolyShape2::insertGridPoints(double stepX, double stepY, double originX, double originY,
                                 int mode) {
    const Bounds2D box = getBounds();
    if (box.isEmpty()) return 0;
    double firstX, lastX, firstY, lastY;
    gridRange(box.minX, box.maxX, originX, stepX, firstX, lastX);
    gridRange(box.minY, box.maxY, originY, stepY, firstY, lastY);
    if (lastX - firstX > kMaxGridLines || lastY - firstY > kMaxGridLines) return -1;
    // The vertical lines, then the horizontal ones; the second pass cuts the first one's pieces.
    std::vector<PolyShapeLineCut::Line> verticals, horizontals;
    for (double i = firstX; i <= lastX; ++i) {
        const double x = originX + i * stepX;
        if (x > box.minX && x < box.maxX) verticals.push_back(PolyShapeLineCut::vertical(x));
    }
    for (double j = firstY; j <= lastY; ++j) {
        const double y = originY + j * stepY;
        if (y > box.minY && y < box.maxY) horizontals.push_back(PolyShapeLineCut::horizontal(y));
    }
    if (mode != kGridSplitLoops) {
        for (const auto* lines : {&verticals, &horizontals}) {
            for (const auto& line : *lines) {
                if (PolyShapeLineCut::cut(*this, line, nullptr) != 0) return -1;
            }
        }
        return 0;
    }
    orientLoops();
    int result = PolyShapeLineCut::split(*this, verticals);
    if (result == 0) result = PolyShapeLineCut::split(*this, horizontals);
    removeZeroLengthEdges();
    removeShortLoops(3);
    dropUnusedPoints();
    return result;
}

// ---------------------------------------------------------------------------------- the sector

void PolyShape2::clipToSector(double startAngle, double endAngle) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    const double sweep = std::fabs(endAngle - startAngle);
    if (sweep >= 360.0) return;
    const double low = std::min(startAngle, endAngle);
    if (sweep == 0.0) {
        for (Record& r : records_)
            r.next = -1;
        dropUnusedPoints();
        return;
    }
    orientLoops();
    const Bounds2D box = getBounds();
    if (box.isEmpty()) return;
    const Vector2 centre = {0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY)};

    // After the cuts along both lines every loop lies in one of the wedges between them, so a
    // point inside it tells which side of the sector it is on.
    PolyShapeLineCut::split(*this, {PolyShapeLineCut::atAngle(centre, low)});
    if (sweep != 180.0)
        PolyShapeLineCut::split(*this, {PolyShapeLineCut::atAngle(centre, low + sweep)});
    removeZeroLengthEdges();
    const double lowAngle = std::fmod(std::fmod(low, 360.0) + 360.0, 360.0);
    for (const std::span<const int> loop : collectLoops(records_.count())) {
        std::vector<int> polygon;
        for (int r : loop)
            polygon.push_back(records_[r].point);
        // The centroid of the loop, or the mean of its points when it has no area.
        Vector2 inside = {0.0, 0.0};
        const double area2 = polyshape::polygonArea2(points_, polygon);
        if (std::fabs(area2) > 0.0) {
            const Vector2& o = points_[polygon[0]];
            for (size_t i = 1; i + 1 < polygon.size(); ++i) {
                const Vector2& a = points_[polygon[i]];
                const Vector2& b = points_[polygon[i + 1]];
                const double w = polyshape::cross(o, a, b);
                inside[0] += w * (o[0] + a[0] + b[0]);
                inside[1] += w * (o[1] + a[1] + b[1]);
            }
            inside = {inside[0] / (3.0 * area2), inside[1] / (3.0 * area2)};
        } else {
            for (int p : polygon) {
                inside[0] += points_[p][0] / double(polygon.size());
                inside[1] += points_[p][1] / double(polygon.size());
            }
        }
        const double offset =
            std::fmod(std::fmod(pointAngle(inside, centre) - lowAngle, 360.0) + 360.0, 360.0);
        if (offset > sweep) deleteLoop(loop);
    }
    removeShortLoops(3);
    dropUnusedPoints();
}
