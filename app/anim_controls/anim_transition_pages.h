#pragma once
// The transition pages of the Animation Controls panel's Advanced pane: the object transition page
// (the timing of a track's objects' launch, the shape of their paths and the two tabs of path
// actions: motion and visibility) and the camera transition page (a camera's or, retitled, a
// warp's transition: ease and smoothing). Each page holds a pointer to every window it makes in
// the groups the frame made (anim_control_frame.h); the panel owns the windows themselves.
//
// The menus' item values are the animation model's codes (launch orders, path shape styles,
// transition action types and faces); the visibility menu's values, which the model does not
// have, are listed below.

#include <vector>

#include "app/anim_controls/anim_page_builder.h"

class OrvikAnimControlPanel;
class OrvikAnimPane;

namespace anim_transition_menu {

// The path visibility tab's menu, in the order of AnimVis's kinds (On, Off, FadeOn, FadeOff), so
// that the kind is the value minus kPathVisible.
enum PathVisibilityItem : int {
    kPathVisible = 10185,
    kPathInvisible = 10186,
    kPathFadeOn = 10187,
    kPathFadeOff = 10188,
};

}  // namespace anim_transition_menu

// The transition pages' controls by command id (the Easy strip's twins carry ids of their own).
namespace transitionids {

enum TransitionControlId : int {
    kMinimizeRotations = 10107,
    kBlendingRange = 10108,
    kCascadeOrder = 10109,
    kKeyframeBased = 10124,
    kStartSmoothing = 10125,
    kCameraStartSmoothing = 10127,
    kEndSmoothing = 10128,
    kCameraEndSmoothing = 10130,
    kArch = 10131,
    kArchCenter = 10133,
    kArchDirection = 10134,
    kOvershootStart = 10136,
    kOvershootEnd = 10137,
    kFlattenStart = 10138,
    kFlattenEnd = 10139,
    kTwist = 10140,
    kCascade = 10141,
    kFragCascadeOn = 10142,
    kFragCascade = 10143,
    kStartGaps = 10145,
    kEndGaps = 10146,
    kClumpSize = 10147,
    kEase = 10148,
    kCameraEase = 10150,
    kEaseAmount = 10151,
    kCameraEaseAmount = 10152,
    kMotionTabMotionButton = 10153,
    kMotionTabVisibilityButton = 10154,
    kPathAction = 10155,
    kPathActionTiming = 10165,
    kPathRotation = 10166,
    kPathAmount = 10167,
    kPathOffsetY = 10168,
    kPathOffsetX = 10169,
    kPathCommonCenter = 10170,
    kPathFace = 10171,
    kVisibilityTabMotionButton = 10182,
    kVisibilityTabVisibilityButton = 10183,
    kPathVisibility = 10184,
    kPathVisibilityTiming = 10189,
    kArchStyles = 10321,
    kDirectionStyles = 10322,
    kTransitionPresets = 10332,
    kPathActionPresets = 10333,
};

}  // namespace transitionids

// The "Arch Styles" and "Direction Styles" menus' items: how a value spreads over the objects.
const std::vector<AnimMenuItem>& animPathStyleMenuItems();

// The two picture buttons each path action tab starts with; the button of its own tab is on.
struct PathActionTabButtons {
    vqPictureButton* motion = nullptr;
    vqPictureButton* visibility = nullptr;
};

struct PathMotionActionTab {
    OrvikAnimPane* group = nullptr;
    PathActionTabButtons tabButtons;
    OrvikMenuControl* action = nullptr;               // 10155
    OrvikMenuControl* face = nullptr;                 // 10171, for the following actions
    OrvikSliderControl* timing = nullptr;             // 10165
    OrvikDirectionKnobControl* rotation = nullptr;    // 10166
    OrvikSliderControl* lean = nullptr;               // 10167, unlabelled until an action names it
    OrvikSliderControl* offsetY = nullptr;            // 10168
    OrvikSliderControl* offsetX = nullptr;            // 10169
    OrvikCheckboxControl* useCommonCenter = nullptr;  // 10170
    std::vector<vqFill*> fills;
};

struct PathVisibilityActionTab {
    OrvikAnimPane* group = nullptr;
    PathActionTabButtons tabButtons;
    OrvikMenuControl* visibility = nullptr;  // 10184
    OrvikSliderControl* timing = nullptr;    // 10189
};

struct ObjectTransitionPage {
    // Makes the page's controls in the frame's object transition page and its two path action
    // tabs, in creation order: Timing, Paths, Path Actions and the tabs' contents. The motion tab
    // is shown and the visibility tab hidden. Nothing without the groups.
    void build(OrvikAnimControlPanel& panel);
    // The phases of build, in that order.
    void buildTiming(AnimPageBuilder& b);
    void buildPaths(AnimPageBuilder& b);
    void buildActions(OrvikAnimControlPanel& panel, AnimPageBuilder& b);

    OrvikAnimPane* group = nullptr;

    // ---- Timing ----
    vqMenu* transitionPresets = nullptr;  // 10332
    vqCaption* timingCaption = nullptr;
    OrvikCheckboxControl* minimizeRotations = nullptr;  // 10107
    OrvikSliderControl* blendingRange = nullptr;        // 10108
    OrvikMenuControl* cascadeOrder = nullptr;           // 10109
    OrvikSliderControl* cascade = nullptr;              // 10141
    OrvikCheckboxControl* fragCascadeOn = nullptr;      // 10142
    OrvikSliderControl* fragCascade = nullptr;          // 10143
    OrvikSliderControl* ease = nullptr;                 // 10148
    OrvikSliderControl* easeAmount = nullptr;           // 10151
    OrvikSliderControl* startGaps = nullptr;            // 10145
    OrvikSliderControl* endGaps = nullptr;              // 10146
    OrvikSliderControl* clumpSize = nullptr;            // 10147

    // ---- Paths ----
    OrvikCheckboxControl* keyframeBased = nullptr;  // 10124, in the heading
    vqCaption* pathsCaption = nullptr;
    // Each smoothing slider shares its place with an arch slider: a keyframe-based transition
    // shows the smoothing pair, any other the arch pair.
    OrvikSliderControl* startSmoothing = nullptr;        // 10125, with archCenter
    OrvikSliderControl* endSmoothing = nullptr;          // 10128, with twist
    OrvikSliderControl* arch = nullptr;                  // 10131
    OrvikMenuControl* archStyle = nullptr;               // 10321
    OrvikSliderControl* archCenter = nullptr;            // 10133
    OrvikSliderControl* overshootStart = nullptr;        // 10136
    OrvikSliderControl* flattenStart = nullptr;          // 10138
    OrvikDirectionKnobControl* archDirection = nullptr;  // 10134
    OrvikMenuControl* directionStyle = nullptr;          // 10322
    OrvikSliderControl* twist = nullptr;                 // 10140
    OrvikSliderControl* overshootEnd = nullptr;          // 10137
    OrvikSliderControl* flattenEnd = nullptr;            // 10139

    // ---- Path Actions ----
    vqMenu* pathActionPresets = nullptr;  // 10333
    vqCaption* actionsCaption = nullptr;
    std::vector<vqFill*> fills;
    PathMotionActionTab motionTab;
    PathVisibilityActionTab visibilityTab;
};

// A camera's transition; the page is retitled and recoloured for a warp's. Its four sliders are
// twins of the object transition page's ease and smoothing sliders.
struct CameraTransitionPage {
    // Makes the page's controls in the frame's camera transition page; nothing without it.
    void build(OrvikAnimControlPanel& panel);
    // Dresses the page for a camera's transition or, with warp, a warp's: the captions' titles,
    // colours, tips and help texts, the sliders' texts, and whether the right-hand caption and
    // its two bars show (a warp's page has no right part). The values are not touched.
    void showFor(bool warp);

    OrvikAnimPane* group = nullptr;
    vqCaption* timingCaption = nullptr;
    OrvikSliderControl* ease = nullptr;        // 10150
    OrvikSliderControl* easeAmount = nullptr;  // 10152
    vqCaption* pathCaption = nullptr;
    OrvikSliderControl* startSmoothing = nullptr;  // 10127
    OrvikSliderControl* endSmoothing = nullptr;    // 10130
    vqCaption* rightCaption = nullptr;
    std::vector<vqFill*> fills;
};
