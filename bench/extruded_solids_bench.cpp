// The sweep over whole extruded glyphs: every glyph of every installed font file (TrueType,
// OpenType and Type 1 under /usr/share/fonts, or the files listed in TOLBRENT_SWEEP_FONTS,
// separated by colons), with every standard style, at the Render quality and the finest one.
// One run per font, style and quality; its counters give the glyphs built and the glyphs failing
// by class: open (edges used once, but for the style whose back is open by design), non-manifold (edges used more than twice), misoriented,
// intersecting walls, zero-area triangles, short edges (under 1e-4), volume (outside the face's
// bounds) and fill (the face
// is not the outline's nonzero fill as a scanline rasterizer gives it, grown by the face's small
// outward offset), and how much of the chosen bevel each extrusion keeps where its walls would
// collide: narrowed (some point keeps less than its whole offset), narrowest<half (some point
// keeps less than half), and by the solid's volume between the flat prism's (0) and the full
// bevel's (1), kept<90% and kept<half, and dropped (under 1%: the flat prism); "meankept" is
// the mean of that share over the bevelled extrusions, so that a bevel given up is counted and
// not hidden by the other classes. With TOLBRENT_SWEEP_LIST set, each failing glyph is printed to stderr with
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
#include "tests/support/glyph_faces.h"
#include "tests/support/nonzero_fill.h"
#include "text/font.h"

namespace {

struct FontEntry {
    std::string path;
    int kind;
    // The member of a collection (.ttc) read; -1 for a single font. A collection is swept through
    // its first member: the readers pick members by name otherwise, and the members of the
    // installed collections differ in their character maps, not in their outlines.
    int face = -1;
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
        if (kind == tolbrent::kFontFileNone) return;
        fonts.push_back({path.string(), kind, path.extension() == ".ttc" ? 0 : -1});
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
    kNarrowed,
    kNarrowestHalf,
    kKept90,
    kKeptHalf,
    kDropped,
    kClasses
};
constexpr const char* kClassNames[kClasses] = {
    "glyphs", "open",  "nonmanifold", "misoriented",      "intersecting", "zeroarea",
    "short",  "volume", "fill",       "narrowed", "narrowest<half", "kept<90%",
    "kept<half", "dropped"};
// The classes that a failing glyph's line is printed for: the faults, and a bevel of which more
// than a tenth is lost.
constexpr bool kListed[kClasses] = {false, true, true, true, true, true, true,
                                    true,  true, false, false, true, true, true};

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
    tolbrent::Font font(false, entry.kind, "Sweep", entry.path.c_str(), type1 ? nullptr : &codes,
                        entry.face);
    if (font.parseFailed) {
        state.SkipWithError("the font could not be read");
        return;
    }
    // A code the font lacks gets its missing-glyph box: such glyphs are left out.
    tolbrent::CharCodeArray lacking;
    lacking.append(uint16_t(0xFFFF));
    const tolbrent::Font missing(false, entry.kind, "Missing", entry.path.c_str(),
                                 type1 ? nullptr : &lacking, entry.face);
    const std::vector<nonzerofill::Contour> missingBox =
        type1 ? std::vector<nonzerofill::Contour>()
              : contoursOf(*missing.getGlyphOutline(0xFFFF), tolerance);
    const bool list = std::getenv("TOLBRENT_SWEEP_LIST") != nullptr;
    const bool outlines = list && std::getenv("TOLBRENT_SWEEP_OUTLINES") != nullptr;
    int counts[kClasses] = {};
    double outward = 0.0, inward = 0.0;
    glyphsolids::profileReach(style, outward, inward);
    const bool bevelled = outward != 0.0 || inward != 0.0;
    double keptSum = 0.0;
    int bevelledCount = 0;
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
            BevelKept walls;
            const glyphsolids::Failures f =
                glyphsolids::checkGlyphSolid(faces, style, &report, nullptr, &walls);
            // The share by volume, for the styles that close and have a bevel; the walls' own
            // share along the loops otherwise.
            double kept = walls.kept;
            if (bevelled && style.closes)
                kept = glyphsolids::keptBevelShare(faces[0], style, f.enclosed);
            if (bevelled) {
                keptSum += kept;
                ++bevelledCount;
            }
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
                                           fill,
                                           walls.narrowed(),
                                           walls.narrowest < 0.5,
                                           bevelled && kept < 0.9,
                                           bevelled && kept < 0.5,
                                           bevelled && kept < 0.01};
            bool any = false;
            for (int c = 0; c < kClasses; ++c) {
                counts[c] += failed[c];
                any |= kListed[c] && failed[c];
            }
            if (list && any) {
                std::fprintf(stderr,
                             "%s U+%04X %s q%d: open %d nonmanifold %d misoriented %d "
                             "intersecting %d zeroarea %d short %d volume %d face %.6g fill %.6g "
                             "kept %.4f narrowest %.4f along %.4f\n",
                             entry.path.c_str(), code, style.name.c_str(), int(state.range(1)),
                             report.openEdges, report.nonManifoldEdges, report.misorientedEdges,
                             report.intersectingPairs, report.degenerateTriangles, report.shortEdges,
                             int(f.volume), area, filled, kept, walls.narrowest, walls.kept);
                if (outlines) printContours(contours);
            }
        }
    }
    for (int c = 0; c < kClasses; ++c)
        state.counters[kClassNames[c]] = counts[c];
    state.counters["meankept"] = bevelledCount ? keptSum / bevelledCount : 1.0;
    state.SetLabel(style.name + (state.range(1) == 0 ? " render" : " finest"));
}

// The time per glyph of the extrusion alone (caps and walls, from faces made before timing) over
// the printable characters of the usual fonts, with one style at one quality: the rows to hold
// against the build before a change. Arguments: style, quality.
void extrudedGlyph(benchmark::State& state) {
    const glyphsolids::Style style = glyphsolids::standardStyles()[state.range(0)];
    const double tolerance = glyphsolids::kQualities[state.range(1)];
    std::vector<PolyShape2Array> faces;
    for (const glyphfaces::FontFile& file : glyphfaces::kFonts) {
        const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(file, "Timing");
        if (!font || font->parseFailed) continue;
        for (int code = 33; code < 127; ++code) {
            const InputProfile2* glyph = font->getGlyphOutline(code);
            if (!glyph) continue;
            PolyShape2Array face = glyphsolids::glyphFace(*glyph, tolerance);
            if (face[0].getLiveRecordCount() > 0) faces.push_back(std::move(face));
        }
    }
    if (faces.empty()) {
        state.SkipWithError("no font installed");
        return;
    }
    ObjectX::GeometrySettings settings = sidewalls::renderSettings(glyphsolids::kDepth);
    settings.mitreMethod = style.mitre;
    const ExtrusionSideInputs inputs = sidewalls::inputsOf(&style.profile);
    PackedObjDB mesh;
    for (auto _ : state) {
        for (const PolyShape2Array& face : faces) {
            buildCapMesh(glyphsolids::capSettings(), CapObjectInfo(), face, mesh);
            buildExtrusionSides(settings, inputs, face, mesh);
            benchmark::DoNotOptimize(mesh.vertices.count());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(faces.size()));
    state.SetLabel(style.name + (state.range(1) == 0 ? " render" : " finest"));
}
// Flat sides, the default round bevel and the rounded one, at both qualities.
BENCHMARK(extrudedGlyph)
    ->ArgsProduct({{0, 1, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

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
