// The object pose page: Pose Positioning and the three pose action tabs, one builder row a
// control in creation order (the warp and camera pose pages are in anim_warp_camera_pages.cpp).

#include "app/anim_controls/anim_pose_pages.h"

#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "app/anim_controls/anim_pose_menu_values.h"
#include "app/anim_controls/anim_pose_page_texts.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"

using namespace anim_pose_texts;

namespace {

// The headings' fill and the page's colours.
constexpr AnimRgb kPoseHeadingFill{96, 113, 145};
constexpr AnimRgb kPoseBoxGrey{170, 170, 170};
constexpr AnimRgb kPoseBarGrey{117, 117, 117};

// The action tab buttons' pictures: off and on.
constexpr int kTabMotionPicture = 1182, kTabMotionOnPicture = 1183;
constexpr int kTabVisibilityPicture = 1184, kTabVisibilityOnPicture = 1185;
constexpr int kTabFragmentationPicture = 20833, kTabFragmentationOnPicture = 20834;

const AnimMenuItem kPoseMenuSeparator{"", kMenuSeparatorValue};

// The row of tab buttons at the top of an action tab, with ids first, first + 1, first + 2; the
// button of the tab shown is on.
PoseActionTabButtons buildPoseTabButtons(AnimPageBuilder& b, int firstId, int onIndex) {
    PoseActionTabButtons row;
    row.motion = b.pictureButton({.id = firstId,
                                  .rect = {0, 0, 24, 24},
                                  .normalPicture = kTabMotionPicture,
                                  .onPicture = kTabMotionOnPicture,
                                  .on = onIndex == 0,
                                  .tip = kMotionTabButtonTip});
    row.visibility = b.pictureButton({.id = firstId + 1,
                                      .rect = {24, 0, 48, 24},
                                      .normalPicture = kTabVisibilityPicture,
                                      .onPicture = kTabVisibilityOnPicture,
                                      .on = onIndex == 1,
                                      .tip = kVisibilityTabButtonTip});
    row.fragmentation = b.pictureButton({.id = firstId + 2,
                                         .rect = {48, 0, 72, 24},
                                         .normalPicture = kTabFragmentationPicture,
                                         .onPicture = kTabFragmentationOnPicture,
                                         .on = onIndex == 2,
                                         .tip = kFragmentationTabButtonTip});
    return row;
}

// The heading of a section of the page: the 14-pixel font, centred vertically on the fill.
vqCaption* buildPoseHeading(AnimPageBuilder& b, AnimPageText text, AnimRect rect, const char* tip,
                            const char* help) {
    return b.caption({.text = text,
                      .rect = rect,
                      .style = 1,
                      .alignment = 4,
                      .fill = kPoseHeadingFill,
                      .textOffsetY = 5,
                      .tip = tip,
                      .help = help});
}

// An axis box of "Bunch/Spread" or "Randomize": the box left of its label.
AnimCheckboxRow poseAxisBox(int id, AnimPageText label, int left, int top) {
    return {.id = id, .label = label, .rect = {left, top, left + 25, top + 14}};
}

void buildPoseMotionTab(OrvikAnimControlPanel& panel, PoseMotionActionTab& tab,
                        OrvikAnimPane* group) {
    using A = PathActionSettings;
    tab.group = group;
    AnimPageBuilder b(panel, group);
    tab.tabButtons = buildPoseTabButtons(b, 10278, 0);
    tab.action = b.menu({.id = 10281,
                         .rect = {55, 35, 193, 52},
                         .title = AnimPageText{"Action", 397},
                         .items = {{{"Hold Still", 398}, A::kPoseNone},
                                   {{"Title Roll Up", 399}, A::kPoseTitleRollUp},
                                   {{"Title Roll Down", 400}, A::kPoseTitleRollDown},
                                   {{"Title Crawl Right", 401}, A::kPoseTitleCrawlRight},
                                   {{"Title Crawl Left", 402}, A::kPoseTitleCrawlLeft},
                                   {{"Pitch X", 403}, A::kPosePitch},
                                   {{"Spin Y", 404}, A::kPoseSpin},
                                   {{"Roll Z", 405}, A::kPoseTwirl},
                                   {{"Free Tumble", 406}, A::kPoseFreeTumble},
                                   {{"Offset", 407}, A::kPoseWander},
                                   {{"Free Offset", 408}, A::kPoseFreeWander},
                                   {{"Free Offset w/ Tumble", 409}, A::kPoseFreeWanderTumble},
                                   {{"Free Arches", 410}, A::kPoseFreeWanderTumble2}},
                         .tip = kActionTip});
    tab.timing = b.slider({.id = 10295,
                           .label = {"Timing", 315},
                           .rect = {45, 64, 199, 92},
                           .minimum = 0,
                           .maximum = 100,
                           .value = 100,
                           .twoHandles = true,
                           .secondValue = 100,
                           .spanGrip = true,
                           .hardMin = 0,
                           .hardMax = 100,
                           .tip = kActionTimingTip,
                           .help = kActionTimingHelp});
    tab.rotation = b.knob({.id = 10296,
                           .label = {"Rotation", 414},
                           .rect = {56, 107, 190, 147},
                           .first = 0,
                           .second = 360,
                           .disabled = true,
                           .tip = kActionRotationTip});
    tab.rate = b.slider({.id = 10297,
                         .label = {"", 359},
                         .rect = {45, 164, 199, 192},
                         .minimum = 0,
                         .maximum = 100,
                         .handlesMayCross = true,
                         .disabled = true,
                         .tip = kActionRateTip});
    tab.offsetY = b.slider({.id = 10298,
                            .label = "Offset Y",
                            .rect = {45, 136, 199, 164},
                            .minimum = -500,
                            .maximum = 500,
                            .handlesMayCross = true,
                            .hidden = true,
                            .tip = kOffsetYTip});
    tab.offsetX = b.slider({.id = 10299,
                            .label = "Offset X",
                            .rect = {45, 108, 199, 136},
                            .minimum = -500,
                            .maximum = 500,
                            .handlesMayCross = true,
                            .hidden = true,
                            .tip = kOffsetXTip});
    tab.useCommonCenter = b.checkbox({.id = 10300,
                                      .label = "Use Common Center",
                                      .rect = {45, 164, 199, 192},
                                      .boxOnLeft = false,
                                      .checked = false,
                                      .hidden = true,
                                      .tip = kCommonCenterTip,
                                      .help = kCommonCenterHelp});
    tab.fills = b.fills({{{55, 102, 191, 152}, kPoseBoxGrey}});
}

void buildPoseVisibilityTab(OrvikAnimControlPanel& panel, PoseVisibilityActionTab& tab,
                            OrvikAnimPane* group) {
    using namespace anim_pose_menu;
    tab.group = group;
    AnimPageBuilder b(panel, group);
    tab.tabButtons = buildPoseTabButtons(b, 10301, 1);
    tab.visibility = b.menu({.id = 10304,
                             .rect = {55, 35, 193, 52},
                             .items = {{{"Visible", 506}, kVisibilityVisible},
                                       {{"Invisible", 507}, kVisibilityInvisible},
                                       {{"Fade On", 508}, kVisibilityFadeOn},
                                       {{"Fade Off", 509}, kVisibilityFadeOff}},
                             .selectedValue = kVisibilityVisible,
                             .tip = kVisibilityTip});
    tab.timing = b.slider({.id = 10309,
                           .label = {"Timing", 315},
                           .rect = {45, 64, 199, 92},
                           .minimum = 0,
                           .maximum = 100,
                           .twoHandles = true,
                           .secondValue = 100,
                           .hardMin = 0,
                           .hardMax = 100,
                           .tip = kFadeTimingTip,
                           .help = kFadeTimingHelp});
}

void buildPoseFragmentationTab(OrvikAnimControlPanel& panel, PoseFragmentationActionTab& tab,
                               OrvikAnimPane* group) {
    tab.group = group;
    AnimPageBuilder b(panel, group);
    tab.tabButtons = buildPoseTabButtons(b, 10310, 2);
    tab.presets =
        b.presetMenu(10313, {55, 35, 193, 52}, "Fragmentation Presets", kFragmentationPresetsTip);
    tab.fragmentationOn =
        b.plainCheckbox({.id = 10314, .rect = {35, 54, 55, 74}, .tip = kFragmentationOnTip});
    tab.options = b.button({.id = 10315,
                            .label = "Options...",
                            .rect = {55, 57, 193, 74},
                            .tip = kFragmentationOptionsTip});
    // The slice count is not a numeric field: it takes what the fragmentation reads.
    tab.increaseSlices = b.capEd({.id = 10316,
                                  .caption = "Increase Slices",
                                  .x = 113,
                                  .y = 88,
                                  .captionWidth = 75,
                                  .fieldWidth = 34,
                                  .numeric = false,
                                  .step = 1,
                                  .largeStep = 5,
                                  .tip = kIncreaseSlicesTip,
                                  .help = kIncreaseSlicesHelp});
    tab.centerOffsetCaption = b.caption({.text = "Center Offset", .rect = {38, 111, 113, 128}});
    const AnimPageText axisNames[3] = {{"X", 389}, {"Y", 390}, {"Z", 391}};
    for (int i = 0; i < 3; ++i) {
        tab.centerOffset[size_t(i)] = b.capEd({.id = 10317 + i,
                                               .caption = axisNames[i],
                                               .x = 46 + 60 * i,
                                               .y = 128,
                                               .captionWidth = 8,
                                               .fieldWidth = 30,
                                               .tip = kFragmentCenterTip,
                                               .help = kFragmentCenterHelp});
    }
    tab.innerDockCaption = b.caption({.text = "Inner Surface Dock #", .rect = {34, 160, 149, 177}});
    tab.innerDock =
        b.plainMenu({.id = 10320,
                     .rect = {149, 159, 194, 176},
                     .items = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}},
                     .tip = kInnerDockTip,
                     .help = kInnerDockHelp});
    tab.fills = b.fills({{{32, 80, 216, 154}, kPoseBoxGrey}});
    setAnimTabOrder(*group,
                    {tab.increaseSlices, tab.centerOffset[0]->getEditField(),
                     tab.centerOffset[1]->getEditField(), tab.centerOffset[2]->getEditField()});
}

}  // namespace

const std::vector<AnimMenuItem>& animShuffleMenuItems() {
    using namespace anim_pose_menu;
    static const std::vector<AnimMenuItem> items{
        {{"None", 352}, kShuffleNone},  {{"Mix 2", 353}, kShuffleMix2},
        {{"Mix 3", 354}, kShuffleMix3}, {{"Mix 4", 355}, kShuffleMix4},
        {{"Mix 5", 356}, kShuffleMix5}, {{"Mix It Up", 357}, kShuffleMixItUp},
    };
    return items;
}

// The names of the three axes, for the boxes and the move fields' captions.
const AnimPageText kPoseAxisNames[3] = {{"X", 389}, {"Y", 390}, {"Z", 391}};

void ObjectPosePage::build(OrvikAnimControlPanel& panel) {
    const AnimControlFrame& frame = panel.frame();
    if (!frame.objectPosePage || !frame.poseMotionActionTab || !frame.poseVisibilityActionTab ||
        !frame.poseFragmentationActionTab)
        return;
    group = frame.objectPosePage;
    AnimPageBuilder b(panel, group);

    buildSpread(b);
    buildDistribution(b);
    buildScaleMoveAndRotation(b);
    buildActions(panel, b);
}

// Pose Positioning's left column: Start At Center, Bunch/Spread, Randomize and Shuffle.
void ObjectPosePage::buildSpread(AnimPageBuilder& b) {
    // ---- Pose Positioning ----
    posePresets = b.presetMenu(10330, {397, 9, 544, 26}, {"Pose Presets", 348}, nullptr);
    positioningCaption = buildPoseHeading(b, {"     Pose Positioning", 345}, {3, 5, 585, 31},
                                          kPositioningTip, kPositioningHelp);
    startAtCenter = b.checkbox({.id = 10190,
                                .label = {"Start At Center", 349},
                                .rect = {17, 40, 124, 57},
                                .boxOnLeft = false,
                                .checked = false,
                                .tip = kStartAtCenterTip,
                                .help = kStartAtCenterHelp});
    bunchSpread = b.slider({.id = 10191,
                            .label = {"Bunch/Spread", 350},
                            .rect = {6, 74, 131, 102},
                            .minimum = -200,
                            .maximum = 300,
                            .clampMin = false,
                            .clampMax = false,
                            .tip = kBunchSpreadTip,
                            .help = kBunchSpreadHelp});
    spreadAxes = {b.checkbox(poseAxisBox(10192, {"X", 389}, 14, 104)),
                  b.checkbox(poseAxisBox(10193, {"Y", 390}, 56, 104)),
                  b.checkbox(poseAxisBox(10194, {"Z", 391}, 98, 104))};
    randomize = b.slider({.id = 10256,
                          .label = {"Randomize", 385},
                          .rect = {6, 136, 131, 164},
                          .minimum = 0,
                          .maximum = 300,
                          .knee = true,
                          .kneeValue = 50,
                          .clampMin = true,
                          .clampMax = false,
                          .tip = kRandomizeTip,
                          .help = kRandomizeHelp});
    randomizeAxes = {b.checkbox(poseAxisBox(10257, {"X", 389}, 14, 166)),
                     b.checkbox(poseAxisBox(10258, {"Y", 390}, 56, 166)),
                     b.checkbox(poseAxisBox(10259, {"Z", 391}, 98, 166))};
    shuffle = b.menu({.id = 10196,
                      .rect = {15, 199, 120, 216},
                      .title = AnimPageText{"Shuffle", 351},
                      .items = animShuffleMenuItems(),
                      .tip = kShuffleTip,
                      .help = kShuffleHelp});
}

// The distribution column: the shape, its axis, its three sliders and its shape's options.
void ObjectPosePage::buildDistribution(AnimPageBuilder& b) {
    using L = PoseLayoutSettings;
    {
        using namespace anim_pose_menu;
        distribute = b.menu({.id = 10204,
                             .rect = {148, 51, 268, 68},
                             .title = AnimPageText{"Distribute", 358},
                             .items = {{{"None", 352}, L::kDistributeNone},
                                       {{"Horizontal Line", 360}, L::kHorizontalLine},
                                       {{"Vertical Line", 361}, L::kVerticalLine},
                                       {"Depth Line", L::kDepthLine},
                                       kPoseMenuSeparator,
                                       {"Circle - Ring", kDistributeCircleRing},
                                       {"Circle - Filled", kDistributeCircleFilled},
                                       {"Square - Ring", kDistributeSquareRing},
                                       {"Square - Filled", kDistributeSquareFilled},
                                       kPoseMenuSeparator,
                                       {{"Cylinder Wrap", 369}, L::kCylinder},
                                       kPoseMenuSeparator,
                                       {"Push Out", L::kPushOut},
                                       {"Spread On Ground", L::kSpreadOnGround},
                                       {"Spread On Wall", L::kSpreadOnWall}},
                             .tip = kDistributeTip,
                             .help = kDistributeHelp});
    }
    // The distribution's axis boxes act as one choice: a click never clears the checked one.
    for (int i = 0; i < 3; ++i) {
        const int left = 166 + 30 * i;
        distributeAxes[size_t(i)] = b.checkbox({.id = 10208 + i,
                                                .label = kPoseAxisNames[i],
                                                .rect = {left, 71, left + 25, 99},
                                                .boxOnLeft = false,
                                                .staysChecked = true});
    }
    distributeSliders[0] = b.slider({.id = 10236,
                                     .label = {"", 359},
                                     .rect = {146, 101, 270, 129},
                                     .minimum = 100,
                                     .maximum = 1000,
                                     .value = 100,
                                     .knee = true,
                                     .clampMin = true,
                                     .clampMax = false,
                                     .disabled = true});
    distributeSliders[1] = b.slider({.id = 10237,
                                     .label = {"", 359},
                                     .rect = {146, 144, 270, 172},
                                     .minimum = 0,
                                     .maximum = 100,
                                     .value = 50,
                                     .disabled = true});
    bendDirection = b.menu({.id = 10239,
                            .rect = {151, 139, 265, 156},
                            .items = {{"Horizontal Bend", L::kYAxis}, {"Vertical Bend", L::kXAxis}},
                            .hidden = true,
                            .tip = kBendDirectionTip});
    faceUp = b.menu({.id = 10240,
                     .rect = {151, 80, 265, 97},
                     .title = AnimPageText{"Face Up"},
                     .titleCheckMark = false,
                     .titleAtFirstItem = false,
                     .items = {{"Top", L::kSideTop},
                               {"Top Constrained", L::kSideTopConstrained},
                               {"Bottom", L::kSideBottom},
                               {"Bottom Constrained", L::kSideBottomConstrained},
                               {"Front", L::kSideFront},
                               {"Front Constrained", L::kSideFrontConstrained},
                               {"Back", L::kSideBack},
                               {"Back Constrained", L::kSideBackConstrained},
                               {"Left", L::kSideLeft},
                               {"Left Constrained", L::kSideLeftConstrained},
                               {"Right", L::kSideRight},
                               {"Right Constrained", L::kSideRightConstrained}},
                     .hidden = true,
                     .tip = kFaceUpTip});
    slide = b.checkbox({.id = 10241,
                        .rect = {198, 174, 218, 191},
                        .boxOnLeft = false,
                        .checked = true,
                        .hidden = true,
                        .tip = kSlideTip});
    rotateAroundCaption = b.caption({.text = {"Rotate Around", 383},
                                     .rect = {151, 191, 265, 208},
                                     .alignment = 2,
                                     .hidden = true});
    cylinderCenterCaption = b.caption({.text = {"Cylinder Center", 384},
                                       .rect = {151, 206, 265, 220},
                                       .alignment = 2,
                                       .hidden = true});
    distributeSliders[2] = b.slider({.id = 10238,
                                     .label = {"", 359},
                                     .rect = {146, 189, 270, 217},
                                     .minimum = 1,
                                     .maximum = 10,
                                     .value = 1,
                                     .spanGrip = true,
                                     .disabled = true});
}

// The scale pads, the move (along the ball's direction or by numbers) and the two rotations.
void ObjectPosePage::buildScaleMoveAndRotation(AnimPageBuilder& b) {
    globalScale = b.scale({.id = 10262,
                           .label = {"Global Scale", 387},
                           .rect = {289, 41, 375, 118},
                           .x = 100,
                           .y = 100,
                           .z = 100,
                           .tip = kGlobalScaleTip,
                           .help = kScaleHelp});
    localScale = b.scale({.id = 10261,
                          .label = {"Local Scale", 386},
                          .rect = {289, 130, 375, 207},
                          .x = 100,
                          .y = 100,
                          .z = 100,
                          .tip = kLocalScaleTip,
                          .help = kScaleHelp});
    moveCaption = b.caption({.text = {"Move", 392}, .rect = {400, 40, 435, 57}});
    moveByNumbers = b.checkbox({.id = 10263,
                                .label = {"XYZ", 388},
                                .rect = {439, 38, 479, 55},
                                .checked = false,
                                .tip = kMoveByNumbersTip});
    // Moving by numbers: a caption over each field, the field and its arrows, 63 pixels apart.
    const char* moveTips[3] = {kMoveXTip, kMoveYTip, kMoveZTip};
    for (int i = 0; i < 3; ++i) {
        const int dx = 63 * i;
        moveCaptions[size_t(i)] =
            b.caption({.text = kPoseAxisNames[i], .rect = {415 + dx, 54, 423 + dx, 66}, .hidden = true});
        moveFields[size_t(i)] = b.numberField({.id = 10264 + i,
                                               .field = {394 + dx, 67, 438 + dx, 84},
                                               .arrows = {438 + dx, 67, 452 + dx, 84},
                                               .hidden = true,
                                               .tip = moveTips[i]},
                                              &moveArrows[size_t(i)]);
    }
    move = b.slider({.id = 10267,
                     .rect = {391, 55, 532, 83},
                     .minimum = 0,
                     .maximum = 2000,
                     .clampMin = true,
                     .clampMax = false,
                     .tip = kMoveTip,
                     .help = kMoveHelp});
    direction = b.direction({.id = 10269,
                             .rect = {533, 39, 578, 84},
                             .twoAngles = true,
                             .tip = kDirectionTip,
                             .help = kDirectionHelp});
    commonRotation = b.rotation({.id = 10275,
                                 .label = {"Rotate\rAround\rCommon\rCenter", 393},
                                 .rect = {398, 103, 492, 218},
                                 .labelWidth = 45,
                                 .tip = kCommonRotationTip,
                                 .help = kRotationHelp});
    localRotation = b.rotation({.id = 10276,
                                .label = {"Rotate\rAround\rLocal\rCenters", 394},
                                .rect = {490, 103, 584, 218},
                                .labelWidth = 45,
                                .tip = kLocalRotationTip,
                                .help = kRotationHelp});

}

// Pose Actions: its heading, the page's fills and the three action tabs.
void ObjectPosePage::buildActions(OrvikAnimControlPanel& panel, AnimPageBuilder& b) {
    const AnimControlFrame& frame = panel.frame();
    // ---- Pose Actions ----
    poseActionPresets =
        b.presetMenu(10331, {704, 9, 829, 26}, {"Pose Action Presets", 395}, kPoseActionPresetsTip);
    actionsCaption = buildPoseHeading(b, {"   Pose Actions", 396}, {604, 5, 833, 31},
                                      kPoseActionsTip, kPoseActionsHelp);
    fills = b.fills({{{4, 35, 132, 63}, kPoseBoxGrey},
                     {{4, 67, 132, 124}, kPoseBoxGrey},
                     {{4, 129, 132, 185}, kPoseBoxGrey},
                     {{4, 190, 132, 222}, kPoseBoxGrey},
                     {{145, 35, 271, 222}, kPoseBoxGrey},
                     {{288, 124, 375, 125}, kPoseBoxGrey},
                     {{283, 35, 381, 222}, kPoseBoxGrey},
                     {{390, 35, 585, 88}, kPoseBoxGrey},
                     {{390, 96, 585, 222}, kPoseBoxGrey},
                     {{591, 5, 593, 226}, kPoseBarGrey},
                     {{596, 5, 598, 226}, kPoseBarGrey}});

    buildPoseMotionTab(panel, motionTab, frame.poseMotionActionTab);
    buildPoseVisibilityTab(panel, visibilityTab, frame.poseVisibilityActionTab);
    buildPoseFragmentationTab(panel, fragmentationTab, frame.poseFragmentationActionTab);
    // The motion tab is the one shown first; the tab buttons switch among them.
    motionTab.group->show();
    visibilityTab.group->hide();
    fragmentationTab.group->hide();

    // The page's Tab order runs on into the motion and visibility tabs' controls.
    setAnimTabOrder(*group, {bunchSpread, randomize, distributeSliders[0], distributeSliders[1],
                             distributeSliders[2], globalScale, localScale, moveFields[0],
                             moveFields[1], moveFields[2], move, commonRotation, localRotation,
                             motionTab.timing, motionTab.rotation, motionTab.offsetX,
                             motionTab.offsetY, motionTab.rate, visibilityTab.timing});
}
