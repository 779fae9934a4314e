#pragma once
// The placement of a gradient effect over a picture, prepared from its GradientUnit: the turn,
// the angle and size scales, the stretch, the flip and shift, and the table of repeating bands
// (geometrically growing widths, and for shifted Circle bands their centres). The effect preview
// builds one per picture and samples points relative to the unit's start position.

#include "core/matrix4.h"
#include "core/vectors.h"
#include "materials/gradient_geometry.h"

class GradientUnit;

struct GradientPreviewLayout {
    GradientGeometry geometry;
    int edgeMode = 1;  // the unit's outer edges, as the colour lookup numbers them
};

// The rotation about z by -degrees; exact quarter turns within 0.001 of 0, 90, 180 and 270 so
// that axis-aligned gradients stay free of rounding.
Matrix4 makeQuarterTurnRotation(double degrees);

// The layout of the unit over a width x height picture whose start position is start (pixels).
GradientPreviewLayout makeGradientPreviewLayout(const GradientUnit& unit, int width, int height,
                                                const Vector2& start);
