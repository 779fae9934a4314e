// The extrusion style: its keyword block (written defaults, every field read back, older and
// damaged lines), the track flags, profile names with copy suffixes, the part stacks, the
// comparisons, and its six flattened-profile ports.

#include "objects/extrusion/object_x_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "profiles/profile_l.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/keyword_blocks.h"

namespace {

class ObjectXStyleTest : public ::testing::Test {
  protected:
    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;

    ObjectXStyle* make(const char* name) { return new ObjectXStyle(&scene, name); }

    // A style read from the lines of its block (after the name line).
    ObjectXStyle* read(const char* name, const std::string& lines, LoadResult* result = nullptr) {
        ObjectXStyle* s = make(name);
        const LoadResult r = readBlockInto("begin ObjectXStyle\n name \"" + std::string(name) +
                                               "\"\n" + lines + "end ObjectXStyle\n",
                                           *s);
        if (result) *result = r;
        return s;
    }
};

const char* const kDefaultItem =
    "  begin MaterialStackItem\n"
    "   material \"defaultMtl\"\n";

}  // namespace

TEST_F(ObjectXStyleTest, NewStyleWritesItsDefaults) {
    ObjectXStyle* s = make("S");
    const std::string text = blockText(*s);
    const std::string head =
        "begin ObjectXStyle\n"
        " name \"S\"\n"
        " extrusionStyle \"ExtrusionOrvik\"\n"
        " trackProfile 1\n"
        " trackProperties 1\n"
        " trackXScale 1\n"
        " perim \"\"\n"
        " perimXScale 1\n"
        " frontFaceOffset 0\n"
        " spikeAngle 0\n"
        " pullBackDistance 0.1\n"
        " depth 8\n"
        " frontPart 1\n"
        " backPart 1\n"
        " perimPart 1\n"
        " holePart 1\n"
        " frontMtlidx 0\n"
        " backMtlidx 0\n"
        " begin perimProperties\n"
        "  mtlInterval 0 0 1 0\n"
        " end perimProperties\n"
        " begin MaterialStack 0\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(kDefaultItem), std::string::npos) << text;
    const std::string tail = " end MaterialStack\n mitreMethod fast\nend ObjectXStyle\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // One stack only, and none of the conditional lines.
    EXPECT_EQ(text.find("MaterialStack 1"), std::string::npos);
    for (const char* absent : {" hole ", "holeXScale", "holeProperties", "Cap", "buildA"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_EQ(s->getMemberType(), kMemberTypeObjectXStyle);
    EXPECT_EQ(s->getPartFlags(), 15);
    EXPECT_EQ(s->getWorkingStacks(1).count(), 1);
    EXPECT_EQ(s->getSavedStacks(0).count(), 0);
}

TEST_F(ObjectXStyleTest, LatheWithEveryFieldSavedAndReloadedEqual) {
    makeBevelProfile(scene, "Round", 4);
    makeBevelProfile(scene, "Chisel", 2);
    new FakeMaterial(&scene, "Gold");
    ObjectXStyle* s = make("Lathe");
    s->setExtrusionStyle(ObjectXStyle::kLathe);
    s->setTrackProfile(false);
    s->setTrackXScale(false);
    s->setPerimProfile("Round");
    s->setHoleProfile("Chisel");
    s->setPerimXScale(1.5);
    s->setHoleXScale(0.75);
    s->setFrontFaceOffset(0.25);
    s->setSpikeAngle(12.5);
    s->setPullBackDistance(0.3);
    s->setDepth(14.0);
    s->setPartFlag(false, ObjectXStyle::kBackPart);
    s->setFrontMtlIdx(2);
    s->setBackMtlIdx(3);
    s->setMitreMethod(ObjectXStyle::kMitreComplex);
    s->setHeadCapType(ObjectXStyle::kCapRounded);
    s->setHeadCapScale(40.0);
    s->setHeadCapOffset(1.5);
    s->setTailCapType(ObjectXStyle::kCapNotchedTail);
    s->setTailCapScale(30.0);
    s->setTailCapOffset(-2.0);
    s->setBuildAxis(ObjectXStyle::kAxisX);
    s->setBuildAngleStart(10.0);
    s->setBuildAngleEnd(270.0);
    MtlIntervalArray split;
    split.append(MtlInterval(0.0, 0.4, 1));
    split.append(MtlInterval(0.4, 1.0, 2));
    s->setPerimProperty(0, split);
    s->setTrackProperties(false);
    s->setHoleProperty(0, split);
    s->setPartMaterial(2, "Gold", 1);

    const std::string text = writeSceneText(scene);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(error, "");
    auto* r = findObjectXStyle(again, "Lathe");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isEqual(*s));
    EXPECT_TRUE(r->isLathe());
    EXPECT_FALSE(r->getTrackProfile());
    EXPECT_FALSE(r->getTrackProperties());
    EXPECT_FALSE(r->getTrackXScale());
    EXPECT_EQ(r->getMitreMethod(), ObjectXStyle::kMitreComplex);
    EXPECT_EQ(r->getPullBackDistance(), 0.3);
    EXPECT_EQ(r->getBuildAngleStart(), 10.0);
    EXPECT_EQ(r->getBuildAngleEnd(), 270.0);
    EXPECT_EQ(r->getPerimProfile(), findProfile(again, "Round"));
    EXPECT_EQ(r->getHoleProfile(), findProfile(again, "Chisel"));
    EXPECT_TRUE(r->getHoleProperties().isEquivalent(s->getHoleProperties()));
    ASSERT_NE(r->findPerimProperty(0), nullptr);
    EXPECT_EQ(r->findPerimProperty(0)->intervals.count(), 2);
    ASSERT_EQ(r->getSavedStacks(1).count(), 3);
    EXPECT_EQ(r->getSavedStacks(1)[2].getFirstMaterial(),
              again.findMember(kMemberTypeMaterial, "Gold"));
    // A second write gives the same bytes.
    EXPECT_EQ(writeSceneText(again), text);
}

TEST_F(ObjectXStyleTest, NamesOfKindsCapsAndAxesReadAsTheReaderMapsThem) {
    struct Case {
        const char* lines;
        int32_t kind;
        int32_t headCap;
        int32_t axis;
        const char* written;  // a line the style then writes
    } cases[] = {
        {" extrusionStyle \"ExtrusionOrvikLong\"\n", 2, 2, 3,
         "extrusionStyle \"ExtrusionOrvikLathe\""},
        {" extrusionStyle \"ExtrusionNoodle\"\n", 1, 2, 3, "extrusionStyle \"ExtrusionNoodle\""},
        {" extrusionStyle \"Sculpted\"\n", 0, 2, 3, "extrusionStyle \"ExtrusionOrvik\""},
        {" extrusionStyle \"ExtrusionOrvikLathe\"\n headCapType Roundd\n buildAxis W\n", 2, 1, 2,
         "headCapType None"},
        {" extrusionStyle \"ExtrusionOrvikLathe\"\n headCapType Domed\n buildAxis X\n", 2, 6, 1,
         "buildAxis X"},
        {" extrusionStyle \"ExtrusionOrvikLathe\"\n headCapType NotchedHead\n buildAxis Z\n", 2, 7,
         3, "headCapType NotchedHead"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ObjectXStyle* s = read(("K" + std::to_string(n++)).c_str(), c.lines);
        EXPECT_EQ(s->getExtrusionStyle(), c.kind);
        EXPECT_EQ(s->getHeadCapType(), c.headCap);
        EXPECT_EQ(s->getBuildAxis(), c.axis);
        EXPECT_NE(blockText(*s).find(c.written), std::string::npos) << blockText(*s);
    }
}

TEST_F(ObjectXStyleTest, TrackFlagsKeepTheHoleWithThePerimeter) {
    makeBevelProfile(scene, "A", 2);
    makeBevelProfile(scene, "B", 3);
    ObjectXStyle* s = make("T");
    s->setPerimProfile("A");
    s->setHoleProfile("B");  // ignored while tracking
    EXPECT_EQ(s->getHoleProfile(), findProfile(scene, "A"));
    EXPECT_EQ(s->getHoleProfileRef(), s->getPerimProfileRef());

    s->setTrackXScale(true);
    s->setPerimXScale(2.0);
    EXPECT_EQ(s->getHoleXScale(), 2.0);
    s->setHoleXScale(5.0);
    EXPECT_EQ(s->getHoleXScale(), 2.0);

    // Leaving the profile tracking also ends the split tracking, the hole split a copy.
    MtlIntervalArray split;
    split.append(MtlInterval(0.0, 0.5, 0));
    split.append(MtlInterval(0.5, 1.0, 4));
    s->setPerimProperty(0, split);
    s->setTrackProfile(false);
    EXPECT_FALSE(s->getTrackProperties());
    ASSERT_NE(s->findHoleProperty(0), nullptr);
    EXPECT_EQ(s->findHoleProperty(0)->intervals.count(), 2);
    s->setHoleProfile("B");
    EXPECT_EQ(s->getHoleProfile(), findProfile(scene, "B"));
    EXPECT_EQ(s->getPerimProfile(), findProfile(scene, "A"));
}

TEST_F(ObjectXStyleTest, ProfileNamesWithACopySuffixReferToTheLibraryProfile) {
    auto* library = new ProfileL(&scene, "Bevel");
    makeBevelProfile(scene, "Stored", 2);
    (void)library;
    struct Case {
        const char* name;
        const char* refers;
    } cases[] = {
        {"Bevel.2", "Bevel"},     {"Bevel.12", "Bevel"},  {"Bevel.123", "Bevel.123"},
        {"Stored.1", "Stored.1"}, {"Other.4", "Other.4"}, {".5", ".5"},
        {"Bevel", "Bevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectXStyle* s = read(c.name, std::string(" perim \"") + c.name + "\"\n");
        EXPECT_STREQ(s->getPerimProfileRef().getName(), c.refers);
    }
}

TEST_F(ObjectXStyleTest, PartStacksAreMadeOnDemandAndOnlyWithinTheParts) {
    new FakeMaterial(&scene, "Red");
    ObjectXStyle* s = make("P");
    ASSERT_EQ(s->getSavedStacks(1).count(), 1);
    ASSERT_NE(s->getMaterialStack(3, 1), nullptr);
    ASSERT_EQ(s->getSavedStacks(1).count(), 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(s->getSavedStacks(1)[i].firstIsDefaultMaterial()) << i;
    EXPECT_EQ(s->getMaterialStack(6, 1), nullptr);
    EXPECT_EQ(s->getMaterialStack(-1, 1), nullptr);
    EXPECT_EQ(s->getSavedStacks(1).count(), 4);

    s->setPartMaterial(1, "Red", 0);
    SceneMember* red = scene.findMember(kMemberTypeMaterial, "Red");
    ASSERT_EQ(s->getSavedStacks(0).count(), 2);
    EXPECT_EQ(s->getSavedStacks(0)[1].getFirstMaterial(), red);
    EXPECT_EQ(s->getWorkingStacks(0)[1].getFirstMaterial(), red);
    EXPECT_TRUE(s->getSavedStacks(1)[1].firstIsDefaultMaterial());
    // A material the scene does not have changes nothing.
    s->setPartMaterial(0, "Nowhere", 1);
    EXPECT_TRUE(s->getSavedStacks(1)[0].firstIsDefaultMaterial());
    // The reset names "defaultMtl" everywhere again.
    s->resetMaterials();
    EXPECT_TRUE(s->getSavedStacks(0)[1].firstIsDefaultMaterial());
    const NameRefArray refs = s->collectMaterialRefs(0);
    ASSERT_EQ(refs.count(), 2);
    EXPECT_STREQ(refs[1].getName(), "defaultMtl");
}

TEST_F(ObjectXStyleTest, OlderMaterialLinesMakeOneLayerStacks) {
    new FakeMaterial(&scene, "Chrome");
    ObjectXStyle* s = read("Old",
                           " material 2 \"Chrome\"\n backMaterial 0 \"Chrome\"\n"
                           " material 4 \"Missing\"\n");
    SceneMember* chrome = scene.findMember(kMemberTypeMaterial, "Chrome");
    ASSERT_GE(s->getSavedStacks(1).count(), 3);
    EXPECT_EQ(s->getSavedStacks(1)[2].getItemCount(), 1);
    EXPECT_EQ(s->getSavedStacks(1)[2].getFirstMaterial(), chrome);
    ASSERT_EQ(s->getSavedStacks(0).count(), 1);
    EXPECT_EQ(s->getSavedStacks(0)[0].getFirstMaterial(), chrome);
    EXPECT_LT(s->getSavedStacks(1).count(), 5);
}

TEST_F(ObjectXStyleTest, EqualityComparesTheShapeAndNotTheKind) {
    ObjectXStyle* a = make("A");
    ObjectXStyle* b = make("B");
    EXPECT_TRUE(a->isEqual(*b));
    b->setExtrusionStyle(ObjectXStyle::kNoodle);
    b->setPullBackDistance(2.0);
    b->setMitreMethod(ObjectXStyle::kMitreComplex);
    EXPECT_TRUE(a->isEqual(*b));
    b->setDepth(3.0);
    EXPECT_FALSE(a->isEqual(*b));
    b->setDepth(8.0);
    b->getMaterialStack(1, 0);
    EXPECT_FALSE(a->isEqual(*b));

    // Equivalence by aspect.
    ObjectXStyle* c = make("C");
    ObjectXStyle* d = make("D");
    makeBevelProfile(scene, "Edge", 2);
    EXPECT_TRUE(c->isEquivalentTo(0, *d));
    d->setPerimProfile("Edge");
    EXPECT_FALSE(c->isEquivalentTo(0, *d));
    EXPECT_FALSE(c->isEquivalentTo(1, *d));  // both holes track their perimeter
    EXPECT_TRUE(c->isEquivalentTo(2, *d));
    // A stack present on one side only counts when it starts with "defaultMtl".
    d->getMaterialStack(2, 1);
    EXPECT_TRUE(c->isEquivalentTo(4, *d));
    new FakeMaterial(&scene, "Blue");
    d->setPartMaterial(2, "Blue", 1);
    EXPECT_FALSE(c->isEquivalentTo(4, *d));
    EXPECT_FALSE(c->isEquivalentTo(9, *d));
}

TEST_F(ObjectXStyleTest, DamagedLinesKeepTheValuesAndFailOnlyTheBlockLines) {
    struct Case {
        const char* label;
        const char* lines;
        int failures;
    } cases[] = {
        {"unreadable numbers", " depth deep\n perimXScale wide\n frontPart maybe\n", 0},
        {"foreign block", " begin Curve2\n  pCount 3\n end Curve2\n", 1},
        {"stack index out of reach", " begin MaterialStack 100000\n end MaterialStack\n", 1},
        {"negative stack index", " begin MaterialStack -2\n end MaterialStack\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadResult result;
        ObjectXStyle* s = read(c.label, c.lines, &result);
        EXPECT_EQ(result.failures, c.failures) << result.errors;
        EXPECT_EQ(result.finalDepth, 1);
        EXPECT_EQ(s->getDepth(), 8.0);
        EXPECT_EQ(s->getPerimXScale(), 1.0);
        EXPECT_EQ(s->getPartFlags(), 15);
        EXPECT_EQ(s->getSavedStacks(1).count(), 1);
    }
    // An end naming another class fails and leaves the style the target.
    ObjectXStyle* s = make("E");
    const LoadResult r = readBlockInto("begin ObjectXStyle\n depth 2\nend ObjectX\n", *s);
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(s->getDepth(), 2.0);
}

// ------------------------------------------------------------------------------ ports

TEST_F(ObjectXStyleTest, PortsFlattenTheNamedBevelProfiles) {
    makeBevelProfile(scene, "Bevel", 4);
    ObjectXStyle* s = make("F");
    // No profile yet: every port fails with an empty result, and keeps trying to link.
    for (int role : {ObjectXStyle::kPerimeter, ObjectXStyle::kHole}) {
        for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender})
            EXPECT_EQ(s->getFlattenedPort(role, q)->getOutput(), nullptr);
    }
    s->setPerimProfile("Bevel");
    ProfileGeometry* perimeter = s->getFlattenedPerimeter(0.1, 30.0);
    ASSERT_NE(perimeter, nullptr);
    ASSERT_EQ(perimeter->getContourCount(), 1);
    // The open path starts at its lower end.
    const FlatContour c = readContour(*perimeter, 0);
    ASSERT_GE(c.points.size(), 3u);
    EXPECT_EQ(c.points.front()[1], 0.0);
    // While tracking, the hole ports flatten the same profile.
    ProfileGeometry* hole = s->getFlattenedHole(0.1, 30.0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(readContour(*hole, 0).points, c.points);

    // A profile made later under a missing name is found at the next request.
    s->setPerimProfile("Later");
    EXPECT_EQ(s->getFlattenedPerimeter(0.1, 30.0), nullptr);
    makeBevelProfile(scene, "Later", 2);
    EXPECT_NE(s->getFlattenedPerimeter(0.1, 30.0), nullptr);
}

TEST_F(ObjectXStyleTest, PortsRecomputeOnlyForOtherSettingsOrAChangedOutline) {
    Profile* bevel = makeBevelProfile(scene, "Bevel", 4);
    ObjectXStyle* s = make("R");
    s->setPerimProfile("Bevel");
    ObjectXStyle::FlattenedProfilePort* preview =
        s->getFlattenedPort(ObjectXStyle::kPerimeter, kQualityPreview);
    ObjectXStyle::FlattenedProfilePort* render =
        s->getFlattenedPort(ObjectXStyle::kPerimeter, kQualityRender);
    const ObjectXStyle::FlattenedProfileSettings fine(0.05, 20.0, 1, 0, 1);
    ASSERT_NE(render->getOutputFor(&fine), nullptr);
    EXPECT_EQ(render->getComputeCount(), 1);
    // The Render port holds these tolerances: its result serves without the Preview port.
    EXPECT_EQ(s->getFlattenedPerimeter(0.05, 20.0), &render->result());
    EXPECT_EQ(preview->getComputeCount(), 0);
    EXPECT_EQ(render->getComputeCount(), 1);
    // Settings that differ only in the orientation flag compute again.
    const ObjectXStyle::FlattenedProfileSettings unturned(0.05, 20.0, 1, 0, 0);
    render->getOutputFor(&unturned);
    EXPECT_EQ(render->getComputeCount(), 2);
    render->getOutputFor(&unturned);
    EXPECT_EQ(render->getComputeCount(), 2);
    // A changed outline computes again under equal settings.
    bevel->getProfilePort()->setOutline(outlineOf({polyline({{0, 0}, {1, 1}})}));
    render->getOutputFor(&unturned);
    EXPECT_EQ(render->getComputeCount(), 3);
    // A new material split gives the ports new stamps without computing them.
    const uint64_t before = render->getStamp();
    MtlIntervalArray split;
    split.append(MtlInterval(0.0, 1.0, 3));
    s->setPerimProperty(-1, split);
    EXPECT_GT(render->getStamp(), before);
    EXPECT_EQ(render->getComputeCount(), 3);
    ASSERT_NE(s->findPerimProperty(0), nullptr);
    EXPECT_EQ(s->findPerimProperty(0)->intervals[0].mtlIndex, 3);
}

TEST_F(ObjectXStyleTest, ANewSplitLeavesAPortDueToComputeStillDue) {
    makeBevelProfile(scene, "Early", 2);
    ObjectXStyle* s = make("EarlySplit");
    s->setPerimProfile("Early");
    ObjectXStyle::FlattenedProfilePort* port =
        s->getFlattenedPort(ObjectXStyle::kPerimeter, kQualityRender);
    const ObjectXStyle::FlattenedProfileSettings coarse(1.0, 30.0, 1, 0, 1);
    const ObjectXStyle::FlattenedProfileSettings fine(0.01, 30.0, 1, 0, 1);
    ASSERT_NE(port->getOutputFor(&coarse), nullptr);
    port->setSettings(&fine);
    MtlIntervalArray split;
    split.append(MtlInterval(0.0, 1.0, 1));
    s->setPerimProperty(-1, split);
    // The new stamp does not pass the coarse result off as the fine one.
    ASSERT_NE(port->getOutput(), nullptr);
    EXPECT_EQ(port->getComputeCount(), 2);
}

TEST_F(ObjectXStyleTest, LatheMirrorsItsPath) {
    Profile* path = makeBevelProfile(scene, "Path", 4);
    ObjectXStyle* s = make("L");
    s->setExtrusionStyle(ObjectXStyle::kLathe);
    s->setPerimProfile("Path");
    EXPECT_EQ(path->getOutline()->mirror, 1);
}

TEST_F(ObjectXStyleTest, ResetGivesSixEmptyStacksAndTheDefaults) {
    ObjectXStyle* s = make("Z");
    s->setDepth(1.0);
    s->setHeadCapType(ObjectXStyle::kCapDomed);
    s->setPartFlag(false, ObjectXStyle::kHolePart);
    s->resetToDefaults();
    EXPECT_EQ(s->getDepth(), 8.0);
    EXPECT_EQ(s->getHeadCapType(), ObjectXStyle::kCapFlat);
    EXPECT_EQ(s->getPartFlags(), 15);
    for (int side : {0, 1}) {
        EXPECT_EQ(s->getSavedStacks(side).count(), 6);
        EXPECT_EQ(s->getWorkingStacks(side).count(), 6);
        EXPECT_EQ(s->getSavedStacks(side)[0].getItemCount(), 0);
    }
}

TEST_F(ObjectXStyleTest, ResetKeepsTheKindTheFaceMaterialsAndTheTrackFlags) {
    ObjectXStyle* s = make("K");
    s->setExtrusionStyle(ObjectXStyle::kLathe);
    s->setFrontMtlIdx(3);
    s->setBackMtlIdx(4);
    s->setTrackProfile(false);
    s->setTrackXScale(false);
    s->setHoleXScale(2.5);
    s->setMitreMethod(ObjectXStyle::kMitreComplex);
    s->setBuildAngleEnd(90.0);
    s->setTailCapScale(7.0);
    s->resetToDefaults();

    EXPECT_TRUE(s->isLathe());
    EXPECT_EQ(s->getFrontMtlIdx(), 3);
    EXPECT_EQ(s->getBackMtlIdx(), 4);
    EXPECT_FALSE(s->getTrackProfile());
    EXPECT_FALSE(s->getTrackProperties());
    EXPECT_FALSE(s->getTrackXScale());
    EXPECT_EQ(s->getHoleXScale(), 1.0);
    EXPECT_EQ(s->getMitreMethod(), ObjectXStyle::kMitreFast);
    EXPECT_EQ(s->getBuildAngleEnd(), 360.0);
    EXPECT_EQ(s->getTailCapScale(), 50.0);
    // Every shape value is back where a new style starts.
    const ObjectXStyle* fresh = make("Fresh");
    EXPECT_TRUE(static_cast<const ObjectXStyleShape&>(*s) ==
                static_cast<const ObjectXStyleShape&>(*fresh));
}
