// Flattening outlines at the profile ports' quality levels; the Render port's whole
// recomputation beside a plain recursive subdivision of the same cubics.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_ratio.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "geometry/shape2d_db.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"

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

// What a profile's Render port costs per change of the outline: the outline is marked changed,
// then the flattening fetched through the port (chord tolerance 1.5, angle limit 30 degrees, the
// contour lengths brought up to date), as an extruded object pulls its face.
void flattenThroughRenderPort(benchmark::State& state) {
    static bool registered = (registerProfileClasses(), true);
    benchmark::DoNotOptimize(registered);
    SceneX scene;
    auto* profile = new ProfileI(&scene, "Face");
    profile->getProfilePort()->setOutline(makeTextSizedOutline());
    int points = 0;
    for (auto _ : state) {
        profile->markOutlineChanged();
        const ProfileGeometry* g = profile->getFlattenedProfile(kQualityRender);
        points = g ? g->getPointCount() : 0;
        benchmark::DoNotOptimize(g);
    }
    state.counters["points"] = points;
}

// The reference: each cubic split at its middle by de Casteljau until its handles lie within the
// tolerance of its chord (the same 3/4 bound and depth limit), each piece's end emitted with the
// unit normal of its end direction, and the arc length summed along the chords; every closed
// path is one contour of points, normals and length fractions.
struct ReferenceContour {
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    std::vector<double> along;
};

double referenceFlatness(const CubicPiece& c) {
    const double cx = c[3][0] - c[0][0], cy = c[3][1] - c[0][1];
    const double len2 = cx * cx + cy * cy;
    auto distance = [&](const Vector2& p) {
        const double px = p[0] - c[0][0], py = p[1] - c[0][1];
        double t = len2 > 0.0 ? (px * cx + py * cy) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        const double dx = px - t * cx, dy = py - t * cy;
        return dx * dx + dy * dy;
    };
    return std::sqrt(std::max(distance(c[1]), distance(c[2])));
}

void referenceEmit(const Vector2& p, const Vector2& from, ReferenceContour& out) {
    double dx = p[0] - from[0], dy = p[1] - from[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0) {
        dx /= len;
        dy /= len;
    }
    out.along.push_back(out.along.back() + std::hypot(p[0] - out.points.back()[0],
                                                      p[1] - out.points.back()[1]));
    out.points.push_back(p);
    out.normals.push_back({-dy, dx});
}

void referenceSubdivide(const CubicPiece& c, double tolerance, int depth, ReferenceContour& out) {
    if (depth >= 12 || 0.75 * referenceFlatness(c) <= tolerance) {
        referenceEmit(c[3], c[2], out);
        return;
    }
    auto mid = [](const Vector2& a, const Vector2& b) {
        return Vector2{0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])};
    };
    const Vector2 p01 = mid(c[0], c[1]), p12 = mid(c[1], c[2]), p23 = mid(c[2], c[3]);
    const Vector2 p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    referenceSubdivide({c[0], p01, p012, m}, tolerance, depth + 1, out);
    referenceSubdivide({m, p123, p23, c[3]}, tolerance, depth + 1, out);
}

void flattenReference(benchmark::State& state) {
    const InputProfile2 outline = makeTextSizedOutline();
    std::vector<std::vector<CubicPiece>> paths;
    for (const CompositeCurve2& comp : outline.composites()) {
        paths.emplace_back();
        for (const Curve2& curve : comp.curves()) {
            const auto& pts = curve.points();
            for (int i = 0; i + 3 < pts.count(); i += 3)
                paths.back().push_back({pts[i].position(), pts[i + 1].position(),
                                        pts[i + 2].position(), pts[i + 3].position()});
        }
    }
    std::vector<ReferenceContour> contours;
    int points = 0;
    for (auto _ : state) {
        contours.clear();
        points = 0;
        for (const auto& path : paths) {
            ReferenceContour& c = contours.emplace_back();
            c.points.push_back(path.front()[0]);
            c.normals.push_back({0.0, 0.0});
            c.along.push_back(0.0);
            for (const CubicPiece& piece : path)
                referenceSubdivide(piece, 1.5, 0, c);
            for (double& a : c.along)
                a /= c.along.back();
            points += int(c.points.size());
        }
        benchmark::DoNotOptimize(contours.data());
    }
    state.counters["points"] = points;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("flatten_1000_cubics_render/ours", flattenThroughRenderPort)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("flatten_1000_cubics_render/reference", flattenReference)
        ->Unit(benchmark::kMicrosecond);
    return benchratio::runWithRatios(argc, argv);
}
