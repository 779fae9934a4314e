// PolyShape2's cuts along straight lines: the tile grid and the build-angle sector.
//
// A line splits the plane into a negative and a positive side (a point on the line counts as
// positive, so a loop that only touches the line from the positive side is not cut). Along the
// line's direction, the loops' crossings alternate between entering ones (negative to positive:
// the material lies ahead along the line) and leaving ones; each entering crossing and the
// leaving one after it bound a stretch of the line inside the material. Splitting joins the two
// crossings by a pair of edges along that stretch, one for each side.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/poly_shape2.h"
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

    // Inserts the crossings of the loops with the line and, with split, splits the loops there.
    // -1 (after the console message, nothing changed) when the crossings cannot be paired.
    static int cut(PolyShape2& shape, const Line& line, bool split);

  private:
    struct Crossing {
        int record;      // the record at the crossing, once it exists
        int edge;        // the record whose edge crosses
        bool entering;   // negative to positive
        bool atStart;    // the crossing is the edge's start point
        bool atEnd;      // ... its end point
        Vector2 point;
        double along = 0.0;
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

int PolyShapeLineCut::cut(PolyShape2& shape, const Line& line, bool split) {
    auto& records = shape.records_;
    auto& points = shape.points_;

    // Find the crossings without changing anything yet.
    std::vector<Crossing> crossings;
    const int recordCount = records.count();
    for (int r = 0; r < recordCount; ++r) {
        if (records[r].isDeleted()) continue;
        const int next = records[r].next;
        const Vector2& a = points[records[r].point];
        const Vector2& b = points[records[next].point];
        const double sa = side(line, a), sb = side(line, b);
        const bool positiveA = sa >= 0.0, positiveB = sb >= 0.0;
        if (positiveA == positiveB) continue;
        Crossing c{-1, r, !positiveA, false, false, {}, 0.0};
        if (positiveB && sb == 0.0) {
            c.atEnd = true;
        } else if (positiveA && sa == 0.0) {
            c.atStart = true;
        } else {
            c.point = crossingPoint(line, a, b, sa, sb);
            // A crossing that rounds onto an end is that end.
            if (c.point == b) c.atEnd = true;
            if (c.point == a) c.atStart = true;
        }
        if (c.atEnd) c.record = next;
        if (c.atStart) c.record = r;
        c.along = along(line, c.atEnd ? b : c.atStart ? a : c.point);
        crossings.push_back(c);
    }

    // A point on the line between two edges on the negative side is touched, not crossed.
    std::vector<int> entersAt, leavesAt;
    for (const Crossing& c : crossings) {
        if (c.record >= 0) (c.entering ? entersAt : leavesAt).push_back(c.record);
    }
    std::sort(entersAt.begin(), entersAt.end());
    std::sort(leavesAt.begin(), leavesAt.end());
    std::vector<int> touched;
    std::set_intersection(entersAt.begin(), entersAt.end(), leavesAt.begin(), leavesAt.end(),
                          std::back_inserter(touched));
    std::erase_if(crossings, [&](const Crossing& c) {
        return c.record >= 0 && std::binary_search(touched.begin(), touched.end(), c.record);
    });

    // Pair them along the line: entering, leaving, entering, ... (a leaving crossing goes first
    // where two meet, as where two pieces touch at a point of the line).
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        if (a.along != b.along) return a.along < b.along;
        return !a.entering && b.entering;
    });
    if (split) {
        bool paired = crossings.size() % 2 == 0;
        for (size_t i = 0; paired && i < crossings.size(); ++i)
            paired = crossings[i].entering == (i % 2 == 0);
        if (!paired) {
            std::printf("exception:  number of cuts sites differs in 2d clip.\n");
            return -1;
        }
    }

    // Insert the crossing points.
    for (Crossing& c : crossings) {
        if (c.record >= 0) continue;
        const int p = points.append(c.point);
        c.record = records.append({p, records[c.edge].next});
        records[c.edge].next = c.record;
    }
    if (split) {
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int down = crossings[i].record, up = crossings[i + 1].record;
            if (down == up) continue;
            const int downNext = records[down].next, upNext = records[up].next;
            const int upCopy = records.append({records[up].point, upNext});
            const int downCopy = records.append({records[down].point, downNext});
            records[down].next = upCopy;
            records[up].next = downCopy;
        }
    }
    shape.invalidateCutting();
    return 0;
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
    const bool split = mode == kGridSplitLoops;
    double firstX, lastX, firstY, lastY;
    gridRange(box.minX, box.maxX, originX, stepX, firstX, lastX);
    gridRange(box.minY, box.maxY, originY, stepY, firstY, lastY);
    if (lastX - firstX > kMaxGridLines || lastY - firstY > kMaxGridLines) return -1;
    int result = 0;
    for (double i = firstX; i <= lastX && result == 0; ++i) {
        const double x = originX + i * stepX;
        if (x > box.minX && x < box.maxX)
            result = PolyShapeLineCut::cut(*this, PolyShapeLineCut::vertical(x), split);
    }
    for (double j = firstY; j <= lastY && result == 0; ++j) {
        const double y = originY + j * stepY;
        if (y > box.minY && y < box.maxY)
            result = PolyShapeLineCut::cut(*this, PolyShapeLineCut::horizontal(y), split);
    }
    if (split) {
        removeZeroLengthEdges();
        removeShortLoops(3);
        dropUnusedPoints();
    }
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
    PolyShapeLineCut::cut(*this, PolyShapeLineCut::atAngle(centre, low), true);
    if (sweep != 180.0) PolyShapeLineCut::cut(*this, PolyShapeLineCut::atAngle(centre, low + sweep), true);
    removeZeroLengthEdges();
    const double lowAngle = std::fmod(std::fmod(low, 360.0) + 360.0, 360.0);
    for (const std::vector<int>& loop : collectLoops(records_.count())) {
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
