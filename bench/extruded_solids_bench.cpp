// The sweep over whole extruded glyphs: every printable character of the test fonts, with every
// standard style, at the Render quality and the finest one, built into caps and walls and checked
// as a solid (tests/objects/glyph_solids.h). One run per font, style and quality, each building
// every glyph once; the counters give the glyphs built and the glyphs failing by class:
// open (not closed), misoriented, intersecting walls, degenerate (zero-area) triangles, short
// edges (under 1e-4), volume (outside the face's bounds). With TOLBRENT_SWEEP_LIST set in the
// environment, each failing glyph is printed to stderr.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/objects/glyph_solids.h"
#include "tests/support/glyph_faces.h"

namespace {

using glyphfaces::kFonts;

const std::vector<glyphsolids::Style>& styles() {
    static const std::vector<glyphsolids::Style> table = glyphsolids::standardStyles();
    return table;
}

// Arguments: font, style, quality.
void extrudedSolids(benchmark::State& state) {
    const int which = int(state.range(0));
    const glyphsolids::Style& style = styles()[state.range(1)];
    const double tolerance = glyphsolids::kQualities[state.range(2)];
    const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(kFonts[which], "Sweep");
    if (!font || font->parseFailed) {
        state.SkipWithError("font not installed");
        return;
    }
    std::vector<PolyShape2Array> faces;
    for (int code = 33; code < 127; ++code)
        faces.push_back(glyphsolids::glyphFace(*font->getGlyphOutline(code), tolerance));
    const bool list = std::getenv("TOLBRENT_SWEEP_LIST") != nullptr;
    int counts[7] = {};
    for (auto _ : state) {
        for (int g = 0; g < int(faces.size()); ++g) {
            if (faces[g][0].getLiveRecordCount() == 0) continue;
            solidchecks::SolidReport report;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces[g], style, &report);
            ++counts[0];
            counts[1] += f.open;
            counts[2] += f.misoriented;
            counts[3] += f.intersecting;
            counts[4] += f.degenerate;
            counts[5] += f.shortEdges;
            counts[6] += f.volume;
            if (list && f.any())
                std::fprintf(stderr,
                             "%s %s q%d '%c': open %d nonmanifold %d misoriented %d intersecting "
                             "%d degenerate %d short %d volume %d\n",
                             kFonts[which].path, style.name.c_str(), int(state.range(2)),
                             char(33 + g), report.openEdges, report.nonManifoldEdges,
                             report.misorientedEdges, report.intersectingPairs,
                             report.degenerateTriangles, report.shortEdges, int(f.volume));
        }
    }
    const char* names[7] = {"glyphs", "open", "misoriented", "intersecting", "degenerate", "short",
                            "volume"};
    for (int i = 0; i < 7; ++i)
        state.counters[names[i]] = counts[i];
    state.SetLabel(style.name + (state.range(2) == 0 ? " render" : " finest"));
}
BENCHMARK(extrudedSolids)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kFonts)) - 1, 1),
                   benchmark::CreateDenseRange(0, int(glyphsolids::standardStyles().size()) - 1, 1),
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
