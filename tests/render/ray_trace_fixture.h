#pragma once
// Ray-traced frames in the tests: the pass's preparation as the sampling driver makes it (the
// scene's ray tree and lights, the objects' materials warmed, the ports frozen), then the ray
// tracer, then the pass's end.

#include <memory>
#include <string>

#include "core/output_port.h"
#include "core/scene_x.h"
#include "materials/raster_image.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_job.h"
#include "render/software/sampling_preparation.h"
#include "render/view_render_params.h"

namespace raytrace {

// Parameters of a small ray-traced frame: no anti-aliasing, occlusion or shadows unless asked.
inline ViewRenderParams frameParams(int width, int height) {
    ViewRenderParams params;
    params.renderMethod = 3;
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.antiAliasLevel = 1;
    params.ambientOcclusion = 1;
    return params;
}

struct Frame {
    std::unique_ptr<RasterImage> image;
    int result = 0;

    const float* pixel(int x, int y) const {  // y from the top
        return static_cast<const float*>(image->getPixelData()) +
               (size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4;
    }
};

// Prepares the scene's pass and ray traces one frame of the parameters' output size.
inline Frame rayTrace(SceneX& scene, const ViewRenderParams& params) {
    Frame frame;
    frame.image = std::make_unique<RasterImage>(int(params.outputWidth), int(params.outputHeight),
                                                RasterImage::kFloatRGBA);
    prepareSceneForSampling(scene, params, false);
    warmUpObjectMaterials(samplingObjectsAt(scene, collectSamplingObjects(scene, params)));
    SamplingJob job;
    job.image = frame.image.get();
    job.scene = &scene;
    job.params = std::make_unique<ViewRenderParams>(params);
    {
        PortFreeze frozen;
        frame.result = rayTraceFrame(job);
    }
    releaseSamplingPreparation(scene);
    return frame;
}

}  // namespace raytrace
