// Side walls of extruded glyphs: every printable character of a font made into its face shape at
// the Render quality's tolerance (0.2 at 72 units to the em), then swept with a bevel profile
// into its side walls, with the fast mitre (one offset per bevel contour) and the complex one (one
// offset per profile point). Faces are made before timing. The rate is glyphs per second;
// "vertices" and "faces" count what one glyph's walls hold on average.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/contour_offset.h"
#include "objects/extrusion_geometry/extrusion_sides.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "profiles/profile_geometry.h"
#include "tests/support/glyph_faces.h"

namespace {

using glyphfaces::kFonts;

constexpr double kRenderTolerance = 10.0 / 50.0;
constexpr double kDepth = 10.0;

const std::vector<PolyShape2Array>& fontFaces(int which) {
    static std::vector<PolyShape2Array> faces[std::size(kFonts)];
    static bool made[std::size(kFonts)] = {};
    if (made[which]) return faces[which];
    made[which] = true;
    const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(kFonts[which], "Bench");
    if (!font || font->parseFailed) return faces[which];
    for (int code = 33; code < 127; ++code) {
        InputProfile2 outline = *font->getGlyphOutline(code);
        outline.scale(72.0, 72.0);
        ProfileGeometry flat;
        outline.flattenWithTolerance(false, false, kRenderTolerance, 40.0, flat);
        PolyShape2Array face;
        face.append(PolyShape2());
        buildFaceMesh(FaceShapeOptions(), flat, face[0]);
        faces[which].push_back(face);
    }
    return faces[which];
}

// 0 flat sides, 1 a chamfer, 2 a rounded bevel of 7 points at each end.
ProfileGeometry bevel(int kind) {
    std::vector<Vector2> points;
    if (kind == 0) {
        points = {{0, 0}, {0, 100}};
    } else if (kind == 1) {
        points = {{0, 0}, {5, 5}, {5, 95}, {0, 100}};
    } else {
        for (int i = 0; i <= 6; ++i) {
            const double a = M_PI / 2 * i / 6;
            points.push_back({6 * std::sin(a), 6 * (1 - std::cos(a))});
        }
        for (int i = 6; i >= 0; --i) {
            const double a = M_PI / 2 * i / 6;
            points.push_back({6 * std::sin(a), 100 - 6 * (1 - std::cos(a))});
        }
    }
    ProfileGeometry g;
    std::vector<Vector2> normals(points.size());
    g.addContourWithPoints(kContourOpen, 1, int(points.size()), points.data(), normals.data(),
                           normals.data());
    return g;
}

// Arguments: font, bevel kind, mitre method.
void sideWalls(benchmark::State& state) {
    const std::vector<PolyShape2Array>& faces = fontFaces(int(state.range(0)));
    if (faces.empty()) {
        state.SkipWithError("font not installed");
        return;
    }
    const ProfileGeometry profile = bevel(int(state.range(1)));
    ObjectX::GeometrySettings settings;
    settings.depth = kDepth;
    settings.mitreMethod = int(state.range(2));
    ExtrusionSideInputs inputs;
    inputs.perimeter.flattened = &profile;
    inputs.hole.flattened = &profile;
    inputs.offset = [](const Vector2Array& loop, double d, Vector2Array& out) {
        offsetContour(loop, d, out, 2);
    };
    int64_t vertices = 0, elements = 0;
    PackedObjDB mesh;
    for (auto _ : state) {
        for (const PolyShape2Array& face : faces) {
            mesh.clear();
            buildExtrusionSides(settings, inputs, face, mesh);
            vertices += mesh.vertices.count();
            elements += mesh.elements.count();
        }
    }
    const double glyphs = double(state.iterations()) * double(faces.size());
    state.SetItemsProcessed(int64_t(glyphs));
    state.counters["vertices"] = double(vertices) / glyphs;
    state.counters["faces"] = double(elements) / glyphs;
}
BENCHMARK(sideWalls)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kFonts)) - 1, 1), {0, 1, 2},
                   {ObjectXStyle::kMitreFast, ObjectXStyle::kMitreComplex}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
