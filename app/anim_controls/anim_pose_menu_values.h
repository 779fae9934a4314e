#pragma once
// The values the pose pages' menus report (anim_pose_pages.h). Where the animation model stores a
// menu's value as one of its own codes (distributions, bend directions, up faces, pose actions,
// warp kinds) the menus are built from the model's enumerations and nothing is repeated here;
// these are the values the model does not have, which the pose controls translate into model
// fields and back.

#include "animation/anim_pose_settings.h"

namespace anim_pose_menu {

// "Shuffle": the item values; the arrangement stores a run length instead (none, 2 to 5, or the
// whole list).
enum ShuffleItem : int {
    kShuffleNone = 10198,
    kShuffleMix2 = 10199,
    kShuffleMix3 = 10200,
    kShuffleMix4 = 10201,
    kShuffleMix5 = 10202,
    kShuffleMixItUp = 10203,
};

// "Distribute" offers each ring and filled shape once; the model's code of such a shape is the
// item's value plus 1, 2 or 3 for the X, Y or Z axis box.
inline constexpr int kDistributeCircleRing = PoseLayoutSettings::kCircleX - 1;          // 10211
inline constexpr int kDistributeCircleFilled = PoseLayoutSettings::kFilledCircleX - 1;  // 10215
inline constexpr int kDistributeSquareRing = PoseLayoutSettings::kSquareX - 1;          // 10219
inline constexpr int kDistributeSquareFilled = PoseLayoutSettings::kFilledSquareX - 1;  // 10223

// The visibility tab's menu: the item values, in the order of AnimVis's kinds (On, Off, FadeOn,
// FadeOff), so that the kind is the value minus kVisibilityVisible.
enum VisibilityItem : int {
    kVisibilityVisible = 10305,
    kVisibilityInvisible = 10306,
    kVisibilityFadeOn = 10307,
    kVisibilityFadeOff = 10308,
};

// "Save Preset..." in each of the three preset menus.
inline constexpr int kSavePresetItem = 10334;

}  // namespace anim_pose_menu
