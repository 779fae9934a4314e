#pragma once
// Ambient occlusion and the ray tracer: how open the hemisphere above a surface point is, the
// per-vertex occlusion stored on an object's render geometry before the pixel loops, and a frame
// rendered by casting camera rays. Called on the interface thread after the pass's preparation
// (render/software/sampling_preparation.h); the loops inside run in parallel over data prepared
// before them, and their results do not depend on the number of threads.

#include "core/arrays.h"
#include "core/vectors.h"

class Object;
struct SamplingJob;

// How open the hemisphere around `normal` is at `point` (world space) of `object`: 1 fully open,
// 0 fully occluded, from the direction set of `rayCount` rays (4, 36, 64, 144 or 256; any other
// count takes the 16-ray set) cast through the scene's prepared ray tree up to `distance`. A ray
// hitting something at t contributes t / distance, a ray below the tangent plane or missing 1;
// the result is the mean squared. A hit on `excludedFace` of the same object does not count.
// With the render-wide shadows off the result is 1. With no object it only makes sure the
// direction sets exist and returns 0. `hitOut` is cleared; `debug` is not used.
double sampleOcclusion(int rayCount, double distance, const Object* object, const Vector3& normal,
                       const Vector3& point, int excludedFace, bool* hitOut = nullptr,
                       bool debug = false);

// The direction set sampleOcclusion takes for a ray count: unit vectors over the hemisphere
// around +y.
const Vector3Array& occlusionDirectionSet(int rayCount);

// With `compute` set fills the object's per-vertex occlusion (the render geometry's vertex values,
// at the vertices' world positions and normals; in parallel); otherwise clears it.
void computeVertexOcclusion(bool compute, Object* object, int rayCount, double distance);

// What a frame cost: the camera rays cast (grid points and supersamples) and the pixels
// supersampled.
struct RayTraceCounts {
    long cameraRays = 0;
    long supersampledPixels = 0;
};

// Renders the job's frame by casting camera rays: 0, or -1 when cancelled or when the scene has
// no camera. With counts, what the frame cost is added to them. The pass's preparation must have run for the scene (prepareSceneForSampling and
// warmUpObjectMaterials); a ray tree dropped since (an object's geometry recomputed) is rebuilt
// first. An exception raised while shading is carried out of the parallel loops and raised again
// on the calling thread.
int rayTraceFrame(SamplingJob& job, RayTraceCounts* counts = nullptr);
