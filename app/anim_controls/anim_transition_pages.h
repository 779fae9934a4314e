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
