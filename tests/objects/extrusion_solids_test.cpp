// Extruded objects as sound solids: faces filled by the rule of their outline (nesting for drawn
// outlines, nonzero winding for glyphs), bevels whose walls never pass through each other (the
// reach limited for the whole object where loops lie too close or fold), and closed, consistently
// oriented meshes without zero-area triangles or edges too short to weld. Fixtures are outlines
// written out here; a sample of real glyphs at two qualities with the standard styles closes the
// file (the sweep over every glyph with every style is bench_extruded_solids).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/services.h"
#include "objects/extrusion_geometry/bevel_reach.h"
#include "objects/extrusion_geometry/cap_builder.h"
#include "objects/extrusion_geometry/extrusion_sides.h"
#include "objects/extrusion_geometry/face_shape.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "tests/objects/extruded_fixtures.h"
#include "text/profile_t.h"
#include "tests/objects/glyph_solids.h"
#include "tests/support/nonzero_fill.h"
#include "tests/objects/side_wall_fixtures.h"
#include "tests/objects/solid_checks.h"
#include "tests/support/glyph_faces.h"

using namespace sidewalls;

namespace {

constexpr double kDepth = 10.0;

// An outline of closed contours, each given in its own direction, as the face builder reads it.
ProfileGeometry contoursOf(const std::vector<Loop>& loops) {
    ProfileGeometry g;
    for (const Loop& loop : loops) {
        std::vector<Vector2> normals(loop.size(), Vector2{0.0, 0.0});
        g.addContourWithPoints(kContourClosed, 1, int(loop.size()), loop.data(), normals.data(),
                               normals.data());
    }
    return g;
}

Loop reversedLoop(Loop loop) {
    std::reverse(loop.begin(), loop.end());
    return loop;
}

// The loops of the outline filled by the rule and with their overlaps resolved, as the face
// builder fills them before its outward offset (so that areas compare exactly).
PolyShape2 filledFace(const ProfileGeometry& outline, FaceFillRule rule) {
    PolyShape2 face;
    IntArray points, normals, thirds;
    for (int c = 0; c < outline.getContourCount(); ++c) {
        int kind = 0, tag = 0;
        outline.getContour(c, kind, tag, points, normals, thirds);
        Vector2Array loop;
        for (int i : points)
            loop.append(*outline.getPoint(i));
        face.addContour(loop);
    }
    if (rule == FaceFillRule::kNonZero) face.resolveNonZero();
    face.orientLoops();
    face.resolveOverlaps();
    return face;
}

PolyShape2Array faceArray(const ProfileGeometry& outline, FaceFillRule rule) {
    PolyShape2Array faces;
    faces.append(PolyShape2());
    FaceShapeOptions options;
    options.fillRule = rule;
    buildFaceMesh(options, outline, faces[0]);
    return faces;
}

double polygonArea(const Loop& loop) {
    double a = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2& p = loop[i];
        const Vector2& q = loop[(i + 1) % loop.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return 0.5 * a;
}

// Caps and walls of the faces with the bevel (points in percent of the depth).
PackedObjDB solidOf(const PolyShape2Array& faces, const ProfileGeometry& bevel, int& firstWall,
                    int mitre = 0, int foldRepair = 2, BevelKept* kept = nullptr) {
    PackedObjDB mesh;
    buildCapMesh(glyphsolids::capSettings(), CapObjectInfo(), faces, mesh);
    firstWall = mesh.elements.count();
    ObjectX::GeometrySettings s = renderSettings(kDepth);
    s.mitreMethod = mitre;
    ExtrusionSideInputs in = inputsOf(&bevel);
    in.offset = [foldRepair](const Vector2Array& loop, double d, Vector2Array& out) {
        offsetContour(loop, d, out, foldRepair);
    };
    const BevelKept walls = buildExtrusionSides(s, in, faces, mesh);
    if (kept) *kept = walls;
    return mesh;
}

}  // namespace

// Where contours overlap or run against their nesting, a glyph's face is what its contours wind
// around; a drawn outline keeps the nesting rule. Clean outlines give one face under both.
TEST(FaceFill, GlyphFacesFollowTheNonzeroRule) {
    const Loop square = rectangle(0, 0, 10, 10);
    const double ringArea = polygonArea(circle(0, 0, 10, 64)) - polygonArea(circle(0, 0, 6, 64));
    struct Case {
        const char* name;
        ProfileGeometry outline;
        double nonzero;  // the area filled by winding
        double nesting;  // the area filled by nesting
    } cases[] = {
        // Two clockwise circles, one inside the other (a disc symbol): a disc, not a ring.
        {"two clockwise circles",
         contoursOf({reversedLoop(circle(0, 0, 10, 64)), reversedLoop(circle(0, 0, 6, 64))}),
         polygonArea(circle(0, 0, 10, 64)), ringArea},
        // Two overlapping squares drawn the same way (an accent on its letter): their union.
        {"overlapping contours", contoursOf({square, rectangle(5, 5, 15, 15)}), 175.0, 175.0},
        // A square over the inner corner of an L, starting inside it and drawn the same way:
        // nesting takes it for a hole, cuts it out of the L and loses its outside part; the
        // winding adds it.
        {"reversed contour",
         contoursOf({{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, rectangle(3, 3, 6, 6)}),
         68.0, 59.0},
        // Clean outlines: a square with a hole (TrueType's clockwise outer contour and a
        // counter-clockwise hole) and a separate island.
        {"clean square with hole",
         contoursOf(
             {reversedLoop(square), rectangle(2, 2, 8, 8), reversedLoop(rectangle(20, 0, 22, 2))}),
         68.0, 68.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolyShape2 winding = filledFace(c.outline, FaceFillRule::kNonZero);
        const PolyShape2 nesting = filledFace(c.outline, FaceFillRule::kNesting);
        EXPECT_NEAR(winding.getArea(), c.nonzero, 1e-6 * c.nonzero);
        EXPECT_NEAR(nesting.getArea(), c.nesting, 1e-6 * c.nesting);
        // The face's loops neither cross nor run against their nesting.
        PolyShape2 again = winding;
        EXPECT_FALSE(again.resolveNonZero());
        // The face builder fills by the rule it is given, then grows the face by 0.03.
        const PolyShape2 built = faceArray(c.outline, FaceFillRule::kNonZero)[0];
        EXPECT_GT(built.getArea(), c.nonzero);
        EXPECT_LT(built.getArea(), c.nonzero + 0.04 * 200.0);
    }
}

// Outlines whose contours touch, double back or share a stretch, as fonts draw them: the face is
// exactly what a scanline rasterizer fills by the nonzero rule (worked out independently of the
// polygon set), before the face's outward offset and after it, and each standard style makes a
// sound solid of it.
TEST(FaceFill, TouchingAndDoubledBackContoursFillAsARasterizerDoes) {
    const double third = 10.0 / 3.0;
    struct Case {
        const char* name;
        std::vector<Loop> contours;
    } cases[] = {
        // A contour that runs out and back (zero area) across a square, and one across its
        // corner: the two runs cross each edge a rounding error apart.
        {"spike across a square",
         {rectangle(0, 0, 10, 10), {{-2.745, 5.444}, {10.901, 2.293}, {-2.745, 5.444}}}},
        {"spike across a corner",
         {rectangle(0, 0, 10, 10), {{1.078, 10.621}, {-0.215, 9.652}, {1.078, 10.621}}}},
        // The same from inside a triangle (a glyph's stray stroke).
        {"spike out of a triangle",
         {{{-22.86, 54.072}, {-30.24, 59.652}, {-13.5, 51.192}},
          {{-32.904, 66.888}, {-16.452, 33.444}, {-32.904, 66.888}}}},
        // The same beside it, touching nothing: it fills nothing.
        {"spike alone", {rectangle(0, 0, 10, 10), {{20, 0}, {30, 7.7}, {20, 0}}}},
        // A hole whose corner lies on the outline's slanted edge, within a rounding error of it.
        {"hole touching the outline",
         {{{0, 0}, {10, 3}, {10, 10}, {0, 10}}, {{third, 1.0}, {3, 6}, {6, 6}}}},
        // Two contours drawn the same way sharing part of an edge: their union.
        {"shared stretch", {rectangle(0, 0, 10, 10), rectangle(10, 2, 20, 8)}},
        // One contour twice, the same way and the opposite way.
        {"doubled contour", {rectangle(0, 0, 10, 10), rectangle(0, 0, 10, 10)}},
        {"cancelled contour", {rectangle(0, 0, 10, 10), reversedLoop(rectangle(0, 0, 10, 10))}},
        // A square with a zero-width cut to its middle, and one with a bar that doubles back
        // along its own edge.
        {"slit", {{{0, 0}, {5, 0}, {5, 5}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"collinear run back",
         {{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {8, 10}, {4, 10}, {0, 10}}}},
        // A loop crossing itself, and one touching itself at a corner.
        {"figure eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        {"pinched loop", {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}}},
        // A curl: a contour winding twice around part of itself, then a hole in the doubled part.
        {"curl", {{{0, 0}, {10, 0}, {10, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 12}, {0, 12}},
                  reversedLoop(rectangle(3, 9, 7, 11))}},
        // A sharp jog: a slanted edge turns back along itself by 4 degrees for 0.37, then goes
        // up, leaving a notch narrower than twice the face's offset. The offsets of the two long
        // edges must meet past the notch, not leave the second at a slant.
        {"sharp jog",
         {{{20.8125, -5.16797}, {13.00781, 5.27344}, {13.25391, 4.99219}, {15.82031, 17.20898},
           {0, 17.20898}, {0, -5.16797}}}},
    };
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileGeometry outline = contoursOf(c.contours);
        const double filled = nonzerofill::area(c.contours);
        EXPECT_NEAR(filledFace(outline, FaceFillRule::kNonZero).getArea(), filled, 1e-9 * 400);
        // Grown by the face's offset: by about the offset times the contours' length (a little
        // more at mitred sharp corners).
        const PolyShape2Array faces = faceArray(outline, FaceFillRule::kNonZero);
        EXPECT_GE(faces[0].getArea(), filled - 1e-9);
        EXPECT_LE(faces[0].getArea(),
                  filled + 1.1 * kMinimumFaceOffset * nonzerofill::outlineLength(c.contours));
        if (faces[0].getLiveRecordCount() == 0) continue;
        for (const glyphsolids::Style& style : styles) {
            SCOPED_TRACE(style.name);
            solidchecks::SolidReport r;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
            EXPECT_FALSE(f.open) << r.openEdges << " open, " << r.nonManifoldEdges
                                 << " non-manifold edges";
            EXPECT_FALSE(f.misoriented) << r.misorientedEdges;
            EXPECT_FALSE(f.intersecting) << r.intersectingPairs;
            EXPECT_FALSE(f.degenerate) << r.degenerateTriangles;
            EXPECT_FALSE(f.volume);
        }
    }
}

// Through the object's ports: a text character's face (its profile a ProfileT) fills by winding,
// a drawn outline's by nesting. Two clockwise squares, one inside the other: a filled square
// for the character, a square frame for the drawing.
TEST(FaceFill, TextCharactersFillByWindingThroughTheirPorts) {
    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    {
        ExtrudedScene fixture;
        const InputProfile2 outline =
            outlineOf({polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true),
                       polyline({{3, 3}, {3, 7}, {7, 7}, {7, 3}}, true)});
        auto* glyph = new ProfileT(&fixture.scene, "Glyph", nullptr, 0);
        glyph->getProfilePort()->setOutline(outline);
        auto* drawn = new ProfileI(&fixture.scene, "Drawn");
        drawn->getProfilePort()->setOutline(outline);
        struct Case {
            const char* face;
            double low, high;  // the area, grown by the face's 0.03
        } cases[] = {{"Glyph", 100.0, 102.0}, {"Drawn", 84.0, 86.0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.face);
            auto* object = new ObjectX(&fixture.scene, (std::string("Object ") + c.face).c_str());
            object->setFace(c.face);
            object->setStyle(ObjectXStyle::kDefaultStyleName);
            auto* faces = object->getFacePort(kQualityRender)->getOutputAs<PolyShape2Array>();
            ASSERT_NE(faces, nullptr);
            ASSERT_EQ(faces->count(), 1);
            EXPECT_GT((*faces)[0].getArea(), c.low);
            EXPECT_LT((*faces)[0].getArea(), c.high);
        }
    }
}

// A clean outline keeps its points and loops under the winding rule: the same face as nesting.
TEST(FaceFill, CleanOutlinesAreLeftAsNestingGivesThem) {
    const ProfileGeometry outline =
        contoursOf({reversedLoop(circle(0, 0, 10, 40)), circle(0, 0, 5, 40), circle(30, 0, 3, 12)});
    PolyShape2 winding, nesting;
    FaceShapeOptions options;
    buildFaceMesh(options, outline, nesting);
    options.fillRule = FaceFillRule::kNonZero;
    buildFaceMesh(options, outline, winding);
    // The same points (in another order: the loops may be listed differently).
    auto sorted = [](const PolyShape2& face) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < face.getPointCount(); ++i)
            points.push_back({face.getPoint(i)[0], face.getPoint(i)[1]});
        std::sort(points.begin(), points.end());
        return points;
    };
    EXPECT_EQ(sorted(winding), sorted(nesting));
    EXPECT_DOUBLE_EQ(winding.getArea(), nesting.getArea());
}

// The walls of a bevel keep clear of each other: loops closer than twice the reach and loops
// that fold under it get a bevel narrowed where they collide, and the mesh stays a closed,
// consistently oriented solid whose walls do not intersect. The sides with room keep the whole
// bevel (the walls reach as far out as the full bevel), and loops far apart are not narrowed.
TEST(WallReach, CollidingBevelsAreNarrowedWhereTheyMeetAndStayManifold) {
    const ProfileGeometry chamfer = profileOf({{{0, 0}, {10, 10}, {10, 90}, {0, 100}}});
    const ProfileGeometry rounded = glyphsolids::profileThrough(glyphsolids::roundedBevel(10));
    const ProfileGeometry inset = profileOf({{{0, 0}, {-10, 10}, {-10, 90}, {0, 100}}});
    struct Case {
        const char* name;
        ProfileGeometry outline;
        const ProfileGeometry* bevel;
        int mitre;
        int foldRepair;
        bool limited;
        // The least share of the bevel kept along the loops: most of it, but for a stroke too
        // thin for the inset anywhere.
        double leastKept = 0.5;
    } cases[] = {
        // Two strokes 0.5 apart, each grown by 1.
        {"contours closer than the reach",
         contoursOf({rectangle(0, 0, 4, 20), rectangle(4.5, 0, 8.5, 20)}), &chamfer, 0, 2, true},
        {"contours closer than the reach, complex mitre",
         contoursOf({rectangle(0, 0, 4, 20), rectangle(4.5, 0, 8.5, 20)}), &chamfer, 1, 2, true},
        // An island 0.6 inside its hole: the hole's walls close in as the island's grow.
        {"island in a hole",
         contoursOf({rectangle(0, 0, 20, 20), reversedLoop(rectangle(2, 2, 18, 18)),
                     rectangle(2.6, 2.6, 17.4, 17.4)}),
         &rounded, 0, 2, true},
        // A slot 0.8 wide and 10 deep in a block: the walls of the slot fold into each other,
        // and the repair cannot make a fan of the slot's long sides.
        {"a contour that folds under a deep bevel",
         contoursOf(
             {{{0, 0}, {20, 0}, {20, 20}, {10.4, 20}, {10.4, 10}, {9.6, 10}, {9.6, 20}, {0, 20}}}),
         &chamfer, 0, 2, true},
        // Strokes 0.5 wide, inset by 1.
        {"inset through a thin stroke", contoursOf({rectangle(0, 0, 0.5, 20)}), &inset, 0, 2, true,
         0.2},
        // Far apart: nothing collides and nothing changes.
        {"far apart", contoursOf({rectangle(0, 0, 4, 20), rectangle(10, 0, 14, 20)}), &chamfer, 0,
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolyShape2Array faces = faceArray(c.outline, FaceFillRule::kNesting);
        int firstWall = 0;
        BevelKept kept;
        const PackedObjDB mesh =
            solidOf(faces, *c.bevel, firstWall, c.mitre, c.foldRepair, &kept);
        const solidchecks::SolidReport r = solidchecks::checkSolid(mesh, firstWall);
        EXPECT_EQ(r.openEdges, 0);
        EXPECT_EQ(r.nonManifoldEdges, 0);
        EXPECT_EQ(r.misorientedEdges, 0);
        EXPECT_EQ(r.intersectingPairs, 0);
        EXPECT_EQ(r.degenerateTriangles, 0);
        EXPECT_EQ(facesAgainstNormals(mesh), 0);
        EXPECT_EQ(kept.narrowed(), c.limited);
        if (c.limited) {
            EXPECT_LT(kept.narrowest, 1.0);
            EXPECT_GT(kept.kept, c.leastKept);
        }
        // The walls turned away from the collision reach as far as the full bevel.
        const Bounds3D box = PackedObjDB(mesh).computeBounds();
        const Bounds2D face = faces[0].getBounds();
        const double grown = std::max(face.minX - box.minX, box.maxX - face.maxX);
        const bool outward = c.bevel != &inset;
        if (outward) {
            EXPECT_NEAR(grown, 1.0, 1e-5);
        }
        EXPECT_GT(flux(mesh, 2), faces[0].getArea() * kDepth * (outward ? 1.0 : 0.0));
    }
}

// A square with a V-shaped notch cut into its top edge: tighter than every bevel's reach, so the
// flat of wall under a step, between the face's edge and the first step, folds in the notch unless
// the reach is limited. Each solid is built within a bound: these notches once took minutes.
TEST(WallReach, NotchesTighterThanTheReachKeepEveryStyleSound) {
    struct Case {
        double side, opening, depth;
    } cases[] = {{10, 0.02, 1}, {10, 0.02, 3}, {5, 0.02, 3},  {10, 0.05, 5}, {10, 0.1, 2},
                 {10, 0.1, 3},  {10, 0.2, 1},  {10, 0.2, 3},  {10, 0.2, 5},  {2, 0.07, 1.75},
                 {20, 0.15, 4.5}};
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", opening " << c.opening
                                        << ", depth " << c.depth);
        const double mid = c.side / 2;
        const Loop notched = {{0, 0},
                              {c.side, 0},
                              {c.side, c.side},
                              {mid + c.opening / 2, c.side},
                              {mid, c.side - c.depth},
                              {mid - c.opening / 2, c.side},
                              {0, c.side}};
        const auto start = std::chrono::steady_clock::now();
        const PolyShape2Array faces = faceArray(contoursOf({notched}), FaceFillRule::kNonZero);
        for (const glyphsolids::Style& style : styles) {
            SCOPED_TRACE(style.name);
            solidchecks::SolidReport r;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
            EXPECT_FALSE(f.open) << r.openEdges << " open, " << r.nonManifoldEdges
                                 << " non-manifold edges";
            EXPECT_FALSE(f.misoriented) << r.misorientedEdges;
            EXPECT_FALSE(f.intersecting) << r.intersectingPairs;
            EXPECT_FALSE(f.degenerate) << r.degenerateTriangles;
            EXPECT_FALSE(f.volume);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  5.0);
    }
}

// Shapes cut down from glyphs that once gave an unsound solid under one of the standard styles
// (walls meeting although every ring was simple and no quad of the bands turned over, edges too
// short to weld): each must give a sound solid in every style.
TEST(ExtrudedSolid, ShapesCutFromFailedGlyphsAreSoundInEveryStyle) {
    struct Case {
        const char* name;
        std::vector<Loop> contours;
    } cases[] = {
        // A thin hole with slightly bent sides: inset by the deep chamfer, the fold repair pulls
        // it onto three spots that enclose a sliver running the other way round, and the walls of
        // its two long sides cross in the sliver.
        {"sliver hole closing up",
         {rectangle(10, 10, 40, 35),
          {{28.74, 20.39}, {24.58, 21.62}, {20.39, 22.54}, {25.83, 23.80}, {31.16, 25.54}}}},
        // An arrow's barb meeting a wave in a narrow V: the fold repair pulls the wave's points
        // in the V onto one spot in line with the wave's edge behind them, so that the band's
        // quad for that edge folds flat and the step's first ring, blended from it, cuts it into
        // triangles of opposite rounding that touch their neighbours.
        {"barb meeting a wave",
         {{{31.0078125, 21.9375}, {32.73046875, 22.5}, {33.2578125, 22.60546875},
           {27.6328125, 28.23046875}, {30.796875, 31.39453125}, {41.02734375, 21.1640625},
           {41.02734375, 18.28125}, {30.796875, 8.05078125}, {27.6328125, 11.21484375},
           {33.2578125, 16.83984375}, {33.046875, 16.83984375}, {32.4140625, 16.69921875},
           {31.8515625, 16.171875}, {30.1640625, 14.4140625}, {28.125, 13.81640625},
           {26.0859375, 14.4140625}}}},
        // Two triangular holes meeting at a corner: the face's offset leaves an edge 0.003 long
        // where they meet, the rounded bevel closes both holes up onto points, and the rings on
        // the way shrink that edge under the weld length.
        {"holes meeting at a corner",
         {rectangle(0, -5, 60, 55), {{30.24, 13.32}, {14.904, 2.304}, {30.24, 22.68}},
          {{20.952, 19.296}, {6.264, 29.808}, {30.24, 22.68}}}},
        // A bowl struck through by a bar whose hole's edge runs in line with the bar's outer
        // edges: the cutter stopped a piece at a corner in that line turning by a rounding error,
        // and the rest of the loop, enclosing nothing, was dropped with the hole's corner on it.
        {"stroke through a bowl in line with a hole's edge",
         {
          {{1.546875, -2.6015625}, {-2.42578125, 1.37109375}, {7.34765625, 11.14453125},
           {5.701904296875, 14.431640625}, {4.5263671875, 18.03515625},
           {3.821044921875, 21.955078125}, {3.5859375, 26.19140625},
           {4.06494140625, 32.156982421875}, {5.501953125, 37.4677734375},
           {7.89697265625, 42.123779296875}, {11.25, 46.125}, {15.422607421875, 49.32421875},
           {20.2763671875, 51.609375}, {25.811279296875, 52.98046875}, {32.02734375, 53.4375},
           {36.333984375, 53.19140625}, {40.46484375, 52.453125}, {46.546875, 50.34375},
           {51.29296875, 55.08984375}, {55.265625, 51.046875}, {48.234375, 44.015625},
           {48.234375, 38.671875}, {44.89453125, 40.67578125}, {20.00390625, 15.8203125},
           {21.7265625, 13.4296875}, {23.994140625, 11.3994140625}, {26.6484375, 9.94921875},
           {29.689453125, 9.0791015625}, {33.1171875, 8.7890625}, {37.0634765625, 9.087890625},
           {40.81640625, 9.984375}, {44.4990234375, 11.5224609375}, {48.234375, 13.74609375},
           {48.234375, 2.8828125}, {44.4287109375, 1.1865234375}, {40.46484375, -0.03515625},
           {36.333984375, -0.7734375}, {32.02734375, -1.01953125},
           {25.811279296875, -0.56030273437499989}, {20.2763671875, 0.81738281250000022},
           {15.422607421875, 3.1135253906250004}, {11.25, 6.328125}, {10.86328125, 6.6796875}},
          {{17.9296875, 21.7265625}, {39.12890625, 42.92578125}, {33.1171875, 43.62890625},
           {29.689453125, 43.3388671875}, {26.6484375, 42.46875}, {23.994140625, 41.0185546875},
           {21.7265625, 38.98828125}, {19.91162109375, 36.4482421875}, {18.615234375, 33.46875},
           {17.83740234375, 30.0498046875}, {17.578125, 26.19140625}}}},
        // A stem whose foot curls into a hook tighter than a deep chamfer's reach, the curl's last
        // corner all but straight: the offset of the hook's inner edge, searched forward past the
        // folded curl, ran the fold test's slack past the stem's first offset point, and the ring
        // turned back on itself there.
        {"hook curling tighter than the bevel",
         {{
          {35.928, 24.84}, {31.32, 6.984}, {30.744, 3.6}, {31.0905, 1.861875}, {32.058, 0.495},
          {33.5385, -0.399375}, {35.424, -0.72}, {38.01825, -0.261}, {40.464, 1.17},
          {42.85575, 3.654}, {45.288, 7.272}, {45.288, 7.272}, {43.992, 8.064}, {43.992, 8.064},
          {41.949, 5.085}, {40.176, 4.104}, {39.528, 4.329}, {39.312, 5.04}, {39.672, 6.984},
          {46.296, 31.968}, {46.296, 31.968}, {37.08, 31.968}, {37.08, 31.968}, {25.2, 12.816},
          {25.2, 12.816}, {22.752, 32.976}, {22.752, 32.976}, {8.712, 30.888}, {8.712, 30.888},
          {8.28, 29.304}, {8.28, 29.304}, {8.784, 29.304}, {10.02375, 29.129625}, {10.926, 28.611},
          {11.47725, 27.754875}, {11.664, 26.568}, {11.448, 24.84}, {7.488, 9.936}, {6.48, 6.048},
          {5.94, 5.076}, {5.184, 4.752}, {4.725, 4.95}, {4.32, 5.688}, {3.204, 7.11}, {1.44, 7.56},
          {-0.086625, 7.286625}, {-1.269, 6.507}, {-2.032875, 5.281875}, {-2.304, 3.672},
          {-1.978875, 1.861875}, {-1.053, 0.477}, {0.399375, -0.408375}, {2.304, -0.72},
          {4.897125, -0.2295}, {6.903, 1.476}, {8.571375, 4.7475}, {10.152, 9.936},
          {14.832, 27.648}, {14.832, 27.648}, {18.216, -0.648}, {18.216, -0.648}, {19.944, -0.648},
          {19.944, -0.648}, {35.928, 24.84}}}},
        // A telephone whose hard corners each get two offsets, one per edge: where the walls
        // narrow between two such corners, the stretch between them collapsed onto one offset of
        // the first while the second's offsets lay on the same line, so the shoulder ring ran out
        // and back along it and the walls on that spike lay back to back.
        {"hard corners doubling back",
         {
          {{35.296875, 33.8203125}, {35.296875, 36.0703125}, {35.296875, 36.0703125}, {33.57421875, 36.0703125}, {33.57421875, 36.0703125}, {33.57421875, 31.078125}, {32.8974609375, 29.986083984375}, {31.39453125, 28.9599609375}, {25.91015625, 27.10546875}, {22.910888671875, 25.576171875}, {20.7685546875, 23.2734375}, {19.483154296875, 20.197265625}, {19.0546875, 16.34765625}, {19.0546875, 1.8984375}, {19.0546875, 1.8984375}, {69.57421875, 1.8984375}, {69.57421875, 1.8984375}, {69.57421875, 16.34765625}, {69.1435546875, 20.197265625}, {67.8515625, 23.2734375}, {65.6982421875, 25.576171875}, {62.68359375, 27.10546875}, {57.287109375, 28.9599609375}, {55.86767578125, 29.986083984375}, {55.30078125, 31.078125}, {55.30078125, 36.0703125}, {55.30078125, 36.0703125}, {53.33203125, 36.0703125}, {53.33203125, 36.0703125}, {53.33203125, 33.8203125}, {53.33203125, 33.8203125}, {35.296875, 33.8203125}},
          {{44.12109375, 31.2890625}, {46.9259033203125, 31.0352783203125}, {49.50439453125, 30.27392578125}, {51.8565673828125, 29.0050048828125}, {53.982421875, 27.228515625}, {55.7435302734375, 25.0938720703125}, {57.00146484375, 22.75048828125}, {57.7562255859375, 20.1983642578125}, {58.0078125, 17.4375}, {57.755126953125, 14.662353515625}, {56.9970703125, 12.1025390625}, {55.733642578125, 9.758056640625}, {53.96484375, 7.62890625}, {51.83349609375, 5.860107421875}, {49.482421875, 4.5966796875}, {46.91162109375, 3.838623046875}, {44.12109375, 3.5859375}, {41.3602294921875, 3.838623046875}, {38.80810546875, 4.5966796875}, {36.4647216796875, 5.860107421875}, {34.330078125, 7.62890625}, {32.5535888671875, 9.758056640625}, {31.28466796875, 12.1025390625}, {30.5233154296875, 14.662353515625}, {30.26953125, 17.4375}, {30.522216796875, 20.1983642578125}, {31.2802734375, 22.75048828125}, {32.543701171875, 25.0938720703125}, {34.3125, 27.228515625}, {36.441650390625, 29.0050048828125}, {38.7861328125, 30.27392578125}, {41.345947265625, 31.0352783203125}},
          {{44.12109375, 25.20703125}, {41.12841796875, 24.64013671875}, {38.619140625, 22.939453125}, {36.91845703125, 20.43017578125}, {36.3515625, 17.4375}, {36.91845703125, 14.44921875}, {38.619140625, 11.953125}, {41.12841796875, 10.265625}, {44.12109375, 9.703125}, {47.11376953125, 10.265625}, {49.623046875, 11.953125}, {51.32373046875, 14.44921875}, {51.890625, 17.4375}, {51.32373046875, 20.43017578125}, {49.623046875, 22.939453125}, {47.11376953125, 24.64013671875}},
          {{44.47265625, 30.375}, {43.1015625, 29.8125}, {42.5390625, 28.44140625}, {43.1015625, 27.0703125}, {44.47265625, 26.5078125}, {45.84375, 27.0703125}, {46.40625, 28.44140625}, {45.84375, 29.8125}},
          {{44.47265625, 8.61328125}, {43.1015625, 8.05078125}, {42.5390625, 6.6796875}, {43.1015625, 5.30859375}, {44.47265625, 4.74609375}, {45.84375, 5.30859375}, {46.40625, 6.6796875}, {45.84375, 8.05078125}},
          {{36.9140625, 27.9140625}, {36.140625, 26.666015625}, {36.45703125, 25.20703125}, {37.775390625, 24.43359375}, {39.234375, 24.75}, {39.97265625, 26.068359375}, {39.62109375, 27.52734375}, {38.373046875, 28.248046875}},
          {{49.7109375, 10.3359375}, {48.919921875, 9.052734375}, {49.25390625, 7.59375}, {50.537109375, 6.802734375}, {51.99609375, 7.20703125}, {52.787109375, 8.4375}, {52.41796875, 9.87890625}, {51.169921875, 10.669921875}},
          {{32.23828125, 21.515625}, {32.37890625, 20.021484375}, {33.50390625, 19.0546875}, {34.998046875, 19.16015625}, {35.96484375, 20.3203125}, {35.859375, 21.814453125}, {34.69921875, 22.78125}, {33.205078125, 22.640625}},
          {{52.98046875, 14.765625}, {53.0859375, 13.306640625}, {54.2109375, 12.33984375}, {55.669921875, 12.462890625}, {56.63671875, 13.60546875}, {56.53125, 15.08203125}, {55.40625, 16.06640625}, {53.947265625, 15.9609375}},
          {{32.23828125, 13.60546875}, {33.205078125, 12.4453125}, {34.734375, 12.33984375}, {35.859375, 13.306640625}, {35.96484375, 14.765625}, {34.998046875, 15.92578125}, {33.50390625, 16.06640625}, {32.37890625, 15.08203125}},
          {{52.98046875, 20.3203125}, {53.9296875, 19.1953125}, {55.40625, 19.0546875}, {56.53125, 20.021484375}, {56.63671875, 21.515625}, {55.669921875, 22.640625}, {54.2109375, 22.78125}, {53.0859375, 21.814453125}},
          {{36.9140625, 7.20703125}, {38.373046875, 6.802734375}, {39.62109375, 7.59375}, {40.0078125, 9.052734375}, {39.234375, 10.30078125}, {37.775390625, 10.669921875}, {36.45703125, 9.87890625}, {36.140625, 8.4375}},
          {{49.7109375, 24.75}, {51.169921875, 24.43359375}, {52.41796875, 25.20703125}, {52.787109375, 26.666015625}, {51.99609375, 27.9140625}, {50.537109375, 28.30078125}, {49.25390625, 27.52734375}, {48.919921875, 26.068359375}},
          {{52.06640625, 35.40234375}, {52.06640625, 37.8984375}, {52.06640625, 37.8984375}, {56.77734375, 37.8984375}, {56.77734375, 37.8984375}, {56.77734375, 32.4140625}, {57.271728515625, 31.447265625}, {58.7548828125, 30.48046875}, {64.6875, 28.546875}, {68.009765625, 26.6220703125}, {70.3828125, 23.90625}, {71.806640625, 20.3994140625}, {72.28125, 16.1015625}, {72.28125, 0}, {72.28125, 0}, {16.34765625, 0}, {16.34765625, 0}, {16.34765625, 16.1015625}, {16.822265625, 20.3994140625}, {18.24609375, 23.90625}, {20.619140625, 26.6220703125}, {23.94140625, 28.546875}, {29.8740234375, 30.48046875}, {31.357177734375, 31.447265625}, {31.8515625, 32.4140625}, {31.8515625, 37.8984375}, {31.8515625, 37.8984375}, {36.5625, 37.8984375}, {36.5625, 37.8984375}, {36.5625, 35.40234375}, {36.5625, 35.40234375}, {52.06640625, 35.40234375}},
          {{24.50390625, 43.453125}, {23.818359375, 43.13671875}, {23.58984375, 42.609375}, {24.2490234375, 41.16796875}, {26.2265625, 39.09375}, {27.2109375, 36.84375}, {26.6923828125, 35.7451171875}, {25.13671875, 35.12109375}, {11.98828125, 29.3203125}, {11.63671875, 29.3203125}, {9.6328125, 29.766357421875}, {7.875, 31.1044921875}, {6.36328125, 33.334716796875}, {5.09765625, 36.45703125}, {5.842529296875, 39.73974609375}, {7.6201171875, 42.591796875}, {10.430419921875, 45.01318359375}, {14.2734375, 47.00390625}, {19.360107421875, 49.17919921875}, {25.9013671875, 50.818359375}, {33.897216796875, 51.92138671875}, {43.34765625, 52.48828125}, {45.03515625, 52.453125}, {46.72265625, 52.48828125}, {56.15771484375, 51.92138671875}, {64.142578125, 50.818359375}, {70.67724609375, 49.17919921875}, {75.76171875, 47.00390625}, {79.604736328125, 45.01318359375}, {82.4150390625, 42.591796875}, {84.192626953125, 39.73974609375}, {84.9375, 36.45703125}, {83.674072265625, 33.334716796875}, {82.1689453125, 31.1044921875}, {80.422119140625, 29.766357421875}, {78.43359375, 29.3203125}, {78.08203125, 29.3203125}, {64.8984375, 35.12109375}, {63.3427734375, 35.7451171875}, {62.82421875, 36.84375}, {63.80859375, 39.09375}, {65.7861328125, 41.16796875}, {66.4453125, 42.609375}, {66.2255859375, 43.13671875}, {65.56640625, 43.453125}},
          {{66.4453125, 44.4375}, {67.4736328125, 43.6640625}, {67.81640625, 42.609375}, {67.341796875, 41.0185546875}, {65.91796875, 39.05859375}, {65.1005859375, 38.2939453125}, {64.828125, 37.546875}, {65.1005859375, 36.8525390625}, {65.91796875, 36.17578125}, {77.37890625, 31.39453125}, {78.43359375, 31.18359375}, {79.7080078125, 31.515380859375}, {80.9296875, 32.5107421875}, {83.21484375, 36.4921875}, {82.54248046875, 39.153076171875}, {80.876953125, 41.6162109375}, {78.21826171875, 43.881591796875}, {74.56640625, 45.94921875}, {68.706298828125, 47.98828125}, {62.1298828125, 49.5703125}, {54.837158203125, 50.6953125}, {46.828125, 51.36328125}, {45.140625, 51.3984375}, {45.140625, 51.3984375}, {45.140625, 51.36328125}, {45.140625, 51.36328125}, {43.2421875, 51.36328125}, {35.2177734375, 50.6953125}, {27.9140625, 49.5703125}, {21.3310546875, 47.98828125}, {15.46875, 45.94921875}, {11.832275390625, 43.881591796875}, {9.1845703125, 41.6162109375}, {7.525634765625, 39.153076171875}, {6.85546875, 36.4921875}, {9.140625, 32.5107421875}, {10.3623046875, 31.515380859375}, {11.63671875, 31.18359375}, {12.69140625, 31.39453125}, {24.15234375, 36.17578125}, {24.9697265625, 36.8525390625}, {25.2421875, 37.546875}, {24.9697265625, 38.2939453125}, {24.15234375, 39.05859375}, {22.728515625, 41.0185546875}, {22.25390625, 42.609375}, {22.587890625, 43.6640625}, {23.58984375, 44.4375}}}},
        // A long thin spike wound against a stroke it crosses: where they overlap the winding
        // is zero, leaving a slit whose narrow end has two corners 0.0016 apart. The deep bevels
        // close the slit; as the narrowing widened its points again, one of those corners moved
        // past the edge on the slit's other side, and the two long sides of the slit crossed
        // (edges that near along their ring were taken to meet only at a corner).
        {"slit across a stroke",
         {{{11.232, 22.824}, {11.583, 20.934}, {12.636, 19.368}, {14.5, 21.0}, {14.04, 23.112},
           {14.607, 25.776}, {16.308, 27.864}, {18.891, 29.214}, {22.104, 29.664},
           {21.528, 31.896}, {17.361, 31.248}, {14.076, 29.304}, {11.943, 26.388}},
          {{21.384, 36.576}, {8.874, 18.612}, {21.312, 37.008}}}},
        // A comma whose top ends in a corner 0.15 long turning back sharply: inset by 0.4, the
        // two points of that corner came out 1e-4 apart, an edge too short to weld.
        {"comma under an inset", {{{23.203125, -14.765625}, {25.8837890625, -13.201171875}, {27.87890625, -11.4609375}, {29.2412109375, -9.4833984375}, {30.0234375, -7.20703125}, {30.3046875, -5.6953125}, {37.828125, -5.6953125}, {37.79296875, -5.8359375}, {37.281005859375, -7.716796875}, {36.4833984375, -9.45703125}, {35.400146484375, -11.056640625}, {34.03125, -12.515625}, {32.398681640625, -13.866943359375}, {30.4541015625, -15.1083984375}, {28.197509765625, -16.239990234375}, {25.62890625, -17.26171875}}}},
    };
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolyShape2Array faces = faceArray(contoursOf(c.contours), FaceFillRule::kNonZero);
        for (const glyphsolids::Style& style : styles) {
            SCOPED_TRACE(style.name);
            solidchecks::SolidReport r;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
            EXPECT_FALSE(f.open) << r.openEdges << " open, " << r.nonManifoldEdges
                                 << " non-manifold edges";
            EXPECT_FALSE(f.misoriented) << r.misorientedEdges;
            EXPECT_FALSE(f.intersecting) << r.intersectingPairs;
            EXPECT_FALSE(f.degenerate) << r.degenerateTriangles;
            EXPECT_FALSE(f.shortEdges) << r.shortEdges;
            EXPECT_FALSE(f.volume);
        }
    }
}

// The shares themselves: 1 where nothing collides; where two loops face each other closer than
// twice the reach, only the facing points give way, to just under half the gap, and the sides
// turned away keep the whole bevel; loops that touch keep nothing where they touch and the
// whole bevel elsewhere.
TEST(WallReach, SharesGiveWayOnlyWhereRingsCollide) {
    auto offset = [](const Vector2Array& loop, double d, Vector2Array& out) {
        offsetContour(loop, d, out, 2);
    };
    auto loopOf = [](const Loop& points) {
        Vector2Array a;
        for (const Vector2& p : points)
            a.append(p);
        return a;
    };
    // Corners counter-clockwise from (x0, y0): the points at k = 1, 2 lie on the right side.
    const Vector2Array left = loopOf(rectangle(0, 0, 4, 20));
    const Vector2Array right = loopOf(rectangle(5, 0, 9, 20));
    const Vector2Array touching = loopOf(rectangle(4, 0, 8, 20));
    BevelShares shares;
    // 1 apart: each may grow by just under 0.5 where they face each other.
    findBevelShares({{&left, 2.0, 0.0}, {&right, 2.0, 0.0}}, offset, shares);
    ASSERT_EQ(shares.loops.size(), 2u);
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_LE(shares.loops[0][k] * 2.0, 0.5 - kRingClearance / 2);
        EXPECT_GT(shares.loops[0][k] * 2.0, 0.5 - 2.0 / 64 - kRingClearance);
        EXPECT_DOUBLE_EQ(shares.loops[1][3 * (k - 1)], shares.loops[0][k]);
    }
    EXPECT_EQ(shares.loops[0][0], 1.0);
    EXPECT_EQ(shares.loops[0][3], 1.0);
    EXPECT_EQ(shares.loops[1][1], 1.0);
    EXPECT_EQ(shares.loops[1][2], 1.0);
    EXPECT_EQ(shares.kept.narrowedLoops, 2);
    EXPECT_DOUBLE_EQ(shares.kept.narrowest, shares.loops[0][1]);
    EXPECT_GT(shares.kept.kept, shares.kept.narrowest);
    EXPECT_LT(shares.kept.kept, 1.0);

    findBevelShares({{&left, 0.4, 0.0}, {&right, 0.4, 0.0}}, offset, shares);
    EXPECT_FALSE(shares.kept.narrowed());
    EXPECT_EQ(shares.kept.narrowest, 1.0);
    EXPECT_EQ(shares.kept.kept, 1.0);

    // Loops that touch (or lie closer than the clearance, as two contours of a glyph a hair
    // apart) keep nothing where they touch, yet keep the bevel on their sides turned away: the
    // contact stays when every point there keeps nothing, and no narrowing clears it.
    const Vector2Array hairApart = loopOf(rectangle(4 + kRingClearance / 2, 0, 8, 20));
    for (const Vector2Array* other : {&touching, &hairApart}) {
        findBevelShares({{&left, 0.4, 0.0}, {other, 0.4, 0.0}}, offset, shares);
        EXPECT_EQ(shares.kept.narrowest, 0.0);
        EXPECT_EQ(shares.loops[0][1], 0.0);
        EXPECT_EQ(shares.loops[1][0], 0.0);
        EXPECT_EQ(shares.loops[0][0], 1.0);
        EXPECT_EQ(shares.loops[1][1], 1.0);
        EXPECT_DOUBLE_EQ(shares.kept.kept, 0.5);
    }

    // Inward: a stroke 4 wide takes an inset of just under 2 on every side.
    findBevelShares({{&left, 0.0, -3.0}}, offset, shares);
    EXPECT_LT(shares.kept.narrowest * 3.0, 2.0);
    EXPECT_GT(shares.kept.narrowest * 3.0, 2.0 - 3.0 / 32);
}

// Every closed style meets its caps exactly: a round bevel whose flattening ends a hair off the
// face (0.013% of the depth inside it, 0.01% short of the back) still closes onto its caps, with
// no slit and no sliver edge; the face's own round bevel does too.
TEST(ExtrudedSolid, BevelEndsMeetTheCaps) {
    const PolyShape2Array faces =
        faceArray(contoursOf({rectangle(0, 0, 30, 20), reversedLoop(circle(15, 10, 5, 32))}),
                  FaceFillRule::kNesting);
    const ProfileGeometry hair = profileOf(
        {{{0.004, 0}, {3, 10}, {5.2, 30}, {6, 50}, {5.2, 70}, {3, 90}, {-0.013, 99.99}}});
    const ProfileGeometry round = glyphsolids::defaultBevel();
    for (const ProfileGeometry* bevel : {&hair, &round}) {
        int firstWall = 0;
        const PackedObjDB mesh = solidOf(faces, *bevel, firstWall);
        const solidchecks::SolidReport r = solidchecks::checkSolid(mesh, firstWall);
        EXPECT_EQ(r.openEdges, 0);
        EXPECT_EQ(r.nonManifoldEdges, 0);
        EXPECT_EQ(r.misorientedEdges, 0);
        EXPECT_EQ(r.intersectingPairs, 0);
        EXPECT_EQ(r.shortEdges, 0);
        // The walls' first and last rings lie on the caps' outline and planes.
        const Bounds3D box = PackedObjDB(mesh).computeBounds();
        EXPECT_FLOAT_EQ(box.maxZ, float(kDepth / 2));
        EXPECT_FLOAT_EQ(box.minZ, float(-kDepth / 2));
    }
}

// Cap pieces with corners in a straight line (where a stroke meets a bar, the corners of the
// neighbouring pieces lie on the bar's edge) are drawn as fans without zero-area triangles, front
// and back, and still close onto every wall.
TEST(ExtrudedSolid, CapPiecesHaveNoZeroAreaTriangles) {
    const ProfileGeometry flat = profileOf({{{0, 0}, {0, 100}}});
    const std::vector<std::pair<ProfileGeometry, FaceFillRule>> outlines = {
        // A T: the bar's lower edge holds the stem's two corners.
        {contoursOf({{{0, 8}, {4, 8}, {4, 0}, {6, 0}, {6, 8}, {10, 8}, {10, 10}, {0, 10}}}),
         FaceFillRule::kNesting},
        // A cross: every arm's root lies on the other arms' edges.
        {contoursOf({{{4, 0}, {6, 0}, {6, 4}, {10, 4}, {10, 6}, {6, 6}, {6, 10}, {4, 10}, {4, 6},
                     {0, 6}, {0, 4}, {4, 4}}}),
         FaceFillRule::kNesting},
        // A stroke crossing itself beside a bar: the cutter leaves a piece whose corners all lie
        // on the bar's edge, which goes into the piece across it.
        {contoursOf({{{4.464, 42.12}, {4.464, 46.152}, {3.924, 47.952}, {12.168, 49.032},
                      {9.324, 48.42}, {12.168, 28.08}, {2.736, 29.088}, {3.888, 29.844},
                      {4.464, 31.608}, {4.464, 40.464}, {0.792, 40.464}}}),
         FaceFillRule::kNonZero},
    };
    for (const auto& [outline, rule] : outlines) {
        const PolyShape2Array faces = faceArray(outline, rule);
        int firstWall = 0;
        const PackedObjDB mesh = solidOf(faces, flat, firstWall);
        const solidchecks::SolidReport r = solidchecks::checkSolid(mesh, firstWall);
        EXPECT_EQ(r.degenerateTriangles, 0);
        EXPECT_TRUE(r.closed());
        EXPECT_TRUE(r.oriented());
        EXPECT_NEAR(flux(mesh, 2), faces[0].getArea() * kDepth, 1e-4 * faces[0].getArea() * kDepth);
    }
}

// A sample of real glyphs (every fourth printable character of each test font, at the Render
// quality and the finest, each with one of the standard styles in turn, so that every style
// meets several glyphs): closed, consistently oriented, walls that do not intersect, no zero-area
// triangles or short edges, and volumes within the face's bounds.
class GlyphSolids : public ::testing::TestWithParam<int> {};

TEST_P(GlyphSolids, SampleIsSound) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[GetParam()];
    const std::unique_ptr<tolbrent::Font> font = glyphfaces::printableFont(file, "Test");
    if (!font) GTEST_SKIP() << file.path << " is not installed";
    ASSERT_FALSE(font->parseFailed) << font->getErrorMessage();
    const std::vector<glyphsolids::Style> styles = glyphsolids::standardStyles();
    for (int quality = 0; quality < 2; ++quality) {
        for (int code = 33 + GetParam(); code < 127; code += 4) {
            const PolyShape2Array faces =
                glyphsolids::glyphFace(*font->getGlyphOutline(code), glyphsolids::kQualities[quality]);
            const glyphsolids::Style& style = styles[(code + 5 * quality) % styles.size()];
            SCOPED_TRACE(std::string("character ") + char(code) + ", " + style.name +
                         (quality ? ", finest" : ", render"));
            solidchecks::SolidReport r;
            const glyphsolids::Failures f = glyphsolids::checkGlyphSolid(faces, style, &r);
            EXPECT_FALSE(f.open) << r.openEdges << " open, " << r.nonManifoldEdges
                                 << " non-manifold edges";
            EXPECT_FALSE(f.misoriented) << r.misorientedEdges;
            EXPECT_FALSE(f.intersecting) << r.intersectingPairs;
            EXPECT_FALSE(f.degenerate) << r.degenerateTriangles;
            EXPECT_FALSE(f.shortEdges) << r.shortEdges;
            EXPECT_FALSE(f.volume);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, GlyphSolids,
                         ::testing::Range(0, int(std::size(glyphfaces::kFonts))));
