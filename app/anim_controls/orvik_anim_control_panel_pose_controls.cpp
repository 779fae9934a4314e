// The pose half of the Animation Controls panel's model <-> controls direction: a pose shown in
// the controls (updatePoseControls), the controls that follow the chosen distribution and action
// (updatePoseDependentControls), the controls read back into an arrangement and a motion action
// (readPoseSettingsControls, readPoseActionControls) and put back to their defaults
// (resetPoseControls).
//
// Showing a pose edits nothing: every control is set with a toolkit setter that sends no command.
// The two exceptions are normalisations of the pose itself (an unset distribution becomes "None",
// the path actions' "None" becomes the pose actions' "Hold Still"), made so that the menus show
// the value the pose then holds.

#include "app/anim_controls/orvik_anim_control_panel.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "animation/anim_element_cache.h"
#include "animation/anim_pose.h"
#include "animation/anim_seed.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "app/anim_controls/pose_control_values.h"
#include "app/anim_controls/segment_parent_display.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "objects/cameras/camera.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_scale_editor.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_slider.h"

namespace pose_controls_impl {

using posecontrols::DistributeFamily;

// ---------------------------------------------------------------- small helpers

using namespace animaccess;

// The text of a UI string; the literal when the program has no string table (a test).
const char* poseUiText(int id, const char* literal) {
    const char* text = GetUIString(id);
    return text ? text : literal;
}

bool hasLabel(const vqWindow* window, const char* label) {
    return window && std::string_view(window->getName()) == label;
}

// ---------------------------------------------------------------- the controls by role

// The controls this file reads and writes, looked up once per operation. Any of them may be
// missing (a page not built): every use skips a null pointer.
struct PoseControlPointers {
    // Left column of the Advanced pane.
    vqMenu* parentMenu = nullptr;
    vqButton* resetPose = nullptr;
    // Pose Positioning.
    vqCheckbox* startAtCenter = nullptr;
    vqSlider* spread = nullptr;
    vqCheckbox* spreadAxis[3] = {};
    vqSlider* easySpread = nullptr;
    vqMenu* shuffle = nullptr;
    vqMenu* easyShuffle = nullptr;
    vqMenu* distribute = nullptr;
    vqCheckbox* distributeAxis[3] = {};
    vqSlider* distributeSlider[3] = {};
    vqMenu* bendMenu = nullptr;
    vqMenu* faceUpMenu = nullptr;
    vqCheckbox* slideBox = nullptr;
    vqCaption* rotateAroundCaption = nullptr;
    vqCaption* cylinderCenterCaption = nullptr;
    vqSlider* randomize = nullptr;
    vqCheckbox* randomizeAxis[3] = {};
    vqSlider* easyRandomize = nullptr;
    vqCheckbox* moveXYZ = nullptr;
    vqCaption* moveCaption[3] = {};
    vqEditField* moveField[3] = {};
    vqScrollButton* moveSpin[3] = {};
    vqSlider* move = nullptr;
    vqSlider* easyMove = nullptr;
    vqDirection* direction = nullptr;
    vqScale* localScale = nullptr;
    vqScale* globalScale = nullptr;
    vqRotation* commonRotation = nullptr;
    vqRotation* localRotation = nullptr;
    vqRotation* easyLocalRotation = nullptr;
    // Easy object pose strip: Up, Left, Down, Right, forwards/backwards.
    vqPictureButton* easyArrow[5] = {};
    // Pose motion action tab.
    vqMenu* action = nullptr;
    vqSlider* actionTiming = nullptr;
    vqDirectionKnob* knob = nullptr;
    vqFill* knobFill = nullptr;
    vqSlider* amount = nullptr;
    vqSlider* offsetY = nullptr;
    vqSlider* offsetX = nullptr;
    vqCheckbox* commonCenter = nullptr;
    // Pose visibility action tab.
    vqMenu* visibility = nullptr;
    vqSlider* visibilityTiming = nullptr;
    // Pose fragmentation action tab.
    vqCheckbox* fragment = nullptr;
    vqCapEd* sliceIncrease = nullptr;
    vqCaption* centerOffsetCaption = nullptr;
    vqCapEd* fragmentOffset[3] = {};
    vqCaption* innerDockCaption = nullptr;
    vqMenu* innerDock = nullptr;
    // Warp pose page and Easy warp pose strip.
    vqMenu* warpStyle = nullptr;
    vqMenu* easyWarpStyle = nullptr;
    vqMenu* warpAxis = nullptr;
    vqMenu* easyWarpAxis = nullptr;
    vqMenu* warpGlobLoc = nullptr;
    vqMenu* warpWhat = nullptr;
    vqSlider* warpAmount = nullptr;
    vqSlider* easyWarpAmount = nullptr;
    vqSlider* warpLimits = nullptr;
    vqSlider* easyWarpLimits = nullptr;
    vqSlider* warpSmoothing = nullptr;
    vqSlider* easyWarpSmoothing = nullptr;
    vqCapEd* warpCenter[3] = {};
    vqSlider* warpDirection = nullptr;
    vqSlider* warpRotation = nullptr;
    vqSlider* warpLength = nullptr;
    vqSlider* propagation = nullptr;
    vqCheckbox* ripple = nullptr;
    vqSlider* numWaves = nullptr;
    vqSlider* fadeWaves = nullptr;
    vqSlider* clipWidth = nullptr;
    vqSlider* clipHeight = nullptr;
};

constexpr const char* kPoseResetPoseLabel = "Reset Pose";
constexpr const char* kPoseAutoSetValuesLabel = "Auto Set Values";

// ---------------------------------------------------------------- showing a warp pose

bool isWaveStyle(int style) {
    return style == kWarpLinearWave || style == kWarpRadialWave;
}

void showWarpPose(PoseControlPointers& c, const WarpInstance& warp) {
    // Under this label the button fits the warp to the objects of the nearest object track.
    setShown(c.parentMenu, false);
    if (c.resetPose) c.resetPose->setLabel(kPoseAutoSetValuesLabel);

    for (vqMenu* menu : {c.warpStyle, c.easyWarpStyle})
        selectValueOrFirst(menu, warp.style);
    for (vqMenu* menu : {c.warpAxis, c.easyWarpAxis})
        selectValueOrFirst(menu, warp.axis);
    // "as the warp layer says" (3) has no item: such a warp warps locally.
    selectValueOrFirst(c.warpGlobLoc, warp.globLoc == kWarpAsLayer ? kWarpLocal : warp.globLoc);
    selectValueOrFirst(c.warpWhat, warp.whatToWarp);

    // The Easy sliders use the page's scale: their commands copy their value into the page's.
    for (vqSlider* slider : {c.warpAmount, c.easyWarpAmount}) {
        if (slider) slider->setValueRaw(warp.amount);
    }
    for (vqSlider* slider : {c.warpLimits, c.easyWarpLimits}) {
        if (slider) slider->setValueRaw(warp.limits * 2);
    }
    for (vqSlider* slider : {c.warpSmoothing, c.easyWarpSmoothing}) {
        if (slider) slider->setValueRaw(warp.smoothing * 100);
    }
    for (int axis = 0; axis < 3; ++axis) {
        vqCapEd* field = c.warpCenter[axis];
        if (!field) continue;
        field->getEditField()->setFloat(double(warp.center[axis]));
        field->getCaption()->redraw();
        field->redraw();
    }
    if (c.warpDirection) c.warpDirection->setValueRaw(warp.direction);
    if (c.warpRotation) c.warpRotation->setValueRaw(warp.rotation);
    if (c.warpLength) c.warpLength->setValueRaw(warp.waveLength);
    if (c.propagation) c.propagation->setValueRaw(warp.propagation * 100);
    setChecked(c.ripple, warp.useRippleControls != 0);
    if (c.numWaves) c.numWaves->setValueRaw(warp.numWaves);
    if (c.fadeWaves) c.fadeWaves->setValueRaw(warp.fadeWaves);

    const bool wave = isWaveStyle(warp.style);
    for (vqControl* control :
         {static_cast<vqControl*>(c.warpLength), static_cast<vqControl*>(c.propagation),
          static_cast<vqControl*>(c.ripple)}) {
        setEnabled(control, wave);
    }
    const bool ripples = wave && warp.useRippleControls != 0;
    setEnabled(c.numWaves, ripples);
    setEnabled(c.fadeWaves, ripples);

    if (c.clipWidth) c.clipWidth->setValueRaw(warp.spherifyCustomWidth);
    if (c.clipHeight) c.clipHeight->setValueRaw(warp.spherifyCustomHeight);
    const bool clipping = warp.style == kWarpSpherifyCustom;
    setEnabled(c.clipWidth, clipping);
    setEnabled(c.clipHeight, clipping);
}

// ---------------------------------------------------------------- showing an object pose

void showVector(vqAxisEditor* editor, const Vector3& v) {
    if (editor) editor->setXYZ(v[0], v[1], v[2]);
}

// The move by numbers (XYZ) or by distance and direction (slider and ball).
void showMove(PoseControlPointers& c, const PoseLayoutSettings& s) {
    const bool byNumbers = s.moveXYZ;
    setChecked(c.moveXYZ, byNumbers);
    setShown(c.move, !byNumbers);
    setShown(c.direction, !byNumbers);
    for (int axis = 0; axis < 3; ++axis) {
        setShown(c.moveCaption[axis], byNumbers);
        setShown(c.moveField[axis], byNumbers);
        setShown(c.moveSpin[axis], byNumbers);
    }
    for (vqSlider* slider : {c.move, c.easyMove}) {
        if (slider) slider->setValueRaw(s.moveDistance);
    }
    if (!c.direction) return;
    c.direction->setAngles(s.moveDirection[0], s.moveDirection[1]);
    if (!byNumbers) return;
    double unit[3] = {0, 0, 0};
    c.direction->getDirectionVector(&unit[0], &unit[1], &unit[2]);
    for (int axis = 0; axis < 3; ++axis) {
        if (c.moveField[axis]) c.moveField[axis]->setFloat(unit[axis] * s.moveDistance);
    }
}

// The amount slider and the two offset sliders carry two handles for the Offset action only.
void showActionValues(PoseControlPointers& c, const PathActionSettings& a, int shownAction) {
    if (c.actionTiming) {
        c.actionTiming->setValueRaw(a.startTime);
        c.actionTiming->setSecondValue(a.endTime);
    }
    vqSlider* offsets[3] = {c.amount, c.offsetY, c.offsetX};
    for (vqSlider* slider : offsets) {
        if (slider) slider->setDoubleSlider(false);
    }
    double amount = 0.0;
    double knob = 0.0;
    switch (shownAction) {
        case PathActionSettings::kPoseNone:
            break;
        case PathActionSettings::kPoseTitleRollUp:
        case PathActionSettings::kPoseTitleRollDown:
        case PathActionSettings::kPoseTitleCrawlRight:
        case PathActionSettings::kPoseTitleCrawlLeft:
            amount = a.amount1;
            break;
        case PathActionSettings::kPosePitch:
        case PathActionSettings::kPoseSpin:
        case PathActionSettings::kPoseTwirl:
        case PathActionSettings::kPoseFreeTumble:
            knob = a.amount1;
            break;
        case PathActionSettings::kPoseWander: {
            const double firsts[3] = {a.amount2, a.amount3, a.amount4};
            const double seconds[3] = {a.amount5, a.amount6, a.amount7};
            for (int i = 0; i < 3; ++i) {
                if (!offsets[i]) continue;
                offsets[i]->setDoubleSlider(true);
                offsets[i]->setShowSpanGrip(true);
                offsets[i]->setValueRaw(firsts[i]);
                offsets[i]->setSecondValue(seconds[i]);
            }
            if (c.knob) c.knob->setValue1(0.0);
            setChecked(c.commonCenter, a.useCommonCenter);
            return;
        }
        case PathActionSettings::kPoseFreeWander:
            amount = a.amount2;
            break;
        case PathActionSettings::kPoseFreeWanderTumble:
        case PathActionSettings::kPoseFreeWanderTumble2:
            amount = a.amount2;
            knob = a.amount1;
            break;
        default:
            setChecked(c.commonCenter, a.useCommonCenter);
            return;
    }
    if (c.amount) c.amount->setValueRaw(amount);
    if (c.knob) c.knob->setValue1(knob);
    setChecked(c.commonCenter, a.useCommonCenter);
}

void showEasyArrows(PoseControlPointers& c) {
    double h = 0.0;
    double v = 0.0;
    if (c.direction) c.direction->getAngles(&h, &v);
    const posecontrols::EasyArrowState lit = posecontrols::easyArrowsForAngles(h, v);
    const bool on[5] = {lit.up, lit.left, lit.down, lit.right, lit.forwardBack};
    for (int i = 0; i < 5; ++i)
        setPictureOn(c.easyArrow[i], on[i]);
    vqPictureButton* forwardBack = c.easyArrow[4];
    if (!forwardBack || !lit.setsPictures) return;
    forwardBack->setNormalPicture(posecontrols::kForwardBackNormalPicture);
    forwardBack->setHoverPicture(posecontrols::kForwardBackNormalPicture);
    forwardBack->setOnPicture(lit.onPicture);
    forwardBack->setPressedPicture(lit.onPicture);
}

void showFragmentation(PoseControlPointers& c, const FragmentationSettings& f) {
    const bool enabled = f.Enabled != 0;
    setChecked(c.fragment, enabled);
    setEnabled(c.sliceIncrease, enabled);
    setEnabled(c.centerOffsetCaption, enabled);
    for (vqCapEd* field : c.fragmentOffset)
        setEnabled(field, enabled);
    setEnabled(c.innerDockCaption, enabled);
    setEnabled(c.innerDock, enabled);
    if (c.sliceIncrease) {
        c.sliceIncrease->getEditField()->setFloat(f.SliceIncrease);
        c.sliceIncrease->redraw();
    }
    for (int axis = 0; axis < 3; ++axis) {
        vqCapEd* field = c.fragmentOffset[axis];
        if (!field) continue;
        field->getEditField()->setFloat(f.CenterOffset[axis]);
        field->getCaption()->redraw();
        field->redraw();
    }
    selectValueOrFirst(c.innerDock, f.SolidMtlIdx);
}

void showVisibility(PoseControlPointers& c, const AnimVis& vis) {
    if (c.visibility) {
        // The items follow AnimVis's types: Visible, Invisible, Fade On, Fade Off.
        const int index = vis.getVisType();
        c.visibility->selectIndex(index >= 0 && index < c.visibility->itemCount() ? index : 0);
    }
    if (c.visibilityTiming) {
        c.visibilityTiming->setValueRaw(vis.getStartTime());
        c.visibilityTiming->setSecondValue(vis.getEndTime());
    }
    const int shown =
        c.visibility ? c.visibility->getSelectedValue() : anim_pose_menu::kVisibilityVisible;
    setEnabled(c.visibilityTiming, shown != anim_pose_menu::kVisibilityVisible &&
                                       shown != anim_pose_menu::kVisibilityInvisible);
}

// ---------------------------------------------------------------- the distribution's controls

// What the three distribution sliders mean for one family.
struct DistributeSliderLook {
    const char* label;
    double minimum;
    double maximum;
};

void lookLike(vqSlider* slider, const DistributeSliderLook& look) {
    if (!slider) return;
    slider->setName(look.label);
    slider->setRange(look.minimum, look.maximum, 0);
}

// A knee at value 0 is the toolkit's default knee (a tenth of the range above the minimum).
void kneeAt(vqSlider* slider, bool on, double knee) {
    if (slider) slider->setKneeScale(on, knee);
}

void setValues(vqSlider* const sliders[3], double first, double second, double third) {
    const double values[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (sliders[i]) sliders[i]->setValueRaw(values[i]);
    }
}

void showCylinderControls(PoseControlPointers& c, bool shown) {
    setShown(c.bendMenu, shown);
    setShown(c.slideBox, shown);
    setShown(c.rotateAroundCaption, shown);
    setShown(c.cylinderCenterCaption, shown);
}

void showFaceUpTitle(PoseControlPointers& c) {
    if (!c.faceUpMenu) return;
    if (const char* title = posecontrols::faceUpShortTitle(c.faceUpMenu->getSelectedValue())) {
        c.faceUpMenu->setTitle(title, true, false);
    }
}

bool noAxisChecked(const PoseControlPointers& c) {
    for (vqCheckbox* box : c.distributeAxis) {
        if (box && box->isChecked()) return false;
    }
    return true;
}

void checkOnlyAxis(PoseControlPointers& c, int axis) {
    for (int i = 0; i < 3; ++i)
        setChecked(c.distributeAxis[i], i == axis);
}

// The three distribution sliders, on or off together.
void enableDistributeSliders(vqSlider* const* s, bool on) {
    for (int i = 0; i < 3; ++i)
        setEnabled(s[i], on);
}

void showSecondAndThirdSliders(vqSlider* const* s) {
    setShown(s[1], true);
    setShown(s[2], true);
}

void makeSingleSlider(vqSlider* slider) {
    if (slider) slider->setDoubleSlider(false);
}

void showDistributeAxisBoxes(PoseControlPointers& c) {
    for (vqCheckbox* box : c.distributeAxis)
        setShown(box, true);
}

// No distribution: the sliders blank, at 0 and off.
void adaptToNoDistribution(PoseControlPointers& c, const char* blank) {
    vqSlider* const* s = c.distributeSlider;
    for (int i = 0; i < 3; ++i) {
        lookLike(s[i], {blank, 0, 100});
        if (s[i]) s[i]->setValueRaw(0);
    }
    makeSingleSlider(s[2]);
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    enableDistributeSliders(s, false);
}

void adaptToLines(PoseControlPointers& c) {
    vqSlider* const* s = c.distributeSlider;
    const bool fresh = !hasLabel(s[1], "Num Lines");
    enableDistributeSliders(s, true);
    lookLike(s[0], {"Size", 100, 1000});
    kneeAt(s[0], true, 0);
    lookLike(s[1], {"Num Lines", 1, 10});
    lookLike(s[2], {"Line Spacing", 0, 1000});
    makeSingleSlider(s[2]);
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    if (fresh) setValues(s, 100, 1, 500);
}

void adaptToFilledShape(PoseControlPointers& c, bool axisBoxesWereHidden) {
    vqSlider* const* s = c.distributeSlider;
    showDistributeAxisBoxes(c);
    if ((axisBoxesWereHidden || !hasLabel(s[2], "Scatter")) && s[2]) s[2]->setValueRaw(0);
    enableDistributeSliders(s, true);
    lookLike(s[0], {"Size", 100, 1000});
    kneeAt(s[0], true, 0);
    lookLike(s[1], {poseUiText(379, "Shape"), -500, 500});
    lookLike(s[2], {"Scatter", -100, 100});
    makeSingleSlider(s[2]);
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    if (axisBoxesWereHidden) {
        if (noAxisChecked(c)) checkOnlyAxis(c, 2);
        if (s[0]) s[0]->setValueRaw(100);
        if (s[1]) s[1]->setValueRaw(0);
    }
}

void adaptToRing(PoseControlPointers& c, bool axisBoxesWereHidden) {
    vqSlider* const* s = c.distributeSlider;
    showDistributeAxisBoxes(c);
    const char* range = poseUiText(381, "Range");
    if (axisBoxesWereHidden || !hasLabel(s[2], range)) {
        if (s[2]) {
            s[2]->setValueRaw(0);
            s[2]->setSecondValue(360);
        }
        if (axisBoxesWereHidden && noAxisChecked(c)) checkOnlyAxis(c, 2);
    }
    enableDistributeSliders(s, true);
    lookLike(s[0], {"Size", 100, 1000});
    kneeAt(s[0], true, 0);
    lookLike(s[1], {poseUiText(379, "Shape"), -500, 500});
    lookLike(s[2], {range, -360, 360});
    if (s[2]) {
        s[2]->setDoubleSlider(true);
        s[2]->setHandlesMayCross(true);
        s[2]->setMaximumSpan(360);
    }
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    if (axisBoxesWereHidden) {
        if (s[0]) s[0]->setValueRaw(100);
        if (s[1]) s[1]->setValueRaw(0);
    }
}

void adaptToPushOut(PoseControlPointers& c) {
    vqSlider* const* s = c.distributeSlider;
    const bool fresh = !hasLabel(s[1], "Random Extra");
    enableDistributeSliders(s, true);
    lookLike(s[0], {"Push Amount", 0, 500});
    kneeAt(s[0], true, 0);
    lookLike(s[1], {"Random Extra", 0, 200});
    // The seed slider keeps the handles it had.
    lookLike(s[2], {"Random Seed", 0, 999});
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    if (fresh) setValues(s, 0, 0, 123);
}

void adaptToSpread(PoseControlPointers& c, int distribution) {
    vqSlider* const* s = c.distributeSlider;
    const bool fresh = isOwnHidden(c.faceUpMenu);
    setShown(c.faceUpMenu, true);
    enableDistributeSliders(s, true);
    showFaceUpTitle(c);
    lookLike(s[0], {"Spread", 0, 500});
    kneeAt(s[0], true, 100);
    lookLike(s[1], {"Randomize", 0, 500});
    kneeAt(s[1], true, 100);
    lookLike(s[2], {"Rotation", -360, 360});
    makeSingleSlider(s[2]);
    showSecondAndThirdSliders(s);
    showCylinderControls(c, false);
    if (fresh) {
        // The ground's elements lie with their top up, the wall's face the viewer.
        if (c.faceUpMenu) {
            c.faceUpMenu->selectIndex(distribution == PoseLayoutSettings::kSpreadOnGround ? 0 : 4);
        }
        setValues(s, 0, 0, 0);
        // The title shows the side just chosen, not the one before.
        showFaceUpTitle(c);
    }
}

void adaptToCylinder(PoseControlPointers& c, const char* blank) {
    vqSlider* const* s = c.distributeSlider;
    const char* bend = poseUiText(382, "Bend");
    const bool fresh = !hasLabel(s[0], bend);
    setEnabled(s[0], true);
    setEnabled(s[1], false);
    setEnabled(s[2], false);
    kneeAt(s[0], false, 0);
    lookLike(s[0], {bend, -100, 100});
    lookLike(s[1], {blank, 0, 100});
    lookLike(s[2], {blank, 0, 100});
    if (s[2]) s[2]->setValueRaw(0);
    makeSingleSlider(s[2]);
    setShown(s[1], false);
    setShown(s[2], false);
    showCylinderControls(c, true);
    if (fresh) {
        setValues(s, 25, 0, 0);
        if (c.bendMenu) c.bendMenu->selectItemById(PoseLayoutSettings::kYAxis);
        setChecked(c.slideBox, true);
    }
}

// The distribution half: labels, ranges and the controls of the chosen distribution. Whether the
// distribution was just changed is read from the controls themselves (the axis boxes' visibility,
// the sliders' labels, the Face Up menu's visibility), so showing a pose, whose values follow,
// and choosing a distribution share this one path.
void adaptToDistribution(PoseControlPointers& c) {
    const int d =
        c.distribute ? c.distribute->getSelectedValue() : PoseLayoutSettings::kDistributeNone;
    const DistributeFamily family = posecontrols::distributeFamilyOfItem(d);
    if (family != DistributeFamily::kSpread) setShown(c.faceUpMenu, false);
    const bool axisBoxesWereHidden = isOwnHidden(c.distributeAxis[0]);
    for (vqCheckbox* box : c.distributeAxis)
        setShown(box, false);
    const char* blank = poseUiText(359, "");
    switch (family) {
        case DistributeFamily::kNone: adaptToNoDistribution(c, blank); break;
        case DistributeFamily::kLine: adaptToLines(c); break;
        case DistributeFamily::kFilled: adaptToFilledShape(c, axisBoxesWereHidden); break;
        case DistributeFamily::kRing: adaptToRing(c, axisBoxesWereHidden); break;
        case DistributeFamily::kPushOut: adaptToPushOut(c); break;
        case DistributeFamily::kSpread: adaptToSpread(c, d); break;
        case DistributeFamily::kCylinder: adaptToCylinder(c, blank); break;
        case DistributeFamily::kOther: break;
    }
}

// ---------------------------------------------------------------- the action's controls

bool isTitleAction(int a) {
    return a >= PathActionSettings::kPoseTitleRollUp &&
           a <= PathActionSettings::kPoseTitleCrawlLeft;
}

bool isTurnAction(int a) {
    return a >= PathActionSettings::kPosePitch && a <= PathActionSettings::kPoseFreeTumble;
}

bool isFreeOffsetAction(int a) {
    return a >= PathActionSettings::kPoseFreeWander &&
           a <= PathActionSettings::kPoseFreeWanderTumble2;
}

void amountLooksLike(vqSlider* slider, const char* label, double minimum, double maximum) {
    if (!slider) return;
    slider->setName(label);
    slider->setRange(minimum, maximum, 0);
    slider->setKneeScale(false, 0);
}

// The action half: which of the knob, the amount slider and the offset sliders are in use.
void adaptToAction(PoseControlPointers& c, bool resetActionValues) {
    const int a = c.action ? c.action->getSelectedValue() : PathActionSettings::kPoseNone;
    const bool offset = a == PathActionSettings::kPoseWander;
    setShown(c.knob, !offset);
    setShown(c.knobFill, !offset);
    setShown(c.offsetY, offset);
    setShown(c.offsetX, offset);
    setEnabled(c.actionTiming, true);

    // The amount slider was something else before when its minimum is not the offsets' -500.
    const bool amountWasOffset = c.amount && c.amount->getMinimum() == -500;
    if (a == PathActionSettings::kPoseNone) {
        setEnabled(c.actionTiming, false);
        amountLooksLike(c.amount, poseUiText(411, ""), 0, 100);
        if (c.amount) c.amount->setValueRaw(0);
        setEnabled(c.knob, false);
        setEnabled(c.amount, false);
    } else if (isTitleAction(a)) {
        const bool fresh = c.amount && c.amount->isDisabled();
        setEnabled(c.knob, false);
        setEnabled(c.amount, true);
        amountLooksLike(c.amount, poseUiText(413, "Rate"), 0, 1000);
        if (fresh) c.amount->setValueRaw(0);
    } else if (isTurnAction(a)) {
        setShown(c.commonCenter, true);
        setShown(c.amount, false);
        const bool fresh = c.knob && c.knob->isDisabled();
        setEnabled(c.knob, true);
        amountLooksLike(c.amount, poseUiText(411, ""), 0, 100);
        if (c.amount) c.amount->setValueRaw(0);
        setEnabled(c.amount, false);
        if (fresh) c.knob->setValue1(0);
    } else if (offset) {
        if (resetActionValues && !amountWasOffset) {
            for (vqSlider* slider : {c.amount, c.offsetY, c.offsetX}) {
                if (!slider) continue;
                slider->setValueRaw(0);
                slider->setSecondValue(0);
            }
        }
        amountLooksLike(c.amount, "Offset Z", -500, 500);
        setEnabled(c.knob, false);
        setEnabled(c.amount, true);
    } else if (isFreeOffsetAction(a)) {
        if (resetActionValues && !amountWasOffset && c.amount) c.amount->setValueRaw(0);
        amountLooksLike(c.amount, poseUiText(415, "Maximum Distance"), -500, 500);
        if (resetActionValues && c.knob && c.knob->isDisabled()) c.knob->setValue1(0);
        setEnabled(c.knob, a != PathActionSettings::kPoseFreeWander);
        setEnabled(c.amount, true);
    }

    const int shown =
        c.visibility ? c.visibility->getSelectedValue() : anim_pose_menu::kVisibilityVisible;
    setEnabled(c.visibilityTiming, shown != anim_pose_menu::kVisibilityVisible &&
                                       shown != anim_pose_menu::kVisibilityInvisible);
}

void adaptToPoseChoices(PoseControlPointers& c, bool resetActionValues) {
    // Both are set again by the action half.
    setShown(c.commonCenter, false);
    setShown(c.amount, true);
    adaptToDistribution(c);
    adaptToAction(c, resetActionValues);
}

void showObjectPose(PoseControlPointers& c, AnimPose& pose, const SceneMember* firstCamera) {
    setShown(c.parentMenu, true);
    if (c.parentMenu) segmentparent::showSegmentParent(*c.parentMenu, pose, firstCamera);
    if (c.resetPose) c.resetPose->setLabel(kPoseResetPoseLabel);

    // Arrangement.
    AnimPoseSettings& s = pose.getPoseSettings();
    setChecked(c.startAtCenter, s.moveToCenter);
    if (c.spread) c.spread->setValueRaw(s.spread);
    for (int axis = 0; axis < 3; ++axis)
        setChecked(c.spreadAxis[axis], s.spreadXYZ[size_t(axis)]);
    if (c.easySpread) c.easySpread->setValueRaw(s.spread);
    const int shuffleItem = posecontrols::shuffleItemForType(s.shuffleType);
    for (vqMenu* menu : {c.shuffle, c.easyShuffle})
        selectValueOrFirst(menu, shuffleItem);

    // The two normalisations: the menus show the value the pose then holds.
    if (s.distributeType == 0) s.distributeType = PoseLayoutSettings::kDistributeNone;
    selectValueOrFirst(c.distribute, posecontrols::distributeItemForType(s.distributeType));
    AnimPathAction& action = pose.getPathAction();
    if (action.actionType == PathActionSettings::kNone)
        action.actionType = PathActionSettings::kPoseNone;
    selectValueOrFirst(c.action, action.actionType);
    if (c.faceUpMenu) c.faceUpMenu->selectItemById(s.distributeMenu2);

    adaptToPoseChoices(c, false);

    const int axis = posecontrols::distributeAxisOfType(s.distributeType);
    for (int i = 0; i < 3; ++i) {
        setShown(c.distributeAxis[i], axis != 0);
        if (axis != 0) setChecked(c.distributeAxis[i], i == axis - 1);
    }
    vqSlider* const* d = c.distributeSlider;
    if (d[0]) d[0]->setValueRaw(s.distributeSize);
    if (d[1]) d[1]->setValueRaw(s.distributeParam1);
    if (d[2]) {
        d[2]->setValueRaw(s.distributeParam2);
        d[2]->setSecondValue(s.distributeParam2b);
    }
    if (c.bendMenu) c.bendMenu->selectItemById(s.distributeMenu1);
    if (c.faceUpMenu) c.faceUpMenu->selectItemById(s.distributeMenu2);
    setChecked(c.slideBox, s.distributeCheck1);

    if (c.randomize) c.randomize->setValueRaw(s.randomizeDistance);
    for (int i = 0; i < 3; ++i)
        setChecked(c.randomizeAxis[i], s.randomizeXYZ[size_t(i)]);
    if (c.easyRandomize) c.easyRandomize->setValueRaw(s.randomizeDistance);

    showMove(c, s);
    showVector(c.localScale, s.localScale);
    showVector(c.globalScale, s.globalScale);
    showVector(c.commonRotation, s.globalCenterRotation);
    showVector(c.localRotation, s.localCenterRotation);
    showVector(c.easyLocalRotation, s.localCenterRotation);

    showActionValues(c, action, c.action ? c.action->getSelectedValue() : action.actionType);
    showEasyArrows(c);
    showFragmentation(c, pose.getFragmentationParams());
    showVisibility(c, pose.getVis());
}

// ---------------------------------------------------------------- reading the controls back

Vector3 vectorOf(const vqAxisEditor* editor, const Vector3& fallback) {
    return editor ? Vector3{editor->getX(), editor->getY(), editor->getZ()} : fallback;
}

void readArrangement(PoseControlPointers& c, AnimPoseSettings& out, int id, int value) {
    out.moveToCenter = checked(c.startAtCenter);
    out.spread = valueOf(c.spread);
    for (int i = 0; i < 3; ++i)
        out.spreadXYZ[size_t(i)] = checked(c.spreadAxis[i]);

    // Seeds are markers here: 0 asks the assignment for a new seed, 1 keeps the pose's.
    out.shuffleSeed = id == posecontrols::kShuffleId ? 0 : 1;
    if (c.shuffle) {
        if (auto type = posecontrols::shuffleTypeForItem(c.shuffle->getSelectedValue())) {
            out.shuffleType = *type;
        }
    }

    // The axis boxes act as one choice.
    const int firstAxisBox = posecontrols::kDistributeXId;
    if (id >= firstAxisBox && id < firstAxisBox + 3) checkOnlyAxis(c, id - firstAxisBox);
    const int axis = checked(c.distributeAxis[0]) ? 1 : checked(c.distributeAxis[1]) ? 2 : 3;
    const int d =
        c.distribute ? c.distribute->getSelectedValue() : PoseLayoutSettings::kDistributeNone;
    if (posecontrols::distributeFamilyOfItem(d) == DistributeFamily::kFilled &&
        id == posecontrols::kDistributeParam2Id) {
        out.distributeSeed = newAnimSeed();
    }
    out.distributeType = posecontrols::distributeTypeFor(d, axis);
    vqSlider* const* s = c.distributeSlider;
    out.distributeSize = valueOf(s[0], out.distributeSize);
    out.distributeParam1 = valueOf(s[1], out.distributeParam1);
    out.distributeParam2 = valueOf(s[2], out.distributeParam2);
    out.distributeParam2b = secondValueOf(s[2], out.distributeParam2b);
    if (c.bendMenu) out.distributeMenu1 = c.bendMenu->getSelectedValue();
    if (c.faceUpMenu) out.distributeMenu2 = c.faceUpMenu->getSelectedValue();
    out.distributeCheck1 = checked(c.slideBox);
    showFaceUpTitle(c);

    // A value typed into the Randomize field (the slider passes on the field's 1) draws a new
    // seed; a drag keeps the pose's.
    out.randomizeSeed = id == posecontrols::kRandomizeId && value == 1 ? 0 : 1;
    out.randomizeDistance = valueOf(c.randomize);
    for (int i = 0; i < 3; ++i)
        out.randomizeXYZ[size_t(i)] = checked(c.randomizeAxis[i]);
    out.moveXYZ = checked(c.moveXYZ);

    const int firstMoveField = posecontrols::kMoveFieldXId;
    if (id >= firstMoveField && id < firstMoveField + 3) {
        // The fields show the move as distance times the ball's unit vector; a typed number
        // turns it back into a distance and a direction by the same axes, so that X stays X
        // (a field left as it was shown reads back as the move it showed).
        double v[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            v[i] = c.moveField[i] ? c.moveField[i]->getFloat() : 0.0;
        const double sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (c.move) c.move->setValueRaw(sum > 0 ? std::sqrt(sum) : 0.0);
        if (c.direction) c.direction->setDirectionVector(v[0], v[1], v[2]);
    }
    out.moveDistance = valueOf(c.move);
    if (c.direction) {
        double h = 0.0;
        double v = 0.0;
        c.direction->getAngles(&h, &v);
        out.moveDirection = Vector3{h, v, 0.0};
        double x = 0.0, y = 0.0, z = 0.0;
        c.direction->getDirectionVector(&x, &y, &z);
        out.moveDirectionVector = Vector3{x, y, z};
    }
    out.localScale = vectorOf(c.localScale, out.localScale);
    out.globalScale = vectorOf(c.globalScale, out.globalScale);
    out.globalCenterRotation = vectorOf(c.commonRotation, out.globalCenterRotation);
    out.localCenterRotation = vectorOf(c.localRotation, out.localCenterRotation);
}

constexpr const char* kRateTip = "Sets the distance that the objects will\rmove per second.";
constexpr const char* kFreeOffsetTip =
    "Sets the range away from the pose that\rthe objects will be moved.";

std::string offsetTip(char axis) {
    return std::string("Sets the ") + axis +
           " distance that objects will be\rmoved away from the pose.\rIf the slider has two "
           "values,\rthen a random amount in that range will be chosen.";
}

void readAction(PoseControlPointers& c, AnimPathAction& out, int commandId) {
    // The controls hold single-precision values, as the model keeps times and amounts.
    out.startTime = throughFloat(valueOf(c.actionTiming, out.startTime));
    out.endTime = throughFloat(secondValueOf(c.actionTiming, out.endTime));
    const int a = c.action ? c.action->getSelectedValue() : PathActionSettings::kPoseNone;
    const double amount = throughFloat(valueOf(c.amount));
    const double knob = throughFloat(c.knob ? c.knob->getValue1() : 0.0);
    if (a == PathActionSettings::kPoseNone) {
        out.amount1 = 0;
    } else if (isTitleAction(a)) {
        out.amount1 = amount;
        if (c.amount) c.amount->setToolTip(kRateTip, false);
    } else if (isTurnAction(a)) {
        out.amount1 = knob;
        out.useCommonCenter = checked(c.commonCenter);
    } else if (a == PathActionSettings::kPoseWander) {
        out.amount2 = amount;
        out.amount3 = throughFloat(valueOf(c.offsetY));
        out.amount4 = throughFloat(valueOf(c.offsetX));
        out.amount5 = throughFloat(secondValueOf(c.amount));
        out.amount6 = throughFloat(secondValueOf(c.offsetY));
        out.amount7 = throughFloat(secondValueOf(c.offsetX));
        const std::pair<vqSlider*, char> tips[] = {
            {c.amount, 'Z'}, {c.offsetY, 'Y'}, {c.offsetX, 'X'}};
        for (const auto& [slider, axis] : tips) {
            if (slider) slider->setToolTip(offsetTip(axis).c_str(), false);
        }
    } else if (isFreeOffsetAction(a)) {
        if (a != PathActionSettings::kPoseFreeWander) out.amount1 = knob;
        out.amount2 = amount;
        if (c.amount) c.amount->setToolTip(kFreeOffsetTip, false);
    }
    // Choosing an action draws a new random seed (1); every other command keeps the pose's (0).
    if (commandId == posecontrols::kActionId) out.randomSeed = 1;
    out.actionType = a;
}

void readVisibility(PoseControlPointers& c, AnimVis& vis) {
    // The items follow AnimVis's types, so the type is the item's place.
    if (c.visibility) {
        vis.setVisType(c.visibility->getSelectedValue() - anim_pose_menu::kVisibilityVisible);
    }
    if (c.visibilityTiming) {
        vis.setStartTime(throughFloat(c.visibilityTiming->getValue()));
        vis.setEndTime(throughFloat(c.visibilityTiming->getSecondValue()));
    }
}

// The page's controls into the warp; the scales undo those of showWarpPose. The target and the
// unit override are the warp's own and stay.
void readWarp(PoseControlPointers& c, WarpInstance& warp) {
    if (c.warpStyle) warp.style = c.warpStyle->getSelectedValue();
    if (c.warpAxis) warp.axis = c.warpAxis->getSelectedValue();
    if (c.warpGlobLoc) warp.globLoc = c.warpGlobLoc->getSelectedValue();
    if (c.warpWhat) warp.whatToWarp = c.warpWhat->getSelectedValue();
    warp.amount = valueOf(c.warpAmount, warp.amount);
    warp.limits = valueOf(c.warpLimits, warp.limits * 2) * 0.5;
    warp.smoothing = valueOf(c.warpSmoothing, warp.smoothing * 100) * 0.01;
    for (int axis = 0; axis < 3; ++axis) {
        if (c.warpCenter[axis]) warp.center[axis] = c.warpCenter[axis]->getEditField()->getFloat();
    }
    warp.direction = valueOf(c.warpDirection, warp.direction);
    warp.rotation = valueOf(c.warpRotation, warp.rotation);
    warp.waveLength = valueOf(c.warpLength, warp.waveLength);
    warp.propagation = valueOf(c.propagation, warp.propagation * 100) * 0.01;
    if (c.ripple) warp.useRippleControls = c.ripple->isChecked() ? 1 : 0;
    warp.numWaves = int32_t(std::trunc(valueOf(c.numWaves, warp.numWaves)));
    warp.fadeWaves = int32_t(std::trunc(valueOf(c.fadeWaves, warp.fadeWaves)));
    warp.spherifyCustomWidth = valueOf(c.clipWidth, warp.spherifyCustomWidth);
    warp.spherifyCustomHeight = valueOf(c.clipHeight, warp.spherifyCustomHeight);
}

// ---------------------------------------------------------------- defaults

void resetArrangementControls(PoseControlPointers& c) {
    setChecked(c.startAtCenter, false);
    for (vqSlider* slider :
         {c.spread, c.easySpread, c.randomize, c.easyRandomize, c.move, c.easyMove}) {
        if (slider) slider->setValueRaw(0);
    }
    for (int i = 0; i < 3; ++i)
        setChecked(c.spreadAxis[i], i == 0);
    for (vqMenu* menu : {c.shuffle, c.easyShuffle, c.distribute, c.bendMenu, c.faceUpMenu}) {
        if (menu) menu->selectIndex(0);
    }
    checkOnlyAxis(c, 2);
    setValues(c.distributeSlider, 100, 1, 50);
    setChecked(c.slideBox, true);
    for (vqCheckbox* box : c.randomizeAxis)
        setChecked(box, true);
    setChecked(c.moveXYZ, false);
    for (int i = 0; i < 3; ++i) {
        setShown(c.moveCaption[i], false);
        setShown(c.moveField[i], false);
        setShown(c.moveSpin[i], false);
    }
    if (c.direction) c.direction->setAngles(0, 0);
    for (vqRotation* dial : {c.commonRotation, c.localRotation, c.easyLocalRotation}) {
        if (dial) dial->setXYZ(0, 0, 0);
    }
}

}  // namespace pose_controls_impl

namespace pose_controls_impl {

// The pose pages' controls from their pages, the Easy strips' and the Advanced pane's column's
// from the frame.
PoseControlPointers poseControlsOf(OrvikAnimControlPanel& panel) {
    PoseControlPointers c;
    AnimControlFrame& frame = panel.frame();
    c.parentMenu = frame.poseParentMenu;
    c.resetPose = frame.resetPoseButton;

    ObjectPosePage& page = panel.objectPose();
    c.startAtCenter = page.startAtCenter;
    c.spread = page.bunchSpread;
    c.shuffle = page.shuffle;
    c.distribute = page.distribute;
    for (int i = 0; i < 3; ++i) {
        c.spreadAxis[i] = page.spreadAxes[size_t(i)];
        c.distributeAxis[i] = page.distributeAxes[size_t(i)];
        c.distributeSlider[i] = page.distributeSliders[size_t(i)];
        c.randomizeAxis[i] = page.randomizeAxes[size_t(i)];
        c.moveCaption[i] = page.moveCaptions[size_t(i)];
        c.moveField[i] = page.moveFields[size_t(i)];
        c.moveSpin[i] = page.moveArrows[size_t(i)];
    }
    c.bendMenu = page.bendDirection;
    c.faceUpMenu = page.faceUp;
    c.slideBox = page.slide;
    c.rotateAroundCaption = page.rotateAroundCaption;
    c.cylinderCenterCaption = page.cylinderCenterCaption;
    c.randomize = page.randomize;
    c.moveXYZ = page.moveByNumbers;
    c.move = page.move;
    c.direction = page.direction;
    c.localScale = page.localScale;
    c.globalScale = page.globalScale;
    c.commonRotation = page.commonRotation;
    c.localRotation = page.localRotation;

    c.easySpread = frame.easyBunchSpread;
    c.easyShuffle = frame.easyShuffleMenu;
    c.easyRandomize = frame.easyRandomize;
    c.easyMove = frame.easyMove;
    c.easyLocalRotation = frame.easyLocalRotation;
    for (int i = 0; i < 5; ++i)
        c.easyArrow[i] = frame.easyMoveArrows[i];

    PoseMotionActionTab& motion = page.motionTab;
    c.action = motion.action;
    c.actionTiming = motion.timing;
    c.knob = motion.rotation;
    // The motion tab's one fill is the knob's ground.
    c.knobFill = motion.fills.empty() ? nullptr : motion.fills.front();
    c.amount = motion.rate;
    c.offsetY = motion.offsetY;
    c.offsetX = motion.offsetX;
    c.commonCenter = motion.useCommonCenter;
    c.visibility = page.visibilityTab.visibility;
    c.visibilityTiming = page.visibilityTab.timing;
    PoseFragmentationActionTab& fragments = page.fragmentationTab;
    c.fragment = fragments.fragmentationOn;
    c.sliceIncrease = fragments.increaseSlices;
    c.centerOffsetCaption = fragments.centerOffsetCaption;
    for (int i = 0; i < 3; ++i)
        c.fragmentOffset[i] = fragments.centerOffset[size_t(i)];
    c.innerDockCaption = fragments.innerDockCaption;
    c.innerDock = fragments.innerDock;

    WarpPosePage& warp = panel.warpPose();
    c.warpStyle = warp.warpType;
    c.warpAxis = warp.warpAxis;
    c.warpGlobLoc = warp.warpSpace;
    c.warpWhat = warp.warpWhat;
    c.warpAmount = warp.amount;
    c.warpLimits = warp.limits;
    c.warpSmoothing = warp.smoothing;
    for (int i = 0; i < 3; ++i)
        c.warpCenter[i] = warp.centerOffset[size_t(i)];
    c.warpDirection = warp.direction;
    c.warpRotation = warp.rotation;
    c.warpLength = warp.waveLength;
    c.propagation = warp.propagation;
    c.ripple = warp.useRipple;
    c.numWaves = warp.numWaves;
    c.fadeWaves = warp.fadeWaves;
    c.clipWidth = warp.clipWidth;
    c.clipHeight = warp.clipHeight;
    c.easyWarpStyle = frame.easyWarpTypeMenu;
    c.easyWarpAxis = frame.easyWarpAxisMenu;
    c.easyWarpAmount = frame.easyWarpAmount;
    c.easyWarpLimits = frame.easyWarpLimits;
    c.easyWarpSmoothing = frame.easyLimitSmoothing;
    return c;
}

// A camera segment: its first element's camera names a member of the scene.
bool isCameraSegment(const AnimTrackSegment& segment) {
    const PtrArray<AnimElementCache*>& caches = segment.getElementCaches();
    return caches.count() > 0 && caches[0] && caches[0]->getCamera() != nullptr;
}

}  // namespace pose_controls_impl

// ================================================================ the panel's operations

int OrvikAnimControlPanel::updatePoseControls(AnimTrackSegment* segment) {
    namespace impl = pose_controls_impl;
    auto* pose = dynamic_cast<AnimPose*>(segment);
    // A camera pose has no controls of its own: they keep the previous segment's values.
    if (!pose || impl::isCameraSegment(*pose)) return 0;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    if (const WarpInstance* warp = pose->getAttachedBlock()) {
        impl::showWarpPose(controls, *warp);
    } else {
        impl::showObjectPose(controls, *pose, sceneManager().getFirstCamera());
    }
    return 0;
}

int OrvikAnimControlPanel::updatePoseDependentControls(bool, bool resetActionValues) {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::adaptToPoseChoices(controls, resetActionValues);
    return 0;
}

int OrvikAnimControlPanel::resetPoseControls() {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::resetArrangementControls(controls);
    return 0;
}

void OrvikAnimControlPanel::readPoseSettingsControls(AnimPoseSettings& out, int commandId,
                                                     int commandValue) {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::readArrangement(controls, out, commandId, commandValue);
}

void OrvikAnimControlPanel::readPoseActionControls(AnimPathAction& out, int commandId) {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::readAction(controls, out, commandId);
}

void OrvikAnimControlPanel::readPoseVisibilityAction(AnimVis& vis, int) {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::readVisibility(controls, vis);
}

void OrvikAnimControlPanel::readWarpControls(WarpInstance& warp) {
    namespace impl = pose_controls_impl;
    impl::PoseControlPointers controls = impl::poseControlsOf(*this);
    impl::readWarp(controls, warp);
}
