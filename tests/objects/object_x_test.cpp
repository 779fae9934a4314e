// The extruded object: its keyword block (written lines, older lines, styles and faces named
// before they exist), scenes of outline and text-character objects saved and reloaded, the
// wiring and settings of its port chain with the recomputations a change causes at each quality,
// the meshing that warps force, and damaged input (missing face, style or character, degenerate
// depths and angles, values that are not numbers).

#include "objects/extrusion/object_x.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/matrix_ops.h"
#include "objects/base/object_ports.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/keyword_blocks.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

constexpr int kQualities[] = {kQualityPreview2D, kQualityPreview, kQualityRender};

class ObjectXTest : public ::testing::Test {
  protected:
    ObjectXTest() {
        registerTextBlockClass();
        makeRectProfile(scene, "Plate", 40, 20);
        makeBevelProfile(scene, "Round", 3);
        makeBevelProfile(scene, "Chisel", 1);
        fixture.defaultStyle->setPerimProfile("Round");
    }

    ObjectX* make(const char* name, const char* face = "Plate",
                  const char* style = ObjectXStyle::kDefaultStyleName) {
        auto* o = new ObjectX(&scene, name);
        o->setFace(face);
        o->setStyle(style);
        return o;
    }

    // Every port of every quality computed once.
    static void computeAll(ObjectX& o) {
        for (int q : kQualities)
            o.getDynamicGeometry(q, nullptr);
    }

    ScopedBuilders scoped;
    CountingBuilders& builders = scoped.builders;
    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;
};

// The lines of the object's own part of its block (from the face line on).
std::string ownLines(ObjectX& o) {
    const std::string text = blockText(o);
    return text.substr(text.find(" face "));
}

}  // namespace

TEST_F(ObjectXTest, NewObjectWritesItsLines) {
    auto* o = new ObjectX(&scene, "Bare");
    EXPECT_EQ(o->getObjectKind(), Object::kKindExtruded);
    EXPECT_EQ(o->getUpdateFlags(), 7u);
    EXPECT_EQ(o->getStyle(), nullptr);
    EXPECT_EQ(ownLines(*o),
              " face \"\"\n"
              " style \"\"\n"
              " smoothnessPreview 20\n"
              " smoothnessRender 50\n"
              " selected 0\n"
              " meshingOn 0\n"
              " draftTileResolution 25 25\n"
              " bestTileResolution 15 15\n"
              " draftEdgeMeshing 10\n"
              " bestEdgeMeshing 5\n"
              "end ObjectX\n");
    EXPECT_NE(blockText(*o).find(" hardShadingAngle 40\n"), std::string::npos);
    // Without a style nothing is computed.
    EXPECT_EQ(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_EQ(builders.faces, 0);
}

TEST_F(ObjectXTest, FlatnessOfOlderFilesBecomesSmoothness) {
    struct Case {
        const char* line;
        double preview;
        double render;
    } cases[] = {
        {"flatPreview 0.5", 17.2222, 50.0}, {"flatPreview 3", 10.0, 50.0},
        {"flatPreview 9.1", 1.0, 50.0},     {"flatPreview 10", 0.0, 50.0},
        {"flatPreview 12", 20.0, 50.0},     {"flatRender 12", 20.0, 50.0},
        {"flatPreview -1", 10.5556, 50.0},  {"flatPreview 0", 20.0, 50.0},
        {"flatRender 2", 20.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto* o = new ObjectX(&scene, nullptr);
        o->setSmoothnessPreview(5.0);
        o->setSmoothnessRender(5.0);
        o->setSmoothnessPreview(20.0);
        o->setSmoothnessRender(50.0);
        const LoadResult r =
            readBlockInto(std::string("begin ObjectX\n ") + c.line + "\nend ObjectX\n", *o);
        EXPECT_EQ(r.failures, 0) << r.errors;
        EXPECT_NEAR(o->getSmoothnessPreview(), c.preview, 1e-3);
        EXPECT_NEAR(o->getSmoothnessRender(), c.render, 1e-3);
        deleteSceneMember(o);
    }
}

TEST_F(ObjectXTest, OlderAndIgnoredLinesReadWithoutTrace) {
    auto* o = new ObjectX(&scene, "Old");
    const LoadResult r = readBlockInto(
        "begin ObjectX\n name \"Old\"\n extrusionStyle \"ExtrusionNoodle\"\n mapAutoFit on\n"
        " mapType Planar\n mapScale 1 2 3\n mapPosition 0 0 0\n mapRotation 0 90 0\n"
        " mapRepeatX 1\n mapRepeatY off\n mapMirrorX 0\n mapMirrorY 1\n mapProportional on\n"
        " face \"Plate\"\n style \"NotYet\"\nend ObjectX\n",
        *o);
    EXPECT_EQ(r.failures, 0) << r.errors;
    // A style that does not exist yet gives the default style at once.
    EXPECT_EQ(o->getStyle(), fixture.defaultStyle);
    EXPECT_STREQ(o->getStyleRef().getName(), "defaultObjXStyle");
    EXPECT_FALSE(o->isNoodle());
    const std::string text = blockText(*o);
    for (const char* absent : {"map", "extrusionStyle", "flat"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // A wrong class name fails the end line.
    auto* p = new ObjectX(&scene, "P");
    EXPECT_EQ(readBlockInto("begin ObjectX\nend ObjectXStyle\n", *p).failures, 1);
}

// Whatever lines a block lacks, the object read from it is saved so that it reads back the same:
// a block without a style line takes the default style; an empty style line is kept, never
// replaced by the default.
TEST_F(ObjectXTest, BlockWithoutStyleOrFaceLineReadsBackAsSaved) {
    auto* chosen = new ObjectXStyle(&scene, "Chosen");
    struct Case {
        const char* lines;
        ObjectXStyle* style;
        const char* styleName;
    } cases[] = {
        {"", fixture.defaultStyle, "defaultObjXStyle"},
        {" face \"Plate\"\n", fixture.defaultStyle, "defaultObjXStyle"},
        {" style \"\"\n", nullptr, ""},
        {" style \"Chosen\"\n style \"\"\n", nullptr, ""},
        {" style \"Chosen\"\n", chosen, "Chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto* read = new ObjectX(&scene, nullptr);
        const LoadResult first =
            readBlockInto(std::string("begin ObjectX\n") + c.lines + "end ObjectX\n", *read);
        EXPECT_EQ(first.failures, 0) << first.errors;
        EXPECT_EQ(read->getStyle(), c.style);
        EXPECT_STREQ(read->getStyleRef().getName(), c.styleName);
        EXPECT_NE(blockText(*read).find(std::string(" style \"") + c.styleName + "\"\n"),
                  std::string::npos);
        auto* again = new ObjectX(&scene, nullptr);
        const LoadResult second = readBlockInto(blockText(*read), *again);
        EXPECT_EQ(second.failures, 0) << second.errors;
        EXPECT_EQ(ownLines(*again), ownLines(*read));
        deleteSceneMember(again);
        deleteSceneMember(read);
    }
}

TEST_F(ObjectXTest, OutlineObjectsSavedAndReloadedEqual) {
    auto* lathe = new ObjectXStyle(&scene, "LatheStyle");
    lathe->setExtrusionStyle(ObjectXStyle::kLathe);
    lathe->setPerimProfile("Round");
    lathe->setBuildAngleEnd(180.0);
    ObjectX* a = make("Slab");
    a->setSmoothnessPreview(12.0);
    a->setSmoothnessRender(33.5);
    a->setMeshingOn(true);
    a->setDraftTileResolution({8.0, 9.0});
    a->setBestTileResolution({4.0, 3.0});
    a->setDraftEdgeMeshing(7.0);
    a->setBestEdgeMeshing(1.5);
    a->setHardShadingAngle(25.0, false);
    a->getTransform().setTranslate({1, 2, 3});
    ObjectX* b = make("Vase", "Chisel", "LatheStyle");
    scene.addToSelection(b);

    const std::string text = writeSceneText(scene);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(error, "");
    auto* a2 = ObjectX::fromMember(again.findMember(kMemberTypeObject, "Slab"));
    auto* b2 = ObjectX::fromMember(again.findMember(kMemberTypeObject, "Vase"));
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->getFace(), findProfile(again, "Plate"));
    EXPECT_EQ(a2->getStyle(), findObjectXStyle(again, "defaultObjXStyle"));
    EXPECT_EQ(a2->getSmoothnessPreview(), 12.0);
    EXPECT_EQ(a2->getSmoothnessRender(), 33.5);
    EXPECT_TRUE(a2->isMeshingOn());
    EXPECT_EQ(a2->getDraftTileResolution(), (Vector2{8.0, 9.0}));
    EXPECT_EQ(a2->getBestTileResolution(), (Vector2{4.0, 3.0}));
    EXPECT_EQ(a2->getDraftEdgeMeshing(), 7.0);
    EXPECT_EQ(a2->getBestEdgeMeshing(), 1.5);
    EXPECT_EQ(a2->getHardShadingAngle(), 25.0);
    EXPECT_EQ(a2->getTransform().getTranslate(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(b2->isLathe());
    EXPECT_TRUE(b2->isSelected());
    EXPECT_FALSE(a2->isSelected());
    EXPECT_EQ(b2->getOutlineProfile(), findProfile(again, "Round"));
    EXPECT_EQ(b2->getSectionProfile(), findProfile(again, "Chisel"));
    EXPECT_TRUE(b2->getStyle()->isEqual(*lathe));
    EXPECT_EQ(writeSceneText(again), text);
}

TEST_F(ObjectXTest, TextCharacterObjectsSavedAndReloadedEqual) {
    auto* block = new TextBlock(&scene, "Title");
    auto* glyph = new ProfileT(&scene, "Title_O", block, 0);
    // An "O": an outer square and a square hole.
    glyph->setOutline(outlineOf({polyline({{0, 0}, {10, 0}, {10, 12}, {0, 12}}, true),
                                 polyline({{3, 3}, {3, 9}, {7, 9}, {7, 3}}, true)}));
    ObjectX* o = make("O", "Title_O");
    make("Slab");
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(builders.lastFaceBox.maxY, 12.0);

    const std::string text = writeSceneText(scene);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    auto* o2 = ObjectX::fromMember(again.findMember(kMemberTypeObject, "O"));
    ASSERT_NE(o2, nullptr);
    // The text subsystem knows it for a character of its block.
    TextBlock* title = nullptr;
    EXPECT_TRUE(isTextObject(o2, &title));
    EXPECT_EQ(title, again.findMember(kMemberTypeTextBlock, "Title"));
    EXPECT_EQ(getObjectTextBlock(o2), title);
    EXPECT_FALSE(isTextObject(again.findMember(kMemberTypeObject, "Slab")));
    auto* face = ProfileT::fromMember(o2->getFace());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTextBlock(), again.findMember(kMemberTypeTextBlock, "Title"));
    EXPECT_TRUE(face->getOutline()->equals(*glyph->getOutline()));
    // Its geometry is built from the character's two contours.
    builders.faces = 0;
    ASSERT_NE(o2->getDynamicGeometry(kQualityRender, nullptr), nullptr);
    EXPECT_EQ(builders.faces, 1);
    EXPECT_EQ(o2->getFacePort(kQualityRender)->faces().count(), 2);
    EXPECT_EQ(writeSceneText(again), text);
}

TEST_F(ObjectXTest, PortsAreWiredToTheFaceTheStyleAndEachOther) {
    ObjectX* o = make("W");
    for (int q : kQualities) {
        SCOPED_TRACE(q);
        EXPECT_EQ(o->getFacePort(q)->profileInput().getSourcePort(),
                  findProfile(scene, "Plate")->getFlattenedPort(q));
        EXPECT_EQ(o->getFrontBackPort(q)->faceInput().getSourcePort(), o->getFacePort(q));
        ObjectX::GeometryPort* g = o->getGeometryPort(q);
        EXPECT_EQ(g->faceInput().getSourcePort(), o->getFacePort(q));
        EXPECT_EQ(g->capsInput().getSourcePort(), o->getFrontBackPort(q));
        EXPECT_EQ(g->perimeterInput().getSourcePort(),
                  fixture.defaultStyle->getFlattenedPort(ObjectXStyle::kPerimeter, q));
        EXPECT_EQ(g->holeInput().getSourcePort(),
                  fixture.defaultStyle->getFlattenedPort(ObjectXStyle::kHole, q));
        EXPECT_EQ(o->getDynPort(q)->input().getSourcePort(), g);
        EXPECT_EQ(o->getBoundsPort(q)->input().getSourcePort(), o->getDynPort(q));
    }
    // A lathe's Preview2D face is its path, mirrored; the other qualities flatten the face.
    auto* lathe = new ObjectXStyle(&scene, "L");
    lathe->setExtrusionStyle(ObjectXStyle::kLathe);
    lathe->setPerimProfile("Round");
    o->setStyle("L");
    EXPECT_EQ(o->getFacePort(kQualityPreview2D)->profileInput().getSourcePort(),
              findProfile(scene, "Round")->getFlattenedPort(kQualityPreview2D));
    const auto* flattening = dynamic_cast<const Profile::FlattenedProfileSettings*>(
        o->getFacePort(kQualityPreview2D)->profileInput().getSettings());
    ASSERT_NE(flattening, nullptr);
    EXPECT_EQ(flattening->applyMirror, 1);
    EXPECT_EQ(o->getFacePort(kQualityPreview)->profileInput().getSourcePort(),
              findProfile(scene, "Plate")->getFlattenedPort(kQualityPreview));
}

TEST_F(ObjectXTest, SettingsFollowTheObjectAndTheStyle) {
    ObjectX* o = make("S");
    ObjectXStyle* s = fixture.defaultStyle;
    o->setSmoothnessPreview(0.5);
    o->setSmoothnessRender(0.0);
    s->setFrontFaceOffset(0.7);
    s->setDepth(12.0);
    auto faceOf = [&](int q) {
        return *static_cast<const ObjectX::FaceSettings*>(o->getFacePort(q)->getSettings());
    };
    auto capsOf = [&](int q) {
        return *static_cast<const ObjectX::FrontBackGeometrySettings*>(
            o->getFrontBackPort(q)->getSettings());
    };
    auto geometryOf = [&](int q) {
        return *static_cast<const ObjectX::GeometrySettings*>(o->getGeometryPort(q)->getSettings());
    };
    EXPECT_EQ(faceOf(kQualityPreview2D).chordTolerance, 0.1);
    EXPECT_EQ(faceOf(kQualityPreview2D).frontFaceOffset, 0.0);
    EXPECT_EQ(faceOf(kQualityPreview).chordTolerance, 20.0);
    EXPECT_EQ(faceOf(kQualityPreview).segmentsPerCurve, 1);
    EXPECT_EQ(faceOf(kQualityPreview).frontFaceOffset, 0.7);
    EXPECT_EQ(faceOf(kQualityRender).chordTolerance, 10.0);
    EXPECT_EQ(capsOf(kQualityPreview2D).capParts, 1);
    EXPECT_EQ(capsOf(kQualityPreview2D).depth, 0.0);
    EXPECT_EQ(capsOf(kQualityPreview).capParts, 3);
    EXPECT_EQ(capsOf(kQualityPreview).depth, 12.0);
    EXPECT_EQ(capsOf(kQualityRender).tileResolutionX, 15.0);
    EXPECT_EQ(geometryOf(kQualityPreview2D).partFlags, 1);
    EXPECT_EQ(geometryOf(kQualityPreview2D).addOutlineBounds, 1);
    EXPECT_EQ(geometryOf(kQualityRender).partFlags, 15);
    EXPECT_EQ(geometryOf(kQualityRender).edgeMeshing, 5.0);
    EXPECT_EQ(geometryOf(kQualityPreview).buildCaps, 1);

    // The cap mask: the front cap needs a flat tail, the back cap a flat head.
    struct Case {
        int32_t head, tail;
        int mask;
    } cases[] = {{2, 2, 3}, {5, 2, 1}, {2, 5, 2}, {5, 6, 0}};
    for (const Case& c : cases) {
        s->setHeadCapType(c.head);
        s->setTailCapType(c.tail);
        EXPECT_EQ(ObjectX::capMask(*s), c.mask) << c.head << " " << c.tail;
        EXPECT_EQ(capsOf(kQualityRender).capParts, c.mask);
    }
}

TEST_F(ObjectXTest, ChangingTheBevelProfileRecomputesOnlyTheGeometryPorts) {
    ObjectX* o = make("B");
    computeAll(*o);
    PortCounts before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = portCounts(*o, kQualities[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(before[i], (PortCounts{1, 1, 1})) << kQualities[i];

    fixture.defaultStyle->setPerimProfile("Chisel");
    computeAll(*o);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kQualities[i]);
        EXPECT_EQ(portCounts(*o, kQualities[i]), (PortCounts{1, 1, 2}));
    }
    // An edit of the bevel's outline does the same through the stamps.
    findProfile(scene, "Chisel")
        ->getProfilePort()
        ->setOutline(outlineOf({polyline({{0, 0}, {2, 2}, {2, 4}})}));
    computeAll(*o);
    for (int q : kQualities)
        EXPECT_EQ(portCounts(*o, q), (PortCounts{1, 1, 3})) << q;
    // Asking again computes nothing.
    computeAll(*o);
    for (int q : kQualities)
        EXPECT_EQ(portCounts(*o, q), (PortCounts{1, 1, 3})) << q;
}

TEST_F(ObjectXTest, AStyleWithoutAHoleBevelBuildsTheMeshOnceUntilItGetsOne) {
    auto* style = new ObjectXStyle(&scene, "NoHole");
    style->setTrackProfile(false);
    style->setPerimProfile("Round");
    ASSERT_EQ(style->getHoleProfile(), nullptr);
    ObjectX* o = make("H", "Plate", "NoHole");
    computeAll(*o);
    o->updatePortSettings();  // answers the new object's rebuild request, as below
    computeAll(*o);
    // Every request after that is answered from the built mesh: a missing hole bevel is no
    // reason to build again (a long text asked for its boxes would rebuild every character).
    const PortCounts settled[3] = {portCounts(*o, kQualityPreview2D),
                                   portCounts(*o, kQualityPreview),
                                   portCounts(*o, kQualityRender)};
    computeAll(*o);
    computeAll(*o);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(portCounts(*o, kQualities[i]), settled[i]) << kQualities[i];
    // A hole bevel given later reaches the mesh.
    style->setHoleProfile("Chisel");
    computeAll(*o);
    EXPECT_EQ(portCounts(*o, kQualityPreview).geometry, settled[1].geometry + 1);
}

TEST_F(ObjectXTest, EachChangeRecomputesWhatDependsOnIt) {
    struct Case {
        const char* label;
        void (*change)(ObjectX&, ObjectXStyle&);
        PortCounts preview2D, preview, render;  // computations added by the change
    } cases[] = {
        {"best edge meshing",
         [](ObjectX& o, ObjectXStyle&) { o.setBestEdgeMeshing(1.0); },
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 1}},
        {"equal smoothness",
         [](ObjectX& o, ObjectXStyle&) { o.setSmoothnessPreview(20.0); },
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"depth",
         [](ObjectX&, ObjectXStyle& s) { s.setDepth(3.0); },
         {0, 0, 0},
         {0, 1, 1},
         {0, 1, 1}},
        {"spike angle",
         [](ObjectX&, ObjectXStyle& s) { s.setSpikeAngle(20.0); },
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1}},
        {"face outline",
         [](ObjectX& o, ObjectXStyle&) {
             o.getFace()->getProfilePort()->setOutline(
                 outlineOf({polyline({{0, 0}, {5, 0}, {5, 5}}, true)}));
         },
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1}},
        {"hole scale while tracking",
         [](ObjectX&, ObjectXStyle& s) { s.setHoleXScale(3.0); },
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"mitre",
         [](ObjectX&, ObjectXStyle& s) { s.setMitreMethod(1); },
         {0, 0, 1},
         {0, 0, 1},
         {0, 0, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ObjectX* o = make(("C" + std::to_string(n++)).c_str());
        auto* style = new ObjectXStyle(&scene, ("St" + std::to_string(n)).c_str());
        style->setPerimProfile("Round");
        o->setStyle(style->getName());
        computeAll(*o);
        // The first build answers the new object's rebuild request; the next push of settings
        // (without it) builds once more.
        o->updatePortSettings();
        computeAll(*o);
        const PortCounts base[3] = {portCounts(*o, kQualityPreview2D),
                                    portCounts(*o, kQualityPreview),
                                    portCounts(*o, kQualityRender)};
        c.change(*o, *style);
        computeAll(*o);
        const PortCounts* expected[3] = {&c.preview2D, &c.preview, &c.render};
        for (int i = 0; i < 3; ++i) {
            const PortCounts now = portCounts(*o, kQualities[i]);
            const PortCounts added{now.face - base[i].face, now.caps - base[i].caps,
                                   now.geometry - base[i].geometry};
            EXPECT_EQ(added, *expected[i]) << kQualities[i];
        }
    }
}

TEST_F(ObjectXTest, InvalidatingLatheGeometryRebuildsOnlyALathesGeometry) {
    const struct {
        const char* label;
        int extrusion;
        int geometryBuilds;  // at each quality
    } cases[] = {{"lathe", ObjectXStyle::kLathe, 1}, {"vector", ObjectXStyle::kVectorExtrusion, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* style = new ObjectXStyle(&scene, ("Turned" + std::to_string(n)).c_str());
        style->setPerimProfile("Round");
        style->setExtrusionStyle(c.extrusion);
        ObjectX* o = make(("T" + std::to_string(n++)).c_str(), "Plate", style->getName());
        computeAll(*o);
        o->updatePortSettings();
        computeAll(*o);
        PortCounts base[3];
        for (int i = 0; i < 3; ++i) base[i] = portCounts(*o, kQualities[i]);
        o->invalidateLatheGeometry();
        computeAll(*o);
        for (int i = 0; i < 3; ++i) {
            const PortCounts now = portCounts(*o, kQualities[i]);
            const PortCounts added{now.face - base[i].face, now.caps - base[i].caps,
                                   now.geometry - base[i].geometry};
            EXPECT_EQ(added, (PortCounts{0, 0, c.geometryBuilds})) << kQualities[i];
        }
    }
}

TEST_F(ObjectXTest, WarpsForceTheTileGridAndItStays) {
    ObjectX* o = make("Warped");
    o->addWarpInstance(WarpInstance());
    o->updateAfterWarps();
    EXPECT_TRUE(o->isMeshingOn());
    EXPECT_EQ(o->getDraftTileResolution(), (Vector2{10.0, 10.0}));
    EXPECT_EQ(o->getBestTileResolution(), (Vector2{5.0, 5.0}));
    EXPECT_EQ(o->getDraftEdgeMeshing(), 5.0);
    EXPECT_EQ(o->getBestEdgeMeshing(), 2.0);
    o->clearWarpInstances();
    o->updateAfterWarps();
    EXPECT_TRUE(o->isMeshingOn());
    const std::string text = blockText(*o);
    EXPECT_NE(text.find(" meshingOn 1\n draftTileResolution 10 10\n"
                        " bestTileResolution 5 5\n draftEdgeMeshing 5\n"
                        " bestEdgeMeshing 2\n"),
              std::string::npos)
        << text;
}

TEST_F(ObjectXTest, QueriesThatDependOnTheStyle) {
    ObjectX* o = make("Q");
    auto* bare = new ObjectX(&scene, "Bare");
    EXPECT_TRUE(bare->hasCompleteCaps());
    EXPECT_EQ(bare->getMaterialStacks(Object::kFront), nullptr);
    bare->resetMaterials();
    bare->setPartMaterial(0, "defaultMtl", 1);
    EXPECT_TRUE(o->hasCompleteCaps());
    fixture.defaultStyle->setPartFlag(false, ObjectXStyle::kBackPart);
    EXPECT_FALSE(o->hasCompleteCaps());
    EXPECT_EQ(o->getMaterialStacks(Object::kFront), &fixture.defaultStyle->getSavedStacks(1));
    EXPECT_EQ(o->getStyleMaterialStacks(Object::kBack), &fixture.defaultStyle->getWorkingStacks(0));

    // The ready quality: Render serves a preview request only when it is current.
    EXPECT_EQ(o->chooseReadyQuality(kQualityRender), kQualityPreview);
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(o->chooseReadyQuality(kQualityRender), kQualityRender);
    EXPECT_EQ(o->chooseReadyQuality(kQualityPreview), kQualityRender);
    o->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(o->chooseReadyQuality(kQualityPreview), kQualityPreview);

    // Equivalence: the same face entry; the same style, or styles with equal stacks.
    ObjectX* same = make("Same");
    ObjectX* other = make("Other", "Chisel");
    EXPECT_TRUE(o->isEquivalentTo(0, *same));
    EXPECT_FALSE(o->isEquivalentTo(0, *other));
    EXPECT_TRUE(o->isEquivalentTo(1, *other));
    auto* styled = new ObjectXStyle(&scene, "Styled");
    other->setStyle("Styled");
    EXPECT_TRUE(o->isEquivalentTo(1, *other));
    new FakeMaterial(&scene, "Lime");
    styled->setPartMaterial(0, "Lime", 1);
    EXPECT_FALSE(o->isEquivalentTo(1, *other));
    EXPECT_FALSE(o->isEquivalentTo(2, *same));
    EXPECT_FALSE(o->isEquivalentTo(1, *bare));

    // The parent's group number.
    auto* group = new ObjectX(&scene, "|ORVIK_GROUP42");
    o->linkParent(group);
    EXPECT_EQ(o->getParentGroupNumber(), 42);
    o->linkParent(same);
    EXPECT_EQ(o->getParentGroupNumber(), 0);
}

TEST_F(ObjectXTest, BoundsComeFromTheBuiltMeshOrTheTranslatePoint) {
    ObjectX* o = make("Box");
    fixture.defaultStyle->setDepth(6.0);
    Bounds3D box;
    o->computeBounds(box, kQualityRender);
    EXPECT_EQ(box, Bounds3D(Vector3{0, 0, 0}, Vector3{40, 20, 6}));
    // Without builders the port yields nothing: the translate point stands for the box.
    ObjectX* empty = make("Empty", "Missing");
    empty->getTransform().setTranslate({4, 5, 6});
    empty->computeBounds(box, kQualityPreview);
    EXPECT_EQ(box, Bounds3D(Vector3{4, 5, 6}, Vector3{4, 5, 6}));
}

TEST_F(ObjectXTest, DamagedInputNeverCrashesOrLoops) {
    // The face profile deleted: no geometry, and a face made later under the name is used.
    ObjectX* o = make("Orphan", "Doomed");
    ProfileI* doomed = makeRectProfile(scene, "Doomed", 5, 5);
    o->setFace("Doomed");
    ASSERT_NE(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    deleteSceneMember(doomed);
    EXPECT_EQ(o->getFace(), nullptr);
    EXPECT_EQ(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_NE(blockText(*o).find(" face \"Doomed\"\n"), std::string::npos);
    makeRectProfile(scene, "Doomed", 7, 7);
    o->connectPorts();
    EXPECT_NE(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr);

    // The style deleted: the object keeps its name and computes nothing more; nothing crashes.
    auto* gone = new ObjectXStyle(&scene, "Gone");
    ObjectX* styled = make("Styled", "Plate", "Gone");
    deleteSceneMember(gone);
    EXPECT_EQ(styled->getStyle(), nullptr);
    styled->updatePortSettings();
    EXPECT_TRUE(styled->hasCompleteCaps());
    computeAll(*styled);

    // A character whose block lost it keeps the outline the profile holds.
    auto* block = new TextBlock(&scene, "Short");
    auto* glyph = new ProfileT(&scene, "Short_9", block, 9);
    glyph->setOutline(outlineOf({polyline({{0, 0}, {4, 0}, {4, 4}}, true)}));
    ObjectX* character = make("Nine", "Short_9");
    EXPECT_NE(character->getDynamicGeometry(kQualityRender, nullptr), nullptr);

    // Depths of 0 and below, lathes of 0 degrees, and values that are not numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        void (*apply)(ObjectX&, ObjectXStyle&, double);
    } cases[] = {
        {"zero depth", [](ObjectX&, ObjectXStyle& s, double) { s.setDepth(0.0); }},
        {"negative depth", [](ObjectX&, ObjectXStyle& s, double) { s.setDepth(-5.0); }},
        {"zero lathe",
         [](ObjectX&, ObjectXStyle& s, double) {
             s.setExtrusionStyle(ObjectXStyle::kLathe);
             s.setBuildAngleStart(0.0);
             s.setBuildAngleEnd(0.0);
         }},
        {"NaN translate",
         [](ObjectX& o, ObjectXStyle&, double v) {
             o.getTransform().setTranslate({v, 0, v});
         }},
        {"NaN depth", [](ObjectX&, ObjectXStyle& s, double v) { s.setDepth(v); }},
        {"NaN smoothness", [](ObjectX& o, ObjectXStyle&, double v) { o.setSmoothnessRender(v); }},
        {"NaN tiles",
         [](ObjectX& o, ObjectXStyle&, double v) {
             o.setBestTileResolution({v, v});
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* s = new ObjectXStyle(&scene, ("D" + std::to_string(n)).c_str());
        s->setPerimProfile("Round");
        ObjectX* d = make(("Dmg" + std::to_string(n++)).c_str(), "Plate", s->getName());
        c.apply(*d, *s, nan);
        computeAll(*d);
        const int before = builders.geometries;
        // A value that is not a number compares unequal to itself: each request recomputes
        // at most once and never loops.
        computeAll(*d);
        EXPECT_LE(builders.geometries - before, 3);
        Bounds3D box;
        d->computeBounds(box, kQualityPreview);
    }
}

TEST_F(ObjectXTest, TheBuiltMeshIsFinishedWithTheStylesMaterials) {
    ObjectX* o = make("Mapped");
    fixture.defaultStyle->setDepth(10.0);
    new FakeMaterial(&scene, "Oak");
    o->setPartMaterial(0, "Oak", 1);
    MaterialStack* stack = fixture.defaultStyle->getMaterialStack(0, 1);
    MaterialStackItem* first = stack->getItem(0);
    first->mappingStyle = kMappingPlanarZ;
    first->tilingStyle = kTilingNone;
    first->applyWidth = first->applyHeight = 100.0;
    o->syncMaterialStacks();
    PackedObjDB* mesh = o->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(mesh, nullptr);
    // The box spans the plate (40 x 20): u = x / 100 + 0.5.
    for (const PackedVertex& v : mesh->vertices) {
        EXPECT_FLOAT_EQ(v.u, v.x / 100.0f + 0.5f);
        EXPECT_FLOAT_EQ(v.v, v.y / 100.0f + 0.5f);
    }
    EXPECT_EQ(fixture.defaultStyle->getWorkingStacks(1)[0], *stack);
    EXPECT_FALSE(o->hasUpdateFlag(Object::kUpdateRebuild));

    // A part material change and a sync each build the mesh again.
    const int before = builders.geometries;
    o->setPartMaterial(0, "defaultMtl", 1);
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(builders.geometries, before + 1);
    o->syncMaterialStacks();
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(builders.geometries, before + 2);
}

TEST_F(ObjectXTest, AStyleNamingAMissingBevelStillBuildsWithoutSides) {
    auto* s = new ObjectXStyle(&scene, "NoBevel");
    s->setPerimProfile("Nowhere");
    ObjectX* o = make("Flat", "Plate", "NoBevel");
    EXPECT_EQ(s->getPerimProfile(), nullptr);
    ASSERT_NE(o->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_EQ(builders.lastPerimeterContours, -1);
    EXPECT_EQ(o->getFlattenedPerimeter(kQualityPreview, true, false), nullptr);
    // Once the profile exists it is flattened for the geometry.
    makeBevelProfile(scene, "Nowhere", 2);
    s->connectPorts();
    o->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(builders.lastPerimeterContours, 1);
    EXPECT_NE(o->getFlattenedPerimeter(kQualityPreview, true, false), nullptr);
    ASSERT_NE(o->getFlattenedSection(), nullptr);
    ASSERT_NE(o->getFlattenedOutline(true, false), nullptr);

    // A copy of the style in the scene is equal to it and flattens the same profile.
    auto* copy = new ObjectXStyle(&scene, "NoBevelCopy", *s);
    EXPECT_TRUE(copy->isEqual(*s));
    EXPECT_NE(copy->getFlattenedPerimeter(0.5, 30.0), nullptr);
}

TEST_F(ObjectXTest, AnObjectKeepsItsFaceAndStyleThroughAPurge) {
    auto* used = new ObjectXStyle(&scene, "Used");
    used->setPerimProfile("Chisel");
    new ObjectXStyle(&scene, "Spare");
    makeRectProfile(scene, "Loose", 1, 1);
    make("Keeper", "Plate", "Used");
    scene.purgeUnusedMembers(1, true);
    EXPECT_NE(findObjectXStyle(scene, "Used"), nullptr);
    EXPECT_NE(findProfile(scene, "Plate"), nullptr);
    EXPECT_NE(findProfile(scene, "Chisel"), nullptr);
    EXPECT_EQ(findObjectXStyle(scene, "Spare"), nullptr);
    EXPECT_EQ(findProfile(scene, "Loose"), nullptr);
    // Not savable: the face and style follow, unless permanent.
    ObjectX* o = ObjectX::fromMember(scene.findMember(kMemberTypeObject, "Keeper"));
    findProfile(scene, "Plate")->setPermanent(true);
    o->setSavable(false);
    EXPECT_FALSE(findObjectXStyle(scene, "Used")->isSavable());
    EXPECT_TRUE(findProfile(scene, "Plate")->isSavable());
}

TEST_F(ObjectXTest, ACopyUnderANameSharesTheFaceAndStyleAndBuildsItsOwnMesh) {
    ObjectX* o = make("Original");
    o->setMeshingOn(true);
    o->setBestEdgeMeshing(3.0);
    o->setDraftTileResolution({6, 7});
    auto* copy = new ObjectX(&scene, "Copy", *o);
    EXPECT_EQ(copy->getObjectKind(), Object::kKindExtruded);
    EXPECT_EQ(copy->getFace(), o->getFace());
    EXPECT_EQ(copy->getStyle(), o->getStyle());
    EXPECT_TRUE(copy->isMeshingOn());
    EXPECT_EQ(copy->getBestEdgeMeshing(), 3.0);
    EXPECT_EQ(copy->getDraftTileResolution(), (Vector2{6, 7}));
    EXPECT_EQ(copy->getFoldRepairMode(), 2);
    PackedObjDB* a = o->getDynamicGeometry(kQualityPreview, nullptr);
    PackedObjDB* b = copy->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getVertexCount(), b->getVertexCount());
    // Its ports are its own: the copy's geometry port reads the copy's face port.
    EXPECT_EQ(copy->getGeometryPort(kQualityPreview)->faceInput().getSourcePort(),
              copy->getFacePort(kQualityPreview));
}
