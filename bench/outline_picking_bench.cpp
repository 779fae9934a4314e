// Picking on a drawn outline of 2,000 points, as the vector drawing view picks under the mouse:
// a point hit, a miss that falls through to the drawn outline (the whole walk), the same right
// after an edit (the Preview2D flattening recomputed first), a rubber band, and a cut at a pick
// taken back with the outline's snapshot.

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/member_types.h"
#include "core/scene_x.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// 667 cubic segments: 2,002 points with the closing anchor.
constexpr int kSegments = 667;
constexpr double kRadius = 400.0;

// One closed wavy ring of cubic segments, about 800 units across.
InputProfile2 makeTwoThousandPointOutline() {
    auto at = [](double a, double scale) {
        const double r = kRadius * (1.0 + 0.05 * std::sin(12 * a)) * scale;
        return Vector2{r * std::cos(a), r * std::sin(a)};
    };
    Curve2 c(Curve2::Bezier);
    for (int k = 0; k < kSegments; ++k) {
        const double a0 = 2 * kPi * k / kSegments, a1 = 2 * kPi * (k + 1) / kSegments;
        if (k == 0) c.addPoint(at(a0, 1.0)[0], at(a0, 1.0)[1]);
        for (const Vector2& q : {at(a0 + (a1 - a0) / 3, 1.001), at(a0 + 2 * (a1 - a0) / 3, 1.001),
                                 at(k + 1 == kSegments ? 0.0 : a1, 1.0)})
            c.addPoint(q[0], q[1]);
    }
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    InputProfile2 outline;
    outline.appendComposite(comp);
    outline.normalizeBezierPoints();
    return outline;
}

struct PickingScene {
    PickingScene() {
        registerProfileClasses();
        profile = new ProfileI(&scene, "Face");
        profile->getProfilePort()->setOutline(makeTwoThousandPointOutline());
        profile->getFlattenedProfile(kQualityPreview2D);
    }
    SceneX scene;
    ProfileI* profile = nullptr;
};

// A 6-unit pick box about the point.
void pickAround(Profile& p, const Vector2& at, PointPick& out) {
    p.pickPoint(false, false, {at[0] - 3, at[1] - 3}, {at[0] + 3, at[1] + 3}, out, false);
}

void BM_PickPointOnTheLastAnchor(benchmark::State& state) {
    PickingScene s;
    const Curve2* c = s.profile->getOutline()->getComposite(0)->getCurve(0);
    const Vector2 target = c->getPoint(c->getPointCount() - 4);
    PointPick pick;
    for (auto _ : state) {
        pickAround(*s.profile, target, pick);
        benchmark::DoNotOptimize(pick.point);
    }
    if (!pick.point) state.SkipWithError("no point picked");
}
BENCHMARK(BM_PickPointOnTheLastAnchor)->Unit(benchmark::kMicrosecond);

void BM_PickPointMissFallsToTheOutline(benchmark::State& state) {
    PickingScene s;
    PointPick pick;
    for (auto _ : state) {
        pickAround(*s.profile, {0, 0}, pick);
        benchmark::DoNotOptimize(pick.composite);
    }
    if (pick.composite) state.SkipWithError("the centre should pick nothing");
}
BENCHMARK(BM_PickPointMissFallsToTheOutline)->Unit(benchmark::kMicrosecond);

void BM_PickPointRightAfterAnEdit(benchmark::State& state) {
    PickingScene s;
    PointPick pick;
    for (auto _ : state) {
        s.profile->markOutlineChanged();
        pickAround(*s.profile, {0, 0}, pick);
        benchmark::DoNotOptimize(pick.composite);
    }
}
BENCHMARK(BM_PickPointRightAfterAnEdit)->Unit(benchmark::kMicrosecond);

void BM_RubberBandOverHalf(benchmark::State& state) {
    PickingScene s;
    PtrArray<Profile*> profiles;
    Curve2PointPtrArray points;
    for (auto _ : state) {
        profiles.removeAll();
        points.removeAll();
        s.profile->selectPointsInRect(profiles, points, {0, -500}, {500, 500}, true, false);
        benchmark::DoNotOptimize(points.count());
    }
}
BENCHMARK(BM_RubberBandOverHalf)->Unit(benchmark::kMicrosecond);

void BM_CutAtPickAndTakeBack(benchmark::State& state) {
    PickingScene s;
    const InputProfile2 before = s.profile->snapshotOutline();
    // A point inside a segment, a quarter of the way round.
    Vector2 at;
    s.profile->getOutline()->getComposite(0)->getCurve(0)->evaluate(0.2501, at);
    Curve2Point* made = nullptr;
    for (auto _ : state) {
        s.profile->splitCurveAtPick(at, {at[0] - 3, at[1] - 3}, {at[0] + 3, at[1] + 3}, &made);
        s.profile->restoreOutline(before);
        s.profile->getFlattenedProfile(kQualityPreview2D);
    }
    if (!made) state.SkipWithError("no cut made");
}
BENCHMARK(BM_CutAtPickAndTakeBack)->Unit(benchmark::kMicrosecond);

}  // namespace
