#include "objects/extrusion_geometry/face_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/diagnostics.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using polysamples::regularPolygon;
using polysamples::reversed;

namespace {

// A flattened outline of closed contours, each point with a normal.
Shape2DB faceOutlineOf(std::initializer_list<Loop> loops, int kind = kContourClosed) {
    Shape2DB outline;
    for (const Loop& loop : loops) {
        const Loop normals(loop.size(), Vector2{0, 1});
        outline.addContourWithPoints(kind, 1, int(loop.size()), loop.data(), normals.data(),
                                     normals.data());
    }
    return outline;
}

PolyShape2 faceOf(const Shape2DB& outline, const FaceShapeOptions& options = {}) {
    PolyShape2 face;
    buildFaceMesh(options, outline, face);
    return face;
}

// The signed areas of the face's loops, largest magnitude first.
std::vector<double> loopAreas(const PolyShape2& face) {
    std::vector<double> areas;
    for (const auto& loop : polycheck::loopsOf(face))
        areas.push_back(0.5 * polysamples::area2(face, loop));
    std::sort(areas.begin(), areas.end(),
              [](double a, double b) { return std::fabs(a) > std::fabs(b); });
    return areas;
}

}  // namespace

TEST(FaceShape, LoopsAreOrientedByNesting) {
    // The outline given clockwise and its hole counter-clockwise: they come out the other way.
    const Shape2DB outline =
        faceOutlineOf({reversed(rectangle(0, 0, 10, 10)), rectangle(3, 3, 7, 7)});
    FaceShapeOptions options;
    options.hardShadingAngle = 180.0;  // no doubled corners
    const PolyShape2 face = faceOf(outline, options);
    ASSERT_TRUE(polycheck::wellFormed(face));
    const std::vector<double> areas = loopAreas(face);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_GT(areas[0], 0.0);
    EXPECT_LT(areas[1], 0.0);
}

TEST(FaceShape, ContoursStartAtTheirLowestLeftmostPoint) {
    // Two points share the lowest y; the one with the smaller x (index 2) starts the loop.
    const Loop loop = {{5, 1}, {6, 0}, {1, 0}, {3, 4}};
    const Shape2DB outline = faceOutlineOf({loop});
    FaceShapeOptions noodle;  // no offset, so the points stay where they were
    noodle.noodle = true;
    PolyShape2 face;
    int start = -1;
    buildFaceMesh(noodle, outline, face, -1, &start);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(face.getPoint(0), (Vector2{1, 0}));
    // A start given by the caller wins (taken around the loop when too large).
    face.clear();
    buildFaceMesh(noodle, outline, face, 5, &start);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(face.getPoint(0), (Vector2{6, 0}));
}

TEST(FaceShape, FrontFaceOffsetGrowsOrShrinksTheFace) {
    // A 10 x 10 outline with a 4 x 4 hole grows by t on every side of every loop (the hole
    // shrinks); offsets smaller than 0.03 give 0.03.
    struct Case {
        double frontFaceOffset;
        double t;
    } cases[] = {{0.0, 0.03}, {0.02, 0.03}, {-0.02, 0.03}, {0.05, 0.05}, {-0.05, -0.05},
                 {1.0, 1.0}};
    const Shape2DB outline =
        faceOutlineOf({rectangle(0, 0, 10, 10), reversed(rectangle(3, 3, 7, 7))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontFaceOffset);
        FaceShapeOptions options;
        options.frontFaceOffset = c.frontFaceOffset;
        const PolyShape2 face = faceOf(outline, options);
        ASSERT_TRUE(polycheck::wellFormed(face));
        const double outer = 10 + 2 * c.t, inner = 4 - 2 * c.t;
        EXPECT_NEAR(face.getArea(), outer * outer - inner * inner, 1e-9);
        const Bounds2D box = face.getBounds();
        EXPECT_NEAR(box.minX, -c.t, 1e-12);
        EXPECT_NEAR(box.maxY, 10 + c.t, 1e-12);
    }
    // An offset that swallows the hole leaves the outline alone.
    FaceShapeOptions options;
    options.frontFaceOffset = 2.5;
    const PolyShape2 face = faceOf(outline, options);
    EXPECT_EQ(polycheck::loopsOf(face).size(), 1u);
    EXPECT_NEAR(face.getArea(), 15.0 * 15.0, 1e-9);
}

TEST(FaceShape, SharpCornersAreDoubled) {
    struct Case {
        const char* name;
        Loop loop;
        double hardShadingAngle;
        int records;
    } cases[] = {
        {"square, 40 degrees", rectangle(0, 0, 10, 10), 40.0, 8},
        {"square, 95 degrees", rectangle(0, 0, 10, 10), 95.0,
         4},
        {"36-gon, 40 degrees", regularPolygon(0, 0, 10, 36), 40.0, 36},
        {"36-gon, negative angle", regularPolygon(0, 0, 10, 36), -1.0, 72},
        {"36-gon, 5 degrees", regularPolygon(0, 0, 10, 36), 5.0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceShapeOptions options;
        options.hardShadingAngle = c.hardShadingAngle;
        const PolyShape2 face = faceOf(faceOutlineOf({c.loop}), options);
        ASSERT_TRUE(polycheck::wellFormed(face));
        EXPECT_EQ(face.getLiveRecordCount(), c.records);
        EXPECT_EQ(face.getPointCount(), int(c.loop.size()));
    }
}

TEST(FaceShape, SpikesAreBluntedWhenTheStyleAsksForIt) {
    // A thin triangle whose tip turns by far more than the hard angle: doubled, then pulled back.
    const Loop thin = {{0, 0}, {20, 1}, {0, 2}};
    FaceShapeOptions options;
    const PolyShape2 sharp = faceOf(faceOutlineOf({thin}), options);
    options.spikeAngle = 20.0;
    options.pullBackDistance = 0.5;
    const PolyShape2 blunt = faceOf(faceOutlineOf({thin}), options);
    ASSERT_TRUE(polycheck::wellFormed(blunt));
    EXPECT_LT(blunt.getBounds().maxX, sharp.getBounds().maxX - 0.4);
}

TEST(FaceShape, NoodlesKeepTheirPathsAndContoursNeedNormals) {
    // A noodle keeps an open 2-point path as it is.
    const Shape2DB path = faceOutlineOf({{{0, 0}, {5, 2}}}, kContourOpen);
    FaceShapeOptions noodle;
    noodle.noodle = true;
    const PolyShape2 kept = faceOf(path, noodle);
    ASSERT_EQ(kept.getPointCount(), 2);
    EXPECT_EQ(kept.getPoint(0), (Vector2{0, 0}));
    EXPECT_EQ(kept.getPoint(1), (Vector2{5, 2}));
    // Any other kind leaves contours of 2 points out.
    EXPECT_EQ(faceOf(path).getLiveRecordCount(), 0);

    // A contour without a normal per point is left out with a message; the others stay.
    Shape2DB outline = faceOutlineOf({rectangle(0, 0, 1, 1)});
    const Loop other = rectangle(5, 5, 6, 6);
    int points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = outline.addPoint(other[i]);
    const int normal = outline.addNormal({0, 1});
    outline.addContour(kContourClosed, 2, 4, points, 1, &normal, 0, nullptr);
    DiagnosticsRecorder said;
    const PolyShape2 face = faceOf(outline);
    EXPECT_EQ(said.text(), "missing normals on profile.\n");
    EXPECT_EQ(polycheck::loopsOf(face).size(), 1u);
    EXPECT_LT(face.getBounds().maxX, 2.0);
}

TEST(FaceShape, DamagedOutlinesGiveSoundFaces) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Loop withNaN = rectangle(0, 0, 4, 4);
    withNaN.insert(withNaN.begin() + 2, {nan, 1});
    Loop duplicated = {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}};
    Loop comb = polysamples::comb(40, 10);
    struct Case {
        const char* name;
        std::vector<Loop> loops;
        double frontFaceOffset;
    } cases[] = {
        {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, 0.0},
        {"zero-area loop", {{{0, 0}, {4, 0}, {8, 0}}}, 0.0},
        {"zero-area loop and an outline", {{{0, 0}, {4, 0}, {8, 0}}, rectangle(1, 1, 2, 2)}, 0.0},
        {"duplicate points", {duplicated}, 0.0},
        {"one-point loops", {{{1, 1}}, {{2, 2}}}, 0.0},
        {"not a number", {withNaN}, 0.0},
        {"4097 points", {regularPolygon(0, 0, 50, 4097)}, 0.0},
        {"4096 points", {regularPolygon(0, 0, 50, 4096)}, 0.0},
        {"offset larger than the shape", {rectangle(0, 0, 1, 1)}, -5.0},
        {"comb offset past its gaps", {comb}, 1.0},
        {"comb shrunk past its teeth", {comb}, -1.0},
        {"same loop twice", {rectangle(0, 0, 3, 3), rectangle(0, 0, 3, 3)}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape2DB outline;
        for (const Loop& loop : c.loops) {
            const Loop normals(loop.size(), Vector2{0, 1});
            outline.addContourWithPoints(kContourClosed, 1, int(loop.size()), loop.data(),
                                         normals.data(), normals.data());
        }
        for (int mode : {0, 1, 2}) {
            FaceShapeOptions options;
            options.frontFaceOffset = c.frontFaceOffset;
            options.foldRepairMode = mode;
            options.spikeAngle = 30.0;
            DiagnosticsRecorder quiet;
            const PolyShape2 face = faceOf(outline, options);
            EXPECT_TRUE(polycheck::wellFormed(face));
            EXPECT_TRUE(polycheck::noCrossingEdges(face));
            EXPECT_GE(face.getArea(), 0.0);
        }
    }
}

// Loops the face's offset brings to touch at a point are parted there, and no corner is left on
// a straight run, where the caps would drop it and the walls keep it. Here the triangle's offset
// tip meets the square's offset side 0.005 from its corner: that side's point is too near the
// corner to move, the tip moves away, and the side's point, now on a straight run, goes.
TEST(FaceShape, LoopsTheOffsetMakesTouchArePartedWithoutAStraightCorner) {
    const double tipX = 2.03 + 0.03 * std::sqrt(2.0), tipY = 2.025;
    const PolyShape2 face = faceOf(faceOutlineOf(
        {rectangle(0, 0, 2, 2),
         Loop{{tipX, tipY}, {tipX + 0.9, tipY - 0.9}, {tipX + 0.9, tipY + 0.9}}}));
    const auto loops = polycheck::loopsOf(face);
    ASSERT_EQ(loops.size(), 2u);
    // A point of both loops (a doubled hard corner repeats a point within its own loop).
    for (int p : loops[0])
        EXPECT_EQ(std::count(loops[1].begin(), loops[1].end(), p), 0)
            << "the loops still share " << face.getPoint(p)[0] << ", " << face.getPoint(p)[1];
    EXPECT_TRUE(polycheck::noCrossingEdges(face));
    for (const auto& loop : loops) {
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            const Vector2& a = face.getPoint(loop[(i + n - 1) % n]);
            const Vector2& b = face.getPoint(loop[i]);
            const Vector2& c = face.getPoint(loop[(i + 1) % n]);
            const double d = std::fabs((c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0])) /
                             std::hypot(c[0] - a[0], c[1] - a[1]);
            // Doubled hard corners repeat a point; a run of one point is no straight corner.
            if (a == b || b == c) continue;
            EXPECT_GE(d, PolyShape2::kOverlapTolerance) << "a straight corner at " << b[0] << ", " << b[1];
        }
    }
}
