#include "render/software/sampling_pass.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/busy_cursor.h"
#include "core/member_types.h"
#include "core/output_port.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "materials/fast_angles.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/base/object.h"
#include "objects/base/object_services.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/render_services.h"
#include "render/shadow_buffer.h"
#include "render/software/coverage_shading.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_preparation.h"
#include "render/software/scene_rasterizer.h"

namespace {

constexpr char kNoCamera[] = "The scene has no camera to render through.";

// ------------------------------------------------------------------------------ loops

// What the workers of one parallel loop share: the cancel state, only ever set to -1, and the
// first exception a worker met (kept to be raised again on the calling thread, since none may
// leave a parallel region).
struct LoopState {
    std::atomic<int> cancel{0};
    std::mutex failureLock;
    std::exception_ptr failure;

    bool cancelled() const { return cancel.load(std::memory_order_relaxed) != 0; }
    // A tile left unfinished by a cancel ends the pass, whatever the flag says by now.
    void stop() { cancel.store(-1, std::memory_order_relaxed); }
    // Reports progress; true once the pass is cancelled.
    bool poll(int done, int total) {
        if (reportProgress(done, total))
            cancel.store(-1, std::memory_order_relaxed);
        return cancelled();
    }
    void fail(std::exception_ptr e) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::move(e);
        cancel.store(-1, std::memory_order_relaxed);
    }
    void raiseFailure() {
        if (failure) std::rethrow_exception(failure);
    }
};

// The pixel rectangle (inclusive, rows counted from the bottom) a tile shades: the tile's, and
// with a render region only what lies in it. The region names picture pixels with rows counted
// from the top, its right and bottom edges excluded.
struct PixelRect {
    int x0, x1, y0, y1;
};

PixelRect shadedRect(const RasterTile& tile, const ViewRenderParams& params, int pictureHeight) {
    PixelRect r{tile.pixelX0(), tile.pixelX1(), tile.pixelY0(), tile.pixelY1()};
    if (params.useRegion) {
        const vqRect& region = params.region;
        r.x0 = std::max(r.x0, region.left());
        r.x1 = std::min(r.x1, region.right() - 1);
        r.y0 = std::max(r.y0, pictureHeight - region.bottom());
        r.y1 = std::min(r.y1, pictureHeight - 1 - region.top());
    }
    return r;
}

// Writes into the picture: the pixels of a row of the rasterizer, rows counted from the bottom,
// into the picture's rows counted from the top. A paged picture takes one writer at a time.
class PictureWriter {
  public:
    PictureWriter(RasterImage* image, int pictureHeight)
        : image_(image), height_(pictureHeight) {
        if (!image_ || !image_->hasPixels()) image_ = nullptr;
        paged_ = image_ && image_->pixels()->isPaged();
        cutout_ = image_ ? reinterpret_cast<double*>(image_->auxPlane()) : nullptr;
    }

    void write(int x, int rasterRow, const float color[4], const double* cutout) {
        if (!image_) return;
        const int y = height_ - 1 - rasterRow;
        if (x < 0 || y < 0 || x >= image_->getWidth() || y >= image_->getHeight()) return;
        if (paged_) {
            std::lock_guard<std::mutex> lock(pagedLock_);
            image_->setPixel(x, y, color);
        } else {
            image_->setPixel(x, y, color);
        }
        if (color[3] < 1.0f) anyAlpha_.store(true, std::memory_order_relaxed);
        if (cutout && cutout_) cutout_[size_t(y) * size_t(image_->getWidth()) + size_t(x)] = *cutout;
    }
    // The picture's has-alpha mark, once the workers are done.
    void finish() {
        if (image_ && anyAlpha_.load()) image_->setHasAlpha(true);
    }

  private:
    RasterImage* image_;
    int height_;
    bool paged_ = false;
    double* cutout_ = nullptr;
    std::mutex pagedLock_;
    std::atomic<bool> anyAlpha_{false};
};

// ------------------------------------------------------------------------------ the passes

Vector3 positionOf(const Matrix4& world) {
    return {world[12], world[13], world[14]};
}

ObjectShadeState shadeTemplate(Camera& camera) {
    ObjectShadeState state;
    state.cameraMatrix = camera.getWorldMatrix();
    state.cameraPosition = positionOf(state.cameraMatrix);
    return state;
}

const Material* findDefaultMaterial(Scene& scene) {
    auto find = [](Scene* s) -> const Material* {
        return s ? dynamic_cast<const Material*>(
                       s->findMember(kMemberTypeMaterial, Object::kDefaultMaterialName))
                 : nullptr;
    };
    const Material* material = find(&scene);
    return material ? material : find(Service<MaterialServices>::get().documentScene());
}

// The camera of the pass: the one the parameters name, else the scene's first.
Camera* findPassCamera(SceneX& scene, const ViewRenderParams& params) {
    auto* camera =
        dynamic_cast<Camera*>(scene.findMember(kMemberTypeCamera, params.cameraName.c_str()));
    return camera ? camera : dynamic_cast<Camera*>(scene.getMember(kMemberTypeCamera, 0));
}

// One tile of the software renderer: scan-converted, its records made, its pixels shaded.
void shadeTile(SceneRasterizer& rasterizer, int t, const ViewRenderParams& params,
               const ObjectShadeState& shadeState, const CoverageShading& shading,
               PictureWriter& picture, TileShadeRecords& records, CoverageNodeArray& nodes,
               LoopState& state, BusyCursor* cursor) {
    const int count = rasterizer.getActiveTileCount();
    if (cursor) cursor->advance();
    RasterTile* tile = rasterizer.prepareTile(t);
    const bool recordsMade = records.build(*tile, rasterizer, shadeState);
    if (!tile->isPrepared() || !recordsMade) state.stop();
    const int pictureHeight = rasterizer.getSampleHeight() / rasterizer.getSamplesPerPixel();
    const PixelRect rect = shadedRect(*tile, params, pictureHeight);
    for (int py = rect.y0; py <= rect.y1; ++py) {
        if (state.cancelled() || state.poll(t, count)) break;
        for (int px = rect.x0; px <= rect.x1; ++px) {
            const int root = tile->resolvePixel(px, py, nodes, nullptr);
            if (root < 0) continue;
            CoverageResult result;
            shadeCoverage(result, nodes, root, records, shading, px, py, 0, nullptr);
            float* c = result.color;
            if (params.unpremultiplySamples && c[3] != 0.0f && c[3] != 1.0f)
                for (int i = 0; i < 3; ++i)
                    c[i] /= c[3];
            picture.write(px, py, c, &result.cutout);
        }
    }
    rasterizer.releaseTile(t);
    state.poll(t, count);
}

// The parallel region over the active tiles.
void shadeTiles(SceneRasterizer& rasterizer, SamplingJob& job, const ObjectShadeState& shadeState,
                const CoverageShading& shading, LoopState& state, BusyCursor* cursor) {
    const int count = rasterizer.getActiveTileCount();
    PictureWriter picture(job.image,
                          rasterizer.getSampleHeight() / rasterizer.getSamplesPerPixel());
    const ViewRenderParams& params = *job.params;
#pragma omp parallel
    {
        TileShadeRecords records;
        CoverageNodeArray nodes;
        nodes.reserve(260);
#pragma omp for schedule(dynamic, 1)
        for (int t = 0; t < count; ++t) {
            // The flag itself is looked at too: a worker that has not polled since it went up
            // takes no new tile.
            if (state.cancelled() || (isCancelRequested() && state.poll(t, count))) continue;
            try {
                shadeTile(rasterizer, t, params, shadeState, shading, picture, records, nodes,
                          state, cursor);
            } catch (...) {
                state.fail(std::current_exception());
            }
        }
    }
    picture.finish();
}

// The per-vertex ambient occlusion of the objects of the pass: computed in mode 2, cleared in
// the others. -1 when cancelled.
int computeVertexOcclusions(SceneX& scene, const ViewRenderParams& params) {
    std::vector<Object*> objects;
    const bool listed = params.objectList.count() > 0;
    if (listed) {
        for (int i = 0; i < params.objectList.count(); ++i)
            if (Object* o = Object::fromMember(
                    static_cast<SceneMember*>(params.objectList[i].getValue())))
                objects.push_back(o);
    } else {
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
            if (Object* o = Object::fromMember(scene.getMember(kMemberTypeObject, i)))
                objects.push_back(o);
    }
    const int count = int(objects.size());
    for (int i = 0; i < count; ++i) {
        Object* o = objects[size_t(i)];
        if (o->getOpacity() > 0.0 && !o->isNullObject() && o->isDisplayed() &&
            (listed || o->isShownGivenFragments()))
            computeVertexOcclusion(params.ambientOcclusion == 2, o, params.ambientRays,
                                   params.ambientDistance);
        if (reportProgress(i, count)) return -1;
    }
    return 0;
}

// ------------------------------------------------------------------------------ shadow depths

// One tile of a shadow buffer's light view.
void shadowDepthTile(SceneRasterizer& rasterizer, int t, ShadowBandJob& job, bool transparent,
                     const ObjectShadeState& shadeState, const CoverageShading& shading,
                     TileShadeRecords& records, CoverageNodeArray& nodes, double bounds[4],
                     std::atomic<bool>& anyAlpha, LoopState& state) {
    RasterTile* tile = rasterizer.prepareTile(t);
    const bool recordsMade = !transparent || records.build(*tile, rasterizer, shadeState);
    if (!tile->isPrepared() || !recordsMade) state.stop();
    ShadowBuffer& buffer = *job.buffer;
    const PixelRect rect = shadedRect(*tile, *shading.params, buffer.getHeight());
    for (int py = rect.y0; py <= rect.y1; ++py) {
        if (state.cancelled() || state.poll(t, rasterizer.getActiveTileCount())) break;
        for (int px = rect.x0; px <= rect.x1; ++px) {
            const RasterFragment* head = tile->getSampleList(px, py);
            const RasterFragment* front = head;
            float alpha = 1.0f;
            if (transparent) {
                // The nearest surface that lets no less than some light through, from the
                // coverage tree shaded as the light sees it.
                const int root = tile->resolvePixel(px, py, nodes, nullptr);
                if (root < 0) continue;
                CoverageResult result;
                shadeCoverage(result, nodes, root, records, shading, px, py, 0, nullptr);
                alpha = result.color[3];
                front = head;
                while (front && front->id != result.frontObject)
                    front = front->next;
                if (!front || !front->next) continue;
            }
            double d = 0.0;
            if (front) {
                for (const RasterFragment* g = front->next; g; g = g->next) {
                    if (g->depth >= front->depth + 2.0) {
                        d = (double(front->depth) + double(g->depth)) * 0.5;
                        break;
                    }
                }
                if (d == 0.0 && transparent) d = front->depth + 1.0;
            }
            // A pixel with no occluder to store keeps the buffer's zeros: a depth of 0 is read
            // as nothing drawn whatever the alpha, and most of a light's view is such pixels.
            if (d == 0.0 && alpha == 1.0f) continue;
            const float value[4] = {float(d), 0.0f, 0.0f, alpha};
            buffer.setPixel(px, py, value);
            if (alpha < 1.0f) anyAlpha.store(true, std::memory_order_relaxed);
            if (d > 0.0) {
                bounds[0] = std::min(bounds[0], double(px));
                bounds[1] = std::max(bounds[1], double(px));
                bounds[2] = std::min(bounds[2], double(py));
                bounds[3] = std::max(bounds[3], double(py));
            }
        }
    }
    rasterizer.releaseTile(t);
    state.poll(0, 0);
}

void shadowDepthTiles(SceneRasterizer& rasterizer, ShadowBandJob& job, bool transparent,
                      const ObjectShadeState& shadeState, const CoverageShading& shading,
                      LoopState& state) {
    const int count = rasterizer.getActiveTileCount();
    std::atomic<bool> anyAlpha{false};
    std::mutex boundsLock;
#pragma omp parallel
    {
        TileShadeRecords records;
        CoverageNodeArray nodes;
        nodes.reserve(260);
        double bounds[4] = {1e20, -1e20, 1e20, -1e20};
#pragma omp for schedule(dynamic, 1)
        for (int t = 0; t < count; ++t) {
            if (state.cancelled()) continue;
            try {
                shadowDepthTile(rasterizer, t, job, transparent, shadeState, shading, records,
                                nodes, bounds, anyAlpha, state);
            } catch (...) {
                state.fail(std::current_exception());
            }
        }
        // What each worker drew joins the buffer's bounds.
        if (bounds[0] <= bounds[1]) {
            std::lock_guard<std::mutex> lock(boundsLock);
            job.buffer->extendPixelBounds(bounds[0], bounds[2]);
            job.buffer->extendPixelBounds(bounds[1], bounds[3]);
        }
    }
    if (anyAlpha.load()) job.buffer->setHasAlpha(true);
}

// ------------------------------------------------------------------------------ lights

// The shadow buffers of a pass, each handed to its light, taken back and deleted when the pass
// ends however it ends.
class PassShadowBuffers {
  public:
    PassShadowBuffers() = default;
    PassShadowBuffers(const PassShadowBuffers&) = delete;
    PassShadowBuffers& operator=(const PassShadowBuffers&) = delete;
    ~PassShadowBuffers() { clear(); }

    void hand(Light& light, std::unique_ptr<ShadowBuffer> buffer) {
        light.setShadowBuffer(buffer.get());
        held_.emplace_back(&light, std::move(buffer));
    }
    void clear() {
        for (auto& [light, buffer] : held_)
            light->setShadowBuffer(nullptr);
        held_.clear();
    }

  private:
    std::vector<std::pair<Light*, std::unique_ptr<ShadowBuffer>>> held_;
};

// Objects whose front stacks use an Absolute material are marked, so that their shadows are
// cast as such.
void markAbsoluteShadowObjects(SceneX& scene) {
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, i));
        MaterialStackArray* stacks = object ? object->getMaterialStacks(Object::kFront) : nullptr;
        if (!stacks) continue;
        for (const MaterialStack& stack : *stacks) {
            if (stack.usesMaterialStyle(MaterialX::kAbsolute)) {
                object->setUsesStyleOneMaterial(1);
                break;
            }
        }
    }
}

// Every visible light prepared for shading, with its shadow buffer when it casts shadows through
// one. -1 when cancelled.
int prepareLights(SceneX& scene, const ViewRenderParams& params, PassShadowBuffers& buffers) {
    const bool rayTraced = objectServices().lightShadowSettings().rayTraceShadows;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeLight); ++i) {
        LightX* light = LightX::fromMember(scene.getMember(kMemberTypeLight, i));
        if (!light || !light->isVisibleInTree()) continue;
        light->prepareWorldDirection();
        std::unique_ptr<ShadowBuffer> buffer;
        if (!rayTraced && params.castShadows && light->castsShadows())
            buffer = buildShadowBuffer(scene, *light, params);
        if (buffer) {
            buffers.hand(*light, std::move(buffer));
            markAbsoluteShadowObjects(scene);
        } else {
            light->setShadowBuffer(nullptr);
        }
        if (reportProgress(0, 0)) return -1;
    }
    return 0;
}

// ------------------------------------------------------------------------------ the pass

// The thread count of the passes' loops for the life of one pass: all the processor's threads
// (as counted by the first pass) when multi-threaded rendering is on, else one.
class PassThreads {
  public:
    PassThreads() : saved_(omp_get_max_threads()) {
        static const int available = omp_get_max_threads();
        omp_set_num_threads(renderServices().multiThreadedRendering() ? available : 1);
    }
    ~PassThreads() { omp_set_num_threads(saved_); }
    PassThreads(const PassThreads&) = delete;
    PassThreads& operator=(const PassThreads&) = delete;

  private:
    int saved_;
};

// Why the parameters cannot be rendered, or null.
const char* refusal(const ViewRenderParams& params) {
    const double w = params.outputWidth, h = params.outputHeight;
    if (!(w >= 1.0 && h >= 1.0)) return "The picture to render has no pixels.";
    if (w > kMaxSamplingOutputSide || h > kMaxSamplingOutputSide ||
        std::trunc(w) * std::trunc(h) > double(kMaxSamplingOutputPixels))
        return "The picture is too large to render: at most 1048576 pixels a side and "
               "1073741824 pixels in all.";
    if (params.antiAliasLevel > kMaxSamplingLevel)
        return "The anti-aliasing level is too high to render: at most 16.";
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------ entry points

int renderSamplingPass(RasterImage* image, SceneX& scene, const ViewRenderParams& params) {
    std::unique_ptr<BusyCursor> cursor;
    if (params.showBusyCursor) {
        cursor = std::make_unique<BusyCursor>(true, true);
        cursor->advance();
    }
    if (const char* why = refusal(params)) {
        renderServices().renderFailed(why);
        return -1;
    }
    RenderServices& services = renderServices();
    // Asked before the shadow buffers add their light cameras to the scene's cameras, which a
    // scene without a camera of its own would otherwise be rendered through.
    if (!findPassCamera(scene, params)) {
        services.renderFailed(kNoCamera);
        return -1;
    }
    // A cancel raised before the pass (while the frame's geometry was built, or between passes)
    // stands: the pass does not start. The operation that renders clears the flag when it
    // begins (ProgressSession), never a pass.
    if (isCancelRequested()) return -1;
    // The scene at its frame first: evaluating it can recompute objects, and with them drop the
    // ray data prepared from them.
    services.reevaluateSceneAtCurrentFrame(scene);
    PassThreads threads;
    int result = prepareSceneForSampling(scene, params, false);
    if (reportProgress(0, 0)) result = -1;
    // What was prepared for the scene goes when the pass ends, however it ends.
    struct Preparation {
        SceneX& scene;
        ~Preparation() { releaseSamplingPreparation(scene); }
    } preparation{scene};
    PassShadowBuffers shadows;
    if (result == 0) result = prepareLights(scene, params, shadows);
    if (result == 0) {
        SamplingJob job;
        job.image = image;
        job.scene = &scene;
        job.params = std::make_unique<ViewRenderParams>(params);
        // Tables the shading would otherwise build on first use, from a worker.
        tableAsin(0.5);
        if (runSamplingJob(job) != 0) result = -1;
    }
    shadows.clear();
    if (result == 0 && image && image->hasPixels() && params.softness > 0.0) {
        image->unpremultiplyAlpha();
        double wholeImage[4] = {0, -1, 0, -1};
        image->blur(float(params.softness), wholeImage);
        image->premultiplyAlpha();
    }
    return result;
}

int runSamplingJob(SamplingJob& job) {
    SceneX& scene = *job.scene;
    const ViewRenderParams& params = *job.params;
    Camera* camera = findPassCamera(scene, params);
    if (!camera) {
        renderServices().renderFailed(kNoCamera);
        return -1;
    }
    std::unique_ptr<BusyCursor> cursor;
    if (params.showBusyCursor) cursor = std::make_unique<BusyCursor>(true, true);

    if (params.renderMethod == 3) {
        warmUpObjectMaterials(samplingObjectsAt(scene, collectSamplingObjects(scene, params)));
        PortFreeze freeze;
        return rayTraceFrame(job);
    }

    // The software renderer, through the pass's own camera so that what is shaded is seen
    // from where it is projected.
    std::vector<Object*> binned;
    auto rasterizer = std::make_unique<SceneRasterizer>(scene, params, camera, false, &binned);
    warmUpObjectMaterials(binned);
    PortFreeze freeze;
    sampleOcclusion(0, 0.0, nullptr, {0, 0, 0}, {0, 0, 0}, -1);
    if (computeVertexOcclusions(scene, params) != 0) return -1;

    const ObjectShadeState shadeState = shadeTemplate(*camera);
    CoverageShading shading;
    shading.scene = &scene;
    shading.params = &params;
    shading.eye = shadeState.cameraPosition;
    shading.defaultMaterial = findDefaultMaterial(scene);
    shading.thumbnailShading = params.thumbnailShading != 0;
    LoopState state;
    shadeTiles(*rasterizer, job, shadeState, shading, state, cursor.get());
    rasterizer.reset();
    state.raiseFailure();
    return state.cancelled() ? -1 : 0;
}

std::unique_ptr<ShadowBuffer> buildShadowBuffer(SceneX& scene, Light& light,
                                                const ViewRenderParams& params) {
    const int type = light.getLightType();
    if (type != ShadingLight::kDirectional && type != ShadingLight::kSpot) return nullptr;
    const int size = params.shadowMapSize;
    if (size < 1) return nullptr;
    auto buffer = std::make_unique<ShadowBuffer>(light, size, size, -1, false);
    ShadowBandJob job;
    job.scene = &scene;
    job.light = &light;
    job.lightCamera = buffer->getLightCamera();
    job.params = std::make_unique<ViewRenderParams>(params);
    job.buffer = buffer.get();
    job.band = vqRect(0, 0, size, size);
    renderShadowDepthJob(job);
    return buffer;
}

int renderShadowDepthJob(ShadowBandJob& job) {
    if (!job.buffer || !job.lightCamera || !job.scene) return -1;
    const int size = job.buffer->getWidth();
    ViewRenderParams params;
    params.outputWidth = params.frameWidth = size;
    params.outputHeight = params.frameHeight = job.buffer->getHeight();
    params.finalQuality = 1;
    params.antiAliasLevel = 1;
    params.useOpaqueFaces = 0;
    // The job's band: the whole buffer, whatever part of the picture is rendered.
    params.useRegion = job.params ? job.params->useRegion : 0;
    params.region = job.band;
    const bool transparent = objectServices().lightShadowSettings().shadowsHaveTransparency;
    params.transparentShadows = transparent ? 1 : 0;

    std::vector<Object*> binned;
    SceneRasterizer rasterizer(*job.scene, params, job.lightCamera, !transparent, &binned);
    // A directional light shines from afar: whatever lies in front of its camera casts a
    // shadow, however far beyond the camera's clip range, which only spans the depth of the
    // objects' box.
    if (!rasterizer.isPerspective()) rasterizer.setFarClip(0.0);
    warmUpObjectMaterials(binned);
    PortFreeze freeze;
    const ObjectShadeState shadeState = shadeTemplate(*job.lightCamera);
    CoverageShading shading;
    shading.scene = job.scene;
    shading.params = &params;
    shading.eye = shadeState.cameraPosition;
    shading.defaultMaterial = findDefaultMaterial(*job.scene);
    shading.shadowMode = true;
    LoopState state;
    shadowDepthTiles(rasterizer, job, transparent, shadeState, shading, state);

    // The soft-shadow filter reaches past what was drawn.
    const double* bounds = job.buffer->getPixelBounds();
    if (bounds[0] <= bounds[1]) {
        const double reach = job.buffer->getFilterSize() * job.buffer->getFilterStep();
        const double x0 = bounds[0] - reach, x1 = bounds[1] + reach;
        const double y0 = bounds[2] - reach, y1 = bounds[3] + reach;
        job.buffer->extendPixelBounds(x0, y0);
        job.buffer->extendPixelBounds(x1, y1);
    }
    state.raiseFailure();
    return state.cancelled() ? -1 : 0;
}
