#pragma once
// The layout of a gradient over a plane: a point is carried into gradient space, turned into a
// ramp parameter t by the gradient's type (its distance along a line, its angle around the
// origin, its distance from the origin as a circle, a square or a triangle), optionally through
// a table of repeating bands of growing width, and the colour is looked up at t.
//
// evaluateGradientShader lays a gradient out with the default geometry: identity placement, no
// stretch, no flip, no bands. Linear then runs from t = 1 at x = 0 down to t = 0 at x = 1, Radial
// covers the full circle, MirrorWrap reaches t = 0.999 opposite the start direction. The effect
// preview (the gradient preset manager) builds a geometry of its own from a GradientUnit.

#include <vector>

#include "core/matrix4.h"
#include "core/vectors.h"

class Gradient;

struct GradientGeometry {
    // From picture or texture space into gradient space (row vectors, core/matrix4.h).
    Matrix4 toGradient;
    double baseWidth = 1.0;            // the first band width of the distance types
    double linearScale = 1.0;          // distance to t, without bands
    double rotation = 0.0;             // degrees, kept for reference
    double angle = 360.0;              // degrees, kept for reference
    double radialScale = 1.0 / 360.0;  // degrees to t, without bands
    bool stretchOn = false;
    double stretch = 1.0, stretchSquared = 1.0;
    bool flip = false;
    double shift = 0.0;  // the ramp offset of the colour lookup
    // Bands: widths, their inverses and the running sums of the widths, all of one length.
    std::vector<double> bandWidths, bandInverseWidths, bandEdges;
    double asymmetry = 0.0;  // above 0: the Circle bands have shifted centres
    Vector2 asymmetryDirection{0.0, 0.0};
    std::vector<Vector2> bandCentres, bandOffsets;

    // The ramp parameter of a band lookup of v; false beyond the last edge.
    bool bandParameter(double v, double& t) const;
};

// The RGBA (0..1) of the gradient at the point, or only out[3] (the opacity) without wantColour.
// The point is carried into gradient space in place. Points outside the bands give (0, 0, 0, 0).
// With keepDirection the Linear and MirrorWrap ramps are not turned round.
void evaluateGradient(const Gradient& g, double point[3], bool wantColour, int edgeMode,
                      const GradientGeometry& geo, float out[4], bool keepDirection);

// out cleared, then the gradient at the point with the default geometry and the Repeat edges.
float* evaluateGradientShader(float out[4], const Gradient& g, double point[3], bool wantColour);

// The largest of three.
double maxOfThree(double a, double b, double c);
