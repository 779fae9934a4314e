// The fragment generator on closed primitives and extruded glyphs: closed fragments whose volumes add up to the
// object's, the counts each pattern gives, the seeded draws, and the inputs that cut nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/matrix_ops.h"
#include "dynamics/fragment_generator.h"
#include "tests/dynamics/closed_meshes.h"
#include "tests/dynamics/extruded_glyphs.h"
#include "tests/geometry/mesh_test_util.h"

namespace {

// Local fragmentation of the mesh with its own bounds.
PackedObjDBArray fragment(FragmentationParams& settings, PackedObjDB mesh, int ordinal = 1) {
    PackedObjDBArray out;
    const Bounds3D bounds = mesh.computeBounds();
    generateFragments(settings, mesh, out, boxCenter(bounds), bounds, ordinal);
    return out;
}

FragmentationParams enabledSettings() {
    FragmentationParams settings;
    settings.Enabled = 1;
    return settings;
}

double totalVolume(const PackedObjDBArray& fragments) {
    double sum = 0.0;
    for (const PackedObjDB& f : fragments)
        sum += meshtest::enclosedVolume(f);
    return sum;
}

// Every fragment closed with a positive volume, the volumes adding up to the object's.
void expectClosedPartition(const PackedObjDBArray& fragments, const PackedObjDB& object,
                           const std::string& what) {
    ASSERT_GT(fragments.count(), 0) << what;
    for (int i = 0; i < fragments.count(); ++i) {
        EXPECT_TRUE(meshtest::isClosedSurface(fragments[i])) << what << ": fragment " << i;
        EXPECT_GT(meshtest::enclosedVolume(fragments[i]), 0.0) << what << ": fragment " << i;
    }
    const double whole = meshtest::enclosedVolume(object);
    EXPECT_NEAR(totalVolume(fragments), whole, 1e-6 * std::fabs(whole)) << what;
}

bool sameMeshes(const PackedObjDBArray& a, const PackedObjDBArray& b) {
    if (a.count() != b.count()) return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i].vertices.count() != b[i].vertices.count()) return false;
        for (int v = 0; v < a[i].vertices.count(); ++v) {
            if (!(a[i].vertices[v] == b[i].vertices[v])) return false;
        }
    }
    return true;
}

}  // namespace

TEST(FragmentGeneratorTest, DefaultLinearCutsABoxIntoSixteenClosedPieces) {
    FragmentationParams settings = enabledSettings();
    const PackedObjDB box = closedmesh::makeGridBox({0, 0, 0}, {2, 1, 1}, 1);
    const PackedObjDBArray fragments = fragment(settings, box);
    EXPECT_EQ(fragments.count(), 16);
    expectClosedPartition(fragments, box, "box");
    // Four slices along x, each cut in four along y: every piece is a quarter by a quarter.
    for (const PackedObjDB& f : fragments)
        EXPECT_NEAR(meshtest::enclosedVolume(f), 2.0 / 16.0, 1e-6);
}

TEST(FragmentGeneratorTest, PatternsOfClosedPrimitivesPartitionTheirVolume) {
    struct Pattern {
        const char* name;
        void (*set)(FragmentationParams&);
    };
    const Pattern patterns[] = {
        {"linear", [](FragmentationParams&) {}},
        {"three chops",
         [](FragmentationParams& s) {
             s.chops[2].Enabled = 1;
             s.chops[0].NumSlices = 4;
         }},
        {"tilted and shifted",
         [](FragmentationParams& s) {
             s.chops[0].RotationOffsetStyle = kOffsetRandom;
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
             s.CenterOffset = {0.1, -0.05, 0.02};
         }},
        {"random", [](FragmentationParams& s) { s.Style = kFragmentRandom; }},
        {"radial",
         [](FragmentationParams& s) {
             s.Style = kFragmentRadial;
             s.chops[0].NumSlices = 4;
             s.chops[1].NumSlices = 2;
         }},
        {"brick", [](FragmentationParams& s) { s.DivisionType = kDivisionBrick; }},
        {"recursive",
         [](FragmentationParams& s) {
             s.DivisionType = kDivisionRecursive;
             s.chops[0].Direction = {0, 0, 25};
         }},
        {"skipping",
         [](FragmentationParams& s) {
             s.chops[0].SliceSkip = 0.5;
             s.chops[1].SliceSkip = 0.5;
             s.SliceIncrease = 2;
         }},
    };
    const PackedObjDB shapes[] = {
        closedmesh::makeSphere({0.3, -0.2, 0.1}, 1.5, 12, 16),
        closedmesh::makeCylinder(1.0, -0.5, 2.0, 20),
        closedmesh::makeGridBox({-1, -1, -1}, {1, 1, 1}, 2),
    };
    const char* shapeNames[] = {"sphere", "cylinder", "box"};
    for (const Pattern& pattern : patterns) {
        for (int k = 0; k < 3; ++k) {
            FragmentationParams settings = enabledSettings();
            pattern.set(settings);
            const PackedObjDBArray fragments = fragment(settings, shapes[k]);
            expectClosedPartition(fragments, shapes[k],
                                  std::string(pattern.name) + " " + shapeNames[k]);
        }
    }
}

TEST(FragmentGeneratorTest, SameSettingsGiveTheSameFragmentsAndSeedsMatter) {
    const PackedObjDB sphere = closedmesh::makeSphere({0, 0, 0}, 1.0, 10, 14);
    auto run = [&](uint32_t seed, int ordinal) {
        FragmentationParams settings = enabledSettings();
        settings.Style = kFragmentRandom;
        settings.chops[0].PositionOffset = -0.3;
        settings.chops[0].PositionOffset2 = 0.3;
        settings.chops[0].RotationOffsetSeed = seed;
        settings.chops[1].SliceSkip = 0.4;
        return fragment(settings, sphere, ordinal);
    };
    const PackedObjDBArray first = run(321, 1);
    EXPECT_TRUE(sameMeshes(first, run(321, 1)));
    EXPECT_FALSE(sameMeshes(first, run(322, 1)));
    // The object's ordinal enters the seeds: the next object of a command breaks differently.
    EXPECT_FALSE(sameMeshes(first, run(321, 2)));
}

TEST(FragmentGeneratorTest, LeftOutCutsLeaveThePiecesJoined) {
    const PackedObjDB box = closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 1);
    FragmentationParams settings = enabledSettings();
    settings.chops[0].SliceSkip = 1.0;  // every cut of the first chop left out
    PackedObjDBArray fragments = fragment(settings, box);
    ASSERT_EQ(fragments.count(), 4);  // the whole box went to the second chop
    expectClosedPartition(fragments, box, "first chop skipped");
    for (const PackedObjDB& f : fragments) {
        EXPECT_NEAR(f.getBounds().maxX - f.getBounds().minX, 1.0, 1e-6);  // whole along x
    }

    settings = enabledSettings();
    settings.chops[0].SliceSkip = 0.5;
    settings.chops[1].Enabled = 0;
    fragments = fragment(settings, box);
    EXPECT_GT(fragments.count(), 0);
    EXPECT_LT(fragments.count(), 4);
    expectClosedPartition(fragments, box, "some cuts skipped");
}

TEST(FragmentGeneratorTest, BrickPatternGivesOddSlicesOneMoreCut) {
    const PackedObjDB box = closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 1);
    FragmentationParams settings = enabledSettings();
    settings.DivisionType = kDivisionBrick;
    const PackedObjDBArray fragments = fragment(settings, box);
    // Slices 0 and 2 in four, slices 1 and 3 in five.
    EXPECT_EQ(fragments.count(), 4 + 5 + 4 + 5);
    expectClosedPartition(fragments, box, "brick");
}

TEST(FragmentGeneratorTest, RadialCutsGiveTwiceAsManyWedgesAsCuts) {
    const PackedObjDB cylinder = closedmesh::makeCylinder(1.0, 0.0, 1.0, 48);
    FragmentationParams settings = enabledSettings();
    settings.Style = kFragmentRadial;
    settings.chops[0].NumSlices = 3;
    settings.chops[1].Enabled = 0;
    PackedObjDBArray wedges = fragment(settings, cylinder);
    ASSERT_EQ(wedges.count(), 6);
    expectClosedPartition(wedges, cylinder, "wedges");
    const double whole = meshtest::enclosedVolume(cylinder);
    for (const PackedObjDB& w : wedges)
        EXPECT_NEAR(meshtest::enclosedVolume(w), whole / 6.0, 1e-6 * whole);

    // Each wedge is then cut by the second chop with parallel cuts.
    settings.chops[1].Enabled = 1;
    settings.chops[1].NumSlices = 1;
    const PackedObjDBArray pieces = fragment(settings, cylinder);
    EXPECT_EQ(pieces.count(), 12);
    expectClosedPartition(pieces, cylinder, "wedges cut again");
}

TEST(FragmentGeneratorTest, CutsThroughVerticesEdgesAndFacesMakeNoSheets) {
    // Grid points every quarter: the cuts at x = 0.25, 0.5, 0.75 and the same in y pass through
    // vertices and run along the edges of the box's faces.
    const PackedObjDB box = closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 4);
    FragmentationParams settings = enabledSettings();
    PackedObjDBArray fragments = fragment(settings, box);
    EXPECT_EQ(fragments.count(), 16);
    expectClosedPartition(fragments, box, "grid box");

    // A plane lying in a face of the box cuts nothing off: one cut across the bounds x in
    // [-1, 1] lies in the plane x = 0, the box's -x face, with the whole box beyond it.
    settings = enabledSettings();
    settings.chops[0].NumSlices = 1;
    settings.chops[1].Enabled = 0;
    const PackedObjDB unit = closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 2);
    PackedObjDBArray out;
    Bounds3D wide;
    wide.extend({-1, 0, 0});
    wide.extend({1, 1, 1});
    generateFragments(settings, unit, out, boxCenter(wide), wide, 1);
    ASSERT_EQ(out.count(), 1);
    expectClosedPartition(out, unit, "plane in a face");
}

TEST(FragmentGeneratorTest, PlanesThatMissTheObjectLeaveItWhole) {
    const PackedObjDB sphere = closedmesh::makeSphere({0, 0, 0}, 1.0, 8, 12);
    FragmentationParams settings = enabledSettings();
    settings.chops[1].Enabled = 0;
    settings.CenterOffset = {100, 0, 0};
    const PackedObjDBArray fragments = fragment(settings, sphere);
    ASSERT_EQ(fragments.count(), 1);
    EXPECT_EQ(fragments[0].vertices.count(), sphere.vertices.count());
    expectClosedPartition(fragments, sphere, "missed");
}

TEST(FragmentGeneratorTest, PiecesThatCannotBeCutPassThroughWhole) {
    // A square in the plane x = 0: no extent along the first chop's axis.
    PackedObjDB flat;
    const int a = closedmesh::addVertex(flat, {0, 0, 0}, {1, 0, 0});
    const int b = closedmesh::addVertex(flat, {0, 1, 0}, {1, 0, 0});
    const int c = closedmesh::addVertex(flat, {0, 1, 1}, {1, 0, 0});
    const int d = closedmesh::addVertex(flat, {0, 0, 1}, {1, 0, 0});
    closedmesh::addQuad(flat, a, b, c, d);

    struct Case {
        const char* name;
        void (*set)(FragmentationParams&);
        int expected;
    };
    const Case cases[] = {
        {"flat along the only chop", [](FragmentationParams& s) { s.chops[1].Enabled = 0; }, 1},
        {"flat, second chop cuts along y", [](FragmentationParams&) {}, 4},
        {"no cuts", [](FragmentationParams& s) { s.chops[0].NumSlices = 0; s.chops[1].NumSlices = 0; }, 1},
        {"increase below zero",
         [](FragmentationParams& s) {
             s.SliceIncrease = -10;
         },
         1},
        {"chops read away", [](FragmentationParams& s) { s.chops.setCount(0); }, 1},
        {"not a number",
         [](FragmentationParams& s) {
             s.CenterOffset = {std::nan(""), 0, 0};
             s.chops[1].Enabled = 0;
         },
         1},
    };
    for (const Case& test : cases) {
        FragmentationParams settings = enabledSettings();
        test.set(settings);
        const PackedObjDBArray out = fragment(settings, flat);
        ASSERT_EQ(out.count(), test.expected) << test.name;
        if (test.expected == 1) {
            EXPECT_EQ(out[0].vertices.count(), 4) << test.name;
            EXPECT_EQ(out[0].elements.count(), 1) << test.name;
        }
    }
}

TEST(FragmentGeneratorTest, GlobalFramesCutTheObjectWhereItStands) {
    // The object at the origin, standing at (5, 2, 0) in the world: global cuts over its world
    // bounds give the same pieces as local cuts over its own.
    const PackedObjDB box = closedmesh::makeGridBox({-1, -1, -1}, {1, 1, 1}, 1);
    FragmentationParams local = enabledSettings();
    const PackedObjDBArray expected = fragment(local, box);

    FragmentationParams global = enabledSettings();
    global.GlobLoc = kFragmentGlobal;
    global.objectFrame = makeTranslationMatrix(5, 2, 0);
    global.objectFrameInverse = invertMatrix(global.objectFrame);
    Bounds3D world;
    world.extend({4, 1, -1});
    world.extend({6, 3, 1});
    PackedObjDBArray out;
    generateFragments(global, box, out, boxCenter(world), world, 1);
    ASSERT_EQ(out.count(), expected.count());
    for (int i = 0; i < out.count(); ++i)
        EXPECT_NEAR(meshtest::enclosedVolume(out[i]), meshtest::enclosedVolume(expected[i]), 1e-9);
}

TEST(FragmentGeneratorTest, TenThousandCutsStayFiniteAndQuick) {
    const PackedObjDB box = closedmesh::makeGridBox({0, 0, 0}, {1, 1, 1}, 1);
    FragmentationParams linear = enabledSettings();
    linear.chops[0].NumSlices = 10000;
    linear.chops[1].Enabled = 0;
    const PackedObjDBArray slices = fragment(linear, box);
    EXPECT_EQ(slices.count(), 10001);
    expectClosedPartition(slices, box, "ten thousand slices");

    FragmentationParams radial = enabledSettings();
    radial.Style = kFragmentRadial;
    radial.chops[0].NumSlices = 10000;
    radial.chops[1].Enabled = 0;
    const PackedObjDB cylinder = closedmesh::makeCylinder(1.0, 0.0, 1.0, 16);
    const PackedObjDBArray wedges = fragment(radial, cylinder);
    // Radial cutting is held to 1000 cuts: 2000 wedges.
    EXPECT_EQ(wedges.count(), 2000);
    for (const PackedObjDB& w : wedges) {
        for (const PackedVertex& v : w.vertices)
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    EXPECT_NEAR(totalVolume(wedges), meshtest::enclosedVolume(cylinder),
                1e-6 * meshtest::enclosedVolume(cylinder));
}

TEST(FragmentGeneratorTest, ExtrudedGlyphsBreakIntoClosedPieces) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[0];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    const tolbrent::CharCodeArray codes = glyphfaces::printableCodes();
    tolbrent::Font font(false, file.kind, "Test", file.path, &codes);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    // Holes, several outer loops, curves and a counter inside a bowl.
    for (const char letter : {'O', 'A', 'g', 'i', '8', '%'}) {
        PolyShape2 face = glyphfaces::glyphFace(*font.getGlyphOutline(letter));
        face.weldPoints(0.001);
        const PackedObjDB glyph = closedmesh::extrudeFace(face, 12.0);
        ASSERT_TRUE(meshtest::isClosedSurface(glyph)) << letter;
        ASSERT_NEAR(meshtest::enclosedVolume(glyph), 12.0 * face.getArea(),
                    1e-6 * 12.0 * face.getArea())
            << letter;
        struct Pattern {
            const char* name;
            void (*set)(FragmentationParams&);
        };
        const Pattern patterns[] = {
            {"linear", [](FragmentationParams&) {}},
            {"radial",
             [](FragmentationParams& s) {
                 s.Style = kFragmentRadial;
                 s.chops[1].NumSlices = 2;
             }},
            {"random", [](FragmentationParams& s) { s.Style = kFragmentRandom; }},
            {"three chops tilted",
             [](FragmentationParams& s) {
                 s.chops[2].Enabled = 1;
                 s.chops[2].NumSlices = 1;
                 s.chops[0].RotationOffsetStyle = kOffsetRandom;
             }},
        };
        for (const Pattern& pattern : patterns) {
            FragmentationParams settings = enabledSettings();
            pattern.set(settings);
            expectClosedPartition(fragment(settings, glyph), glyph,
                                  std::string(pattern.name) + " glyph " + letter);
        }
    }
}
