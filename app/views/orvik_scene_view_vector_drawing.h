#pragma once
// The picture of the vector drawing view: an outline drawn flat through a pixel mapping, each path
// as the line it traces, its anchors as small squares (filled when selected) and the Bezier
// handles of the selected anchors as dots joined to their anchor. A selected path is drawn wider
// and in the selection colour. The drawing reads the outline and never changes it.

#include <vector>

#include "geometry/ortho_pixel_mapping.h"
#include "platform/rect.h"
#include "platform/rgb.h"

class CompositeCurve2;
class InputProfile2;

namespace platform {
class Canvas;
}

struct VectorViewLook {
    platform::Rgb background{200, 200, 200};
    platform::Rgb path{0, 0, 0};
    platform::Rgb selectedPath{40, 120, 255};
    platform::Rgb anchor{0, 0, 0};
    platform::Rgb anchorFill{255, 255, 255};
    platform::Rgb selectedAnchor{0, 70, 220};
    platform::Rgb handle{220, 30, 30};
    // Half the side of an anchor's square, in pixels; a handle's dot is as wide.
    int pointRadius = 3;
};

// The pixels a path passes through, one polyline per curve (each Bezier segment cut into steps
// about four pixels long, at most 64), appended to lines.
void appendPathPixels(const CompositeCurve2& path, const OrthoPixelMapping& mapping,
                      std::vector<std::vector<platform::Point>>& lines);

// Fills the rectangle with the background and draws the outline (null: nothing) over it.
void drawVectorPicture(platform::Canvas& canvas, const platform::Rect& area,
                       const OrthoPixelMapping& mapping, const InputProfile2* outline,
                       const VectorViewLook& look);
