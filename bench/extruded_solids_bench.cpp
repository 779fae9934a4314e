// The sweep over whole extruded glyphs: every glyph of every installed font file (TrueType,
// OpenType and Type 1 under /usr/share/fonts, or the files listed in TOLBRENT_SWEEP_FONTS,
// separated by colons), with every standard style, at the Render quality and the finest one.
// One run per font, style and quality; its counters give the glyphs built and the glyphs failing
// by class: open (edges used once, but for the style whose back is open by design), non-manifold (edges used more than twice), misoriented,
// intersecting walls, zero-area triangles, short edges (under 1e-4), volume (outside the face's
// bounds) and fill (the face
// is not the outline's nonzero fill as a scanline rasterizer gives it, grown by the face's small
// outward offset). With TOLBRENT_SWEEP_LIST set, each failing glyph is printed to stderr with
// its code; TOLBRENT_SWEEP_CODES (first-last, hexadecimal) narrows the codes swept. With
// TOLBRENT_SWEEP_OUTLINES set as well, each failing glyph's flattened contours follow its line, at
// full precision, as brace lists a test can take over to cut the fault down to its shape.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/objects/glyph_solids.h"
#include "tests/support/nonzero_fill.h"
#include "text/font.h"

namespace {

struct FontEntry {
    std::string path;
    int kind;
};

int kindOf(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".ttf" || ext == ".ttc") return tolbrent::kFontFileTrueType;
    if (ext == ".otf") return tolbrent::kFontFileOpenType;
    if (ext == ".t1" || ext == ".pfb" || ext == ".pfa") return tolbrent::kFontFileType1;
    return tolbrent::kFontFileNone;
}

std::vector<FontEntry> sweptFonts() {
    std::vector<FontEntry> fonts;
    auto add = [&fonts](const std::filesystem::path& path) {
        const int kind = kindOf(path);
        if (kind != tolbrent::kFontFileNone) fonts.push_back({path.string(), kind});
    };
    if (const char* list = std::getenv("TOLBRENT_SWEEP_FONTS")) {
        std::string rest = list;
        for (size_t at = 0; at <= rest.size();) {
            const size_t end = std::min(rest.find(':', at), rest.size());
            if (end > at) add(rest.substr(at, end - at));
            at = end + 1;
        }
        return fonts;
    }
    std::error_code error;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator("/usr/share/fonts", error)) {
        if (entry.is_regular_file()) add(entry.path());
    }
    std::sort(fonts.begin(), fonts.end(),
              [](const FontEntry& a, const FontEntry& b) { return a.path < b.path; });
    return fonts;
}

// The codes swept: 33 to 0xFFFF, or TOLBRENT_SWEEP_CODES.
void codeRange(int& first, int& last) {
    first = 33;
    last = 0xFFFF;
    if (const char* range = std::getenv("TOLBRENT_SWEEP_CODES")) {
        char* end = nullptr;
        first = int(std::strtol(range, &end, 16));
        last = *end == '-' ? int(std::strtol(end + 1, nullptr, 16)) : first;
    }
}

// The outline's closed contours flattened as the glyph face flattens them.
std::vector<nonzerofill::Contour> contoursOf(const InputProfile2& glyph, double tolerance) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, tolerance, 40.0, flat);
    std::vector<nonzerofill::Contour> contours;
    IntArray points, normals, thirds;
    for (int c = 0; c < flat.getContourCount(); ++c) {
        int kind = 0, tag = 0;
        flat.getContour(c, kind, tag, points, normals, thirds);
        if (points.count() <= 2) continue;
        contours.emplace_back();
        for (const int i : points)
            contours.back().push_back(*flat.getPoint(i));
    }
    return contours;
}

// The contours as brace lists of points, one contour a line, at full precision.
void printContours(const std::vector<nonzerofill::Contour>& contours) {
    for (const nonzerofill::Contour& contour : contours) {
        std::fprintf(stderr, "  {");
        for (size_t i = 0; i < contour.size(); ++i)
            std::fprintf(stderr, "%s{%.17g, %.17g}", i ? ", " : "", contour[i][0], contour[i][1]);
        std::fprintf(stderr, "},\n");
    }
}

enum Class {
    kGlyphs,
    kOpen,
    kNonManifold,
    kMisoriented,
    kIntersecting,
    kZeroArea,
    kShort,
    kVolume,
    kFill,
    kClasses
};
constexpr const char* kClassNames[kClasses] = {
    "glyphs", "open", "nonmanifold", "misoriented", "intersecting", "zeroarea", "short", "volume",
    "fill"};

// Arguments: font, style, quality.
void extrudedGlyphs(benchmark::State& state, const FontEntry& entry) {
    const glyphsolids::Style style = glyphsolids::standardStyles()[state.range(0)];
    const double tolerance = glyphsolids::kQualities[state.range(1)];
    int first = 0, last = 0;
    codeRange(first, last);
    tolbrent::CharCodeArray codes;
    for (int code = first; code <= last; ++code)
        codes.append(uint16_t(code));
    const bool type1 = entry.kind == tolbrent::kFontFileType1;
    tolbrent::Font font(false, entry.kind, "Sweep", entry.path.c_str(), type1 ? nullptr : &codes);
    if (font.parseFailed) {
        state.SkipWithError("the font could not be read");
        return;
    }
    // A code the font lacks gets its missing-glyph box: such glyphs are left out.
    tolbrent::CharCodeArray lacking;
    lacking.append(uint16_t(0xFFFF));
    const tolbrent::Font missing(false, entry.kind, "Missing", entry.path.c_str(),
                                 type1 ? nullptr : &lacking);
    const std::vector<nonzerofill::Contour> missingBox =
        type1 ? std::vector<nonzerofill::Contour>()
              : contoursOf(*missing.getGlyphOutline(0xFFFF), tolerance);
    const bool list = std::getenv("TOLBRENT_SWEEP_LIST") != nullptr;
    const bool outlines = list && std::getenv("TOLBRENT_SWEEP_OUTLINES") != nullptr;
    int counts[kClasses] = {};
    for (auto _ : state) {
        for (int slot = 0; slot < font.outlines.count(); ++slot) {
            const int code = type1 ? slot : first + slot;
            if (type1 && (code < first || code > last)) continue;
            const InputProfile2& glyph = font.outlines[slot];
            const std::vector<nonzerofill::Contour> contours = contoursOf(glyph, tolerance);
            if (contours.empty() || contours == missingBox) continue;
            const PolyShape2Array faces = glyphsolids::glyphFace(glyph, tolerance);
            if (faces[0].getLiveRecordCount() == 0) continue;
            solidchecks::SolidReport report;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &report);
            const double filled = nonzerofill::area(contours);
            const double area = faces[0].getArea();
            const bool fill = !(area >= filled * (1 - 1e-6) - 1e-9 &&
                                area <= filled + 1.1 * kMinimumFaceOffset *
                                                     nonzerofill::outlineLength(contours));
            const bool failed[kClasses] = {true,
                                           style.closes && report.openEdges > 0,
                                           report.nonManifoldEdges > 0,
                                           f.misoriented,
                                           f.intersecting,
                                           f.degenerate,
                                           f.shortEdges,
                                           f.volume,
                                           fill};
            bool any = false;
            for (int c = 0; c < kClasses; ++c) {
                counts[c] += failed[c];
                any |= c > 0 && failed[c];
            }
            if (list && any) {
                std::fprintf(stderr,
                             "%s U+%04X %s q%d: open %d nonmanifold %d misoriented %d "
                             "intersecting %d zeroarea %d short %d volume %d face %.6g fill %.6g\n",
                             entry.path.c_str(), code, style.name.c_str(), int(state.range(1)),
                             report.openEdges, report.nonManifoldEdges, report.misorientedEdges,
                             report.intersectingPairs, report.degenerateTriangles, report.shortEdges,
                             int(f.volume),
                             area, filled);
                if (outlines) printContours(contours);
            }
        }
    }
    for (int c = 0; c < kClasses; ++c)
        state.counters[kClassNames[c]] = counts[c];
    state.SetLabel(style.name + (state.range(1) == 0 ? " render" : " finest"));
}

const bool registered = [] {
    for (const FontEntry& entry : sweptFonts()) {
        const std::string name =
            "extrudedSolids/" + std::filesystem::path(entry.path).filename().string();
        benchmark::RegisterBenchmark(name.c_str(), [entry](benchmark::State& state) {
            extrudedGlyphs(state, entry);
        })
            ->ArgsProduct(
                {benchmark::CreateDenseRange(0, int(glyphsolids::standardStyles().size()) - 1, 1),
                 {0, 1}})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
