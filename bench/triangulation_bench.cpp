// Triangulating the faces of set text: the printable glyphs of an installed TrueType font at 72
// units per em flattened at the Render tolerance (1.5) and at the fine tolerance (0.1), and at
// 1000 units per em (a title filling the frame) at the fine tolerance; each glyph's outer contours
// with their holes cut into triangles by our ear clipping beside the GLU tessellator (odd winding,
// triangles only) given the same contours.

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "bench/bench_ratio.h"
#include "geometry/polygon_triangulator.h"
#include "geometry/shape2d_db.h"
#include "profiles/input_profile2.h"
#include "text/font.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Size {
    const char* name;
    double unitsPerEm;
    double tolerance;
};
constexpr Size kSizes[] = {
    {"glyph_faces_72_render", 72.0, 1.5},
    {"glyph_faces_72_fine", 72.0, 0.1},
    {"glyph_faces_1000_fine", 1000.0, 0.1},
};

// One glyph's flattened contours, and the same grouped for ear clipping: each outer loop with
// the holes directly inside it.
struct GlyphFace {
    std::vector<Vector2> points;
    std::vector<std::vector<int>> contours;
    struct Polygon {
        std::vector<int> outer;
        std::vector<std::vector<int>> holes;
    };
    std::vector<Polygon> polygons;
};

struct Workload {
    std::vector<GlyphFace> glyphs;
    int points = 0;
    bool ok = false;
};

void groupContours(GlyphFace& face) {
    const int n = int(face.contours.size());
    std::vector<int> depth(size_t(n), 0), parent(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const Vector2& p = face.points[size_t(face.contours[size_t(i)][0])];
        double smallest = 1e300;
        for (int j = 0; j < n; ++j) {
            if (j == i || !pointInLoop(face.points, face.contours[size_t(j)], p)) continue;
            ++depth[size_t(i)];
            const double area = std::fabs(loopArea2(face.points, face.contours[size_t(j)]));
            if (area < smallest) {
                smallest = area;
                parent[size_t(i)] = j;
            }
        }
    }
    std::vector<int> polygonOf(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        if (depth[size_t(i)] % 2 != 0) continue;
        polygonOf[size_t(i)] = int(face.polygons.size());
        face.polygons.push_back({face.contours[size_t(i)], {}});
    }
    for (int i = 0; i < n; ++i) {
        if (depth[size_t(i)] % 2 == 0 || parent[size_t(i)] < 0) continue;
        const int owner = polygonOf[size_t(parent[size_t(i)])];
        if (owner >= 0) face.polygons[size_t(owner)].holes.push_back(face.contours[size_t(i)]);
    }
}

const Workload& workload(int size) {
    static Workload loads[std::size(kSizes)];
    Workload& load = loads[size];
    if (load.ok) return load;
    const double unitsPerEm = kSizes[size].unitsPerEm, tolerance = kSizes[size].tolerance;
    tolbrent::Font font(false, tolbrent::kFontFileTrueType, "", kFontPath, nullptr);
    if (font.parseFailed) return load;
    for (int code = 33; code < 256; ++code) {
        if (code >= 127 && code < 161) continue;
        const InputProfile2* glyph = font.getGlyphOutline(code);
        if (!glyph || glyph->getCompositeCount() == 0) continue;
        InputProfile2 outline = *glyph;
        outline.scale(unitsPerEm, unitsPerEm);
        Shape2DB db;
        outline.flattenWithTolerance(false, false, tolerance, 30.0, db);
        GlyphFace face;
        for (int i = 0; i < db.getPointCount(); ++i)
            face.points.push_back(*db.getPoint(i));
        for (int c = 0; c < db.getContourCount(); ++c) {
            const Shape2DB::Contour* contour = db.contour(c);
            std::vector<int> loop;
            for (int k : contour->points) {
                // Corners are emitted twice (once per side's normal): one point is enough here.
                if (!loop.empty() && face.points[size_t(loop.back())] == face.points[size_t(k)])
                    continue;
                loop.push_back(k);
            }
            while (loop.size() > 1 && face.points[size_t(loop.back())] == face.points[size_t(loop[0])])
                loop.pop_back();
            if (loop.size() >= 3) face.contours.push_back(std::move(loop));
        }
        if (face.contours.empty()) continue;
        groupContours(face);
        load.points += int(face.points.size());
        load.glyphs.push_back(std::move(face));
    }
    load.ok = !load.glyphs.empty();
    return load;
}

void triangulateOurs(benchmark::State& state, int size) {
    const Workload& load = workload(size);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    std::vector<std::array<int, 3>> triangles;
    size_t made = 0;
    for (auto _ : state) {
        made = 0;
        for (const GlyphFace& face : load.glyphs) {
            for (const GlyphFace::Polygon& polygon : face.polygons) {
                triangles.clear();
                triangulatePolygon2D(face.points, polygon.outer, polygon.holes, triangles);
                made += triangles.size();
            }
        }
        benchmark::DoNotOptimize(made);
    }
    state.counters["points"] = load.points;
    state.counters["triangles"] = double(made);
}

// GLU's callbacks collect the triangles' vertex indices.
struct GluOutput {
    std::vector<int> corners;
};

void GLAPIENTRY gluBegin(GLenum, void*) {}
void GLAPIENTRY gluEnd(void*) {}
void GLAPIENTRY gluEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY gluVertex(void* vertex, void* data) {
    static_cast<GluOutput*>(data)->corners.push_back(int(reinterpret_cast<intptr_t>(vertex)));
}
void GLAPIENTRY gluCombine(GLdouble[3], void*[4], GLfloat[4], void** out, void*) {
    *out = reinterpret_cast<void*>(intptr_t(-1));
}

void triangulateReference(benchmark::State& state, int size) {
    const Workload& load = workload(size);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    // GLU reads the coordinates through pointers that must stay put during a polygon.
    std::vector<std::vector<std::array<GLdouble, 3>>> coords;
    for (const GlyphFace& face : load.glyphs) {
        auto& c = coords.emplace_back();
        for (const Vector2& p : face.points)
            c.push_back({p[0], p[1], 0.0});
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
    GluOutput out;
    size_t made = 0;
    for (auto _ : state) {
        made = 0;
        for (size_t g = 0; g < load.glyphs.size(); ++g) {
            out.corners.clear();
            gluTessBeginPolygon(tess, &out);
            for (const std::vector<int>& contour : load.glyphs[g].contours) {
                gluTessBeginContour(tess);
                for (int k : contour) {
                    gluTessVertex(tess, coords[g][size_t(k)].data(),
                                  reinterpret_cast<void*>(intptr_t(k)));
                }
                gluTessEndContour(tess);
            }
            gluTessEndPolygon(tess);
            made += out.corners.size() / 3;
        }
        benchmark::DoNotOptimize(made);
    }
    gluDeleteTess(tess);
    state.counters["points"] = load.points;
    state.counters["triangles"] = double(made);
}

}  // namespace

int main(int argc, char** argv) {
    for (int size = 0; size < int(std::size(kSizes)); ++size) {
        const std::string name = kSizes[size].name;
        benchmark::RegisterBenchmark((name + "/ours").c_str(), triangulateOurs, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), triangulateReference, size)
            ->Unit(benchmark::kMillisecond);
    }
    return benchratio::runWithRatios(argc, argv);
}
