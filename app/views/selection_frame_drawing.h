#pragma once
// The selection frame as the vector drawing view shows it: a plain outline of the box with its
// eight handle squares, the pivot (a small circle with a cross) and the rotate handle on its
// stalk above the top edge; and the rubber band being stretched.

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
