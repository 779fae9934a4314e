// Whole extruded glyphs: the face shape, its caps and the side walls of every printable character
// of the installed test fonts at the Render quality's tolerance, 72 units to the em. Flat sides
// enclose exactly face area x depth; every standard bevel gives finite positions, unit normals and
// a closed surface (the divergence theorem gives one volume for each coordinate field), with the
// fast mitre and, for the chamfer, the complex one.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/extrusion_mesh.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/objects/glyph_solids.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/support/glyph_faces.h"

using namespace sidewalls;

namespace {

// The chord tolerance of the Render quality at the default smoothness.
constexpr double kSideRenderTolerance = 10.0 / 50.0;
constexpr double kSideDepth = 10.0;

struct Bevel {
    const char* name;
    std::vector<Vector2> points;
    // Whether the bevel comes back to the face at the back, so the caps close the solid.
    bool closes = true;
};

// The flat sides and the usual bevel shapes, in percent of the depth.
std::vector<Bevel> standardBevels() {
    return {
        {"flat", {{0, 0}, {0, 100}}},
        {"chamfer", {{0, 0}, {5, 5}, {5, 95}, {0, 100}}},
        {"rounded", glyphsolids::roundedBevel(6)},
        {"step", {{0, 0}, {3, 0}, {3, 5}, {6, 5}, {6, 95}, {3, 95}, {3, 100}, {0, 100}}},
        {"inset", {{0, 0}, {-4, 4}, {-4, 96}, {0, 100}}},
        {"front bevel only", {{0, 0}, {8, 10}, {8, 100}}, false},
    };
}

ProfileGeometry flattenedGlyph(const InputProfile2& glyph) {
    InputProfile2 outline = glyph;
    outline.scale(72.0, 72.0);
    ProfileGeometry flat;
    outline.flattenWithTolerance(false, false, kSideRenderTolerance, 40.0, flat);
    return flat;
}

// The face shape and caps of every printable character of the font, handed to check with the
// face's area x depth. False (with a message) when the font is not installed.
template <typename Check>
void forEachGlyph(int which, Check check) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[which];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    const tolbrent::CharCodeArray codes = glyphfaces::printableCodes();
    tolbrent::Font font(false, file.kind, "Test", file.path,
                        file.kind == tolbrent::kFontFileType1 ? nullptr : &codes);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(std::string("character ") + char(code));
        PolyShape2Array faces;
        faces.append(PolyShape2());
        buildFaceMesh(FaceShapeOptions(), flattenedGlyph(*font.getGlyphOutline(code)), faces[0]);
        const double volume = faces[0].getArea() * kSideDepth;
        ASSERT_GT(volume, 0.0);
        PackedObjDB caps;
        ASSERT_TRUE(buildCapMesh(glyphsolids::capSettings(), CapObjectInfo(), faces, caps));
        check(faces, caps, volume);
    }
}

ProfileGeometry profileOfBevel(const Bevel& b) {
    ProfileGeometry g;
    std::vector<Vector2> normals(b.points.size());
    g.addContourWithPoints(kContourOpen, 1, int(b.points.size()), b.points.data(), normals.data(),
                           normals.data());
    return g;
}

// Caps and walls: finite, unit normals, and (for a bevel that closes) one volume for each field.
PackedObjDB checkedSolid(const ObjectX::GeometrySettings& settings, const Bevel& bevel,
                         const ProfileGeometry& profile, const PolyShape2Array& faces,
                         const PackedObjDB& caps, double volume) {
    PackedObjDB mesh = caps;
    buildExtrusionSides(settings, inputsOf(&profile), faces, mesh);
    EXPECT_GT(mesh.elements.count(), caps.elements.count());
    EXPECT_TRUE(allFinite(mesh));
    EXPECT_EQ(nonUnitNormals(mesh), 0);
    if (bevel.closes) {
        const double fz = flux(mesh, 2);
        EXPECT_NEAR(flux(mesh, 0), fz, 1e-6 * volume);
        EXPECT_NEAR(flux(mesh, 1), fz, 1e-6 * volume);
    }
    return mesh;
}

}  // namespace

class GlyphFlatSides : public ::testing::TestWithParam<int> {};

TEST_P(GlyphFlatSides, EncloseFaceAreaTimesDepth) {
    const Bevel flat = standardBevels()[0];
    const ProfileGeometry profile = profileOfBevel(flat);
    forEachGlyph(
        GetParam(), [&](const PolyShape2Array& faces, const PackedObjDB& caps, double volume) {
            const PackedObjDB mesh =
                checkedSolid(renderSettings(kSideDepth), flat, profile, faces, caps, volume);
            EXPECT_NEAR(flux(mesh, 2), volume, 1e-6 * volume);
            EXPECT_NEAR(flux(mesh, 0), volume, 1e-6 * volume);
            EXPECT_EQ(facesAgainstNormals(mesh), 0);
        });
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphFlatSides,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));

// Every glyph of the font with the bevels of the table named (the chamfer with both mitres: the
// complex mitre offsets once per profile point, and the benchmark runs it with every bevel).
void checkBevels(int font, std::initializer_list<const char*> names) {
    const std::vector<Bevel> table = standardBevels();
    std::vector<const Bevel*> chosen;
    std::vector<ProfileGeometry> profiles;
    for (const Bevel& b : table)
        for (const char* name : names)
            if (std::string(b.name) == name) {
                chosen.push_back(&b);
                profiles.push_back(profileOfBevel(b));
            }
    ASSERT_EQ(chosen.size(), names.size());
    const ObjectX::GeometrySettings fast = renderSettings(kSideDepth);
    ObjectX::GeometrySettings complex = fast;
    complex.mitreMethod = ObjectXStyle::kMitreComplex;
    forEachGlyph(font, [&](const PolyShape2Array& faces, const PackedObjDB& caps, double volume) {
        for (size_t b = 0; b < chosen.size(); ++b) {
            SCOPED_TRACE(chosen[b]->name);
            checkedSolid(fast, *chosen[b], profiles[b], faces, caps, volume);
            if (std::string(chosen[b]->name) == "chamfer")
                checkedSolid(complex, *chosen[b], profiles[b], faces, caps, volume);
        }
    });
}

class GlyphChamferSides : public ::testing::TestWithParam<int> {};
TEST_P(GlyphChamferSides, BothMitres) {
    checkBevels(GetParam(), {"chamfer"});
}
INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphChamferSides,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));

class GlyphRoundedSides : public ::testing::TestWithParam<int> {};
TEST_P(GlyphRoundedSides, FastMitre) {
    checkBevels(GetParam(), {"rounded"});
}
INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphRoundedSides,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));

class GlyphSteppedSides : public ::testing::TestWithParam<int> {};
TEST_P(GlyphSteppedSides, StepsInsetsAndOpenBacks) {
    checkBevels(GetParam(), {"step", "inset", "front bevel only"});
}
INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphSteppedSides,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));
