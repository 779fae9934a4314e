#pragma once
// The grid of the bevel profile editor: in place of the orthographic grid, a band 40 units wide
// from the profile's front (0) to its back (100) in which no grid line runs, its ends and sides
// drawn in the axis colour, and the labels OUTSIDE (the perimeter's side), HOLES, FRONT and BACK
// along it. The band runs along y, from (-20, 0) to (20, 100), with the parameters'
// `profileOutlineFlag` set, else along x from (0, -20) to (100, 20). Without the second-profile
// flag (`showSecondProfile`) the plain orthographic grid is drawn instead.
//
// Reads the ortho rectangle and pixel size the frame set-up wrote into the parameters. The GL
// attribute state and the model-view matrix are left as they were found.

#include "core/vectors.h"

class Camera;
class Scene;
class ViewRenderParams;

// Labels over a background: grey (0.15) over a light one (luminance 0.5 or more), else white.
ColorF contrastLabelColor(const ColorF& background);

void drawProfileEditGrid(Scene* scene, const ViewRenderParams& params, Camera* camera);
