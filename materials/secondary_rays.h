#pragma once
// Secondary rays of the shading: the reflected and refracted rays traced from a shaded point
// through the scene's ray caster (MaterialServices::castRay), and the shading of what a traced
// ray hit. Both run inside the renderers' parallel loops.
//
// The tracer polls the render's cancel flag (MaterialServices::pollCancelled) on its first call
// and then whenever more than 200 ms have passed; once a poll reports a cancel every trace gives
// (0, 0, 0, 0), and every call polls again until the cancel is cleared.

#include "core/vectors.h"

class Scene;
struct SurfacePoint;
struct TracedRay;

// Rays deeper than this are never cast, whatever the caster's own bounce limit.
inline constexpr int kMaxSecondaryRayDepth = 64;

// A secondary ray that could add less than this to its pixel is not cast: its whole branch could
// change an 8-bit picture by half a level at most, while a surface both transparent and
// reflective would otherwise double its rays at every bounce.
inline constexpr double kMinSecondaryRayWeight = 1.0 / 512.0;

// Whether blurred reflections or fuzzy transparency of numRays rays and that spread spread their
// rays at the point. Only a point seen directly does: deeper in the ray tree one ray along the
// mean direction stands for the set, so a tree grows by one ray per bounce and branch instead of
// by the ray count (up to 256) at every bounce; the blur of what is seen in a reflection or
// through glass is what goes.
bool spreadsSecondaryRays(const SurfacePoint& point, int numRays, double spread);

// The summed colour of a reflected ray (when reflectWeight > 0) and a refracted ray (when
// refractWeight > 0) from the point; the weights do not scale the result, they say what share of
// the point's colour each ray makes up at most, and a ray whose share of the pixel (times the
// point's rayWeight) falls below kMinSecondaryRayWeight is not cast. refraction is the
// index of the material (entering) or of the medium left (leaving); 1 or not above 0 passes
// straight through. A ray beyond the critical angle is reflected inside the surface. A sample
// direction (around +y) is turned onto the refracted direction; without refraction it replaces
// the incoming direction. The incoming direction defaults to the eye towards the point.
// falloffEnd > 0 limits the rays and fades hits from falloffStart to falloffEnd.
float* traceSecondaryRays(float out[4], Scene* scene, SurfacePoint& point, double reflectWeight,
                          double refractWeight, double refraction, double falloffStart,
                          double falloffEnd, const Vector3* sampleDirection,
                          const Vector3* incomingDirection);

// Shades the hit of a cast ray through the hit part's whole material stack (each layer's mapping,
// tiling and blend). The result is left as it was when no layer there has a material. A surface that is not opaque
// is added to the ray's exclusions (a fragment's parent in its place).
void shadeRayHit(TracedRay& ray, float result[4]);

// The refracted direction of the unit direction d through a surface of unit normal n (facing
// against d when entering) with the index; total internal reflection reflects. Zero stays zero.
Vector3 refractDirection(const Vector3& d, const Vector3& n, double refraction);
