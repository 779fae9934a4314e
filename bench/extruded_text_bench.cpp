// Extruding set text as the object ports do for every character: the face shape (glyph outlines
// filled by the nonzero rule), the front and back caps and the side walls with a bevel, from the
// glyph outlines already flattened (at the Render quality's tolerance, 72 units to the em). A
// 1,000-character paragraph and a 20-character title, each with the flat sides, the default
// round bevel and the rounded bevel of 14 rings; the time is for the whole text. The counter
// allocs_per_char is the number of C allocator calls per character.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "tests/objects/glyph_solids.h"
#include "tests/support/glyph_faces.h"

namespace {

constexpr const char* kText =
    "Extruded titles set in any installed font, bevelled, lit and animated per character: "
    "the quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS! "
    "0123456789 (#$%&*+-/<=>?@[]^_{|}~) ";

// The flattened outline of every character of a text of the length.
std::vector<ProfileGeometry> flattenedText(int length) {
    const std::unique_ptr<tolbrent::Font> font =
        glyphfaces::printableFont(glyphfaces::kFonts[0], "Bench");
    std::vector<ProfileGeometry> out;
    if (!font || font->parseFailed) return out;
    const std::string text = kText;
    for (int i = 0; i < length; ++i) {
        const int code = (unsigned char)text[i % text.size()];
        ProfileGeometry flat;
        if (code > 32 && code < 127) {
            InputProfile2 outline = *font->getGlyphOutline(code);
            outline.scale(72.0, 72.0);
            outline.flattenWithTolerance(false, false, glyphsolids::kQualities[0], 40.0, flat);
        }
        out.push_back(std::move(flat));
    }
    return out;
}

// Arguments: the text's length, the style (an index of glyphsolids::standardStyles).
void extrudedText(benchmark::State& state) {
    const std::vector<ProfileGeometry> text = flattenedText(int(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("font not installed");
        return;
    }
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    const glyphsolids::Style& style = styles[state.range(1)];
    ObjectX::GeometrySettings settings = sidewalls::renderSettings(glyphsolids::kDepth);
    const ExtrusionSideInputs inputs = sidewalls::inputsOf(&style.profile);
    FaceShapeOptions options;
    options.fillRule = FaceFillRule::kNonZero;
    PolyShape2Array faces;
    PackedObjDB mesh;
    const uint64_t allocationsBefore = allocationcount::now();
    for (auto _ : state) {
        for (const ProfileGeometry& glyph : text) {
            faces.setCount(1);
            faces[0].clear();
            buildFaceMesh(options, glyph, faces[0]);
            buildCapMesh(glyphsolids::capSettings(), CapObjectInfo(), faces, mesh);
            buildExtrusionSides(settings, inputs, faces, mesh);
            benchmark::DoNotOptimize(mesh.elements.count());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["allocs_per_char"] =
        double(allocationcount::now() - allocationsBefore) /
        (double(state.iterations()) * double(text.size()));
    state.SetLabel(style.name);
}
BENCHMARK(extrudedText)
    ->ArgsProduct({{1000, 20}, {0, 1, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
