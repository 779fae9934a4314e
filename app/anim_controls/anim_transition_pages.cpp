// The object transition page (Timing, Paths and the two path action tabs) and the camera
// transition page, one builder row a control in creation order.

#include "app/anim_controls/anim_transition_pages.h"

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_sequence_params.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_transition_page_texts.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"

using namespace anim_transition_texts;

namespace {

// The headings' fills: the object page's blue-grey, the camera page's green (a warp's transition
// recolours them when it shows the page).
constexpr AnimRgb kTransitionHeadingFill{159, 169, 194};
constexpr AnimRgb kCameraTransitionHeadingFill{158, 186, 153};
constexpr AnimRgb kTransitionBoxGrey{170, 170, 170};
constexpr AnimRgb kTransitionBarGrey{117, 117, 117};

// The path action tab buttons' pictures: off and on.
constexpr int kPathTabMotionPicture = 1188, kPathTabMotionOnPicture = 1189;
constexpr int kPathTabVisibilityPicture = 1190, kPathTabVisibilityOnPicture = 1191;

const AnimMenuItem kTransitionMenuSeparator{"", kMenuSeparatorValue};

// The two tab buttons at the top of a path action tab, with ids firstId and firstId + 1; the
// button of the tab shown is on.
PathActionTabButtons buildPathTabButtons(AnimPageBuilder& b, int firstId, bool motionOn) {
    PathActionTabButtons row;
    row.motion = b.pictureButton({.id = firstId,
                                  .rect = {0, 0, 24, 24},
                                  .normalPicture = kPathTabMotionPicture,
                                  .onPicture = kPathTabMotionOnPicture,
                                  .on = motionOn,
                                  .tip = kPathMotionTabButtonTip});
    row.visibility = b.pictureButton({.id = firstId + 1,
                                      .rect = {24, 0, 48, 24},
                                      .normalPicture = kPathTabVisibilityPicture,
                                      .onPicture = kPathTabVisibilityOnPicture,
                                      .on = !motionOn,
                                      .tip = kPathVisibilityTabButtonTip});
    return row;
}

// A section heading of a transition page, its text 5 pixels below the centre line.
vqCaption* buildTransitionHeading(AnimPageBuilder& b, AnimPageText text, AnimRect rect,
                                  AnimRgb fill, const char* tip, const char* help = nullptr) {
    return b.caption({.text = text,
                      .rect = rect,
                      .style = 1,
                      .alignment = 4,
                      .fill = fill,
                      .textOffsetY = 5,
                      .tip = tip,
                      .help = help});
}

// A slider over 0..maximum starting at 0 (the page's most common kind).
AnimSliderRow transitionSlider(int id, AnimPageText label, AnimRect rect, double minimum,
                               double maximum, double value, const char* tip,
                               const char* help = nullptr) {
    return {.id = id,
            .label = label,
            .rect = rect,
            .minimum = minimum,
            .maximum = maximum,
            .value = value,
            .tip = tip,
            .help = help};
}

// "Ease": a double slider whose second handle starts at 100.
AnimSliderRow transitionEaseSlider(int id, AnimRect rect, const char* help) {
    return {.id = id,
            .label = {"Ease", 461},
            .rect = rect,
            .minimum = 0,
            .maximum = 100,
            .twoHandles = true,
            .secondValue = 100,
            .tip = kEaseTip,
            .help = help};
}

// A cascade slider: tenths, with the knee at 20.
AnimSliderRow transitionCascadeSlider(int id, AnimPageText label, AnimRect rect, const char* tip,
                                      const char* help) {
    return {.id = id,
            .label = label,
            .rect = rect,
            .minimum = 0,
            .maximum = 100,
            .value = 100,
            .decimals = 1,
            .knee = true,
            .kneeValue = 20,
            .tip = tip,
            .help = help};
}

// The separating bars at x 278, 591 and 596 that both pages draw.
constexpr AnimFillRow kTransitionLeftBar{{278, 5, 280, 226}, kTransitionBarGrey};
constexpr AnimFillRow kTransitionRightBar1{{591, 5, 593, 226}, kTransitionBarGrey};
constexpr AnimFillRow kTransitionRightBar2{{596, 5, 598, 226}, kTransitionBarGrey};

void buildPathMotionTab(OrvikAnimControlPanel& panel, PathMotionActionTab& tab,
                        OrvikAnimPane* group) {
    using A = PathActionSettings;
    tab.group = group;
    AnimPageBuilder b(panel, group);
    tab.tabButtons = buildPathTabButtons(b, 10153, true);
    tab.action = b.menu({.id = 10155,
                         .rect = {60, 10, 198, 27},
                         .title = AnimPageText{"Action", 476},
                         .items = {{{"None", 477}, A::kNone},
                                   {{"Pitch X", 478}, A::kPitch},
                                   {{"Spin Y", 479}, A::kSpin},
                                   {{"Roll Z", 480}, A::kTwirl},
                                   {{"Free Tumble", 481}, A::kFreeTumble},
                                   {{"Follow 2D", 482}, A::kFollow2D},
                                   {{"Follow 3D", 483}, A::kFollow3D},
                                   {{"Follow 3D w/ Roll Z", 484}, A::kFollow3DTwirl},
                                   {{"Face Camera", 485}, A::kFaceCamera},
                                   {{"Offset", 407}, A::kPathWander},
                                   {{"Free Offset", 408}, A::kPathFreeWander},
                                   {{"Free Offset w/ Tumble", 409}, A::kPathFreeWanderTumble}},
                         .tip = kPathActionTip});
    tab.face = b.menu({.id = 10171,
                       .rect = {92, 35, 156, 52},
                       .title = AnimPageText{"Face", 491},
                       .titleAtFirstItem = false,
                       .items = {{{"Front", 492}, A::kFaceFront},
                                 {{"Back", 493}, A::kFaceBack},
                                 {{"Top", 494}, A::kFaceTop},
                                 {{"Bottom", 495}, A::kFaceBottom},
                                 {{"Left", 496}, A::kFaceLeft},
                                 {{"Right", 497}, A::kFaceRight}},
                       .tip = kFaceTip});
    // The face matters only to the following actions, which enable it.
    tab.face->disable();
    tab.timing = b.slider({.id = 10165,
                           .label = {"Timing", 315},
                           .rect = {50, 64, 204, 92},
                           .minimum = 0,
                           .maximum = 100,
                           .twoHandles = true,
                           .secondValue = 100,
                           .spanGrip = true,
                           .hardMin = 0,
                           .hardMax = 100,
                           .tip = kPathActionTimingTip,
                           .help = kPathActionTimingHelp});
    tab.rotation = b.knob({.id = 10166,
                           .label = {"Rotation", 414},
                           .rect = {61, 104, 195, 144},
                           .first = 0,
                           .second = 360,
                           .disabled = true,
                           .tip = kPathRotationTip});
    tab.lean = b.slider({.id = 10167,
                         .rect = {50, 154, 204, 182},
                         .minimum = 0,
                         .maximum = 100,
                         .handlesMayCross = true,
                         .disabled = true,
                         .tip = kLeanTip,
                         .help = kLeanHelp});
    tab.offsetY = b.slider({.id = 10168,
                            .label = "Offset Y",
                            .rect = {50, 126, 204, 154},
                            .minimum = -500,
                            .maximum = 500,
                            .handlesMayCross = true,
                            .hidden = true,
                            .tip = kPathOffsetYTip});
    tab.offsetX = b.slider({.id = 10169,
                            .label = "Offset X",
                            .rect = {50, 98, 204, 126},
                            .minimum = -500,
                            .maximum = 500,
                            .handlesMayCross = true,
                            .hidden = true,
                            .tip = kPathOffsetXTip});
    tab.useCommonCenter = b.checkbox({.id = 10170,
                                      .label = "Use Common Center",
                                      .rect = {50, 154, 204, 182},
                                      .boxOnLeft = false,
                                      .checked = false,
                                      .hidden = true,
                                      .tip = kPathCommonCenterTip,
                                      .help = kPathCommonCenterHelp});
    tab.fills = b.fills({{{60, 99, 196, 149}, kTransitionBoxGrey}});
}

void buildPathVisibilityTab(OrvikAnimControlPanel& panel, PathVisibilityActionTab& tab,
                            OrvikAnimPane* group) {
    using namespace anim_transition_menu;
    tab.group = group;
    AnimPageBuilder b(panel, group);
    tab.tabButtons = buildPathTabButtons(b, 10182, false);
    tab.visibility = b.menu({.id = 10184,
                             .rect = {60, 35, 198, 52},
                             .items = {{{"Visible", 506}, kPathVisible},
                                       {{"Invisible", 507}, kPathInvisible},
                                       {{"Fade On", 508}, kPathFadeOn},
                                       {{"Fade Off", 509}, kPathFadeOff}},
                             .selectedValue = kPathVisible,
                             .tip = kPathVisibilityTip});
    tab.timing = b.slider({.id = 10189,
                           .label = {"Timing", 315},
                           .rect = {50, 64, 204, 92},
                           .minimum = 0,
                           .maximum = 100,
                           .twoHandles = true,
                           .secondValue = 100,
                           .hardMin = 0,
                           .hardMax = 100,
                           .tip = kPathVisibilityTimingTip});
}

}  // namespace

const std::vector<AnimMenuItem>& animPathStyleMenuItems() {
    using S = PathShapeSettings;
    static const std::vector<AnimMenuItem> items{
        {{"Same For All", 500}, S::kSame},
        {{"Even Spread", 501}, S::kEven},
        {{"Reverse Spread", 502}, S::kReverse},
        {{"Two Point Spread", 503}, S::kTwoPoint},
        {{"Three Point Spread", 504}, S::kThreePoint},
        {{"Random Spread", 505}, S::kRandom},
    };
    return items;
}

void ObjectTransitionPage::build(OrvikAnimControlPanel& panel) {
    const AnimControlFrame& frame = panel.frame();
    if (!frame.objectTransitionPage || !frame.pathMotionActionTab || !frame.pathVisibilityActionTab)
        return;
    group = frame.objectTransitionPage;
    AnimPageBuilder b(panel, group);

    buildTiming(b);
    buildPaths(b);
    buildActions(panel, b);
}

// Timing: the presets, Minimize Rotations, the blending range and the cascade's controls.
void ObjectTransitionPage::buildTiming(AnimPageBuilder& b) {
    using Q = SequenceSettings;
    // ---- Timing ----
    transitionPresets =
        b.presetMenu(10332, {129, 9, 259, 26}, {"Transition Presets", 443}, kTransitionPresetsTip);
    transitionPresets->setHelpText(kTransitionPresetsHelp, false);
    timingCaption = buildTransitionHeading(b, {"   Timing", 420}, {3, 5, 272, 31},
                                           kTransitionHeadingFill, kTimingHeadingTip);
    minimizeRotations = b.checkbox({.id = 10107,
                                    .label = {"Minimize Rotations", 444},
                                    .rect = {4, 43, 131, 60},
                                    .boxOnLeft = false,
                                    .checked = true,
                                    .tip = kMinimizeRotationsTip,
                                    .help = kMinimizeRotationsHelp});
    blendingRange = b.slider(transitionSlider(10108, "Blending Range", {132, 43, 275, 71}, 0, 50, 0,
                                              kBlendingRangeTip, kBlendingRangeHelp));
    cascadeOrder = b.menu({.id = 10109,
                           .rect = {4, 65, 134, 82},
                           .title = AnimPageText{"Cascade Order", 445},
                           .items = {{{"Birth Order", 446}, Q::kBirth},
                                     {{"Reverse Birth", 447}, Q::kRevBirth},
                                     {{"Random", 448}, Q::kRandom},
                                     kTransitionMenuSeparator,
                                     {{"Selection Order", 449}, Q::kSelection},
                                     {{"Reverse Selection", 450}, Q::kRevSelection},
                                     kTransitionMenuSeparator,
                                     {{"Top to Bottom", 451}, Q::kTopBottom},
                                     {{"Bottom to Top", 452}, Q::kBottomTop},
                                     {{"Left to Right", 453}, Q::kLeftRight},
                                     {{"Right to Left", 454}, Q::kRightLeft},
                                     {"Front to Back", Q::kFrontBack},
                                     {"Back to Front", Q::kBackFront},
                                     {"Inside Out", Q::kInOut},
                                     {"Outside In", Q::kOutIn}},
                           .tip = kCascadeOrderTip,
                           .help = kCascadeOrderHelp});
    cascade = b.slider(transitionCascadeSlider(10141, {"Cascade", 457}, {-6, 87, 135, 115},
                                               kCascadeTip, kCascadeHelp));
    fragCascadeOn = b.checkbox({.id = 10142,
                                .rect = {-3, 120, 11, 134},
                                .boxOnLeft = false,
                                .checked = true,
                                .tip = kFragCascadeBoxTip,
                                .help = kFragCascadeBoxHelp});
    fragCascade = b.slider(transitionCascadeSlider(10143, "Frag Cascade", {11, 120, 135, 148},
                                                   kFragCascadeTip, kFragCascadeHelp));
    ease = b.slider(transitionEaseSlider(10148, {-6, 153, 135, 181}, kEaseHelp));
    easeAmount = b.slider(transitionSlider(10151, {"Ease Amount", 462}, {-6, 186, 135, 214}, -100,
                                           100, 0, kEaseAmountTip, kEaseAmountHelp));
    startGaps = b.slider(transitionSlider(10145, {"Start Gaps", 458}, {132, 106, 273, 134}, 0, 100,
                                          0, kGapsTip, kStartGapsHelp));
    endGaps = b.slider(transitionSlider(10146, {"End Gaps", 459}, {132, 146, 273, 174}, 0, 100, 0,
                                        kGapsTip, kEndGapsHelp));
    clumpSize = b.slider(transitionSlider(10147, {"Clump Size", 460}, {132, 186, 273, 214}, 0, 25,
                                          0, kClumpSizeTip, kClumpSizeHelp));
}

// Paths: Keyframe-Based, the smoothing, the arch and the path's shape.
void ObjectTransitionPage::buildPaths(AnimPageBuilder& b) {
    // ---- Paths ----
    keyframeBased = b.checkbox({.id = 10124,
                                .label = {"Keyframe-Based", 463},
                                .rect = {450, 10, 560, 27},
                                .boxOnLeft = true,
                                .checked = false,
                                .background = kTransitionHeadingFill,
                                .tip = kKeyframeBasedTip,
                                .help = kKeyframeBasedHelp});
    pathsCaption = buildTransitionHeading(b, {"   Paths", 456}, {286, 5, 585, 31},
                                          kTransitionHeadingFill, kPathsHeadingTip);
    startSmoothing =
        b.slider(transitionSlider(10125, {"Start Smoothing", 464}, {287, 114, 430, 142}, 0, 100,
                                  100, kStartSmoothingTip, kPathSmoothingHelp));
    endSmoothing = b.slider(transitionSlider(10128, {"End Smoothing", 465}, {443, 114, 586, 142}, 0,
                                             100, 100, kEndSmoothingTip, kPathSmoothingHelp));
    arch = b.slider({.id = 10131,
                     .label = {"Arch", 466},
                     .rect = {288, 49, 427, 77},
                     .minimum = 0,
                     .maximum = 100,
                     .handlesMayCross = true,
                     .spanGrip = true,
                     .tip = kArchTip});
    archStyle = b.menu({.id = 10321,
                        .rect = {294, 85, 422, 102},
                        .title = AnimPageText{"Arch Styles", 498},
                        .items = animPathStyleMenuItems(),
                        .tip = kArchStylesTip,
                        .help = kArchStylesHelp});
    archCenter = b.slider(transitionSlider(10133, {"Arch Center", 467}, {287, 114, 430, 142}, -100,
                                           100, 0, kArchCenterTip, kArchCenterHelp));
    overshootStart =
        b.slider(transitionSlider(10136, {"Overshoot Start", 469}, {287, 146, 430, 174}, 0, 360, 0,
                                  kOvershootStartTip, kOvershootHelp));
    flattenStart = b.slider(transitionSlider(10138, {"Flatten Start", 471}, {287, 178, 430, 206}, 0,
                                             200, 0, kFlattenStartTip, kFlattenHelp));
    archDirection = b.knob({.id = 10134,
                            .label = {"Arch Direction", 468},
                            .rect = {450, 43, 578, 83},
                            .first = 0,
                            .second = 360,
                            .tip = kArchDirectionTip,
                            .help = kArchDirectionHelp});
    directionStyle = b.menu({.id = 10322,
                             .rect = {450, 85, 578, 102},
                             .title = AnimPageText{"Direction Styles", 499},
                             .items = animPathStyleMenuItems(),
                             .tip = kDirectionStylesTip,
                             .help = kDirectionStylesHelp});
    twist = b.slider(transitionSlider(10140, {"Twist", 473}, {443, 114, 586, 142}, 0, 360, 0,
                                      kTwistTip, kTwistHelp));
    overshootEnd = b.slider(transitionSlider(10137, {"Overshoot End", 470}, {443, 146, 586, 174}, 0,
                                             360, 0, kOvershootEndTip, kOvershootHelp));
    flattenEnd = b.slider(transitionSlider(10139, {"Flatten End", 472}, {443, 178, 586, 206}, 0,
                                           200, 0, kFlattenEndTip, kFlattenHelp));
}

// Path Actions: its heading, the page's fills, the two action tabs and the page's Tab order.
void ObjectTransitionPage::buildActions(OrvikAnimControlPanel& panel, AnimPageBuilder& b) {
    const AnimControlFrame& frame = panel.frame();
    // ---- Path Actions ----
    pathActionPresets =
        b.presetMenu(10333, {706, 9, 829, 26}, {"Path Action Presets", 474}, kPathActionPresetsTip);
    pathActionPresets->setHelpText(kPathActionPresetsHelp, false);
    actionsCaption = buildTransitionHeading(b, {"   Path Actions", 475}, {604, 5, 833, 31},
                                            kTransitionHeadingFill, kPathActionsHeadingTip,
                                            kPathActionsHeadingHelp);
    fills = b.fills({kTransitionLeftBar,
                     {{287, 41, 429, 110}, kTransitionBoxGrey},
                     {{443, 41, 585, 110}, kTransitionBoxGrey},
                     kTransitionRightBar1,
                     kTransitionRightBar2});

    buildPathMotionTab(panel, motionTab, frame.pathMotionActionTab);
    buildPathVisibilityTab(panel, visibilityTab, frame.pathVisibilityActionTab);
    // The motion tab is the one shown first; the tab buttons switch between them.
    motionTab.group->show();
    visibilityTab.group->hide();

    // The tabs' controls follow the page's own in one Tab order.
    setAnimTabOrder(*group, {blendingRange,
                             cascade,
                             fragCascade,
                             ease,
                             easeAmount,
                             startGaps,
                             endGaps,
                             clumpSize,
                             startSmoothing,
                             endSmoothing,
                             arch,
                             archCenter,
                             overshootStart,
                             flattenStart,
                             archDirection,
                             twist,
                             overshootEnd,
                             flattenEnd,
                             motionTab.timing,
                             motionTab.rotation,
                             motionTab.offsetX,
                             motionTab.offsetY,
                             motionTab.lean,
                             visibilityTab.timing});
}

void CameraTransitionPage::build(OrvikAnimControlPanel& panel) {
    group = panel.frame().cameraTransitionPage;
    if (!group) return;
    AnimPageBuilder b(panel, group);
    timingCaption = buildTransitionHeading(b, {"   Camera Timing", 421}, {3, 5, 272, 31},
                                           kCameraTransitionHeadingFill, kCameraTimingHeadingTip);
    ease = b.slider(transitionEaseSlider(10150, {4, 41, 134, 69}, kCameraEaseHelp));
    easeAmount = b.slider(transitionSlider(10152, {"Ease Amount", 462}, {139, 41, 269, 69}, -100,
                                           100, 0, kEaseAmountTip, kCameraEaseAmountHelp));
    pathCaption = buildTransitionHeading(b, {"   Camera Path", 422}, {286, 5, 585, 31},
                                         kCameraTransitionHeadingFill, kCameraPathHeadingTip);
    startSmoothing =
        b.slider(transitionSlider(10127, {"Start Smoothing", 464}, {287, 41, 430, 69}, 0, 100, 100,
                                  kStartSmoothingTip, kPathSmoothingHelp));
    endSmoothing = b.slider(transitionSlider(10130, {"End Smoothing", 465}, {443, 41, 586, 69}, 0,
                                             100, 100, kEndSmoothingTip, kPathSmoothingHelp));
    // Empty until a page names the right part.
    rightCaption =
        buildTransitionHeading(b, "", {604, 5, 833, 31}, kCameraTransitionHeadingFill, nullptr);
    fills = b.fills({kTransitionLeftBar, kTransitionRightBar1, kTransitionRightBar2});
    setAnimTabOrder(*group, {ease, easeAmount, startSmoothing, endSmoothing});
}

namespace {

// What the camera transition page shows for one kind of segment.
struct CameraPageLook {
    AnimRgb fill;
    const char* timingTitle;
    const char* timingTip;
    const char* timingHelp;
    const char* pathTitle;
    const char* pathTip;
    const char* pathHelp;
    const char* easeHelp;
    const char* easeAmountHelp;
    const char* startSmoothingTip;
    const char* endSmoothingTip;
    const char* smoothingHelp;
    bool rightPart;
};

constexpr CameraPageLook kCameraTransitionLook{
    kCameraTransitionHeadingFill, kShownCameraTimingTitle, kShownCameraTimingTip,
    kShownCameraTimingHelp,       kShownCameraPathTitle,   kShownCameraPathTip,
    kShownCameraPathHelp,         kCameraEaseHelp,         kCameraEaseAmountHelp,
    kStartSmoothingTip,           kEndSmoothingTip,        kShownCameraSmoothingHelp,
    true};
constexpr CameraPageLook kWarpTransitionLook{
    {169, 145, 177},           kShownWarpTimingTitle,       kShownWarpTimingTip,
    kShownWarpTimingHelp,      kShownWarpPathTitle,         kShownWarpPathTip,
    kShownWarpPathHelp,        kShownWarpEaseHelp,          kShownWarpEaseAmountHelp,
    kShownWarpStartSmoothingTip, kShownWarpEndSmoothingTip, kShownWarpSmoothingHelp,
    false};

void dressCameraPageCaption(vqCaption* caption, const vqColor& fill, const char* title,
                            const char* tip, const char* help) {
    if (!caption) return;
    caption->setFillColor(&fill);
    if (title) caption->setText(title);
    if (tip) caption->setToolTip(tip, true);
    if (help) caption->setHelpText(help, true);
}

void dressCameraPageControl(vqWindow* window, const char* tip, const char* help) {
    if (!window) return;
    window->setToolTip(tip, true);
    window->setHelpText(help, true);
}

}  // namespace

void CameraTransitionPage::showFor(bool warp) {
    const CameraPageLook& look = warp ? kWarpTransitionLook : kCameraTransitionLook;
    const vqColor fill = animColorOf(look.fill);
    dressCameraPageCaption(timingCaption, fill, look.timingTitle, look.timingTip, look.timingHelp);
    dressCameraPageCaption(pathCaption, fill, look.pathTitle, look.pathTip, look.pathHelp);
    dressCameraPageCaption(rightCaption, fill, nullptr, nullptr, nullptr);
    dressCameraPageControl(ease, kEaseTip, look.easeHelp);
    dressCameraPageControl(easeAmount, kEaseAmountTip, look.easeAmountHelp);
    dressCameraPageControl(startSmoothing, look.startSmoothingTip, look.smoothingHelp);
    dressCameraPageControl(endSmoothing, look.endSmoothingTip, look.smoothingHelp);
    // The bar between the timing and the path columns, then the two beside the right part.
    for (std::size_t i = 0; i < fills.size(); ++i)
        animaccess::setShown(fills[i], i == 0 || look.rightPart);
    animaccess::setShown(rightCaption, look.rightPart);
    animaccess::setShown(pathCaption, true);
    animaccess::setShown(startSmoothing, true);
    animaccess::setShown(endSmoothing, true);
}
