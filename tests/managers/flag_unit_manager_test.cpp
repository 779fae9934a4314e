// The flag-unit manager: the cloth it builds (pins, current unit and cloth, abort callback), the
// forces manager's wind and gravity reaching a flag's cloth as the same values given directly,
// Quick Size, Find Loop on a small flag, the flag scene and the keyword block.

#include "managers/orvik_flag_unit_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/current_scene_animation.h"
#include "dynamics/vq_flag_simulation.h"
#include "managers/orvik_forces_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/user_messages_recorder.h"

namespace flag_unit_manager_test {

using manager_fixture::ManagerTest;

// ------------------------------------------------------------------------------ building

std::set<std::pair<int, int>> pinnedParticles(FlagSimulation& cloth) {
    vqFlag& flag = dynamic_cast<vqFlagSimulation&>(cloth).flag();
    std::set<std::pair<int, int>> pinned;
    for (int v = 0; v < flag.rows; ++v)
        for (int u = 0; u < flag.columns; ++u)
            if (flag.isPinnedAt(flag.indexOf(u, v))) pinned.insert({u, v});
    return pinned;
}

TEST(FlagUnitManagerBuild, TheLockSettingsPinTheirParticles) {
    using Pins = std::set<std::pair<int, int>>;
    struct Case {
        int nu, nv, lockEdge, lockPoints;
        Pins pinned;
    };
    const Case cases[] = {
        {7, 4, kLockEdgeTop, kLockPointsCornersTwoCenters, {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        {7, 4, kLockEdgeTop, kLockPointsTwoCenters, {{1, 0}, {5, 0}}},
        {8, 5, kLockEdgeCenter, kLockPointsNone, {{4, 2}}},
        {8, 5, kLockEdgeCenter, kLockPointsEdge, {{4, 2}}},
        {5, 4, kLockEdgeAll, kLockPointsCorners, {{0, 0}, {4, 0}, {0, 3}, {4, 3}}},
        {4, 5, kLockEdgeRight, kLockPointsCornersOneCenter, {{3, 0}, {3, 2}, {3, 4}}},
        {3, 4, kLockEdgeLeftRight, kLockPointsEdge,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {5, 3, kLockEdgeTopBottom, kLockPointsCorners, {{0, 0}, {4, 0}, {0, 2}, {4, 2}}},
        {5, 5, kLockEdgeNone, kLockPointsEdge, {}},
        {5, 5, kLockEdgeLeft, kLockPointsNone, {}},
        {5, 5, 12, kLockPointsEdge, {}},
        {5, 5, kLockEdgeLeft, 9, {}},
    };
    OrvikFlagUnitManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nu << "x" << c.nv << " edge " << c.lockEdge
                                        << " points " << c.lockPoints);
        FlagUnit unit("Flag", 40, 30, 1.0);
        unit.Nu = c.nu;
        unit.Nv = c.nv;
        unit.LockEdge = c.lockEdge;
        unit.LockPoints = c.lockPoints;
        std::unique_ptr<FlagSimulation> cloth = manager.buildFlag(&unit);
        ASSERT_NE(cloth, nullptr);
        EXPECT_EQ(cloth->columns(), c.nu);
        EXPECT_EQ(cloth->rows(), c.nv);
        EXPECT_EQ(pinnedParticles(*cloth), c.pinned);
    }
}

// The unit given, else the current one; the new cloth becomes current but stays the caller's: a
// later build forgets it without freeing it (the sanitizers would see a double free).
TEST(FlagUnitManagerBuild, BuildsForTheCurrentUnitAndKeepsTheNewClothCurrent) {
    int polls = 0;
    OrvikFlagUnitManager manager([&polls](int, int, int) { return ++polls > 2; });
    EXPECT_EQ(manager.buildFlag(nullptr), nullptr);

    FlagUnit wide("Wide", 60, 20, 1.0), tall("Tall", 20, 60, 1.0);
    wide.Nu = tall.Nu = 5;
    wide.Nv = tall.Nv = 4;
    tall.PreRollFrames = 0;
    manager.setCurrentFlag(&wide, nullptr);
    std::unique_ptr<FlagSimulation> first = manager.buildFlag(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 60);
    EXPECT_EQ(manager.currentFlag(), first.get());
    EXPECT_EQ(manager.currentUnit(), &wide);

    std::unique_ptr<FlagSimulation> second = manager.buildFlag(&tall);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width(), 20);
    EXPECT_EQ(manager.currentFlag(), second.get());
    EXPECT_EQ(first->columns(), 5) << "the first cloth is still whole";

    // The callback went into the cloth: it stops the run after two frames.
    EXPECT_EQ(second->simulateToFrame(10, false, true), -1);
    EXPECT_GT(polls, 2);
    EXPECT_LT(second->getSimulatedFrame(), 10);
}

TEST(FlagUnitManagerBuild, TheClothIsPlacedByTheUnitsTransformAndNudge) {
    OrvikFlagUnitManager manager;
    FlagUnit unit("Flag", 40, 30, 1.0);
    unit.Nu = 4;
    unit.Nv = 3;
    unit.setFlagNudge(0, 0, 0);
    std::unique_ptr<FlagSimulation> atOrigin = manager.buildFlag(&unit);
    unit.setFlagNudge(1, 2, 3);
    unit.placement.setTranslate(Vector3{10, 20, 30});
    std::unique_ptr<FlagSimulation> moved = manager.buildFlag(&unit);
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 4; ++u) {
            const Vector3 a = atOrigin->positionAt(u, v, 1.0), b = moved->positionAt(u, v, 1.0);
            EXPECT_NEAR(b[0] - a[0], 11, 1e-9);
            EXPECT_NEAR(b[1] - a[1], 22, 1e-9);
            EXPECT_NEAR(b[2] - a[2], 33, 1e-9);
        }
}

// ------------------------------------------------------------------------------ flags in a scene

// The application's side as the start-up binds it for flags: every cloth built by the flag-unit
// manager, the current flag kept by it; the wind and gravity of the forces manager, or the same
// values given directly (`direct` set). The flag records its motion over frames 0 ... 39 on a
// timeline row that the scene does not move.
class FlagServices : public RenderObjectServices {
  public:
    FlagServices(OrvikFlagUnitManager& flags, OrvikForcesManager& forces)
        : flags_(flags), forces_(forces) {}

    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
        return flags_.buildFlag(&unit);
    }
    void setCurrentFlag(FlagUnit* unit, FlagSimulation* simulation) override {
        flags_.setCurrentFlag(unit, simulation);
    }
    int findTrackRowForNode(SceneMember*) override { return 0; }
    int sceneFrameEnd(Scene*) override { return 40; }

    double windSpeedAt(int frame) override {
        return direct ? direct->windSpeed : forces_.windSpeedAtFrame(frame);
    }
    double windDirectionAngle() override {
        return direct ? direct->angle : forces_.WindDirAngle;
    }
    double windDirectionElevation() override {
        return direct ? direct->elevation : forces_.WindDirElevation;
    }
    double gravity() override { return direct ? direct->gravity : forces_.Gravity; }

    struct Forces {
        double windSpeed, angle, elevation, gravity;
    };
    const Forces* direct = nullptr;

  private:
    OrvikFlagUnitManager& flags_;
    OrvikForcesManager& forces_;
};

class FlagUnitManagerTest : public ManagerTest {
  protected:
    FlagUnitManagerTest() { getSceneAnimGlobals()->setVisibleFrameEnd(300); }

    // A new small flag ("Flag.1" for the first), rebuilt with its motion recorded.
    FlagCluster& addFlag() {
        objectManager.createFlagObject(nullptr, false, false, 1);
        FlagCluster* flag = nullptr;
        for (int i = 0; i < scene().getMemberCount(kMemberTypeObject); ++i)
            if (auto* cluster = FlagCluster::fromMember(scene().getMember(kMemberTypeObject, i)))
                flag = cluster;
        EXPECT_NE(flag, nullptr);
        FlagUnit& unit = flag->getFlagUnit();
        unit.Nu = 6;
        unit.Nv = 5;
        unit.PreRollFrames = 0;
        flag->setUpdateFlag(FlagCluster::kUpdateSettings);
        flag->rebuildGeometry(0);
        return *flag;
    }
    // The cloth's positions at a frame of the scene.
    static std::vector<Vector3> positionsAt(FlagCluster& flag, double frame) {
        flag.simulateToTime(frame, true);
        FlagSimulation* cloth = flag.getSimulation();
        std::vector<Vector3> positions;
        if (!cloth) return positions;
        for (int v = 0; v < cloth->rows(); ++v)
            for (int u = 0; u < cloth->columns(); ++u)
                positions.push_back(cloth->positionAt(u, v, 1.0));
        return positions;
    }
    // The cloth of a new flag after 30 frames, the forces given by the forces manager or directly.
    std::vector<Vector3> clothAfter30Frames(const FlagServices::Forces* direct) {
        services.direct = direct;
        FlagCluster& flag = addFlag();
        return positionsAt(flag, 30);
    }

    // The values set in the forces manager.
    void setForces(const FlagServices::Forces& v) {
        forces.WindSpeed = v.windSpeed;
        forces.WindDirAngle = v.angle;
        forces.WindDirElevation = v.elevation;
        forces.Gravity = v.gravity;
    }

    OrvikFlagUnitManager flags;
    OrvikForcesManager forces;
    FlagServices services{flags, forces};
    ScopedService<ObjectServices> installedServices{services};
};

TEST_F(FlagUnitManagerTest, TheForcesManagersWindAndGravityMoveTheClothAsTheSameValuesGivenDirectly) {
    const FlagServices::Forces values[] = {
        {11.0, -85.0, 5.0, 9.8},
        {25.0, 40.0, -20.0, 3.5},
        {0.0, 0.0, 0.0, 30.0},
    };
    std::vector<Vector3> first;
    for (const FlagServices::Forces& v : values) {
        SCOPED_TRACE(v.windSpeed);
        setForces(v);
        const std::vector<Vector3> managed = clothAfter30Frames(nullptr);
        ASSERT_EQ(managed.size(), 30u);
        EXPECT_EQ(managed, clothAfter30Frames(&v));
        // The forces matter: each set of values moves the cloth its own way.
        if (first.empty()) {
            first = managed;
        } else {
            EXPECT_NE(managed, first);
        }
    }
}

// A gust preset's series reaches the cloth frame by frame.
TEST_F(FlagUnitManagerTest, AGustPresetBlowsOtherwiseThanItsBaseSpeed) {
    forces.WindGeneratorSeed = 4242;
    forces.regenerateGusts(8, 40, 30.0);
    const std::vector<Vector3> gusty = clothAfter30Frames(nullptr);
    forces.regenerateGusts(1, 40, 30.0);
    forces.WindSpeed = OrvikForcesManager::gustPreset(8)->base;
    EXPECT_NE(clothAfter30Frames(nullptr), gusty);
}

// Values that are no numbers or far too large reach the cloth, which holds them to what it can
// take: the cloth stays finite, as with the same values given directly.
TEST_F(FlagUnitManagerTest, NotANumberAndHugeForcesLeaveTheClothFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FlagServices::Forces values[] = {
        {nan, nan, nan, nan},
        {1e300, 1e300, -1e300, 1e300},
        {-std::numeric_limits<double>::infinity(), 0.0, 90.0, -1e12},
    };
    for (const FlagServices::Forces& v : values) {
        SCOPED_TRACE(v.windSpeed);
        setForces(v);
        const std::vector<Vector3> managed = clothAfter30Frames(nullptr);
        ASSERT_EQ(managed.size(), 30u);
        for (const Vector3& p : managed)
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        EXPECT_EQ(managed, clothAfter30Frames(&v));
    }
}

// The flag rebuild leaves its unit and cloth current; deleting the flag clears them.
TEST_F(FlagUnitManagerTest, TheLastRebuiltFlagIsCurrent) {
    FlagCluster& flag = addFlag();
    EXPECT_EQ(flags.currentUnit(), &flag.getFlagUnit());
    EXPECT_EQ(flags.currentFlag(), flag.getSimulation());
    delete &flag;
    EXPECT_EQ(flags.currentUnit(), nullptr);
    EXPECT_EQ(flags.currentFlag(), nullptr);
}

// ------------------------------------------------------------------------------ Find Loop

TEST_F(FlagUnitManagerTest, FindLoopFindsTheClosestFrameAndPutsTheSceneBack) {
    FlagCluster& flag = addFlag();
    setSceneCurrentFrame(7);
    const std::vector<Vector3> reference = positionsAt(flag, 0);

    double best = -5;
    const double found = flags.findLoopFrame("Flag.1", 0, 10, 15, true, &best);
    EXPECT_EQ(getSceneCurrentFrame(), 7);
    ASSERT_GE(found, 10);
    ASSERT_LE(found, 25);
    // The score is the cloth's mean distance from the reference (ScaleX 1), and no frame of the
    // window comes closer.
    auto score = [&](double frame) {
        const std::vector<Vector3> at = positionsAt(flag, frame);
        double sum = 0;
        for (size_t i = 0; i < at.size(); ++i)
            sum += std::sqrt(std::pow(at[i][0] - reference[i][0], 2) +
                             std::pow(at[i][1] - reference[i][1], 2) +
                             std::pow(at[i][2] - reference[i][2], 2));
        return sum / double(at.size());
    };
    EXPECT_NEAR(best, score(found), 1e-9);
    for (int t = 10; t <= 25; ++t)
        EXPECT_GE(score(t), best - 1e-9) << t;

    // The visible end bounds the search.
    getSceneAnimGlobals()->setVisibleFrameEnd(12);
    const double bounded = flags.findLoopFrame("Flag.1", 0, 10, 15, false, nullptr);
    EXPECT_GE(bounded, 10);
    EXPECT_LE(bounded, 12);
}

TEST_F(FlagUnitManagerTest, FindLoopWithoutAFlagOrBeforeItsReferenceFindsNothing) {
    addFlag();
    setSceneCurrentFrame(4);
    double best = -5;
    EXPECT_EQ(flags.findLoopFrame("Flag.1", 10, 5, 30, true, &best), -1.0);
    EXPECT_EQ(best, -5) << "nothing was searched";
    EXPECT_EQ(getSceneCurrentFrame(), 4);
    EXPECT_EQ(flags.findLoopFrame("No such flag", 0, 5, 30, true, &best), -1.0);
    addPrimitive("Plain");
    EXPECT_EQ(flags.findLoopFrame("Plain", 0, 5, 30, true, &best), -1.0);
    EXPECT_EQ(flags.findLoopFrame("Flag.1", 0, 5, std::nan(""), true, &best), -1.0);
    EXPECT_EQ(best, OrvikFlagUnitManager::kNoLoopScore);
}

// ------------------------------------------------------------------------------ Quick Size

TEST(FlagUnitManagerQuickSize, FitsTheFlagToItsPoleByItsLockEdge) {
    struct Case {
        int size, lockEdge;
        double width, height, poleRadius;
        Vector3 offset;
    };
    const double w = 60, h = 40, pole = 100;
    const Vector3 before{1, 2, 3};
    const Case cases[] = {
        {2, kLockEdgeLeft, 52.5, 35, 1, {0, 30, 0}},
        {2, kLockEdgeTop, 35, 35 / 1.5, 1, {0, 0, 0}},
        {1, kLockEdgeRight, 30, 20, 1, {0, 35, 0}},
        {3, kLockEdgeBottom, 50, 50 / 1.5, 1, {0, 0, 0}},
        {4, kLockEdgeLeftRight, 135, 90, 1, {0, 0, 0}},
        {4, kLockEdgeTopBottom, 90, 60, 1, {0, 0, 0}},
        {3, kLockEdgeAll, 75, 50, 1, {0, 0, 0}},
        {7, kLockEdgeLeft, 150, 100, 0.5, {0, 0, 0}},
        {2, kLockEdgeCenter, w, h, 1, before},
        {2, 15, w, h, 1, before},
        {2, kLockEdgeNone, w, h, 0.5, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " edge " << c.lockEdge);
        double width = w, height = h, radius = 0.5;
        Vector3 offset = before;
        OrvikFlagUnitManager::quickSizeFlag(c.size, c.lockEdge, width, height, pole, radius,
                                            offset);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_DOUBLE_EQ(height, c.height);
        EXPECT_DOUBLE_EQ(radius, c.poleRadius);
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(FlagUnitManagerQuickSize, AFlagWithoutProportionsKeepsItsSize) {
    for (double height : {0.0, std::nan("")}) {
        double width = 60, h = height, radius = 0.5;
        Vector3 offset{1, 2, 3};
        OrvikFlagUnitManager::quickSizeFlag(2, kLockEdgeLeft, width, h, 100, radius, offset);
        EXPECT_EQ(width, 60);
        EXPECT_EQ(offset, (Vector3{1, 2, 3}));
        EXPECT_EQ(radius, 1);
    }
}

// ------------------------------------------------------------------------------ the flag scene

TEST_F(FlagUnitManagerTest, PreparingTheSceneLeavesCamerasMaterialsAndNoObjectsOrLights) {
    addFlag();
    ObjectP* holder = addNull("Holder");
    addPrimitive("Inside", holder);
    const int cameras = scene().getMemberCount(kMemberTypeCamera);
    ASSERT_GT(cameras, 0);
    ASSERT_GT(scene().getMemberCount(kMemberTypeLight), 0);
    new MaterialX(&scene(), OrvikFlagUnitManager::kFlagMaterialName);
    const int materials = scene().getMemberCount(kMemberTypeMaterial);
    // Making a manager changes no scene: only the call prepares it.
    const int objects = scene().getMemberCount(kMemberTypeObject);
    OrvikFlagUnitManager another;
    EXPECT_EQ(scene().getMemberCount(kMemberTypeObject), objects);

    flags.prepareFlagScene();
    EXPECT_EQ(scene().getMemberCount(kMemberTypeLight), 0);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeCamera), cameras);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeMaterial), materials + 1);
    EXPECT_NE(scene().findMember(kMemberTypeMaterial, OrvikFlagUnitManager::kFlagPoleMaterialName),
              nullptr);
    for (int i = 0; i < scene().getMemberCount(kMemberTypeObject); ++i)
        EXPECT_TRUE(scene().getMember(kMemberTypeObject, i)->isPermanent())
            << scene().getMember(kMemberTypeObject, i)->getName();
    EXPECT_NE(scene().getRoot(), nullptr);

    // A scene without cameras gets the default one.
    for (int i = scene().getMemberCount(kMemberTypeCamera) - 1; i >= 0; --i)
        deleteSceneMember(scene().getMember(kMemberTypeCamera, i));
    flags.prepareFlagScene();
    ASSERT_EQ(scene().getMemberCount(kMemberTypeCamera), 1);
    EXPECT_STREQ(scene().getMember(kMemberTypeCamera, 0)->getName(),
                 OrvikFlagUnitManager::kDefaultCameraName);
}

// ------------------------------------------------------------------------------ keyword block

TEST(FlagUnitManagerBlock, TheCurrentUnitIsWrittenAndReadBackUnderTheVersion) {
    OrvikFlagUnitManager writer;
    FlagUnit unit("Banner", 64, 48, 2.0);
    unit.Nu = 9;
    unit.LockEdge = kLockEdgeTopBottom;
    unit.Mass = 3.25;
    unit.setFlagNudge(1, 2, 3);
    writer.setCurrentFlag(&unit, nullptr);
    const std::string text = blockText(writer);
    EXPECT_EQ(text.rfind("begin OrvikFlagUnitManager\n Version \"Banderine Version 1.0\"\n"
                         " begin FlagUnit\n  Name \"Banner\"\n",
                         0),
              0u)
        << text;

    OrvikFlagUnitManager reader;
    FlagUnit read;
    reader.setCurrentFlag(&read, nullptr);
    const LoadResult result = readBlockInto(text, reader);
    EXPECT_EQ(result.failures, 0) << result.errors;
    EXPECT_EQ(result.finalDepth, 1);
    EXPECT_TRUE(read.sameSettings(unit));
    EXPECT_EQ(blockText(reader), text);
}

TEST(FlagUnitManagerBlock, OnlyKnownVersionsAndFlagUnitBlocksAreRead) {
    struct Case {
        const char* text;
        int result;
        bool message;
    };
    const Case cases[] = {
        {"Version \"Banderine Version 1.0\"", 0, false},
        {"Version \"Pennarole Version 1.0\"", 0, false},
        {"Version \"Banderine Version 2.0\"", -2, true},
        {"Version \"banderine version 1.0\"", -2, true},
        {"begin FlagUnit", 0, false},
        {"begin FlagCluster", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserMessagesRecorder messages;
        OrvikFlagUnitManager manager;
        FlagUnit unit;
        manager.setCurrentFlag(&unit, nullptr);
        const std::string text = std::string(c.text) + "\n";
        MemCmdIO io(&manager);
        io.setInputBytes(text.data(), int64_t(text.size()));
        EXPECT_EQ(io.runOneCommand(), c.result);
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages.messages[0], OrvikFlagUnitManager::kVersionMessage);
        }
    }
    // Without a current unit a FlagUnit block has nowhere to go.
    OrvikFlagUnitManager manager;
    MemCmdIO io(&manager);
    const std::string text = "begin FlagUnit\n";
    io.setInputBytes(text.data(), int64_t(text.size()));
    EXPECT_EQ(io.runOneCommand(), -1);
}

}  // namespace flag_unit_manager_test
