#include "app/anim_controls/orvik_direction_control.h"

#include "app/anim_controls/orvik_anim_controls.h"

bool OrvikDirectionControl::onMouseDown(vqEvent& event) {
    OrvikDirectionBall::onMouseDown(event);
    anim_control_hooks::controlPressed(*this);
    return true;
}

bool OrvikDirectionControl::onMouseUp(vqEvent& event) {
    OrvikDirectionBall::onMouseUp(event);
    anim_control_hooks::controlReleased(*this);
    return true;
}
