#pragma once
// One pass of a sampling renderer (the software rasterizer or the ray tracer): the picture it
// renders into, the scene, and the pass's own copy of the render parameters.

#include <memory>

#include "core/vq_rect.h"
#include "render/view_render_params.h"

class RasterImage;
class SceneX;

struct SamplingJob {
    RasterImage* image = nullptr;  // the picture the pass fills (not owned); may be null
    SceneX* scene = nullptr;       // the scene rendered (not owned)
    std::unique_ptr<ViewRenderParams> params;  // the pass's own copy, dropped with the job
    vqRect band;                   // left at (0, 0, 0, 0): the pass covers the whole picture
};
