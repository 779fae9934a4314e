// Whole extruded glyphs: the face shape, its caps and the side walls of every printable character
// of the installed test fonts at the Render quality's tolerance, 72 units to the em. Flat sides
// enclose exactly face area x depth; every standard bevel gives finite positions, unit normals and
// a closed surface (the divergence theorem gives one volume for each coordinate field).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "objects/cap_builder.h"
#include "objects/extrusion_mesh.h"
#include "objects/face_shape.h"
#include "objects/object_x_geometry_builders.h"
#include "objects/object_x_style.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/support/glyph_faces.h"

using namespace sidewalls;

namespace {

// The chord tolerance of the Render quality at the default smoothness.
constexpr double kRenderTolerance = 10.0 / 50.0;
constexpr double kDepth = 10.0;

struct Bevel {
    const char* name;
    std::vector<Vector2> points;
    // Whether the bevel comes back to the face at the back, so the caps close the solid.
    bool closes = true;
};

std::vector<Vector2> rounded(double r) {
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

// The flat sides and the usual bevel shapes, in percent of the depth.
std::vector<Bevel> standardBevels() {
    return {
        {"flat", {{0, 0}, {0, 100}}},
        {"chamfer", {{0, 0}, {5, 5}, {5, 95}, {0, 100}}},
        {"rounded", rounded(6)},
        {"step", {{0, 0}, {3, 0}, {3, 5}, {6, 5}, {6, 95}, {3, 95}, {3, 100}, {0, 100}}},
        {"inset", {{0, 0}, {-4, 4}, {-4, 96}, {0, 100}}},
        {"front bevel only", {{0, 0}, {8, 10}, {8, 100}}, false},
    };
}

ProfileGeometry flattenedGlyph(const InputProfile2& glyph) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, kRenderTolerance, 40.0, flat);
    return flat;
}

ObjectX::FrontBackGeometrySettings capSettings() {
    ObjectX::FrontBackGeometrySettings s;
    s.depth = kDepth;
    s.hasDepth = 1;
    s.capParts = ObjectX::FrontBackGeometrySettings::kFrontCap |
                 ObjectX::FrontBackGeometrySettings::kBackCap;
    return s;
}

}  // namespace

class GlyphSides : public ::testing::TestWithParam<int> {};

TEST_P(GlyphSides, PrintableCharactersWithEveryBevel) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[GetParam()];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    const tolbrent::CharCodeArray codes = glyphfaces::printableCodes();
    tolbrent::Font font(false, file.kind, "Test", file.path,
                        file.kind == tolbrent::kFontFileType1 ? nullptr : &codes);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    std::vector<ProfileGeometry> bevels;
    const std::vector<Bevel> table = standardBevels();
    for (const Bevel& b : table) {
        ProfileGeometry g;
        std::vector<Vector2> normals(b.points.size());
        g.addContourWithPoints(kContourOpen, 1, int(b.points.size()), b.points.data(),
                               normals.data(), normals.data());
        bevels.push_back(g);
    }
    ObjectX::GeometrySettings fast = renderSettings(kDepth);
    ObjectX::GeometrySettings complex = fast;
    complex.mitreMethod = ObjectXStyle::kMitreComplex;
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(std::string("character ") + char(code));
        PolyShape2Array faces;
        faces.append(PolyShape2());
        buildFaceMesh(FaceShapeOptions(), flattenedGlyph(*font.getGlyphOutline(code)), faces[0]);
        const double volume = faces[0].getArea() * kDepth;
        ASSERT_GT(volume, 0.0);
        PackedObjDB caps;
        ASSERT_TRUE(buildCapMesh(capSettings(), {}, faces, caps));
        for (size_t b = 0; b < table.size(); ++b) {
            for (const ObjectX::GeometrySettings* settings : {&fast, &complex}) {
                SCOPED_TRACE(testing::Message() << table[b].name << ", mitre method "
                                                << settings->mitreMethod);
                PackedObjDB mesh = caps;
                buildExtrusionSides(*settings, inputsOf(&bevels[b]), faces, mesh);
                ASSERT_GT(mesh.elements.count(), caps.elements.count());
                EXPECT_TRUE(allFinite(mesh));
                EXPECT_EQ(nonUnitNormals(mesh), 0);
                if (!table[b].closes) continue;
                const double fx = flux(mesh, 0), fy = flux(mesh, 1), fz = flux(mesh, 2);
                EXPECT_NEAR(fx, fz, 1e-6 * volume);
                EXPECT_NEAR(fy, fz, 1e-6 * volume);
                if (b == 0) {
                    EXPECT_NEAR(fz, volume, 1e-6 * volume);
                    EXPECT_NEAR(fx, volume, 1e-6 * volume);
                    EXPECT_EQ(facesAgainstNormals(mesh), 0);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphSides,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));
