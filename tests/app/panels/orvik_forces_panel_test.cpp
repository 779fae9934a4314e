// The Forces panel on the headless window layer over the application's own forces manager and a
// document with a flag: the controls show the manager's values three ways for the direction; each
// edit writes exactly its setting (the direction presets, the ball's turn brought into -180 ...
// 180, the sliders, the gust presets that disable the speed slider); a typed text that is no
// number changes nothing; and a change of the forces makes the flag simulate again, so that its
// cloth at frame 10 lies elsewhere.

#include "app/panels/orvik_forces_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/panes/orvik_direction_ball.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "geometry/packed_obj_db.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "tests/app/program_with_document.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace orvik_forces_panel_test {

using Panel = OrvikForcesPanel;

class OrvikForcesPanelTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        program = std::make_unique<apptest::ProgramWithDocument>();
        forces = program->program.app.forcesManager();
        ASSERT_NE(forces, nullptr);
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kWidth, Panel::kHeight), parent,
                                        *forces, program->manager);
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        program.reset();
        ControlHostTest::TearDown();
    }

    // ---- gestures as the controls report them
    static void choose(vqMenu& menu, int value) {
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(value), value};
        menu.notifyParent(change);
    }
    static void typeIntoSlider(vqSlider& slider, double value) {
        slider.setValueRaw(value);
        vqControlChange change;
        change.value = value;
        slider.notifyParent(change);
    }
    void turnBall(double first, double second) {
        OrvikDirectionBall& ball = *panel->getDirectionBall();
        ball.setAngles(first, second);
        for (vqChangePhase phase : {vqChangePhase::begins, vqChangePhase::ends}) {
            vqControlChange change;
            change.value = Vector2{first, second};
            change.phase = phase;
            ball.notifyParent(change);
        }
    }
    Vector2 ballAngles() {
        double h = 0, v = 0;
        panel->getDirectionBall()->getAngles(&h, &v);
        return {h, v};
    }

    std::unique_ptr<apptest::ProgramWithDocument> program;
    OrvikForcesManager* forces = nullptr;
    std::unique_ptr<Panel> panel;
};

TEST_F(OrvikForcesPanelTest, TheDefaultsShowTheRightWindThreeWays) {
    EXPECT_EQ(panel->getWindSpeedMenu()->getSelectedValue(), 1);
    EXPECT_FALSE(panel->getWindSpeedSlider()->isDisabled());
    EXPECT_EQ(panel->getWindSpeedSlider()->getValue(), 11.0);
    EXPECT_EQ(ballAngles()[0], 5.0);
    EXPECT_EQ(ballAngles()[1], 265.0);
    EXPECT_EQ(panel->getWindDirAngleSlider()->getValue(), 85.0);
    EXPECT_EQ(panel->getWindDirElevationSlider()->getValue(), 5.0);
    EXPECT_EQ(panel->getGravitySlider()->getValue(), 9.8);
    EXPECT_STREQ(panel->getWindDirectionMenu()->getTitle(), "Presets");
    // A typed wind speed may go past the track's end of 20.
    typeIntoSlider(*panel->getWindSpeedSlider(), 120);
    EXPECT_EQ(forces->WindSpeed, 120.0);
}

TEST_F(OrvikForcesPanelTest, EachDirectionPresetSetsTheBallAndTheManager) {
    struct Case {
        int item;
        double first, second, angle, elevation;
    };
    const Case cases[] = {{Panel::kLeft, 5, 95, 85, 5},     {Panel::kRight, 5, 265, -85, 5},
                          {Panel::kForward, 5, 5, 175, 5},  {Panel::kBack, 5, 185, -5, 5},
                          {Panel::kUp, 90, 185, -5, 90},    {Panel::kDown, -90, 185, -5, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        choose(*panel->getWindDirectionMenu(), c.item);
        EXPECT_EQ(forces->WindDirAngle, c.angle);
        EXPECT_EQ(forces->WindDirElevation, c.elevation);
        EXPECT_EQ(ballAngles()[0], c.first);
        EXPECT_EQ(ballAngles()[1], c.second);
        EXPECT_EQ(panel->getWindDirAngleSlider()->getValue(), -c.angle);
        EXPECT_EQ(panel->getWindDirElevationSlider()->getValue(), c.elevation);
        // The menu never shows the direction it set.
        EXPECT_STREQ(panel->getWindDirectionMenu()->getTitle(), "Presets");
    }
    // An item the menu does not have changes nothing.
    choose(*panel->getWindDirectionMenu(), 9);
    EXPECT_EQ(forces->WindDirAngle, -5.0);
    EXPECT_EQ(forces->WindDirElevation, -90.0);
}

TEST_F(OrvikForcesPanelTest, TheBallsTurnComesIntoAHalfCircleEitherWay) {
    struct Case {
        double second, angle;
    };
    const Case cases[] = {{359, -179}, {0, 180},   {360, -180}, {-360, 180},
                          {181, -1},   {-181, 1},  {719, -179}, {1000, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_DOUBLE_EQ(Panel::windAngleOfBallTurn(c.second), c.angle);
    }
    EXPECT_EQ(Panel::windAngleOfBallTurn(std::numeric_limits<double>::quiet_NaN()), 0.0);

    turnBall(30, 359);
    EXPECT_EQ(forces->WindDirAngle, -179.0);
    EXPECT_EQ(forces->WindDirElevation, 30.0);
    EXPECT_EQ(panel->getWindDirAngleSlider()->getValue(), 179.0);
    EXPECT_EQ(panel->getWindDirElevationSlider()->getValue(), 30.0);
}

TEST_F(OrvikForcesPanelTest, TheSlidersWriteTheirSettingAndTurnTheBall) {
    typeIntoSlider(*panel->getWindDirAngleSlider(), 30);
    EXPECT_EQ(forces->WindDirAngle, -30.0);
    EXPECT_EQ(ballAngles()[1], 210.0);
    typeIntoSlider(*panel->getWindDirElevationSlider(), -40);
    EXPECT_EQ(forces->WindDirElevation, -40.0);
    EXPECT_EQ(ballAngles()[0], -40.0);
    EXPECT_EQ(forces->WindDirAngle, -30.0) << "the elevation leaves the angle";
    typeIntoSlider(*panel->getGravitySlider(), 3.5);
    EXPECT_EQ(forces->Gravity, 3.5);
    typeIntoSlider(*panel->getWindSpeedSlider(), 4);
    EXPECT_EQ(forces->WindSpeed, 4.0);

    // A text that reads as no number: nothing changes and the slider shows the setting again.
    typeIntoSlider(*panel->getGravitySlider(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(forces->Gravity, 3.5);
    EXPECT_EQ(panel->getGravitySlider()->getValue(), 3.5);
}

TEST_F(OrvikForcesPanelTest, AGustPresetDrivesTheWindUntilTheSliderIsChosenAgain) {
    auto* globals = dynamic_cast<AnimGlobals*>(program->manager.getDocumentScene()->getAnimGlobals());
    ASSERT_NE(globals, nullptr);
    globals->setFrameEnd(300);
    forces->WindGeneratorSeed = 0;
    forces->WindSpeed = 6;
    panel->refresh(0);

    // Breezy - Variable.
    choose(*panel->getWindSpeedMenu(), 4);
    EXPECT_EQ(forces->CurrentWindSpeedPreset, 4);
    ASSERT_FALSE(forces->gustFrames.empty());
    EXPECT_TRUE(panel->getWindSpeedSlider()->isDisabled());
    EXPECT_EQ(panel->getWindSpeedSlider()->getValue(), 6.0);
    EXPECT_EQ(panel->getWindSpeedMenu()->getSelectedValue(), 4);
    // The series is the one the manager makes from the seed the panel stored.
    const std::vector<double> speeds = forces->gustSpeeds;
    forces->regenerateGusts(4, 300, globals->getFramesPerSecond());
    EXPECT_EQ(forces->gustSpeeds, speeds);

    choose(*panel->getWindSpeedMenu(), 1);
    EXPECT_EQ(forces->CurrentWindSpeedPreset, 1);
    EXPECT_TRUE(forces->gustFrames.empty());
    EXPECT_FALSE(panel->getWindSpeedSlider()->isDisabled());
}

// The flag as the views draw it at the current frame.
std::vector<double> flagVertices(FlagCluster& flag) {
    std::vector<double> out;
    // The cluster first: its rebuild lays out its members and moves the cloth.
    flag.getDynamicGeometry(kQualityPreview, nullptr);
    ObjectP* cloth = flag.getFlagObject();
    PackedObjDB* mesh = cloth ? cloth->getDynamicGeometry(kQualityPreview, nullptr) : nullptr;
    if (!mesh) return out;
    for (int i = 0; i < mesh->getVertexCount(); ++i) {
        const PackedVertex& p = mesh->vertices[i];
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST_F(OrvikForcesPanelTest, AChangeOfTheForcesSimulatesTheFlagsAgain) {
    TolbrentApp& app = program->program.app;
    SceneX& scene = *program->manager.getDocumentScene();
    auto* globals = dynamic_cast<AnimGlobals*>(scene.getAnimGlobals());
    ASSERT_NE(globals, nullptr);
    globals->setFrameEnd(30);
    ASSERT_EQ(app.objectManager()->createFlagObject(nullptr, true, true, 10), 0);
    auto* flag = FlagCluster::fromMember(scene.findMember(kMemberTypeObject, "Flag.1"));
    ASSERT_NE(flag, nullptr);
    flag->getFlagUnit().PreRollFrames = 0;
    OrvikTrackManager& tracks = *app.trackManager();
    ASSERT_EQ(tracks.goToTime(10, true, false, true), 0);
    const std::vector<double> before = flagVertices(*flag);
    ASSERT_FALSE(before.empty());
    // Asked again without a change, the flag is where it was.
    ASSERT_EQ(tracks.goToTime(10, true, false, true), 0);
    EXPECT_EQ(flagVertices(*flag), before);

    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"gravity", [&] { typeIntoSlider(*panel->getGravitySlider(), 1.5); }},
        {"wind direction", [&] { choose(*panel->getWindDirectionMenu(), Panel::kUp); }},
        {"wind speed", [&] { typeIntoSlider(*panel->getWindSpeedSlider(), 19); }},
    };
    std::vector<double> last = before;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.make();
        EXPECT_TRUE(flag->hasUpdateFlag(FlagCluster::kUpdateCapture));
        const std::vector<double> now = flagVertices(*flag);
        ASSERT_EQ(now.size(), before.size());
        EXPECT_NE(now, last) << "the cloth at frame 10 did not move";
        last = now;
    }
}

}  // namespace orvik_forces_panel_test
