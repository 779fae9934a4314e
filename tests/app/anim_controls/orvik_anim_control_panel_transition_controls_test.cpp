// The Animation Controls panel's transition controls on the headless window layer, through the
// real panel and real transitions of a real scene: a transition shown in the controls and read
// back gives the transition's own records, for every path action and every spread style; the
// controls show the stored values as the page draws them (the ease's second handle from the
// end, the direction with its sign reversed, the Easy strip's twins); a keyframe-based
// transition's smoothing takes the place of the path's shape; the path action's controls follow
// the chosen action; a camera's transition fills only its own page; and showing edits nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_transition.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "objects/cameras/camera.h"
#include "tests/app/anim_controls/anim_page_test_support.h"
#include "tests/app/anim_controls/busy_transition.h"
#include "tests/document/document_test_classes.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_fill.h"

namespace orvik_anim_control_panel_transition_controls_test {

using Action = PathActionSettings;
using Shape = PathShapeSettings;
using Sequence = SequenceSettings;
namespace ids = transitionids;

class TransitionControlsTest : public anim_page_test::AnimPanelOnDocumentTest {
  protected:
    void TearDown() override {
        transitions.clear();
        AnimPanelOnDocumentTest::TearDown();
    }

    AnimTransition& newTransition() {
        transitions.push_back(std::make_unique<AnimTransition>(scenes->getDocumentScene(), 0));
        return *transitions.back();
    }
    void show(AnimTransition& t) { panel->updateTransitionControls(nullptr, &t); }

    // Chooses an action as the user would, and lets the controls follow as its command does.
    void chooseAction(int action) {
        menu(ids::kPathAction).selectItemById(action);
        panel->updatePathActionControls(true);
    }

    std::vector<std::unique_ptr<AnimTransition>> transitions;
};

using busytransition::makeBusy;

// Every setting of a transition survives being shown and read back: for each spread style pair,
// a keyframe-based transition (its path's shape hidden), a fragmented one, and every path action
// (each arranges the controls its own way first). The seeds come back as the markers that keep
// the transition's own, and the transition itself is not touched by being shown: no command is
// sent.
TEST_F(TransitionControlsTest, ATransitionShownAndReadBackIsItsOwn) {
    struct Case {
        std::string what;
        std::function<void(AnimTransition&)> adjust;
    };
    std::vector<Case> cases = {
        {"spread styles", nullptr},
        {"same for all",
         [](AnimTransition& t) {
             t.getPath().bowAmountStyle = Shape::kSame;
             t.getPath().bowDirectionStyle = Shape::kSame;
         }},
        {"random spreads",
         [](AnimTransition& t) {
             t.getPath().bowAmountStyle = Shape::kRandom;
             t.getPath().bowDirectionStyle = Shape::kReverse;
         }},
        {"keyframe-based", [](AnimTransition& t) { t.setDoAutoSmooth(true); }},
        {"fragmented", [](AnimTransition& t) { t.getFragmentationParams().Enabled = 1; }},
        {"visible", [](AnimTransition& t) { t.getVis().setVisType(AnimVis::kOn); }},
    };
    for (int action :
         {Action::kNone, Action::kPitch, Action::kSpin, Action::kTwirl, Action::kFreeTumble,
          Action::kFollow2D, Action::kFollow3D, Action::kFollow3DTwirl, Action::kFaceCamera,
          Action::kPathWander, Action::kPathFreeWander, Action::kPathFreeWanderTumble}) {
        cases.push_back({"action " + std::to_string(action),
                         [action](AnimTransition& t) { t.getPathAction().actionType = action; }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimTransition& t = newTransition();
        makeBusy(t);
        if (c.adjust) c.adjust(t);
        const SequenceSettings sequenceBefore = t.getSequenceParams();
        const PathShapeSettings pathBefore = t.getPath();
        const PathActionSettings actionBefore = t.getPathAction();
        show(t);

        AnimSequenceParams sequence;
        AnimPath path;
        AnimSmoothingParams smoothing;
        AnimPathAction action;
        AnimVis vis;
        panel->readTransitionTimingControls(sequence);
        panel->readPathShapeControls(path);
        panel->readTransitionSmoothingControls(smoothing, false);
        panel->readPathActionControls(action, 0);
        panel->readTransitionVisibilityAction(vis, 0);

        SequenceSettings expectedSequence = t.getSequenceParams();
        expectedSequence.launchSeed = SequenceSettings{}.launchSeed;
        EXPECT_NEAR(sequence.blendingRange, 0.125, 1e-12);
        sequence.blendingRange = expectedSequence.blendingRange;
        EXPECT_EQ(sequence.settings(), expectedSequence);
        PathShapeSettings expectedPath = t.getPath();
        expectedPath.bowAmountStyleSeed = expectedPath.bowDirectionStyleSeed = 0;
        EXPECT_EQ(path.settings(), expectedPath);
        EXPECT_EQ(smoothing.settings(), t.getSmoothingParams().settings());
        PathActionSettings expectedAction = t.getPathAction();
        expectedAction.randomSeed = 0;
        EXPECT_NEAR(action.blendingRange, 0.125, 1e-12);
        action.blendingRange = expectedAction.blendingRange;
        EXPECT_EQ(action.settings(), expectedAction);
        EXPECT_EQ(vis, t.getVis());
        EXPECT_EQ(box(ids::kKeyframeBased).isChecked(), t.getDoAutoSmooth());

        EXPECT_EQ(t.getSequenceParams().settings(), sequenceBefore);
        EXPECT_EQ(t.getPath().settings(), pathBefore);
        EXPECT_EQ(t.getPathAction().settings(), actionBefore);
        EXPECT_EQ(panel->commandLog().totalRecorded(), 0u);
    }
}

// The stored values as the controls show them: the ease's second handle counts from the end, the
// blending range in percent, a spread style's range on two handles or two knob values, the
// direction with its sign reversed, the Easy strip's twins with the page's values, the
// fragment timing off for an unfragmented transition (still filled), and the visibility's
// Timing in use only for a fade.
TEST_F(TransitionControlsTest, StoredValuesShowAsThePageDrawsThem) {
    struct Case {
        const char* what;
        std::function<void(AnimTransition&)> adjust;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an end ease of 30 puts the second handle at 70",
         [](AnimTransition& t) {
             t.getSequenceParams().startEase = 0;
             t.getSequenceParams().endEase = 30;
         },
         [&] {
             for (int id : {int(ids::kEase), 10149}) {
                 EXPECT_EQ(slider(id).getValue(), 0) << id;
                 EXPECT_EQ(slider(id).getSecondValue(), 70) << id;
             }
         }},
        {"no ease: the handles at both ends",
         [](AnimTransition& t) {
             t.getSequenceParams().startEase = 0;
             t.getSequenceParams().endEase = 0;
         },
         [&] { EXPECT_EQ(slider(ids::kEase).getSecondValue(), 100); }},
        {"a blending range of 0.25 shows 25",
         [](AnimTransition& t) { t.getPathAction().blendingRange = 0.25; },
         [&] { EXPECT_EQ(slider(ids::kBlendingRange).getValue(), 25); }},
        {"same for all: one handle, one value",
         [](AnimTransition& t) {
             t.getPath().bowAmountStyle = Shape::kSame;
             t.getPath().bowDirectionStyle = Shape::kSame;
         },
         [&] {
             for (int id : {int(ids::kArch), 10132})
                 EXPECT_FALSE(slider(id).isDoubleSlider()) << id;
             for (int id : {int(ids::kArchDirection), 10135})
                 EXPECT_FALSE(knob(id).hasTwoValues()) << id;
         }},
        {"a spread: two handles, two values, the direction reversed",
         [](AnimTransition& t) {
             t.getPath().bowDirection = 30;
             t.getPath().bowDirection2 = 120;
         },
         [&] {
             for (int id : {int(ids::kArch), 10132}) {
                 EXPECT_TRUE(slider(id).isDoubleSlider()) << id;
                 EXPECT_EQ(slider(id).getValue(), 30.5) << id;
                 EXPECT_EQ(slider(id).getSecondValue(), 70.25) << id;
             }
             for (int id : {int(ids::kArchDirection), 10135}) {
                 EXPECT_TRUE(knob(id).hasTwoValues()) << id;
                 EXPECT_EQ(knob(id).getValue1(), -30) << id;
                 EXPECT_EQ(knob(id).getValue2(), -120) << id;
             }
         }},
        {"the Easy strip's twins", nullptr,
         [&] {
             EXPECT_EQ(menu(10110).getSelectedValue(), Sequence::kBottomTop);
             EXPECT_EQ(menu(ids::kCascadeOrder).getSelectedValue(), Sequence::kBottomTop);
             EXPECT_EQ(slider(10144).getValue(), 37.5);
             EXPECT_EQ(slider(10126).getValue(), 35.5);
             EXPECT_EQ(slider(10129).getValue(), 64.5);
         }},
        {"unfragmented: the fragment timing off but filled", nullptr,
         [&] {
             EXPECT_TRUE(box(ids::kFragCascadeOn).isDisabled());
             EXPECT_TRUE(slider(ids::kFragCascade).isDisabled());
             EXPECT_TRUE(box(ids::kFragCascadeOn).isChecked());
             EXPECT_EQ(slider(ids::kFragCascade).getValue(), 62.5);
         }},
        {"fragmented: the fragment timing in use",
         [](AnimTransition& t) { t.getFragmentationParams().Enabled = 1; },
         [&] {
             EXPECT_FALSE(box(ids::kFragCascadeOn).isDisabled());
             EXPECT_FALSE(slider(ids::kFragCascade).isDisabled());
         }},
        {"invisible: no fade to time",
         [](AnimTransition& t) { t.getVis().setVisType(AnimVis::kOff); },
         [&] {
             EXPECT_EQ(menu(ids::kPathVisibility).getSelectedValue(),
                       anim_transition_menu::kPathInvisible);
             EXPECT_TRUE(slider(ids::kPathVisibilityTiming).isDisabled());
         }},
        {"fading on: the fade's timing in use",
         [](AnimTransition& t) { t.getVis().setVisType(AnimVis::kFadeOn); },
         [&] {
             EXPECT_EQ(menu(ids::kPathVisibility).getSelectedValue(),
                       anim_transition_menu::kPathFadeOn);
             EXPECT_FALSE(slider(ids::kPathVisibilityTiming).isDisabled());
         }},
        {"a stored type no menu offers shows the first item",
         [](AnimTransition& t) {
             t.getPathAction().actionType = Action::kPoseSpin;
             t.getSequenceParams().launchType = 4;
         },
         [&] {
             EXPECT_EQ(menu(ids::kPathAction).getSelectedValue(), Action::kNone);
             EXPECT_EQ(menu(ids::kCascadeOrder).getSelectedValue(), Sequence::kBirth);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimTransition& t = newTransition();
        makeBusy(t);
        if (c.adjust) c.adjust(t);
        show(t);
        c.check();
    }
}

// A keyframe-based transition's path goes through the poses: its smoothing takes the place of the
// arch and the path's shape, on the page and on the Easy strip; the Easy strip's cascade goes only
// for a keyframe-based camera's transition. A camera's transition fills its own page and leaves
// the object page showing what it showed.
TEST_F(TransitionControlsTest, KeyframeBasedSmoothingTakesThePlaceOfThePathsShape) {
    CameraX* camera = scenes->getFirstCamera();
    ASSERT_NE(camera, nullptr);
    const int shapeIds[] = {ids::kArch,          ids::kArchStyles,      ids::kArchCenter,
                            ids::kArchDirection, ids::kDirectionStyles, ids::kOvershootStart,
                            ids::kOvershootEnd,  ids::kFlattenStart,    ids::kFlattenEnd,
                            ids::kTwist};
    struct Case {
        bool keyframeBased;
        bool camera;
    };
    for (const Case& c :
         {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.keyframeBased ? "keyframe-based " : "shaped ") +
                     (c.camera ? "camera" : "object"));
        AnimTransition& object = newTransition();
        makeBusy(object);
        object.setDoAutoSmooth(!c.keyframeBased);
        show(object);
        AnimTransition& t = newTransition();
        t.setDoAutoSmooth(c.keyframeBased);
        t.getSmoothingParams().startSmooth = 12;
        t.getSequenceParams().endEase = 25;
        if (c.camera) {
            PtrArray<DAGNode*> cameras;
            cameras.append(camera);
            t.setCameraElements(cameras);
        }
        show(t);

        const bool smoothing = c.keyframeBased;
        EXPECT_EQ(shown(slider(ids::kStartSmoothing)), smoothing);
        EXPECT_EQ(shown(slider(ids::kEndSmoothing)), smoothing);
        for (int id : shapeIds)
            EXPECT_EQ(shown(*panel->findControl(id)), !smoothing) << id;
        const std::vector<vqFill*>& fills = panel->objectTransition().fills;
        EXPECT_EQ(shown(*fills[1]), !smoothing);
        EXPECT_EQ(shown(*fills[2]), !smoothing);
        EXPECT_EQ(shown(slider(10126)), smoothing);
        EXPECT_EQ(shown(slider(10129)), smoothing);
        EXPECT_EQ(shown(slider(10132)), !smoothing);
        EXPECT_EQ(shown(knob(10135)), !smoothing);
        const bool easyCascade = !c.camera || !c.keyframeBased;
        EXPECT_EQ(shown(slider(10144)), easyCascade);
        EXPECT_EQ(shown(menu(10110)), easyCascade);

        if (c.camera) {
            EXPECT_EQ(slider(ids::kCameraStartSmoothing).getValue(), 12);
            EXPECT_EQ(slider(ids::kCameraEase).getSecondValue(), 75);
            // The object page still shows the object transition.
            EXPECT_EQ(slider(ids::kStartSmoothing).getValue(), 35.5);
            EXPECT_EQ(slider(ids::kEase).getSecondValue(), 70);
            EXPECT_EQ(slider(ids::kCascade).getValue(), 37.5);
        } else {
            EXPECT_EQ(slider(ids::kStartSmoothing).getValue(), 12);
        }
    }
}

// ---------------------------------------------------------------- the path action's controls

// What the motion tab's controls look like for an action chosen after "None".
struct ActionLook {
    int action;
    bool knobShown, knobEnabled;
    const char* amountLabel;  // null: the amount slider hidden
    bool amountEnabled;
    double amountMinimum, amountMaximum;
    bool offsets;  // Offset Y and X shown, all three with two handles
    bool commonCenter;
    bool faceEnabled;
    bool timingEnabled;
};

// Each action brings into use the controls it reads: the knob for a turn, the amount slider as
// banking, offset or largest distance, the two offset sliders, the common centre, the face.
TEST_F(TransitionControlsTest, EachActionUsesItsOwnControls) {
    const ActionLook looks[] = {
        {Action::kNone, true, false, "", false, 0, 100, false, false, false, false},
        {Action::kPitch, true, true, nullptr, false, 0, 100, false, true, false, true},
        {Action::kSpin, true, true, nullptr, false, 0, 100, false, true, false, true},
        {Action::kTwirl, true, true, nullptr, false, 0, 100, false, true, false, true},
        {Action::kFreeTumble, true, true, nullptr, false, 0, 100, false, true, false, true},
        {Action::kFollow2D, true, false, "Banking", true, 0, 100, false, false, true, true},
        {Action::kFollow3D, true, false, "Banking", true, 0, 100, false, false, true, true},
        {Action::kFollow3DTwirl, true, true, "Banking", true, 0, 100, false, false, true, true},
        {Action::kFaceCamera, true, false, "", false, 0, 100, false, false, false, true},
        {Action::kPathWander, false, false, "Offset Z", true, -500, 500, true, false, false, true},
        {Action::kPathFreeWander, true, false, "Maximum Distance", true, -500, 500, false, false,
         false, true},
        {Action::kPathFreeWanderTumble, true, true, "Maximum Distance", true, -500, 500, false,
         false, false, true},
    };
    PathMotionActionTab& tab = panel->objectTransition().motionTab;
    for (const ActionLook& look : looks) {
        SCOPED_TRACE(look.action);
        chooseAction(Action::kNone);
        chooseAction(look.action);
        EXPECT_EQ(shown(*tab.rotation), look.knobShown);
        EXPECT_EQ(!tab.rotation->isDisabled(), look.knobEnabled);
        EXPECT_EQ(shown(*tab.fills[0]), look.knobShown);
        EXPECT_EQ(shown(*tab.lean), look.amountLabel != nullptr);
        if (look.amountLabel) {
            EXPECT_STREQ(tab.lean->getName(), look.amountLabel);
        }
        EXPECT_EQ(!tab.lean->isDisabled(), look.amountEnabled);
        EXPECT_EQ(tab.lean->getMinimum(), look.amountMinimum);
        EXPECT_EQ(tab.lean->getMaximum(), look.amountMaximum);
        EXPECT_EQ(shown(*tab.offsetY), look.offsets);
        EXPECT_EQ(shown(*tab.offsetX), look.offsets);
        for (vqSlider* s : {tab.lean, tab.offsetY, tab.offsetX})
            EXPECT_EQ(s->isDoubleSlider(), look.offsets);
        EXPECT_EQ(shown(*tab.useCommonCenter), look.commonCenter);
        EXPECT_EQ(!tab.face->isDisabled(), look.faceEnabled);
        EXPECT_EQ(!tab.timing->isDisabled(), look.timingEnabled);
    }
}

// The values the controls start with when an action is chosen, one choice after another: a
// control the new action brings into use starts afresh, one already in use keeps its value.
TEST_F(TransitionControlsTest, AChosenActionStartsTheControlsItBringsIntoUse) {
    PathMotionActionTab& tab = panel->objectTransition().motionTab;
    struct Step {
        const char* what;
        int action;
        std::function<void()> before;  // the user's own setting before the choice
        std::function<void()> check;
    };
    const Step steps[] = {
        {"Follow 3D after None: full banking, the front leading", Action::kFollow3D,
         [&] { tab.face->selectItemById(Action::kFaceBack); },
         [&] {
             EXPECT_EQ(tab.lean->getValue(), 100);
             EXPECT_EQ(tab.face->getSelectedValue(), Action::kFaceFront);
         }},
        {"Follow 2D after Follow 3D keeps the banking", Action::kFollow2D,
         [&] { tab.lean->setValueRaw(40); }, [&] { EXPECT_EQ(tab.lean->getValue(), 40); }},
        {"Offset: the three offsets from nothing", Action::kPathWander,
         [&] { tab.offsetY->setValueRaw(70); },
         [&] {
             for (vqSlider* s : {tab.lean, tab.offsetY, tab.offsetX}) {
                 EXPECT_EQ(s->getValue(), 0);
                 EXPECT_EQ(s->getSecondValue(), 0);
             }
         }},
        {"Free Offset after Offset keeps the distance, on one handle", Action::kPathFreeWander,
         [&] { tab.lean->setValueRaw(-120); },
         [&] {
             EXPECT_EQ(tab.lean->getValue(), -120);
             EXPECT_FALSE(tab.lean->isDoubleSlider());
         }},
        {"Spin Y: the knob starts at no turn", Action::kSpin, [&] { tab.rotation->setValue1(80); },
         [&] { EXPECT_EQ(tab.rotation->getValue1(), 0); }},
        {"Pitch X after Spin Y keeps the turn", Action::kPitch,
         [&] { tab.rotation->setValue1(80); }, [&] { EXPECT_EQ(tab.rotation->getValue1(), 80); }},
        {"Face Camera keeps the turn, unused", Action::kFaceCamera, nullptr,
         [&] {
             EXPECT_EQ(tab.rotation->getValue1(), 80);
             EXPECT_TRUE(tab.rotation->isDisabled());
             EXPECT_EQ(tab.lean->getValue(), 0);
         }},
        {"None: no turn", Action::kNone, nullptr, [&] { EXPECT_EQ(tab.rotation->getValue1(), 0); }},
    };
    chooseAction(Action::kNone);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) step.before();
        chooseAction(step.action);
        step.check();
    }
}

}  // namespace orvik_anim_control_panel_transition_controls_test
