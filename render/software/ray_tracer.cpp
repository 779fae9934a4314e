// The ray tracer: one camera ray per grid point (pixel centres, or pixel corners when
// anti-aliasing is on), then a second pass that supersamples only the pixels whose corners
// disagree. Rows run in parallel; each row writes only its own pixels, corners and hit ids.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "core/busy_cursor.h"
#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "materials/pixel_buffer.h"
#include "materials/raster_image.h"
#include "materials/secondary_rays.h"
#include "materials/shading_interfaces.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "render/object_ray_data.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_job.h"
#include "render/software/sampling_preparation.h"
#include "render/software/supersampling_patterns.h"
#include "render/view_render_params.h"

namespace {

constexpr ColorF kClear = {0, 0, 0, 0};
// Two corner colours differ when a premultiplied channel differs by this much.
constexpr double kCornerColourTolerance = 0.1;
constexpr int kRowsPerChunk = 10;
constexpr int kRowsPerCursorFrame = 50;

// ------------------------------------------------------------------------------ set-up

Camera* frameCamera(SceneX& scene, const ViewRenderParams& params) {
    if (!params.cameraName.isEmpty())
        if (Camera* named = CameraX::fromMember(
                scene.findMember(kMemberTypeCamera, params.cameraName.c_str())))
            return named;
    return CameraX::fromMember(scene.getMember(kMemberTypeCamera, 0));
}

// The camera's aspect for the frame, put back when the frame ends however it ends.
class AspectForFrame {
  public:
    AspectForFrame(Camera& camera, double aspect) : camera_(camera), saved_(camera.getAspect()) {
        camera_.setAspect(aspect);
    }
    ~AspectForFrame() { camera_.setAspect(saved_); }
    AspectForFrame(const AspectForFrame&) = delete;
    AspectForFrame& operator=(const AspectForFrame&) = delete;

  private:
    Camera& camera_;
    double saved_;
};

// The hit ids and corner colours of a grid of w1 x h1 points, refused with a message and the
// program's allocation failure when this machine could never hold them.
void requireWorkingMemory(int w1, int h1, bool corners) {
    const int64_t bytes = int64_t(w1) * int64_t(h1) *
                          int64_t(sizeof(int) + (corners ? sizeof(ColorF) : 0));
    if (PixelBuffer::fitsInMemory(bytes)) return;
    diagnostic(
        "The ray tracer's working data for a grid of %d x %d points needs %lld bytes, "
        "more than this computer's memory\n",
        w1, h1, static_cast<long long>(bytes));
    throwAllocationFailure();
}

// The per-vertex occlusion of every object taking part: computed in mode 2, cleared otherwise.
// False when the user cancelled.
bool vertexOcclusionPass(SceneX& scene, const ViewRenderParams& params) {
    std::vector<Object*> objects;
    if (params.objectList.isEmpty()) {
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
            objects.push_back(Object::fromMember(scene.getMember(kMemberTypeObject, i)));
    } else {
        for (const NameRef& ref : params.objectList)
            objects.push_back(Object::fromMember(static_cast<SceneMember*>(ref.getValue())));
    }
    const int count = int(objects.size());
    for (int i = 0; i < count; ++i) {
        Object* object = objects[size_t(i)];
        if (object && !object->isNullObject() && object->isDisplayed())
            computeVertexOcclusion(params.ambientOcclusion == 2, object, params.ambientRays,
                                   params.ambientDistance);
        if (reportProgress(i, count)) return false;
    }
    return true;
}

// ------------------------------------------------------------------------------ one ray

// What every camera ray of the frame reads, made before the loops.
class FrameTracer {
  public:
    FrameTracer(const ViewRenderParams& params, Camera& camera, SceneRayTree* rays, int width,
                int height)
        : params_(params), camera_(camera), world_(camera.getWorldMatrix()),
          rays_(rays), width_(width), height_(height),
          darkBase_(1.0 - params.ambientDarkness) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // The colour seen through image point (u, v) (0, 0 bottom left; 1, 1 top right) and the scene
    // index of the object hit there (-1 for none).
    ColorF trace(double u, double v, int& hitId) const {
        hitId = -1;
        const Camera::Ray view = camera_.getViewRay(u, v);
        const Vector3 nearPoint = transformPoint(world_, view.nearPoint);
        const Vector3 farPoint = transformPoint(world_, view.farPoint);
        TraceRay ray;
        ray.origin = nearPoint;
        ray.direction = normalizeVector3({farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1],
                                          farPoint[2] - nearPoint[2]});
        if (!rays_ || !castSceneRay(ray, *rays_, 0.0)) return kClear;
        ObjectRayData* surface = rays_->objectData(int(ray.objectIndex));
        if (!surface) return kClear;
        hitId = int(ray.objectIndex);
        return shade(ray, *surface);
    }

    // The pixel at (x, y) of the output, from its corner colours (two rows of the corner grid).
    ColorF supersample(int x, int y, const std::vector<SupersampleTap>& taps,
                       const ColorF corner[4]) const {
        ColorF sum = kClear;
        for (const SupersampleTap& tap : taps) {
            ColorF c;
            if ((tap.x == 0.0 || tap.x == 1.0) && (tap.y == 0.0 || tap.y == 1.0)) {
                c = corner[(tap.x == 1.0 ? 1 : 0) + (tap.y == 1.0 ? 2 : 0)];
            } else {
                int hitId;
                c = trace((x + tap.x) / width_, (y + tap.y) / height_, hitId);
            }
            for (int k = 0; k < 4; ++k)
                sum[size_t(k)] += float(c[size_t(k)] * tap.weight);
        }
        return sum;
    }

  private:
    ColorF shade(const TraceRay& hit, ObjectRayData& surface) const {
        TracedRay ray;
        ray.origin = hit.origin;
        ray.direction = hit.direction;
        surface.describeHit(hit, ray);
        ColorF c = kClear;
        shadeRayHit(ray, c.data());
        if (c[3] < 0.0f) {
            c[3] = 0.0f;
        } else {
            darken(c, occlusionAt(hit, ray, surface));
        }
        if (params_.unpremultiplySamples && c[3] != 0.0f && c[3] != 1.0f)
            for (int k = 0; k < 3; ++k)
                c[size_t(k)] /= c[3];
        return c;
    }

    // The occlusion at the hit, 1 (nothing) when the frame asks for none.
    double occlusionAt(const TraceRay& hit, const TracedRay& ray, ObjectRayData& surface) const {
        if (params_.ambientOcclusion == 3) {
            // The side of the surface the ray sees, as the shading takes it.
            Vector3 n = ray.hitNormal;
            if (dotVector3(n, ray.direction) > 0.0) n = {-n[0], -n[1], -n[2]};
            return sampleOcclusion(params_.ambientRays, params_.ambientDistance, &surface.object(),
                                   n, ray.hitPoint, int(hit.hitElement), nullptr, false);
        }
        if (params_.ambientOcclusion == 2 && hit.hitData[TraceRay::kHitValue] >= 0.0)
            return hit.hitData[TraceRay::kHitValue];
        return 1.0;
    }

    void darken(ColorF& c, double occlusion) const {
        if (!(occlusion < 1.0)) return;
        const double factor = occlusion * params_.ambientDarkness + darkBase_;
        for (int k = 0; k < 3; ++k)
            c[size_t(k)] = float(c[size_t(k)] * factor);
    }

    const ViewRenderParams& params_;
    const Camera& camera_;
    const Matrix4 world_;
    SceneRayTree* rays_;
    const int width_;
    const int height_;
    const double darkBase_;
};

bool cornersDiffer(const ColorF& a, const ColorF& b) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(double(a[size_t(k)]) * a[3] - double(b[size_t(k)]) * b[3]) >=
            kCornerColourTolerance)
            return true;
    return false;
}

// A pixel whose corners hit different objects, or whose corner colours differ.
bool isEdgePixel(const int ids[4], const ColorF c[4]) {
    if (ids[0] != ids[1] || ids[0] != ids[2] || ids[0] != ids[3]) return true;
    // Corners 0 (x, y), 1 (x + 1, y), 2 (x, y + 1), 3 (x + 1, y + 1): the diagonals, then round.
    static constexpr int kPairs[6][2] = {{0, 3}, {1, 2}, {0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& pair : kPairs)
        if (cornersDiffer(c[pair[0]], c[pair[1]])) return true;
    return false;
}

// ------------------------------------------------------------------------------ the loops

// What the rows share: the output, the cancel state, the first failure, the has-alpha mark.
class FrameRows {
  public:
    FrameRows(RasterImage& image, const ViewRenderParams& params)
        : image_(image), paged_(image.getPixelData() == nullptr),
          direct_(image.pixelFormat() == RasterImage::kFloatRGBA
                      ? static_cast<float*>(image.getPixelData())
                      : nullptr),
          cursor_(params.showBusyCursor ? std::make_unique<BusyCursor>(true, true) : nullptr) {}

    bool stopped() const { return state_.load(std::memory_order_relaxed) != 0; }
    bool cancelled() const { return state_.load() == -1; }

    // Runs one row's work, keeping an exception inside the loop: the first one stops the frame and
    // is raised again when the loops are over.
    template <class Work>
    void row(int y, int rows, Work&& work) {
        if (stopped()) return;
        if (cursor_ && y % kRowsPerCursorFrame == 0) cursor_->advance();
        try {
            work();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            state_.store(-2);
            return;
        }
        if (reportProgress(y, rows)) state_.store(-1);
    }

    // One pixel of the output (its row counted from the top): straight into a float picture in
    // memory, through the picture's accessors otherwise (a paged one a pixel at a time).
    void writePixel(int x, int row, const ColorF& c) {
        if (direct_) {
            std::copy(c.begin(), c.end(), direct_ + (size_t(row) * size_t(image_.getWidth()) + x) * 4);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        if (paged_) lock.lock();
        image_.setPixel(x, row, c.data());
    }
    void markAlpha(bool partlyTransparent) {
        if (partlyTransparent) hasAlpha_.store(true, std::memory_order_relaxed);
    }
    // One whole output row, top row first (a paged picture one row at a time).
    void writeRow(int row, const std::vector<float>& pixels, bool partlyTransparent) {
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        if (paged_) lock.lock();
        image_.writeRow(row, pixels.data());
        if (partlyTransparent) hasAlpha_.store(true, std::memory_order_relaxed);
    }

    // What the rows cost, added up as each row ends.
    void count(long cameraRays, long supersampled) {
        cameraRays_.fetch_add(cameraRays, std::memory_order_relaxed);
        supersampled_.fetch_add(supersampled, std::memory_order_relaxed);
    }
    void addCounts(RayTraceCounts& counts) const {
        counts.cameraRays += cameraRays_.load();
        counts.supersampledPixels += supersampled_.load();
    }

    // After the loops: the mark set, a failure raised again.
    void finish() {
        if (hasAlpha_.load()) image_.setHasAlpha(true);
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    RasterImage& image_;
    const bool paged_;
    float* const direct_;
    std::unique_ptr<BusyCursor> cursor_;
    std::atomic<int> state_{0};
    std::atomic<bool> hasAlpha_{false};
    std::atomic<long> cameraRays_{0};
    std::atomic<long> supersampled_{0};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

void putPixel(std::vector<float>& row, int x, const ColorF& c, bool& partlyTransparent) {
    std::copy(c.begin(), c.end(), row.begin() + ptrdiff_t(x) * 4);
    if (c[3] < 1.0f) partlyTransparent = true;
}

// Pass 1: one ray per grid point. Corners go to the corner grid; pixel centres straight to the
// output (a miss leaves the pixel as it was).
void traceGrid(const FrameTracer& tracer, FrameRows& rows, bool corners, int w1, int h1,
               std::vector<ColorF>& cornerColours, std::vector<int>& hitIds) {
    const int width = tracer.width(), height = tracer.height();
    forEachChunk(h1, ChunkPlan{kRowsPerChunk, 0, 0}, [&](int64_t first, int64_t last) {
        for (int y = int(first); y < last; ++y) {
            rows.row(y, h1, [&] {
                bool partlyTransparent = false;
                for (int x = 0; x < w1; ++x) {
                    const double u = corners ? double(x) / (w1 - 1) : (x + 0.5) / width;
                    const double v = corners ? double(y) / (h1 - 1) : (y + 0.5) / height;
                    const size_t at = size_t(y) * size_t(w1) + size_t(x);
                    const ColorF c = tracer.trace(u, v, hitIds[at]);
                    if (corners) {
                        cornerColours[at] = c;
                    } else if (hitIds[at] >= 0) {
                        rows.writePixel(x, height - 1 - y, c);
                        partlyTransparent = partlyTransparent || c[3] < 1.0f;
                    }
                }
                rows.markAlpha(partlyTransparent);
                rows.count(w1, 0);
            });
        }
    });
}

// Pass 2: each pixel from its four corners, supersampled where they disagree.
void resolvePixels(const FrameTracer& tracer, FrameRows& rows, int level,
                   const std::vector<ColorF>& cornerColours, const std::vector<int>& hitIds) {
    const int width = tracer.width(), height = tracer.height();
    const int w1 = width + 1;
    const std::vector<SupersampleTap> taps = supersamplingPattern(level);
    const long tracedTaps = std::count_if(taps.begin(), taps.end(), [](const SupersampleTap& t) {
        return !((t.x == 0.0 || t.x == 1.0) && (t.y == 0.0 || t.y == 1.0));
    });
    forEachChunk(height, ChunkPlan{kRowsPerChunk, 0, 0}, [&](int64_t first, int64_t last) {
        for (int y = int(first); y < last; ++y) {
            rows.row(y, height, [&] {
                std::vector<float> out(size_t(width) * 4, 0.0f);
                bool partlyTransparent = false;
                long supersampled = 0;
                for (int x = 0; x < width; ++x) {
                    const size_t at[4] = {size_t(y) * w1 + x, size_t(y) * w1 + x + 1,
                                          size_t(y + 1) * w1 + x, size_t(y + 1) * w1 + x + 1};
                    const ColorF c[4] = {cornerColours[at[0]], cornerColours[at[1]],
                                         cornerColours[at[2]], cornerColours[at[3]]};
                    const int ids[4] = {hitIds[at[0]], hitIds[at[1]], hitIds[at[2]], hitIds[at[3]]};
                    ColorF pixel = kClear;
                    if (isEdgePixel(ids, c)) {
                        pixel = tracer.supersample(x, y, taps, c);
                        ++supersampled;
                    } else {
                        for (const ColorF& corner : c)
                            for (int k = 0; k < 4; ++k)
                                pixel[size_t(k)] += 0.25f * corner[size_t(k)];
                    }
                    putPixel(out, x, pixel, partlyTransparent);
                }
                rows.writeRow(height - 1 - y, out, partlyTransparent);
                rows.count(supersampled * tracedTaps, supersampled);
            });
        }
    });
}

}  // namespace

int rayTraceFrame(SamplingJob& job, RayTraceCounts* counts) {
    if (!job.scene || !job.params) return -1;
    SceneX& scene = *job.scene;
    const ViewRenderParams& params = *job.params;
    Camera* camera = frameCamera(scene, params);
    if (!camera) return -1;
    if (!job.image || job.image->getWidth() < 1 || job.image->getHeight() < 1) return 0;
    RasterImage& image = *job.image;
    const int width = image.getWidth(), height = image.getHeight();

    const bool corners = params.antiAliasLevel >= 2;
    const int w1 = corners ? width + 1 : width;
    const int h1 = corners ? height + 1 : height;
    requireWorkingMemory(w1, h1, corners);
    const AspectForFrame aspect(*camera, width * params.pixelAspect / height);
    // Made before the loops: a failure to make them is raised here, on the calling thread.
    std::vector<int> hitIds(size_t(w1) * size_t(h1), -1);
    std::vector<ColorF> cornerColours(corners ? hitIds.size() : 0, kClear);
    sampleOcclusion(params.ambientRays, params.ambientDistance, nullptr, {0, 1, 0}, {0, 0, 0}, -1);

    // The tree first: the per-vertex occlusion casts its rays through it too.
    SceneRayTree* rays = refreshSamplingRays(scene, params);
    if (!vertexOcclusionPass(scene, params)) return -1;
    const FrameTracer tracer(params, *camera, rays, width, height);
    FrameRows rows(image, params);
    traceGrid(tracer, rows, corners, w1, h1, cornerColours, hitIds);
    if (corners && !rows.stopped())
        resolvePixels(tracer, rows, params.antiAliasLevel, cornerColours, hitIds);
    if (counts) rows.addCounts(*counts);
    rows.finish();
    return rows.cancelled() ? -1 : 0;
}
