// The Animation Controls panel's pose controls on the headless window layer, through the real
// panel and real poses of a real scene: a pose shown in the controls and read back gives the
// pose's own arrangement and motion action, for every distribution family and every action; the
// controls adapt to the distribution and the action chosen; a warp pose shows its warp and reads
// back into an equal one; a camera pose leaves the controls alone; the values a loaded file may
// hold are shown as their nearest item; and showing a pose sends no command.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "app/anim_controls/pose_control_values.h"
#include "app/anim_controls/segment_parent_display.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "tests/app/anim_controls/anim_page_test_support.h"
#include "tests/document/document_test_classes.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_picture_button.h"

namespace orvik_anim_control_panel_pose_controls_test {

using namespace posecontrols;
using Layout = PoseLayoutSettings;
using Action = PathActionSettings;

// The unit vector of a two-angle direction, (h, v) in degrees: the toolkit's ball convention.
Vector3 directionOf(double h, double v) {
    const double r = M_PI / 180.0;
    return {-std::cos(h * r) * std::sin(v * r), std::sin(h * r), std::cos(h * r) * std::cos(v * r)};
}

class PoseControlsTest : public anim_page_test::AnimPanelOnDocumentTest {
  protected:
    void TearDown() override {
        poses.clear();
        AnimPanelOnDocumentTest::TearDown();
    }

    Scene* scene() { return scenes->getDocumentScene(); }
    AnimPose& newPose(int trackType = 0) {
        poses.push_back(std::make_unique<AnimPose>(scene(), trackType));
        return *poses.back();
    }
    AnimPose& objectPose(const PoseLayoutSettings& layout, const PathActionSettings& action = {}) {
        AnimPose& pose = newPose();
        static_cast<PoseLayoutSettings&>(pose.getPoseSettings()) = layout;
        static_cast<PathActionSettings&>(pose.getPathAction()) = action;
        return pose;
    }
    // What reading the controls back gives after a command of no particular control.
    PoseLayoutSettings readLayout(int id = 0, int value = 0) {
        AnimPoseSettings out;
        panel->readPoseSettingsControls(out, id, value);
        return out.layout();
    }
    PathActionSettings readAction(int id = 0) {
        AnimPathAction out;
        panel->readPoseActionControls(out, id);
        return out.settings();
    }

    // Chooses an item as the user would, and lets the controls follow as the command handler
    // does for that menu.
    void choose(int menuId, int value) {
        menu(menuId).selectItemById(value);
        panel->updatePoseDependentControls(menuId == kDistributeId, menuId == kActionId);
    }

    std::vector<std::unique_ptr<AnimPose>> poses;
};

// A fixture arrangement with every field away from its default; the caller sets the distribution.
PoseLayoutSettings busyLayout(int32_t distributeType) {
    PoseLayoutSettings s;
    s.moveToCenter = true;
    s.spread = 40;
    s.spreadXYZ = {false, true, true};
    s.shuffleType = 3;
    s.distributeType = distributeType;
    s.distributeSize = 300;
    s.distributeParam1 = 4;
    s.distributeParam2 = -30;
    s.distributeParam2b = 120;
    s.distributeMenu1 = Layout::kYAxis;
    s.distributeMenu2 = Layout::kSideBackConstrained;
    s.distributeCheck1 = false;
    s.randomizeDistance = 120;
    s.randomizeXYZ = {true, false, true};
    s.moveXYZ = false;
    s.moveDistance = 250;
    s.moveDirection = {30, -45, 0};
    s.moveDirectionVector = directionOf(30, -45);
    s.localScale = {50, 60, 70};
    s.globalScale = {110, 120, 130};
    s.globalCenterRotation = {10, 20, 30};
    s.localCenterRotation = {-40, -50, -60};
    return s;
}

// Every field of an arrangement, for each family of the Distribute menu (and each axis of the
// shapes that have one), survives being shown and read back; the seeds come back as the markers
// that keep the pose's own seeds.
TEST_F(PoseControlsTest, AnArrangementShownAndReadBackIsThePosesOwn) {
    struct Case {
        const char* what;
        int32_t type;
        std::function<void(PoseLayoutSettings&)> adjust;
    };
    const Case cases[] = {
        {"none", Layout::kDistributeNone, nullptr},
        {"horizontal line", Layout::kHorizontalLine, nullptr},
        {"depth line", Layout::kDepthLine, nullptr},
        {"circle ring about Y", Layout::kCircleY, nullptr},
        {"square ring about X", Layout::kSquareX, nullptr},
        {"filled circle about Z", Layout::kFilledCircleZ, nullptr},
        {"filled square about Y", Layout::kFilledSquareY, nullptr},
        {"push out", Layout::kPushOut, nullptr},
        {"spread on ground", Layout::kSpreadOnGround,
         [](PoseLayoutSettings& s) { s.distributeMenu2 = Layout::kSideLeftConstrained; }},
        {"spread on wall", Layout::kSpreadOnWall, nullptr},
        {"cylinder", Layout::kCylinder, [](PoseLayoutSettings& s) { s.distributeSize = -40; }},
        {"move by numbers", Layout::kHorizontalLine,
         [](PoseLayoutSettings& s) { s.moveXYZ = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoseLayoutSettings model = busyLayout(c.type);
        if (c.adjust) c.adjust(model);
        AnimPose& pose = objectPose(model);
        panel->updatePoseControls(&pose);

        PoseLayoutSettings expected = model;
        expected.shuffleSeed = 1;
        expected.randomizeSeed = 1;
        const PoseLayoutSettings read = readLayout();
        // The ball turns its vector in single precision.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(read.moveDirectionVector[i], expected.moveDirectionVector[i], 1e-6) << i;
        expected.moveDirectionVector = read.moveDirectionVector;
        EXPECT_EQ(read, expected);
        // The pose itself is not touched by being shown.
        EXPECT_EQ(pose.getPoseSettings().layout(), model);
    }
}

// Every motion action shows its values in the controls it uses and reads back into the pose's own
// action; the Offset action's three sliders carry two handles, every other action's one.
TEST_F(PoseControlsTest, AMotionActionShownAndReadBackIsThePosesOwn) {
    struct Case {
        const char* what;
        PathActionSettings action;
        // The controls in use: the knob's value, the amount slider's value.
        double knob;
        double amount;
        bool offsetHandles;
    };
    auto action = [](int32_t type, std::function<void(PathActionSettings&)> set) {
        PathActionSettings a;
        a.actionType = type;
        a.startTime = 12.5;
        a.endTime = 87.5;
        if (set) set(a);
        return a;
    };
    const Case cases[] = {
        {"hold still", action(Action::kPoseNone, nullptr), 0, 0, false},
        {"title roll up", action(Action::kPoseTitleRollUp, [](auto& a) { a.amount1 = 150; }), 0,
         150, false},
        {"title crawl left", action(Action::kPoseTitleCrawlLeft, [](auto& a) { a.amount1 = 999; }),
         0, 999, false},
        {"spin Y about the common centre",
         action(Action::kPoseSpin,
                [](auto& a) {
                    a.amount1 = -270;
                    a.useCommonCenter = true;
                }),
         -270, 0, false},
        {"free tumble", action(Action::kPoseFreeTumble, [](auto& a) { a.amount1 = 45.5; }), 45.5, 0,
         false},
        {"offset",
         action(Action::kPoseWander,
                [](auto& a) {
                    a.amount2 = 25, a.amount3 = -10, a.amount4 = 5;
                    a.amount5 = 75, a.amount6 = 10, a.amount7 = 300;
                }),
         0, 25, true},
        {"free offset", action(Action::kPoseFreeWander, [](auto& a) { a.amount2 = -120; }), 0, -120,
         false},
        {"free arches",
         action(Action::kPoseFreeWanderTumble2,
                [](auto& a) {
                    a.amount1 = 90;
                    a.amount2 = 300;
                }),
         90, 300, false},
    };
    // Shown one after another, as the user selects one pose after the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimPose& pose = objectPose(busyLayout(Layout::kDistributeNone), c.action);
        panel->updatePoseControls(&pose);
        EXPECT_EQ(menu(kActionId).getSelectedValue(), c.action.actionType);
        EXPECT_EQ(control<vqDirectionKnob>(kActionKnobId).getValue1(), c.knob);
        EXPECT_EQ(slider(kActionAmountId).getValue(), c.amount);
        for (int id : {kActionAmountId, kOffsetYId, kOffsetXId})
            EXPECT_EQ(slider(id).isDoubleSlider(), c.offsetHandles) << id;
        EXPECT_EQ(readAction(), c.action);
        EXPECT_EQ(pose.getPathAction().settings(), c.action);
    }
}

// Which of the motion tab's controls are in use follows the action: the knob for the turns and
// the tumbling offsets, the amount slider (renamed and ranged) for the rest, the offset sliders
// for Offset only, "Use Common Center" for the turns.
TEST_F(PoseControlsTest, TheMotionTabShowsTheControlsOfTheChosenAction) {
    struct Case {
        int32_t action;
        bool knobShown, knobEnabled;
        bool amountShown, amountEnabled;
        const char* amountLabel;
        double amountMinimum, amountMaximum;
        bool offsetsShown, commonCenterShown, timingEnabled;
    };
    const Case cases[] = {
        {Action::kPoseNone, true, false, true, false, "", 0, 100, false, false, false},
        {Action::kPoseTitleRollDown, true, false, true, true, "Rate", 0, 1000, false, false, true},
        {Action::kPosePitch, true, true, false, false, "", 0, 100, false, true, true},
        {Action::kPoseTwirl, true, true, false, false, "", 0, 100, false, true, true},
        {Action::kPoseWander, false, false, true, true, "Offset Z", -500, 500, true, false, true},
        {Action::kPoseFreeWander, true, false, true, true, "Maximum Distance", -500, 500, false,
         false, true},
        {Action::kPoseFreeWanderTumble, true, true, true, true, "Maximum Distance", -500, 500,
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        choose(kActionId, c.action);
        auto& knob = control<vqDirectionKnob>(kActionKnobId);
        EXPECT_EQ(shown(knob), c.knobShown);
        EXPECT_EQ(!knob.isDisabled(), c.knobEnabled);
        vqSlider& amount = slider(kActionAmountId);
        EXPECT_EQ(shown(amount), c.amountShown);
        EXPECT_EQ(!amount.isDisabled(), c.amountEnabled);
        EXPECT_STREQ(amount.getName(), c.amountLabel);
        EXPECT_EQ(amount.getMinimum(), c.amountMinimum);
        EXPECT_EQ(amount.getMaximum(), c.amountMaximum);
        EXPECT_EQ(shown(slider(kOffsetYId)), c.offsetsShown);
        EXPECT_EQ(shown(slider(kOffsetXId)), c.offsetsShown);
        EXPECT_EQ(shown(box(kCommonCenterId)), c.commonCenterShown);
        EXPECT_EQ(!slider(kActionTimingId).isDisabled(), c.timingEnabled);
    }
}

// Choosing an action keeps what the user set where it still means the same and starts from 0
// where it does not.
TEST_F(PoseControlsTest, ChoosingAnActionKeepsOrResetsItsValues) {
    auto& knob = control<vqDirectionKnob>(kActionKnobId);
    // A turn after Hold Still starts the knob at 0; another turn keeps it.
    knob.setValue1(33);
    choose(kActionId, Action::kPoseNone);
    choose(kActionId, Action::kPoseSpin);
    EXPECT_EQ(knob.getValue1(), 0);
    knob.setValue1(120);
    choose(kActionId, Action::kPoseTwirl);
    EXPECT_EQ(knob.getValue1(), 120);

    // Offset after Free Offset keeps the slider's value (it was already an offset slider) ...
    choose(kActionId, Action::kPoseFreeWander);
    slider(kActionAmountId).setValueRaw(-80);
    choose(kActionId, Action::kPoseWander);
    EXPECT_EQ(slider(kActionAmountId).getValue(), -80);
    // ... after a title action all six offset values start at 0.
    choose(kActionId, Action::kPoseTitleRollUp);
    for (int id : {kActionAmountId, kOffsetYId, kOffsetXId}) {
        slider(id).setValueRaw(40);
        slider(id).setSecondValue(60);
    }
    choose(kActionId, Action::kPoseWander);
    for (int id : {kActionAmountId, kOffsetYId, kOffsetXId}) {
        EXPECT_EQ(slider(id).getValue(), 0) << id;
        EXPECT_EQ(slider(id).getSecondValue(), 0) << id;
    }
}

// Reading the Offset action gives each slider the tool tip of its two values; choosing an action
// asks for a new random seed, every other command keeps the pose's.
TEST_F(PoseControlsTest, ReadingAnActionSetsItsTipsAndTheSeedMarker) {
    AnimPose& pose = objectPose(busyLayout(Layout::kDistributeNone), [] {
        PathActionSettings a;
        a.actionType = Action::kPoseWander;
        a.amount2 = 25, a.amount5 = 75;
        return a;
    }());
    panel->updatePoseControls(&pose);
    const PathActionSettings read = readAction(kActionTimingId);
    EXPECT_EQ(read.amount2, 25);
    EXPECT_EQ(read.amount5, 75);
    EXPECT_EQ(read.randomSeed, 0);
    EXPECT_EQ(readAction(kActionId).randomSeed, 1);
    const std::pair<int, const char*> tips[] = {
        {kActionAmountId, "Z"}, {kOffsetYId, "Y"}, {kOffsetXId, "X"}};
    for (const auto& [id, axis] : tips) {
        const std::string tip = slider(id).getToolTip();
        EXPECT_EQ(tip.rfind(std::string("Sets the ") + axis + " distance", 0), 0u) << tip;
        EXPECT_NE(tip.find("If the slider has two values"), std::string::npos) << tip;
    }
}

// The three distribution sliders take the names, the use and the companions of the shown
// distribution: the axis boxes for the ring and filled shapes (the pose's axis checked), the
// Face Up menu for the spreads, the bend menu and the slide box for the cylinder.
TEST_F(PoseControlsTest, TheDistributionControlsFollowTheShownDistribution) {
    struct Case {
        int32_t type;
        int menuItem;
        const char* labels[3];
        bool enabled[3];
        bool sliderShown[3];
        int checkedAxis;  // 0: the axis boxes hidden
        bool faceUpShown, cylinderShown;
        bool rangeHasTwoHandles;
    };
    const Case cases[] = {
        {Layout::kDistributeNone,
         Layout::kDistributeNone,
         {"", "", ""},
         {false, false, false},
         {true, true, true},
         0,
         false,
         false,
         false},
        {Layout::kVerticalLine,
         Layout::kVerticalLine,
         {"Size", "Num Lines", "Line Spacing"},
         {true, true, true},
         {true, true, true},
         0,
         false,
         false,
         false},
        {Layout::kCircleZ,
         anim_pose_menu::kDistributeCircleRing,
         {"Size", "Shape", "Range"},
         {true, true, true},
         {true, true, true},
         3,
         false,
         false,
         true},
        {Layout::kFilledCircleY,
         anim_pose_menu::kDistributeCircleFilled,
         {"Size", "Shape", "Scatter"},
         {true, true, true},
         {true, true, true},
         2,
         false,
         false,
         false},
        {Layout::kSquareX,
         anim_pose_menu::kDistributeSquareRing,
         {"Size", "Shape", "Range"},
         {true, true, true},
         {true, true, true},
         1,
         false,
         false,
         true},
        // The seed slider keeps the two handles the ring gave it.
        {Layout::kPushOut,
         Layout::kPushOut,
         {"Push Amount", "Random Extra", "Random Seed"},
         {true, true, true},
         {true, true, true},
         0,
         false,
         false,
         true},
        {Layout::kSpreadOnGround,
         Layout::kSpreadOnGround,
         {"Spread", "Randomize", "Rotation"},
         {true, true, true},
         {true, true, true},
         0,
         true,
         false,
         false},
        {Layout::kCylinder,
         Layout::kCylinder,
         {"Bend", "", ""},
         {true, false, false},
         {true, false, false},
         0,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AnimPose& pose = objectPose(busyLayout(c.type));
        panel->updatePoseControls(&pose);
        EXPECT_EQ(menu(kDistributeId).getSelectedValue(), c.menuItem);
        ObjectPosePage& page = panel->objectPose();
        for (int i = 0; i < 3; ++i) {
            vqSlider& s = *page.distributeSliders[size_t(i)];
            EXPECT_STREQ(s.getName(), c.labels[i]) << i;
            EXPECT_EQ(!s.isDisabled(), c.enabled[i]) << i;
            EXPECT_EQ(shown(s), c.sliderShown[i]) << i;
            vqCheckbox& axisBox = *page.distributeAxes[size_t(i)];
            EXPECT_EQ(shown(axisBox), c.checkedAxis != 0) << i;
            if (c.checkedAxis) {
                EXPECT_EQ(axisBox.isChecked(), i == c.checkedAxis - 1) << i;
            }
        }
        EXPECT_EQ(page.distributeSliders[2]->isDoubleSlider(), c.rangeHasTwoHandles);
        EXPECT_EQ(shown(*page.faceUp), c.faceUpShown);
        for (vqWindow* w :
             std::initializer_list<vqWindow*>{page.bendDirection, page.slide,
                                              page.rotateAroundCaption, page.cylinderCenterCaption})
            EXPECT_EQ(shown(*w), c.cylinderShown);
    }
}

// A distribution the user newly chooses starts from its own values; one that only changes its
// shape keeps the values that still mean the same.
TEST_F(PoseControlsTest, ChoosingADistributionStartsFromItsOwnValues) {
    ObjectPosePage& page = panel->objectPose();
    auto values = [&] {
        std::vector<double> v;
        for (vqSlider* s : page.distributeSliders)
            v.push_back(s->getValue());
        return v;
    };
    panel->updatePoseControls(&objectPose(busyLayout(Layout::kDistributeNone)));
    for (vqCheckbox* axisBox : page.distributeAxes)
        axisBox->uncheck();

    // A ring after None: the axis boxes appear with Z checked, the range spans a whole turn.
    choose(kDistributeId, anim_pose_menu::kDistributeCircleRing);
    EXPECT_EQ(values(), (std::vector<double>{100, 0, 0}));
    EXPECT_EQ(page.distributeSliders[2]->getSecondValue(), 360);
    EXPECT_EQ(page.distributeSliders[2]->getMaximumSpan(), 360);
    EXPECT_TRUE(page.distributeAxes[2]->isChecked());
    EXPECT_FALSE(page.distributeAxes[0]->isChecked());

    // A filled square after the ring keeps Size and Shape, and starts Scatter at 0.
    page.distributeSliders[0]->setValueRaw(400);
    page.distributeSliders[1]->setValueRaw(-20);
    page.distributeSliders[2]->setValueRaw(90);
    choose(kDistributeId, anim_pose_menu::kDistributeSquareFilled);
    EXPECT_EQ(values(), (std::vector<double>{400, -20, 0}));
    EXPECT_STREQ(page.distributeSliders[2]->getName(), "Scatter");

    choose(kDistributeId, Layout::kPushOut);
    EXPECT_EQ(values(), (std::vector<double>{0, 0, 123}));

    // The wall's elements face the viewer; the menu's title is the item's short form.
    choose(kDistributeId, Layout::kSpreadOnWall);
    EXPECT_EQ(values(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(page.faceUp->getSelectedValue(), Layout::kSideFront);
    EXPECT_STREQ(page.faceUp->getTitle(), "Front");
    page.faceUp->selectItemById(Layout::kSideLeftConstrained);
    EXPECT_EQ(readLayout(kFaceUpMenuId).distributeMenu2, Layout::kSideLeftConstrained);
    EXPECT_STREQ(page.faceUp->getTitle(), "Left - C");

    choose(kDistributeId, Layout::kCylinder);
    EXPECT_EQ(values(), (std::vector<double>{25, 0, 0}));
    EXPECT_EQ(page.bendDirection->getSelectedValue(), Layout::kYAxis);
    EXPECT_TRUE(page.slide->isChecked());
}

// A warp pose shows its warp on the warp pose page, in the page's scales (limits doubled,
// smoothing and propagation in percent), and the page read back gives the same warp.
TEST_F(PoseControlsTest, AWarpShownAndReadBackIsThePosesOwn) {
    WarpInstance model;
    model.style = kWarpRadialWave;
    model.axis = kWarpAxisZ;
    model.globLoc = kWarpGlobal;
    model.whatToWarp = kWarpPosRot;
    model.amount = -42.5;
    model.limits = 300;
    model.smoothing = 0.2;
    model.center = {1.5, -2.25, 40};
    model.direction = 45;
    model.rotation = -90.5;
    model.waveLength = 250;
    model.propagation = -2.5;
    model.useRippleControls = 1;
    model.numWaves = 7;
    model.fadeWaves = 2;
    model.spherifyCustomWidth = 640;
    model.spherifyCustomHeight = 480;
    AnimPose& pose = newPose(3);
    pose.ensureWarp(model);
    panel->updatePoseControls(&pose);

    const std::pair<int, double> shownValues[] = {
        {kWarpAmountId, -42.5}, {kWarpLimitsId, 600},     {kWarpSmoothingId, 20},
        {kWarpDirectionId, 45}, {kWarpRotationId, -90.5}, {kWarpLengthId, 250},
        {kPropagationId, -250}, {kNumWavesId, 7},         {kFadeWavesId, 2},
        {kClipWidthId, 640},    {kClipHeightId, 480}};
    for (const auto& [id, value] : shownValues)
        EXPECT_DOUBLE_EQ(slider(id).getValue(), value) << id;
    EXPECT_EQ(menu(kWarpStyleId).getSelectedValue(), kWarpRadialWave);
    EXPECT_EQ(menu(kWarpAxisId).getSelectedValue(), kWarpAxisZ);
    EXPECT_EQ(menu(kWarpGlobLocId).getSelectedValue(), kWarpGlobal);
    EXPECT_EQ(menu(kWarpWhatId).getSelectedValue(), kWarpPosRot);
    EXPECT_TRUE(box(kRippleId).isChecked());

    WarpInstance read;
    read.targetFrame = 12;  // the warp's own target stays
    panel->readWarpControls(read);
    WarpInstance expected = model;
    expected.targetFrame = 12;
    EXPECT_EQ(static_cast<const WarpInstanceSettings&>(read),
              static_cast<const WarpInstanceSettings&>(expected));
    EXPECT_EQ(panel->commandLog().totalRecorded(), 0u);
}

// Which warp controls are in use follows the style: the wave controls for the two waves (the
// ripple's two only with ripples on), the clipping sizes for Spherify With Clipping; a warp that
// follows its layer's space shows as warping locally.
TEST_F(PoseControlsTest, TheWarpPageEnablesTheControlsOfTheStyle) {
    struct Case {
        int32_t style;
        bool ripple;
        bool waveEnabled, rippleEnabled, clipEnabled;
    };
    const Case cases[] = {
        {kWarpLinearWave, false, true, false, false},
        {kWarpRadialWave, true, true, true, false},
        {kWarpBendFromCenter, true, false, false, false},
        {kWarpSpherifyCustom, false, false, false, true},
        {kWarpSpherify, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        WarpInstance warp;
        warp.style = c.style;
        warp.useRippleControls = c.ripple;
        warp.globLoc = kWarpAsLayer;
        AnimPose& pose = newPose(3);
        pose.ensureWarp(warp);
        panel->updatePoseControls(&pose);
        for (int id : {kWarpLengthId, kPropagationId, kRippleId})
            EXPECT_EQ(!control<vqControl>(id).isDisabled(), c.waveEnabled) << id;
        for (int id : {kNumWavesId, kFadeWavesId})
            EXPECT_EQ(!control<vqControl>(id).isDisabled(), c.rippleEnabled) << id;
        for (int id : {kClipWidthId, kClipHeightId})
            EXPECT_EQ(!control<vqControl>(id).isDisabled(), c.clipEnabled) << id;
        EXPECT_EQ(menu(kWarpGlobLocId).getSelectedValue(), kWarpLocal);
    }
}

// The values a project file may hold that the menus have no item for are shown as the item the
// model means: an unset distribution as "None" and the path actions' "None" as "Hold Still" (both
// then stored in the pose), shuffle runs of 1 as "None" and the whole list as "Mix It Up".
TEST_F(PoseControlsTest, ValuesWithoutAnItemShowAsTheItemTheyMean) {
    PoseLayoutSettings unset = busyLayout(0);
    PathActionSettings pathNone;  // kNone
    AnimPose& pose = objectPose(unset, pathNone);
    panel->updatePoseControls(&pose);
    EXPECT_EQ(menu(kDistributeId).getSelectedValue(), Layout::kDistributeNone);
    EXPECT_EQ(pose.getPoseSettings().distributeType, Layout::kDistributeNone);
    EXPECT_EQ(menu(kActionId).getSelectedValue(), Action::kPoseNone);
    EXPECT_EQ(pose.getPathAction().actionType, Action::kPoseNone);

    const std::pair<int32_t, int> shuffles[] = {
        {0, anim_pose_menu::kShuffleNone},     {1, anim_pose_menu::kShuffleNone},
        {4, anim_pose_menu::kShuffleMix4},     {6, anim_pose_menu::kShuffleMixItUp},
        {-1, anim_pose_menu::kShuffleMixItUp}, {9, anim_pose_menu::kShuffleMixItUp}};
    for (const auto& [type, item] : shuffles) {
        PoseLayoutSettings s = busyLayout(Layout::kDistributeNone);
        s.shuffleType = type;
        panel->updatePoseControls(&objectPose(s));
        EXPECT_EQ(menu(kShuffleId).getSelectedValue(), item) << type;
    }
    // A distribution and an action the menus do not offer show their first item, not the
    // previous pose's.
    PoseLayoutSettings sphere = busyLayout(Layout::kSphereVolume);
    PathActionSettings transitionOnly;
    transitionOnly.actionType = Action::kFollow3D;
    panel->updatePoseControls(&objectPose(busyLayout(Layout::kPushOut), [] {
        PathActionSettings a;
        a.actionType = Action::kPoseSpin;
        return a;
    }()));
    panel->updatePoseControls(&objectPose(sphere, transitionOnly));
    EXPECT_EQ(menu(kDistributeId).getSelectedValue(), Layout::kDistributeNone);
    EXPECT_EQ(menu(kActionId).getSelectedValue(), Action::kPoseNone);
}

// With the move by numbers, the fields show the distance along the direction: the ball's unit
// vector times the distance.
TEST_F(PoseControlsTest, TheMoveFieldsShowTheDistanceAlongTheDirection) {
    struct Case {
        double h, v;
        double x, y, z;
    };
    const Case cases[] = {{90, 0, 0, 10, 0}, {0, 90, -10, 0, 0}, {0, 0, 0, 0, 10}};
    ObjectPosePage& page = panel->objectPose();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        PoseLayoutSettings s = busyLayout(Layout::kDistributeNone);
        s.moveXYZ = true;
        s.moveDistance = 10;
        s.moveDirection = {c.h, c.v, 0};
        panel->updatePoseControls(&objectPose(s));
        const double shownXYZ[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(page.moveFields[size_t(i)]->getFloat(), shownXYZ[i], 1e-9) << i;
            EXPECT_TRUE(shown(*page.moveFields[size_t(i)])) << i;
        }
        EXPECT_FALSE(shown(*page.move));
        EXPECT_FALSE(shown(*page.direction));
    }
}

// A camera pose has no controls of its own: the controls keep the previous pose's values. And
// whatever is shown, read or reset, no control sends a command: the panel's routing hears
// nothing, so showing a segment never edits it.
TEST_F(PoseControlsTest, ShowingPosesSendsNoCommandAndACameraPoseChangesNothing) {
    AnimPose& object = objectPose(busyLayout(Layout::kCircleY));
    panel->updatePoseControls(&object);
    const PoseLayoutSettings before = readLayout();

    AnimPose& camera = newPose(1);
    PtrArray<DAGNode*> cameras;
    cameras.append(scenes->getFirstCamera());
    camera.setCameraElements(cameras);
    static_cast<PoseLayoutSettings&>(camera.getPoseSettings()) = busyLayout(Layout::kPushOut);
    panel->updatePoseControls(&camera);
    EXPECT_EQ(readLayout(), before);
    EXPECT_EQ(menu(kDistributeId).getSelectedValue(), anim_pose_menu::kDistributeCircleRing);

    AnimPose& warp = newPose(3);
    warp.ensureWarp(WarpInstance());
    panel->updatePoseControls(&warp);
    panel->resetPoseControls();
    AnimVis vis;
    panel->readPoseVisibilityAction(vis, kVisibilityId);
    readAction(kActionId);
    platform::test::pumpUntilIdle();
    EXPECT_EQ(panel->commandLog().totalRecorded(), 0u);
}

// The visibility tab shows the pose's visibility action and reads it back; its timing is in use
// for the fades only.
TEST_F(PoseControlsTest, TheVisibilityActionShownAndReadBackIsThePosesOwn) {
    const int kinds[] = {AnimVis::kOn, AnimVis::kOff, AnimVis::kFadeOn, AnimVis::kFadeOff};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        AnimPose& pose = objectPose(busyLayout(Layout::kDistributeNone));
        pose.getVis().setVisType(kind);
        pose.getVis().setStartTime(20.5);
        pose.getVis().setEndTime(70.25);
        panel->updatePoseControls(&pose);
        const bool fade = kind == AnimVis::kFadeOn || kind == AnimVis::kFadeOff;
        EXPECT_EQ(!slider(kVisibilityTimingId).isDisabled(), fade);
        AnimVis read;
        panel->readPoseVisibilityAction(read, 0);
        EXPECT_EQ(read.getVisType(), kind);
        EXPECT_EQ(read.getStartTime(), 20.5);
        EXPECT_EQ(read.getEndTime(), 70.25);
    }
}

// The fragmentation tab shows the pose's fragmentation values, in use only when it is on.
TEST_F(PoseControlsTest, TheFragmentationTabShowsItsValuesInUseWhenOn) {
    ObjectPosePage& page = panel->objectPose();
    PoseFragmentationActionTab& tab = page.fragmentationTab;
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        AnimPose& pose = objectPose(busyLayout(Layout::kDistributeNone));
        FragmentationParams& f = pose.getFragmentationParams();
        f.Enabled = on;
        f.SliceIncrease = 4;
        f.CenterOffset = {1.5, -3, 12};
        f.SolidMtlIdx = 5;
        panel->updatePoseControls(&pose);
        EXPECT_EQ(tab.fragmentationOn->isChecked(), on);
        EXPECT_EQ(tab.increaseSlices->getValue(), 4);
        EXPECT_EQ(tab.centerOffset[0]->getValue(), 1.5);
        EXPECT_EQ(tab.centerOffset[1]->getValue(), -3);
        EXPECT_EQ(tab.centerOffset[2]->getValue(), 12);
        EXPECT_EQ(tab.innerDock->getSelectedValue(), 5);
        // The number fields are native edit windows: their own flag says whether they take
        // input.
        for (vqCapEd* field : {tab.increaseSlices, tab.centerOffset[0], tab.centerOffset[2]})
            EXPECT_EQ(platform::isEnabled(field->getEditField()->getNativeHandle()), on);
        for (vqControl* c : std::initializer_list<vqControl*>{tab.innerDock, tab.innerDockCaption})
            EXPECT_EQ(!c->isDisabled(), on);
    }
}

// The reader turns the controls the user just worked into the model's codes and markers: the
// axis boxes act as one choice, a typed move becomes a distance and a direction, a new shuffle
// or randomize seed is asked for only by its own control's choice or typed value, and a filled
// shape's scatter draws a new distribution seed.
TEST_F(PoseControlsTest, ReadingTheControlsTurnsTheUsersChoiceIntoTheModelsCodes) {
    ObjectPosePage& page = panel->objectPose();
    panel->updatePoseControls(&objectPose(busyLayout(Layout::kFilledCircleX)));

    // Clicking Y (the box checked itself) unchecks X and Z.
    page.distributeAxes[1]->check();
    EXPECT_EQ(readLayout(kDistributeXId + 1).distributeType, Layout::kFilledCircleY);
    EXPECT_FALSE(page.distributeAxes[0]->isChecked());
    EXPECT_FALSE(page.distributeAxes[2]->isChecked());
    EXPECT_EQ(readLayout(kDistributeParam1Id).distributeSeed, 0);
    EXPECT_NE(readLayout(kDistributeParam2Id).distributeSeed, 0);

    // A typed X of 10 with Y and Z at 0: a move of 10 along the X axis.
    page.moveByNumbers->check();
    page.moveFields[0]->setText("10");
    page.moveFields[1]->setText("0");
    page.moveFields[2]->setText("0");
    const PoseLayoutSettings typed = readLayout(kMoveFieldXId);
    EXPECT_EQ(typed.moveDistance, 10);
    EXPECT_EQ(page.move->getValue(), 10);
    EXPECT_NEAR(typed.moveDirectionVector[0], 1, 1e-9);
    EXPECT_NEAR(typed.moveDirectionVector[1], 0, 1e-9);
    EXPECT_NEAR(typed.moveDirectionVector[2], 0, 1e-9);

    // A move shown by numbers and read back after an edit of another field is the move shown:
    // a direction to the left (0, 90) stays to the left.
    PoseLayoutSettings left = busyLayout(Layout::kDistributeNone);
    left.moveXYZ = true;
    left.moveDistance = 10;
    left.moveDirection = {0, 90, 0};
    panel->updatePoseControls(&objectPose(left));
    const PoseLayoutSettings kept = readLayout(kMoveFieldXId + 1);
    EXPECT_NEAR(kept.moveDistance, 10, 1e-6);
    EXPECT_NEAR(kept.moveDirectionVector[0], -1, 1e-6);
    EXPECT_NEAR(kept.moveDirection[1], 90, 1e-4);

    struct SeedCase {
        int id, value;
        int32_t shuffleSeed, randomizeSeed;
    };
    const SeedCase seeds[] = {
        {kShuffleId, anim_pose_menu::kShuffleMixItUp, 0, 1},
        {kSpreadId, 0, 1, 1},
        {kRandomizeId, 1, 1, 0},  // a typed value
        {kRandomizeId, 0, 1, 1},  // a drag
    };
    for (const SeedCase& c : seeds) {
        const PoseLayoutSettings read = readLayout(c.id, c.value);
        EXPECT_EQ(read.shuffleSeed, c.shuffleSeed) << c.id << "," << c.value;
        EXPECT_EQ(read.randomizeSeed, c.randomizeSeed) << c.id << "," << c.value;
    }
    page.shuffle->selectItemById(anim_pose_menu::kShuffleMixItUp);
    EXPECT_EQ(readLayout(kShuffleId).shuffleType, -1);
}

// A Parenting menu shows the segment's parent by the menu's items: none, the first camera, a
// member at its nesting depth (a long name shortened to its end), an external tracker (titled
// even without an item), a name that names nothing as none.
TEST_F(PoseControlsTest, AParentingMenuShowsTheSegmentsParent) {
    auto* ball = new ObjectP(scene(), "Ball");
    ball->linkParent(scene()->getRoot());
    auto* longOne = new ObjectP(scene(), "AVeryLongBallName");
    longOne->linkParent(scene()->getRoot());
    vqMenu parentMenu(vqRect(0, 0, 90, 17), parent, kParentMenuId);
    parentMenu.addItem("No Parent", 1);
    parentMenu.addItem("Camera", 2);
    parentMenu.addItem("Top", 3);
    parentMenu.addItem("      Ball", 4);
    parentMenu.addItem("AVeryLongBallName", 5);
    parentMenu.addItem("External Tracker 7", 32007);

    NameRef tracker7(scene()->getNameTable(), "|ExtTracker7");
    NameRef tracker3(scene()->getNameTable(), "|ExtTracker 3");
    NameRef nobody(scene()->getNameTable(), "Nobody");
    struct Case {
        const NameRef* parent;
        int item;  // 0: not checked
        const char* title;
    };
    const Case cases[] = {
        {&ball->getNameRef(), 4, "Ball"},
        {nullptr, 1, "No Parent"},
        {&scenes->getFirstCamera()->getNameRef(), 2, "Camera"},
        {&longOne->getNameRef(), 5, "...ongBallName"},
        {&tracker7, 32007, "External 7"},
        {&tracker3, 0, "External 3"},  // no item: the title alone
        {&nobody, 1, "No Parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AnimPose& pose = newPose();
        pose.setParent(c.parent, Matrix4(), true);
        segmentparent::showSegmentParent(parentMenu, pose, scenes->getFirstCamera());
        if (c.item) {
            EXPECT_EQ(parentMenu.getSelectedValue(), c.item);
        }
        EXPECT_STREQ(parentMenu.getTitle(), c.title);
    }
}

// Reset puts the arrangement's controls back to their defaults without a command.
TEST_F(PoseControlsTest, ResetPutsTheArrangementControlsBackToTheirDefaults) {
    ObjectPosePage& page = panel->objectPose();
    PoseLayoutSettings s = busyLayout(Layout::kSquareY);
    s.moveXYZ = true;
    panel->updatePoseControls(&objectPose(s));
    panel->resetPoseControls();

    EXPECT_FALSE(page.startAtCenter->isChecked());
    EXPECT_EQ(page.bunchSpread->getValue(), 0);
    EXPECT_EQ(page.randomize->getValue(), 0);
    EXPECT_EQ(page.move->getValue(), 0);
    const bool spreadAxes[3] = {true, false, false};
    const bool distributeAxes[3] = {false, false, true};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page.spreadAxes[i]->isChecked(), spreadAxes[i]) << i;
        EXPECT_EQ(page.distributeAxes[i]->isChecked(), distributeAxes[i]) << i;
        EXPECT_TRUE(page.randomizeAxes[i]->isChecked()) << i;
        EXPECT_FALSE(shown(*page.moveFields[i])) << i;
    }
    for (vqMenu* m : {static_cast<vqMenu*>(page.shuffle), static_cast<vqMenu*>(page.distribute),
                      static_cast<vqMenu*>(page.bendDirection), static_cast<vqMenu*>(page.faceUp)})
        EXPECT_EQ(m->getFirstIndex(), 0);
    EXPECT_EQ(page.distributeSliders[0]->getValue(), 100);
    EXPECT_EQ(page.distributeSliders[1]->getValue(), 1);
    EXPECT_EQ(page.distributeSliders[2]->getValue(), 50);
    EXPECT_TRUE(page.slide->isChecked());
    EXPECT_FALSE(page.moveByNumbers->isChecked());
    double h = -1, v = -1;
    page.direction->getAngles(&h, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(page.commonRotation->getX(), 0);
    EXPECT_EQ(page.localRotation->getZ(), 0);
    EXPECT_EQ(panel->commandLog().totalRecorded(), 0u);
}

// The Easy strips show the same pose as the Advanced pages: their twins hold the page's values
// (the warp's in the page's scales), and the Reset Pose button is named for what it does with the
// kind of pose shown.
TEST_F(PoseControlsTest, TheEasyStripsShowThePoseToo) {
    AnimControlFrame& frame = panel->frame();
    PoseLayoutSettings s = busyLayout(Layout::kDistributeNone);
    s.shuffleType = -1;
    panel->updatePoseControls(&objectPose(s));
    EXPECT_EQ(frame.easyBunchSpread->getValue(), s.spread);
    EXPECT_EQ(frame.easyRandomize->getValue(), s.randomizeDistance);
    EXPECT_EQ(frame.easyMove->getValue(), s.moveDistance);
    EXPECT_EQ(frame.easyShuffleMenu->getSelectedValue(), anim_pose_menu::kShuffleMixItUp);
    EXPECT_EQ(frame.easyLocalRotation->getX(), s.localCenterRotation[0]);
    EXPECT_EQ(frame.easyLocalRotation->getZ(), s.localCenterRotation[2]);
    EXPECT_STREQ(frame.resetPoseButton->getName(), "Reset Pose");

    WarpInstance warp;
    warp.style = kWarpTwistOneSide;
    warp.axis = kWarpAxisX;
    warp.amount = 60;
    warp.limits = 300;
    warp.smoothing = 0.2;
    AnimPose& warpPose = newPose(3);
    warpPose.ensureWarp(warp);
    panel->updatePoseControls(&warpPose);
    EXPECT_EQ(frame.easyWarpTypeMenu->getSelectedValue(), kWarpTwistOneSide);
    EXPECT_EQ(frame.easyWarpAxisMenu->getSelectedValue(), kWarpAxisX);
    EXPECT_EQ(frame.easyWarpAmount->getValue(), 60);
    EXPECT_EQ(frame.easyWarpLimits->getValue(), 600);
    EXPECT_DOUBLE_EQ(frame.easyLimitSmoothing->getValue(), 20);
    EXPECT_STREQ(frame.resetPoseButton->getName(), "Auto Set Values");
    EXPECT_FALSE(shown(*frame.poseParentMenu));

    panel->updatePoseControls(&objectPose(s));
    EXPECT_STREQ(frame.resetPoseButton->getName(), "Reset Pose");
    EXPECT_TRUE(shown(*frame.poseParentMenu));
}

// The Easy strip's direction arrows light the one whose direction the ball points in (the angles
// the arrows themselves set, compared exactly); forwards and backwards share one button whose
// pictures tell which, and which keeps its pictures while a side arrow is lit.
TEST_F(PoseControlsTest, TheEasyArrowLitIsTheBallsDirection) {
    struct Case {
        double h, v;
        int lit;        // 0 Up, 1 Left, 2 Down, 3 Right, 4 forwards/backwards, -1 none
        int onPicture;  // of the forwards/backwards button; 0: its pictures stay
    };
    const Case cases[] = {{90, 0, 0, 0},
                          {0, 90, 1, 0},
                          {-90, 0, 2, 0},
                          {0, -90, 3, 0},
                          {0, 0, 4, kForwardPicture},
                          {0, 180, 4, kBackwardPicture},
                          {45, 0, -1, kForwardPicture}};
    vqPictureButton** arrows = panel->frame().easyMoveArrows;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        PoseLayoutSettings s = busyLayout(Layout::kDistributeNone);
        s.moveDirection = {c.h, c.v, 0};
        panel->updatePoseControls(&objectPose(s));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(arrows[i]->isOn(), i == c.lit) << i;
        const EasyArrowState state = easyArrowsForAngles(c.h, c.v);
        EXPECT_EQ(state.setsPictures, c.onPicture != 0);
        if (c.onPicture) {
            EXPECT_EQ(state.onPicture, c.onPicture);
        }
    }
}

}  // namespace orvik_anim_control_panel_pose_controls_test
