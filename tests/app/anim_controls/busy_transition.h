#pragma once
// A transition with every setting the transition page edits away from its default, for the tests
// of the page's controls and commands: values the controls and the model both hold exactly
// (single precision, whole numbers where the model counts whole steps), seeds fixed so that
// keeping them shows, the spread styles on (two handles, two knob values) and a path action that
// uses the knob, the amount slider and the face.

#include "animation/anim_transition.h"

namespace busytransition {

inline constexpr double kBlendingRange = 0.125;
inline constexpr int32_t kLaunchSeed = 5555;
inline constexpr int32_t kActionSeed = 4321;

inline void makeBusy(AnimTransition& t) {
    using Sequence = SequenceSettings;
    using Shape = PathShapeSettings;
    using Action = PathActionSettings;
    Sequence& s = t.getSequenceParams();
    s.minimizeRotations = false;
    s.blendingRange = kBlendingRange;
    s.launchType = Sequence::kBottomTop;
    s.launchSeed = kLaunchSeed;
    s.overlap = 37.5;
    s.fragOverlapCheck = true;
    s.fragOverlap = 62.5;
    s.startGaps = 12;
    s.endGaps = 34;
    s.clumps = 5;
    s.startEase = 20;
    s.endEase = 30;
    s.easeAmount = -40;
    Shape& p = t.getPath();
    p.bowAmount = 30.5;
    p.bowAmount2 = 70.25;
    p.bowAmountStyle = Shape::kEven;
    p.bowCenter = -20.5;
    p.bowDirection = 45.5;
    p.bowDirection2 = 135.25;
    p.bowDirectionStyle = Shape::kThreePoint;
    p.startOvershoot = 15.5;
    p.endOvershoot = 25.5;
    p.startPinch = 110.5;
    p.endPinch = 60.5;
    p.twist = 90.5;
    t.getSmoothingParams().startSmooth = 35.5;
    t.getSmoothingParams().endSmooth = 64.5;
    Action& a = t.getPathAction();
    a.blendingRange = kBlendingRange;
    a.actionType = Action::kFollow3DTwirl;
    a.randomSeed = kActionSeed;
    a.startTime = 10.5;
    a.endTime = 80.25;
    a.amount1 = 45.5;
    a.amount2 = 40;
    a.amount3 = -12.5;
    a.amount4 = 22.5;
    a.amount5 = 60.5;
    a.amount6 = 14.5;
    a.amount7 = -30.5;
    a.useCommonCenter = true;
    a.faceValue = Action::kFaceLeft;
    t.getVis().setVisType(AnimVis::kFadeOff);
    t.getVis().setStartTime(15.5);
    t.getVis().setEndTime(85.5);
}

}  // namespace busytransition
