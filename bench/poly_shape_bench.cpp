// Cutting extruded faces into convex pieces, the way the caps are built: the welded face loops of
// every printable character of a font, flattened finely (chord tolerance 0.1 at 72 units to the
// em), and families of shapes of growing point counts, whose fitted complexity shows how the cost
// grows with the points. Shapes are made before timing; each run cuts a fresh copy. The rate is
// glyphs (or shapes) per second; "points" counts the points cut per glyph.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "geometry/poly_shape2.h"
#include "tests/support/glyph_faces.h"
#include "tests/support/poly_shape_samples.h"

namespace {

using glyphfaces::kFonts;

// A glyph's face welded as the caps weld it.
PolyShape2 weldedFace(const InputProfile2& glyph, double tolerance) {
    PolyShape2 face = glyphfaces::glyphFace(glyph, tolerance);
    face.weldPoints(0.001);
    return face;
}

const std::vector<PolyShape2>& fontFaces(int which) {
    static std::vector<PolyShape2> faces[std::size(kFonts)];
    static bool made[std::size(kFonts)] = {};
    if (made[which]) return faces[which];
    made[which] = true;
    const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(kFonts[which], "Bench");
    if (!font || font->parseFailed) return faces[which];
    for (int code = 33; code < 127; ++code)
        faces[which].push_back(weldedFace(*font->getGlyphOutline(code), glyphfaces::kFineTolerance));
    return faces[which];
}

void cutAll(PolyShape2& shape) {
    polysamples::Cutting cut = polysamples::cutLikeCaps(shape, 4096);
    benchmark::DoNotOptimize(cut.pieces.size());
}

// Every printable character of a font.
void glyphCutting(benchmark::State& state) {
    const std::vector<PolyShape2>& faces = fontFaces(int(state.range(0)));
    if (faces.empty()) {
        state.SkipWithError("font not installed");
        return;
    }
    int points = 0;
    for (const PolyShape2& face : faces)
        points += face.getPointCount();
    for (auto _ : state) {
        for (const PolyShape2& face : faces) {
            PolyShape2 shape = face;
            cutAll(shape);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(faces.size()));
    state.counters["points"] = double(points) / double(faces.size());
}
BENCHMARK(glyphCutting)->DenseRange(0, int(std::size(kFonts)) - 1)->Unit(benchmark::kMicrosecond);

// One glyph flattened ever more finely: the cost against its point count.
void glyphRefined(benchmark::State& state) {
    static PolyShape2 faces[8];
    static bool made = false;
    if (!made) {
        made = true;
        if (std::filesystem::exists(kFonts[0].path)) {
            tolbrent::CharCodeArray codes;
            codes.append('@');
            tolbrent::Font font(false, kFonts[0].kind, "Bench", kFonts[0].path, &codes);
            double tolerance = 0.4;
            for (PolyShape2& face : faces) {
                face = weldedFace(*font.getGlyphOutline('@'), tolerance);
                tolerance /= 4.0;
            }
        }
    }
    const PolyShape2& face = faces[state.range(0)];
    if (face.getPointCount() == 0) {
        state.SkipWithError("font not installed");
        return;
    }
    for (auto _ : state) {
        PolyShape2 shape = face;
        cutAll(shape);
    }
    state.SetComplexityN(face.getPointCount());
    state.counters["points"] = face.getPointCount();
}
BENCHMARK(glyphRefined)->DenseRange(0, 7)->Complexity()->Unit(benchmark::kMicrosecond);

// Families of shapes of n points.
template <typename Make>
void shapeFamily(benchmark::State& state, Make make) {
    const PolyShape2 face = make(int(state.range(0)));
    for (auto _ : state) {
        PolyShape2 shape = face;
        cutAll(shape);
    }
    state.SetComplexityN(face.getPointCount());
}

void ringOfO(benchmark::State& state) {
    shapeFamily(state, [](int n) { return polysamples::letterO(n / 2); });
}
void combTeeth(benchmark::State& state) {
    shapeFamily(state, [](int n) { return polysamples::shapeOf({polysamples::comb(n / 4, 10)}); });
}
void randomStarShaped(benchmark::State& state) {
    shapeFamily(state, [](int n) {
        return polysamples::shapeOf({polysamples::randomStarShaped(n, 5, 10, 1)});
    });
}
void circle(benchmark::State& state) {
    shapeFamily(state, [](int n) {
        return polysamples::shapeOf({polysamples::regularPolygon(0, 0, 10, n)});
    });
}
BENCHMARK(ringOfO)->RangeMultiplier(2)->Range(256, 8192)->Complexity()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(combTeeth)->RangeMultiplier(2)->Range(256, 8192)->Complexity()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(randomStarShaped)
    ->RangeMultiplier(2)
    ->Range(256, 8192)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(circle)->RangeMultiplier(2)->Range(256, 8192)->Complexity()->Unit(
    benchmark::kMicrosecond);

}  // namespace
