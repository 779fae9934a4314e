#include "render/scene_renderer.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "materials/raster_image.h"
#include "objects/base/object.h"
#include "render/float_accum_buffer.h"
#include "render/gl/gl_lighting_preview.h"
#include "render/gl/gl_profile_view.h"
#include "render/gl/gl_setup.h"
#include "render/gl/multi_pass_gl_renderer.h"
#include "render/render_services.h"
#include "render/render_setups.h"
#include "render/software/sampling_pass.h"

namespace {

constexpr int kSoftwareRenderer = 1;
constexpr int kRayTracer = 3;
constexpr int kWholeFrames = 4;
constexpr int kOddFirstFieldRows = 6;
// The progress of a finished frame: done of total with both this.
constexpr int kFrameSteps = 1;

bool frameWantsMotionBlur(const ViewRenderParams& p) {
    return p.motionBlurPasses > 1 && p.motionBlurShutter > 0 && std::isfinite(p.motionBlurShutter);
}

// Output sizes are truncated; a frame of no pixels, or one beyond any picture, is not rendered.
bool usableSize(double width, double height) {
    return width >= 1 && height >= 1 && width <= kMaxSamplingOutputSide &&
           height <= kMaxSamplingOutputSide;
}

// The lazy geometry of every object that takes part, built here on the calling thread so the
// parallel loops of the sampling renderers only read finished geometry.
void pullGeometry(SceneX& scene, const ViewRenderParams& params) {
    const int quality = params.renderMethod == 2 && !params.finalQuality ? kQualityPreview
                                                                         : kQualityRender;
    RenderServices& host = renderServices();
    const int count = scene.getMemberCount(kMemberTypeObject);
    // Building a large scene's geometry takes seconds: a cancel is heard between objects.
    for (int i = 0; i < count && !isCancelRequested(); ++i) {
        auto* object = dynamic_cast<Object*>(scene.getMember(kMemberTypeObject, i));
        if (object == nullptr || !object->isVisibleInTree()) continue;
        if (host.hasTrackManager() && !host.isNodeShown(*object)) continue;
        Bounds3D bounds;
        object->computeBounds(bounds, quality);
        object->getDynamicGeometry(quality, nullptr);
    }
}

// Rows of the first field replace those of the frame: the odd rows (field mode 6) or the even
// ones, row 0 at the top.
void interleaveFirstField(RasterImage& frame, const RasterImage& firstField, int fieldMode) {
    const int parity = fieldMode == kOddFirstFieldRows ? 1 : 0;
    std::vector<float> row(size_t(frame.getWidth()) * 4);
    for (int y = parity; y < frame.getHeight(); y += 2) {
        firstField.readRow(y, row.data());
        frame.writeRow(y, row.data());
    }
}

// While a frame that reports progress renders, Escape held on the interface thread cancels it.
// The callback installed before comes back at the end (none for a frame rendered on its own), and
// the cancel state is left as the frame leaves it: the code that asked for the frame reads the
// cancel code after it.
class FrameProgress {
  public:
    explicit FrameProgress(bool reporting)
        : reporting_(reporting), previous_(getProgressCallback()),
          previousArgument_(getProgressArgument()) {
        if (reporting_) setProgressCallback(&EscapeKeyProgress::callback, &escape_);
    }
    ~FrameProgress() {
        if (reporting_) setProgressCallback(previous_, previousArgument_);
    }
    FrameProgress(const FrameProgress&) = delete;
    FrameProgress& operator=(const FrameProgress&) = delete;

  private:
    bool reporting_;
    ProgressFunction previous_;
    void* previousArgument_;
    EscapeKeyProgress escape_;
};

}  // namespace

struct OrvikSceneRenderer::SamplingState {
    bool cancelled = false;
    bool failed = false;
};

OrvikSceneRenderer::OrvikSceneRenderer() = default;

OrvikSceneRenderer::~OrvikSceneRenderer() = default;

// ------------------------------------------------------------------------------- one frame

std::unique_ptr<RasterImage> OrvikSceneRenderer::renderFrame(SceneX* scene,
                                                             ViewRenderParams& params,
                                                             int32_t* elapsedMs) {
    const auto start = std::chrono::steady_clock::now();
    if (scene == nullptr || !usableSize(params.outputWidth, params.outputHeight)) return nullptr;
    auto image = std::make_unique<RasterImage>(int(params.outputWidth), int(params.outputHeight),
                                               int(RasterImage::kFloatRGBA));
    if (!image->hasPixels()) throwAllocationFailure();
    pullGeometry(*scene, params);
    if (isCancelRequested()) return nullptr;

    int result = kRendered;
    {
        FrameProgress progress(params.progressReporting != 0);
        if (params.renderMethod == kSoftwareRenderer || params.renderMethod == kRayTracer)
            result = renderAccumulated(*image, *scene, params);
        else
            result = renderOpenGL(*image, *scene, params);
        // A finished frame is the one report of the render whose count is complete.
        if (result == kRendered) reportProgress(kFrameSteps, kFrameSteps);
    }
    if (result == kPassFailed) throwAllocationFailure();
    if (params.unpremultiplySamples) image->unpremultiplyAlpha();
    if (result != kRendered) return nullptr;

    if (elapsedMs != nullptr) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        *elapsedMs = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    return image;
}

// ---------------------------------------------------------------------------- sampling path

void OrvikSceneRenderer::samplingPass(RasterImage& image, SceneX& scene, ViewRenderParams& params,
                                      SamplingState& state) {
    try {
        if (renderSamplingPass(&image, scene, params) != 0) state.cancelled = true;
    } catch (...) {
        // Whatever a pass raised ends the render; the caller hears it as a failed pass.
        state.cancelled = state.failed = true;
    }
    if (reportProgress(0, 0)) state.cancelled = true;
}

void OrvikSceneRenderer::moveSceneTo(double frame, const ViewRenderParams& params) {
    RenderServices& host = renderServices();
    if (host.hasTrackManager()) host.goToSceneFrame(frame);
    if (params.timeHost != nullptr)
        params.timeHost->sceneMovedTo(frame / host.sceneFramesPerSecond());
}

void OrvikSceneRenderer::motionBlurPasses(RasterImage& image, SceneX& scene,
                                          ViewRenderParams& params, double baseFrame,
                                          SamplingState& state) {
    static const float kClear[4] = {0, 0, 0, 0};
    FloatAccumBuffer sum(image.getWidth(), image.getHeight(), 0,
                         static_cast<float*>(image.getPixelData()));
    const int passes = params.motionBlurPasses;
    // Pass 0 is the image already rendered at the base time.
    for (int i = 0; !state.cancelled; ++i) {
        if (i == passes) {
            sum.resolve(false);
            break;
        }
        if (i > 0) {
            moveSceneTo(double(i) * params.motionBlurShutter / passes + baseFrame, params);
            // A cancel raised while the scene moved is heard before the pass starts afresh.
            if (reportProgress(0, 0)) {
                state.cancelled = true;
                break;
            }
            image.fill(kClear);
            samplingPass(image, scene, params, state);
        }
        if (reportProgress(0, 0)) state.cancelled = true;
        if (!state.cancelled) sum.accumulate(nullptr, FloatAccumBuffer::kAllRows);
    }
}

int OrvikSceneRenderer::renderAccumulated(RasterImage& image, SceneX& scene,
                                          ViewRenderParams& params) {
    RenderServices& host = renderServices();
    const double rememberedFrame = host.hasTrackManager() ? host.sceneCurrentFrame() : 0.0;
    SamplingState state;
    samplingPass(image, scene, params, state);

    double baseFrame = host.sceneCurrentFrame();
    if (params.timeHost != nullptr) baseFrame = params.timeHost->baseFrame();
    if (!state.cancelled && frameWantsMotionBlur(params))
        motionBlurPasses(image, scene, params, baseFrame, state);

    // The second interlaced field, half a frame later.
    if (!state.cancelled && params.fieldMode != kWholeFrames) {
        RasterImage firstField(image, int(RasterImage::kFloatRGBA));
        static const float kClear[4] = {0, 0, 0, 0};
        moveSceneTo(baseFrame + 0.5, params);
        image.fill(kClear);
        samplingPass(image, scene, params, state);
        if (!state.cancelled && frameWantsMotionBlur(params))
            motionBlurPasses(image, scene, params, baseFrame + 0.5, state);
        if (!state.cancelled) interleaveFirstField(image, firstField, params.fieldMode);
    }
    if (reportProgress(0, 0)) state.cancelled = true;

    if (!state.cancelled && params.flattenOnBackground) flattenOnBackground(image, params);
    if (host.hasTrackManager()) host.setSceneCurrentFrame(rememberedFrame);
    if (!state.cancelled) return kRendered;
    return state.failed ? kPassFailed : kCancelled;
}

// Premultiplied over the background colour, made opaque. (No background image reaches the
// renderer yet, so only the flatten flag composites.)
void OrvikSceneRenderer::flattenOnBackground(RasterImage& image, const ViewRenderParams& params) {
    const ColorF& b = params.backgroundColor;
    float p[4];
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            image.getPixel(x, y, p);
            for (int c = 0; c < 3; ++c) p[c] = b[c] * (1 - p[3]) + p[c];
            p[3] = 1;
            image.setPixel(x, y, p);
        }
}

// ------------------------------------------------------------------------------ OpenGL path

int OrvikSceneRenderer::renderOpenGL(RasterImage& image, SceneX& scene, ViewRenderParams& params) {
    if (!glRenderer_) glRenderer_ = std::make_unique<MultiPassGLRenderer>();
    // A cancel raised after the last pass heard it still stands: the frame is not given.
    if (glRenderer_->renderToImage(image, &scene, params, false) != 0 || reportProgress(0, 0))
        return kCancelled;
    if (params.softness > 0) {
        image.unpremultiplyAlpha();
        image.blur(float(params.softness), nullptr);
        image.premultiplyAlpha();
    }
    if (params.flattenOnBackground) {
        image.unpremultiplyAlpha();
        image.compositeOverColor(params.backgroundColor.data(), true);
    }
    return kRendered;
}

int OrvikSceneRenderer::drawViewGL(SceneX* scene, ViewRenderParams& params) {
    if (!glRenderer_) glRenderer_ = std::make_unique<MultiPassGLRenderer>();
    return glRenderer_->render(scene, params);
}

int OrvikSceneRenderer::drawLightingView(SceneX* scene, ViewRenderParams& params, Camera& camera,
                                         const Light* selected) {
    return drawLightingPreview(scene, params, camera, selected);
}

int OrvikSceneRenderer::drawProfileView(SceneX* scene, ViewRenderParams& params, Camera& camera,
                                        ObjectX* object, ProfileViewState* state) {
    return ::drawProfileView(scene, params, camera, object, state);
}

void OrvikSceneRenderer::releaseLightingViewLists() {
    releaseLightingLists();
}

bool OrvikSceneRenderer::makeGLContextCurrent(int selector) {
    return makeSharedContextCurrent(selector);
}

void OrvikSceneRenderer::deleteGLRenderer() {
    glRenderer_.reset();
}

// ----------------------------------------------------------------------------------- presets

void OrvikSceneRenderer::setPixelAspectPreset(int index) {
    render_setups::setPixelAspectPreset(params, index);
}
int OrvikSceneRenderer::getPixelAspectPreset() const {
    return render_setups::getPixelAspectPreset(params);
}
void OrvikSceneRenderer::setAntiAliasPreset(int index) {
    render_setups::setAntiAliasPreset(params, index);
}
int OrvikSceneRenderer::getAntiAliasPreset() const {
    return render_setups::getAntiAliasPreset(params);
}
void OrvikSceneRenderer::setupViewParams(ViewRenderParams& view, int width, int height) const {
    render_setups::setupViewParams(view, params, width, height);
}
void OrvikSceneRenderer::setupPlainViewParams(ViewRenderParams& view, int width,
                                              int height) const {
    render_setups::setupPlainViewParams(view, params, width, height);
}
