#pragma once
// The bevel profile views: an extrusion style's perimeter and hole profiles as polylines in an
// orthographic frame, front (y = 0) to back (y = 100), or a lathe's outline between its open
// ends, with the editing marks over them: anchor points, the material intervals' boundary arrows
// and start pins, a material icon on each interval, and what a drag carries.
//
// Two layouts share the drawing:
//  - material splits: the perimeter mirrored to x' = -33 - x, the hole at its own x, with the
//    view's own labels (OUTSIDE, HOLES, FRONT, BACK) and stippled guide lines;
//  - band editor: the perimeter mirrored to x' = -20 - x, the hole moved to x' = 20 + x, either
//    side of the 40-unit band that the profile edit grid draws with its labels (and which this
//    drawing draws first, in place of its own labels and guides).
//
// Marks keep their size on screen: every size is a multiple of the pixel size, W / output
// width, W being the camera's ortho width spread across the view's width in square pixels as
// the camera set-up draws it (a view of any shape maps pixels as the scene views do).
// The GL attribute state and both matrix stacks are left as they were found.

#include <vector>

#include "core/vectors.h"

class Camera;
class CompositeCurve2;
class ObjectX;
class ObjectXStyle;
class Profile;
class Scene;
class ViewRenderParams;

enum class ProfileViewLayout { materialSplits, bandEditor };

// What the drawing reads of an editor's state (and the vertical range it writes back).
struct ProfileViewState {
    enum Flag {
        kShowAnchors = 1,
        kShowIntervals = 2,
        kDraggingIntervalEnd = 4,
        kDraggingMaterial = 8,
    };
    // The marks a drag shows, by what it took.
    enum DragMode { kNoDrag = 0, kFrontFace = 1, kBackFace = 2, kInterval = 3 };
    enum Side { kPerimeter = 0, kHole = 1, kNoSide = 2 };
    static constexpr int kNoMaterial = -2;

    ObjectXStyle* style = nullptr;  // none: nothing but the frame is drawn
    ProfileViewLayout layout = ProfileViewLayout::materialSplits;
    double zoom = 0.2;  // the flattening's chord tolerance
    int flags = 0;
    int side = kNoSide;  // the side a drag is on
    // Where the pointer is, in view coordinates (as drawn), and the way a dragged boundary's
    // arrow points there (view coordinates, unit).
    Vector2 cursor{0, 0};
    Vector2 dragDirection{0, 1};
    // Where the dragged boundary would land along its contour (-1: off the profile).
    double dragFraction = -1;
    int contour = -1;   // the selected contour (-1: none)
    int interval = -1;  // the selected boundary's interval / the selected interval
    int draggedMaterial = kNoMaterial;
    int dragMode = kNoDrag;
    // Per contour, the fractions along it (0 to 1) of its anchors: a boundary there sits on a
    // corner of the outline and its arrow is drawn hollow.
    std::vector<std::vector<double>> perimBreaks, holeBreaks;
    // Written by the drawing: the vertical range shown (front and back, or the lathe's ends
    // widened by 25 each way).
    double minimumY = 0, maximumY = 100;
};

// The shown x of a profile's x on a side of the layout.
double profileDisplayX(ProfileViewLayout layout, int side, double x);
// The profile x shown at a view x (profileDisplayX undone).
double profileLocalX(ProfileViewLayout layout, int side, double displayX);

// The vertical range of the style (see ProfileViewState::minimumY).
void profileVerticalRange(ObjectXStyle& style, double& minimum, double& maximum);

// The composite of the outline as its interval fractions run: an open one from its lower end.
// False without that composite.
bool upwardComposite(Profile* profile, int index, CompositeCurve2& out);

// Sets the frame up (the ortho rectangle into the parameters, the frame's base state, the
// camera), draws the profiles of the state's style with their marks and, with the parameters'
// view-border flag, the border. State null: the frame alone. 0.
int drawProfileView(Scene* scene, ViewRenderParams& params, Camera& camera, ObjectX* object,
                    ProfileViewState* state);

// A material icon: 13 x 13 RGB bytes, bottom row first, for material index 0 to 5 and one for any
// other index.
const unsigned char* materialIconPixels(int materialIndex);
constexpr int kMaterialIconSize = 13;
