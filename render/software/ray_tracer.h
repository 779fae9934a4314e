#pragma once
// Ambient occlusion and the ray tracer: how open the hemisphere above a surface point is, the
// per-vertex occlusion stored on an object's render geometry before the pixel loops, and a frame
// rendered by casting camera rays. Called on the interface thread; the loops inside run in
// parallel over data prepared before them.

#include "core/vectors.h"

class Object;
struct SamplingJob;

// How open the hemisphere around `normal` is at `point` of `object`: 1 fully open, 0 fully
// occluded, from `rayCount` rays reaching `distance`. A hit on `excludedFace` of the same object
// does not count. With no object it only makes sure the direction sets exist and returns 0.
double sampleOcclusion(int rayCount, double distance, const Object* object, const Vector3& normal,
                       const Vector3& point, int excludedFace, bool* hitOut = nullptr,
                       bool debug = false);

// With `compute` set fills the object's per-vertex occlusion (in parallel); otherwise clears it.
void computeVertexOcclusion(bool compute, Object* object, int rayCount, double distance);

// Renders the job's frame by casting camera rays: 0, or -1 when cancelled.
int rayTraceFrame(SamplingJob& job);
