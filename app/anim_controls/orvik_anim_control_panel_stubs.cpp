// The panel's operations that are not built yet: each answers as a panel with nothing to show
// or change would (0, false, nothing filled), so that the panel can be made, routed and
// refreshed meanwhile. One operation a block; a block goes when its operation is built.

#include "app/anim_controls/orvik_anim_control_panel.h"


bool OrvikAnimControlPanel::onEasyControlCommand(vqEvent&) {
    return false;
}

void OrvikAnimControlPanel::fillPresetMenus() {}

bool OrvikAnimControlPanel::askPresetName(char*) {
    return false;
}

int OrvikAnimControlPanel::onPosePresetMenu(vqEvent&) {
    return 0;
}

int OrvikAnimControlPanel::onPoseActionPresetMenu(vqEvent&) {
    return 0;
}

int OrvikAnimControlPanel::onTransitionPresetMenu(vqEvent&) {
    return 0;
}

int OrvikAnimControlPanel::onPathActionPresetMenu(vqEvent&) {
    return 0;
}

int OrvikAnimControlPanel::onFragmentationPresetMenu(vqEvent&) {
    return 0;
}

void OrvikAnimControlPanel::showSegmentTimesAsText() {}

void OrvikAnimControlPanel::readSegmentTimesFromText() {}
