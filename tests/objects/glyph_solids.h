#pragma once
// Whole extruded glyphs as solids, for the glyph tests (a sample) and the sweep benchmark (every
// printable character): the face (filled by the nonzero rule, as glyphs are), its caps and walls
// for one of the standard styles at one quality, and what is wrong with the result, by class.

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/extrusion_sides.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "profiles/standard_shapes.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/objects/solid_checks.h"

namespace glyphsolids {

constexpr double kDepth = 10.0;
// The chord tolerances of the Render quality at the default smoothness and of the finest
// flattening the ports ask for, at 72 units to the em.
constexpr double kQualities[] = {10.0 / 50.0, 0.1};

struct Style {
    std::string name;
    ProfileGeometry profile;
    int mitre = ObjectXStyle::kMitreFast;
    // Whether the bevel comes back to the face at the back, so the caps close the solid.
    bool closes = true;
};

inline ProfileGeometry profileThrough(const std::vector<Vector2>& points) {
    ProfileGeometry g;
    std::vector<Vector2> normals(points.size());
    g.addContourWithPoints(kContourOpen, 1, int(points.size()), points.data(), normals.data(),
                           normals.data());
    return g;
}

inline std::vector<Vector2> roundedBevel(double r) {
    std::vector<Vector2> out;
    for (int i = 0; i <= 6; ++i) {
        const double a = M_PI / 2 * i / 6;
        out.push_back({r * std::sin(a), r * (1 - std::cos(a))});
    }
    for (int i = 6; i >= 0; --i) {
        const double a = M_PI / 2 * i / 6;
        out.push_back({r * std::sin(a), 100 - r * (1 - std::cos(a))});
    }
    return out;
}

// The round bevel of a new style, flattened as the style's port flattens it (upward, at the
// Render quality's tolerance), in percent of the depth.
inline ProfileGeometry defaultBevel() {
    InputProfile2 outline;
    makeStandardShape(outline, 1, 6, 100);
    outline.orientCompositesUpward();
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, kQualities[0], 40.0, flat);
    return flat;
}

// The flat sides, the default round bevel and the usual bevel shapes (in percent of the depth).
inline std::vector<Style> standardStyles() {
    std::vector<Style> styles;
    styles.push_back({"flat", profileThrough({{0, 0}, {0, 100}})});
    styles.push_back({"default", defaultBevel()});
    styles.push_back({"chamfer", profileThrough({{0, 0}, {5, 5}, {5, 95}, {0, 100}})});
    styles.push_back({"chamfer complex", profileThrough({{0, 0}, {5, 5}, {5, 95}, {0, 100}}),
                      ObjectXStyle::kMitreComplex});
    styles.push_back({"deep chamfer", profileThrough({{0, 0}, {15, 15}, {15, 85}, {0, 100}})});
    styles.push_back({"rounded", profileThrough(roundedBevel(6))});
    styles.push_back({"step", profileThrough({{0, 0}, {3, 0}, {3, 5}, {6, 5}, {6, 95}, {3, 95},
                                              {3, 100}, {0, 100}})});
    styles.push_back({"inset", profileThrough({{0, 0}, {-4, 4}, {-4, 96}, {0, 100}})});
    styles.push_back({"front bevel only", profileThrough({{0, 0}, {8, 10}, {8, 100}}),
                      ObjectXStyle::kMitreFast, false});
    // Two stock bevels as the program carries them, ends a hair off the face and the back.
    styles.push_back({"highlight", profileThrough({{0, 0.0024}, {2.501, 2.5039},
                                                   {2.501, 97.502403}, {0.0044, 99.999496}})});
    styles.push_back({"medium bevel", profileThrough({{0, -0.0049}, {17.5, 17.5049},
                                                      {17.5, 82.495102}, {0, 99.996101}})});
    return styles;
}

// The glyph's face at the tolerance, 72 units to the em, filled by the nonzero rule.
inline PolyShape2Array glyphFace(const InputProfile2& glyph, double tolerance) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, tolerance, 40.0, flat);
    PolyShape2Array faces;
    faces.append(PolyShape2());
    FaceShapeOptions options;
    options.fillRule = FaceFillRule::kNonZero;
    buildFaceMesh(options, flat, faces[0]);
    return faces;
}

inline ObjectX::FrontBackGeometrySettings capSettings() {
    ObjectX::FrontBackGeometrySettings s;
    s.depth = kDepth;
    s.hasDepth = 1;
    s.capParts = ObjectX::FrontBackGeometrySettings::kFrontCap |
                 ObjectX::FrontBackGeometrySettings::kBackCap;
    return s;
}

// The failures of one solid, by class.
struct Failures {
    bool open = false;
    bool misoriented = false;
    bool intersecting = false;
    bool degenerate = false;
    bool shortEdges = false;
    bool volume = false;
    // The volume enclosed, for a style that closes (0 for one that does not).
    double enclosed = 0.0;
    bool any() const {
        return open || misoriented || intersecting || degenerate || shortEdges || volume;
    }
};

// The area of the face offset by the distance: each loop offset with no fold repair and the
// region of positive winding kept, which is the offset's true extent. (A repair that collapses
// every folded run draws a chord across a channel the offset fills from both sides, leaving out
// the corners beyond it: the area came out short by up to a sixth at narrow channels, and a
// bevel that reached no farther than it should counted as too much volume.)
inline double offsetArea(const PolyShape2& face, double distance) {
    if (distance == 0.0) return face.getArea();
    PolyShape2 copy = face;
    offsetFaceOutline(copy, distance, 40.0, 0);
    return copy.getArea();
}

// The reach of the style's profile: its largest outward and inward offsets, in units.
inline void profileReach(const Style& style, double& outward, double& inward) {
    outward = inward = 0.0;
    for (int i = 0; i < style.profile.getPointCount(); ++i) {
        const double x = (*style.profile.getPoint(i))[0] * 0.01 * kDepth;
        outward = std::max(outward, x);
        inward = std::max(inward, -x);
    }
}

// The volume the style's full bevel would enclose around the face: the area of the face offset
// by each depth's sideways offset (the overlaps the offset makes resolved), taken through the
// depth by Simpson's rule along each segment of the profile (exact while the offset area grows
// as a square of the distance, as it does until the offset collides).
inline double fullBevelVolume(const PolyShape2& face, const Style& style) {
    std::vector<std::pair<double, double>> areas;
    auto area = [&](double distance) {
        for (const auto& [d, a] : areas)
            if (d == distance) return a;
        areas.push_back({distance, offsetArea(face, distance)});
        return areas.back().second;
    };
    double sum = 0.0;
    IntArray points, normals, thirds;
    for (int c = 0; c < style.profile.getContourCount(); ++c) {
        int kind = 0, tag = 0;
        style.profile.getContour(c, kind, tag, points, normals, thirds);
        for (int i = 0; i + 1 < points.count(); ++i) {
            const Vector2& p = *style.profile.getPoint(points[i]);
            const Vector2& q = *style.profile.getPoint(points[i + 1]);
            const double dy = (q[1] - p[1]) * 0.01;
            if (dy == 0.0) continue;
            const double a = p[0] * 0.01 * kDepth, b = q[0] * 0.01 * kDepth;
            sum += dy * (area(a) + 4.0 * area(0.5 * (a + b)) + area(b)) / 6.0;
        }
    }
    return std::fabs(sum) * kDepth;
}

// The share of the style's bevel a closed solid of the face keeps, by its volume: 0 at the flat
// prism's, 1 at the full bevel's (clamped to [0, 1]); 1 for a style without a bevel.
inline double keptBevelShare(const PolyShape2& face, const Style& style, double volume) {
    const double flat = face.getArea() * kDepth;
    const double full = fullBevelVolume(face, style);
    if (!(std::fabs(full - flat) > 1e-9 * std::max(1.0, flat))) return 1.0;
    return std::clamp((volume - flat) / (full - flat), 0.0, 1.0);
}

// Builds the solid of the face with the style and reports what is wrong with it; the mesh goes
// to *out when given, and what the walls keep of the bevel to *kept.
inline Failures checkGlyphSolid(const PolyShape2Array& faces, const Style& style,
                                solidchecks::SolidReport* reportOut = nullptr,
                                PackedObjDB* out = nullptr, BevelKept* kept = nullptr) {
    Failures f;
    PackedObjDB mesh;
    buildCapMesh(capSettings(), CapObjectInfo(), faces, mesh);
    const int firstWall = mesh.elements.count();
    ObjectX::GeometrySettings settings = sidewalls::renderSettings(kDepth);
    settings.mitreMethod = style.mitre;
    const BevelKept walls =
        buildExtrusionSides(settings, sidewalls::inputsOf(&style.profile), faces, mesh);
    if (kept) *kept = walls;
    const solidchecks::SolidReport report = solidchecks::checkSolid(mesh, firstWall);
    if (reportOut) *reportOut = report;
    f.intersecting = report.intersectingPairs > 0;
    f.degenerate = report.degenerateTriangles > 0;
    f.shortEdges = report.shortEdges > 0;
    if (style.closes) {
        f.open = !report.closed();
        f.misoriented = !report.oriented();
        const double area = faces[0].getArea();
        const double volume = sidewalls::flux(mesh, 2);
        f.enclosed = volume;
        double outward, inward;
        profileReach(style, outward, inward);
        if (outward == 0.0 && inward == 0.0) {
            f.volume = !(std::fabs(volume - area * kDepth) <= 0.005 * area * kDepth);
        } else {
            const double low = offsetArea(faces[0], -inward) * kDepth;
            const double high = offsetArea(faces[0], outward) * kDepth;
            f.volume = !(volume >= low * 0.995 && volume <= high * 1.005);
        }
    }
    if (out) *out = std::move(mesh);
    return f;
}

}  // namespace glyphsolids
