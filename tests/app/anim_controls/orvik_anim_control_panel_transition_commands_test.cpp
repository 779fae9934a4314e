// The Animation Controls panel's transition commands over a real track manager and timeline rows
// on the headless window layer: each control of the transition page changes exactly its own
// setting of the current transition, as one undo step that Ctrl+Z takes back; a drag or a click
// is one step; commands with no transition to edit (none selected, a pose, a transition of no
// frames) change and record nothing; the selection orders, Keyframe-Based over every selected
// transition, the camera page's twins, the transition Parenting menu, the tab buttons, typed
// values clamped to the controls' ranges, and a cascade or path change moving the objects at the
// transition's middle frame as the track computes it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_transition.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/services/app_managers.h"
#include "app/services/app_undo_services.h"
#include "objects/warps/warp_instance.h"
#include "platform/ui/key.h"
#include "platform/ui/test_input.h"
#include "tests/app/anim_controls/anim_panel_timeline_fixture.h"
#include "tests/app/anim_controls/busy_transition.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"

namespace orvik_anim_control_panel_transition_commands_test {

using Action = PathActionSettings;
using Shape = PathShapeSettings;
using Sequence = SequenceSettings;
using Panel = OrvikAnimControlPanel;
namespace ids = transitionids;

// Everything of a transition the page edits.
struct TransitionRecords {
    SequenceSettings sequence;
    PathShapeSettings path;
    SmoothingSettings smoothing;
    PathActionSettings action;
    AnimVis vis;
    bool keyframeBased = false;
};

TransitionRecords recordsOf(const AnimTransition& t) {
    return {t.getSequenceParams(), t.getPath(), t.getSmoothingParams(),
            t.getPathAction(),     t.getVis(),  t.getDoAutoSmooth()};
}

void expectRecords(const TransitionRecords& actual, const TransitionRecords& expected) {
    EXPECT_EQ(actual.sequence, expected.sequence) << "the sequence";
    EXPECT_EQ(actual.path, expected.path) << "the path";
    EXPECT_EQ(actual.smoothing, expected.smoothing) << "the smoothing";
    EXPECT_EQ(actual.action, expected.action) << "the path action";
    EXPECT_EQ(actual.vis, expected.vis) << "the visibility";
    EXPECT_EQ(actual.keyframeBased, expected.keyframeBased) << "Keyframe-Based";
}

class TransitionCommandsTest : public anim_panel_timeline::AnimPanelTimelineTest {
  protected:
    // The objects a and b in a text block under the track's node, each moving on its own
    // (elements 1 and 2), held by every segment of the first row's track.
    void holdTwoObjects(double ax, double bx) {
        text = new TestTextBlockNull(&scene, "Text");
        text->linkParent(row(0)->getTrack()->getTrackNode());
        a = placedObject("a", ax, text);
        b = placedObject("b", bx, text);
        holdNodes(0, {text, a, b});
    }
    // Track "Obj": a pose, the busy transition over frames 10 to 19 and a pose, holding a and b;
    // the transition's bar selected and current, its page on show.
    void buildTrack(const char* layout = "0-9 10-19t 20-29") {
        addRow("Obj", layout);
        holdTwoObjects(1.0, 5.0);
        busytransition::makeBusy(transition());
        row(0)->getTrack()->updateSegments(-1);
        scenes.setAdvancedAnimControls(true);
        makePanel();
        showTransition();
    }
    AnimTransition& transition(int r = 0, int s = 1) {
        return *dynamic_cast<AnimTransition*>(row(r)->getTrack()->getSegment(s));
    }
    void showTransition(int r = 0, int s = 1) {
        selectBars({{r, s}});
        panel->refreshContents(0);
    }
    // A change as the control reports it: a slider's, knob's or box's opens the edit (the
    // handler reads its value from the control); a menu's choice or a button's click does not.
    void change(int id, int value, bool opensEdit) {
        vqControlChange reported;
        if (opensEdit) reported.value = double(value);
        else reported.value = vqMenuChoice{0, value};
        reported.id = id;
        panel->takeChange(reported, false);
    }
    // A drag of the slider through the values: its press, its steps, its release.
    void drag(int id, const std::vector<double>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            setSlider(id, values[i]);
            const vqChangePhase phase = i == 0                   ? vqChangePhase::begins
                                        : i + 1 == values.size() ? vqChangePhase::ends
                                                                 : vqChangePhase::continues;
            panel->takeChange({.value = values[i], .phase = phase, .id = id}, false);
        }
    }

  public:
    // The controls the edits' tables set (reached through the fixture from the cases).
    vqSlider& slider(int id) { return *panel->findControlAs<vqSlider>(id); }
    vqMenu& menu(int id) { return *panel->findControlAs<vqMenu>(id); }
    vqCheckbox& box(int id) { return *panel->findControlAs<vqCheckbox>(id); }
    vqDirectionKnob& knob(int id) { return *panel->findControlAs<vqDirectionKnob>(id); }
    void setSlider(int id, double first) { slider(id).setValueRaw(first); }
    void setSliders(int id, double first, double second) {
        slider(id).setValueRaw(first);
        slider(id).setSecondValue(second);
    }

  protected:
    DAGNode* text = nullptr;
    DAGNode* a = nullptr;
    DAGNode* b = nullptr;
};

// ---------------------------------------------------------------------------- one field each

// One edit of the table: the control set as the user leaves it, the command it sends, and what
// the transition then holds against what it held (expected starts as the records before).
struct TransitionEdit {
    const char* what;
    int id;
    std::function<void(TransitionCommandsTest&)> set;
    bool notice;  // sliders, knobs and boxes open the edit with their change; menus, buttons not
    int value;
    std::function<void(TransitionRecords& expected, const TransitionRecords& actual)> expect;
};

// Every control of the page changes its own setting and nothing else, as one undo step that the
// undo takes back: the page, refreshed from the restored transition, is ready for the next edit.
TEST_F(TransitionCommandsTest, EachControlChangesItsOwnSettingInOneUndoStep) {
    buildTrack();
    using T = TransitionCommandsTest;
    using R = TransitionRecords;
    const TransitionEdit edits[] = {
        {"Minimize Rotations", ids::kMinimizeRotations,
         [](T& t) { t.box(ids::kMinimizeRotations).check(); }, true, 0,
         [](R& e, const R&) { e.sequence.minimizeRotations = true; }},
        {"Blending Range, in both blocks", ids::kBlendingRange,
         [](T& t) { t.setSlider(ids::kBlendingRange, 40); }, true, 40,
         [](R& e, const R&) { e.sequence.blendingRange = e.action.blendingRange = 40 * 0.01; }},
        {"Cascade Order", ids::kCascadeOrder,
         [](T& t) { t.menu(ids::kCascadeOrder).selectItemById(Sequence::kTopBottom); }, false,
         Sequence::kTopBottom,
         [](R& e, const R&) { e.sequence.launchType = Sequence::kTopBottom; }},
        {"Cascade Order Random draws a new seed", ids::kCascadeOrder,
         [](T& t) { t.menu(ids::kCascadeOrder).selectItemById(Sequence::kRandom); }, false,
         Sequence::kRandom,
         [](R& e, const R& actual) {
             e.sequence.launchType = Sequence::kRandom;
             EXPECT_NE(actual.sequence.launchSeed, busytransition::kLaunchSeed);
             e.sequence.launchSeed = actual.sequence.launchSeed;
         }},
        {"Cascade", ids::kCascade, [](T& t) { t.setSlider(ids::kCascade, 45.5); }, true, 46,
         [](R& e, const R&) { e.sequence.overlap = 45.5; }},
        {"separate fragment timing", ids::kFragCascadeOn,
         [](T& t) { t.box(ids::kFragCascadeOn).uncheck(); }, true, 0,
         [](R& e, const R&) { e.sequence.fragOverlapCheck = false; }},
        {"Frag Cascade", ids::kFragCascade, [](T& t) { t.setSlider(ids::kFragCascade, 12.5); },
         true, 13, [](R& e, const R&) { e.sequence.fragOverlap = 12.5; }},
        {"Start Gaps, whole", ids::kStartGaps, [](T& t) { t.setSlider(ids::kStartGaps, 33.7); },
         true, 34, [](R& e, const R&) { e.sequence.startGaps = 33; }},
        {"End Gaps, whole", ids::kEndGaps, [](T& t) { t.setSlider(ids::kEndGaps, 7.2); }, true, 7,
         [](R& e, const R&) { e.sequence.endGaps = 7; }},
        {"Clump Size, whole", ids::kClumpSize, [](T& t) { t.setSlider(ids::kClumpSize, 9.9); },
         true, 10, [](R& e, const R&) { e.sequence.clumps = 9; }},
        {"Ease: the end ease from the second handle", ids::kEase,
         [](T& t) { t.setSliders(ids::kEase, 15.6, 81.2); }, true, 0,
         [](R& e, const R&) {
             e.sequence.startEase = 15;
             e.sequence.endEase = 19;
         }},
        {"Ease Amount, whole", ids::kEaseAmount, [](T& t) { t.setSlider(ids::kEaseAmount, -55.5); },
         true, -56, [](R& e, const R&) { e.sequence.easeAmount = -55; }},
        {"Arch", ids::kArch, [](T& t) { t.setSlider(ids::kArch, 44.5); }, true, 45,
         [](R& e, const R&) { e.path.bowAmount = 44.5; }},
        {"Arch Center", ids::kArchCenter, [](T& t) { t.setSlider(ids::kArchCenter, 33.25); }, true,
         33, [](R& e, const R&) { e.path.bowCenter = 33.25; }},
        {"Arch Direction, its sign reversed", ids::kArchDirection,
         [](T& t) { t.knob(ids::kArchDirection).setValue1(60); }, true, 0,
         [](R& e, const R&) { e.path.bowDirection = -60; }},
        {"Overshoot Start", ids::kOvershootStart,
         [](T& t) { t.setSlider(ids::kOvershootStart, 100.5); }, true, 101,
         [](R& e, const R&) { e.path.startOvershoot = 100.5; }},
        {"Overshoot End", ids::kOvershootEnd, [](T& t) { t.setSlider(ids::kOvershootEnd, 200.25); },
         true, 200, [](R& e, const R&) { e.path.endOvershoot = 200.25; }},
        {"Flatten Start", ids::kFlattenStart, [](T& t) { t.setSlider(ids::kFlattenStart, 150.5); },
         true, 151, [](R& e, const R&) { e.path.startPinch = 150.5; }},
        {"Flatten End", ids::kFlattenEnd, [](T& t) { t.setSlider(ids::kFlattenEnd, 20.5); }, true,
         21, [](R& e, const R&) { e.path.endPinch = 20.5; }},
        {"Twist", ids::kTwist, [](T& t) { t.setSlider(ids::kTwist, 270.5); }, true, 271,
         [](R& e, const R&) { e.path.twist = 270.5; }},
        {"Arch Styles back to Same For All: one handle, the second 20 past the first",
         ids::kArchStyles,
         [](T& t) {
             t.setSlider(ids::kArch, 30);
             t.menu(ids::kArchStyles).selectItemById(Shape::kSame);
         },
         false, Shape::kSame,
         [](R& e, const R&) {
             e.path.bowAmountStyle = Shape::kSame;
             e.path.bowAmount = 30;
             e.path.bowAmount2 = 50;
         }},
        {"Direction Styles back to Same For All: the second value a quarter turn on",
         ids::kDirectionStyles,
         [](T& t) { t.menu(ids::kDirectionStyles).selectItemById(Shape::kSame); }, false,
         Shape::kSame,
         [](R& e, const R&) {
             e.path.bowDirectionStyle = Shape::kSame;
             e.path.bowDirection2 = -(-45.5 + 90);
         }},
        {"Keyframe-Based", ids::kKeyframeBased, [](T& t) { t.box(ids::kKeyframeBased).check(); },
         true, 0, [](R& e, const R&) { e.keyframeBased = true; }},
        {"Start Smoothing", ids::kStartSmoothing,
         [](T& t) { t.setSlider(ids::kStartSmoothing, 77.5); }, true, 78,
         [](R& e, const R&) { e.smoothing.startSmooth = 77.5; }},
        {"End Smoothing", ids::kEndSmoothing, [](T& t) { t.setSlider(ids::kEndSmoothing, 22.5); },
         true, 23, [](R& e, const R&) { e.smoothing.endSmooth = 22.5; }},
        {"Action Spin Y: the amounts as the arranged controls show them, a new seed",
         ids::kPathAction, [](T& t) { t.menu(ids::kPathAction).selectItemById(Action::kSpin); },
         false, Action::kSpin,
         [](R& e, const R& actual) {
             e.action.actionType = Action::kSpin;
             // The knob was in use and keeps its turn; the amount slider makes way, at 0.
             e.action.amount2 = 0;
             EXPECT_NE(actual.action.randomSeed, busytransition::kActionSeed);
             e.action.randomSeed = actual.action.randomSeed;
         }},
        {"the action's Timing keeps the seed", ids::kPathActionTiming,
         [](T& t) { t.setSliders(ids::kPathActionTiming, 5, 95); }, true, 0,
         [](R& e, const R&) {
             e.action.startTime = 5;
             e.action.endTime = 95;
         }},
        {"Rotation", ids::kPathRotation, [](T& t) { t.knob(ids::kPathRotation).setValue1(90); },
         true, 90, [](R& e, const R&) { e.action.amount1 = 90; }},
        {"Banking", ids::kPathAmount, [](T& t) { t.setSlider(ids::kPathAmount, 55); }, true, 55,
         [](R& e, const R&) { e.action.amount2 = 55; }},
        {"Offset Y", ids::kPathOffsetY, [](T& t) { t.setSliders(ids::kPathOffsetY, -100, 50); },
         true, -100,
         [](R& e, const R&) {
             e.action.amount3 = -100;
             e.action.amount6 = 50;
         }},
        {"Use Common Center", ids::kPathCommonCenter,
         [](T& t) { t.box(ids::kPathCommonCenter).uncheck(); }, true, 0,
         [](R& e, const R&) { e.action.useCommonCenter = false; }},
        {"Face", ids::kPathFace,
         [](T& t) { t.menu(ids::kPathFace).selectItemById(Action::kFaceTop); }, false,
         Action::kFaceTop, [](R& e, const R&) { e.action.faceValue = Action::kFaceTop; }},
        {"Visibility", ids::kPathVisibility,
         [](T& t) {
             t.menu(ids::kPathVisibility).selectItemById(anim_transition_menu::kPathFadeOn);
         },
         false, anim_transition_menu::kPathFadeOn,
         [](R& e, const R&) { e.vis.setVisType(AnimVis::kFadeOn); }},
        {"the visibility's Timing", ids::kPathVisibilityTiming,
         [](T& t) { t.setSliders(ids::kPathVisibilityTiming, 20, 60); }, true, 0,
         [](R& e, const R&) {
             e.vis.setStartTime(20);
             e.vis.setEndTime(60);
         }},
        {"Reset Transition", kResetTransitionId, nullptr, false, 0,
         [](R& e, const R& actual) {
             const bool keyframeBased = e.keyframeBased;
             e = R{};
             e.keyframeBased = keyframeBased;
             // A fresh launch seed is drawn when the transition is prepared again.
             e.sequence.launchSeed = actual.sequence.launchSeed;
         }},
    };
    const TransitionRecords original = recordsOf(transition());
    for (const TransitionEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        if (edit.set) edit.set(*this);
        change(edit.id, edit.value, edit.notice);
        const TransitionRecords actual = recordsOf(transition());
        TransitionRecords expected = original;
        edit.expect(expected, actual);
        expectRecords(actual, expected);
        EXPECT_EQ(undoCount(), 1);

        ASSERT_TRUE(undoAndRebuildRows());
        expectRecords(recordsOf(transition()), original);
        showTransition();
    }
}

// A drag is one undo step however many values it sends; so is a box's click (its notice, then
// its state) and a menu's choice; the undo takes back the last one only.
TEST_F(TransitionCommandsTest, ADragAClickOrAChoiceIsOneUndoStep) {
    buildTrack();
    drag(ids::kCascade, {40.0, 50.0, 60.0});
    EXPECT_EQ(undoCount(), 1);
    box(ids::kMinimizeRotations).check();
    change(ids::kMinimizeRotations, 0, true);
    EXPECT_EQ(undoCount(), 2);
    menu(ids::kCascadeOrder).selectItemById(Sequence::kLeftRight);
    change(ids::kCascadeOrder, Sequence::kLeftRight, false);
    EXPECT_EQ(undoCount(), 3);
    EXPECT_EQ(transition().getSequenceParams().overlap, 60);

    ASSERT_TRUE(undoAndRebuildRows());
    EXPECT_EQ(transition().getSequenceParams().launchType, Sequence::kBottomTop);
    EXPECT_TRUE(transition().getSequenceParams().minimizeRotations);
    EXPECT_EQ(transition().getSequenceParams().overlap, 60);
}

// ---------------------------------------------------------------------------- nothing to edit

// With no transition to edit (nothing selected, a pose, a transition of no frames, which shows
// no page) every command changes nothing and records no undo step.
TEST_F(TransitionCommandsTest, WithoutATransitionToEditNothingChanges) {
    buildTrack("0-9 10-19t 20-29 30-39t 40-49");
    transition(0, 3).setDuration(0);
    struct Case {
        const char* what;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"nothing selected", [&] { selectBars({}); }},
        {"a pose",
         [&] {
             selectBars({{0, 2}});
         }},
        {"a transition of no frames",
         [&] {
             selectBars({{0, 3}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        panel->refreshContents(0);
        const TransitionRecords first = recordsOf(transition(0, 1));
        const TransitionRecords empty = recordsOf(transition(0, 3));
        setSlider(ids::kCascade, 5);
        change(ids::kCascade, 5, true);
        change(ids::kCascadeOrder, Sequence::kRandom, false);
        change(ids::kKeyframeBased, 0, true);
        change(ids::kStartSmoothing, 5, true);
        change(ids::kPathAction, Action::kSpin, false);
        change(ids::kPathVisibility, anim_transition_menu::kPathFadeOn, false);
        change(kResetTransitionId, 0, false);
        expectRecords(recordsOf(transition(0, 1)), first);
        expectRecords(recordsOf(transition(0, 3)), empty);
        EXPECT_EQ(undoCount(), 0);
    }
}

// ---------------------------------------------------------------------------- cascade orders

// The selection orders take the order from the scene's selection: with objects selected the
// stored order gives way to theirs; with nothing selected Reverse Selection turns the stored order
// round and Selection Order is refused with the warning, the transition and the menu as before.
TEST_F(TransitionCommandsTest, SelectionOrdersTakeTheScenesSelection) {
    buildTrack();
    auto order = [&] {
        std::vector<int> out;
        for (int32_t e : transition().getLaunchOrder())
            out.push_back(e);
        return out;
    };
    const std::vector<int> birth = order();
    ASSERT_EQ(birth.size(), 2u);

    menu(ids::kCascadeOrder).selectItemById(Sequence::kSelection);
    change(ids::kCascadeOrder, Sequence::kSelection, false);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "Warning, there are no objects selected.\rFirst select the objects in the order you "
              "want them to launch, then pick this option.");
    EXPECT_EQ(transition().getSequenceParams().launchType, Sequence::kBottomTop);
    EXPECT_EQ(menu(ids::kCascadeOrder).getSelectedValue(), Sequence::kBottomTop);
    EXPECT_EQ(undoCount(), 0);

    menu(ids::kCascadeOrder).selectItemById(Sequence::kRevSelection);
    change(ids::kCascadeOrder, Sequence::kRevSelection, false);
    EXPECT_EQ(transition().getSequenceParams().launchType, Sequence::kRevSelection);
    EXPECT_EQ(order(), (std::vector<int>{birth[1], birth[0]}));
    EXPECT_EQ(undoCount(), 1);

    // b, then a: b leads.
    scene.clearSelection(false);
    scene.addToSelection(b, 0);
    scene.addToSelection(a, 0);
    menu(ids::kCascadeOrder).selectItemById(Sequence::kSelection);
    change(ids::kCascadeOrder, Sequence::kSelection, false);
    EXPECT_EQ(transition().getSequenceParams().launchType, Sequence::kSelection);
    EXPECT_EQ(order(), (std::vector<int>{2, 1}));
    EXPECT_EQ(undoCount(), 2);
    EXPECT_EQ(messages.messages.size(), 1u);
}

// Switching Arch Styles from Same For All to a spread makes Arch a double slider whose second
// handle is 20 past the first, and stores both.
TEST_F(TransitionCommandsTest, ASpreadStyleGivesTheArchASecondHandle) {
    buildTrack();
    transition().getPath().bowAmountStyle = Shape::kSame;
    showTransition();
    ASSERT_FALSE(slider(ids::kArch).isDoubleSlider());
    setSlider(ids::kArch, 30);
    menu(ids::kArchStyles).selectItemById(Shape::kEven);
    change(ids::kArchStyles, Shape::kEven, false);
    EXPECT_TRUE(slider(ids::kArch).isDoubleSlider());
    EXPECT_EQ(slider(ids::kArch).getSecondValue(), 50);
    EXPECT_EQ(transition().getPath().bowAmount, 30);
    EXPECT_EQ(transition().getPath().bowAmount2, 50);
    EXPECT_EQ(transition().getPath().bowAmountStyle, Shape::kEven);
}

// ---------------------------------------------------------------------------- several, cameras

// Keyframe-Based goes to every selected transition of every row, in one undo step, and the page
// then shows the current one's smoothing in place of its path's shape.
TEST_F(TransitionCommandsTest, KeyframeBasedGoesToEverySelectedTransition) {
    buildTrack();
    addRow("Other", "0-9 10-29t 30-39");
    selectBars({{0, 1}, {1, 1}});
    panel->refreshContents(0);
    box(ids::kKeyframeBased).check();
    change(ids::kKeyframeBased, 0, true);
    EXPECT_TRUE(transition(0, 1).getDoAutoSmooth());
    EXPECT_TRUE(transition(1, 1).getDoAutoSmooth());
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(shownFlag(&slider(ids::kStartSmoothing)));
    EXPECT_FALSE(shownFlag(&slider(ids::kArch)));
}

// A camera's transition is edited from the camera page: its sliders pass their values to their
// object page twins and their commands on under the twins' ids, and only the ease and the
// smoothing are taken, not the object page's other settings (which show another transition). A
// warp's transition shows the same page, retitled, without its right part.
TEST_F(TransitionCommandsTest, TheCameraPageEditsOnlyTheEaseAndTheSmoothing) {
    buildTrack();
    addRow("Cam", "0-9 10-19t 20-29", AnimTrack::kCameraTrack);
    DAGNode* cameraNode = camera("Camera 1");
    for (AnimTrackSegment* s : row(1)->getTrack()->getSegments())
        s->setCameraElements(nodeList({cameraNode}));
    const TransitionRecords before = recordsOf(transition(1, 1));
    showTransition(1, 1);
    CameraTransitionPage& page = panel->cameraTransition();
    EXPECT_TRUE(shownFlag(page.group));
    EXPECT_STREQ(page.timingCaption->getName(), "  Camera Timing");
    EXPECT_TRUE(shownFlag(page.rightCaption));

    setSliders(ids::kCameraEase, 10, 70);
    change(ids::kCameraEase, 0, true);
    setSlider(ids::kCameraStartSmoothing, 40);
    change(ids::kCameraStartSmoothing, 40, true);
    TransitionRecords expected = before;
    expected.sequence.startEase = 10;
    expected.sequence.endEase = 30;
    expected.smoothing.startSmooth = 40;
    expectRecords(recordsOf(transition(1, 1)), expected);
    EXPECT_EQ(undoCount(), 2);
    EXPECT_EQ(slider(ids::kEase).getValue(), 10);
    EXPECT_EQ(slider(ids::kEase).getSecondValue(), 70);
    EXPECT_EQ(slider(ids::kStartSmoothing).getValue(), 40);

    addRow("Warp", "0-9 10-19t 20-29", AnimTrack::kWarpTrack);
    row(2)->getTrack()->setWarpInstance(std::make_unique<WarpInstance>());
    showTransition(2, 1);
    EXPECT_STREQ(page.timingCaption->getName(), "  Warp Timing");
    EXPECT_STREQ(page.pathCaption->getName(), "  Warp Interpolation");
    EXPECT_FALSE(shownFlag(page.rightCaption));
    EXPECT_EQ(page.timingCaption->fillColor().getRed() / 257, 169);
}

// ---------------------------------------------------------------------------- parenting, tabs

// The transition Parenting menu gives its choice to every segment of the track, also those before
// the transition, in one undo step; with Shift only to the selected run.
TEST_F(TransitionCommandsTest, TheTransitionParentingMenuTakesTheWholeTrack) {
    buildTrack("0-9 10-19t 20-29 30-39t 40-49");
    showTransition(0, 3);
    auto parentOf = [&](int s) {
        return std::string(row(0)->getTrack()->getSegment(s)->getParentNode().getName());
    };
    send(kTransitionParentMenuId, 32003);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(parentOf(s), "|ExtTracker3") << s;
        EXPECT_TRUE(row(0)->getTrack()->getSegment(s)->getParentFlag()) << s;
    }
    EXPECT_EQ(undoCount(), 1);

    selectBars({{0, 3}, {0, 4}});
    send(kTransitionParentMenuId, 32005, true);
    EXPECT_EQ(parentOf(2), "|ExtTracker3");
    EXPECT_EQ(parentOf(3), "|ExtTracker5");
    EXPECT_EQ(parentOf(4), "|ExtTracker5");
    EXPECT_FALSE(row(0)->getTrack()->getSegment(3)->getParentFlag());
    EXPECT_EQ(undoCount(), 2);
}

// The tab buttons switch between the path action tabs, each showing its own button lit, and
// touch nothing of the transition.
TEST_F(TransitionCommandsTest, TheTabButtonsSwitchTabsOnly) {
    buildTrack();
    ObjectTransitionPage& page = panel->objectTransition();
    const TransitionRecords before = recordsOf(transition());
    send(ids::kMotionTabVisibilityButton, 0);
    EXPECT_FALSE(shownFlag(page.motionTab.group));
    EXPECT_TRUE(shownFlag(page.visibilityTab.group));
    EXPECT_TRUE(page.visibilityTab.tabButtons.visibility->isOn());
    EXPECT_FALSE(page.visibilityTab.tabButtons.motion->isOn());
    send(ids::kVisibilityTabMotionButton, 0);
    EXPECT_TRUE(shownFlag(page.motionTab.group));
    EXPECT_FALSE(shownFlag(page.visibilityTab.group));
    EXPECT_TRUE(page.motionTab.tabButtons.motion->isOn());
    EXPECT_FALSE(page.motionTab.tabButtons.visibility->isOn());
    expectRecords(recordsOf(transition()), before);
    EXPECT_EQ(undoCount(), 0);
}

// ---------------------------------------------------------------------------- typed values

// A value typed into a slider's field is held to the slider's range before it reaches the
// transition (smoothing over 100, a cascade longer than the transition, a negative gap), and the
// typed change is one undo step.
TEST_F(TransitionCommandsTest, TypedValuesAreHeldToTheControlsRange) {
    buildTrack();
    // The smoothing sliders show on a keyframe-based transition's page.
    transition().setDoAutoSmooth(true);
    showTransition();
    struct Case {
        int id;
        const char* typed;
        std::function<double()> stored;
        double expected;
    };
    const Case cases[] = {
        {ids::kStartSmoothing, "250", [&] { return transition().getSmoothingParams().startSmooth; },
         100},
        {ids::kCascade, "400", [&] { return transition().getSequenceParams().overlap; }, 100},
        {ids::kStartGaps, "-30", [&] { return transition().getSequenceParams().startGaps; }, 0},
        {ids::kClumpSize, "99", [&] { return transition().getSequenceParams().clumps; }, 25},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        vqSlider& s = slider(c.id);
        ASSERT_NE(s.getFirstField(), nullptr);
        s.setFocus(0);
        platform::test::pumpUntilIdle();
        platform::test::text(c.typed);
        platform::test::key(platform::Key::Return);
        platform::test::pumpUntilIdle();
        EXPECT_EQ(c.stored(), c.expected);
        EXPECT_EQ(undoCount(), ++steps);
    }
}

// ---------------------------------------------------------------------------- the motion

// A change of the cascade and of the path's arch moves the objects at the transition's middle
// frame to where the track, prepared afresh with those settings, puts them.
TEST_F(TransitionCommandsTest, ACascadeOrArchChangeMovesTheObjectsAtTheMiddleFrame) {
    addRow("Obj", "0-9 10-29t 30-39");
    holdTwoObjects(0.0, 10.0);
    // The objects travel from where the first pose holds them to 50 further along x.
    for (DAGNode* n : {a, b})
        n->getTransform().setTranslate({n->getTransform().getTranslate()[0] + 50.0, 0.0, 0.0});
    dynamic_cast<AnimPose*>(row(0)->getTrack()->getSegment(2))->captureStart();
    row(0)->getTrack()->updateSegments(-1);
    scenes.setAdvancedAnimControls(true);
    makePanel();
    showTransition();
    const double middle = 19;
    setSceneCurrentFrame(middle);
    auto placeAt = [&](DAGNode* n) { return n->getTransform().getTranslate(); };

    setSlider(ids::kCascade, 100);
    change(ids::kCascade, 100, true);
    const Vector3 cascadedA = placeAt(a), cascadedB = placeAt(b);
    setSlider(ids::kCascade, 0);
    change(ids::kCascade, 0, true);
    const Vector3 togetherA = placeAt(a), togetherB = placeAt(b);
    // All together, both are halfway (with the ease); one after the other, a is further on
    // and b behind.
    EXPECT_NE(cascadedA, togetherA);
    EXPECT_NE(cascadedB, togetherB);
    EXPECT_GT(cascadedA[0] - 0.0, togetherA[0] - 0.0);
    EXPECT_LT(cascadedB[0] - 10.0, togetherB[0] - 10.0);

    setSlider(ids::kArch, 80);
    change(ids::kArch, 80, true);
    const Vector3 archedA = placeAt(a);
    EXPECT_NE(archedA, togetherA);
    // The same settings given to the transition directly, and the track evaluated there.
    const Vector3 shown = archedA;
    row(0)->getTrack()->getSegment(1)->setNeedsUpdate(true);
    row(0)->getTrack()->updateSegments(-1);
    manager.goToTime(middle, true, false, true);
    EXPECT_EQ(placeAt(a), shown);

    // Undone, the transition places the objects as before the arch once the program's undo has
    // had the restored tracks prepared again.
    ASSERT_TRUE(undoAndRebuildRows());
    AppManagers managers;
    managers.trackManager = &manager;
    AppUndoServices(managers).evaluateTracksAtCurrentFrame();
    EXPECT_EQ(placeAt(a), togetherA);
    EXPECT_EQ(placeAt(b), togetherB);
}

}  // namespace orvik_anim_control_panel_transition_commands_test
