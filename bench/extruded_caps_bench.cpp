// The face shapes and caps of extruded text: every printable character of a font, flattened at the
// Render quality's tolerance at 72 units to the em. "faceAndCaps" builds each glyph's face shape
// from its flattened outline and then its front and back caps; "caps/<font>/ours" builds the caps
// alone from the finished face shapes, beside "caps/<font>/reference", GLU's tessellator (odd
// winding) given the same face loops welded as the caps weld them. The rate is glyphs per second;
// the ratio printed at the end is GLU's time over ours (above 1: ours is faster).

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "profiles/profile_geometry.h"
#include "tests/support/glyph_faces.h"

namespace {

using glyphfaces::kFonts;

// The chord tolerance of the Render quality at the default smoothness.
constexpr double kRenderTolerance = 10.0 / 50.0;

const char* const kFontNames[] = {"DejaVuSans", "LiberationSerif", "NimbusRoman_CFF",
                                  "URWGothic_Type1"};
static_assert(std::size(kFontNames) == std::size(kFonts));

struct Workload {
    bool ok = false;
    std::vector<ProfileGeometry> outlines;  // flattened glyphs
    std::vector<PolyShape2Array> faces;     // their face shapes
    // The welded face loops for GLU: per glyph, coordinates and loops of indices into them.
    std::vector<std::vector<std::array<GLdouble, 3>>> coords;
    std::vector<std::vector<std::vector<int>>> loops;
    int points = 0;
};

const Workload& workload(int which) {
    static Workload loads[std::size(kFonts)];
    static bool made[std::size(kFonts)] = {};
    Workload& load = loads[which];
    if (made[which]) return load;
    made[which] = true;
    const auto font = glyphfaces::printableFont(kFonts[which], "Bench");
    if (!font || font->parseFailed) return load;
    for (int code = 33; code < 127; ++code) {
        InputProfile2 outline = *font->getGlyphOutline(code);
        outline.scale(72.0, 72.0);
        ProfileGeometry flat;
        outline.flattenWithTolerance(false, false, kRenderTolerance, 40.0, flat);
        PolyShape2Array faces;
        faces.append(PolyShape2());
        buildFaceMesh(FaceShapeOptions(), flat, faces[0]);
        if (faces[0].getLiveRecordCount() == 0) continue;

        PolyShape2 welded = faces[0];
        welded.weldPoints(0.001);
        auto& coords = load.coords.emplace_back();
        for (const Vector2& p : welded.getPoints())
            coords.push_back({p[0], p[1], 0.0});
        auto& loops = load.loops.emplace_back();
        IntArray firsts, nesting, indices;
        welded.getLoops(firsts, nesting, false);
        for (int first : firsts) {
            indices.setCount(0);
            welded.getLoopPointIndices(first, indices, welded.getRecordCount());
            loops.emplace_back(indices.begin(), indices.end());
        }
        load.points += welded.getPointCount();
        load.outlines.push_back(std::move(flat));
        load.faces.push_back(std::move(faces));
    }
    load.ok = !load.faces.empty();
    return load;
}

ObjectX::FrontBackGeometrySettings capSettings() {
    ObjectX::FrontBackGeometrySettings s;
    s.depth = 10.0;
    s.hasDepth = 1;
    s.capParts = ObjectX::FrontBackGeometrySettings::kFrontCap |
                 ObjectX::FrontBackGeometrySettings::kBackCap;
    return s;
}

void countGlyphs(benchmark::State& state, const Workload& load) {
    state.SetItemsProcessed(state.iterations() * int64_t(load.faces.size()));
    state.counters["points"] = double(load.points) / double(load.faces.size());
}

void faceAndCaps(benchmark::State& state, int which) {
    const Workload& load = workload(which);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    const ObjectX::FrontBackGeometrySettings settings = capSettings();
    PolyShape2Array faces;
    PackedObjDB mesh;
    for (auto _ : state) {
        for (const ProfileGeometry& outline : load.outlines) {
            faces.setCount(1);
            faces[0].clear();
            buildFaceMesh(FaceShapeOptions(), outline, faces[0]);
            buildCapMesh(settings, {}, faces, mesh);
            benchmark::DoNotOptimize(mesh.getFaceCount());
        }
    }
    countGlyphs(state, load);
}

void capsOurs(benchmark::State& state, int which) {
    const Workload& load = workload(which);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    const ObjectX::FrontBackGeometrySettings settings = capSettings();
    PackedObjDB mesh;
    int polygons = 0;
    for (auto _ : state) {
        polygons = 0;
        for (const PolyShape2Array& faces : load.faces) {
            buildCapMesh(settings, {}, faces, mesh);
            polygons += mesh.getFaceCount();
        }
        benchmark::DoNotOptimize(polygons);
    }
    countGlyphs(state, load);
    state.counters["polygons"] = double(polygons) / double(load.faces.size());
}

// GLU's callbacks count the corners it gives.
void GLAPIENTRY gluBegin(GLenum, void*) {}
void GLAPIENTRY gluEnd(void*) {}
void GLAPIENTRY gluEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY gluVertex(void*, void* data) {
    ++*static_cast<int*>(data);
}
void GLAPIENTRY gluCombine(GLdouble[3], void*[4], GLfloat[4], void** out, void*) {
    *out = nullptr;
}

void capsReference(benchmark::State& state, int which) {
    const Workload& load = workload(which);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    GLUtesselator* tess = gluNewTess();
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(gluBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(gluEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(gluVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(gluEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(gluCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    int corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (size_t g = 0; g < load.loops.size(); ++g) {
            gluTessBeginPolygon(tess, &corners);
            for (const std::vector<int>& loop : load.loops[g]) {
                gluTessBeginContour(tess);
                for (int k : loop) {
                    gluTessVertex(tess, const_cast<GLdouble*>(load.coords[g][size_t(k)].data()),
                                  reinterpret_cast<void*>(intptr_t(k)));
                }
                gluTessEndContour(tess);
            }
            gluTessEndPolygon(tess);
        }
        benchmark::DoNotOptimize(corners);
    }
    gluDeleteTess(tess);
    countGlyphs(state, load);
    state.counters["triangles"] = double(corners) / 3.0 / double(load.faces.size());
}

}  // namespace

int main(int argc, char** argv) {
    for (int which = 0; which < int(std::size(kFonts)); ++which) {
        const std::string font = kFontNames[which];
        benchmark::RegisterBenchmark(("faceAndCaps/" + font).c_str(), faceAndCaps, which)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("caps/" + font + "/ours").c_str(), capsOurs, which)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("caps/" + font + "/reference").c_str(), capsReference,
                                     which)
            ->Unit(benchmark::kMicrosecond);
    }
    return benchratio::runWithRatios(argc, argv);
}
