// The face shapes and caps of every printable character of the installed test fonts, flattened
// at the Render quality's tolerance at 72 units to the em: every vertex finite with a unit normal
// facing +z in front and -z behind, every cap polygon convex, and the polygons of each cap
// covering exactly the face shape. The extruded object's own ports give the same caps once the
// builders are installed.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "core/diagnostics.h"
#include "core/services.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "profiles/profile_geometry.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/glyph_faces.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

namespace {

using CapSettings = ObjectX::FrontBackGeometrySettings;

// The chord tolerance of the Render quality at the default smoothness.
constexpr double kRenderTolerance = 10.0 / 50.0;
constexpr double kCapDepth = 10.0;

// A glyph flattened the way the face profile's port flattens it.
ProfileGeometry flattenedGlyph(const InputProfile2& glyph, double tolerance) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, tolerance, 40.0, flat);
    return flat;
}

// The cap polygon's corners in the xy plane.
std::vector<Vector2> polygonOf(const PackedObjDB& mesh, int e) {
    const PackedElement& el = mesh.getElement(e);
    std::vector<Vector2> corners;
    for (int k = 0; k < el.count; ++k) {
        const PackedVertex& v = mesh.vertices[mesh.corners[el.first + k]];
        corners.push_back({v.x, v.y});
    }
    return corners;
}

double signedArea(const std::vector<Vector2>& polygon) {
    double a = 0.0;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Vector2& p = polygon[k];
        const Vector2& q = polygon[(k + 1) % polygon.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return 0.5 * a;
}

// Turns the same way (sign) at every corner, within rounding.
::testing::AssertionResult convex(const std::vector<Vector2>& polygon, double sign) {
    const size_t n = polygon.size();
    if (n < 3) return ::testing::AssertionFailure() << n << " corners";
    for (size_t k = 0; k < n; ++k) {
        const Vector2& a = polygon[(k + n - 1) % n];
        const Vector2& b = polygon[k];
        const Vector2& c = polygon[(k + 1) % n];
        const double turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        const double scale =
            std::hypot(b[0] - a[0], b[1] - a[1]) * std::hypot(c[0] - b[0], c[1] - b[1]);
        // Float positions: a corner may bend back by the rounding of its coordinates.
        if (sign * turn < -1e-5 * scale - 1e-9)
            return ::testing::AssertionFailure() << "corner " << k << " of " << n << " turns "
                                                 << turn / scale;
    }
    return ::testing::AssertionSuccess();
}

struct CapCheck {
    double frontArea = 0.0, backArea = 0.0;
    int frontPolygons = 0, backPolygons = 0;
};

// Checks every vertex and polygon of the caps and sums the areas of each side.
CapCheck checkCaps(const PackedObjDB& mesh) {
    CapCheck sums;
    for (const PackedVertex& v : mesh.vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0, 1e-6);
        EXPECT_EQ(v.nz, v.z > 0 ? 1.0f : -1.0f);
        EXPECT_EQ(std::fabs(v.z), float(kCapDepth / 2));
    }
    for (int e = 0; e < mesh.getFaceCount(); ++e) {
        const std::vector<Vector2> polygon = polygonOf(mesh, e);
        const bool front = mesh.vertices[mesh.corners[mesh.getElement(e).first]].nz > 0;
        EXPECT_TRUE(convex(polygon, front ? 1.0 : -1.0)) << "element " << e;
        for (int k = 0; k < mesh.getElement(e).count; ++k) {
            const PackedVertex& v = mesh.vertices[mesh.corners[mesh.getElement(e).first + k]];
            EXPECT_EQ(v.nz > 0, front);
        }
        (front ? sums.frontArea : sums.backArea) += signedArea(polygon);
        ++(front ? sums.frontPolygons : sums.backPolygons);
    }
    return sums;
}

CapSettings capSettings() {
    CapSettings s;
    s.depth = kCapDepth;
    s.hasDepth = 1;
    s.capParts = CapSettings::kFrontCap | CapSettings::kBackCap;
    return s;
}

}  // namespace

class GlyphCaps : public ::testing::TestWithParam<int> {};

TEST_P(GlyphCaps, PrintableCharacters) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[GetParam()];
    const auto font = glyphfaces::printableFont(file, "Test");
    if (!font) GTEST_SKIP() << file.path << " is not installed";
    ASSERT_FALSE(font->parseFailed) << font->getErrorMessage();
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(std::string("character ") + char(code));
        const ProfileGeometry flat = flattenedGlyph(*font->getGlyphOutline(code), kRenderTolerance);
        PolyShape2Array faces;
        faces.append(PolyShape2());
        buildFaceMesh(FaceShapeOptions(), flat, faces[0]);
        const double area = faces[0].getArea();
        ASSERT_GT(area, 0.0);
        PackedObjDB mesh;
        ASSERT_TRUE(buildCapMesh(capSettings(), CapObjectInfo(), faces, mesh));
        const CapCheck caps = checkCaps(mesh);
        EXPECT_GT(caps.frontPolygons, 0);
        EXPECT_EQ(caps.frontPolygons, caps.backPolygons);
        EXPECT_NEAR(caps.frontArea, area, 1e-6 * area);
        EXPECT_NEAR(-caps.backArea, area, 1e-6 * area);
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphCaps,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));

// The object's Render ports with the builders installed: a glyph's face and caps come out of
// the chain as the builders make them directly.
TEST(GlyphCapsThroughPorts, RenderFaceAndCaps) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[0];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    tolbrent::CharCodeArray codes;
    codes.append('B');
    tolbrent::Font font(false, file.kind, "Test", file.path, &codes);
    ASSERT_FALSE(font.parseFailed);
    InputProfile2 outline = *font.getGlyphOutline('B');
    outline.scale(72.0, 72.0);

    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    {
        ExtrudedScene fixture;
        fixture.defaultStyle->setDepth(kCapDepth);
        auto* profile = new ProfileI(&fixture.scene, "Glyph");
        profile->getProfilePort()->setOutline(outline);
        auto* object = new ObjectX(&fixture.scene, "B");
        object->setFace("Glyph");
        object->setStyle(ObjectXStyle::kDefaultStyleName);

        auto* faces =
            object->getFacePort(kQualityRender)->getOutputAs<PolyShape2Array>();
        ASSERT_NE(faces, nullptr);
        ASSERT_EQ(faces->count(), 1);
        const double area = (*faces)[0].getArea();
        EXPECT_EQ(polycheck::loopsOf((*faces)[0]).size(), 3u);  // 'B' has two holes
        auto* caps = object->getFrontBackPort(kQualityRender)->getOutputAs<PackedObjDB>();
        ASSERT_NE(caps, nullptr);
        const CapCheck sums = checkCaps(*caps);
        EXPECT_NEAR(sums.frontArea, area, 1e-6 * area);
        EXPECT_NEAR(-sums.backArea, area, 1e-6 * area);
    }
}

// A lathe's caps through its ports: the perimeter's open curve runs from (2, -1) up to (3, 1),
// so the face (a 2 x 1 plate) is capped scaled to a larger side of 4 at z = -1 facing +z and
// scaled to 6 at z = 1 facing -z.
TEST(GlyphCapsThroughPorts, LatheCapsAtThePerimeterEnds) {
    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    {
        ExtrudedScene fixture;
        makeRectProfile(fixture.scene, "Plate", 2, 1);
        auto* path = new ProfileI(&fixture.scene, "Path");
        path->getProfilePort()->setOutline(outlineOf({polyline({{2, -1}, {3, 1}})}));
        auto* style = new ObjectXStyle(&fixture.scene, "Lathe");
        style->setExtrusionStyle(ObjectXStyle::kLathe);
        style->setPerimProfile("Path");
        style->setDepth(2.0);
        auto* object = new ObjectX(&fixture.scene, "Vase");
        object->setFace("Plate");
        object->setStyle("Lathe");

        auto* caps = object->getFrontBackPort(kQualityRender)->getOutputAs<PackedObjDB>();
        ASSERT_NE(caps, nullptr);
        double front = 0.0, back = 0.0;
        for (int e = 0; e < caps->getFaceCount(); ++e) {
            const std::vector<Vector2> polygon = polygonOf(*caps, e);
            const PackedVertex& v = caps->vertices[caps->corners[caps->getElement(e).first]];
            (v.nz > 0 ? front : back) += signedArea(polygon);
            EXPECT_EQ(v.z, v.nz > 0 ? -1.0f : 1.0f);
        }
        // The face was offset by 0.03 before it was scaled.
        EXPECT_NEAR(front, 4.0 * 2.0, 0.5);
        EXPECT_NEAR(-back, 6.0 * 3.0, 1.0);
        EXPECT_NEAR(-back / front, 9.0 / 4.0, 1e-3);
    }
}

// Damaged outlines through the face and the caps: whatever survives is capped with finite, unit
// facing vertices and convex polygons covering the face.
TEST(FaceAndCaps, DamagedOutlines) {
    using polysamples::Loop;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Loop withNaN = polysamples::rectangle(0, 0, 4, 4);
    withNaN.insert(withNaN.begin() + 2, {nan, 1});
    const Loop star = polysamples::star(0, 0, 10, 0.2, 40);
    struct Case {
        const char* name;
        std::vector<Loop> loops;
    } cases[] = {
        {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}},
        {"self-crossing star", {{{0, 0}, {10, 3}, {2, -4}, {5, 6}, {8, -4}}}},
        {"zero-area loop beside an outline",
         {{{0, 0}, {4, 0}, {8, 0}}, polysamples::rectangle(1, 1, 2, 2)}},
        {"duplicate points", {{{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}}}},
        {"one-point loops", {{{1, 1}}, {{2, 2}}}},
        {"not a number", {withNaN}},
        {"4097 points", {polysamples::regularPolygon(0, 0, 50, 4097)}},
        {"4096 points", {polysamples::regularPolygon(0, 0, 50, 4096)}},
        {"thin spikes", {star}},
        {"overlapping outlines",
         {polysamples::rectangle(0, 0, 3, 3), polysamples::rectangle(2, 2, 5, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileGeometry outline;
        for (const Loop& loop : c.loops) {
            const Loop normals(loop.size(), Vector2{0, 1});
            outline.addContourWithPoints(kContourClosed, 1, int(loop.size()), loop.data(),
                                         normals.data(), normals.data());
        }
        PolyShape2Array faces;
        faces.append(PolyShape2());
        DiagnosticsRecorder quiet;
        buildFaceMesh(FaceShapeOptions(), outline, faces[0]);
        PackedObjDB mesh;
        EXPECT_TRUE(buildCapMesh(capSettings(), CapObjectInfo(), faces, mesh));
        const double area = faces[0].getArea();
        const CapCheck caps = checkCaps(mesh);
        EXPECT_NEAR(caps.frontArea, area, 1e-6 * area + 1e-9);
        EXPECT_NEAR(-caps.backArea, area, 1e-6 * area + 1e-9);
    }
}
