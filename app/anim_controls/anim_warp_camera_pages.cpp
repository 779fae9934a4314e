// The warp pose page and the camera pose page, one builder row a control in creation order.

#include "app/anim_controls/anim_pose_page_texts.h"
#include "app/anim_controls/anim_pose_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "objects/warps/warp_instance.h"
#include "toolkit/controls/vq_cap_ed.h"

using namespace anim_pose_texts;

namespace {

constexpr AnimRgb kWarpHeadingFill{120, 88, 132};
constexpr AnimRgb kCameraHeadingFill{117, 145, 110};
constexpr AnimRgb kWarpBoxGrey{170, 170, 170};
constexpr AnimRgb kWarpBarGrey{117, 117, 117};

// A section heading of the warp or camera page, its text 5 pixels below the centre line.
vqCaption* buildWarpHeading(AnimPageBuilder& b, AnimPageText text, AnimRect rect, int alignment,
                            AnimRgb fill, const char* tip, const char* help) {
    return b.caption({.text = text,
                      .rect = rect,
                      .style = 1,
                      .alignment = alignment,
                      .fill = fill,
                      .textOffsetY = 5,
                      .tip = tip,
                      .help = help});
}

// A warp slider: a range, a starting value and its decimals, each on a 128 by 28 place.
AnimSliderRow warpSlider(int id, const char* label, int left, int top, double minimum,
                         double maximum, double value, int decimals, const char* tip,
                         const char* help = nullptr) {
    return {.id = id,
            .label = label,
            .rect = {left, top, left + 128, top + 28},
            .minimum = minimum,
            .maximum = maximum,
            .value = value,
            .decimals = decimals,
            .tip = tip,
            .help = help};
}

}  // namespace

// "None" first, then the kinds in alphabetical order.
const std::vector<AnimMenuItem>& animWarpTypeMenuItems() {
    static const std::vector<AnimMenuItem> items{
        {"None", kWarpNone},
        {"Adventure", kWarpAdventure},
        {"Bend From Center", kWarpBendFromCenter},
        {"Bend One Side", kWarpBendOneSide},
        {"Bulge", kWarpBulge},
        {"Fold From Center", kWarpFoldFromCenter},
        {"Fold One Side", kWarpFoldOneSide},
        {"Hump", kWarpHump},
        {"Spherify", kWarpSpherify},
        {"Spherify With Clipping", kWarpSpherifyCustom},
        {"Taper 2D", kWarpFlatten},
        {"Taper 3D", kWarpTaper},
        {"Twist From Center", kWarpTwistFromCenter},
        {"Twist One Side", kWarpTwistOneSide},
        {"Wave Linear", kWarpLinearWave},
        {"Wave Radial", kWarpRadialWave},
    };
    return items;
}

const std::vector<AnimMenuItem>& animWarpAxisMenuItems() {
    static const std::vector<AnimMenuItem> items{
        {"X Axis", kWarpAxisX}, {"Y Axis", kWarpAxisY}, {"Z Axis", kWarpAxisZ}};
    return items;
}

void WarpPosePage::build(OrvikAnimControlPanel& panel) {
    OrvikAnimPane* page = panel.frame().warpPosePage;
    if (!page) return;
    group = page;
    AnimPageBuilder b(panel, page);

    // ---- Warp Controls ----
    warpControlsCaption = buildWarpHeading(b, "     Warp Controls", {3, 5, 484, 31}, 4,
                                           kWarpHeadingFill, kWarpControlsTip, kWarpControlsHelp);
    warpType = b.menu({.id = 10348,
                       .rect = {10, 46, 136, 63},
                       .items = animWarpTypeMenuItems(),
                       .tip = kWarpTypeTip});
    warpAxis = b.menu({.id = 10349,
                       .rect = {10, 92, 136, 109},
                       .items = animWarpAxisMenuItems(),
                       .tip = kWarpAxisTip,
                       .help = kWarpAxisHelp});
    warpSpace = b.menu({.id = 10350,
                        .rect = {10, 138, 136, 155},
                        .items = {{"Warp Locally", kWarpLocal}, {"Warp Globally", kWarpGlobal}},
                        .tip = kWarpSpaceTip,
                        .help = kWarpSpaceHelp});
    warpWhat = b.menu({.id = 10351,
                       .rect = {10, 184, 136, 201},
                       .items = {{"Warp Geometry", kWarpGeo},
                                 {"Warp Position", kWarpPos},
                                 {"Warp Pos+Rot", kWarpPosRot},
                                 {"Warp Pos+Rot+Scale", kWarpPosRotScale}},
                       .tip = kWarpWhatTip,
                       .help = kWarpWhatHelp});
    amount = b.slider(warpSlider(10352, "Warp Amount", 150, 54, -100, 100, 25, 1, kWarpAmountTip));
    limits = b.slider(warpSlider(10353, "Warp Limits", 150, 112, 0, 2000, 600, 0, kWarpLimitsTip));
    smoothing = b.slider(warpSlider(10354, "Limit Smoothing", 150, 170, -100, 100, 0, 0,
                                    kLimitSmoothingTip, kLimitSmoothingHelp));
    centerOffsetCaption = b.caption({.text = "Warp Center Offset",
                                     .rect = {297, 38, 477, 50},
                                     .alignment = 2,
                                     .tip = kWarpCenterTip,
                                     .help = kWarpCenterHelp});
    const char* axisNames[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        centerOffset[size_t(i)] = b.capEd({.id = 10355 + i,
                                           .caption = axisNames[i],
                                           .captionAbove = true,
                                           .x = 295 + 62 * i,
                                           .y = 68,
                                           .captionWidth = 58,
                                           .fieldWidth = 44,
                                           .step = 10,
                                           .largeStep = 100,
                                           .tip = kWarpCenterTip,
                                           .help = kWarpCenterHelp});
    }
    direction =
        b.slider(warpSlider(10358, "Warp Direction", 319, 113, -360, 360, 0, 1, kWarpDirectionTip));
    rotation =
        b.slider(warpSlider(10359, "Warp Rotation", 319, 167, -360, 360, 0, 1, kWarpRotationTip));

    // ---- Wave Controls ----
    waveControlsCaption = buildWarpHeading(b, "Wave Controls", {503, 5, 658, 31}, 6,
                                           kWarpHeadingFill, kWaveControlsTip, nullptr);
    waveLength =
        b.slider(warpSlider(10360, "Warp Length", 512, 47, 1, 500, 100, 1, kWarpLengthTip));
    propagation = b.slider(warpSlider(10361, "Propagation", 512, 80, -1000, 1000, 0, 0,
                                      kPropagationTip, kPropagationHelp));
    useRipple = b.checkbox({.id = 10362,
                            .label = "Use Ripple Controls",
                            .rect = {522, 120, 650, 137},
                            .tip = kRippleTip,
                            .help = kRippleHelp});
    numWaves = b.slider(warpSlider(10363, "Num Waves", 512, 145, 0, 10, 5, 0, kNumWavesTip));
    fadeWaves = b.slider(warpSlider(10364, "Fade Waves", 512, 178, 0, 10, 3, 0, kFadeWavesTip));

    // ---- Spherify Clipping ----
    clippingCaption =
        buildWarpHeading(b, "Spherify Clipping", {677, 5, 833, 31}, 6, kWarpHeadingFill,
                         kSpherifyClippingTip, kSpherifyClippingHelp);
    clipWidth =
        b.slider(warpSlider(10365, "Clip Width", 686, 47, 1, 2000, 800, 1, kClipTip, kClipHelp));
    clipHeight =
        b.slider(warpSlider(10366, "Clip Height", 686, 80, 1, 2000, 600, 0, kClipTip, kClipHelp));

    fills = b.fills({{{4, 35, 142, 74}, kWarpBoxGrey},
                     {{4, 81, 142, 120}, kWarpBoxGrey},
                     {{4, 127, 142, 166}, kWarpBoxGrey},
                     {{4, 173, 142, 212}, kWarpBoxGrey},
                     {{147, 35, 285, 212}, kWarpBoxGrey},
                     {{290, 35, 482, 92}, kWarpBoxGrey},
                     {{290, 96, 482, 212}, kWarpBoxGrey},
                     {{490, 5, 492, 226}, kWarpBarGrey},
                     {{495, 5, 497, 226}, kWarpBarGrey},
                     {{664, 5, 666, 226}, kWarpBarGrey},
                     {{669, 5, 671, 226}, kWarpBarGrey}});

    setAnimTabOrder(*page, {amount, limits, smoothing, centerOffset[0], centerOffset[1],
                            centerOffset[2], direction, rotation, waveLength, propagation, numWaves,
                            fadeWaves, clipWidth, clipHeight});
}

void CameraPosePage::build(OrvikAnimControlPanel& panel) {
    OrvikAnimPane* page = panel.frame().cameraPosePage;
    if (!page) return;
    group = page;
    AnimPageBuilder b(panel, page);
    positioningCaption = buildWarpHeading(b, {"     Pose Positioning", 346}, {3, 5, 585, 31}, 4,
                                          kCameraHeadingFill, nullptr, nullptr);
    hintCaption = b.caption(
        {.text = {"     Use the tools in the Scene Preview window to set camera poses.", 347},
         .rect = {3, 45, 585, 71},
         .style = 1,
         .alignment = 4});
    rightCaption =
        buildWarpHeading(b, "", {604, 5, 833, 31}, 4, kCameraHeadingFill, nullptr, nullptr);
    fills = b.fills({{{591, 5, 593, 226}, kWarpBarGrey}, {{596, 5, 598, 226}, kWarpBarGrey}});
}
