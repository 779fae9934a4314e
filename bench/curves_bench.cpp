// Flattening outlines at the profile ports' quality levels.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/shape2d_db.h"
#include "profiles/input_profile2.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An outline the size of a line of set text: 50 closed paths of 20 Bezier curves each (1000
// curves), every path a wavy ring about 100 units across with corners where its pieces meet,
// as glyph outlines have.
InputProfile2 makeTextSizedOutline() {
    constexpr int kPaths = 50, kCurves = 20;
    InputProfile2 outline;
    for (int p = 0; p < kPaths; ++p) {
        CompositeCurve2 comp;
        const double cx = 120.0 * p, r = 50.0;
        auto at = [&](double a, double scale) {
            const double wave = r * (1.0 + 0.15 * std::sin(3 * a));
            return Vector2{cx + scale * wave * std::cos(a), scale * wave * std::sin(a)};
        };
        for (int k = 0; k < kCurves; ++k) {
            const double a0 = 2 * kPi * k / kCurves, a1 = 2 * kPi * (k + 1) / kCurves;
            Curve2 c(Curve2::Bezier);
            const Vector2 p0 = at(a0, 1.0), p3 = at(a1, 1.0);
            // Handles bulge outwards, so consecutive pieces meet at a slight corner.
            const Vector2 p1 = at(a0 + (a1 - a0) / 3, 1.08), p2 = at(a0 + 2 * (a1 - a0) / 3, 1.08);
            for (const Vector2& q : {p0, p1, p2, p3})
                c.addPoint(q[0], q[1]);
            comp.appendCurve(c);
        }
        comp.updateConnections();
        outline.appendComposite(comp);
    }
    outline.normalizeBezierPoints();
    return outline;
}

// What a profile's Render port does per recomputation: copy the outline, then flatten the copy
// at chord tolerance 1.5 with the 30-degree angle limit.
void BM_FlattenThousandCurvesRender(benchmark::State& state) {
    const InputProfile2 outline = makeTextSizedOutline();
    Shape2DB db;
    for (auto _ : state) {
        InputProfile2 copy = outline;
        db.clear();
        const int result = copy.flattenWithTolerance(true, false, 1.5, 30.0, db);
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] = db.getPointCount();
    state.counters["contours"] = db.getContourCount();
}
BENCHMARK(BM_FlattenThousandCurvesRender)->Unit(benchmark::kMicrosecond);

// The same outline at the Preview2D tolerance of 0.1.
void BM_FlattenThousandCurvesPreview2D(benchmark::State& state) {
    const InputProfile2 outline = makeTextSizedOutline();
    Shape2DB db;
    for (auto _ : state) {
        InputProfile2 copy = outline;
        db.clear();
        benchmark::DoNotOptimize(copy.flattenWithTolerance(true, false, 0.1, 30.0, db));
    }
    state.counters["points"] = db.getPointCount();
}
BENCHMARK(BM_FlattenThousandCurvesPreview2D)->Unit(benchmark::kMicrosecond);

// The same outline with a rounded corner at every join: the corner modification comes first.
void BM_FlattenThousandCurvesWithCorners(benchmark::State& state) {
    InputProfile2 outline = makeTextSizedOutline();
    for (CompositeCurve2& comp : outline.composites()) {
        for (Curve2& c : comp.curves()) {
            c.getPointRecord(0)->pCornerType = Curve2Point::ROUND;
            c.getPointRecord(0)->pCornerRadius = 2.0;
        }
    }
    outline.updatePointModification();
    Shape2DB db;
    for (auto _ : state) {
        InputProfile2 copy = outline;
        db.clear();
        benchmark::DoNotOptimize(copy.flattenWithTolerance(true, false, 1.5, 30.0, db));
    }
    state.counters["points"] = db.getPointCount();
}
BENCHMARK(BM_FlattenThousandCurvesWithCorners)->Unit(benchmark::kMicrosecond);

}  // namespace
