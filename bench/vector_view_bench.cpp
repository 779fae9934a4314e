// The vector drawing view's picture and pick over an outline of 2,000 points, in a view of the
// Object Drawing frame's size (420 x 330 pixels): a whole redraw into the view's offscreen
// picture, and a pick at a point (anchors first, then the paths' drawn outline). The outline is a
// wavy ring, one closed path, either 2,000 straight-joined anchors or Bezier segments making
// 2,000 points with their handles; a few selected anchors show their handles.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/views/orvik_scene_view_vector_drawing.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "core/scene_x.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"

namespace {

constexpr int kWidth = 420, kHeight = 330, kPoints = 2000;
constexpr double kPi = 3.14159265358979323846;

Vector2 ringPoint(double angle) {
    const double r = 100.0 + 12.0 * std::sin(angle * 40.0);
    return {r * std::cos(angle), r * std::sin(angle)};
}

InputProfile2 makeRing(bool bezier) {
    InputProfile2 outline;
    CompositeCurve2 path;
    Curve2 curve(bezier ? Curve2::Bezier : Curve2::Linear);
    // A Bezier ring of n segments holds 3n + 1 points.
    const int steps = bezier ? (kPoints - 1) / 3 : kPoints - 1;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2.0 * kPi * i / steps;
        if (bezier && i > 0) {
            const double b = 2.0 * kPi * (i - 1) / steps;
            for (double t : {1.0 / 3.0, 2.0 / 3.0}) {
                const Vector2 h = ringPoint(b + (a - b) * t);
                Curve2Point handle(h[0] * 1.02, h[1] * 1.02);
                handle.pType = Curve2Point::HANDLE_FIXED;
                curve.addPoint(handle);
            }
        }
        const Vector2 p = ringPoint(a);
        curve.addPoint(p[0], p[1]);
    }
    for (int k = 0; k < curve.getPointCount(); k += 150) curve.getPointRecord(k)->selected = 1;
    path.appendCurve(curve);
    path.updateConnections();
    path.selected = 1;
    outline.appendComposite(path);
    return outline;
}

OrthoPixelMapping viewMapping(const InputProfile2& outline) {
    return OrthoPixelMapping::fitting(outline.getPointBounds(false), kWidth, kHeight, 20);
}

void BM_Redraw(benchmark::State& state) {
    const InputProfile2 outline = makeRing(state.range(0) != 0);
    const OrthoPixelMapping mapping = viewMapping(outline);
    platform::Bitmap picture(kWidth, kHeight, 24, false);
    platform::Canvas canvas(picture);
    const VectorViewLook look;
    for (auto _ : state) {
        drawVectorPicture(canvas, platform::Rect{0, 0, kWidth, kHeight}, mapping, &outline, look);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "Bezier" : "straight");
}
BENCHMARK(BM_Redraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pick in open ground inside the ring through the profile's picking, as the view asks it: a
// square of five pixels around the point, no anchor and no line within it, so every anchor and
// the whole flattened outline are measured.
void BM_PickMiss(benchmark::State& state) {
    SceneX scene;
    auto* profile = new ProfileI(&scene, "Ring");
    *profile->getOutline() = makeRing(state.range(0) != 0);
    profile->markOutlineChanged();
    const OrthoPixelMapping mapping = viewMapping(*profile->getOutline());
    const Vector2 lo = mapping.toPlane(kWidth / 2.0 - 5, kHeight / 2.0 + 5);
    const Vector2 hi = mapping.toPlane(kWidth / 2.0 + 5, kHeight / 2.0 - 5);
    int hits = 0;
    for (auto _ : state) {
        PointPick pick;
        hits += profile->pickPoint(false, true, lo, hi, pick, false);
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(state.range(0) ? "Bezier" : "straight");
}
BENCHMARK(BM_PickMiss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
