// Fragments of the objects' own render meshes, as the fragmentation command will cut them: every
// closed primitive kind (round kinds with their seams, poles, rims and apexes) and extruded
// glyphs of an installed font, cut by straight, shifted, tilted, turned, random and radial
// patterns. Every fragment is a closed, consistently wound surface of positive volume, and the
// volumes add up to the object's.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/services.h"
#include "core/scene_x.h"
#include "dynamics/fragment_generator.h"
#include "objects/primitives/object_p.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "tests/geometry/mesh_test_util.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/fake_materials.h"
#include "tests/support/glyph_faces.h"

namespace {

struct Pattern {
    const char* name;
    void (*set)(FragmentationParams&);
};

// The cuts the fragments are checked under: each chop's planes laid through the mesh at the
// places that used to miss the seams (shifted and tilted planes, planes through the middle).
const Pattern kPatterns[] = {
    {"straight", [](FragmentationParams&) {}},
    {"shifted and tilted",
     [](FragmentationParams& s) {
         s.chops[0].RotationOffsetStyle = kOffsetRandom;
         s.chops[0].RotationOffset = -25;
         s.chops[0].RotationOffset2 = 25;
         s.chops[0].PositionOffsetStyle = kOffsetRandom;
         s.chops[1].RotationOffsetStyle = kOffsetAlternating;
         s.chops[1].RotationOffset = -20;
         s.chops[1].PositionOffsetStyle = kOffsetConstant;
         s.chops[1].PositionOffset = 0.3;
     }},
    {"turned frames",
     [](FragmentationParams& s) {
         s.chops[0].Direction = {30, 40, 50};
         s.chops[1].Direction = {-10, 75, 5};
     }},
    {"random", [](FragmentationParams& s) { s.Style = kFragmentRandom; }},
    {"radial",
     [](FragmentationParams& s) {
         s.Style = kFragmentRadial;
         s.chops[0].NumSlices = 3;
         s.chops[1].NumSlices = 2;
     }},
};

// Fragments every pattern makes of the mesh: each closed, wound one way, of positive volume,
// their volumes summing to the mesh's.
void expectClosedFragments(const PackedObjDB& mesh, const std::string& what) {
    ASSERT_GT(mesh.getFaceCount(), 0) << what;
    const double whole = meshtest::enclosedVolume(mesh);
    ASSERT_GT(whole, 0.0) << what;
    const Bounds3D bounds = PackedObjDB(mesh).computeBounds();
    for (const Pattern& pattern : kPatterns) {
        FragmentationParams settings;
        settings.Enabled = 1;
        pattern.set(settings);
        PackedObjDBArray fragments;
        generateFragments(settings, mesh, fragments, boxCenter(bounds), bounds, 1);
        const std::string label = what + ", " + pattern.name;
        EXPECT_GT(fragments.count(), 1) << label;
        double sum = 0.0;
        int open = 0, inverted = 0;
        for (const PackedObjDB& f : fragments) {
            const double volume = meshtest::enclosedVolume(f);
            sum += volume;
            if (!meshtest::isClosedSurface(f)) ++open;
            if (!(volume > 0.0)) ++inverted;
        }
        EXPECT_EQ(open, 0) << label << ": fragments that are not closed, of "
                           << fragments.count();
        EXPECT_EQ(inverted, 0) << label << ": fragments without a positive volume";
        EXPECT_NEAR(sum, whole, 1e-5 * whole) << label;
    }
}

class PrimitiveFragmentsTest : public ::testing::Test {
  protected:
    PrimitiveFragmentsTest() {
        registerObjectPClass();
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
    }

    ObjectP* primitive(const char* name, int32_t kind, double p1, double p2, double p3) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kind);
        o->setPrimVal1(p1);
        o->setPrimVal2(p2);
        o->setPrimVal3(p3);
        o->setSmoothnessRender(12);
        o->connectPorts();
        return o;
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

struct ClosedKind {
    const char* name;
    int32_t kind;
    double p1, p2, p3;
};

// One test per kind, so that each stays short under the sanitizers.
class EveryClosedPrimitiveKind : public PrimitiveFragmentsTest,
                                 public ::testing::WithParamInterface<ClosedKind> {};

}  // namespace

TEST_P(EveryClosedPrimitiveKind, BreaksIntoClosedFragments) {
    const ClosedKind& k = GetParam();
    ObjectP* o = primitive(k.name, k.kind, k.p1, k.p2, k.p3);
    const PackedObjDB* mesh = o->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(mesh, nullptr) << k.name;
    expectClosedFragments(*mesh, k.name);
}

INSTANTIATE_TEST_SUITE_P(
    PrimitiveFragments, EveryClosedPrimitiveKind,
    ::testing::Values(ClosedKind{"sphere", kPrimitiveSphere, 50, 50, 50},
                      ClosedKind{"cube", kPrimitiveCube, 100, 80, 60},
                      ClosedKind{"slab", kPrimitiveSlab, 100, 5, 100},
                      ClosedKind{"cylinder", kPrimitiveCylinder, 50, 100, 50},
                      ClosedKind{"cone", kPrimitiveCone, 50, 100, 50},
                      ClosedKind{"torus", kPrimitiveTorus, 50, 50, 12},
                      ClosedKind{"three-sided pyramid", kPrimitivePyramid3, 100, 100, 100},
                      ClosedKind{"four-sided pyramid", kPrimitivePyramid4, 100, 80, 100}),
    [](const ::testing::TestParamInfo<ClosedKind>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(ExtrudedGlyphFragments, GlyphsOfAnInstalledFont) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[0];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    tolbrent::CharCodeArray codes;
    for (const char c : {'B', 'g', '%'})
        codes.append(c);
    tolbrent::Font font(false, file.kind, "Test", file.path, &codes);
    ASSERT_FALSE(font.parseFailed);

    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    for (const char c : {'B', 'g', '%'}) {
        ExtrudedScene fixture;
        fixture.defaultStyle->setDepth(10.0);
        InputProfile2 outline = *font.getGlyphOutline(c);
        outline.scale(72.0, 72.0);
        auto* profile = new ProfileI(&fixture.scene, "Glyph");
        profile->getProfilePort()->setOutline(outline);
        auto* object = new ObjectX(&fixture.scene, "Character");
        object->setFace("Glyph");
        object->setStyle(ObjectXStyle::kDefaultStyleName);
        const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
        ASSERT_NE(mesh, nullptr) << c;
        expectClosedFragments(*mesh, std::string("glyph ") + c);
    }
}
