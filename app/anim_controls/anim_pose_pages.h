#pragma once
// The pose pages of the Animation Controls panel's Advanced pane: the object pose page (the
// arrangement of a track's objects at a pose, "Pose Positioning", and the three tabs of the pose's
// actions: motion, visibility and fragmentation), the warp pose page and the camera pose page.
// Each page holds a pointer to every window it makes in the groups the frame made
// (anim_control_frame.h); the panel owns the windows themselves (createControl).
//
// The panel's code reaches a control through these members; everything else addresses the
// controls by their command ids. The menus' item values are the animation model's codes where
// the model has them (anim_pose_menu_values.h lists the others).

#include <array>
#include <vector>

#include "app/anim_controls/anim_page_builder.h"

class OrvikAnimControlPanel;
class OrvikAnimPane;

// Item lists a page's menu shares with its Easy twin.
const std::vector<AnimMenuItem>& animShuffleMenuItems();
const std::vector<AnimMenuItem>& animWarpTypeMenuItems();
const std::vector<AnimMenuItem>& animWarpAxisMenuItems();

// The row of three picture buttons each action tab starts with; the button of its own tab is on.
struct PoseActionTabButtons {
    vqPictureButton* motion = nullptr;
    vqPictureButton* visibility = nullptr;
    vqPictureButton* fragmentation = nullptr;
};

struct PoseMotionActionTab {
    OrvikAnimPane* group = nullptr;
    PoseActionTabButtons tabButtons;
    OrvikMenuControl* action = nullptr;               // 10281
    OrvikSliderControl* timing = nullptr;             // 10295
    OrvikDirectionKnobControl* rotation = nullptr;    // 10296
    OrvikSliderControl* rate = nullptr;               // 10297, unlabelled until an action names it
    OrvikSliderControl* offsetY = nullptr;            // 10298
    OrvikSliderControl* offsetX = nullptr;            // 10299
    OrvikCheckboxControl* useCommonCenter = nullptr;  // 10300
    std::vector<vqFill*> fills;
};

struct PoseVisibilityActionTab {
    OrvikAnimPane* group = nullptr;
    PoseActionTabButtons tabButtons;
    OrvikMenuControl* visibility = nullptr;  // 10304
    OrvikSliderControl* timing = nullptr;    // 10309
};

struct PoseFragmentationActionTab {
    OrvikAnimPane* group = nullptr;
    PoseActionTabButtons tabButtons;
    vqMenu* presets = nullptr;              // 10313
    vqCheckbox* fragmentationOn = nullptr;  // 10314
    vqButton* options = nullptr;            // 10315
    vqCapEd* increaseSlices = nullptr;      // 10316
    vqCaption* centerOffsetCaption = nullptr;
    std::array<vqCapEd*, 3> centerOffset{};  // 10317, 10318, 10319: X, Y, Z
    vqCaption* innerDockCaption = nullptr;
    vqMenu* innerDock = nullptr;  // 10320
    std::vector<vqFill*> fills;
};

struct ObjectPosePage {
    // Makes the page's controls in the frame's object pose page and its three action tabs, in
    // the page's creation order: Pose Positioning, then the Pose Actions heading and the tabs'
    // contents. The motion tab is shown and the two others hidden. Nothing without the groups.
    void build(OrvikAnimControlPanel& panel);
    // The phases of build, in that order.
    void buildSpread(AnimPageBuilder& b);
    void buildDistribution(AnimPageBuilder& b);
    void buildScaleMoveAndRotation(AnimPageBuilder& b);
    void buildActions(OrvikAnimControlPanel& panel, AnimPageBuilder& b);

    OrvikAnimPane* group = nullptr;

    // ---- Pose Positioning ----
    vqMenu* posePresets = nullptr;  // 10330
    vqCaption* positioningCaption = nullptr;
    OrvikCheckboxControl* startAtCenter = nullptr;          // 10190
    OrvikSliderControl* bunchSpread = nullptr;              // 10191
    std::array<OrvikCheckboxControl*, 3> spreadAxes{};      // 10192-10194: X, Y, Z
    OrvikSliderControl* randomize = nullptr;                // 10256
    std::array<OrvikCheckboxControl*, 3> randomizeAxes{};   // 10257-10259
    OrvikMenuControl* shuffle = nullptr;                    // 10196
    OrvikMenuControl* distribute = nullptr;                 // 10204
    std::array<OrvikCheckboxControl*, 3> distributeAxes{};  // 10208-10210
    // 10236, 10237, 10238: named and ranged by the distribution chosen.
    std::array<OrvikSliderControl*, 3> distributeSliders{};
    OrvikMenuControl* bendDirection = nullptr;  // 10239
    OrvikMenuControl* faceUp = nullptr;         // 10240
    OrvikCheckboxControl* slide = nullptr;      // 10241
    vqCaption* rotateAroundCaption = nullptr;
    vqCaption* cylinderCenterCaption = nullptr;
    OrvikScaleControl* globalScale = nullptr;  // 10262
    OrvikScaleControl* localScale = nullptr;   // 10261
    vqCaption* moveCaption = nullptr;
    OrvikCheckboxControl* moveByNumbers = nullptr;  // 10263 "XYZ"
    // Moving by numbers: X, Y, Z (10264-10266), hidden until "XYZ" is checked.
    std::array<vqCaption*, 3> moveCaptions{};
    std::array<vqEditField*, 3> moveFields{};
    std::array<vqScrollButton*, 3> moveArrows{};
    OrvikSliderControl* move = nullptr;              // 10267
    OrvikDirectionControl* direction = nullptr;      // 10269
    OrvikRotationControl* commonRotation = nullptr;  // 10275
    OrvikRotationControl* localRotation = nullptr;   // 10276
    std::vector<vqFill*> fills;

    // ---- Pose Actions ----
    vqMenu* poseActionPresets = nullptr;  // 10331
    vqCaption* actionsCaption = nullptr;
    PoseMotionActionTab motionTab;
    PoseVisibilityActionTab visibilityTab;
    PoseFragmentationActionTab fragmentationTab;
};

struct WarpPosePage {
    // Makes the page's controls in the frame's warp pose page; nothing without it.
    void build(OrvikAnimControlPanel& panel);

    OrvikAnimPane* group = nullptr;
    vqCaption* warpControlsCaption = nullptr;
    OrvikMenuControl* warpType = nullptr;     // 10348
    OrvikMenuControl* warpAxis = nullptr;     // 10349
    OrvikMenuControl* warpSpace = nullptr;    // 10350: locally or globally
    OrvikMenuControl* warpWhat = nullptr;     // 10351: geometry, position ...
    OrvikSliderControl* amount = nullptr;     // 10352
    OrvikSliderControl* limits = nullptr;     // 10353
    OrvikSliderControl* smoothing = nullptr;  // 10354
    vqCaption* centerOffsetCaption = nullptr;
    std::array<vqCapEd*, 3> centerOffset{};   // 10355-10357: X, Y, Z
    OrvikSliderControl* direction = nullptr;  // 10358
    OrvikSliderControl* rotation = nullptr;   // 10359
    vqCaption* waveControlsCaption = nullptr;
    OrvikSliderControl* waveLength = nullptr;   // 10360
    OrvikSliderControl* propagation = nullptr;  // 10361
    OrvikCheckboxControl* useRipple = nullptr;  // 10362
    OrvikSliderControl* numWaves = nullptr;     // 10363
    OrvikSliderControl* fadeWaves = nullptr;    // 10364
    vqCaption* clippingCaption = nullptr;
    OrvikSliderControl* clipWidth = nullptr;   // 10365
    OrvikSliderControl* clipHeight = nullptr;  // 10366
    std::vector<vqFill*> fills;
};

// Camera poses are set in the 3D views: the page only says so.
struct CameraPosePage {
    // Makes the page's captions in the frame's camera pose page; nothing without it.
    void build(OrvikAnimControlPanel& panel);

    OrvikAnimPane* group = nullptr;
    vqCaption* positioningCaption = nullptr;
    vqCaption* hintCaption = nullptr;
    vqCaption* rightCaption = nullptr;
    std::vector<vqFill*> fills;
};
