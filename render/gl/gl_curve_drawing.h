#pragma once
// Flat outlines in the 2D drawing and the profile-editing display of the OpenGL views: a
// flattened profile's contours in colours that follow the selection, the anchor squares and
// corner-radius circles of an outline's curves, and the Bezier tangent lines, handle dots and
// open-end marks. Everything is drawn at z = 0 in the current model-view, with sizes given in
// pixels turned into scene units through the parameters' orthographic pixel size p.
//
// Composites that are parametric shapes show their contour only: no points, no handles.
// Bezier curves keep their points as anchor, handle, handle, anchor...: point 3k is an anchor,
// 3k + 1 the handle after it and 3k + 2 the handle before anchor 3k + 3.

class InputProfile2;
class ProfileGeometry;
class Scene;
class ViewRenderParams;

// The half size in pixels of the square drawn at a point (the views' tools use it too), and the
// radius in pixels of a handle dot.
constexpr double kHandleSize = 3.0;
constexpr double kHandleDotRadius = 3.0;

// The contours of the flattened profile (nothing without one), coloured by the selection of the
// object (selected, primary) and of the composite each contour was flattened from; contours of
// closed composites are drawn closed. The blend, alpha-test and lighting state is put back.
void drawProfileOutline(const InputProfile2* outline, const ProfileGeometry* flattened,
                        const ViewRenderParams& params, double opacity, bool selected, bool primary,
                        bool parentSelected);

// The anchor squares and dotted corner circles of the outline's free composites; at half
// strength (blended) unless fullStrength, which also draws the corners of the highlighted corner
// type solid.
void drawCurvePoints(Scene* scene, const ViewRenderParams& params, const InputProfile2* outline,
                     bool fullStrength);

// The tangent lines and handle dots of the outline's Bezier curves (solid lines and dots for
// user-placed handles, dashed lines and no dots for automatic ones), the squares of linear
// curves, and outside the profile-editing display the marks of an open composite's ends.
// Nothing when the parameters hide the handles.
void drawCurveHandles(Scene* scene, const ViewRenderParams& params, const InputProfile2* outline,
                      bool anchorsOnly);

// A disc of nine fan vertices, and a circle of 34 loop vertices, around (x, y) at height z.
void drawFilledDisc(double x, double y, float radius, double z);
void drawCircle(double x, double y, float radius, double z);
// The outline counterpart of drawFilledDisc: a loop of 17 points, at 0 degrees and then every
// 22.5 degrees from 11.25, in single precision.
void drawCircleCoarse(double x, double y, float radius, double z);
