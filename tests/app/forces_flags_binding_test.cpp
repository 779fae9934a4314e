// The application's forces and flag unit managers: the flags' wind and gravity and their cloth come
// from them, and the forces travel with a project through the scene manager's save and open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file.h"
#include "managers/manager_services.h"
#include "managers/orvik_flag_unit_manager.h"
#include "managers/orvik_forces_manager.h"
#include "objects/flags/flag_simulation.h"
#include "objects/flags/flag_unit.h"
#include "objects/base/object_services.h"
#include "tests/support/test_folders.h"
#include "tests/app/program_with_document.h"

namespace forces_flags_binding_test {

TEST(ForcesFlagsBinding, FlagsTakeTheirForcesAndClothFromTheApplicationsManagers) {
    apptest::InitialisedApp program;
    OrvikForcesManager* forces = getApp()->forcesManager();
    OrvikFlagUnitManager* flags = getApp()->flagUnitManager();
    ASSERT_NE(forces, nullptr);
    ASSERT_NE(flags, nullptr);

    forces->WindDirAngle = 33.5;
    forces->WindDirElevation = -12.0;
    forces->Gravity = 4.25;
    forces->WindSpeed = 7.0;
    forces->WindGeneratorSeed = 8080;
    forces->regenerateGusts(6, 120, 30.0);
    ObjectServices& services = objectServices();
    EXPECT_EQ(services.windDirectionAngle(), 33.5);
    EXPECT_EQ(services.windDirectionElevation(), -12.0);
    EXPECT_EQ(services.gravity(), 4.25);
    EXPECT_EQ(services.windSpeedAt(-1), 7.0);
    for (int frame : {0, 17, 45, 119})
        EXPECT_EQ(services.windSpeedAt(frame), forces->windSpeedAtFrame(frame)) << frame;

    FlagUnit unit("Flag", 30, 20, 1.0);
    unit.Nu = 4;
    unit.Nv = 3;
    std::unique_ptr<FlagSimulation> cloth = services.makeFlagSimulation(unit);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(flags->currentFlag(), cloth.get());
    services.setCurrentFlag(&unit, nullptr);
    EXPECT_EQ(flags->currentUnit(), &unit);
    EXPECT_EQ(flags->currentFlag(), nullptr);
    services.setCurrentFlag(nullptr, nullptr);
}

TEST(ForcesFlagsBinding, AProjectKeepsItsForces) {
    TestFolders folders;
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;

    OrvikForcesManager& forces = *getApp()->forcesManager();
    forces.WindSpeed = 3.75;
    forces.WindDirAngle = 120.0;
    forces.WindDirElevation = 22.5;
    forces.Gravity = 1.625;
    forces.WindGeneratorSeed = 2718281828u;
    forces.regenerateGusts(4, 200, 25.0);
    const std::vector<int32_t> gustFrames = forces.gustFrames;
    const std::vector<double> gustSpeeds = forces.gustSpeeds;
    ASSERT_FALSE(gustFrames.empty());

    const std::string path = folders.path("forces.vqa");
    ASSERT_EQ(manager.saveProjectToPath(path.c_str(), false), 0);
    EXPECT_NE(TestFolders::readFile(path).find("begin OrvikForcesManager\n"), std::string::npos);

    // Back to the defaults before the open.
    forces.WindSpeed = 11.0;
    forces.WindDirAngle = -85.0;
    forces.WindDirElevation = 5.0;
    forces.Gravity = 9.8;
    forces.WindGeneratorSeed = 0;
    forces.regenerateGusts(1, 200, 25.0);
    ASSERT_EQ(manager.openProject(path.c_str(), ProjectOpenOptions{}), 0);
    EXPECT_EQ(forces.WindSpeed, 3.75);
    EXPECT_EQ(forces.WindDirAngle, 120.0);
    EXPECT_EQ(forces.WindDirElevation, 22.5);
    EXPECT_EQ(forces.Gravity, 1.625);
    EXPECT_EQ(forces.WindGeneratorSeed, 2718281828u);
    EXPECT_EQ(forces.CurrentWindSpeedPreset, 4);
    EXPECT_FALSE(forces.gustFrames.empty()) << "the preset read made its gusts";
    // Made with the seed read: the same series as before over the same range.
    forces.regenerateGusts(4, 200, 25.0);
    EXPECT_EQ(forces.gustFrames, gustFrames);
    EXPECT_EQ(forces.gustSpeeds, gustSpeeds);
}

}  // namespace forces_flags_binding_test
