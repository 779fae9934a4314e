#include "app/anim_controls/anim_pose_pages.h"

#include "app/anim_controls/orvik_anim_control_panel.h"

void ObjectPosePage::build(OrvikAnimControlPanel&) {}

void WarpPosePage::build(OrvikAnimControlPanel&) {}

void CameraPosePage::build(OrvikAnimControlPanel&) {}
