#pragma once
// The quick angle functions of the texture mappings: the spherical and cylindrical mappings run
// once per vertex and once per shaded sample, so they take these approximations instead of the
// library's exact functions. The mappings' results (and the files baked from them) depend on
// these exact approximations, so they are kept as they are rather than made more precise.

// The angle of (x, y) in radians, from -pi to pi, by a rational approximation that is exact at
// the multiples of pi/4 and off by at most about 0.07 between them. (0, 0) gives pi/2.
double fastAtan2(double y, double x);

// The arc sine in radians of x in [-1, 1], interpolated in a table of 1001 samples (0 at 0 and
// +-1.57079635 at the ends). Values outside [-1, 1] are taken as the nearer end; a value that is
// not a number gives 0.
double tableAsin(double x);
