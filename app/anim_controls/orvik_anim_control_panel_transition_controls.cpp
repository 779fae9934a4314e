// The transition half of the Animation Controls panel's model <-> controls direction: a
// transition shown in the Parenting menu, the Easy transition strip and the page of its kind
// (updateTransitionControls), the path motion tab arranged for the chosen action
// (updatePathActionControls), and the pages read back into the transition's records (the
// read... operations), which the transition commands store.
//
// Showing a transition edits nothing: every control is set with a toolkit setter that sends no
// command. The model keeps the launch order, the path action and its face as the codes of the
// menus' items, and the two spread styles as the style menus' values, so the menus are set by
// value. The Ease slider's second handle shows the end ease from the other end (100 - endEase);
// the Arch Direction knobs show the direction with its sign reversed.

#include "app/anim_controls/orvik_anim_control_panel.h"

#include <cmath>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_smoothing_params.h"
#include "animation/anim_transition.h"
#include "animation/anim_vis.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/anim_transition_page_texts.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/segment_parent_display.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "objects/cameras/camera.h"
#include "toolkit/controls/vq_fill.h"

namespace transition_controls_impl {

using namespace animaccess;
using Action = PathActionSettings;

// The text of a UI string; the literal when the program has no string table (a test).
const char* transitionUiText(int id, const char* literal) {
    const char* text = GetUIString(id);
    return text ? text : literal;
}

// ---------------------------------------------------------------- small setters

void showValue(vqSlider* slider, double value) {
    if (slider) slider->setValueRaw(value);
}

void showPair(vqSlider* slider, double first, double second) {
    if (!slider) return;
    slider->setValueRaw(first);
    slider->setSecondValue(second);
}

// The Ease slider's handles: how long the start ease runs, and where the end ease begins.
void showEase(vqSlider* slider, const SequenceSettings& s) {
    showPair(slider, s.startEase, 100.0 - s.endEase);
}

// The knob shows the direction with its sign reversed, both values; the fields follow.
void showDirection(vqDirectionKnob* knob, double first, double second, bool twoValues) {
    if (!knob) return;
    knob->setTwoValues(twoValues);
    knob->setValue1(-first);
    knob->setValue2(-second);
    knob->updateEditFields();
}

void showKnobValue(vqDirectionKnob* knob, double value) {
    if (!knob) return;
    knob->setValue1(value);
    knob->updateEditFields();
}

// ---------------------------------------------------------------- Keyframe-Based layout

// The grey boxes behind the arch and the arch direction: the page's second and third fills.
vqFill* pathsBoxFill(ObjectTransitionPage& page, std::size_t which) {
    return page.fills.size() > which + 1 ? page.fills[which + 1] : nullptr;
}

// A keyframe-based transition's path goes through the poses: its smoothing replaces the arch
// and the path's shape on the page, and the arch controls on the Easy strip. The Easy strip's
// cascade has nothing to do on a keyframe-based camera's or warp's transition.
void arrangeForKeyframeBased(OrvikAnimControlPanel& panel, bool keyframeBased, bool object) {
    AnimControlFrame& f = panel.frame();
    setShown(f.easyStartSmoothing, keyframeBased);
    setShown(f.easyEndSmoothing, keyframeBased);
    setShown(f.easyArch, !keyframeBased);
    setShown(f.easyArchDirection, !keyframeBased);
    const bool easyCascade = object || !keyframeBased;
    setShown(f.easyCascade, easyCascade);
    setShown(f.easyCascadeOrderMenu, easyCascade);

    ObjectTransitionPage& p = panel.objectTransition();
    setShown(p.startSmoothing, keyframeBased);
    setShown(p.endSmoothing, keyframeBased);
    vqWindow* const shapeControls[] = {
        pathsBoxFill(p, 0), pathsBoxFill(p, 1), p.arch,         p.archStyle,
        p.archCenter,       p.archDirection,    p.directionStyle, p.overshootStart,
        p.overshootEnd,     p.flattenStart,     p.flattenEnd,   p.twist};
    for (vqWindow* window : shapeControls)
        setShown(window, !keyframeBased);
}

// ---------------------------------------------------------------- showing a transition

void showCameraTransition(CameraTransitionPage& c, const AnimTransition& t) {
    const SmoothingSettings& smoothing = t.getSmoothingParams();
    const SequenceSettings& sequence = t.getSequenceParams();
    showValue(c.startSmoothing, smoothing.startSmooth);
    showValue(c.endSmoothing, smoothing.endSmooth);
    showEase(c.ease, sequence);
    showValue(c.easeAmount, sequence.easeAmount);
}

void showTiming(OrvikAnimControlPanel& panel, const AnimTransition& t) {
    AnimControlFrame& f = panel.frame();
    ObjectTransitionPage& p = panel.objectTransition();
    const SequenceSettings& s = t.getSequenceParams();
    setChecked(p.minimizeRotations, s.minimizeRotations);
    // The commands keep the sequence's and the path action's blending range equal.
    showValue(p.blendingRange, t.getPathAction().blendingRange * 100.0);
    selectValueOrFirst(p.cascadeOrder, s.launchType);
    selectValueOrFirst(f.easyCascadeOrderMenu, s.launchType);
    showEase(p.ease, s);
    showEase(f.easyEase, s);
    showValue(p.easeAmount, s.easeAmount);
    showValue(f.easyStartSmoothing, t.getSmoothingParams().startSmooth);
    showValue(f.easyEndSmoothing, t.getSmoothingParams().endSmooth);
    showValue(p.cascade, s.overlap);
    showValue(f.easyCascade, s.overlap);
    // Separate fragment timing means something only to a fragmented transition; its values
    // stay on show either way.
    const bool fragmented = t.getFragmentationParams().Enabled != 0;
    setEnabled(p.fragCascadeOn, fragmented);
    setEnabled(p.fragCascade, fragmented);
    setChecked(p.fragCascadeOn, s.fragOverlapCheck);
    showValue(p.fragCascade, s.fragOverlap);
    showValue(p.startGaps, s.startGaps);
    showValue(p.endGaps, s.endGaps);
    showValue(p.clumpSize, s.clumps);
}

void showPathShape(OrvikAnimControlPanel& panel, const AnimTransition& t) {
    AnimControlFrame& f = panel.frame();
    ObjectTransitionPage& p = panel.objectTransition();
    const PathShapeSettings& path = t.getPath();
    setChecked(p.keyframeBased, t.getDoAutoSmooth());
    showValue(p.startSmoothing, t.getSmoothingParams().startSmooth);
    showValue(p.endSmoothing, t.getSmoothingParams().endSmooth);
    // A spread style gives the arch and the direction a range: two handles, two values.
    const bool archRange = path.bowAmountStyle != PathShapeSettings::kSame;
    for (vqSlider* arch : {static_cast<vqSlider*>(p.arch), static_cast<vqSlider*>(f.easyArch)}) {
        if (!arch) continue;
        arch->setDoubleSlider(archRange);
        showPair(arch, path.bowAmount, path.bowAmount2);
    }
    selectValueOrFirst(p.archStyle, path.bowAmountStyle);
    showValue(p.archCenter, path.bowCenter);
    const bool directionRange = path.bowDirectionStyle != PathShapeSettings::kSame;
    for (vqDirectionKnob* knob : {static_cast<vqDirectionKnob*>(p.archDirection),
                                  static_cast<vqDirectionKnob*>(f.easyArchDirection)}) {
        showDirection(knob, path.bowDirection, path.bowDirection2, directionRange);
    }
    selectValueOrFirst(p.directionStyle, path.bowDirectionStyle);
    showValue(p.overshootStart, path.startOvershoot);
    showValue(p.overshootEnd, path.endOvershoot);
    showValue(p.flattenStart, path.startPinch);
    showValue(p.flattenEnd, path.endPinch);
    showValue(p.twist, path.twist);
}

// The action's values, after the controls were arranged for it (their ranges first).
void showPathActionValues(PathMotionActionTab& m, const PathActionSettings& a) {
    showPair(m.timing, a.startTime, a.endTime);
    showKnobValue(m.rotation, a.amount1);
    showPair(m.lean, a.amount2, a.amount5);
    showPair(m.offsetY, a.amount3, a.amount6);
    showPair(m.offsetX, a.amount4, a.amount7);
    setChecked(m.useCommonCenter, a.useCommonCenter);
}

void showVisibilityAction(PathVisibilityActionTab& v, const AnimVis& vis) {
    if (v.visibility) {
        // The items follow AnimVis's types: Visible, Invisible, Fade On, Fade Off.
        const int type = vis.getVisType();
        v.visibility->selectIndex(type >= 0 && type < v.visibility->itemCount() ? type : 0);
    }
    showPair(v.timing, vis.getStartTime(), vis.getEndTime());
}

// ---------------------------------------------------------------- the path action's controls

bool isTurnAction(int a) {
    return a >= Action::kPitch && a <= Action::kFreeTumble;
}

bool isFollowAction(int a) {
    return a >= Action::kFollow2D && a <= Action::kFollow3DTwirl;
}

bool isFreeOffsetAction(int a) {
    return a == Action::kPathFreeWander || a == Action::kPathFreeWanderTumble;
}

// What the amount slider (10167) stands for.
void amountLooksLike(vqSlider* slider, const char* label, double minimum, double maximum,
                     const char* tip, const char* help) {
    if (!slider) return;
    slider->setName(label);
    slider->setRange(minimum, maximum, 0);
    if (help) slider->setHelpText(help, false);
    if (tip) slider->setToolTip(tip, false);
}

// No amount: the slider unlabelled over 0..100 at 0, and off.
void blankAmount(PathMotionActionTab& m) {
    amountLooksLike(m.lean, transitionUiText(487, ""), 0, 100, nullptr, nullptr);
    showValue(m.lean, 0);
    setEnabled(m.lean, false);
}

// The turning actions: the knob sets the turn; the amount slider makes way for the common
// centre. A knob brought into use by a new choice starts at no turn.
void arrangeTurn(PathMotionActionTab& m, bool resetValues) {
    setShown(m.useCommonCenter, true);
    setShown(m.lean, false);
    blankAmount(m);
    if (resetValues && m.rotation && m.rotation->isDisabled()) showKnobValue(m.rotation, 0);
    setEnabled(m.rotation, true);
    setEnabled(m.face, false);
}

// The following actions: the slider sets the banking, the face menu which side leads. A slider
// brought into use by a new choice starts at full banking with the front leading.
void arrangeFollow(PathMotionActionTab& m, int a, bool resetValues) {
    amountLooksLike(m.lean, transitionUiText(490, "Banking"), 0, 100, anim_transition_texts::kLeanTip,
                    anim_transition_texts::kLeanHelp);
    const bool rolls = a == Action::kFollow3DTwirl;
    if (!rolls || (resetValues && m.rotation && m.rotation->isDisabled()))
        showKnobValue(m.rotation, 0);
    if (resetValues && m.lean && m.lean->isDisabled()) {
        showValue(m.lean, 100);
        if (m.face) m.face->selectIndex(0);
    }
    setEnabled(m.rotation, rolls);
    setEnabled(m.lean, true);
    setEnabled(m.face, true);
}

// Offset: a range of distances along each axis, the three sliders with two handles. Sliders
// that were no offsets before a new choice start at no offset.
void arrangeOffset(PathMotionActionTab& m, bool resetValues, bool wasOffset) {
    for (vqSlider* slider : {m.lean, m.offsetY, m.offsetX}) {
        if (!slider) continue;
        slider->setDoubleSlider(true);
        slider->setShowSpanGrip(true);
        if (resetValues && !wasOffset) showPair(slider, 0, 0);
    }
    amountLooksLike(m.lean, "Offset Z", -500, 500, anim_transition_texts::kPathOffsetZTip,
                    nullptr);
    setEnabled(m.rotation, false);
    setEnabled(m.face, false);
    setEnabled(m.lean, true);
}

// Free Offset (with or without tumbling): the slider sets the largest random distance.
void arrangeFreeOffset(PathMotionActionTab& m, int a, bool resetValues, bool wasOffset) {
    if (resetValues && !wasOffset) showValue(m.lean, 0);
    amountLooksLike(m.lean, transitionUiText(415, "Maximum Distance"), -500, 500,
                    anim_transition_texts::kPathMaximumDistanceTip, nullptr);
    if (resetValues && m.rotation && m.rotation->isDisabled()) showKnobValue(m.rotation, 0);
    setEnabled(m.rotation, a == Action::kPathFreeWanderTumble);
    setEnabled(m.face, false);
    setEnabled(m.lean, true);
}

void arrangeForAction(PathMotionActionTab& m, bool resetValues) {
    const int a = m.action ? m.action->getSelectedValue() : Action::kNone;
    setShown(m.useCommonCenter, false);
    setShown(m.lean, true);
    // The amount slider was something else before when its minimum is not the offsets' -500.
    const bool wasOffset = m.lean && m.lean->getMinimum() == -500;
    for (vqSlider* slider : {m.lean, m.offsetY, m.offsetX}) {
        if (slider) slider->setDoubleSlider(false);
    }
    const bool offset = a == Action::kPathWander;
    setShown(m.rotation, !offset);
    for (vqFill* fill : m.fills)
        setShown(fill, !offset);
    setShown(m.offsetY, offset);
    setShown(m.offsetX, offset);
    setEnabled(m.timing, true);

    if (a == Action::kNone) {
        setEnabled(m.timing, false);
        blankAmount(m);
        showKnobValue(m.rotation, 0);
        setEnabled(m.rotation, false);
        setEnabled(m.face, false);
    } else if (isTurnAction(a)) {
        arrangeTurn(m, resetValues);
    } else if (isFollowAction(a)) {
        arrangeFollow(m, a, resetValues);
    } else if (a == Action::kFaceCamera) {
        blankAmount(m);
        setEnabled(m.rotation, false);
        setEnabled(m.face, false);
    } else if (offset) {
        arrangeOffset(m, resetValues, wasOffset);
    } else if (isFreeOffsetAction(a)) {
        arrangeFreeOffset(m, a, resetValues, wasOffset);
    }
}

// The visibility tab's Timing is a fade's: in use for Fade On and Fade Off only.
void arrangeForVisibility(PathVisibilityActionTab& v) {
    using namespace anim_transition_menu;
    const int shown = v.visibility ? v.visibility->getSelectedValue() : kPathVisible;
    setEnabled(v.timing, shown != kPathVisible && shown != kPathInvisible);
}

}  // namespace transition_controls_impl

// ================================================================ the panel's operations

int OrvikAnimControlPanel::updateTransitionControls(AnimTrack* row, AnimTrackSegment* segment) {
    namespace impl = transition_controls_impl;
    auto* transition = dynamic_cast<AnimTransition*>(segment);
    if (!transition) return 0;
    // Which column controls show is the page's choice; the menu only follows the segment.
    if (vqMenu* parents = frame().transitionParentMenu)
        segmentparent::showSegmentParent(*parents, *transition, sceneManager().getFirstCamera());
    const bool object = animSegmentKindOf(*transition, row) == AnimSegmentKind::object;
    impl::arrangeForKeyframeBased(*this, transition->getDoAutoSmooth(), object);
    if (!object) {
        // A camera's or a warp's transition leaves the object page as it was.
        impl::showCameraTransition(cameraTransition(), *transition);
        return 0;
    }
    impl::showTiming(*this, *transition);
    impl::showPathShape(*this, *transition);
    PathMotionActionTab& motion = objectTransition().motionTab;
    const PathActionSettings& action = transition->getPathAction();
    animaccess::selectValueOrFirst(motion.action, action.actionType);
    animaccess::selectValueOrFirst(motion.face, action.faceValue);
    updatePathActionControls(false);
    impl::showPathActionValues(motion, action);
    PathVisibilityActionTab& visibility = objectTransition().visibilityTab;
    impl::showVisibilityAction(visibility, transition->getVis());
    impl::arrangeForVisibility(visibility);
    return 0;
}

int OrvikAnimControlPanel::updatePathActionControls(bool resetValues) {
    namespace impl = transition_controls_impl;
    impl::arrangeForAction(objectTransition().motionTab, resetValues);
    impl::arrangeForVisibility(objectTransition().visibilityTab);
    return 0;
}

void OrvikAnimControlPanel::readPathActionControls(AnimPathAction& out, int commandId) {
    using animaccess::secondValueOf;
    using animaccess::throughFloat;
    using animaccess::valueOf;
    const PathMotionActionTab& m = objectTransition().motionTab;
    out.blendingRange = valueOf(objectTransition().blendingRange, out.blendingRange * 100.0) * 0.01;
    out.startTime = throughFloat(valueOf(m.timing, out.startTime));
    out.endTime = throughFloat(secondValueOf(m.timing, out.endTime));
    if (m.rotation) out.amount1 = throughFloat(m.rotation->getValue1());
    out.amount2 = throughFloat(valueOf(m.lean, out.amount2));
    out.amount3 = throughFloat(valueOf(m.offsetY, out.amount3));
    out.amount4 = throughFloat(valueOf(m.offsetX, out.amount4));
    out.amount5 = throughFloat(secondValueOf(m.lean, out.amount5));
    out.amount6 = throughFloat(secondValueOf(m.offsetY, out.amount6));
    out.amount7 = throughFloat(secondValueOf(m.offsetX, out.amount7));
    out.useCommonCenter = animaccess::checked(m.useCommonCenter);
    // Choosing an action draws a new random seed (1); every other command keeps the
    // transition's (0).
    if (commandId == transitionids::kPathAction) out.randomSeed = 1;
    if (m.action) out.actionType = m.action->getSelectedValue();
    if (m.face) out.faceValue = m.face->getSelectedValue();
}

void OrvikAnimControlPanel::readTransitionVisibilityAction(AnimVis& vis, int) {
    const PathVisibilityActionTab& v = objectTransition().visibilityTab;
    // The items follow AnimVis's types, so the type is the item's place.
    if (v.visibility)
        vis.setVisType(v.visibility->getSelectedValue() - anim_transition_menu::kPathVisible);
    if (v.timing) {
        vis.setStartTime(animaccess::throughFloat(v.timing->getValue()));
        vis.setEndTime(animaccess::throughFloat(v.timing->getSecondValue()));
    }
}

void OrvikAnimControlPanel::readTransitionTimingControls(AnimSequenceParams& out) {
    using animaccess::valueOf;
    const ObjectTransitionPage& p = objectTransition();
    out.minimizeRotations = animaccess::checked(p.minimizeRotations);
    out.blendingRange = valueOf(p.blendingRange, out.blendingRange * 100.0) * 0.01;
    if (p.cascadeOrder) out.launchType = p.cascadeOrder->getSelectedValue();
    out.overlap = valueOf(p.cascade, out.overlap);
    out.fragOverlapCheck = animaccess::checked(p.fragCascadeOn);
    out.fragOverlap = valueOf(p.fragCascade, out.fragOverlap);
    // The model counts gaps, clumps and the ease in whole steps.
    out.startGaps = std::trunc(valueOf(p.startGaps, out.startGaps));
    out.endGaps = std::trunc(valueOf(p.endGaps, out.endGaps));
    out.clumps = std::trunc(valueOf(p.clumpSize, out.clumps));
    out.startEase = std::trunc(animaccess::valueOf(p.ease, out.startEase));
    out.endEase = 100.0 - std::trunc(animaccess::secondValueOf(p.ease, 100.0 - out.endEase));
    out.easeAmount = std::trunc(valueOf(p.easeAmount, out.easeAmount));
}

void OrvikAnimControlPanel::readCameraTimingControls(AnimSequenceParams& out) {
    const CameraTransitionPage& c = cameraTransition();
    out.startEase = std::trunc(animaccess::valueOf(c.ease, out.startEase));
    out.endEase = 100.0 - std::trunc(animaccess::secondValueOf(c.ease, 100.0 - out.endEase));
    out.easeAmount = std::trunc(animaccess::valueOf(c.easeAmount, out.easeAmount));
}

void OrvikAnimControlPanel::readPathShapeControls(AnimPath& out) {
    using animaccess::secondValueOf;
    using animaccess::valueOf;
    const ObjectTransitionPage& p = objectTransition();
    const vqDirectionKnob* knob = p.archDirection;
    // The knob shows the direction with its sign reversed.
    out.setAll(valueOf(p.arch, out.bowAmount), secondValueOf(p.arch, out.bowAmount2),
               p.archStyle ? p.archStyle->getSelectedValue() : out.bowAmountStyle,
               valueOf(p.archCenter, out.bowCenter), knob ? -knob->getValue1() : out.bowDirection,
               knob ? -knob->getValue2() : out.bowDirection2,
               p.directionStyle ? p.directionStyle->getSelectedValue() : out.bowDirectionStyle,
               valueOf(p.overshootStart, out.startOvershoot),
               valueOf(p.overshootEnd, out.endOvershoot), valueOf(p.flattenStart, out.startPinch),
               valueOf(p.flattenEnd, out.endPinch), valueOf(p.twist, out.twist));
}

void OrvikAnimControlPanel::readTransitionSmoothingControls(AnimSmoothingParams& out,
                                                           bool cameraPage) {
    const vqSlider* start = cameraPage ? cameraTransition().startSmoothing
                                       : objectTransition().startSmoothing;
    const vqSlider* end =
        cameraPage ? cameraTransition().endSmoothing : objectTransition().endSmoothing;
    out.startSmooth = animaccess::valueOf(start, out.startSmooth);
    out.endSmooth = animaccess::valueOf(end, out.endSmooth);
}
