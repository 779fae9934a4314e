// The Easy strips' controls: each has an Advanced twin that edits the same setting, and only the
// twins' handlers change the model. An Easy control's change is copied into its twin with the
// twin's own setters (which redraw it), and the change then goes on under the id the twin's
// handler takes, so that the edit is the twin's, with the values the twin now shows, and the
// twin shows what the Easy control set.
//
// Three changes go on under an id that is not the twin's own: the Easy "Cascade" as the Advanced
// "Frag Cascade" (10143), "Bunch/Spread" and "Randomize" as their groups' "Z" boxes (10194,
// 10259). Each lands in the handler of the twin's whole group, which reads the group, so the
// effect is the twin's.

#include <algorithm>
#include <iterator>

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/pose_control_values.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_direction.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// What of the Easy control its twin receives.
enum class EasyCopy {
    sliderValue,    // the first handle
    sliderHandles,  // both handles
    menuItem,       // the item of the same value
    knobValues,     // both values, and whether the second is shown
    rotation,       // the three angles
    moveArrow,      // the move direction of the arrow (the arrows act as one choice)
};

struct EasyForwarding {
    int easyId;
    int twinId;
    int resentId;
    EasyCopy copy;
};

constexpr EasyForwarding kEasyForwardings[] = {
    {10110, 10109, 10109, EasyCopy::menuItem},       // Cascade Order
    {10126, 10125, 10125, EasyCopy::sliderValue},    // Start Smoothing
    {10129, 10128, 10128, EasyCopy::sliderValue},    // End Smoothing
    {10132, 10131, 10131, EasyCopy::sliderHandles},  // Arch
    {10135, 10134, 10134, EasyCopy::knobValues},     // Arch Direction
    {10144, 10141, 10143, EasyCopy::sliderValue},    // Cascade
    {10149, 10148, 10148, EasyCopy::sliderHandles},  // Ease
    {10195, 10191, 10194, EasyCopy::sliderValue},    // Bunch/Spread
    {10197, 10196, 10196, EasyCopy::menuItem},       // Shuffle
    {10260, 10256, 10259, EasyCopy::sliderValue},    // Randomize
    {10268, 10267, 10267, EasyCopy::sliderValue},    // Move
    {10277, 10276, 10276, EasyCopy::rotation},       // Rotate Around Local Centers
    {10270, 10269, 10269, EasyCopy::moveArrow},      // up
    {10271, 10269, 10269, EasyCopy::moveArrow},      // left
    {10272, 10269, 10269, EasyCopy::moveArrow},      // down
    {10273, 10269, 10269, EasyCopy::moveArrow},      // right
    {10274, 10269, 10269, EasyCopy::moveArrow},      // forwards, or backwards on a double click
    {10343, 10348, 10348, EasyCopy::menuItem},       // warp type
    {10344, 10349, 10349, EasyCopy::menuItem},       // warp axis
    {10345, 10352, 10352, EasyCopy::sliderValue},    // Warp Amount
    {10346, 10353, 10353, EasyCopy::sliderValue},    // Warp Limits
    {10347, 10354, 10354, EasyCopy::sliderValue},    // Limit Smoothing
};

constexpr int kFirstArrowId = 10270, kArrowCount = 5;
constexpr int kForwardBackwardArrowId = 10274;
// The forwards/backwards arrow's pictures: its face, and its on face for each direction.
constexpr int kForwardBackwardFace = 1051, kForwardOnFace = 1052, kBackwardOnFace = 1066;

struct DirectionAngles {
    double horizontal;
    double vertical;
};

// The move direction an arrow stands for; for the forwards/backwards arrow, backwards only on
// its double click (value 1), which follows the click that already set forwards.
DirectionAngles arrowDirection(int arrowId, int value) {
    switch (arrowId) {
        case 10270:
            return {90, 0};
        case 10271:
            return {0, 90};
        case 10272:
            return {-90, 0};
        case 10273:
            return {0, -90};
        default:
            return value == 1 ? DirectionAngles{0, 180} : DirectionAngles{0, 0};
    }
}

const EasyForwarding* forwardingOf(int easyId) {
    const auto* found =
        std::find_if(std::begin(kEasyForwardings), std::end(kEasyForwardings),
                     [easyId](const EasyForwarding& f) { return f.easyId == easyId; });
    return found == std::end(kEasyForwardings) ? nullptr : found;
}

// The pressed arrow on, the four others off; the forwards/backwards arrow first shows the
// direction it now stands for.
void showPressedArrow(const OrvikAnimControlPanel& panel, int arrowId, bool backwards) {
    if (arrowId == kForwardBackwardArrowId) {
        if (auto* arrow = panel.findControlAs<vqPictureButton>(arrowId)) {
            const int onFace = backwards ? kBackwardOnFace : kForwardOnFace;
            arrow->setNormalPicture(kForwardBackwardFace);
            arrow->setHoverPicture(kForwardBackwardFace);
            arrow->setOnPicture(onFace);
            arrow->setPressedPicture(onFace);
        }
    }
    for (int id = kFirstArrowId; id < kFirstArrowId + kArrowCount; ++id) {
        if (auto* arrow = panel.findControlAs<vqPictureButton>(id))
            id == arrowId ? arrow->setOn() : arrow->setOff();
    }
}

// The Easy control's value put into its twin, as the row says.
void copyIntoTwin(const OrvikAnimControlPanel& panel, const EasyForwarding& row, int value) {
    switch (row.copy) {
        case EasyCopy::sliderValue:
        case EasyCopy::sliderHandles: {
            auto* from = panel.findControlAs<vqSlider>(row.easyId);
            auto* to = panel.findControlAs<vqSlider>(row.twinId);
            if (!from || !to) return;
            to->setValueRaw(from->getValue());
            if (row.copy == EasyCopy::sliderHandles) to->setSecondValue(from->getSecondValue());
            return;
        }
        case EasyCopy::menuItem: {
            auto* from = panel.findControlAs<vqMenu>(row.easyId);
            auto* to = panel.findControlAs<vqMenu>(row.twinId);
            if (from && to) to->selectItemById(from->getSelectedValue());
            return;
        }
        case EasyCopy::knobValues: {
            auto* from = panel.findControlAs<vqDirectionKnob>(row.easyId);
            auto* to = panel.findControlAs<vqDirectionKnob>(row.twinId);
            if (!from || !to) return;
            to->setTwoValues(from->hasTwoValues());
            to->setValue1(from->getValue1());
            to->setValue2(from->getValue2());
            return;
        }
        case EasyCopy::rotation: {
            auto* from = panel.findControlAs<vqRotation>(row.easyId);
            auto* to = panel.findControlAs<vqRotation>(row.twinId);
            if (!from || !to) return;
            double angles[3] = {};
            from->getXYZ(angles);
            to->setXYZ(angles[0], angles[1], angles[2]);
            return;
        }
        case EasyCopy::moveArrow: {
            const DirectionAngles angles = arrowDirection(row.easyId, value);
            showPressedArrow(panel, row.easyId,
                             row.easyId == kForwardBackwardArrowId && value == 1);
            // The move amount stays: the twin's handler reads amount and direction together.
            if (auto* direction = panel.findControlAs<vqDirection>(row.twinId))
                direction->setAngles(angles.horizontal, angles.vertical);
            return;
        }
    }
}

}  // namespace

bool OrvikAnimControlPanel::onEasyControlCommand(const vqControlChange& change) {
    const EasyForwarding* row = forwardingOf(change.id);
    const std::optional<int> value = commandValueOf(change);
    if (!row || !value) return false;
    copyIntoTwin(*this, *row, *value);
    // The change keeps its phase: a drag's press opens the twin's edit (one undo step per drag)
    // as the twin's own press would.
    vqControlChange passed = change;
    passed.id = row->resentId;
    takeChange(passed, platform::isKeyDown(platform::Key::Shift));
    return false;
}

bool OrvikAnimControlPanel::isForwardBackwardDoubleClick(const vqControlChange& change) {
    const vqClick* click = change.get<vqClick>();
    return click && click->count == 2 && change.id == kForwardBackwardArrowId;
}
