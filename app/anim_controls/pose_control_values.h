#pragma once
// The translations between a pose's stored codes and what the pose controls of the Animation
// Controls panel show: the Shuffle menu's items, the Distribute menu's shape families and their
// axis, the short titles of the Face Up menu, the lit arrow of the Easy object pose strip. The
// panel's model <-> controls code (orvik_anim_control_panel_pose_controls.cpp) is written with
// them; each is a pure function so the codes can be checked without a window.

#include <cstdint>
#include <optional>

#include "app/anim_controls/anim_pose_menu_values.h"

namespace posecontrols {

// ---------------------------------------------------------------- command ids
// The pose controls by command id (the Easy strips' twins carry ids of their own).
enum PoseControlId : int {
    kParentMenuId = 10074,
    kResetPoseId = 10076,
    kStartAtCenterId = 10190,
    kSpreadId = 10191,
    kSpreadXId = 10192,  // Y, Z follow
    kEasySpreadId = 10195,
    kShuffleId = 10196,
    kEasyShuffleId = 10197,
    kDistributeId = 10204,
    kDistributeXId = 10208,  // Y, Z follow
    kDistributeSizeId = 10236,
    kDistributeParam1Id = 10237,
    kDistributeParam2Id = 10238,
    kBendMenuId = 10239,
    kFaceUpMenuId = 10240,
    kSlideBoxId = 10241,
    kRandomizeId = 10256,
    kRandomizeXId = 10257,  // Y, Z follow
    kEasyRandomizeId = 10260,
    kLocalScaleId = 10261,
    kGlobalScaleId = 10262,
    kMoveXYZId = 10263,
    kMoveFieldXId = 10264,  // Y, Z follow
    kMoveId = 10267,
    kEasyMoveId = 10268,
    kDirectionId = 10269,
    kEasyUpId = 10270,  // Left, Down, Right, forwards/backwards follow
    kCommonRotationId = 10275,
    kLocalRotationId = 10276,
    kEasyLocalRotationId = 10277,
    kActionId = 10281,
    kActionTimingId = 10295,
    kActionKnobId = 10296,
    kActionAmountId = 10297,
    kOffsetYId = 10298,
    kOffsetXId = 10299,
    kCommonCenterId = 10300,
    kVisibilityId = 10304,
    kVisibilityTimingId = 10309,
    kFragmentId = 10314,
    kSliceIncreaseId = 10316,
    kFragmentOffsetXId = 10317,  // Y, Z follow
    kInnerDockId = 10320,
    kEasyWarpStyleId = 10343,
    kEasyWarpAxisId = 10344,
    kEasyWarpAmountId = 10345,
    kEasyWarpLimitsId = 10346,
    kEasyWarpSmoothingId = 10347,
    kWarpStyleId = 10348,
    kWarpAxisId = 10349,
    kWarpGlobLocId = 10350,
    kWarpWhatId = 10351,
    kWarpAmountId = 10352,
    kWarpLimitsId = 10353,
    kWarpSmoothingId = 10354,
    kWarpCenterXId = 10355,  // Y, Z follow
    kWarpDirectionId = 10358,
    kWarpRotationId = 10359,
    kWarpLengthId = 10360,
    kPropagationId = 10361,
    kRippleId = 10362,
    kNumWavesId = 10363,
    kFadeWavesId = 10364,
    kClipWidthId = 10365,
    kClipHeightId = 10366,
};

// ---------------------------------------------------------------- Shuffle menus 10196, 10197
// The item that shows a stored shuffle type: a negative type "Mix It Up", 0 "None", n above 0
// item 10197 + n (1 "None", 2..5 "Mix 2".."Mix 5", 6 "Mix It Up"). A type above 6 names no item:
// "Mix It Up" is shown, the largest shuffle there is.
int shuffleItemForType(int32_t shuffleType);
// The stored type of a chosen item: "None" 0, "Mix 2".."Mix 5" 2..5, "Mix It Up" -1; nothing for
// a value that is no item of the menu.
std::optional<int32_t> shuffleTypeForItem(int itemValue);

// ---------------------------------------------------------------- Distribute menu 10204
// The families the Distribute menu offers; each decides the meaning of the three sliders.
enum class DistributeFamily { kNone, kLine, kRing, kFilled, kPushOut, kSpread, kCylinder, kOther };

DistributeFamily distributeFamilyOfItem(int itemValue);
// The menu item a stored distribution type is shown with: the family item for the twelve shapes
// with an axis, the type itself otherwise (0, an unset type, is "None").
int distributeItemForType(int32_t distributeType);
// The axis (1 X, 2 Y, 3 Z) of a stored type with one; 0 for every other type.
int distributeAxisOfType(int32_t distributeType);
// The stored type of a menu item and an axis: the item plus the axis for the ring and filled
// shapes, the item itself otherwise.
int32_t distributeTypeFor(int itemValue, int axis);

// ---------------------------------------------------------------- Face Up menu 10240
// The short form the menu's title shows for an item ("Top", "Top - C", ... "Right - C"); null for
// a value that is no side.
const char* faceUpShortTitle(int itemValue);

// ---------------------------------------------------------------- Easy object pose strip arrows
// What the five direction buttons show for the direction control's angles (compared exactly, as
// the arrow buttons set them): which one is lit and, when it is the forwards/backwards button,
// its pictures (normal and hover 1051; on and pressed 1052 forwards, 1066 backwards). When no
// arrow is lit the forwards/backwards button shows the forwards pictures, off.
struct EasyArrowState {
    bool up = false, left = false, down = false, right = false, forwardBack = false;
    bool setsPictures = false;  // false: the forwards/backwards pictures stay as they are
    int onPicture = 1052;       // on and pressed
};
inline constexpr int kForwardBackNormalPicture = 1051;
inline constexpr int kForwardPicture = 1052;
inline constexpr int kBackwardPicture = 1066;

EasyArrowState easyArrowsForAngles(double h, double v);

}  // namespace posecontrols
