#include "app/anim_controls/pose_control_values.h"

#include <iterator>

#include "animation/anim_pose_settings.h"

namespace posecontrols {

namespace {

using Layout = PoseLayoutSettings;
using namespace anim_pose_menu;

// The ring and filled shapes store their axis in the code: X at item + 1 up to Z at item + 3.
constexpr int kAxisFamilyItems[] = {kDistributeCircleRing, kDistributeCircleFilled,
                                    kDistributeSquareRing, kDistributeSquareFilled};

}  // namespace

int shuffleItemForType(int32_t shuffleType) {
    if (shuffleType < 0) return kShuffleMixItUp;
    if (shuffleType == 0) return kShuffleNone;
    if (shuffleType > kShuffleMixItUp - 10197) return kShuffleMixItUp;
    return 10197 + shuffleType;
}

std::optional<int32_t> shuffleTypeForItem(int itemValue) {
    if (itemValue == kShuffleNone) return 0;
    if (itemValue == kShuffleMixItUp) return -1;
    if (itemValue > kShuffleNone && itemValue < kShuffleMixItUp) return itemValue - 10197;
    return std::nullopt;
}

DistributeFamily distributeFamilyOfItem(int itemValue) {
    switch (itemValue) {
        case Layout::kDistributeNone:
            return DistributeFamily::kNone;
        case Layout::kHorizontalLine:
        case Layout::kVerticalLine:
        case Layout::kDepthLine:
            return DistributeFamily::kLine;
        case kDistributeCircleRing:
        case kDistributeSquareRing:
            return DistributeFamily::kRing;
        case kDistributeCircleFilled:
        case kDistributeSquareFilled:
            return DistributeFamily::kFilled;
        case Layout::kPushOut:
            return DistributeFamily::kPushOut;
        case Layout::kSpreadOnGround:
        case Layout::kSpreadOnWall:
            return DistributeFamily::kSpread;
        case Layout::kCylinder:
            return DistributeFamily::kCylinder;
        default:
            return DistributeFamily::kOther;
    }
}

int distributeItemForType(int32_t distributeType) {
    if (distributeType == 0) return Layout::kDistributeNone;
    for (int item : kAxisFamilyItems) {
        if (distributeType > item && distributeType <= item + 3) return item;
    }
    return distributeType;
}

int distributeAxisOfType(int32_t distributeType) {
    for (int item : kAxisFamilyItems) {
        if (distributeType > item && distributeType <= item + 3) return distributeType - item;
    }
    return 0;
}

int32_t distributeTypeFor(int itemValue, int axis) {
    for (int item : kAxisFamilyItems) {
        if (itemValue == item) return item + axis;
    }
    return itemValue;
}

const char* faceUpShortTitle(int itemValue) {
    static constexpr const char* kTitles[] = {"Top",   "Top - C",   "Bottom", "Bottom - C",
                                              "Front", "Front - C", "Back",   "Back - C",
                                              "Left",  "Left - C",  "Right",  "Right - C"};
    const int index = itemValue - Layout::kSideTop;
    if (index < 0 || index >= int(std::size(kTitles))) return nullptr;
    return kTitles[index];
}

EasyArrowState easyArrowsForAngles(double h, double v) {
    EasyArrowState state;
    if (h == 90 && v == 0) {
        state.up = true;
    } else if (h == 0 && v == 90) {
        state.left = true;
    } else if (h == -90 && v == 0) {
        state.down = true;
    } else if (h == 0 && v == -90) {
        state.right = true;
    } else if (h == 0 && (v == 0 || v == 180)) {
        state.forwardBack = true;
        state.setsPictures = true;
        state.onPicture = v == 0 ? kForwardPicture : kBackwardPicture;
    } else {
        state.setsPictures = true;
    }
    return state;
}

}  // namespace posecontrols
