#pragma once
// The selection frame as the vector drawing view shows it: the transform box of the selected
// paths (its outline two pixels wide in the outline-path colour, the eight red handle squares,
// the rotate handle over the middle of the top edge and the pivot cross), at exactly the points
// the OpenGL views draw it (render/transform_box_geometry.h); and the rubber band being
// stretched.

#include "app/views/selection_frame.h"
#include "geometry/ortho_pixel_mapping.h"
#include "platform/rect.h"

namespace platform {
class Canvas;
}

void drawSelectionFrame(platform::Canvas& canvas, const OrthoPixelMapping& mapping,
                        const SelectionFrame& frame);

// A thin rectangle between two view points.
void drawMarquee(platform::Canvas& canvas, const platform::Point& from, const platform::Point& to);
