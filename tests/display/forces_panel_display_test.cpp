// The Forces panel in a window of its own on an X display, over the application's forces manager
// and a document holding a flag on a track, driven by xdotool as a user drives it: a gravity
// typed into the Gravity field reaches the manager, and the flag, simulated again under it, lies
// elsewhere at frame 10; the wind speed typed next moves it again.

#include "display_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_forces_panel.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/program_with_document.h"
#include "tests/display/program_process.h"
#include "tests/test_folders.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"

namespace displaytest {
namespace {

constexpr int kFlagFrame = 10;

class ForcesPanelDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        program = std::make_unique<apptest::ProgramWithDocument>();
        forces = program->program.app.forcesManager();
        ASSERT_NE(forces, nullptr);
    }
    void TearDown() override {
        panel.reset();
        program.reset();
        DisplayTest::TearDown();
    }

    // The flag's mesh as the views draw it at the current frame.
    std::vector<double> flagVertices() {
        std::vector<double> out;
        flag->getDynamicGeometry(kQualityPreview, nullptr);
        ObjectP* cloth = flag->getFlagObject();
        PackedObjDB* mesh = cloth ? cloth->getDynamicGeometry(kQualityPreview, nullptr) : nullptr;
        if (!mesh) return out;
        for (int i = 0; i < mesh->getVertexCount(); ++i)
            out.insert(out.end(), {mesh->vertices[i].x, mesh->vertices[i].y, mesh->vertices[i].z});
        return out;
    }
    static std::vector<std::string> pointerOn(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // A number typed into the slider's field in place of its text, then Return.
    void typeInto(vqSlider& slider, const char* value) {
        vqEditField* field = slider.getFirstField();
        ASSERT_NE(field, nullptr);
        vqRect client;
        field->getClientRect(client);
        user({"sleep", "0.6"});
        user(pointerOn(field, client.width() / 2, client.height() / 2));
        user({"click", "1"});
        user({"sleep", "0.3", "key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
              "BackSpace", "type", value});
        user({"key", "Return"});
    }
    // Waits until the setting holds the value.
    bool settingBecomes(const double& setting, double value) {
        return programtest::programWaitFor(
            [&] {
                settle();
                return setting == value;
            },
            10000);
    }

    std::unique_ptr<apptest::ProgramWithDocument> program;
    OrvikForcesManager* forces = nullptr;
    FlagCluster* flag = nullptr;
    std::unique_ptr<OrvikForcesPanel> panel;
};

TEST_F(ForcesPanelDisplayTest, ATypedGravityAndWindSpeedSimulateTheFlagAgain) {
    TolbrentApp& app = program->program.app;
    SceneX& scene = *program->manager.getDocumentScene();
    auto* globals = dynamic_cast<AnimGlobals*>(scene.getAnimGlobals());
    ASSERT_NE(globals, nullptr);
    globals->setFrameEnd(30);
    ASSERT_EQ(app.objectManager()->createFlagObject(nullptr, true, true, 10), 0);
    flag = FlagCluster::fromMember(scene.findMember(kMemberTypeObject, "Flag.1"));
    ASSERT_NE(flag, nullptr);
    flag->getFlagUnit().PreRollFrames = 0;
    ASSERT_EQ(app.trackManager()->goToTime(kFlagFrame, true, false, true), 0);
    const std::vector<double> before = flagVertices();
    ASSERT_FALSE(before.empty());

    RecWindow* host = window("forces", {100, 100, 100 + OrvikForcesPanel::kWidth + 20,
                                        100 + OrvikForcesPanel::kHeight + 20});
    host->logMoves = false;
    host->logOther = false;
    panel = std::make_unique<OrvikForcesPanel>(
        vqRect(0, 0, OrvikForcesPanel::kWidth, OrvikForcesPanel::kHeight), host, *forces,
        program->manager);
    panel->show();
    settle();

    typeInto(*panel->getGravitySlider(), "2");
    ASSERT_TRUE(settingBecomes(forces->Gravity, 2.0)) << "the gravity is " << forces->Gravity;
    const std::vector<double> underGravity = flagVertices();
    ASSERT_EQ(underGravity.size(), before.size());
    EXPECT_NE(underGravity, before) << "the flag at frame 10 did not move with the gravity";
    EXPECT_EQ(forces->WindSpeed, 11.0) << "only the gravity changed";

    typeInto(*panel->getWindSpeedSlider(), "18");
    ASSERT_TRUE(settingBecomes(forces->WindSpeed, 18.0)) << "the speed is " << forces->WindSpeed;
    EXPECT_NE(flagVertices(), underGravity) << "the flag did not move with the wind speed";
    EXPECT_EQ(forces->Gravity, 2.0);

    host->redrawMarked(true);
    settle();
    platform::test::snapshot(host->getNativeHandle(),
                             screenshotFolder() + "/display/forces-panel.png");
}

}  // namespace
}  // namespace displaytest
