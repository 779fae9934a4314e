#pragma once
// The shape generators: the closed shapes behind the parametric composites and the standard
// faces (centred on the origin, counter-clockwise, starting at a fixed point), the fixed bevel
// profiles (open paths rising from (0, 0) to (0, height)), the standard-shape builder that fills a
// new profile's outline, and the square frame outline.

#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"

// Closed shapes of width w and height h about the origin.
CompositeCurve2 makeRectangleShape(double w, double h);
// Corners rounded by circular fillets of radius roundness x half the shorter side (0 to 1).
CompositeCurve2 makeRoundRectShape(double w, double h, double roundness);
// Four Bezier quarters (handle factor 0.55228474983), starting at the right.
CompositeCurve2 makeEllipseShape(double w, double h);
// A regular polygon inscribed in the w x h ellipse, first corner at the top (3 sides at least).
CompositeCurve2 makePolygonShape(double w, double h, int sides);
// Tips on the w x h ellipse (the first at the top), valleys at innerRatio of it; tip and valley
// corners rounded by fillets taking up to half of each edge (roundness 0 to 1).
CompositeCurve2 makeStarShape(double w, double h, int points, double innerRatio,
                              double tipRoundness, double valleyRoundness);
// A cross: a horizontal bar of horizThickness x h and a vertical bar of vertThickness x w, their
// centres at horizOffset of the height (from the bottom) and vertOffset of the width (from the
// left); bars are kept inside the box.
CompositeCurve2 makePlusShape(double w, double h, double horizThickness, double vertThickness,
                              double horizOffset, double vertOffset);
// Teeth on the w x h ellipse, the first centred at the top: a tooth takes tipWidth of its pitch
// at the tip and rootWidth of it at the root, the valleys reach valleyDepth of the radius in, and
// a hole of holeSize x the radius (none at 0) is a second, clockwise path.
CompositeCurve2 makeGearShape(double w, double h, int teeth, double tipWidth, double rootWidth,
                              double valleyDepth, double holeSize);

// The fixed bevel profiles, open paths from (0, 0) to (0, h) with x the bevel's reach:
// 1: a round bevel, one Bezier arch (0, 0), (w, h/3), (w, 2h/3), (0, h) (also the default lathe
//    path);
// 2: variant 0 a chamfer at both faces, straight out to (w, d) and back in from (w, h - d) with
//    d = min (w, h / 2); variant 1 the front chamfer only, (0, 0), (w, d), (w, h);
// 3: a rounded front edge, a quarter circle of radius min (w, h) from (0, 0) to (w, r), then
//    straight on to (w, h).
CompositeCurve2 makeBevelShape1(double w, double h);
CompositeCurve2 makeBevelShape2(double w, double h, int variant);
CompositeCurve2 makeBevelShape3(double w, double h);

// Fills the outline with one standard shape (kinds 1 to 10: bevel 1, bevel 2 variants 0 and 1,
// rectangle, rounded rectangle (parametric, roundness 0), ellipse, bevel 3, hexagon, five-point
// star, plus) of width by height; any other kind leaves one empty composite. Then joins, bevel
// orientation. The family code (0 for kind 2, else 2) goes to familyCode when given. Returns 0.
int makeStandardShape(InputProfile2& outline, int kind, int width, int height,
                      int* familyCode = nullptr);

// The square (0, 0)-(0.9, 0.9) with the inner square (0.1, 0.1)-(0.8, 0.8) as a hole.
InputProfile2 makeSquareFrameOutline();
