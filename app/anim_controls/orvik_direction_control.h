#pragma once
// OrvikDirectionControl: the Animation Controls panel's direction ball. It draws as the Forces
// panel's (OrvikDirectionBall) and, like the rest of its family (orvik_anim_controls.h), tells
// the timeline of its press and release.

#include "app/panes/orvik_direction_ball.h"

class OrvikDirectionControl : public OrvikDirectionBall {
  public:
    using OrvikDirectionBall::OrvikDirectionBall;

    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
};
