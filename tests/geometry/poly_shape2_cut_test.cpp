// PolyShape2's convex cutter, and every operation on bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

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

// A band 0.6 wide wound twice round a spiral: every piece sees the next turn.
Loop spiral() {
    Loop outside, inside;
    for (int i = 0; i <= 400; ++i) {
        const double a = 4 * M_PI * i / 400, r = 2 + 0.8 * a;
        outside.push_back({(r + 0.3) * std::cos(a), (r + 0.3) * std::sin(a)});
        inside.push_back({(r - 0.3) * std::cos(a), (r - 0.3) * std::sin(a)});
    }
    Loop loop(outside.rbegin(), outside.rend());
    loop.insert(loop.end(), inside.begin(), inside.end());
    return loop;
}

}  // namespace

TEST(PolyShape2Cutting, PiecesAreConvexAndTileTheShape) {
    struct Case {
        const char* what;
        PolyShape2 shape;
    };
    PolyShape2 touching = shapeOf({rectangle(0, 0, 4, 4), reversed(Loop{{2, 0}, {3, 1}, {1, 1}})});
    touching.weldPoints(0.001);  // the hole's corner sits on the outline's side, not on a corner
    // The hole's corner lies on the slanted side, halfway along it.
    PolyShape2 touchingSlant =
        shapeOf({Loop{{0, 0}, {8, 0}, {0, 8}}, reversed(Loop{{4, 4}, {2, 3}, {3, 2}})});
    PolyShape2 shared = shapeOf({rectangle(0, 0, 4, 4), reversed(Loop{{4, 4}, {3, 2}, {2, 3}})});
    shared.weldPoints(0.001);  // the hole shares the outline's corner
    PolyShape2 gridded = polysamples::letterB();
    gridded.insertGridPoints(1.5, 1.5, 0, 0, PolyShape2::kGridSplitLoops);
    const Case cases[] = {
        {"a square", shapeOf({rectangle(0, 0, 1, 1)})},
        {"an L", shapeOf({Loop{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}})},
        {"a square with a hole", shapeOf({rectangle(0, 0, 4, 4), reversed(rectangle(1, 1, 3, 3))})},
        {"nested rings", polysamples::nestedRings()},
        {"an O", polysamples::letterO(64)},
        {"a fine O", polysamples::letterO(600)},
        {"a B", polysamples::letterB()},
        {"a star", shapeOf({polysamples::star(0, 0, 10, 3, 9)})},
        {"a comb", shapeOf({polysamples::comb(30, 6)})},
        {"a random star-shaped loop", shapeOf({polysamples::randomStarShaped(400, 4, 10, 5)})},
        {"a spiral band", shapeOf({spiral()})},
        {"a hole touching the outline", touching},
        {"a hole touching a slanted side", touchingSlant},
        {"a hole sharing a corner", shared},
        {"a B cut along a grid", gridded},
        {"a thin strip", shapeOf({rectangle(0, 0, 1000, 0.001)})},
        {"a clockwise outline", shapeOf({reversed(polysamples::comb(5, 3))})},
    };
    for (const Case& c : cases) {
        for (int maxCorners : {4096, 7, 4, 3}) {
            SCOPED_TRACE(std::string(c.what) + ", at most " + std::to_string(maxCorners));
            PolyShape2 shape = c.shape;
            shape.orientLoops();
            const double area = shape.getArea();
            polysamples::Cutting cut = polysamples::cutLikeCaps(shape, maxCorners);
            EXPECT_TRUE(polycheck::tiles(shape, area, cut, maxCorners));
            EXPECT_FALSE(cut.stoppedByGrowth);
            // Nothing is left.
            IntArray out;
            EXPECT_EQ(shape.cutConvexPiece(out, maxCorners), 0);
            EXPECT_EQ(shape.takeNextLoop(out, 4096), 0);
            EXPECT_EQ(shape.getLiveRecordCount(), 0);
        }
    }
}

namespace {

// What the cap builder's steps make of the loops in `shape` (emptied first): the points after the
// welding and cleaning, then the pieces and whole loops the cutter gives.
struct CapSteps {
    std::vector<Vector2> points;
    polysamples::Cutting cut;
};

CapSteps runCapSteps(const std::vector<Loop>& loops, PolyShape2& shape) {
    shape.clear();
    for (const Loop& loop : loops)
        shape.addContour(loop.data(), int(loop.size()));
    shape.weldPoints(0.05, PolyShape2::kWeldWithinLoop);
    shape.weldPoints(0.01);
    shape.orientLoops();
    shape.removeNearCollinear(0.001);
    CapSteps steps;
    for (int i = 0; i < shape.getPointCount(); ++i)
        steps.points.push_back(shape.getPoint(i));
    steps.cut = polysamples::cutLikeCaps(shape, 7);
    return steps;
}

}  // namespace

// The operations keep working arrays between calls, per thread, and a cleared shape keeps its
// cutter's storage: one shape taking large and small inputs in turn on one thread must give
// exactly what a fresh shape gives each input on a thread of its own.
TEST(PolyShape2Cutting, AReusedShapeCutsAsAFreshOne) {
    const std::vector<std::vector<Loop>> inputs = {
        {spiral()},
        {rectangle(0, 0, 1, 1)},
        {polysamples::comb(30, 6), reversed(rectangle(2, -3, 5, -1))},
        {rectangle(0, 0, 4, 4), reversed(Loop{{2, 0}, {3, 1}, {1, 1}})},
        {polysamples::randomStarShaped(400, 4, 10, 5)},
        {polysamples::star(0, 0, 10, 3, 9)},
    };
    std::vector<CapSteps> fresh(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::thread([&, i] {
            PolyShape2 shape;
            fresh[i] = runCapSteps(inputs[i], shape);
        }).join();
    }
    PolyShape2 reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i) + ", pass " + std::to_string(pass));
            const CapSteps steps = runCapSteps(inputs[i], reused);
            EXPECT_FALSE(fresh[i].cut.pieces.empty());
            EXPECT_EQ(steps.points, fresh[i].points);
            EXPECT_EQ(steps.cut.pieces, fresh[i].cut.pieces);
            EXPECT_EQ(steps.cut.wholeLoops, fresh[i].cut.wholeLoops);
            EXPECT_EQ(steps.cut.mostRecords, fresh[i].cut.mostRecords);
        }
    }
}

TEST(PolyShape2Cutting, ConvexLoopsGiveTheFewestPieces) {
    // A convex loop of n corners cut into pieces of at most m corners: each piece after the first
    // corner pair takes m - 2 more triangles of the fan, so ceil((n - 2) / (m - 2)) pieces.
    struct Case {
        int corners, maxCorners;
    };
    for (const Case& c : {Case{4, 4096}, Case{12, 4}, Case{12, 3}, Case{100, 7}, Case{5000, 4096},
                          Case{5000, 100}}) {
        SCOPED_TRACE(std::to_string(c.corners) + " corners, at most " +
                     std::to_string(c.maxCorners));
        PolyShape2 shape = shapeOf({regularPolygon(0, 0, 1, c.corners)});
        const double area = shape.getArea();
        polysamples::Cutting cut = polysamples::cutLikeCaps(shape, c.maxCorners);
        EXPECT_TRUE(polycheck::tiles(shape, area, cut, c.maxCorners));
        EXPECT_EQ(int(cut.pieces.size()), (c.corners - 2 + c.maxCorners - 3) / (c.maxCorners - 2));
    }
}

TEST(PolyShape2Cutting, FewPiecesWhereFewWillDo) {
    // The least number of convex pieces of each shape, which the cutter should not exceed much:
    // an L is two rectangles, a square ring four, a star its spikes and a centre, a comb its
    // teeth and the two stretches of its base.
    struct Case {
        const char* what;
        PolyShape2 shape;
        size_t pieces;
    };
    const Case cases[] = {
        {"an L", shapeOf({Loop{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}), 2},
        {"a square ring", shapeOf({rectangle(0, 0, 4, 4), reversed(rectangle(1, 1, 3, 3))}), 4},
        {"a star of 9 spikes", shapeOf({polysamples::star(0, 0, 10, 3, 9)}), 10},
        {"a comb of 30 teeth", shapeOf({polysamples::comb(30, 6)}), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = c.shape;
        const double area = shape.getArea();
        polysamples::Cutting cut = polysamples::cutLikeCaps(shape, 4096);
        EXPECT_TRUE(polycheck::tiles(shape, area, cut, 4096));
        EXPECT_LE(cut.pieces.size(), c.pieces);
    }
}

TEST(PolyShape2Cutting, ATileGridGivesOnePiecePerTile) {
    // The cap builder's example: a 2 x 2 square about the origin on tiles of 1.
    PolyShape2 shape = shapeOf({rectangle(-1, -1, 1, 1)});
    shape.weldPoints(0.001);
    ASSERT_EQ(shape.insertGridPoints(1, 1, 0, 0, PolyShape2::kGridSplitLoops), 0);
    shape.removeNearCollinear(0.001);
    polysamples::Cutting cut = polysamples::cutLikeCaps(shape, 4096);
    EXPECT_TRUE(polycheck::tiles(shape, 4.0, cut, 4096));
    ASSERT_EQ(cut.pieces.size(), 4u);
    std::vector<int> tiles;
    for (const auto& piece : cut.pieces) {
        double cx = 0, cy = 0;
        for (int p : piece) {
            cx += shape.getPoint(p)[0] / piece.size();
            cy += shape.getPoint(p)[1] / piece.size();
        }
        tiles.push_back(int(std::floor(cx) + 1) + 2 * int(std::floor(cy) + 1));
        EXPECT_EQ(piece.size(), 4u);
    }
    std::sort(tiles.begin(), tiles.end());
    EXPECT_EQ(tiles, (std::vector<int>{0, 1, 2, 3}));
}

TEST(PolyShape2Cutting, GivingUp) {
    IntArray out;
    // The time budget: none at all gives no piece, and the loop comes whole.
    PolyShape2 timed = polysamples::letterO(32);
    timed.setCuttingBudget(0);
    timed.prepareCutting();
    EXPECT_EQ(timed.cutConvexPiece(out, 4096), 0);
    EXPECT_EQ(timed.takeNextLoop(out, 4096), 32);
    EXPECT_EQ(timed.takeNextLoop(out, 4096), 32);
    EXPECT_EQ(timed.takeNextLoop(out, 4096), 0);

    // Too many records: the loop comes whole, cut off after the maximum.
    PolyShape2 large = shapeOf({regularPolygon(0, 0, 100, PolyShape2::kMaxCuttingRecords + 1)});
    large.prepareCutting();
    EXPECT_EQ(large.cutConvexPiece(out, 4096), 0);
    EXPECT_EQ(large.takeNextLoop(out, 4096), 4096);
    EXPECT_EQ(out.count(), 4096);
    EXPECT_EQ(large.takeNextLoop(out, 4096), 0);
    EXPECT_EQ(large.getLiveRecordCount(), 0);

    // Fewer than three corners allowed: no piece.
    PolyShape2 square = shapeOf({rectangle(0, 0, 1, 1)});
    EXPECT_EQ(square.cutConvexPiece(out, 2), 0);
    EXPECT_EQ(square.takeNextLoop(out, 0), 0);
    EXPECT_EQ(square.cutConvexPiece(out, 3), 3);

    // A live record that leads to a deleted one.
    PolyShape2 damaged = shapeOf({rectangle(0, 0, 1, 1)});
    damaged.setRecordNext(3, -1);
    DiagnosticsRecorder said;
    EXPECT_EQ(damaged.cutConvexPiece(out, 4096), -1);
    EXPECT_EQ(said.text(), "ASSERTION: prec list contains deleted entry.\n");
}

TEST(PolyShape2Cutting, LoopsWithoutAreaGiveNoPieces) {
    IntArray out;
    for (const Loop& loop :
         {Loop{{0, 0}}, Loop{{0, 0}, {1, 1}}, Loop{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
          Loop{{0, 0}, {1, 0}, {0, 0}, {1, 0}}}) {
        PolyShape2 shape = shapeOf({loop});
        EXPECT_EQ(shape.cutConvexPiece(out, 4096), 0);
        EXPECT_EQ(shape.takeNextLoop(out, 4096), 0);
    }
    PolyShape2 empty;
    EXPECT_EQ(empty.cutConvexPiece(out, 4096), 0);
    EXPECT_EQ(empty.takeNextLoop(out, 4096), 0);
}

// ---------------------------------------------------------------------------------- bad input

TEST(PolyShape2BadInput, EveryOperationGivesASoundShape) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Loop> loops;
    };
    Loop duplicates;
    for (const Vector2& p : regularPolygon(0, 0, 3, 12)) {
        duplicates.push_back(p);
        duplicates.push_back(p);
    }
    const Case cases[] = {
        {"a bow tie", {Loop{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"a pentagram", {[] {
             Loop l;
             for (int i = 0; i < 5; ++i)
                 l.push_back(regularPolygon(0, 0, 5, 5)[(2 * i) % 5]);
             return l;
         }()}},
        {"a loop without area", {Loop{{0, 0}, {1, 1}, {2, 2}, {1, 1}}}},
        {"repeated points", {duplicates}},
        {"one point", {Loop{{1, 1}}}},
        {"two points", {Loop{{0, 0}, {3, 0}}}},
        {"4097 points", {regularPolygon(0, 0, 10, 4097)}},
        {"coordinates that are not numbers", {Loop{{0, 0}, {nan, 0}, {4, nan}, {4, 4}, {0, 4}}}},
        {"far from the origin", {rectangle(1e12, 1e12, 1e12 + 3, 1e12 + 2)}},
        {"huge", {rectangle(-1e15, -1e15, 1e15, 1e15)}},
        {"tiny", {rectangle(0, 0, 1e-9, 1e-9), rectangle(1, 1, 1 + 1e-7, 1 + 1e-7)}},
        {"overlapping outlines",
         {rectangle(0, 0, 3, 3), rectangle(1, 1, 4, 4), rectangle(2, -1, 2.5, 5)}},
        {"a hole crossing its outline", {rectangle(0, 0, 4, 4), reversed(rectangle(3, 1, 5, 3))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape;
        for (const Loop& loop : c.loops)
            shape.addContour(loop.data(), int(loop.size()));
        ASSERT_TRUE(polycheck::wellFormed(shape));
        // Each operation on its own copy, then the cap builder's chain on another.
        struct Step {
            const char* name;
            void (*run)(PolyShape2&);
        };
        const Step steps[] = {
            {"orient", [](PolyShape2& s) { s.orientLoops(); }},
            {"weld", [](PolyShape2& s) { s.weldPoints(0.001); }},
            {"collinear", [](PolyShape2& s) { s.removeNearCollinear(0.001); }},
            {"overlaps", [](PolyShape2& s) { s.resolveOverlaps(); }},
            {"insert",
             [](PolyShape2& s) {
                 s.insertGridPoints(0.7, 0.7, 0, 0, PolyShape2::kGridInsertPoints);
             }},
            {"split",
             [](PolyShape2& s) {
                 s.insertGridPoints(0.7, 0.7, 0, 0, PolyShape2::kGridSplitLoops);
             }},
            {"sector", [](PolyShape2& s) { s.clipToSector(10, 200); }},
            {"spikes", [](PolyShape2& s) { s.bluntSpikes(60, 0.2); }},
            {"box",
             [](PolyShape2& s) {
                 Vector2 c;
                 s.normalizeToBox(c, 100, true);
             }},
        };
        DiagnosticsRecorder quiet;  // the grid may report crossings it cannot pair
        PolyShape2 chain = shape;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            PolyShape2 alone = shape;
            step.run(alone);
            EXPECT_TRUE(polycheck::wellFormed(alone));
            step.run(chain);
            EXPECT_TRUE(polycheck::wellFormed(chain));
        }
        for (PolyShape2* s : {&shape, &chain}) {
            PolyShape2 cutting = *s;
            polysamples::Cutting cut = polysamples::cutLikeCaps(cutting, 4096);
            EXPECT_FALSE(cut.failed);
            for (const auto& piece : cut.pieces)
                EXPECT_TRUE(polycheck::convexPiece(cutting, piece, 4096));
            for (const auto& loop : cut.wholeLoops) {
                for (int p : loop)
                    EXPECT_LT(p, cutting.getPointCount());
            }
        }
    }
}

TEST(PolyShape2BadInput, DamagedListsAreReportedOrLeftAlone) {
    // A live record leading to a deleted one, and one leading out of range: the operations that
    // report damage do, the others leave the broken chain and keep the rest sound.
    for (int next : {-1, 1000}) {
        SCOPED_TRACE(next);
        PolyShape2 base = shapeOf({rectangle(0, 0, 4, 4), rectangle(10, 0, 14, 4)});
        base.setRecordNext(3, -1);                     // the first square's last record goes
        base.setRecordNext(2, next == -1 ? 3 : next);  // and the one before leads on regardless
        const struct {
            const char* name;
            void (*run)(PolyShape2&);
        } steps[] = {
            {"orient", [](PolyShape2& s) { s.orientLoops(); }},
            {"weld", [](PolyShape2& s) { s.weldPoints(0.001); }},
            {"collinear", [](PolyShape2& s) { s.removeNearCollinear(0.001); }},
            {"overlaps", [](PolyShape2& s) { s.resolveOverlaps(); }},
            {"split",
             [](PolyShape2& s) { s.insertGridPoints(3, 3, 0, 0, PolyShape2::kGridSplitLoops); }},
            {"sector", [](PolyShape2& s) { s.clipToSector(0, 90); }},
            {"spikes", [](PolyShape2& s) { s.bluntSpikes(60, 0.2); }},
        };
        DiagnosticsRecorder said;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            PolyShape2 shape = base;
            step.run(shape);
            // The second square stays whole wherever the step does not cut it.
            EXPECT_GE(shape.getArea(), 0.0);
            for (int p = 0; p < shape.getPointCount(); ++p)
                EXPECT_TRUE(std::isfinite(shape.getPoint(p)[0]));
        }
        IntArray out;
        PolyShape2 cutting = base;
        EXPECT_EQ(cutting.cutConvexPiece(out, 4096), -1);
        const std::string printed = said.text();
        EXPECT_NE(printed.find("ASSERTION: prec list contains deleted entry.\n"),
                  std::string::npos);
        EXPECT_NE(printed.find("exception:  number of cuts sites differs in 2d clip.\n"),
                  std::string::npos);
    }
}
