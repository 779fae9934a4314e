#pragma once
// The pose pages' editing commands of the Animation Controls panel: the object pose page's
// arrangement (Pose Positioning), its three action tabs (motion and visibility actions and
// fragmentation) and the warp pose page. Each change reads the whole page (or tab) into a fresh
// record and gives it to the current pose, so that the pose always holds what the page shows;
// the track is then prepared again from the pose and the scene shown at the current frame.
//
// Undo: one named step per edit, taken where the control's change opens it (a slider's press, a
// box's toggle, a typed value) or with a menu's choice; a drag is one step. Fragmentation changes
// the scene's objects (fragments are cut), so its steps hold the whole scene; the other edits
// hold every track. Nothing is recorded while there is no pose of the page's kind to edit.
//
// UI thread only.

#include "toolkit/controls/vq_control_change.h"

class OrvikAnimControlPanel;

namespace animposeedits {

// What an id of the pose pages edits.
enum class PoseEdit {
    none,                  // not an editing control of these pages
    actionTab,             // a tab button of the action tabs: which tab shows
    arrangement,           // a Pose Positioning control
    motionAction,          // the motion action tab's menu and controls
    visibilityAction,      // the visibility action tab's menu and Timing
    fragmentationSwitch,   // the fragmentation tab's on/off box
    fragmentationOptions,  // "Options...": the Fragmentation Options dialog
    fragmentationValue,    // Increase Slices, Center Offset X/Y/Z, Inner Surface Dock #
    warp,                  // a control of the warp pose page
};

PoseEdit poseEditOf(int id);

// Runs the edit for the change. True when the tracks (or the scene) changed; the caller then
// announces it.
bool runPoseEdit(OrvikAnimControlPanel& panel, PoseEdit edit, const vqControlChange& change);

}  // namespace animposeedits
