// The vector view's Pen tool. For now a click selects at point level, as the Arrow's point
// selection does; drawing new points comes with the Pen's own rules.

#include "app/views/orvik_scene_view_vector.h"

void OrvikSceneViewVector::penTool(vqEvent& event, int phase, int, bool shift, bool, bool) {
    if (phase == 2 && !moved_) selectAt(event.point.x, event.point.y, shift);
}
