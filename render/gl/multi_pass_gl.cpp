#include "render/gl/multi_pass_gl.h"

#include "core/scene.h"
#include "core/seeded_random.h"
#include "objects/cameras/camera.h"
#include "render/gl/gl_camera_setup.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace gl = platform::gl;

namespace {

// The effect buffers sum passes beyond 1.0, so they hold floats (32-bit with framebuffer
// objects; as pbuffers 16-bit, and the sum is then kept on the host).
constexpr int kEffectBitsPerChannel = 16;
constexpr int32_t kDepthOfFieldSeed = 12345;
// Each pass turns the tumble angles by up to this many degrees either way.
constexpr double kTumbleJitter = 0.25;

}  // namespace

MultiPassGL::MultiPassGL(const ViewRenderParams& params, gl::Context* shareContext,
                         gl::Drawable* shareDC, int width, int height, int columns, int rows)
    : width(width), height(height), columns(columns), rows(rows) {
    createBuffers(params, shareContext, shareDC);
}

MultiPassGL::~MultiPassGL() {
    deleteBuffers();
}

void MultiPassGL::createBuffers(const ViewRenderParams& params, gl::Context* shareContext,
                                gl::Drawable* shareDC) {
    gl::ScopedCurrent remembered;
    passBuffer.reset();
    accumBuffer.reset();
    hostSum.reset();
    // The innermost effect's passes are scenes; an outer effect's are the averages of the inner
    // one, but which effect is innermost changes with the settings while the buffers are kept.
    passBuffer = std::make_unique<GLOffscreenBuffer>(&params, shareContext, shareDC, width, height,
                                                     kEffectBitsPerChannel, false, false,
                                                     GLBufferContent::scenes);
    accumBuffer = std::make_unique<GLOffscreenBuffer>(&params, shareContext, shareDC, width, height,
                                                      kEffectBitsPerChannel, false, false,
                                                      GLBufferContent::wholeQuads);
    if (!accumBuffer->isFramebufferMode()) hostSum = std::make_unique<HostPassSum>(width, height);
}

void MultiPassGL::deleteBuffers() {
    gl::ScopedCurrent remembered;
    passBuffer.reset();
    accumBuffer.reset();
    hostSum.reset();
}

// ------------------------------------------------------------------------------ anti-aliasing

void AntiAliasMultiPassGL::applyPass(Scene*, ViewRenderParams& params, int i, int j) {
    // The centres of an even grid of columns x rows cells over the pixel: their mean is the
    // pixel's centre, so the average of the passes stays where a single pass is.
    params.subPixelOffsetX = (double(i) + 0.5) / columns - 0.5;
    params.subPixelOffsetY = (double(j) + 0.5) / rows - 0.5;
}

void AntiAliasMultiPassGL::restoreParams(Scene*, ViewRenderParams& params) {
    params.subPixelOffsetX = 0;
    params.subPixelOffsetY = 0;
}

// ----------------------------------------------------------------------------- depth of field

Camera* DepthOfFieldMultiPassGL::renderCamera(Scene* scene, const ViewRenderParams& params) {
    if (scene == nullptr) return nullptr;
    if (Camera* named = findCameraByName(scene, params.cameraName.c_str())) return named;
    return CameraX::fromMember(scene->getMember(kMemberTypeCamera, 0));
}

void DepthOfFieldMultiPassGL::preparePasses(Scene* scene, ViewRenderParams& params) {
    if (Camera* camera = renderCamera(scene, params)) {
        savedTumbleLeftRight = camera->getTumbleLeftRight();
        savedTumbleUpDown = camera->getTumbleUpDown();
    }
    seededRandom(kDepthOfFieldSeed);
}

void DepthOfFieldMultiPassGL::applyPass(Scene* scene, ViewRenderParams& params, int, int) {
    // Both numbers are drawn before either is applied, so the stream does not depend on the
    // camera.
    const double r1 = seededRandom(0);
    const double r2 = seededRandom(0);
    Camera* camera = renderCamera(scene, params);
    if (camera == nullptr) return;
    camera->setTumbleLeftRight(camera->getTumbleLeftRight() + r1 * 2 * kTumbleJitter - kTumbleJitter);
    camera->setTumbleUpDown(camera->getTumbleUpDown() + r2 * 2 * kTumbleJitter - kTumbleJitter);
}

void DepthOfFieldMultiPassGL::restoreParams(Scene* scene, ViewRenderParams& params) {
    if (Camera* camera = renderCamera(scene, params)) {
        camera->setTumbleLeftRight(savedTumbleLeftRight);
        camera->setTumbleUpDown(savedTumbleUpDown);
    }
}

// -------------------------------------------------------------------------------- motion blur

void MotionBlurMultiPassGL::preparePasses(Scene*, ViewRenderParams& params) {
    RenderServices& host = renderServices();
    if (host.hasTrackManager()) baseTime = host.sceneCurrentFrame();
    if (params.timeHost != nullptr) baseTime = params.timeHost->baseFrame();
}

void MotionBlurMultiPassGL::applyPass(Scene*, ViewRenderParams& params, int i, int) {
    RenderServices& host = renderServices();
    const double frame =
        params.motionBlurOffset + baseTime + double(i) / columns * params.motionBlurShutter;
    if (host.hasTrackManager()) host.goToSceneFrame(frame);
    if (params.timeHost != nullptr)
        params.timeHost->sceneMovedTo(frame / host.sceneFramesPerSecond());
}

void MotionBlurMultiPassGL::restoreParams(Scene*, ViewRenderParams& params) {
    RenderServices& host = renderServices();
    if (host.hasTrackManager()) host.setSceneCurrentFrame(baseTime);
    if (params.timeHost != nullptr)
        params.timeHost->sceneMovedTo(baseTime / host.sceneFramesPerSecond());
}
