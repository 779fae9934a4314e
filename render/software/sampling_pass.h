#pragma once
// The sampling render driver: one frame of a scene rendered into a float RGBA picture by the
// software renderer (render method 1: the scan-conversion rasterizer, scene_rasterizer.h, whose
// pixel coverage is shaded, coverage_shading.h) or by the ray tracer (method 3: one ray per
// sample, ray_tracer.h). Around either it prepares what both need: the scene's ray-query tree
// and the objects' lazily built data (sampling_preparation.h), the lights' shadow buffers, the
// per-vertex ambient occlusion and the worker threads.
//
// The frame renderer calls renderSamplingPass once per pass, on the interface thread; the
// loops inside run on OpenMP worker threads and only read what was prepared before them (the
// objects' ports are frozen meanwhile). Pictures are premultiplied and stored top row first.
//
// Progress and cancelling are the program-wide ones (core/progress.h): the progress callback is
// called and the cancel flag read after each light, each object of the preparations, each row
// and each tile; once it is set the workers take no more rows or tiles
// and the pass returns -1, leaving the pixels it did not reach as they were.

#include <cstdint>
#include <memory>

#include "core/vq_rect.h"
#include "render/software/sampling_job.h"
#include "render/view_render_params.h"

class CameraX;
class Light;
class RasterImage;
class SceneX;
class ShadowBuffer;

// The largest anti-alias level (samples per pixel along each axis) a pass renders with: beyond
// it the sample lists of a tile would not fit in memory.
constexpr int kMaxSamplingLevel = 16;
// The largest output a pass renders: a side of 2^20 pixels (sample coordinates are floats,
// exact below 2^24 at the largest level) and 2^30 pixels in all (the tiles of a larger frame
// would not fit in memory, and neither would its picture).
constexpr int kMaxSamplingOutputSide = 1 << 20;
constexpr int64_t kMaxSamplingOutputPixels = int64_t(1) << 30;

// Renders one pass of the scene into the image (which may be null: the pass then only runs its
// loops, and the final blur is skipped): 0, or -1 when cancelled or when the pass cannot render
// (no camera, an output size or anti-alias level beyond the limits above, said through
// RenderServices::renderFailed). Every shadow buffer made is gone from its light afterwards.
// An allocation failure leaves as the allocation exception, also from a worker thread.
int renderSamplingPass(RasterImage* image, SceneX& scene, const ViewRenderParams& params);

// The pass body: the software renderer's tiles or the ray tracer. 0, or -1 when cancelled.
int runSamplingJob(SamplingJob& job);

// The shadow buffer of a DIRECTIONAL or SPOT light, shadowMapSize pixels square, filled with
// the depths of what the light sees (the software renderer's shadow pass); null for other lights.
std::unique_ptr<ShadowBuffer> buildShadowBuffer(SceneX& scene, Light& light,
                                                const ViewRenderParams& params);

// The job of one shadow buffer: its scene and light, the buffer's light camera, the pass's own
// copy of the parameters, the buffer being filled and its band (the whole buffer).
struct ShadowBandJob {
    SceneX* scene = nullptr;
    Light* light = nullptr;
    CameraX* lightCamera = nullptr;
    std::unique_ptr<ViewRenderParams> params;
    ShadowBuffer* buffer = nullptr;
    vqRect band;
};

// Fills the job's buffer: per pixel the depth halfway between the surface nearest the light and
// the next one at least 2 units behind it (0 where there is none), and the strength of the
// occluder as alpha. 0, or -1 when cancelled.
int renderShadowDepthJob(ShadowBandJob& job);
