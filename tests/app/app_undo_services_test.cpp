// Undo and redo in the program, after the program's own commands: a title on its track of two
// poses joined by a transition, moved at a pose with the view's Move tool, given a material
// dropped on it, its pose reset and its transition's cascade changed in the Animation Controls
// panel; then every step undone and redone through the Edit menu, with the time marker where the
// user left it. After each step the scene stands as the animation of the state it went back to
// puts it at the current frame. Each state is kept as the scene text saved when it was made; that
// text, loaded into a scene of its own and evaluated at the same frame by a track manager of its
// own, gives the transform every node must have.

#include "tests/app/text_window_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/pose_control_values.h"
#include "app/commands/menu_command_ids.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/tolbrent_app.h"
#include "app/views/material_view_drop.h"
#include "app/views/tool_modes.h"
#include "app/views/view_tool_state.h"
#include "app/views/viewer_helpers.h"
#include "core/dag_node.h"
#include "core/diagnostics.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/undo_snapshots.h"
#include "document/view_point_picking.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"
#include "tests/core/scene_test_members.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_event.h"

namespace app_undo_services_test {

// At 30 frames a second the title's first pose holds frames 0-29; the second one, added at
// frame 90, holds 90-119, and a transition joins them over 30-89.
constexpr int kSecondPoseFrame = 90;
constexpr int kInSecondPose = 100;
constexpr int kInTransition = 60;
constexpr int kViewSize = 200;

// The transform of every node of the scene, by name.
std::map<std::string, Transform> nodeTransforms(const SceneX& scene) {
    std::map<std::string, Transform> out;
    for (int type : {kMemberTypeObject, kMemberTypeCamera, kMemberTypeLight})
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            if (DAGNode* node = DAGNode::fromMember(scene.getMember(type, i)))
                out[node->getName()] = node->getTransform();
    return out;
}

// The scene a track manager of the test's own moves: a state's copy, away from the program.
class CopyAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

// The transforms the saved scene's animation gives its nodes at the frame: loaded as a project
// is, its segments prepared, evaluated there.
std::map<std::string, Transform> evaluatedAt(const std::string& saved, double frame) {
    SceneX copy;
    std::string error;
    {
        // The scene text names the library's bevel profiles, which a scene of its own does not
        // hold: its styles note each missing link (the shapes, not the places, lack them).
        DiagnosticsRecorder notes;
        EXPECT_EQ(loadSceneText(saved, copy, &error), 0) << error;
    }
    CopyAnimation animation;
    animation.scene = &copy;
    ScopedService<AnimationServices> installed(animation);
    OrvikTrackManager tracks;
    PtrArray<AnimTrack*> loaded;
    for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(loaded))
        track->updateSegments(-1);
    tracks.goToTime(frame, true, false, true);
    return nodeTransforms(copy);
}

class UndoAtTheCurrentFrameTest;

// A command of the program, as a step of a sequence.
struct Command {
    const char* name;
    std::function<void(UndoAtTheCurrentFrameTest&)> run;
};

class UndoAtTheCurrentFrameTest : public apptest::TextWindowAppTest {
  protected:
    void SetUp() override {
        TextWindowAppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        windows.emplace();
        OrvikTrackManager* tracks = app->trackManager();
        timeline = std::make_unique<OrvikAnimTimelinePanel>(&windows->frame, tracks);
        timeline->setRect(vqRect(0, 0, 1200, 300));
        timeline->showTracks(*app->timelineModel(), &sceneManager().changes());
        timeline->updatePanel();
        controls = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            &windows->frame, sceneManager(), tracks);

        openWindow([](OrvikTextDialog& dialog) { typeTitle(dialog, "Title"); });
        deliver();
        ASSERT_EQ(tracks->getRowCount(), 1) << "the title's track";
        title = DAGNode::fromMember(document().getFirstSelected());
        ASSERT_NE(title, nullptr);
        timeline->setTime(kSecondPoseFrame, false);
        timeline->onTimelineCommand({OrvikAnimTimelinePanel::kAddPoseId,
                                     OrvikAnimTimelinePanel::kPoseByUser, false});
        deliver();
        ASSERT_EQ(track().getSegmentCount(), 3) << "pose, transition, pose";
        saved.push_back(writeSceneText(document()));
        setUpSteps = undoCount();
    }
    void TearDown() override {
        controls.reset();
        timeline.reset();
        windows.reset();
        TextWindowAppTest::TearDown();
    }

  public:
    // What the program does once per turn of its loop: the changes announced are delivered.
    void deliver() { sceneManager().changes().deliver(); }
    AnimTrack& track() { return *app->trackManager()->getRowTrack(0); }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document(), undo, redo);
        return undo;
    }
    // The user's scrub: the marker put on the frame, the scene there.
    void moveTimeTo(int frame) {
        timeline->setTime(frame, false);
        deliver();
    }
    Camera& mainCamera() {
        return *dynamic_cast<Camera*>(document().findMember(kMemberTypeCamera, "dflt_cam"));
    }
    static ViewRenderParams viewParams() {
        ViewRenderParams params;
        params.outputWidth = params.frameWidth = kViewSize;
        params.outputHeight = params.frameHeight = kViewSize;
        return params;
    }

    // ---------------------------------------------------------------- the commands
    // The title selected and dragged with the Move tool in Object mode through the main camera.
    void moveTitleAtThePose() {
        moveTimeTo(kInSecondPose);
        document().selectOnly(title, false);
        ViewRenderParams params = viewParams();
        ViewportRect viewport;
        viewport.set(vqRect(0, 0, kViewSize, kViewSize));
        ViewToolState tool(&params, &mainCamera(), viewport, false);
        tool.setManagers(&sceneManager(), app->trackManager());
        tool.setTarget(viewtool::kTargetObjects);
        tool.setMouseMode(viewtool::kTrackMode);
        tool.mouseDown(100, 100, false, false, false);
        tool.mouseDrag(40, 110, false, false, false, false, false);
        tool.mouseUp(false);
    }
    // A swatch dropped on the title where the main camera's view shows a part of it.
    void dropMaterialOnTheTitle() {
        auto* cobalt = new MaterialX(&document(), "Cobalt");
        const float blue[4] = {0.1f, 0.2f, 0.9f, 1.0f};
        cobalt->setColor(blue);
        OrvikMaterialManager& materials = *app->materialManager();
        OrvikMaterialStyle* swatch = materials.addSwatchForMaterial(*cobalt);
        ASSERT_NE(swatch, nullptr);
        for (int y = 0; y < kViewSize; y += 4) {
            for (int x = 0; x < kViewSize; x += 4) {
                Object* hit = nullptr;
                if (pickPartOfObjectAt(viewParams(), mainCamera(), kViewSize, kViewSize, x, y, hit,
                                       nullptr) < 0)
                    continue;
                dropMaterialOnView(materials, viewParams(), *swatch,
                                   vqRect(0, 0, kViewSize, kViewSize), vqPoint{x, y}, false,
                                   &mainCamera(), nullptr);
                return;
            }
        }
        FAIL() << "the title is nowhere in the main camera's view";
    }
    // The segment's bar alone selected and current, the Animation Controls showing it.
    void showSegment(int segment) {
        OrvikTrackManager& tracks = *app->trackManager();
        tracks.clearRowSelection(nullptr);
        AnimTrackSegment* bar = tracks.getRowTrack(0)->getSegment(segment);
        bar->setSelected(true);
        bar->setCurrent(true);
        track().setSelected(true);
        controls->refreshContents(0);
    }
    void send(int id, int value) {
        vqEvent event;
        event.window = controls.get();
        event.id = id;
        event.type = kEventCommand;
        event.data = vqCommandData{value};
        controls->onCommand(event);
    }
    // Reset Pose on the second pose.
    void resetTheSecondPose() {
        showSegment(2);
        send(posecontrols::kResetPoseId, 0);
    }
    // The transition's Cascade dragged to 60.
    void cascadeTheTransition() {
        showSegment(1);
        controls->findControlAs<vqSlider>(transitionids::kCascade)->setValueRaw(60);
        controls->takeChange({.value = 60.0, .id = transitionids::kCascade}, false);
    }

    // ---------------------------------------------------------------- the states
    // The command run as one undo step, the state after it kept.
    void runCommand(const Command& command) {
        SCOPED_TRACE(command.name);
        const int before = undoCount();
        command.run(*this);
        deliver();
        ASSERT_EQ(undoCount(), before + 1) << "one undo step";
        saved.push_back(writeSceneText(document()));
    }
    // Every node where the animation of the saved state puts it at the current frame.
    void expectTheStateAtTheCurrentFrame(size_t state) {
        const double frame = getSceneCurrentFrame();
        SCOPED_TRACE("state " + std::to_string(state) + " at frame " + std::to_string(frame));
        const std::map<std::string, Transform> expected = evaluatedAt(saved[state], frame);
        const std::map<std::string, Transform> shown = nodeTransforms(document());
        ASSERT_EQ(shown.size(), expected.size());
        for (const auto& [name, transform] : expected) {
            const auto live = shown.find(name);
            ASSERT_NE(live, shown.end()) << name;
            const Vector3 want = transform.getTranslate(), got = live->second.getTranslate();
            EXPECT_TRUE(live->second.isNear(transform, true, 1e-4))
                << name << " stands at " << got[0] << " " << got[1] << " " << got[2]
                << ", its state's animation puts it at " << want[0] << " " << want[1] << " "
                << want[2];
        }
    }
    void editMenu(int id) {
        app->runMenuCommand(id);
        deliver();
    }

    std::optional<apptest::FrameAndClient> windows;
    std::unique_ptr<OrvikAnimTimelinePanel> timeline;
    std::unique_ptr<OrvikAnimControlPanel> controls;
    DAGNode* title = nullptr;
    int setUpSteps = 0;  // the undo steps of the title and its second pose
    // The scene text of each state: after the set-up, then after each command.
    std::vector<std::string> saved;
};

const Command kMove{"a move at the second pose",
                    [](UndoAtTheCurrentFrameTest& t) { t.moveTitleAtThePose(); }};
const Command kDrop{"a material dropped on the title",
                    [](UndoAtTheCurrentFrameTest& t) { t.dropMaterialOnTheTitle(); }};
const Command kPoseEdit{"the second pose reset",
                        [](UndoAtTheCurrentFrameTest& t) { t.resetTheSecondPose(); }};
const Command kTransitionEdit{"the transition's cascade changed",
                              [](UndoAtTheCurrentFrameTest& t) { t.cascadeTheTransition(); }};

struct Sequence {
    const char* name;
    std::vector<Command> commands;
    // Where the user puts the time marker before each undo and redo; -1 leaves it where the
    // commands and steps before left it.
    int scrubTo;
};

// Every undo back to the start and every redo to the end stands as the state it reaches.
TEST_F(UndoAtTheCurrentFrameTest, EveryUndoAndRedoStandsAsItsStatesAnimationAtTheCurrentFrame) {
    const Sequence sequences[] = {
        {"move, drop, pose edit, transition edit; undone in the second pose",
         {kMove, kDrop, kPoseEdit, kTransitionEdit}, kInSecondPose},
        {"the same, the marker left where the commands put it",
         {kMove, kDrop, kPoseEdit, kTransitionEdit}, -1},
        {"drop, move, transition edit; undone in the transition",
         {kDrop, kMove, kTransitionEdit}, kInTransition},
        {"move, transition edit, drop, pose edit; undone in the second pose",
         {kMove, kTransitionEdit, kDrop, kPoseEdit}, kInSecondPose},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence starts from the set-up's state again.
        while (undoCount() > setUpSteps) editMenu(menu_ids::kUndo);
        saved.resize(1);
        for (const Command& command : sequence.commands) {
            runCommand(command);
            if (HasFatalFailure()) return;
        }
        for (size_t state = sequence.commands.size(); state > 0; --state) {
            SCOPED_TRACE(std::string("undo of ") + sequence.commands[state - 1].name);
            if (sequence.scrubTo >= 0) moveTimeTo(sequence.scrubTo);
            editMenu(menu_ids::kUndo);
            expectTheStateAtTheCurrentFrame(state - 1);
        }
        for (size_t state = 1; state <= sequence.commands.size(); ++state) {
            SCOPED_TRACE(std::string("redo of ") + sequence.commands[state - 1].name);
            if (sequence.scrubTo >= 0) moveTimeTo(sequence.scrubTo);
            editMenu(menu_ids::kRedo);
            expectTheStateAtTheCurrentFrame(state);
        }
    }
}

}  // namespace app_undo_services_test
