#pragma once
// Whole extruded glyphs as solids, for the glyph tests (a sample) and the sweep benchmark (every
// printable character): the face (filled by the nonzero rule, as glyphs are), its caps and walls
// for one of the standard styles at one quality, and what is wrong with the result, by class.

#include <cmath>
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
    bool any() const {
        return open || misoriented || intersecting || degenerate || shortEdges || volume;
    }
};

// The area of the face offset by the distance (the overlaps the offset makes resolved).
inline double offsetArea(const PolyShape2& face, double distance) {
    if (distance == 0.0) return face.getArea();
    PolyShape2 copy = face;
    offsetFaceOutline(copy, distance, 40.0, 1);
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

// Builds the solid of the face with the style and reports what is wrong with it; the mesh goes
// to *out when given.
inline Failures checkGlyphSolid(const PolyShape2Array& faces, const Style& style,
                                solidchecks::SolidReport* reportOut = nullptr,
                                PackedObjDB* out = nullptr) {
    Failures f;
    PackedObjDB mesh;
    buildCapMesh(capSettings(), CapObjectInfo(), faces, mesh);
    const int firstWall = mesh.elements.count();
    ObjectX::GeometrySettings settings = sidewalls::renderSettings(kDepth);
    settings.mitreMethod = style.mitre;
    buildExtrusionSides(settings, sidewalls::inputsOf(&style.profile), faces, mesh);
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
