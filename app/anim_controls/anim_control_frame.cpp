#include "app/anim_controls/anim_control_frame.h"

#include "app/anim_controls/orvik_anim_control_panel.h"

void AnimControlFrame::build(OrvikAnimControlPanel&) {}
