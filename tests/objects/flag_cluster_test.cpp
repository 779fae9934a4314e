// The flag cluster: the flag, poles and caps laid out by the lock edge, a settings change that
// remakes exactly the members that change, the cloth copied into the flag mesh, the motion
// recorded for the cloth, the time-to-frame rule, materials by cluster part, the block saved and
// reloaded, and damaged settings that still lay out finite members.

#include "objects/flags/flag_cluster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "tests/objects/fake_flag_simulation.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class FlagClusterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerObjectPClass();
        registerFlagClusterClass();
    }

    FlagClusterTest() : services_(fake) {
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        new FakeMaterial(&scene, "Gold");
    }

    // A cluster with the layout of the worked example: 64 by 48, pole radius 0.96 and length
    // 96, the flag 48 up its pole, ball caps at both ends.
    FlagCluster* makeBanner(int lockEdge = kLockEdgeLeft) {
        auto* c = new FlagCluster(&scene, "Banner");
        FlagUnit& u = c->getFlagUnit();
        u.LockEdge = lockEdge;
        u.FlagpoleType = kFlagpoleCylinder;
        u.FlagpoleRadius = 0.96;
        u.FlagpoleLength = 96.0;
        u.flagPosition = {0.0, 48.0, 0.0};
        u.ShowFlagpole = 1;
        u.ShowFlagpoleCap = 1;
        u.FlagpoleTopCapStyle = kCapBall;
        u.FlagpoleBottomCapStyle = kCapBall;
        u.Nu = 9;
        u.Nv = 7;
        return c;
    }

    ObjectP* member(const char* suffix) {
        return ObjectP::fromMember(scene.findMemberByName((std::string("Banner|") + suffix).c_str()));
    }

    std::vector<std::string> memberNames(FlagCluster& c) {
        std::vector<std::string> out;
        for (const NameRef& ref : c.getMembers()) out.emplace_back(ref.getName());
        return out;
    }

    static void expectAt(ObjectP* o, const Vector3& want, const char* label) {
        ASSERT_NE(o, nullptr) << label;
        const Vector3 t = o->getTransform().getTranslate();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[size_t(i)], want[size_t(i)], 1e-9) << label;
    }

    ScopedFakeMaterials materials;
    FakeFlagServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

TEST_F(FlagClusterTest, NewClusterIsAFlagWithDefaultUnitAndStale) {
    auto* c = new FlagCluster(&scene, "Banner");
    EXPECT_STREQ(c->getClassName(), "ObjectC-FlagCluster");
    EXPECT_EQ(c->getClusterType(), ObjectC::kClusterFlag);
    EXPECT_STREQ(c->getFlagUnit().Name.c_str(), "FlagCluster");
    EXPECT_EQ(c->getFlagUnit().Width, 64.0);
    EXPECT_EQ(c->getFlagUnit().Height, 48.0);
    EXPECT_EQ(c->getFlagUnit().ScaleX, 10.0);
    EXPECT_EQ(c->getSimulation(), nullptr);
    EXPECT_TRUE(c->hasUpdateFlag(FlagCluster::kUpdateCapture | FlagCluster::kUpdateFlagMesh));
    for (int q : {0, 1, 2}) EXPECT_TRUE(c->isDynamicGeometryStale(q)) << q;
    EXPECT_EQ(c->getMembers().count(), 0);
    // Setting exactly 0x20 brings 0x400; other words do not.
    c->rebuildGeometry(0);
    EXPECT_FALSE(c->hasUpdateFlag(FlagCluster::kUpdateFlagMesh));
    c->setUpdateFlag(FlagCluster::kUpdateCapture | 0x1);
    EXPECT_FALSE(c->hasUpdateFlag(FlagCluster::kUpdateFlagMesh));
    c->setUpdateFlag(FlagCluster::kUpdateCapture);
    EXPECT_TRUE(c->hasUpdateFlag(FlagCluster::kUpdateFlagMesh));
}

TEST_F(FlagClusterTest, LeftEdgeLayoutPlacesFlagPoleAndCaps) {
    FlagCluster* c = makeBanner();
    ASSERT_EQ(c->rebuildGeometry(0), 0);
    expectAt(member("Flag"), {32.96, 48.0, 0.0}, "flag");
    expectAt(member("Pole1"), {0.0, 48.0, 0.0}, "pole 1");
    expectAt(member("Cap1"), {0.0, 96.0, 0.0}, "cap 1");
    expectAt(member("Cap3"), {0.0, 0.0, 0.0}, "cap 3");
    for (const char* absent : {"Pole2", "Pole3", "Pole4", "Cap2", "Cap4"})
        EXPECT_EQ(member(absent), nullptr) << absent;
    EXPECT_EQ(memberNames(*c), (std::vector<std::string>{"Banner|Flag", "Banner|Pole1",
                                                         "Banner|Cap1", "Banner|Cap3"}));
    EXPECT_EQ(member("Pole1")->getPrimitiveType(), kPrimitiveCylinder);
    EXPECT_DOUBLE_EQ(member("Pole1")->getPrimVal1(), 0.96);
    EXPECT_DOUBLE_EQ(member("Pole1")->getPrimVal2(), 96.0);
    EXPECT_DOUBLE_EQ(member("Cap1")->getPrimVal1(), 2.0 * 0.96);
    // Members hang under the cluster and are edited through it.
    for (const char* m : {"Flag", "Pole1", "Cap1", "Cap3"}) {
        EXPECT_EQ(member(m)->getParent(), c) << m;
        EXPECT_FALSE(member(m)->hasStateFlag(Object::kStateStandalone)) << m;
    }
    EXPECT_FALSE(c->isDynamicGeometryStale(0));

    // A bottom style of None leaves cap 3 out, and the existing one goes.
    c->getFlagUnit().FlagpoleBottomCapStyle = kCapNone;
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_EQ(member("Cap3"), nullptr);
    EXPECT_NE(member("Cap1"), nullptr);
}

// The members stand directly after the cluster in the object array, in list order, whatever
// their places before the rebuild and however often it runs: the scene writes its objects in
// that order, so the cluster's block keeps its place in every file.
TEST_F(FlagClusterTest, MembersFollowTheClusterInTheObjectOrderRebuildAfterRebuild) {
    ObjectP::createCubeObject(&scene, "Before", 1, 1, 1);
    FlagCluster* c = makeBanner();
    ObjectP::createCubeObject(&scene, "After", 1, 1, 1);
    auto objectOrder = [this] {
        std::vector<std::string> names;
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
            names.emplace_back(scene.getMember(kMemberTypeObject, i)->getName());
        return names;
    };
    const std::vector<std::string> laidOut = {"Before",       "Banner",      "Banner|Flag",
                                              "Banner|Pole1", "Banner|Cap1", "Banner|Cap3",
                                              "After"};
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        SCOPED_TRACE(rebuild);
        c->setUpdateFlag(0x1);
        ASSERT_EQ(c->rebuildGeometry(0), 0);
        EXPECT_EQ(objectOrder(), laidOut);
    }
    // Members that stand before the cluster and apart (as a file written elsewhere may have
    // them) come back behind it.
    scene.insertMember(member("Cap1"), kMemberTypeObject, -1);
    scene.insertMember(member("Flag"), kMemberTypeObject, 0);
    scene.insertMember(member("Pole1"), kMemberTypeObject, int(laidOut.size()) - 1);
    c->setUpdateFlag(0x1);
    ASSERT_EQ(c->rebuildGeometry(0), 0);
    EXPECT_EQ(objectOrder(), laidOut);
}

// Per lock edge: which poles and caps exist, and where pole 3 and the caps lie.
TEST_F(FlagClusterTest, LockEdgesChooseThePolesAndCaps) {
    struct Case {
        int edge;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        {kLockEdgeRight, {"Flag", "Pole2", "Cap2", "Cap4"}},
        {kLockEdgeTop, {"Flag", "Pole3", "Cap1", "Cap2"}},
        {kLockEdgeBottom, {"Flag", "Pole4", "Cap3", "Cap4"}},
        {kLockEdgeLeftRight, {"Flag", "Pole1", "Pole2", "Cap1", "Cap2", "Cap3", "Cap4"}},
        {kLockEdgeTopBottom, {"Flag", "Pole3", "Pole4", "Cap1", "Cap2", "Cap3", "Cap4"}},
        {kLockEdgeAll,
         {"Flag", "Pole1", "Pole2", "Pole3", "Pole4", "Cap1", "Cap2", "Cap3", "Cap4"}},
        {kLockEdgeNone, {"Flag"}},
        {kLockEdgeCenter, {"Flag"}},
    };
    FlagCluster* c = makeBanner(kLockEdgeAll);
    c->rebuildGeometry(0);
    for (const Case& k : cases) {
        c->getFlagUnit().LockEdge = k.edge;
        c->setUpdateFlag(0x1);
        c->rebuildGeometry(0);
        std::vector<std::string> want;
        for (const std::string& m : k.members) want.push_back("Banner|" + m);
        EXPECT_EQ(memberNames(*c), want) << lockEdgeName(k.edge);
        // Every slot not listed is gone from the scene too.
        int objects = 0;
        for (const char* s : {"Flag", "Pole1", "Pole2", "Pole3", "Pole4", "Cap1", "Cap2", "Cap3",
                              "Cap4"})
            objects += member(s) != nullptr;
        EXPECT_EQ(objects, int(k.members.size())) << lockEdgeName(k.edge);
    }

    // Top: pole 3 along x at (P, 0, 0), turned a quarter about z; its left cap in the top style,
    // its right cap in the bottom style.
    c->getFlagUnit().LockEdge = kLockEdgeTop;
    c->getFlagUnit().FlagpoleBottomCapStyle = kCapCube;
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    expectAt(member("Pole3"), {48.0, 0.0, 0.0}, "pole 3");
    EXPECT_NEAR(member("Pole3")->getTransform().getRotate()[2], 90.0, 1e-9);
    expectAt(member("Cap1"), {0.0, 0.0, 0.0}, "cap 1");
    expectAt(member("Cap2"), {96.0, 0.0, 0.0}, "cap 2");
    EXPECT_EQ(member("Cap1")->getPrimitiveType(), kPrimitiveSphere);
    EXPECT_EQ(member("Cap2")->getPrimitiveType(), kPrimitiveCube);

    // All: the upright poles as long as the flag is high, the lying ones as it is wide.
    c->getFlagUnit().LockEdge = kLockEdgeAll;
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_DOUBLE_EQ(member("Pole1")->getPrimVal2(), 48.0);
    EXPECT_DOUBLE_EQ(member("Pole3")->getPrimVal2(), 64.0);
    expectAt(member("Cap4"), {32.96, -24.96, 0.0}, "corner cap 4");
    EXPECT_EQ(member("Cap4")->getPrimitiveType(), kPrimitiveSphere);  // top style at all corners
}

// A member marked before a change keeps its mark when it was kept (and resized), and loses it
// when it was made anew.
TEST_F(FlagClusterTest, SettingsChangeRemakesExactlyTheMembersThatChange) {
    FlagCluster* c = makeBanner(kLockEdgeLeftRight);
    c->rebuildGeometry(0);
    auto markAll = [&] {
        for (const NameRef& ref : c->getMembers())
            Object::fromMember(static_cast<SceneMember*>(ref.getValue()))->setOpacity(0.25);
    };
    auto kept = [&](const char* suffix) { return member(suffix)->getOpacity() == 0.25; };
    struct Change {
        const char* what;
        void (*apply)(FlagUnit&);
        std::vector<std::string> remade;
    };
    const Change changes[] = {
        {"pole type", [](FlagUnit& u) { u.FlagpoleType = kFlagpoleCube; }, {"Pole1", "Pole2"}},
        {"pole radius", [](FlagUnit& u) { u.FlagpoleRadius = 2.0; }, {}},
        {"top cap style", [](FlagUnit& u) { u.FlagpoleTopCapStyle = kCapCube; }, {"Cap1", "Cap2"}},
        {"mesh type", [](FlagUnit& u) { u.MeshType = kMeshAlternating; }, {"Flag"}},
        {"flag width", [](FlagUnit& u) { u.Width = 80.0; }, {}},
        {"pole plane", [](FlagUnit& u) { u.FlagpoleType = kFlagpolePlane; }, {"Pole1", "Pole2"}},
    };
    for (const Change& change : changes) {
        markAll();
        change.apply(c->getFlagUnit());
        c->setUpdateFlag(FlagCluster::kUpdateSettings);
        c->rebuildGeometry(0);
        for (const char* s : {"Flag", "Pole1", "Pole2", "Cap1", "Cap2", "Cap3", "Cap4"}) {
            ASSERT_NE(member(s), nullptr) << change.what << " " << s;
            const bool remade =
                std::find(change.remade.begin(), change.remade.end(), s) != change.remade.end();
            EXPECT_EQ(kept(s), !remade) << change.what << " " << s;
        }
    }
    // The radius reached the kept poles: a plane pole is 2R wide.
    EXPECT_DOUBLE_EQ(member("Pole1")->getPrimVal1(), 4.0);
    EXPECT_EQ(member("Pole1")->getPrimitiveType(), kPrimitivePlane);
    EXPECT_EQ(member("Flag")->getMeshType(), kMeshAlternating);

    // A pole type of None empties the pole slots; the caps stay at the pole ends.
    c->getFlagUnit().FlagpoleType = kFlagpoleNone;
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_EQ(member("Pole1"), nullptr);
    EXPECT_EQ(member("Pole2"), nullptr);
    EXPECT_NE(member("Cap1"), nullptr);
}

TEST_F(FlagClusterTest, DeletedMemberMakesClusterStaleAndComesBack) {
    FlagCluster* c = makeBanner();
    c->rebuildGeometry(0);
    ASSERT_FALSE(c->isDynamicGeometryStale(0));
    deleteSceneMember(member("Pole1"));
    EXPECT_TRUE(c->isDynamicGeometryStale(0));
    c->rebuildGeometry(0);
    ASSERT_NE(member("Pole1"), nullptr);
    EXPECT_EQ(member("Pole1")->getParent(), c);
    EXPECT_FALSE(c->isDynamicGeometryStale(0));
}

TEST_F(FlagClusterTest, ClothPositionsFillTheFlagMesh) {
    FlagCluster* c = makeBanner();
    c->getTransform().setTranslate({100.0, 0.0, 0.0});
    ASSERT_EQ(c->rebuildGeometry(0), 0);
    ASSERT_NE(fake.last, nullptr);
    ObjectP* flag = member("Flag");
    EXPECT_EQ(flag->getGridColumns(), 8);
    EXPECT_EQ(flag->getGridRows(), 6);
    EXPECT_EQ(flag->getFlagPart(), 1);
    PackedObjDB* mesh = flag->getDynamicGeometry(0, nullptr);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getVertexCount(), 9 * 7);
    // Vertex i takes particle i, out of world space (the cluster stands at x 100) and divided by
    // ScaleX 10.
    for (int v = 0; v < 7; ++v) {
        for (int u = 0; u < 9; ++u) {
            const PackedVertex& p = mesh->vertices[v * 9 + u];
            EXPECT_NEAR(p.x, (u * 10.0 - 100.0) / 10.0, 1e-5) << u << "," << v;
            EXPECT_NEAR(p.y, -v * 10.0 / 10.0, 1e-5) << u << "," << v;
            EXPECT_NEAR(p.z, 0.0, 1e-6);
            EXPECT_NEAR(p.nz * p.nz, 1.0, 1e-4);
        }
    }
    // The cluster keeps its own placement; the manager is told the current flag.
    EXPECT_EQ(c->getTransform().getTranslate()[0], 100.0);
    EXPECT_EQ(fake.currentUnit, &c->getFlagUnit());
    EXPECT_EQ(fake.currentSimulation, c->getSimulation());

    // Local forces: no inverse transform; a quarter frame between the two positions.
    c->getFlagUnit().UseLocalForces = 1;
    c->getFlagUnit().SloMo = 1.0;
    c->simulateToTime(3.25, true);
    EXPECT_NEAR(c->getFrameFraction(), 0.25, 1e-12);
    c->rebuildGeometry(0);
    mesh = flag->getDynamicGeometry(0, nullptr);
    EXPECT_NEAR(mesh->vertices[1].x, 1.0, 1e-5);
    EXPECT_NEAR(mesh->vertices[1].z, 0.025, 1e-6);
}

TEST_F(FlagClusterTest, SimulationRebuiltOnlyWhenTheGridChanges) {
    FlagCluster* c = makeBanner();
    c->rebuildGeometry(0);
    EXPECT_EQ(fake.built, 1);
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_EQ(fake.built, 1);
    // Width seen through the grid check: a new cloth, but the plane keeps its grid.
    c->getFlagUnit().Width = 80.0;
    c->getFlagUnit().Nu = 5;
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_EQ(fake.built, 2);
    EXPECT_EQ(member("Flag")->getGridColumns(), 8);
    // Settings bit: new cloth and the plane takes the grid.
    c->setUpdateFlag(FlagCluster::kUpdateSettings);
    c->rebuildGeometry(0);
    EXPECT_EQ(fake.built, 3);
    EXPECT_EQ(member("Flag")->getGridColumns(), 4);
    EXPECT_EQ(member("Flag")->getDynamicGeometry(0, nullptr)->getVertexCount(), 5 * 7);
}

TEST_F(FlagClusterTest, SimulateToTimeRunsTheClothOncePerWholeFrame) {
    FlagCluster* c = makeBanner();
    c->simulateToTime(5.0, true);  // no cloth yet: nothing
    EXPECT_EQ(c->getFrameFraction(), 0.0);
    c->rebuildGeometry(0);
    FakeFlagSimulation* sim = fake.last;
    c->getFlagUnit().PreRollFrames = 10;
    c->simulateToTime(5.0, true);
    c->simulateToTime(5.0, true);
    EXPECT_EQ(sim->simulateCalls, 1);
    EXPECT_EQ(sim->getSimulatedFrame(), 16);
    EXPECT_TRUE(c->hasUpdateFlag(FlagCluster::kUpdateFlagMesh));
    c->simulateToTime(5.5, true);
    c->simulateToTime(5.5, true);
    EXPECT_EQ(sim->simulateCalls, 3);
    c->simulateToTime(0.0, false);
    EXPECT_EQ(sim->getSimulatedFrame(), 0);
    c->rebuildGeometry(0);
    const int calls = sim->simulateCalls;
    c->simulateToTime(0.0, false);  // already at its start
    EXPECT_EQ(sim->simulateCalls, calls);
    EXPECT_FALSE(c->hasUpdateFlag(FlagCluster::kUpdateFlagMesh));
}

TEST_F(FlagClusterTest, MotionRecordedFrameByFrameWhenAnimated) {
    FlagCluster* c = makeBanner();
    fake.animated = c;
    fake.frameStart = 2;
    fake.frameEnd = 6;
    c->getFlagUnit().FlagNudge = {1.0, 0.0, 0.0};
    c->rebuildGeometry(0);
    const FlagUnit& u = c->getFlagUnit();
    EXPECT_EQ(fake.evaluated, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fake.lastRow, 3);
    EXPECT_EQ(u.frameWindSpeed.count(), 4);
    EXPECT_EQ(u.frameWindSpeed[3], 10.0);
    EXPECT_EQ(u.frameGravity[0][1], -9.8);
    EXPECT_EQ(u.framePoleOffset[0][0], 10.0);  // nudge x ScaleX
    EXPECT_EQ(u.simulatedInWorld, 1);
    EXPECT_EQ(fake.last->preRolls, (std::vector<int>{u.PreRollFrames}));
    EXPECT_EQ(fake.wentTo, (std::vector<int>{7}));
    EXPECT_FALSE(c->hasUpdateFlag(FlagCluster::kUpdateCapture));

    // No capture on a plain rebuild; the switch off pre-rolls nothing; an empty range records
    // nothing but still prepares the cloth and puts the scene back.
    c->setUpdateFlag(0x1);
    c->rebuildGeometry(0);
    EXPECT_EQ(fake.evaluated.size(), 4u);
    fake.simulationOn = false;
    fake.frameEnd = 2;
    c->setUpdateFlag(FlagCluster::kUpdateCapture);
    c->rebuildGeometry(0);
    EXPECT_EQ(u.frameWindSpeed.count(), 0);
    EXPECT_EQ(fake.last->preRolls.back(), 0);
    EXPECT_EQ(fake.wentTo.size(), 2u);
}

TEST_F(FlagClusterTest, UnanimatedClusterPlacesClothByTheUnit) {
    FlagCluster* c = makeBanner();
    c->getFlagUnit().FlagNudge = {0.0, 2.0, 0.0};
    c->rebuildGeometry(0);
    EXPECT_TRUE(fake.evaluated.empty());
    ASSERT_EQ(fake.last->offsets.size(), 1u);
    EXPECT_EQ(fake.last->offsets[0][1], 2.0);
}

TEST_F(FlagClusterTest, MaterialsGoByClusterPart) {
    FlagCluster* c = makeBanner();
    c->rebuildGeometry(0);
    EXPECT_EQ(c->getMemberPartIndex(nullptr, 4), 4);
    EXPECT_EQ(c->getMemberPartIndex(member("Flag"), 4), 0);
    EXPECT_EQ(c->getMemberPartIndex(member("Pole1"), 4), 1);
    EXPECT_EQ(c->getMemberPartIndex(member("Cap3"), 4), 2);
    EXPECT_EQ(c->getMemberPartIndex(c, 4), 4);
    auto* other = new FlagCluster(&scene, "Other");
    other->rebuildGeometry(0);
    EXPECT_EQ(c->getMemberPartIndex(other->getFlagObject(), 5), 5);

    auto firstName = [](Object& o, int part) {
        const MaterialStack* s = o.getMaterialStack(part, Object::kFront);
        return std::string(s && s->getItemCount() ? s->getItem(0)->getMaterialName() : "");
    };
    c->setPartMaterialAt(member("Pole1"), 1, "Gold", Object::kFront);
    EXPECT_EQ(firstName(*c, 1), "Gold");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(firstName(*member("Pole1"), i), "Gold") << i;
    EXPECT_NE(firstName(*member("Flag"), 0), "Gold");

    // No poles: part 1 changes nothing, not even the cluster's own stack.
    other->getFlagUnit().ShowFlagpole = 0;
    other->setUpdateFlag(0x1);
    other->rebuildGeometry(0);
    const std::string before = firstName(*other, 1);
    other->setPartMaterialAt(nullptr, 1, "Gold", Object::kFront);
    EXPECT_EQ(firstName(*other, 1), before);
}

TEST_F(FlagClusterTest, SavedClusterReadsBackEqual) {
    FlagCluster* c = makeBanner(kLockEdgeTopBottom);
    c->getFlagUnit().Mass = 2.5;
    c->setPartMaterial(1, "Gold", Object::kFront);
    c->rebuildGeometry(0);
    const std::string text = blockText(*c);
    EXPECT_NE(text.find("begin FlagUnit"), std::string::npos);
    EXPECT_NE(text.find("object \"Banner|Pole3\""), std::string::npos);
    EXPECT_EQ(text.rfind("end ObjectC-FlagCluster"), text.find("end ObjectC-FlagCluster"));

    SceneX other;
    new FakeMaterial(&other, Object::kDefaultMaterialName);
    new FakeMaterial(&other, "Gold");
    auto* back = new FlagCluster(&other, "Banner");
    const LoadResult r = readBlockInto(text, *back);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_TRUE(back->getFlagUnit().sameSettings(c->getFlagUnit()));
    EXPECT_TRUE(back->hasUpdateFlag(FlagCluster::kUpdateRead | FlagCluster::kUpdateFlagMesh));
    EXPECT_EQ(back->getMembers().count(), c->getMembers().count());
    const std::string again = blockText(*back);
    EXPECT_EQ(again, text);
    EXPECT_EQ(blockText(*back), again);
}

TEST_F(FlagClusterTest, DamagedBlocksAreErrors) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"end names the base class", "begin ObjectC-FlagCluster\nend ObjectC\n"},
        {"unknown nested block",
         "begin ObjectC-FlagCluster\nbegin Gadget\nend Gadget\nend ObjectC-FlagCluster\n"},
        {"negative stack index", "begin ObjectC-FlagCluster\nbegin MaterialStack -1\n"
                                 "end MaterialStack\nend ObjectC-FlagCluster\n"},
    };
    for (const Case& k : cases) {
        auto* c = new FlagCluster(&scene, "Damaged");
        const LoadResult r = readBlockInto(k.text, *c);
        EXPECT_GE(r.failures, 1) << k.what;
        // The lines after a passed-over block still read: the block closes.
        if (std::string(k.text).find("end ObjectC-FlagCluster") != std::string::npos) {
            EXPECT_EQ(r.finalDepth, 1) << k.what;
        }
        deleteSceneMember(c);
    }
}

// A flag asking for 2^31 - 1 particles a side is built with the most a cloth takes, its plane
// with a vertex per particle, and the load says so.
TEST_F(FlagClusterTest, AGridBeyondWhatAClothTakesIsHeld) {
    FlagCluster* c = makeBanner();
    c->getFlagUnit().Nu = 2147483647;
    c->getFlagUnit().Nv = 2147483647;
    std::string text = blockText(*c);
    deleteSceneMember(c);
    auto* read = new FlagCluster(&scene, nullptr);
    const LoadResult r = readBlockInto(text, *read);
    EXPECT_NE(r.errors.find("a flag of 2147483647 x 2147483647 particles is built with 256 x 256"),
              std::string::npos)
        << r.errors;
    ASSERT_EQ(read->rebuildGeometry(kQualityPreview), 0);
    ASSERT_EQ(fake.built, 1);
    EXPECT_EQ(fake.last->columns(), 256);
    ObjectP* flag = read->getFlagObject();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getGridColumns(), 255);
    EXPECT_EQ(flag->getGridRows(), 255);
    const PackedObjDB* mesh = flag->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 256 * 256);
    // Rebuilt again, the cloth fits the settings as they are held: not made anew.
    read->setUpdateFlag(FlagCluster::kUpdateMembers);
    ASSERT_EQ(read->rebuildGeometry(kQualityPreview), 0);
    EXPECT_EQ(fake.built, 1);
}

TEST_F(FlagClusterTest, CopyMakesItsOwnMembers) {
    FlagCluster* c = makeBanner();
    c->rebuildGeometry(0);
    auto* copy = new FlagCluster(&scene, "Copy", *c);
    EXPECT_EQ(copy->getMembers().count(), 0);
    EXPECT_EQ(copy->getSimulation(), nullptr);
    EXPECT_TRUE(copy->getFlagUnit().sameSettings(c->getFlagUnit()));
    copy->rebuildGeometry(0);
    ASSERT_NE(copy->getFlagObject(), nullptr);
    EXPECT_NE(copy->getFlagObject(), c->getFlagObject());
    EXPECT_STREQ(copy->getFlagObject()->getName(), "Copy|Flag");
    EXPECT_EQ(member("Flag")->getParent(), c);

    auto* assigned = new FlagCluster(&scene, "Assigned");
    assigned->rebuildGeometry(0);
    const uint32_t stamp = assigned->getChangeStamp();
    assigned->assign(*c);
    EXPECT_EQ(assigned->getSimulation(), nullptr);
    EXPECT_TRUE(assigned->getFlagUnit().sameSettings(c->getFlagUnit()));
    EXPECT_NE(assigned->getChangeStamp(), stamp);
}

// Damaged settings still lay out finite members and a finite flag mesh.
TEST_F(FlagClusterTest, BadSettingsStayFinite) {
    struct Case {
        const char* what;
        void (*apply)(FlagUnit&);
    };
    const Case cases[] = {
        {"NaN size", [](FlagUnit& u) { u.Width = u.Height = kNaN; }},
        {"NaN pole", [](FlagUnit& u) { u.FlagpoleRadius = u.FlagpoleLength = kNaN; }},
        {"infinite cap scale", [](FlagUnit& u) { u.FlagpoleTopCapScale = 1e308 * 10; }},
        {"NaN position", [](FlagUnit& u) { u.flagPosition = {kNaN, kNaN, kNaN}; }},
        {"one particle", [](FlagUnit& u) { u.Nu = u.Nv = 1; }},
        {"zero scale", [](FlagUnit& u) { u.ScaleX = 0.0; }},
        {"unknown lock edge", [](FlagUnit& u) { u.LockEdge = 42; }},
        {"unknown pole type", [](FlagUnit& u) { u.FlagpoleType = -3; }},
        {"NaN slow motion", [](FlagUnit& u) { u.SloMo = kNaN; }},
    };
    for (const Case& k : cases) {
        FlagCluster* c = makeBanner(kLockEdgeAll);
        k.apply(c->getFlagUnit());
        ASSERT_EQ(c->rebuildGeometry(0), 0) << k.what;
        c->simulateToTime(3.0, true);
        c->rebuildGeometry(0);
        for (const NameRef& ref : c->getMembers()) {
            Object* o = Object::fromMember(static_cast<SceneMember*>(ref.getValue()));
            ASSERT_NE(o, nullptr) << k.what;
            for (double t : o->getTransform().getTranslate())
                EXPECT_TRUE(std::isfinite(t)) << k.what << " " << ref.getName();
        }
        if (PackedObjDB* mesh = c->getFlagObject()->getDynamicGeometry(0, nullptr)) {
            for (int i = 0; i < mesh->getVertexCount(); ++i) {
                const PackedVertex& p = mesh->vertices[i];
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                    << k.what;
            }
        }
        deleteSceneMember(c);
    }
}

}  // namespace
