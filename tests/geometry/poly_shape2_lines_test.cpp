// PolyShape2's cuts along the tile grid and the build-angle sector.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/diagnostics.h"
#include "geometry/poly_shape2.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using polysamples::regularPolygon;
using polysamples::reversed;
using polysamples::shapeOf;

namespace {

// Every loop lies in one closed tile of the grid.
::testing::AssertionResult loopsStayInTiles(const PolyShape2& shape, double sx, double sy,
                                            double ox, double oy) {
    for (const auto& loop : polycheck::loopsOf(shape)) {
        double cx = 0, cy = 0;
        for (int p : loop) {
            cx += shape.getPoint(p)[0] / double(loop.size());
            cy += shape.getPoint(p)[1] / double(loop.size());
        }
        const double x0 = ox + std::floor((cx - ox) / sx) * sx;
        const double y0 = oy + std::floor((cy - oy) / sy) * sy;
        for (int p : loop) {
            const Vector2& v = shape.getPoint(p);
            if (v[0] < x0 - 1e-12 || v[0] > x0 + sx + 1e-12 || v[1] < y0 - 1e-12 ||
                v[1] > y0 + sy + 1e-12)
                return ::testing::AssertionFailure()
                       << "point (" << v[0] << ", " << v[1] << ") of a loop in the tile at (" << x0
                       << ", " << y0 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The area of a convex polygon's part in the sector from lo to hi degrees (clockwise from +y)
// about c, clipped independently of the shape code: half-planes for a sweep up to 180 degrees,
// the rest of the polygon outside the complementary sector beyond.
double sectorArea(const Loop& convex, const Vector2& c, double lo, double hi) {
    auto area = [](const Loop& loop) {
        double a = 0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vector2& p = loop[i];
            const Vector2& q = loop[(i + 1) % loop.size()];
            a += p[0] * q[1] - p[1] * q[0];
        }
        return 0.5 * a;
    };
    auto clip = [](const Loop& loop, const std::function<double(const Vector2&)>& f) {
        Loop out;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vector2& p = loop[i];
            const Vector2& q = loop[(i + 1) % loop.size()];
            const double fp = f(p), fq = f(q);
            if (fp >= 0) out.push_back(p);
            if ((fp >= 0) != (fq >= 0)) {
                const double t = fp / (fp - fq);
                out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
            }
        }
        return out;
    };
    if (hi - lo > 180) return area(convex) - sectorArea(convex, c, hi, lo + 360);
    auto direction = [](double degrees) {
        const double a = degrees * M_PI / 180;
        return Vector2{std::sin(a), std::cos(a)};
    };
    const Vector2 dlo = direction(lo), dhi = direction(hi);
    Loop part = clip(convex, [&](const Vector2& p) {
        return -(dlo[0] * (p[1] - c[1]) - dlo[1] * (p[0] - c[0]));
    });
    part = clip(part,
                [&](const Vector2& p) { return dhi[0] * (p[1] - c[1]) - dhi[1] * (p[0] - c[0]); });
    return area(part);
}

}  // namespace

// ----------------------------------------------------------------------------------------- grid

TEST(PolyShape2Grid, InsertingPointsKeepsEveryRecordAndLoop) {
    PolyShape2 shape = shapeOf({rectangle(0, 0, 2, 2), reversed(rectangle(0.5, 0.25, 1.5, 1.75))});
    IntArray firsts, counts;
    shape.getLoops(firsts, counts, true);
    std::vector<PolyShape2::Record> before;
    for (int r = 0; r < shape.getRecordCount(); ++r)
        before.push_back(shape.getRecord(r));

    EXPECT_EQ(shape.insertGridPoints(1, 1, 0, 0, PolyShape2::kGridInsertPoints), 0);
    EXPECT_TRUE(polycheck::wellFormed(shape));
    EXPECT_DOUBLE_EQ(shape.getArea(), 4.0 - 1.5);
    // The outline meets x = 1 and y = 1 twice each, the hole x = 1 twice and y = 1 twice.
    EXPECT_EQ(shape.getPointCount(), 8 + 8);
    for (int r = 0; r < int(before.size()); ++r)
        EXPECT_EQ(shape.getRecord(r).point, before[r].point);
    // The loops listed before still read whole, crossing points included.
    IntArray points;
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0], points), 8);
    EXPECT_EQ(shape.getLoopPointIndices(firsts[1], points), 8);
    for (int p = 8; p < 16; ++p) {
        const Vector2& v = shape.getPoint(p);
        EXPECT_TRUE(v[0] == 1.0 || v[1] == 1.0);
    }
}

TEST(PolyShape2Grid, SplittingKeepsTheAreaAndEveryLoopInOneTile) {
    struct Case {
        const char* what;
        PolyShape2 shape;
        double sx, sy, ox, oy;
        int loops;  // expected, or -1
    };
    const Case cases[] = {
        {"a square on four tiles", shapeOf({rectangle(-1, -1, 1, 1)}), 1, 1, 0, 0, 4},
        {"a square hole in a square",
         shapeOf({rectangle(-2, -2, 2, 2), reversed(rectangle(-1, -1, 1, 1))}), 1, 1, 0, 0, 12},
        {"a hole inside one tile",
         shapeOf({rectangle(0, 0, 4, 4), reversed(rectangle(1.2, 1.2, 1.8, 1.8))}), 2, 2, 0, 0, 5},
        {"an O", polysamples::letterO(64), 3, 3, 0.5, 0.5, -1},
        {"a B", polysamples::letterB(), 2.5, 2.5, 0, 0, -1},
        {"nested rings", polysamples::nestedRings(), 3, 3, 0, 0, -1},
        {"a star", shapeOf({polysamples::star(0, 0, 10, 3, 9)}), 2, 2, 0, 0, -1},
        {"a comb across its teeth", shapeOf({polysamples::comb(6, 5)}), 100, 2, 0, 0, 13},
        {"vertical lines only", shapeOf({rectangle(0, 0, 3, 1)}), 1, 0, 0, 0, 3},
        {"lines through corners and along sides",
         shapeOf({rectangle(0, 0, 2, 2), rectangle(2, 0, 3, 1)}), 1, 1, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = c.shape;
        shape.orientLoops();
        const double area = shape.getArea();
        EXPECT_EQ(shape.insertGridPoints(c.sx, c.sy, c.ox, c.oy, PolyShape2::kGridSplitLoops), 0);
        ASSERT_TRUE(polycheck::wellFormed(shape));
        EXPECT_NEAR(shape.getArea(), area, 1e-9 * area);
        if (c.loops >= 0) {
            EXPECT_EQ(polycheck::loopsOf(shape).size(), size_t(c.loops));
        }
        EXPECT_TRUE(loopsStayInTiles(shape, c.sx, c.sy > 0 ? c.sy : 1e9, c.ox, c.oy));
        EXPECT_TRUE(polycheck::noCrossingEdges(shape));
        // What the cap builder does next.
        PolyShape2 caps = shape;
        caps.removeNearCollinear(0.001);
        const double capArea = caps.getArea();
        polysamples::Cutting cut = polysamples::cutLikeCaps(caps, 4096);
        EXPECT_TRUE(polycheck::tiles(caps, capArea, cut, 4096));
    }
}

TEST(PolyShape2Grid, LinesThatDoNotCut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double sx, sy, ox, oy;
        int result;
    };
    const Case cases[] = {
        {"no positive step", 0, -1, 0, 0, 0},
        {"steps that are not numbers", nan, nan, 0, 0, 0},
        {"an origin that is not a number", 1, 1, nan, nan, 0},
        {"lines only along the box", 4, 4, 0, 0, 0},
        {"a grid too fine to cut", 1e-9, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode : {PolyShape2::kGridInsertPoints, PolyShape2::kGridSplitLoops}) {
            PolyShape2 shape = shapeOf({rectangle(0, 0, 4, 4)});
            EXPECT_EQ(shape.insertGridPoints(c.sx, c.sy, c.ox, c.oy, mode), c.result);
            EXPECT_EQ(shape.getPointCount(), 4);
            EXPECT_EQ(shape.getRecordCount(), 4);
        }
    }
    PolyShape2 empty;
    EXPECT_EQ(empty.insertGridPoints(1, 1, 0, 0, PolyShape2::kGridSplitLoops), 0);
}

TEST(PolyShape2Grid, CrossingsThatCannotBePairedStopTheCut) {
    // A damaged list: the last record of a square is deleted, so the line x = 1 is entered once
    // and never left.
    for (int mode : {PolyShape2::kGridInsertPoints, PolyShape2::kGridSplitLoops}) {
        PolyShape2 shape = shapeOf({rectangle(0, 0, 2, 2)});
        shape.setRecordNext(3, -1);
        DiagnosticsRecorder said;
        EXPECT_EQ(shape.insertGridPoints(1, 1, 0, 0, mode), -1);
        EXPECT_EQ(said.text(), "exception:  number of cuts sites differs in 2d clip.\n");
        // Stopped before the line changed anything: no crossing point was made.
        for (int p = 0; p < shape.getPointCount(); ++p) {
            const Vector2& v = shape.getPoint(p);
            EXPECT_TRUE((v[0] == 0 || v[0] == 2) && (v[1] == 0 || v[1] == 2));
        }
    }
    // A loop crossing itself pairs its crossings and is cut like any other.
    PolyShape2 bowTie = shapeOf({Loop{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
    EXPECT_EQ(bowTie.insertGridPoints(1, 1, 0, 0, PolyShape2::kGridInsertPoints), 0);
    EXPECT_TRUE(polycheck::wellFormed(bowTie));
}

// --------------------------------------------------------------------------------------- sector

TEST(PolyShape2Sector, KeepsTheSectorAboutTheBoxCentre) {
    struct Case {
        const char* what;
        Loop convex;  // the shape, one convex loop
        double start, end;
    };
    const Loop square = rectangle(-1, -1, 1, 1);
    const Loop offCentre = rectangle(10, 20, 14, 22);
    const Loop circle = regularPolygon(0, 0, 5, 720, 0.001);
    const Case cases[] = {
        {"a quarter", square, 0, 90},
        {"the same quarter given backwards", square, 90, 0},
        {"the right half", square, 0, 180},
        {"the upper half", square, -90, 90},
        {"three quarters", square, 0, 270},
        {"a sector across corners", square, 45, 135},
        {"an off-centre rectangle", offCentre, 0, 90},
        {"a narrow sector of a circle", circle, 30, 100},
        {"a sector past 360", circle, 300, 400},
        {"a wide sector of a circle", circle, 20, 290},
        {"nearly everything", circle, 0, 359.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = shapeOf({c.convex});
        const Bounds2D box = shape.getBounds();
        const Vector2 centre = {0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY)};
        shape.clipToSector(c.start, c.end);
        ASSERT_TRUE(polycheck::wellFormed(shape));
        const double lo = std::min(c.start, c.end), hi = std::max(c.start, c.end);
        EXPECT_NEAR(shape.getArea(), sectorArea(c.convex, centre, lo, hi), 1e-9 * shape.getArea());
        // Every point lies in the sector (or on its rim).
        for (int p = 0; p < shape.getPointCount(); ++p) {
            const Vector2& v = shape.getPoint(p);
            if (std::hypot(v[0] - centre[0], v[1] - centre[1]) < 1e-9) continue;
            const double offset =
                std::fmod(std::fmod(PolyShape2::pointAngle(v, centre) - lo, 360) + 360, 360);
            // (pointAngle's degrees per radian are a little short of 180 / pi)
            EXPECT_TRUE(offset <= hi - lo + 1e-5 || offset >= 360 - 1e-5) << offset;
        }
        PolyShape2 caps = shape;
        const double area = caps.getArea();
        polysamples::Cutting cut = polysamples::cutLikeCaps(caps, 4096);
        EXPECT_TRUE(polycheck::tiles(caps, area, cut, 4096));
    }
}

TEST(PolyShape2Sector, RingsAndWholeOrEmptySectors) {
    // A quarter of an O: the quarter of the outer circle less the quarter of the inner one.
    PolyShape2 ring = polysamples::letterO(96);
    ring.clipToSector(0, 90);
    EXPECT_TRUE(polycheck::wellFormed(ring));
    const double expected = sectorArea(regularPolygon(0, 0, 10, 96), {0, 0}, 0, 90) -
                            sectorArea(regularPolygon(0, 0, 6, 96, 0.1), {0, 0}, 0, 90);
    EXPECT_NEAR(ring.getArea(), expected, 1e-9 * expected);
    EXPECT_TRUE(polycheck::noCrossingEdges(ring));

    struct Case {
        double start, end;
        bool everything;
    };
    for (const Case& c :
         {Case{0, 360, true}, Case{-30, 330, true}, Case{0, 720, true}, Case{10, 10, false}}) {
        PolyShape2 shape = polysamples::letterB();
        const double area = shape.getArea();
        const int points = shape.getPointCount();
        shape.clipToSector(c.start, c.end);
        EXPECT_TRUE(polycheck::wellFormed(shape));
        if (c.everything) {
            EXPECT_EQ(shape.getPointCount(), points);
            EXPECT_DOUBLE_EQ(shape.getArea(), area);
        } else {
            EXPECT_EQ(shape.getPointCount(), 0);
            EXPECT_EQ(shape.getLiveRecordCount(), 0);
        }
    }
}
